/*
 * Tests loading and saving of the property data against a hand-written file of three records and
 * against damaged, overfull and unreadable variants of it. A typical test writes BUKKEN.DAT, loads
 * it, looks at the shared State() table and its RecordCount, then saves and compares bytes.
 * Loading stops at the first record that cannot be read, and a save writes just what was loaded.
 * For that reason the tests also check that the original bytes are kept under a .bak name whenever
 * a load leaves some behind.
 */
#include "model/PropertyFile.h"

#include "TestSupport.h"
#include "Unprivileged.h"

#include <sys/stat.h>

namespace mimosa::test {

using namespace model;
namespace {

// The three records of three-records.dat, field by field.
std::vector<BukkenRecord> ThreeRecords() {
    // Fields not set below keep the defaults of BukkenRecord. Whole records are compared later, so
    // those defaults must equal what the loader reads for the empty fields in the file.
    std::vector<BukkenRecord> v(3);
    BukkenRecord& a = v[0];
    a.Kind = 0;
    // Codes are six bytes long and filled with spaces, and the filling is part of the comparison.
    a.Code = "A001  ";
    a.RoomNo = "101";
    a.BuildingName = Sj("コーポ桜");
    a.Layout = "1K";
    a.Rent = 0;
    a.DepositMonths = 0.5f;
    a.KeyMoneyMonths = 0;
    a.ParkingKind = 2;
    a.ParkingFee = 5000;
    a.RailLine = Sj("相鉄");
    a.Station = Sj("二俣川");
    a.WalkMinutes = 12;
    a.Address = Sj("横浜市旭区二俣川１－２－３");
    a.Facilities = Sj("バス・トイレ別、エアコン\r\nＢＳアンテナ");

    BukkenRecord& b = v[1];
    b.Kind = 1;
    b.Code = "M-0002";
    b.BuildingName = Sj("パークハイツ");
    b.Layout = "3LDK";
    b.Rent = 128000;
    b.DepositMonths = 1.5f;
    b.KeyMoneyMonths = 2;
    b.FeeKind = 2;
    b.FeeAmount = 8500;
    b.ParkingKind = 1;
    b.ParkingFee = 12000;
    b.RailLine = Sj("ＪＲ横浜");
    b.Station = Sj("十日市場");
    b.WalkMinutes = 7;
    b.BusStop = Sj("若葉台中央");
    b.BusMinutes = 15;
    b.Address = Sj("横浜市緑区\r\n十日市場町８００－１");
    // A comma, a doubled carriage return and a closing line end all sit inside this text. None of
    // them may end the field or be tidied up, or the saved file would differ from the loaded one.
    b.Facilities = Sj("オートロック, 宅配ボックス\r\r\nペット可（小型犬）\r\n");
    b.Remarks = Sj("南向き、角部屋\r\r\n即入居可\r\n");

    BukkenRecord& c = v[2];
    c.Kind = 2;
    c.Code = "K3    ";
    c.BuildingName = Sj("山田様邸");
    c.Layout = "4DK";
    c.Rent = 95000;
    c.DepositMonths = 2;
    c.KeyMoneyMonths = 1;
    c.BusStop = Sj("中山駅前");
    c.BusMinutes = 8;
    c.Address = Sj("横浜市緑区台村町,１２");
    c.Facilities = Sj("庭付き,一戸建て");
    // A text holding just a line end is not the same as an empty one and has to survive as it is.
    c.Remarks = "\r\n";
    return v;
}

// Start of record n (0-based) in a file of whole records.
std::size_t RecordStart(const std::string& file, int n) {
    // Records have no fixed size, so the offset is found by reading them one after another. The
    // reader starts afresh on the remaining text each time, so its position is the length of one
    // record. With n equal to the number of records the result is the file's length; a larger n
    // fails the expectation.
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        std::vector<BukkenRecord> one(1);
        ItemReader r(std::string_view(file).substr(at), false);
        EXPECT_TRUE(ReadRecord(r, one[0]));
        at += r.position();
    }
    return at;
}

class PropertyFileTest : public ModelTest {
protected:
    // Returns the slots in the order in which the loader announced them. The report is replaced at
    // each load, so a test sees the message of the latest one.
    std::vector<int> load() {
        std::vector<int> lines;
        m_report = LoadPropertyFile([&](int slot) { lines.push_back(slot); });
        return lines;
    }
    bool reportSays(const std::string& utf8) const {
        return m_report.find(utf8) != std::string::npos;
    }
    std::string m_report; // what the last load has to tell
    // Stops at RecordCount, since the table has more slots than loaded records.
    std::vector<std::string> loadedCodes() const {
        std::vector<std::string> codes;
        for (int i = 0; i < State().RecordCount; ++i)
            codes.push_back(State().PropertyList[i].Code);
        return codes;
    }
};

// Tests the writer alone against bytes made by hand. A load followed by a save could not show a
// mistake that reader and writer share.
TEST_F(PropertyFileTest, RecordsWriteTheHandWrittenFile) {
    auto records = ThreeRecords();
    EXPECT_EQ(SerializePropertyData(records, 3), Fixture("three-records.dat"));
}

TEST_F(PropertyFileTest, HandWrittenFileLoadsFieldByField) {
    write("BUKKEN.DAT", Fixture("three-records.dat"));
    EXPECT_EQ(load(), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(State().RecordCount, 3);
    const auto expected = ThreeRecords();
    // The expected values come from ThreeRecords, not from the writer, so this tests the reader
    // alone. The save afterwards must give the same bytes, and no backup, as the load left nothing
    // behind.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(State().PropertyList[i], expected[i]) << "slot " << i;
    ASSERT_TRUE(SavePropertyFile());
    EXPECT_EQ(read("BUKKEN.DAT"), Fixture("three-records.dat"));
    EXPECT_FALSE(std::filesystem::exists(PropertyBackupFilePath()));
}

// A damaged form of the fixture and what a load must give.
struct DamageCase {
    const char* name;
    std::string (*make)(const std::string& good); // nullptr: no file at all
    std::vector<std::string> codes;               // loaded, in slot order
    bool lossy; // bytes beyond the loaded records: the file is kept aside
};

// Changes the first match only. If the pattern is no longer in the fixture, the expectation names
// it before replace throws, so a case cannot quietly run on undamaged data.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
}

// A bad record ends the load, so a wrong rent in the second record leaves just the first, although
// the third is intact. A record with a blank code is skipped instead and does not count as a loss.
// In the last case the code has five single bytes and one double-byte character, seven in all; the
// character is dropped whole and a space fills the sixth place.
const DamageCase kDamageCases[] = {
    {"Missing", nullptr, {}, false},
    {"Empty", [](const std::string&) { return std::string(); }, {}, false},
    {"OnlyLineEnds", [](const std::string&) { return std::string("\r\n\r\n"); }, {}, false},
    {"TruncatedMidRecord",
     [](const std::string& g) { return g.substr(0, g.find(" 128000 ")); },
     {"A001  "},
     true},
    {"TruncatedInsideMultiLineText",
     [](const std::string& g) { return g.substr(0, g.find(Sj("庭付き"))); },
     {"A001  ", "M-0002"},
     true},
    {"LastRecordWithoutEmptyLine",
     [](const std::string& g) { return g.substr(0, g.size() - 2); },
     {"A001  ", "M-0002"},
     true},
    {"RentTooLarge",
     [](const std::string& g) { return Replace(g, " 128000 ", " 99999999999 "); },
     {"A001  "},
     true},
    {"KindTooLarge",
     [](const std::string& g) { return Replace(g, " 2 \r\n\"K3", " 40000 \r\n\"K3"); },
     {"A001  ", "M-0002"},
     true},
    {"LettersInNumber",
     [](const std::string& g) { return Replace(g, " 95000 ", " 95000yen "); },
     {"A001  ", "M-0002"},
     true},
    {"CommaEndsNumber",
     [](const std::string& g) { return Replace(g, " 95000 ", " 95,000 "); },
     {"A001  ", "M-0002", "K3    "},
     false},
    {"BlankCodeInTheMiddle",
     [](const std::string& g) { return Replace(g, "\"M-0002\"", "\"      \""); },
     {"A001  ", "K3    "},
     false},
    {"TrailingLineEnds",
     [](const std::string& g) { return g + "\r\n\r\n"; },
     {"A001  ", "M-0002", "K3    "},
     false},
    {"ShortCodeFilled",
     [](const std::string& g) { return Replace(g, "\"M-0002\"", "\"M2\""); },
     {"A001  ", "M2    ", "K3    "},
     false},
    // Cut before a double-byte character that would not fit whole.
    {"LongCodeCutAtAWholeCharacter",
     [](const std::string& g) { return Replace(g, "\"M-0002\"", Sj("\"M-000ア\"")); },
     {"A001  ", "M-000 ", "K3    "},
     false},
};

class PropertyDamageTest : public PropertyFileTest,
                           public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PropertyDamageTest, LoadsEveryWholeRecordAndSavesOnlyThose) {
    const DamageCase& c = GetParam();
    std::string bytes;
    // Without a maker no file is written, and the load must behave as for an empty one: no records
    // and no report.
    if (c.make) {
        bytes = c.make(Fixture("three-records.dat"));
        write("BUKKEN.DAT", bytes);
    }
    std::vector<int> lines = load();
    EXPECT_EQ(loadedCodes(), c.codes);
    std::vector<int> slots;
    // Slots are announced as 0, 1, 2 without gaps, even where a blank record between two others
    // was dropped.
    for (int i = 0; i < static_cast<int>(c.codes.size()); ++i)
        slots.push_back(i);
    EXPECT_EQ(lines, slots);
    EXPECT_TRUE(m_events.empty());
    // A load that leaves something behind says so, and only then.
    EXPECT_EQ(m_report.empty(), !c.lossy) << m_report;

    // The save writes exactly the loaded records, each as the writer forms it.
    std::vector<BukkenRecord> expected(State().PropertyList.begin(),
                                       State().PropertyList.begin() + State().RecordCount);
    ASSERT_TRUE(SavePropertyFile());
    EXPECT_EQ(read("BUKKEN.DAT"), SerializePropertyData(expected, State().RecordCount));
    // The backup must hold the damaged file byte for byte, including the part that was not
    // understood, because the save has just replaced the original with fewer records.
    if (c.lossy)
        EXPECT_EQ(read("BUKKEN.DAT.bak"), bytes);
    else
        EXPECT_FALSE(std::filesystem::exists(path("BUKKEN.DAT.bak")));
}

INSTANTIATE_TEST_SUITE_P(Property, PropertyDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyFileTest, SaveOfTruncatedLoadIsThePrefixOfTheFile) {
    const std::string good = Fixture("three-records.dat");
    // Without its last two bytes the third record lacks the closing empty line and is not whole.
    // The saved file therefore ends where that record began.
    write("BUKKEN.DAT", good.substr(0, good.size() - 2));
    load();
    ASSERT_TRUE(SavePropertyFile());
    EXPECT_EQ(read("BUKKEN.DAT"), good.substr(0, RecordStart(good, 2)));
}

TEST_F(PropertyFileTest, BlankCodeRecordIsDroppedAndTheNextTakesItsSlot) {
    const std::string good = Fixture("three-records.dat");
    write("BUKKEN.DAT", Replace(good, "\"M-0002\"", "\"      \""));
    load();
    ASSERT_EQ(State().RecordCount, 2);
    EXPECT_EQ(State().PropertyList[1], ThreeRecords()[2]);
    ASSERT_TRUE(SavePropertyFile());
    // Offsets are taken from the undamaged file: the result is everything before the second record
    // joined to everything from the third on.
    const std::size_t b = RecordStart(good, 1), c = RecordStart(good, 2);
    EXPECT_EQ(read("BUKKEN.DAT"), good.substr(0, b) + good.substr(c));
}

std::vector<BukkenRecord> Generated(int n) {
    std::vector<BukkenRecord> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The number goes into the code, the name and the rent, so a record that lands in the
        // wrong slot compares unequal.
        v[i].Code = FitCode("G" + std::to_string(i));
        v[i].BuildingName = Sj("第") + std::to_string(i) + Sj("ハイツ");
        v[i].Rent = 40000 + i;
        v[i].Remarks = Sj("日当たり良好\r\r\n駐車場あり\r\n");
    }
    return v;
}

// lossy is true when the file holds more records than the table can take, which must leave a
// backup and a message.
struct CountCase {
    int inFile;
    int loaded;
    bool lossy;
};

class PropertyCountTest : public PropertyFileTest,
                          public ::testing::WithParamInterface<CountCase> {};

TEST_P(PropertyCountTest, LoadsAtMostMaxRecords) {
    const auto [inFile, loaded, lossy] = GetParam();
    auto records = Generated(inFile);
    const std::string file = SerializePropertyData(records, inFile);
    write("BUKKEN.DAT", file);
    std::vector<int> lines = load();
    EXPECT_EQ(State().RecordCount, loaded);
    EXPECT_EQ(static_cast<int>(lines.size()), loaded);
    // Looks at the last slot in use, where an error of one at the limit would show. This needs at
    // least one loaded record.
    EXPECT_EQ(State().PropertyList[loaded - 1], records[loaded - 1]);
    ASSERT_TRUE(SavePropertyFile());
    // With 3001 records this cuts the file where the last one begins; with 2999 or 3000 it is the
    // whole file.
    EXPECT_EQ(read("BUKKEN.DAT"), file.substr(0, RecordStart(file, loaded)));
    EXPECT_EQ(std::filesystem::exists(path("BUKKEN.DAT.bak")), lossy);
    EXPECT_EQ(reportSays("3000 件を超える物件があります"), lossy) << m_report;
}

// One below the limit, exactly at it, and one past it.
INSTANTIATE_TEST_SUITE_P(Property, PropertyCountTest,
                         ::testing::Values(CountCase{2999, 2999, false},
                                           CountCase{3000, 3000, false},
                                           CountCase{3001, 3000, true}),
                         [](const auto& info) { return std::to_string(info.param.inFile); });

TEST_F(PropertyFileTest, BlankRecordAfterAFullTableEndsTheLoad) {
    auto records = Generated(3001);
    // Index 3000 is the first one past a full table. A blank record there must neither be stored
    // nor raise the count.
    records[3000].Code = "      ";
    write("BUKKEN.DAT", SerializePropertyData(records, 3001));
    load();
    EXPECT_EQ(State().RecordCount, 3000);
}

TEST_F(PropertyFileTest, BytesThatAreNotCp932SurviveLoadAndSave) {
    // Stray single bytes, a lead byte with an impossible trail, a lead byte at
    // the end of a text, and user-defined characters.
    std::string file = Fixture("three-records.dat");
    file = Replace(file, Sj("コーポ桜"),
                   Sj("コーポ") + "\x80\xA0\xFD\xFE\xFF" + "\x82\x20" + "\xF0\x40");
    // The lead byte stands directly before the closing quote. A reader that skipped the byte after
    // a lead byte would swallow the quote and run on into the next field.
    file = Replace(file, Sj("即入居可\r\n\""), Sj("即入居可\r\n") + "\x81\"");
    // This lead byte pairs with the first byte of the character after it and shifts the pairing of
    // what follows. The bytes have to be carried through raw, since a conversion and back could
    // change them.
    file = Replace(file, Sj("十日市場町"), "\x82");
    write("BUKKEN.DAT", file);
    load();
    ASSERT_EQ(State().RecordCount, 3);
    ASSERT_TRUE(SavePropertyFile());
    EXPECT_EQ(read("BUKKEN.DAT"), file);
}

TEST_F(PropertyFileTest, DeletedSlotsAreCountedUntilSavedAndThenGone) {
    write("BUKKEN.DAT", Fixture("three-records.dat"));
    load();
    auto& st = State();
    // Deleting blanks the code and leaves the slot in place, so RecordCount does not drop: three
    // records with one deleted and one added still count as four. The save leaves the blank one
    // out, and the next load closes the gap.
    st.PropertyList[0].Code = "      "; // deleted in the list window
    st.PropertyList[st.RecordCount] = Generated(1)[0];
    st.RecordCount++;
    EXPECT_EQ(st.RecordCount, 4);
    ASSERT_TRUE(SavePropertyFile());
    // Clears the table, so that the checks below cannot pass on records still there from before
    // the save.
    st.PropertyList.assign(MaxRecords, BukkenRecord{});
    EXPECT_EQ(load(), (std::vector<int>{0, 1, 2}));
    auto three = ThreeRecords();
    EXPECT_EQ(st.PropertyList[0], three[1]);
    EXPECT_EQ(st.PropertyList[1], three[2]);
    EXPECT_EQ(st.PropertyList[2], Generated(1)[0]);
}

TEST_F(PropertyFileTest, QuoteInATextBecomesRightQuoteAndKeepsTheRecordsInStep) {
    auto records = ThreeRecords();
    // The quote delimits texts in the file. Written unchanged, the quote and comma in this name
    // would end the field early and shift all fields after it, so the writer puts a right
    // quotation mark in its place. Records 1 and 2 are compared to show that the reader stayed in
    // step.
    records[0].BuildingName = Sj("コーポ\"桜\", 2号棟");
    records[0].Remarks = "\"";
    std::vector<BukkenRecord> slots(MaxRecords);
    ASSERT_EQ(ParsePropertyData(SerializePropertyData(records, 3), slots, nullptr), 3);
    EXPECT_EQ(slots[0].BuildingName, Sj("コーポ”桜”, 2号棟"));
    EXPECT_EQ(slots[0].Remarks, Sj("”"));
    EXPECT_EQ(slots[1], records[1]);
    EXPECT_EQ(slots[2], records[2]);
}

TEST_F(PropertyFileTest, SaveThatCannotReplaceTheFileKeepsItSilently) {
    const std::string old = Fixture("three-records.dat");
    write("BUKKEN.DAT", old);
    load();
    // Makes the table differ from the file, so a save that did go through would be noticed.
    State().PropertyList[0].RoomNo = "999";
    m_events.clear();
    // Replacing a file needs write permission on its folder, so taking that away makes the save
    // fail.
    ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
    WriteResult result;
    // Root is not held back by permission bits, so the save has to run as an ordinary user.
    AsUnprivileged([&] { result = SavePropertyFile(); });
    chmod(m_dir.c_str(), 0755);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(read("BUKKEN.DAT"), old);
    EXPECT_TRUE(m_events.empty());
    // The single entry is BUKKEN.DAT itself: the failed save must leave no temporary file next to
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

TEST_F(PropertyFileTest, FileThatCannotBeReadIsKeptAsideBeforeTheNextSave) {
    const std::string old = Fixture("three-records.dat");
    write("BUKKEN.DAT.bak", "an older backup");
    write("BUKKEN.DAT", old);
    ASSERT_EQ(chmod(path("BUKKEN.DAT").c_str(), 0), 0);
    // Renaming needs rights on the folder and none on the file, so the unprivileged user can move
    // a file aside that it cannot read.
    ASSERT_EQ(chmod(m_dir.c_str(), 0777), 0);
    WriteResult saved;
    AsUnprivileged([&] {
        load();
        saved = SavePropertyFile();
    });
    chmod(m_dir.c_str(), 0755);
    EXPECT_EQ(State().RecordCount, 0);
    EXPECT_TRUE(saved.ok);
    // Nothing was loaded, so the save writes an empty file. The old data is intact because it had
    // already been moved to .bak, and the backup that was there before went to .bak.1.
    EXPECT_EQ(read("BUKKEN.DAT"), "");
    EXPECT_EQ(read("BUKKEN.DAT.bak"), old);
    EXPECT_EQ(read("BUKKEN.DAT.bak.1"), "an older backup");
    EXPECT_TRUE(reportSays("物件データを読めませんでした\r\n" + path("BUKKEN.DAT") +
                           "\r\n理由: アクセスが許可されていません"))
        << m_report;
    EXPECT_TRUE(reportSays("移しました:\r\n" + path("BUKKEN.DAT.bak"))) << m_report;
}

TEST_F(PropertyFileTest, DamageIsReportedAndEveryOlderBackupKept) {
    const std::string good = Fixture("three-records.dat");
    // One flipped byte in the second record's rent.
    std::string damaged = good;
    // The replacement has the same eight characters except for one, so nothing else in the file
    // moves.
    damaged.replace(damaged.find(" 128000 "), 8, " 12x000 ");
    write("BUKKEN.DAT.bak", "backup of last week");
    write("BUKKEN.DAT.bak.1", "backup of last month");
    write("BUKKEN.DAT", damaged);
    load();
    EXPECT_EQ(State().RecordCount, 1);
    // The report is compared whole: it has to give the number of records loaded and the name under
    // which the original was kept.
    EXPECT_EQ(m_report, "物件データの途中に読めない物件がありました。\r\n"
                        "先頭から 1 件を読み込み、そこから後は読み込んでいません。\r\n"
                        "元のファイルは次の名前で残しました:\r\n" +
                            path("BUKKEN.DAT.bak"));
    // The newest backup is the one without a number; older ones move down by one, from .bak to
    // .bak.1 and from .bak.1 to .bak.2.
    EXPECT_EQ(read("BUKKEN.DAT.bak"), damaged);
    EXPECT_EQ(read("BUKKEN.DAT.bak.1"), "backup of last week");
    EXPECT_EQ(read("BUKKEN.DAT.bak.2"), "backup of last month");
    // The same damage at the next start pushes nothing further down.
    load();
    // If the same bytes were backed up again at each start, the older backups would be pushed down
    // a place every time.
    EXPECT_EQ(read("BUKKEN.DAT.bak.1"), "backup of last week");
    EXPECT_FALSE(std::filesystem::exists(path("BUKKEN.DAT.bak.3")));
}

// Unlike an unreadable file, a folder under this name is not moved aside: it is reported, stays
// where it is, and no backup appears.
TEST_F(PropertyFileTest, ADataFileThatIsAFolderIsReportedAndLeftAlone) {
    std::filesystem::create_directory(path("BUKKEN.DAT"));
    load();
    EXPECT_EQ(State().RecordCount, 0);
    EXPECT_TRUE(reportSays("ファイルではなくフォルダです")) << m_report;
    EXPECT_TRUE(std::filesystem::is_directory(path("BUKKEN.DAT")));
    EXPECT_FALSE(std::filesystem::exists(path("BUKKEN.DAT.bak")));
}

} // namespace
} // namespace mimosa::test
