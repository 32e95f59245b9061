/*
 * Checks the cache of composed scenes: what a load through it builds, when a cached file is taken,
 * and when it is passed over and written again. The fixture gives each test an engine and a cache
 * folder of its own; a load with nothing kept in memory either composes from JSON and writes a
 * cooked file, or reads the one that is there. Tests compare a text description of the built
 * scene, the bytes of the cooked file and the log lines that begin with "Cooked scene". The damage
 * test also leans on the byte layout of the cooked file, so a change of format has to be carried
 * over there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "fixtures/SceneTestClasses.h"

#include "platform/engine/Engine.h"
#include "platform/engine/scene/CookedScene.h"
#include "platform/engine/scene/SceneComposer.h"
#include "platform/engine/scene/SceneDocument.h"
#include "platform/engine/scene/SceneJson.h"
#include "platform/engine/scene/SceneLoader.h"

using namespace pv;
using namespace pv::scenetest;

namespace {

const std::string kFixtures = std::string(PVGAME_TEST_DIR) + "/platform/engine/scene/fixtures";
const std::string kYard = kFixtures + "/scenes/placement/Yard.json";

// Binary mode keeps the bytes as they are on disk, which the comparisons of cooked files need. A
// file that cannot be opened gives an empty string and no error, so it shows only in the checks
// that follow.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The stream is a temporary that flushes and closes at the end of the
// statement, so the next line can already read the file or set its time. The folder must exist,
// and a failed write is not reported.
void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every object of the active scene with its place in the hierarchy, position, activity and components.
void Describe(const Transform& t, const std::string& path, std::string& out) {
    const GameObject& object = t.GetGameObject();
    const std::string here = path + "/" + object.Name();
    const Vec3 p = t.LocalPosition();
    out += fmt::format("{} ({} {} {}) {}", here, p.x, p.y, p.z, object.IsActiveSelf());
    for (const auto& component : object.Components()) {
        const Component& c = *component;
        // typeid on a reference to a polymorphic object gives its dynamic type, so each component
        // shows as its own class. The spelling of the name depends on the compiler, which does not
        // matter here: descriptions are compared only within one run.
        out += " " + std::string(typeid(c).name());
    }
    // These two numbers bring field values into the description. Without them a load that built
    // the right components but lost their fields would describe the same scene.
    if (const auto* health = object.Get<Health>())
        out += fmt::format(" health {} {}", health->maxHealth, health->lives);
    out += '\n';
    // Children follow their parent in sibling order, so a change in the order of siblings changes
    // the description too.
    for (int i = 0; i < t.ChildCount(); ++i) Describe(*t.GetChild(i), here, out);
}

// The same values, kinds and keys in the same order.
bool SameJson(SceneJson a, SceneJson b) {
    // An object member carries its own key, so this one comparison covers the names and the order
    // of members as the walk below goes through them.
    if (a.GetKind() != b.GetKind() || a.Key() != b.Key()) return false;
    switch (a.GetKind()) {
    case SceneJson::Kind::Bool: return a.Bool() == b.Bool();
    case SceneJson::Kind::String: return a.String() == b.String();
    // Compared without a tolerance: a number that lost its last bits on the way through the cooked
    // file counts as different.
    case SceneJson::Kind::Float: return a.Number() == b.Number();
    case SceneJson::Kind::Integer:
    case SceneJson::Kind::Unsigned: {
        std::int64_t x = 0, y = 0;
        return a.TryGetInteger(x) == b.TryGetInteger(y) && x == y;
    }
    case SceneJson::Kind::Array:
    case SceneJson::Kind::Object: {
        // The sizes must agree before the walk, because i is stepped once per child of b and has
        // no end check of its own.
        if (a.Size() != b.Size()) return false;
        auto i = a.begin();
        for (SceneJson child : b)
            if (!SameJson(*i, child))
                return false;
            else
                ++i;
        return true;
    }
    case SceneJson::Kind::Null: return true;
    }
    return false;
}

// Fixture whose engine reads scenes from kFixtures and cooks into a folder that is removed before
// and after the test. What SceneComposer keeps belongs to the process and not to the engine, so it
// is dropped on both sides as well; otherwise one test could be served a composition made in
// another.
class CookedSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneTestClasses(engine);
        engine.Scenes().SetDataFolder(kFixtures);
        // A run that was cut short can leave its folder behind, and a cooked file found there
        // would turn a test's first load from a composing one into a cooked one.
        std::filesystem::remove_all(cache);
        engine.Scenes().SetCacheFolder(cache.string());
        SceneComposer::ForgetKept();
    }
    void TearDown() override {
        SceneComposer::ForgetKept();
        std::filesystem::remove_all(cache);
    }

    // A load as the first of a new process: nothing kept in memory.
    std::string LoadAsNewProcess(const std::string& file) {
        SceneComposer::ForgetKept();
        std::string error;
        // EXPECT and not ASSERT, since ASSERT cannot leave a function that returns a value. After
        // a failed load the description is that of whatever scene is still active.
        EXPECT_TRUE(engine.Scenes().LoadFileNow(file, error)) << error;
        std::string out;
        for (const Transform* root : engine.Scenes().Active().Roots()) Describe(*root, "", out);
        return out;
    }
    // An empty folder of the test's own for scene files it writes.
    static std::filesystem::path FreshFolder(const std::string& name) {
        // The caller has to choose a name no other test uses: tests run side by side, and the
        // folder is wiped on entry.
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    // mark is the log's Count() taken before the loads of interest, so complaints of earlier loads
    // are left out.
    std::vector<std::string> CookedLinesSince(std::size_t mark) {
        std::vector<std::string> lines;
        for (const auto& line : engine.GetLog().LinesSince(mark))
            if (line.text.starts_with("Cooked scene")) lines.push_back(line.text);
        return lines;
    }

    // One folder per test: ctest runs them side by side.
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() /
        ("pvgame_cooked_test_cache_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Engine engine;
};

// Takes three routes to one scene: a load that composes and cooks, the cooked file read back with
// Uncook, and a load that finds the cooked file. The composing load has to come first, as it
// writes the file that the rest of the test reads.
TEST_F(CookedSceneTest, ACookedLoadBuildsWhatComposingBuilds) {
    const std::string composed = LoadAsNewProcess(kYard);
    const std::string cookedFile = CookedScene::CacheFileOf(cache.string(), kYard);
    ASSERT_TRUE(std::filesystem::exists(cookedFile));
    EXPECT_EQ(std::filesystem::path(cookedFile).parent_path(), cache);

    // The cooked document is the composed one, value for value, and names the same files per object.
    SceneDocument top;
    std::string error;
    ASSERT_TRUE(top.Parse(ReadFile(kYard), error));
    SceneComposer composer(kFixtures);
    const SceneDocument document = composer.Compose(std::move(top), kYard, "scenes/placement/Yard.json");
    std::string why;
    const std::string bytes = ReadFile(cookedFile);
    auto cooked = CookedScene::Uncook(bytes, kYard, kFixtures, why);
    ASSERT_TRUE(cooked) << why;
    EXPECT_TRUE(SameJson(cooked->document->Root(), document.Root()));
    for (std::string_view list : {"objects", "templates"}) {
        // Both lists are walked in step. That pairs the right objects because SameJson above
        // compares their order as well as their values.
        SceneJson mine = cooked->document->Root().Find(list), theirs = document.Root().Find(list);
        auto i = mine.begin();
        for (SceneJson object : theirs) {
            EXPECT_EQ(cooked->composer->FilesOf(*i), composer.FilesOf(object));
            ++i;
        }
    }
    // The loop above would also pass if both sides gave empty names, so one name is checked to be
    // there at all.
    EXPECT_NE(cooked->composer->FilesOf(*cooked->document->Root().Find("objects").begin()), "");

    const std::size_t mark = engine.GetLog().Count();
    // Load answers from the cooked file alone, so true means that the file was found and accepted,
    // without falling back on composing.
    EXPECT_TRUE(CookedScene::Load(engine, kYard));
    EXPECT_EQ(LoadAsNewProcess(kYard), composed);
    EXPECT_EQ(ReadFile(cookedFile), bytes); // read, not written again
    EXPECT_TRUE(CookedLinesSince(mark).empty());
}

// A.json only places B.json, so the scene's content hangs on a file other than the one loaded.
// B.json changes twice, first in size and then only in time, and each time the old cooked file
// must be refused and replaced.
TEST_F(CookedSceneTest, ChangingAFileOfTheSceneComposesItAgainAndRewritesTheCookedFile) {
    const std::filesystem::path dir = FreshFolder("pvgame_cooked_test_files");
    const std::string a = (dir / "A.json").string(), b = (dir / "B.json").string();
    WriteFile(a, R"({"objects": [{"id": "b", "place": "B.json"}]})");
    WriteFile(b, R"({"objects": [{"id": "g", "components": [{"type": "Health", "fields": {"lives": 2}}]}]})");
    engine.Scenes().SetDataFolder(dir.string());
    LoadAsNewProcess(a);
    const std::string cookedFile = CookedScene::CacheFileOf(cache.string(), a);
    const std::string first = ReadFile(cookedFile);

    // A new size.
    WriteFile(b, R"({"objects": [{"id": "g", "components": [{"type": "Health", "fields": {"lives": 12}}]}]})");
    // Going from 2 to 12 makes B.json one byte longer. The old cooked file is still in place here,
    // so false means that it was found to be out of date.
    EXPECT_FALSE(CookedScene::Load(engine, a));
    LoadAsNewProcess(a);
    // The object in B.json has an id and no name, and is found by that id.
    EXPECT_EQ(engine.Find("g")->Get<Health>()->lives, 12);
    const std::string second = ReadFile(cookedFile);
    EXPECT_NE(second, first);
    EXPECT_TRUE(CookedScene::Load(engine, a));

    // The same size, another time.
    WriteFile(b, R"({"objects": [{"id": "g", "components": [{"type": "Health", "fields": {"lives": 13}}]}]})");
    // Going from 12 to 13 keeps the size, so only the time can tell. It is moved on by hand
    // because two writes in quick succession may get the same time on a file system with coarse
    // time stamps.
    std::filesystem::last_write_time(b, std::filesystem::last_write_time(b) + std::chrono::seconds(5));
    LoadAsNewProcess(a);
    EXPECT_EQ(engine.Find("g")->Get<Health>()->lives, 13);
    EXPECT_NE(ReadFile(cookedFile), second);
    EXPECT_TRUE(CookedScene::Load(engine, a));
}

// Each case puts a damaged file in the place of the good one and loads. The scene must come out as
// described, one log line must give the reason, and the file must end up as it was, byte for byte,
// which also asks that cooking the same input gives the same bytes.
TEST_F(CookedSceneTest, ADamagedCookedFileIsPassedOverWithOneLineAndWrittenAgain) {
    const std::string described = LoadAsNewProcess(kYard);
    const std::string cookedFile = CookedScene::CacheFileOf(cache.string(), kYard);
    const std::string good = ReadFile(cookedFile);
    constexpr std::size_t kHeader = 64;
    std::uint64_t metaBytes = 0, nodeBytes = 0, textBytes = 0;
    // The section sizes stand in the header as 64-bit numbers at 24, 32 and 40. They are copied
    // out with memcpy because the bytes of a string need not be aligned for a cast.
    std::memcpy(&metaBytes, good.data() + 24, 8);
    std::memcpy(&nodeBytes, good.data() + 32, 8);
    std::memcpy(&textBytes, good.data() + 40, 8);
    // The sections follow each other without gaps, and the escaped texts run to the end of the
    // file. With sizes of 100, 320 and 50 the nodes would begin at 164, the text at 484 and the
    // escaped texts at 534.
    const std::size_t nodes = kHeader + metaBytes, text = nodes + nodeBytes, escaped = text + textBytes;
    // The scene has to have escaped texts, or the flip of the last byte below would land in
    // another section.
    ASSERT_LT(escaped, good.size());

    const auto flipped = [&](std::size_t at) {
        std::string bytes = good;
        // The exclusive or turns one bit over, so the byte is sure to differ from what it was.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes;
    };
    // A change that keeps the checksum right: only the checks of links and offsets can catch it.
    const auto resealed = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        const std::span<const char> all(bytes);
        // The stored checksum is taken over the four section checksums, in file order, and not
        // over the header. The sections are cut with the sizes of the good file even when the
        // changed value is itself a size in the header.
        const std::uint64_t sums[4] = {CookedScene::Checksum(all.subspan(kHeader, metaBytes)),
                                       CookedScene::Checksum(all.subspan(nodes, nodeBytes)),
                                       CookedScene::Checksum(all.subspan(text, textBytes)),
                                       CookedScene::Checksum(all.subspan(escaped))};
        const std::uint64_t sum =
            CookedScene::Checksum(std::span<const char>(reinterpret_cast<const char*>(sums), sizeof sums));
        std::memcpy(bytes.data() + 56, &sum, sizeof sum);
        return bytes;
    };
    // A node takes 16 bytes: its link word at 0 and its key at 4, and for the root, which is node
    // 0, the index of its first member at 8 and its member count at 12. The offsets in the cases
    // below follow from this.
    const std::uint32_t nodeCount = static_cast<std::uint32_t>(nodeBytes / 16);
    // The root's first member ("objects"), and its link word (the next member, above the kind).
    std::uint32_t first = 0, firstLink = 0;
    std::memcpy(&first, good.data() + nodes + 8, 4);
    std::memcpy(&firstLink, good.data() + nodes + 16 * first, 4);
    ASSERT_GT(first, 0u);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Forty bytes are less than the 64 of the header, hence "too short"; the bare header is long
    // enough but names sections that are not there, hence "truncated". The resealed cases pass the
    // checksum. In a link word the low three bits are the kind and the rest is the next node: for
    // node 5 of kind 6, a link to itself is 5 * 8 + 6 = 46. The top bit of a key picks the escaped
    // texts, so both out-of-range keys are needed.
    const std::vector<Case> cases = {
        {"empty", "", "too short"},
        {"cut in the header", good.substr(0, 40), "too short"},
        {"only the header", good.substr(0, kHeader), "truncated"},
        {"cut in the list of files", good.substr(0, kHeader + metaBytes / 2), "truncated"},
        {"cut in the nodes", good.substr(0, nodes + nodeBytes / 2), "truncated"},
        {"cut in the text", good.substr(0, text + textBytes / 2), "truncated"},
        {"last byte missing", good.substr(0, good.size() - 1), "truncated"},
        {"a byte too many", good + "x", "truncated"},
        {"another magic", flipped(0), "not a cooked scene"},
        {"another version", flipped(8), "of another format"},
        {"a flipped byte in the list of files", flipped(kHeader + 3), "checksum"},
        {"a flipped byte in the nodes", flipped(nodes + nodeBytes / 2), "checksum"},
        {"a flipped byte in the text", flipped(text + textBytes / 2), "checksum"},
        {"a flipped byte in the escaped texts", flipped(good.size() - 1), "checksum"},
        {"a flipped checksum", flipped(56), "checksum"},
        {"a section size that does not add up", resealed(32, static_cast<std::uint32_t>(nodeBytes + 16)), "truncated"},
        {"the root's first member out of range", resealed(nodes + 8, nodeCount + 5), "nodes"},
        {"a member linked to itself (a cycle)", resealed(nodes + 16 * first, (first << 3) | (firstLink & 7u)), "nodes"},
        {"a member count that does not match", resealed(nodes + 12, 9), "nodes"},
        {"a key out of the text", resealed(nodes + 16 * first + 4, 0x7FFFFFF0u), "nodes"},
        {"a key out of the escaped texts", resealed(nodes + 16 * first + 4, 0xFFFFFFF0u), "nodes"},
    };
    for (const Case& c : cases) {
        WriteFile(cookedFile, c.bytes);
        const std::size_t mark = engine.GetLog().Count();
        EXPECT_EQ(LoadAsNewProcess(kYard), described) << c.what;
        const auto lines = CookedLinesSince(mark);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_TRUE(lines[0].starts_with("Cooked scene " + cookedFile + " is ")) << c.what << ": " << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << c.what << ": " << lines[0];
        EXPECT_EQ(ReadFile(cookedFile), good) << c.what; // composed and written again
    }
}

TEST_F(CookedSceneTest, AFaultInAPlacedFileNamesTheChainOfFilesAfterACookedLoad) {
    const std::filesystem::path dir = FreshFolder("pvgame_cooked_test_fault");
    const std::string a = (dir / "A.json").string(), b = (dir / "B.json").string();
    WriteFile(a, R"({"objects": [{"id": "b", "place": "B.json"}]})");
    WriteFile(b, R"({"objects": [{"name": "Lamp", "components": [{"type": "Health", "fields": {"lives": "x"}}]}]})");
    engine.Scenes().SetDataFolder(dir.string());
    // A composition that does not build is never cooked by a load; cook it here as an older build
    // of the game could have.
    SceneDocument top;
    std::string error;
    ASSERT_TRUE(top.Parse(ReadFile(a), error));
    SceneComposer composer(dir.string());
    const SceneDocument document = composer.Compose(std::move(top), a, "A.json");
    // SetUp removed the folder and no load has run in this test, so nothing has made it yet.
    std::filesystem::create_directories(cache);
    WriteFile(CookedScene::CacheFileOf(cache.string(), a), CookedScene::Cook(a, dir.string(), composer, document));
    // B.json changes but keeps its size and time: the cooked file is taken ("x", not "y").
    const auto time = std::filesystem::last_write_time(b);
    WriteFile(b, R"({"objects": [{"name": "Lamp", "components": [{"type": "Health", "fields": {"lives": "y"}}]}]})");
    std::filesystem::last_write_time(b, time);

    EXPECT_FALSE(SceneLoader::Check(engine, a, error));
    // Lamp has no id, so the message gives its index. It is the first object in B.json itself, so
    // objects[1] is its place in the composed list.
    EXPECT_EQ(error, "A.json > B.json: object 'Lamp' (objects[1]), component Health, field lives: expected int, "
                     "found text \"x\"");
}

TEST_F(CookedSceneTest, AFailedWriteIsOneLineAndTheLoadStands) {
    // The cache folder is a file: nothing can be written into it.
    std::filesystem::remove_all(cache);
    // With a plain file in the folder's place, writing fails for every user, even one whom
    // permission bits would not stop.
    WriteFile(cache.string(), "not a folder");
    const std::size_t mark = engine.GetLog().Count();
    std::string error;
    EXPECT_TRUE(engine.Scenes().LoadFileNow(kYard, error)) << error;
    const auto lines = CookedLinesSince(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Cooked scene ")) << lines[0];
    EXPECT_NE(lines[0].find("could not be written"), std::string::npos) << lines[0];
    std::filesystem::remove(cache);
}

// An empty folder name switches the cache off. SetUp has removed the old folder, so if it exists
// afterwards this load made it.
TEST_F(CookedSceneTest, WithoutACacheFolderNothingIsCooked) {
    engine.Scenes().SetCacheFolder("");
    LoadAsNewProcess(kYard);
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_FALSE(CookedScene::Load(engine, kYard));
}

// Only names are worked out here; nothing is written to these folders. Separators and dots in a
// scene path must not turn into folders of the cache path, and an empty scene path must still give
// a file directly in the cache folder.
TEST_F(CookedSceneTest, TheCacheFileStaysInTheCacheFolderWhateverTheScenePath) {
    for (const std::string file : {"../../etc/passwd", "/a/b/../../../x y.json", "scenes/\"odd\"\\name.json", ""}) {
        const std::filesystem::path path = CookedScene::CacheFileOf("/cache", file);
        EXPECT_EQ(path.parent_path(), "/cache") << file;
        EXPECT_EQ(path.filename().string().find_first_not_of(
                      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-."),
                  std::string::npos)
            << path;
    }
    // Scenes with the same file name in different folders need different cache files, or each
    // would overwrite the other's.
    EXPECT_NE(CookedScene::CacheFileOf("/c", "a/x.json"), CookedScene::CacheFileOf("/c", "b/x.json"));
}

} // namespace
