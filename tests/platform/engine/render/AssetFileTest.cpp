/*
 * Checks which paths the asset reader accepts relative to the engine's data folder. The fixture
 * builds a temporary tree with a data folder and a sibling folder outside it, and points the
 * engine at the first. The tests then fill the tree with links, pipes and folders and compare the
 * outcome and the error text of each read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/render/AssetFile.h"

using namespace pv;

namespace {

class AssetFileTest : public ::testing::Test {
protected:
    AssetFileTest() {
        // The process id keeps test processes running at the same time apart, and the removal
        // below clears what an earlier run with the same id may have left.
        const auto base = std::filesystem::temp_directory_path() / ("pv_assetfile_" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        data = base / "data";
        outside = base / "outside";
        std::filesystem::create_directories(data / "materials");
        std::filesystem::create_directories(outside);
        std::ofstream(data / "materials" / "Wall.json") << "wall";
        std::ofstream(outside / "secret.txt") << "secret";
        engine.Scenes().SetDataFolder(data.string());
    }
    // The parent holds both folders, so one call removes the whole tree. Symbolic links are
    // deleted themselves, not followed.
    ~AssetFileTest() override { std::filesystem::remove_all(data.parent_path()); }

    std::filesystem::path data, outside;
    Engine engine;
};

TEST_F(AssetFileTest, OnlyRegularFilesInsideTheDataFolderAreRead) {
    namespace fs = std::filesystem;
    fs::create_symlink(data / "materials" / "Wall.json", data / "inside-link.json");
    // A relative target is resolved from the folder that holds the link, here the data folder.
    fs::create_symlink("materials/Wall.json", data / "relative-link.json");
    fs::create_symlink(outside / "secret.txt", data / "escape.json");
    fs::create_symlink(outside, data / "linked-folder");
    fs::create_symlink(outside / "missing.txt", data / "dangling-out.json");
    fs::create_symlink(data / "missing.json", data / "dangling-in.json");
    fs::create_symlink("/dev/zero", data / "zero.bin");
    fs::create_directory(data / "folder.json");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so the
    // reader has to recognise the file type without such an open.
    ASSERT_EQ(::mkfifo((data / "pipe.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((outside / "pipe").c_str(), 0600), 0);
    fs::create_symlink(outside / "pipe", data / "pipe-link.json");

    struct Case {
        std::string path;
        std::string error; // empty: read
    };
    const Case cases[] = {
        {"materials/Wall.json", ""},
        {"inside-link.json", ""},
        {"relative-link.json", ""},
        {"escape.json", "leads outside the data folder"},
        {"linked-folder/secret.txt", "leads outside the data folder"},
        {"dangling-out.json", "a link that leads to no file"},
        {"dangling-in.json", "a link that leads to no file"},
        {"zero.bin", "leads outside the data folder"},
        {"folder.json", "is not a regular file"},
        {"pipe.json", "is not a regular file"}, // used to block the loader for ever
        {"pipe-link.json", "leads outside the data folder"},
        {"materials/../../outside/secret.txt", "not a path inside the data folder"},
        {(outside / "secret.txt").string(), "not a path inside the data folder"},
        {"materials/Missing.json", "cannot open"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        const bool read = AssetFile::Read(engine, c.path, bytes, error);
        EXPECT_EQ(read, c.error.empty()) << c.path << ": " << error;
        if (c.error.empty()) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "wall") << c.path;
        } else {
            // The table holds just the telling part of each message, so a substring is enough; the
            // quoted path must appear as well.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
            EXPECT_NE(error.find("'" + c.path + "'"), std::string::npos) << error;
        }
    }
}

TEST_F(AssetFileTest, ADataFolderReachedThroughALinkStillReadsItsFiles) {
    const auto linked = data.parent_path() / "data-link";
    std::filesystem::create_directory_symlink(data, linked);
    engine.Scenes().SetDataFolder(linked.string());
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(AssetFile::Read(engine, "materials/Wall.json", bytes, error)) << error;
    // This path leads back to the very same file, but it climbs out with ".." and is refused for
    // that.
    EXPECT_FALSE(AssetFile::Read(engine, "../data/materials/Wall.json", bytes, error));
}

} // namespace
