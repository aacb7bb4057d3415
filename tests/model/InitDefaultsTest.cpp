/*
 * Checks the factory settings that InitDefaults() writes into the shared State(), the order in
 * which it calls the sound and notice hooks, and the sample record and code fitting that go with
 * them. Some tests replace a hook before the call to observe the state at that moment or to steer
 * the font choice. Texts are compared as CP932 bytes, which Sj() makes from the UTF-8 literals.
 */
#include "model/AppState.h"

#include "TestSupport.h"

namespace mimosa::test {

using namespace model;
namespace {

class InitDefaultsTest : public ModelTest {};

TEST_F(InitDefaultsTest, SoundThenMessageThenTheFactorySettings) {
    // Filled beforehand so that the empty address expected below proves a reset rather than an
    // untouched default.
    State().settings.ContactMailAddress = "old@example.jp";
    InitDefaults();
    EXPECT_EQ(m_events,
              (std::vector<std::string>{"sound:CANT.WAV", "notice:データを初期化します"}));
    const Settings& s = State().settings;
    EXPECT_EQ(s.SoundOn, 1);
    EXPECT_EQ(s.CompanyName, Sj("ＬＵＰＩＮＯ不動産"));
    EXPECT_EQ(s.PrintScale, 1.0f);
    EXPECT_EQ(s.TopMargin, 0);
    EXPECT_EQ(s.LeftMargin, 0);
    const std::string g = Sj("ＭＳ ゴシック"), m = Sj("ＭＳ 明朝");
    EXPECT_EQ(s.FontNames, (std::array<std::string, 5>{g, g, m, g, m}));
    EXPECT_EQ(s.FontItalic, (std::array<std::int16_t, 5>{0, 0, -1, 0, 0}));
    EXPECT_EQ(s.BackgroundFiles, (std::array<std::string, 3>{"BG01.WMF", "BG02.WMF", "BG03.WMF"}));
    EXPECT_EQ(s.ExportPath, State().AppPath);
    EXPECT_EQ(s.ContactMailAddress, "");
    EXPECT_EQ(s.DefaultRecord, SampleRecord());
}

TEST_F(InitDefaultsTest, SoundIsAskedForBeforeSoundOnIsSet) {
    // The platform plays only when SoundOn is 1 at that moment: on a first
    // start it is still 0.
    std::vector<int> soundOnAtSound;
    GetHooks().playSound = [&](std::string_view) {
        // Captures the flag while the hook runs; after InitDefaults() it would already read 1.
        soundOnAtSound.push_back(State().settings.SoundOn);
    };
    InitDefaults();
    EXPECT_EQ(soundOnAtSound, std::vector<int>{0});
}

TEST_F(InitDefaultsTest, IpaFacesWhereTheMsFacesAreMissing) {
    m_msFacesInstalled = false;
    std::vector<std::string> asked;
    // Answers no for whatever face is asked for and notes the names, so the test sees both the
    // fallback to the IPA faces and that the MS faces were tried at all.
    GetHooks().faceInstalled = [&](std::string_view face) {
        asked.emplace_back(face);
        return false;
    };
    InitDefaults();
    const std::string g = Sj("IPAゴシック"), m = Sj("IPA明朝");
    EXPECT_EQ(State().settings.FontNames, (std::array<std::string, 5>{g, g, m, g, m}));
    EXPECT_NE(std::find(asked.begin(), asked.end(), Sj("ＭＳ ゴシック")), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), Sj("ＭＳ 明朝")), asked.end());
}

TEST_F(InitDefaultsTest, ExportPathIsHeldAsCp932) {
    // AppPath is UTF-8 like other file system paths here, while settings hold CP932, so the path
    // has to be converted on its way into ExportPath.
    State().AppPath = "/home/店舗/ミモザ/";
    InitDefaults();
    EXPECT_EQ(State().settings.ExportPath, Sj("/home/店舗/ミモザ/"));
}

TEST(SampleRecord, ExactBytes) {
    const BukkenRecord r = SampleRecord();
    EXPECT_EQ(r.Code, "      ");
    EXPECT_EQ(r.Kind, 1);
    EXPECT_EQ(r.Rent, 50000);
    EXPECT_EQ(r.DepositMonths, 2.0f);
    EXPECT_EQ(r.KeyMoneyMonths, 1.0f);
    EXPECT_EQ(r.BuildingName, Sj("サンプルマンション"));
    EXPECT_EQ(r.Station, Sj("鶴ヶ峰"));
    // The second line is given as raw bytes, which pins the full-width digits and the 81 7C dash
    // without relying on the conversion.
    EXPECT_EQ(r.Address, Sj("横浜市旭区") + "\r\n" +
                             "\x8F\xE3\x94\x92\x8D\xAA\x82\x58\x81\x7C\x82\x58\x82\x58");
    // The uneven line breaks, CR CR LF in one place and CR LF in others, are part of the expected
    // bytes and must not be evened out.
    EXPECT_EQ(r.Facilities, Sj("鉄筋コンクリート") + "\r\n" + Sj("４階建") + "\r\r\n" +
                                Sj("６畳、4.5帖、台所") + "\r\n");
    EXPECT_EQ(r.Remarks, Sj("日当たり良好") + "\r\r\n" + Sj("駐車場は敷地内") + "\r\n");
}

TEST(FitCode, SixBytesAtAWholeCharacter) {
    // Lengths count bytes, not characters. "ABCDEア" takes 5 + 2 = 7 bytes; a cut at six would keep
    // just the lead byte of the last character, so that byte goes too and a blank fills the place.
    const std::pair<std::string, std::string> cases[] = {
        {"", "      "},
        {"A1", "A1    "},
        {"ABCDEFG", "ABCDEF"},
        {Sj("ABCDEア"), "ABCDE "},      // the lead byte would stand alone
        {Sj("ABCDア"), Sj("ABCDア")},   // fits exactly
        {Sj("アイウエ"), Sj("アイウ")}, // three whole characters
        {Sj("AｱｲｳｴｵX"), Sj("Aｱｲｳｴｵ")},  // half-width katakana are single bytes
    };
    for (const auto& [code, fitted] : cases)
        EXPECT_EQ(FitCode(code), fitted) << cp932::toUtf8(code);
    // An empty code and one of blanks alone both count as blank; a single other character,
    // wherever it stands, is enough to make the code real.
    EXPECT_TRUE(IsBlankCode("      "));
    EXPECT_TRUE(IsBlankCode(""));
    EXPECT_FALSE(IsBlankCode("  1   "));
}

} // namespace
} // namespace mimosa::test
