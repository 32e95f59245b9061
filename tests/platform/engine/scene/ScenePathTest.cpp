/*
 * Compares ScenePath's string results with what std::filesystem gives for the same input, so the
 * library supplies each expected value and no expected strings are written by hand. One test joins
 * each folder with each place, 300 pairs in all; the other asks for the folder of paths that are
 * already normal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/scene/ScenePath.h"

namespace pv {
namespace {

// Placed files are found, named in messages and told apart by these paths: they must be exactly
// what std::filesystem makes of them, for plain paths and odd ones alike.
TEST(ScenePath, JoinsAndNormalisesAsTheLibraryDoes) {
    const char* folders[] = {"/data/scenes",
                             "/data/scenes/levels",
                             "scenes",
                             "scenes/levels",
                             "/a",
                             "a",
                             "/",
                             "",
                             "a/b",
                             "../x",
                             "./a",
                             "a/./b",
                             "/data/x.y",
                             "a//b",
                             "a/"};
    // Among the odd ones, "..." is an ordinary name and not a step up, "/abs/x" replaces the
    // folder altogether, and an empty place leaves a trailing slash: "scenes" gives "scenes/".
    // Steps up past the root are dropped, so "/data/scenes" with "../../../x" gives "/x", while
    // "a" with "../../x" keeps one and gives "../x".
    const char* places[] = {"levels/Level00.json",
                            "../templates/Soldier.json",
                            "./x.json",
                            "x.json",
                            "../../x",
                            "../../../x",
                            "a/../b",
                            "a/./b/c",
                            "..",
                            ".",
                            "a/",
                            "a//b",
                            "/abs/x",
                            "...",
                            "../x/..",
                            "sub/..",
                            "x/../../y",
                            ".hidden",
                            "a/b/../../../c",
                            ""};
    for (const char* folder : folders)
        for (const char* place : places) {
            SCOPED_TRACE(std::string(folder) + " + " + place);
            EXPECT_EQ(ScenePath::Joined(folder, place),
                      (std::filesystem::path(folder) / place).lexically_normal().string());
        }
}

TEST(ScenePath, TheFolderOfANormalPathIsItsParent) {
    // The edge cases are the short ones: the parent of "Top.json" is empty, that of "/Top.json" is
    // "/", and "/" is its own parent.
    for (const char* path : {"/data/scenes/PV_GamePlay.json", "scenes/levels/Level03.json", "Top.json", "/Top.json",
                             "../up/x.json", "/"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ScenePath::FolderOf(path), std::filesystem::path(path).parent_path().string());
    }
}

} // namespace
} // namespace pv
