/*
 * Tests the logic behind the settings dialog without a window: number formatting, the lists of
 * faces and background pictures, the folder test, and the way typed text is checked, stored and
 * shown again. Most CheckInput tests start from validInput(), spoil one field and look at the
 * OkResult. A folder predicate given as second argument keeps the disk out of the check; without
 * it the real folder test runs. StoreInput needs both the input and the result of its check. Field
 * texts are CP932, hence fromUtf8 around the Japanese literals, while messages are compared as
 * they stand.
 */
#include "model/Cp932.h"
#include "settings/BackgroundList.h"
#include "settings/FaceList.h"
#include "settings/SettingsInput.h"
#include "settings/SettingsText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace mimosa::test {

namespace fs = std::filesystem;
using namespace mimosa::settings;
using mimosa::model::cp932::fromUtf8;

namespace {

// A scratch folder removed at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
        char tmpl[] = "/tmp/settings-core-XXXXXX";
        m_path = mkdtemp(tmpl);
    }
    ~ScratchDir() { fs::remove_all(m_path); }
    // Ends in a slash, so tests can append a name directly and compare it with a completed export
    // path.
    std::string path() const { return m_path + "/"; }
    // The temporary stream is closed at the end of the statement, so the one-byte file is on disk
    // on return.
    void touch(const std::string& name) const { std::ofstream(m_path + "/" + name) << "x"; }

private:
    std::string m_path;
};

// An input that passes every check.
SettingsInput validInput() {
    // The mail address and the italic flags keep their defaults; a blank address counts as valid.
    SettingsInput in;
    in.scale = "1.00";
    in.topMargin = "0";
    in.leftMargin = "0";
    in.companyName = fromUtf8("ＬＵＰＩＮＯ不動産");
    in.exportPath = "/tmp/";
    in.fonts.fill(fromUtf8("IPAゴシック"));
    in.backgrounds = {"BG01.WMF", "BG02.WMF", "BG03.WMF"};
    return in;
}

const auto everyFolderExists = [](const std::string&) { return true; };

} // namespace

TEST(FormatFixed2, RoundsHalvesAwayFromZeroOnTheDecimalForm) {
    // 0.995, 9.995 and 1.005 are stored in binary slightly below the half, so rounding the stored
    // value would give 0.99, 9.99 and 1.00. The expected texts come from rounding the decimal
    // digits instead. 0.125 is an exact half and goes up, -0.001 loses its sign with its digits,
    // and infinity gives 0.00.
    const std::pair<double, const char*> cases[] = {
        {1, "1.00"},
        {99.9, "99.90"},
        {0.5, "0.50"},
        {100, "100.00"},
        {0, "0.00"},
        {0.125, "0.13"},
        {0.995, "1.00"},
        {9.995, "10.00"},
        {99.999, "100.00"},
        {-0.001, "0.00"},
        {-1.005, "-1.01"},
        {12.5, "12.50"},
        {1e20, "100000000000000000000.00"},
        {1.0 / 0.0, "0.00"},
    };
    for (auto [v, want] : cases)
        EXPECT_EQ(FormatFixed2(v), want) << v;
    // Widened to double, 1.1f is about 1.10000002; the stray digits must not show.
    EXPECT_EQ(FormatFixed2(static_cast<double>(1.1f)), "1.10");
}

TEST(FaceList, SkipsVerticalSymbolAndWesternFaces) {
    // A leading @, #, &, $ or % rules a face out even when Japanese text follows, and the names in
    // plain ASCII are refused. A Latin letter or a digit in front does no harm if Japanese
    // follows, as in IPAゴシック and 9ポ.
    const std::pair<const char*, bool> cases[] = {
        {"ＭＳ 明朝", true},   {"IPAゴシック", true},
        {"IPA P明朝", true},   {"@IPAゴシック", false},
        {"@ＭＳ 明朝", false}, {"#Font", false},
        {"&ゴシック", false},  {"$明朝", false},
        {"%明朝", false},      {"DejaVu Sans", false},
        {"arial", false},      {"9ポ", true},
        {"", false},
    };
    for (auto [face, offered] : cases)
        EXPECT_EQ(IsOfferedFace(fromUtf8(face)), offered) << face;
}

TEST(FaceList, SortedOnce) {
    const auto faces = OfferedFaces({fromUtf8("IPA明朝"), fromUtf8("ＭＳ 明朝"), "Arial",
                                     fromUtf8("IPAゴシック"), fromUtf8("IPA明朝")});
    EXPECT_EQ(faces, (std::vector<std::string>{fromUtf8("IPAゴシック"), fromUtf8("IPA明朝"),
                                               fromUtf8("ＭＳ 明朝")}));
}

TEST(BackgroundList, UpperCaseNamesWithoutTheWorkingPicture) {
    // An entry pairs the upper-case name, by which the list is sorted, with the spelling on disk,
    // which is needed to open the file where case matters. Names fall out for a further extension
    // (a.wmf.bak), for nothing before the dot (.WMF) or for no dot at all (wmf).
    const auto list = BackgroundsOf({"BG01.WMF", "bg04.wmf", "temp.bmp", "TEMP.BMP", "Temp.Bmp",
                                     "notes.txt", "Bg02.Bmp", "a.wmf.bak", ".WMF", "wmf"});
    EXPECT_EQ(list,
              (std::vector<BackgroundEntry>{
                  {"BG01.WMF", "BG01.WMF"}, {"BG02.BMP", "Bg02.Bmp"}, {"BG04.WMF", "bg04.wmf"}}));
}

TEST(BackgroundList, ExactlyNamedFileWinsOverItsLowerCaseTwin) {
    EXPECT_EQ(BackgroundsOf({"bg04.wmf", "BG04.WMF", "Bg04.wmf"}),
              (std::vector<BackgroundEntry>{{"BG04.WMF", "BG04.WMF"}}));
    // With no exact upper-case name, Bg04.wmf wins: it comes later in the input but first in byte
    // order.
    EXPECT_EQ(BackgroundsOf({"bg04.wmf", "Bg04.wmf"}),
              (std::vector<BackgroundEntry>{{"BG04.WMF", "Bg04.wmf"}}));
}

TEST(BackgroundList, ListsRegularVisibleFilesOfTheFolder) {
    ScratchDir dir;
    dir.touch("BG01.WMF");
    dir.touch("bg04.wmf");
    dir.touch("temp.bmp");
    dir.touch(".hidden.bmp");
    dir.touch("\xF0\x9F\x98\x80.wmf"); // a name with no CP932 form
    // In CP932 the second bytes of 背 and 景 are 0x77 and 0x69, the ASCII letters w and i.
    // Upper-casing byte by byte would turn them into other characters; only the extension may
    // change.
    dir.touch("背景.bmp");
    // A folder is skipped even when named like a picture, but a link is followed, so LINK.BMP
    // counts as the regular file it points to.
    fs::create_directory(dir.path() + "DIR.WMF");
    fs::create_symlink(dir.path() + "BG01.WMF", dir.path() + "LINK.BMP");
    const auto list = ListBackgrounds(dir.path());
    EXPECT_EQ(list, (std::vector<BackgroundEntry>{{"BG01.WMF", "BG01.WMF"},
                                                  {"BG04.WMF", "bg04.wmf"},
                                                  {"LINK.BMP", "LINK.BMP"},
                                                  {fromUtf8("背景.BMP"), fromUtf8("背景.bmp")}}));
    // A missing folder gives an empty list, not an exception.
    EXPECT_TRUE(ListBackgrounds(dir.path() + "missing/").empty());
}

TEST(FolderExists, OnlyFoldersThatCanBeLookedInto) {
    ScratchDir dir;
    dir.touch("file");
    fs::create_directory(dir.path() + "sub");
    EXPECT_TRUE(FolderExists(dir.path()));
    EXPECT_TRUE(FolderExists(dir.path() + "sub/"));
    EXPECT_TRUE(FolderExists("/"));
    EXPECT_FALSE(FolderExists(dir.path() + "missing/"));
    // The trailing slash makes the system treat the last name as a folder, so a plain file fails
    // here and also as a step on the way to another name.
    EXPECT_FALSE(FolderExists(dir.path() + "file/"));
    EXPECT_FALSE(FolderExists(dir.path() + "file/sub/"));
    EXPECT_FALSE(FolderExists("\x81")); // not CP932
    EXPECT_FALSE(FolderExists(""));
}

// A folder that exists but may not be looked into is reported too. Root may
// look into any folder, so the check runs as an ordinary user then.
TEST(FolderExists, FolderThatCannotBeExamined) {
    ScratchDir dir;
    // mkdtemp makes the folder 0700. Without this the ordinary user could not enter it, and the
    // scratch check would fail along with the locked one.
    fs::permissions(dir.path(), fs::perms(0755));
    fs::create_directory(dir.path() + "locked");
    fs::create_directory(dir.path() + "locked/sub");
    fs::permissions(dir.path() + "locked", fs::perms(0700));
    // Each flag starts as the opposite of what is expected, so a look that never ran cannot pass.
    bool scratch = false, locked = true, inside = true;
    auto look = [&] {
        scratch = FolderExists(dir.path());
        locked = FolderExists(dir.path() + "locked/");
        inside = FolderExists(dir.path() + "locked/sub/");
    };
    if (geteuid() == 0) {
        // Only the effective user changes, which lets the process return to root afterwards. The
        // results are kept in flags and judged once the identity is back.
        ASSERT_EQ(seteuid(65534), 0);
        look();
        ASSERT_EQ(seteuid(0), 0);
    } else {
        // An ordinary user owns the folder, so the owner's bits must go too. They are put back
        // before ScratchDir has to delete what is inside.
        fs::permissions(dir.path() + "locked", fs::perms::none);
        look();
        fs::permissions(dir.path() + "locked", fs::perms(0700));
    }
    EXPECT_TRUE(scratch);
    EXPECT_FALSE(locked);
    EXPECT_FALSE(inside);
}

TEST(CheckInput, Magnification) {
    struct Case {
        const char* text;
        // The text expected in scaleText, or nullptr where it is not compared.
        const char* shown;
        bool ok;
    };
    // The range is applied to the value after rounding to two decimals: .999 becomes 1.00 and
    // passes. Text that is no number reads as 0 and fails the lower limit.
    const Case cases[] = {
        {"1", "1.00", true},      {"99.9", "99.90", true}, {"0.5", "0.50", false},
        {"100", "100.00", false}, {"abc", "0.00", false},  {" 2 ", "2.00", true},
        {".999", "1.00", true},   {"-5", "-5.00", false},  {"9e99", nullptr, false}};
    for (const Case& c : cases) {
        SettingsInput in = validInput();
        in.scale = c.text;
        const OkResult r = CheckInput(in, everyFolderExists);
        if (c.shown) {
            EXPECT_EQ(r.scaleText, c.shown) << c.text;
        }
        EXPECT_EQ(r.ok(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(r.message, "印刷倍率は 1.0～99.9 の間で指定して下さい");
            EXPECT_EQ(r.control, Control::Scale);
            EXPECT_TRUE(r.moveFocus);
        }
    }
    SettingsInput in = validInput();
    in.scale = "99.9";
    // 99.9 has no exact float form, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(CheckInput(in, everyFolderExists).printScale, 99.9f);
}

TEST(CheckInput, MarginsRoundHalfEvenAndMustFitSixteenBits) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Halves go to the even neighbour before the range is tested: -32768.5 becomes -32768 and
    // fits, while 32767.5 becomes 32768 and does not. A leading number is enough, as in 7mm, and
    // text without one counts as 0.
    const Case cases[] = {
        {"2.5", true, 2},         {"3.5", true, 4},           {"x", true, 0},
        {"-2.5", true, -2},       {" 7mm", true, 7},          {"32767", true, 32767},
        {"-32768", true, -32768}, {"-32768.5", true, -32768}, {"32767.5", false, 0},
        {"99999", false, 0},      {"1e9", false, 0},          {"-1e999", false, 0}};
    for (const Case& c : cases) {
        // The other margin stays at 0, so the reported control must name the box that was spoilt.
        for (Control which : {Control::TopMargin, Control::LeftMargin}) {
            SettingsInput in = validInput();
            (which == Control::TopMargin ? in.topMargin : in.leftMargin) = c.text;
            const OkResult r = CheckInput(in, everyFolderExists);
            ASSERT_EQ(r.ok(), c.ok) << c.text;
            if (c.ok) {
                EXPECT_EQ(which == Control::TopMargin ? r.topMargin : r.leftMargin, c.value);
            } else {
                EXPECT_EQ(r.control, which) << c.text;
                EXPECT_EQ(r.message, "余白は -32768～32767 の間で指定して下さい");
                EXPECT_TRUE(r.moveFocus);
            }
        }
    }
}

TEST(CheckInput, OnlyTheFirstFailureInOrder) {
    // All six failures are present from the start. Each round expects the first one left, then
    // mends it so that the next comes up.
    SettingsInput in = validInput();
    in.scale = "abc";
    in.topMargin = "99999";
    in.fonts[3] = "";
    in.backgrounds[1] = "";
    in.exportPath = "/no/such/folder";
    in.mailAddress = "not an address";
    // The predicate receives the completed path; the typed text has no slash at its end.
    const auto missing = [](const std::string& p) { return p != "/no/such/folder/"; };

    const std::tuple<Control, int, const char*> expected[] = {
        {Control::Scale, 0, "印刷倍率は 1.0～99.9 の間で指定して下さい"},
        {Control::TopMargin, 0, "余白は -32768～32767 の間で指定して下さい"},
        {Control::Font, 3, "フォントが未指定です"},
        {Control::Background, 1, "背景が未指定です"},
        {Control::ExportPath, 0, "外部出力パスのディレクトリが存在しません"},
        {Control::Mail, 0, "メールアドレスの形式が正しくありません"},
    };
    for (const auto& [control, index, message] : expected) {
        const OkResult r = CheckInput(in, missing);
        EXPECT_EQ(r.control, control);
        EXPECT_EQ(r.index, index);
        EXPECT_EQ(r.message, message);
        // The flag shows whether the check got as far as the folder test, so it is also set when
        // only the mail address is wrong.
        EXPECT_EQ(r.exportPathChecked, control == Control::ExportPath || control == Control::Mail);
        if (control == Control::ExportPath) {
            EXPECT_FALSE(r.moveFocus); // the focus stays where it is
            EXPECT_EQ(r.exportPathText, "/no/such/folder/");
        }
        // Mend the failure and look at the next one.
        switch (control) {
        case Control::Scale:
            in.scale = "1";
            break;
        case Control::TopMargin:
            in.topMargin = "0";
            break;
        case Control::Font:
            in.fonts[3] = fromUtf8("IPA明朝");
            break;
        case Control::Background:
            in.backgrounds[1] = "BG02.WMF";
            break;
        case Control::ExportPath:
            in.exportPath = "/tmp";
            break;
        // The mail address is last and stays wrong, for the check after the loop.
        default:
            break;
        }
    }
    EXPECT_EQ(CheckInput(in).control, Control::Mail); // the real folder test passes /tmp
    in.mailAddress = "";
    EXPECT_TRUE(CheckInput(in).ok());
}

TEST(CheckInput, BlankFontOrBackgroundCountsAsEmpty) {
    SettingsInput in = validInput();
    // An ASCII space and a full-width one: both count as blank.
    in.fonts[0] = fromUtf8(" 　");
    EXPECT_EQ(CheckInput(in, everyFolderExists).message, "フォントが未指定です");
    in = validInput();
    in.backgrounds[2] = "  ";
    const OkResult r = CheckInput(in, everyFolderExists);
    EXPECT_EQ(r.message, "背景が未指定です");
    EXPECT_EQ(r.index, 2);
}

TEST(CheckInput, ExportPathCompletedAndTestedOnTheDisk) {
    ScratchDir dir;
    // Surrounding spaces are cut and a missing final slash is added, so blank input becomes the
    // root folder. The last pair has both spaces and no slash.
    const std::pair<std::string, std::string> completed[] = {
        {"", "/"},
        {"  ", "/"},
        {dir.path(), dir.path()},
        {" " + dir.path().substr(0, dir.path().size() - 1) + " ", dir.path()},
    };
    for (const auto& [typed, want] : completed) {
        SettingsInput in = validInput();
        in.exportPath = typed;
        const OkResult r = CheckInput(in);
        EXPECT_TRUE(r.ok()) << typed << ": " << r.message;
        EXPECT_EQ(r.exportPathText, want);
    }
    SettingsInput in = validInput();
    in.exportPath = dir.path() + "missing";
    OkResult r = CheckInput(in);
    EXPECT_EQ(r.message, "外部出力パスのディレクトリが存在しません");
    // The completed text is returned even though the folder is missing.
    EXPECT_EQ(r.exportPathText, dir.path() + "missing/");
    dir.touch("plain");
    in.exportPath = dir.path() + "plain";
    EXPECT_FALSE(CheckInput(in).ok());
}

TEST(CheckInput, MailAddress) {
    // Blanks are cut before the form is judged, so a tab at the end passes but one inside does
    // not. An address is optional, the domain needs no dot, and lists, display names, quoted names
    // and full-width characters are refused.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"   ", true},
        {"shop@example.jp", true},
        {" info@lupino-fudosan.co.jp ", true},
        {"o'brien+rent@example.com", true},
        {"a@b", true},
        {"shop", false},
        {"@example.jp", false},
        {"shop@", false},
        {"shop@@example.jp", false},
        {"sh op@example.jp", false},
        {"\"shop\"@example.jp", false},
        {"<shop@example.jp>", false},
        {"Shop <shop@example.jp>", false},
        {"a@b.jp,c@d.jp", false},
        {"a@b.jp;c@d.jp", false},
        {"shop＠example.jp", false},
        {"ｓｈｏｐ@example.jp", false},
        {"shop@example.jp\t", true},
        {"sh\top@example.jp", false},
    };
    for (auto [text, ok] : cases) {
        SettingsInput in = validInput();
        in.mailAddress = fromUtf8(text);
        const OkResult r = CheckInput(in, everyFolderExists);
        EXPECT_EQ(r.ok(), ok) << text;
        if (!ok) {
            EXPECT_EQ(r.message, "メールアドレスの形式が正しくありません");
            EXPECT_EQ(r.control, Control::Mail);
            EXPECT_TRUE(r.moveFocus);
        }
    }
}

TEST(StoreInput, StoresTheCheckedValues) {
    SettingsInput in = validInput();
    in.scale = "2.5";
    in.topMargin = "3.5";
    in.leftMargin = "x";
    // Blanks of both widths are cut from the ends, and each ASCII quote is stored as ”.
    in.companyName = fromUtf8("　 ミモザ\"不動産\" ");
    in.exportPath = "/tmp";
    in.mailAddress = " shop@example.jp ";
    // A set flag is stored as -1, not 1.
    in.italic = {true, false, true, false, false};
    in.fonts[4] = fromUtf8("IPA明朝");
    // The name is stored as given; its lower case must survive.
    in.backgrounds = {"bg04.wmf", "BG02.WMF", "BG01.BMP"};
    const OkResult r = CheckInput(in, everyFolderExists);
    ASSERT_TRUE(r.ok());
    mimosa::model::Settings s;
    // Set beforehand to show that StoreInput leaves other settings alone.
    s.SoundOn = 1;
    StoreInput(in, r, s);
    EXPECT_FLOAT_EQ(s.PrintScale, 2.5f);
    EXPECT_EQ(s.TopMargin, 4);
    EXPECT_EQ(s.LeftMargin, 0);
    EXPECT_EQ(s.CompanyName, fromUtf8("ミモザ”不動産”"));
    EXPECT_EQ(s.ExportPath, "/tmp/");
    EXPECT_EQ(s.ContactMailAddress, "shop@example.jp");
    EXPECT_EQ(s.FontItalic, (std::array<std::int16_t, 5>{-1, 0, -1, 0, 0}));
    EXPECT_EQ(s.FontNames[4], fromUtf8("IPA明朝"));
    EXPECT_EQ(s.BackgroundFiles[0], "bg04.wmf");
    EXPECT_EQ(s.SoundOn, 1); // not the dialog's
}

TEST(InputFromSettings, ShowsTheBoxesTexts) {
    mimosa::model::Settings s;
    s.PrintScale = 12.5f;
    s.TopMargin = -3;
    s.LeftMargin = 250;
    // Any nonzero value reads as italic, so both -1 and 1 give true.
    s.FontItalic = {0, -1, 1, 0, 0};
    const SettingsInput in = InputFromSettings(s);
    EXPECT_EQ(in.scale, "12.50");
    EXPECT_EQ(in.topMargin, "-3");
    EXPECT_EQ(in.leftMargin, "250");
    EXPECT_EQ(in.italic, (std::array<bool, 5>{false, true, true, false, false}));
}

} // namespace mimosa::test
