/*
 * Checks how the settings file MMZ01.INI is written, read back and repaired when it is short,
 * damaged or unreadable. A typical test builds bytes from the fixture defaults.ini, puts them into
 * the test's own folder, calls LoadSettings, and then compares State().settings with defaults().
 * What the user would learn is checked through two channels: the notice recorded in m_events and
 * the report text that LoadSettings returns. Where data could be lost, the tests also look for
 * MMZ01.INI.bak. Settings and hooks are global, so each expected value depends on the AppPath in
 * force when it is computed.
 */
#include "model/SettingsFile.h"

#include "TestSupport.h"
#include "Unprivileged.h"

#include <sys/stat.h>

namespace mimosa::test {

using namespace model;
namespace {

class SettingsFileTest : public ModelTest {
protected:
    // The defaults as InitDefaults installs them, without its message.
    Settings defaults() {
        // The two hooks are silenced so that InitDefaults adds nothing to m_events; otherwise
        // messageShown() would report a message the load never gave. Settings and hooks are both
        // put back, so this can be called before or after a load.
        Hooks saved = GetHooks();
        GetHooks().notice = nullptr;
        GetHooks().playSound = nullptr;
        Settings before = State().settings;
        InitDefaults();
        Settings d = State().settings;
        State().settings = before;
        GetHooks() = saved;
        return d;
    }
    // defaults.ini carries this folder as its export path, so AppPath must match it before a
    // whole-file or whole-settings comparison.
    void useFixtureAppPath() { State().AppPath = "/opt/mimosa/"; }
    // The hand-written defaults, with the export path of this test's folder.
    std::string defaultsFile() {
        // The fixture must contain the quoted path: without it find returns npos and replace
        // throws std::out_of_range.
        std::string file = Fixture("defaults.ini");
        const std::string fixturePath = "\"/opt/mimosa/\"";
        file.replace(file.find(fixturePath), fixturePath.size(), "\"" + State().AppPath + "\"");
        return file;
    }
    // m_events is not cleared here, so in a test that loads several times messageShown() covers
    // the earlier loads too.
    void loadFrom(const std::string& bytes) {
        write("MMZ01.INI", bytes);
        m_report = LoadSettings();
    }
    std::string m_report; // what the last load has to tell
    bool messageShown() const {
        for (const auto& e : m_events)
            if (e == "notice:データを初期化します")
                return true;
        return false;
    }
};

TEST_F(SettingsFileTest, DefaultsWriteTheHandWrittenFile) {
    useFixtureAppPath();
    InitDefaults();
    EXPECT_EQ(SerializeSettings(State().settings), Fixture("defaults.ini"));
}

TEST_F(SettingsFileTest, SaveWritesTheFileAndLoadReadsItBack) {
    InitDefaults();
    State().settings.ContactMailAddress = "info@lupino.example.jp";
    // The code is padded to six characters, the width it has after loading, so that the comparison
    // after the round trip can hold.
    State().settings.DefaultRecord.Code = "AB    ";
    const Settings saved = State().settings;
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(read("MMZ01.INI"), SerializeSettings(saved));

    // Memory is wiped so that equal settings can only have come from the file, and the events are
    // cleared because InitDefaults leaves its own message there.
    State().settings = Settings{};
    m_events.clear();
    LoadSettings();
    EXPECT_EQ(State().settings, saved);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(SettingsFileTest, FixtureLoadsAsTheDefaults) {
    useFixtureAppPath();
    const Settings expected = defaults();
    ParseSettings(Fixture("defaults.ini"), State().settings);
    EXPECT_EQ(State().settings, expected);
    EXPECT_EQ(State().settings.DefaultRecord.Code, "      ");
    // A quoted item may span several lines, and its line ends are kept byte for byte, including
    // the doubled \r in "\r\r\n".
    EXPECT_EQ(State().settings.DefaultRecord.Facilities,
              Sj("鉄筋コンクリート\r\n４階建\r\r\n６畳、4.5帖、台所\r\n"));
}

TEST_F(SettingsFileTest, MissingFileInstallsDefaultsWithMessage) {
    LoadSettings();
    // Comparing the whole list also fixes the order, sound before notice, and rules out a second
    // message.
    EXPECT_EQ(m_events,
              (std::vector<std::string>{"sound:CANT.WAV", "notice:データを初期化します"}));
    EXPECT_EQ(State().settings, defaults());
    EXPECT_EQ(State().settings.ExportPath, State().AppPath);
}

// Where the fixture is cut, and whether the defaults must replace what was read.
struct ShortCase {
    const char* name;
    std::size_t (*cut)(const std::string& file);
};

// Returns the byte offset in the CP932 file, not in the UTF-8 text. If the text is absent the test
// is marked failed and npos makes substr keep the whole file.
std::size_t before(const std::string& file, const char* utf8) {
    std::size_t at = file.find(Sj(utf8));
    EXPECT_NE(at, std::string::npos) << utf8;
    return at;
}

// Cuts fall at zero bytes, after five bytes (the length of a line such as " 7 \r\n"), between
// items, and inside the quoted text of item 41. Item 41 must be complete for a file to count as
// whole.
const ShortCase kShortCases[] = {
    {"Empty", [](const std::string&) -> std::size_t { return 0; }},
    {"OnlyItem1", [](const std::string&) -> std::size_t { return 5; }},
    {"EndsAfterItem40", [](const std::string& f) { return before(f, "\"日当たり良好"); }},
    {"EndsInsideItem41", [](const std::string& f) { return before(f, "駐車場は敷地内"); }},
    {"EndsAfterItem20", [](const std::string& f) { return before(f, " 0 \r\n 1 \r\n\"      \""); }},
};

class SettingsShortFileTest : public SettingsFileTest,
                              public ::testing::WithParamInterface<ShortCase> {};

TEST_P(SettingsShortFileTest, IsTreatedAsMissing) {
    std::string file = defaultsFile();
    // Values that differ from the defaults, so a mix would show.
    file.replace(file.find(" 1 \r\n"), 5, " 7 \r\n");
    // Replacing " 1 " by " 7 " keeps the length, so the change does not shift the cut positions.
    const std::string cut = file.substr(0, GetParam().cut(file));
    loadFrom(cut);
    EXPECT_TRUE(messageShown());
    EXPECT_EQ(State().settings, defaults());
    // The short file is kept whole beside the defaults, and the user told.
    EXPECT_EQ(read("MMZ01.INI.bak"), cut);
    EXPECT_NE(m_report.find("設定ファイルが途中で終わっていたため、初期設定に戻しました"),
              std::string::npos)
        << m_report;
    EXPECT_NE(m_report.find(path("MMZ01.INI.bak")), std::string::npos) << m_report;
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsShortFileTest, ::testing::ValuesIn(kShortCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Items 42 to 44 come after the 41 items older files end with; whatever a
// file lacks of them takes its default, without the message of a short file.
TEST_F(SettingsFileTest, ItemsAfter41AreReadWhenPresent) {
    // Drops the last three items, mail address, page title and transaction type, to get a file
    // that ends with item 41. The check on the tail fails if the fixture's ending changes, since
    // the cut goes by length alone.
    const std::string items41 = [&] {
        std::string f = defaultsFile();
        const std::string tail =
            "\"\"\r\n" + Sj("\"相鉄沿線不動産情報\"\r\n\"＜取引態様＞　専任媒介\"\r\n");
        EXPECT_EQ(f.substr(f.size() - tail.size()), tail);
        return f.substr(0, f.size() - tail.size());
    }();
    const struct {
        const char* name;
        std::string after41;
        std::string mail, title, type; // UTF-8
    } cases[] = {
        {"41 items", "", "", "相鉄沿線不動産情報", "＜取引態様＞　専任媒介"},
        {"mail only", "\"a@b.jp\"\r\n", "a@b.jp", "相鉄沿線不動産情報", "＜取引態様＞　専任媒介"},
        {"mail and title", "\"a@b.jp\"\r\n" + Sj("\"ミモザ不動産\"\r\n"), "a@b.jp", "ミモザ不動産",
         "＜取引態様＞　専任媒介"},
        {"all three", "\"\"\r\n\"T\"\r\n" + Sj("\"＜取引態様＞　一般媒介\"\r\n"), "", "T",
         "＜取引態様＞　一般媒介"},
        {"empty transaction line", "\"\"\r\n\"\"\r\n\"\"\r\n", "", "", ""},
        {"lines of another program after 41", " 5 \r\nextra,line\r\n", "", "相鉄沿線不動産情報",
         "＜取引態様＞　専任媒介"},
    };
    for (const auto& c : cases) {
        // The stale values show whether a load sets all three fields even when the file has no
        // line for them.
        State().settings.ContactMailAddress = "stale";
        State().settings.PageTitle = "stale";
        State().settings.TransactionType = "stale";
        loadFrom(items41 + c.after41);
        EXPECT_FALSE(messageShown()) << c.name;
        const Settings& s = State().settings;
        EXPECT_EQ(s.ContactMailAddress, c.mail) << c.name;
        EXPECT_EQ(s.PageTitle, Sj(c.title.c_str())) << c.name;
        EXPECT_EQ(s.TransactionType, Sj(c.type.c_str())) << c.name;
        // The three late items are set back to their defaults in a copy, so one comparison proves
        // that the first 41 items loaded normally.
        Settings others = s;
        others.ContactMailAddress.clear();
        SetDefaultPageTexts(others);
        EXPECT_EQ(others, defaults()) << c.name;
    }
}

TEST_F(SettingsFileTest, ItemsAfter41ComeBack) {
    Settings s = defaults();
    s.ContactMailAddress = "mimosa@example.jp";
    s.PageTitle = Sj("ミモザ不動産　物件情報");
    // An empty transaction type must return as empty and not as the default text.
    s.TransactionType = "";
    Settings back;
    EXPECT_TRUE(ParseSettings(SerializeSettings(s), back));
    EXPECT_EQ(back, s);
}

// One item of the fixture replaced; the named setting keeps its old value or
// takes the new one, everything else loads normally.
struct ItemCase {
    const char* name;
    const char* from; // UTF-8, found in the fixture
    const char* to;
    // Receives the settings after loading and the plain defaults; a case usually changes a copy of
    // the defaults and compares.
    bool (*check)(const Settings& loaded, const Settings& defaults);
    const char* badItems = ""; // as the report lists them
};

// "Old value" means what the state held before the load, here that of a freshly reset state. For
// the margin, that value equals the default, so only the reported item number shows that 99999 was
// refused.
const ItemCase kItemCases[] = {
    {"ReservedItemIgnored", " 1 \r\n 0 \r\n", " 1 \r\n 12345 \r\n",
     [](const Settings& s, const Settings& d) { return s == d; }},
    {"LettersInNumberKeepOldValue", "\"\r\n 1 \r\n 0 \r\n", "\"\r\nabc\r\n 0 \r\n",
     [](const Settings& s, const Settings& d) {
         Settings e = d;
         e.PrintScale = 0; // the value before loading
         return s == e;
     },
     "4"},
    {"MarginTooLargeKeepsOldValue", "\"\r\n 1 \r\n 0 \r\n", "\"\r\n 1 \r\n 99999 \r\n",
     [](const Settings& s, const Settings& d) { return s == d; }, "5"},
    {"RentTooLargeKeepsOldValue", " 50000 ", " 9999999999 ",
     [](const Settings& s, const Settings& d) {
         // 9999999999 exceeds 2147483647, the largest signed 32-bit number, so the rent of 50000
         // is not replaced by a wrapped value but stays at the 0 from before the load.
         Settings e = d;
         e.DefaultRecord.Rent = 0;
         return s == e;
     },
     "27"},
    {"BlankLinesBeforeItems", "\"\r\n 1 \r\n", "\"\r\n\r\n\r\n  1 \r\n\r\n",
     [](const Settings& s, const Settings& d) { return s == d; }},
    {"ItalicFlagRead", "-1\r\n", "0\r\n",
     [](const Settings& s, const Settings& d) {
         Settings e = d;
         e.FontItalic[2] = 0;
         return s == e;
     }},
    {"LongCodeCut", "\"      \"", "\"ABCDEFGHI\"",
     [](const Settings& s, const Settings& d) {
         // Nine characters are cut to the first six, and this is not reported as a bad item.
         Settings e = d;
         e.DefaultRecord.Code = "ABCDEF";
         return s == e;
     }},
    {"LongCodeCutAtAWholeCharacter", "\"      \"", "\"ABCDEア\"",
     [](const Settings& s, const Settings& d) {
         // "ABCDEア" takes 5 + 2 = 7 bytes in CP932. A cut at six would split the last character,
         // so it is dropped whole and a space fills the sixth place.
         Settings e = d;
         e.DefaultRecord.Code = "ABCDE ";
         return s == e;
     }},
};

class SettingsItemTest : public SettingsFileTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(SettingsItemTest, LoadsAndReportsTheItemsThatFail) {
    const ItemCase& c = GetParam();
    std::string file = defaultsFile();
    const std::string from = Sj(c.from);
    auto at = file.find(from);
    ASSERT_NE(at, std::string::npos);
    file.replace(at, from.size(), Sj(c.to));
    const Settings d = defaults();
    loadFrom(file);
    EXPECT_FALSE(messageShown());
    EXPECT_TRUE(c.check(State().settings, d)) << SerializeSettings(State().settings);
    // A bad item must be named in the report and the original file kept whole as .bak, unreadable
    // text included. Otherwise there must be neither report nor backup.
    if (*c.badItems) {
        EXPECT_NE(m_report.find(std::string("項目 ") + c.badItems + " は 0 または空"),
                  std::string::npos)
            << m_report;
        EXPECT_EQ(read("MMZ01.INI.bak"), file);
    } else {
        EXPECT_EQ(m_report, "");
        EXPECT_FALSE(std::filesystem::exists(path("MMZ01.INI.bak")));
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsItemTest, ::testing::ValuesIn(kItemCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, SaveIntoReadOnlyFolderKeepsOldFileSilently) {
    const std::string old = Fixture("defaults.ini");
    write("MMZ01.INI", old);
    InitDefaults();
    State().settings.CompanyName = Sj("別の会社");
    m_events.clear();
    // A folder without write permission refuses new files. The save runs unprivileged because root
    // is not held back by permission bits, and the mode is restored before the checks.
    ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
    WriteResult result;
    AsUnprivileged([&] { result = SaveSettings(); });
    chmod(m_dir.c_str(), 0755);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(read("MMZ01.INI"), old);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(std::filesystem::directory_iterator(m_dir)->path().filename(), "MMZ01.INI");
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsMovedAsideAndReported) {
    const std::string old = defaultsFile();
    write("MMZ01.INI", old);
    ASSERT_EQ(chmod(path("MMZ01.INI").c_str(), 0), 0);
    // Mode 0 on the file blocks reading, while renaming it needs write permission only on the
    // folder, which is granted here.
    ASSERT_EQ(chmod(m_dir.c_str(), 0777), 0);
    AsUnprivileged([&] { m_report = LoadSettings(); });
    chmod(m_dir.c_str(), 0755);
    EXPECT_TRUE(messageShown());
    EXPECT_EQ(read("MMZ01.INI.bak"), old);
    // Loading installs the defaults in memory only; no new MMZ01.INI appears until something
    // saves.
    EXPECT_FALSE(std::filesystem::exists(path("MMZ01.INI")));
    EXPECT_NE(m_report.find("理由: アクセスが許可されていません"), std::string::npos) << m_report;
    EXPECT_NE(m_report.find("移しました:\r\n" + path("MMZ01.INI.bak")), std::string::npos)
        << m_report;
}

TEST_F(SettingsFileTest, AMissingFileSaysOnlyThatTheDefaultsAreInstalled) {
    EXPECT_EQ(LoadSettings(), "");
    EXPECT_TRUE(messageShown());
    EXPECT_FALSE(std::filesystem::exists(path("MMZ01.INI.bak")));
}

// Each pair holds the export path stored in the file and whether it must survive loading.
class ExportPathTest : public SettingsFileTest,
                       public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

// Pages and exports never go to the folder the program happened to start in.
TEST_P(ExportPathTest, ANotAbsoluteFolderBecomesTheApplicationFolder) {
    const auto [stored, kept] = GetParam();
    std::string file = defaultsFile();
    const std::string item = "\"" + State().AppPath + "\"";
    file.replace(file.find(item), item.size(), std::string("\"") + stored + "\"");
    loadFrom(file);
    // "export/" and "../out/" are relative and become AppPath, whereas "/" is absolute and stays.
    // The swap is silent: the report remains empty.
    EXPECT_EQ(State().settings.ExportPath, kept ? std::string(stored) : State().AppPath);
    EXPECT_EQ(m_report, "");
}

INSTANTIATE_TEST_SUITE_P(Settings, ExportPathTest,
                         ::testing::Values(std::pair{"", false}, std::pair{"export/", false},
                                           std::pair{"./", false}, std::pair{"../out/", false},
                                           std::pair{"/srv/pages/", true}, std::pair{"/", true}));

} // namespace
} // namespace mimosa::test

namespace mimosa::test {

using namespace model;
namespace {

// Text settings must pass through as raw bytes. Any conversion on loading or saving would change
// these sequences, and the comparison of the whole file would show it.
TEST_F(SettingsFileTest, BytesThatAreNotCp932SurviveLoadAndSave) {
    std::string file = defaultsFile();
    const std::string company = Sj("ＬＵＰＩＮＯ不動産");
    file.replace(file.find(company), company.size(),
                 Sj("ＬＵＰＩＮＯ") + "\x80\xFD\xFF\x82\x20\xF0\x40");
    const std::string mincho = Sj("ＭＳ 明朝");
    file.replace(file.find(mincho), mincho.size(), "\xA0\x81");
    loadFrom(file);
    EXPECT_FALSE(messageShown());
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(read("MMZ01.INI"), file);
}

} // namespace
} // namespace mimosa::test
