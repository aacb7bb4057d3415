/*
 * Checks how an export picks its file name, how marked property records are written under that
 * name, and how the folder is cut from a path. Naming is tried first against a made-up set of
 * taken names, then against real temporary folders. The writing tests hand ExportMarked a list and
 * slot numbers, then read the bytes back through ParsePropertyData or compare them with
 * SerializePropertyData, which ties the export format to the data file's. Failure tests look at
 * the folder listing as well as the result.
 */
#include "list/ExportFile.h"
#include "model/Cp932.h"
#include "model/ItemIO.h"
#include "model/PropertyFile.h"
#include "support/ReadOnlyFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

namespace mimosa::test {

namespace fs = std::filesystem;

namespace {

// Records and settings hold CP932 bytes while the literals here are UTF-8, so Japanese text is
// converted before it is stored or compared.
std::string sj(std::string_view utf8) {
    return model::cp932::fromUtf8(utf8);
}

list::ExistsTest existing(std::set<std::string> names) {
    // The lambda owns its set, so it may outlive the argument. Names must match whole, folder
    // included.
    return [names = std::move(names)](const std::string& p) { return names.count(p) > 0; };
}

// Five properties; the list shows them by code, so list order differs from
// slot order.
std::vector<model::BukkenRecord> fiveProperties() {
    std::vector<model::BukkenRecord> list;
    const char* codes[] = {"C003  ", "A001  ", "E005  ", "B002  ", "D004  "};
    for (int i = 0; i < 5; ++i) {
        model::BukkenRecord r = model::SampleRecord();
        r.Code = codes[i];
        r.RoomNo = std::to_string(101 + i);
        r.Rent = 40000 + 1000 * i;
        // Gives 0, 0.5, 1, 1.5 and 2, all exact in a float, so comparing whole records is not
        // upset by rounding.
        r.DepositMonths = 0.5f * static_cast<float>(i);
        r.BuildingName = sj("コーポ") + std::to_string(i);
        list.push_back(r);
    }
    // Line breaks, commas and a paragraph break inside the quoted items.
    list[3].Address = sj("横浜市旭区,白根") + "\r\n" + sj("１－２");
    // Slot 3 is B002, one of the marked records below, so these breaks pass through both the
    // writer and the parser.
    list[3].Remarks = sj("角部屋") + "\r\r\n" + sj("ペット可") + "\r\n";
    return list;
}

} // namespace

TEST(ExportFileName, FirstExportOfTheDayIsNumberZero) {
    EXPECT_EQ(list::ExportFileName("/data/out/", {2026, 12, 31}, existing({})),
              "/data/out/20261231.d00");
    EXPECT_EQ(list::ExportFileName("/data/out/", {2027, 1, 5}, existing({})),
              "/data/out/20270105.d00");
}

TEST(ExportFileName, LowestFreeNumberFillsGaps) {
    // 00 and 02 are taken, so the answer is 01 and not 03: the search does not go on from the
    // highest number.
    EXPECT_EQ(list::ExportFileName("/o/", {2026, 12, 31},
                                   existing({"/o/20261231.d00", "/o/20261231.d02"})),
              "/o/20261231.d01");
    // Yesterday's files do not count.
    EXPECT_EQ(list::ExportFileName("/o/", {2027, 1, 1}, existing({"/o/20261231.d00"})),
              "/o/20270101.d00");
}

TEST(ExportFileName, AllHundredTakenGivesTheBareName) {
    std::set<std::string> all;
    for (int k = 0; k < 100; ++k)
        all.insert("/o/20261231.d" + std::string(k < 10 ? "0" : "") + std::to_string(k));
    EXPECT_EQ(list::ExportFileName("/o/", {2026, 12, 31}, existing(all)), "/o/20261231.d");
    // Freeing only 99 shows that the last number is still tried before the bare name is used.
    all.erase("/o/20261231.d99");
    EXPECT_EQ(list::ExportFileName("/o/", {2026, 12, 31}, existing(all)), "/o/20261231.d99");
}

TEST(ExportFileName, LooksAtTheRealFolder) {
    TempDir dir;
    std::ofstream(dir.path() / "20261231.d00") << "x";
    fs::create_directory(dir.path() / "20261231.d01"); // a folder takes the name too
    std::ofstream(dir.path() / "20261231.d03") << "x";
    // Without a test passed in, the disk itself is asked: 00 and 03 are files, 01 is a folder, so
    // 02 is the lowest free.
    EXPECT_EQ(list::ExportFileName(dir.prefix(), {2026, 12, 31}), dir.prefix() + "20261231.d02");
}

TEST(ExportMarked, WritesMarkedRecordsInListOrderAsTheDataFileDoes) {
    TempDir dir;
    const auto list = fiveProperties();
    const std::vector<int> marked = {1, 3, 4}; // A001, B002, D004 as the list shows them
    std::vector<std::pair<int, std::string>> progress;
    const std::string name = dir.prefix() + "20261231.d00";
    // The callback gets a count starting at 1 and the record, not its slot: slot 3 arrives as 2
    // with B002.
    auto result = list::ExportMarked(name, list, marked, [&](int n, const model::BukkenRecord& r) {
        progress.emplace_back(n, r.Code);
    });
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(progress, (std::vector<std::pair<int, std::string>>{
                            {1, "A001  "}, {2, "B002  "}, {3, "D004  "}}));

    const std::string bytes = ReadFile(name);
    EXPECT_NE(bytes.find("\"" + list[3].Address + "\"\r\n"), std::string::npos);
    // Remarks is the last item, so its closing quote is followed by the line end and then the
    // empty line that ends the record.
    EXPECT_NE(bytes.find("\"" + list[3].Remarks + "\"\r\n\r\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "\"\r\n\r\n") << "a record closes with an empty line";

    // More slots than records; loading fills from 0, so slots 1, 3 and 4 come back as 0, 1 and 2.
    std::vector<model::BukkenRecord> loaded(10);
    std::vector<int> lines;
    EXPECT_EQ(model::ParsePropertyData(bytes, loaded, [&](int slot) { lines.push_back(slot); }), 3);
    EXPECT_EQ(lines, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(loaded[0], list[1]);
    EXPECT_EQ(loaded[1], list[3]);
    EXPECT_EQ(loaded[2], list[4]);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"20261231.d00"});
}

TEST(ExportMarked, SameBytesAsTheDataFileForTheSameRecords) {
    TempDir dir;
    auto list = fiveProperties();
    const std::string name = dir.prefix() + "x.d00";
    ASSERT_TRUE(list::ExportMarked(name, list, {0, 1, 2, 3, 4}));
    EXPECT_EQ(ReadFile(name), model::SerializePropertyData(list, 5));
}

TEST(ExportMarked, BareNameIsReplacedBySecondExport) {
    TempDir dir;
    for (int k = 0; k < 100; ++k)
        std::ofstream(dir.path() /
                      ("20261231.d" + std::string(k < 10 ? "0" : "") + std::to_string(k)))
            << "old";
    const auto list = fiveProperties();
    const std::string name = list::ExportFileName(dir.prefix(), {2026, 12, 31});
    ASSERT_EQ(name, dir.prefix() + "20261231.d");
    // Two records first, then one other record under the same name: if the second export appended,
    // more than one record would load.
    ASSERT_TRUE(list::ExportMarked(name, list, {0, 1}));
    const std::string first = ReadFile(name);

    const std::string again = list::ExportFileName(dir.prefix(), {2026, 12, 31});
    ASSERT_EQ(again, name);
    ASSERT_TRUE(list::ExportMarked(again, list, {2}));
    const std::string second = ReadFile(name);
    EXPECT_NE(second, first);
    std::vector<model::BukkenRecord> loaded(10);
    EXPECT_EQ(model::ParsePropertyData(second, loaded, {}), 1);
    EXPECT_EQ(loaded[0], list[2]);
    // The hundred numbered files plus the bare name.
    EXPECT_EQ(Listing(dir.path()).size(), 101u) << "no temporary file left behind";
}

TEST(ExportMarked, FileThatCannotBeCreatedIsAFailureAndLeavesNothing) {
    TempDir dir;
    std::ofstream(dir.path() / "plainfile") << "x";
    const auto list = fiveProperties();
    // Two ways to fail: the folder does not exist, or a plain file stands where the folder should
    // be.
    for (std::string folder : {dir.prefix() + "missing/", dir.prefix() + "plainfile/"}) {
        auto result = list::ExportMarked(folder + "20261231.d00", list, {0});
        EXPECT_FALSE(result) << folder;
    }
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"plainfile"});
    EXPECT_EQ(ReadFile(dir.path() / "plainfile"), "x");
}

TEST(ExportMarked, ReadOnlyFolderIsAFailure) {
    TempDir dir;
    fs::create_directory(dir.path() / "ro");
    {
        ReadOnlyFolder ro((dir.path() / "ro").string());
        // Stops here if the folder did not become read-only, since the export could then succeed
        // for reasons unrelated to the code under test.
        ASSERT_TRUE(ro.active());
        auto result = list::ExportMarked(dir.prefix() + "ro/20261231.d00", fiveProperties(), {0});
        EXPECT_FALSE(result);
    }
    EXPECT_TRUE(Listing(dir.path() / "ro").empty());
}

TEST(ExportFile, FolderOfAPath) {
    EXPECT_EQ(list::FolderOf("/data/out/20261231.d00"), "/data/out/");
    EXPECT_EQ(list::FolderOf("name.d00"), "");
}

TEST(ExportMarked, JapaneseFolderNameHeldAsCp932) {
    TempDir dir;
    fs::create_directory(dir.path() / fs::u8path("外部出力"));
    const std::string exportPath = dir.prefix() + sj("外部出力") + "/"; // as the settings hold it
    const std::string name = list::ExportFileName(exportPath, {2026, 12, 31});
    ASSERT_TRUE(list::ExportMarked(name, fiveProperties(), {0}));
    EXPECT_TRUE(fs::exists(dir.path() / fs::u8path("外部出力") / "20261231.d00"));
    // The next name is 01 only if the lookup finds the file just written, so naming and writing
    // must read the CP932 path alike.
    EXPECT_EQ(list::ExportFileName(exportPath, {2026, 12, 31}),
              dir.prefix() + sj("外部出力") + "/20261231.d01");
}

} // namespace mimosa::test
