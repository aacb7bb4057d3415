/*
 * Checks which directory entries count as files: regular ones and links leading to them, whatever
 * their case or a leading dot, but no folders, links to folders or broken links. An unusable
 * folder gives an empty list.
 */
#include "model/FolderFiles.h"

#include "TestSupport.h"

#include <algorithm>
#include <filesystem>

namespace mimosa::test {

using namespace model;
namespace {

namespace fs = std::filesystem;

class FolderFilesTest : public ModelTest {};

TEST_F(FolderFilesTest, RegularFilesAndLinksToThemOnly) {
    write("BG01.WMF", "x");
    write("bg04.wmf", "x");
    write(".hidden", "x");
    fs::create_directory(m_dir / "folder.wmf");
    fs::create_symlink(m_dir / "BG01.WMF", m_dir / "link.wmf");
    fs::create_symlink(m_dir / "missing", m_dir / "broken.wmf");
    fs::create_directory_symlink(m_dir / "folder.wmf", m_dir / "dirlink.wmf");
    std::vector<std::string> names = RegularFileNames(State().AppPath);
    // Directory order is unspecified, so the names are sorted by byte value: the dot first, then
    // upper case, then lower case.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "BG01.WMF", "bg04.wmf", "link.wmf"}));
}

TEST_F(FolderFilesTest, AFolderThatCannotBeReadHasNoFiles) {
    EXPECT_TRUE(RegularFileNames(path("no-such-folder") + "/").empty());
    write("plain", "x");
    EXPECT_TRUE(RegularFileNames(path("plain")).empty());
}

} // namespace
} // namespace mimosa::test
