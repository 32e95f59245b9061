/*
 * Checks that FileSystem reads the streaming assets and the persistent folder, writes to the
 * persistent one alone and refuses paths that lead out of them. The fixture lays out a temporary
 * tree in which both folders sit beside outside.txt, so a path that climbs one level reaches a
 * real file. Refused reads and writes throw FileError, while Exists answers false and TryRead
 * returns nothing and fills in a message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/files/FileError.h"
#include "platform/engine/files/FileSystem.h"
#include "tests/support/TempFolder.h"

using namespace pv;
using pv::test::TempFolder;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    FileSystemTest() {
        std::filesystem::create_directories(root / "assets/kx7");
        std::ofstream(root / "assets/kx7/UserDetails.xml") << "<enciphered/>";
        std::ofstream(root / "outside.txt") << "not the game's";
    }
    // Joins the text without tidying it, so a name such as ../outside.txt reaches FileSystem as
    // written.
    std::string User(const std::string& name) const { return files.PersistentDataPath() + "/" + name; }

    // Declared before files, whose initialiser builds both folder paths from it.
    TempFolder root{"files"};
    FileSystem files{root / "user", root / "assets"};
};

TEST_F(FileSystemTest, ReadsBothFoldersAndWritesThePersistentOne) {
    EXPECT_EQ(files.ReadText(files.StreamingAssetsPath() + "/kx7/UserDetails.xml"), "<enciphered/>");
    // The zero byte in the middle shows that the content is not cut at a NUL.
    const std::vector<std::uint8_t> icon{0x89, 'P', 'N', 'G', 0, 1, 2};
    files.WriteBytes(User("com.some.game.png"), icon);
    EXPECT_TRUE(files.Exists(User("com.some.game.png")));
    EXPECT_EQ(files.ReadBytes(User("com.some.game.png")), icon);
    // A second write to the same name replaces the old content and does not add to it.
    files.WriteText(User("com.some.game.png"), "replaced");
    EXPECT_EQ(files.ReadText(User("com.some.game.png")), "replaced");
    // The write goes through a temporary file that never stays behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(files.PersistentDataPath())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(FileSystemTest, NothingOutsideTheFoldersIsWrittenOrRead) {
    // The link sits inside the user folder but points at its parent. By its text
    // escape/outside.txt is inside, so the refusal depends on where the path really leads.
    std::filesystem::create_symlink(root.Path(), root / "user/escape");
    const std::string outside = (root / "outside.txt").string();
    const std::string refusedWrites[] = {
        outside,
        User("../outside.txt"),
        User("escape/outside.txt"),               // through a symbolic link
        files.StreamingAssetsPath() + "/kx7/new", // the shipped folder is read-only
        "relative.txt",
        files.PersistentDataPath(),
    };
    for (const std::string& path : refusedWrites) {
        EXPECT_THROW(files.WriteText(path, "x"), FileError) << path;
    }
    // A refused write must leave its target as it was, so the shipped file and the outside one are
    // read again afterwards.
    EXPECT_EQ(files.ReadText(files.StreamingAssetsPath() + "/kx7/UserDetails.xml"), "<enciphered/>");
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the game's");

    for (const std::string& path : {outside, User("../outside.txt"), User("escape/outside.txt")}) {
        // The outside file is really there; Exists answers false because the path is not allowed,
        // not because nothing is found.
        EXPECT_FALSE(files.Exists(path)) << path;
        EXPECT_THROW(files.ReadText(path), FileError) << path;
    }
}

TEST_F(FileSystemTest, MissingFileIsAClearError) {
    std::string error;
    EXPECT_EQ(files.TryRead(User("none.png"), &error), std::nullopt);
    EXPECT_NE(error.find("none.png"), std::string::npos) << error;
    EXPECT_FALSE(files.Exists(User("none.png")));
    EXPECT_FALSE(files.Exists(files.StreamingAssetsPath() + "/kx7")); // a folder is not a file
}

} // namespace
