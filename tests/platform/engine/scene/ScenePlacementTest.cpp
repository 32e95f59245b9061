/*
 * Loads scene files that place other scene files and checks the objects that come out, or the
 * exact error line when composing fails. The fixture registers the test components and sets the
 * data folder before a test loads anything. The first test reads the Yard scene kept with the
 * sources, while the others write small JSON files into a temporary folder and point the engine
 * there. The last one changes a placed file between loads of the same top file, to see that the
 * composition follows the files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fixtures/SceneTestClasses.h"

#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneComposer.h"
#include "platform/engine/scene/SceneLoader.h"

using namespace pv;
using namespace pv::scenetest;

namespace {

const std::string kFixtures = std::string(PVGAME_TEST_DIR) + "/platform/engine/scene/fixtures";

// GoogleTest builds a new fixture for each test, so each has its own engine and a data folder set
// by one test does not carry over to the next.
class ScenePlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before any load because scene files name their components by type,
        // and a type that is not registered is an error, as the "Nope" case below shows.
        RegisterSceneTestClasses(engine);
        engine.Scenes().SetDataFolder(kFixtures);
    }

    // Looks at direct children only and returns the first match. Both copies of a placed file hold
    // objects of the same names, so a search by name through the whole scene could not tell East's
    // "Guard" from West's; walking down from the placing object can. A missing child throws, which
    // fails the test with a message naming the parent.
    GameObject& ChildNamed(GameObject& parent, std::string_view name) {
        Transform& t = parent.GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i)
            if (t.GetChild(i)->GetGameObject().Name() == name) return t.GetChild(i)->GetGameObject();
        throw std::runtime_error("no child " + std::string(name) + " under " + parent.Name());
    }

    // Writes small files into a fresh folder and loads the first one; returns the error line.
    std::string LoadError(const std::map<std::string, std::string>& files, const std::string& top) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pvgame_placement_test";
        // The folder has the same name on each call, so it is emptied first: a B.json left by an
        // earlier case could satisfy a case that expects the file to be missing.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const auto& [name, text] : files) {
            // A name may contain a folder, such as "sub/B.json", and an ofstream does not create
            // folders.
            std::filesystem::create_directories((dir / name).parent_path());
            // The stream is a temporary, closed at the end of this statement, so the text is
            // complete on disk before the check reads it.
            std::ofstream(dir / name) << text;
        }
        // Messages name files relative to the data folder, so this lets the cases expect "A.json"
        // whatever the temporary path is.
        engine.Scenes().SetDataFolder(dir.string());
        std::string error;
        EXPECT_FALSE(SceneLoader::Check(engine, (dir / top).string(), error));
        return error;
    }

    Engine engine;
};

TEST_F(ScenePlacementTest, PlacedFilesBecomeChildrenWithTheirOwnReferencesAndThePlacersOverrides) {
    std::string error;
    // A fatal check, since the lines below dereference what Find returns.
    ASSERT_TRUE(engine.Scenes().LoadFileNow(kFixtures + "/scenes/placement/Yard.json", error)) << error;

    GameObject& east = *engine.Find("East");
    GameObject& west = *engine.Find("West");
    EXPECT_EQ(east.GetTransform().LocalPosition(), Vec3(10, 0, 0));
    GameObject& eastHouse = ChildNamed(east, "House");
    GameObject& eastGuard = ChildNamed(eastHouse, "Guard");
    GameObject& westGuard = ChildNamed(ChildNamed(west, "House"), "Guard");
    // A placed object without a name is named by its own id, not by its path.
    GameObject& eastLamp = ChildNamed(ChildNamed(eastHouse, "tower"), "Lamp");
    GameObject& westLamp = ChildNamed(ChildNamed(ChildNamed(west, "House"), "tower"), "Lamp");

    // References inside a placed file stay inside its own copy.
    const Patrol& eastPatrol = *eastGuard.Get<Patrol>();
    // These compare addresses, not names: West has a "House" and a "Guard" too, and a reference
    // resolved into the wrong copy would still have the right name.
    EXPECT_EQ(eastPatrol.target.Get(), &eastHouse);
    EXPECT_EQ(eastPatrol.health.Get(), eastGuard.Get<Health>());
    ASSERT_EQ(eastPatrol.route.size(), 1u);
    EXPECT_EQ(eastPatrol.route[0].marker.Get(), &eastLamp);
    EXPECT_EQ(eastPatrol.route[0].wait, 2);
    EXPECT_EQ(eastGuard.Get<Health>()->maxHealth, 120);
    EXPECT_EQ(eastLamp.GetTransform().LocalPosition(), Vec3(0, 6, 0)); // the guardhouse's override of its tower
    EXPECT_TRUE(eastLamp.IsActiveSelf());

    // The west copy has the placer's overrides: by component type and id, into a record of an
    // array, and of an object's own keys in a file placed by the placed file.
    const Patrol& westPatrol = *westGuard.Get<Patrol>();
    EXPECT_EQ(westGuard.Get<Health>()->maxHealth, 300);
    // An override may also replace a reference, and it is resolved for the placer: West's guard
    // targets the yard's "Gate", where East's still targets its own house.
    EXPECT_EQ(westPatrol.target.Get(), engine.Find("Gate"));
    // The index picks one record and the override changes a field in it: East's first stop waits
    // 2, West's 9.
    EXPECT_EQ(westPatrol.route[0].wait, 9);
    EXPECT_EQ(westPatrol.route[0].label, "door");
    EXPECT_EQ(westLamp.GetTransform().LocalPosition(), Vec3(0, 7, 0)); // the outer placer's wins
    EXPECT_FALSE(westLamp.IsActiveSelf());

    // The placer refers into placed files by paths of ids; both paths to the template name the
    // one template the two copies share.
    const Patrol& captain = *engine.Find("Captain")->Get<Patrol>();
    EXPECT_EQ(captain.health.Get(), westGuard.Get<Health>());
    ASSERT_EQ(captain.stops.size(), 4u);
    EXPECT_EQ(captain.stops[0].Get(), &eastGuard);
    EXPECT_EQ(captain.stops[1].Get(), &westGuard);
    EXPECT_EQ(captain.stops[2].Get(), &westLamp);
    // The template is reached once through target and once through the last stop; equal addresses
    // show that it was not built once per copy.
    ASSERT_TRUE(captain.target);
    EXPECT_EQ(captain.target->Name(), "Recruit");
    EXPECT_EQ(captain.stops[3].Get(), captain.target.Get());
    EXPECT_EQ(engine.Find("Recruit"), nullptr); // a template, not part of the scene
    const Patrol& recruit = *captain.target->Get<Patrol>();
    ASSERT_TRUE(recruit.target);
    EXPECT_EQ(recruit.target->Name(), "Eye");
    EXPECT_EQ(engine.Find("Captain")->Get<Recorder>()->label, "stand fast"); // a value of the placed file

    // Spawning must point the copy's inner references at the copy. Here the target's parent is the
    // spawned object itself; had the reference been left alone, the parent would be the template.
    GameObject& spawned = engine.Spawn(*captain.target);
    EXPECT_EQ(spawned.Get<Patrol>()->target->GetTransform().Parent(), &spawned.GetTransform());
}

TEST_F(ScenePlacementTest, ErrorsNameTheChainOfFiles) {
    // The files are keyed by their path below the temporary folder. An empty error marks the one
    // case that is checked by a part of its message instead of the whole.
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::string error;
    };
    const std::string b = R"({"objects": [{"id": "a", "place": "A.json"}]})";
    std::map<std::string, std::string> deep;
    // Writes kMaxDepth + 2 files, each placing the next: D0.json places D1.json, and so on. The
    // last one places a file that is never written, so the depth limit has to stop the load before
    // the chain runs out, or the error would be about a missing file.
    for (int i = 0; i <= SceneComposer::kMaxDepth + 1; ++i)
        deep["D" + std::to_string(i) + ".json"] =
            R"({"objects": [{"id": "x", "place": "D)" + std::to_string(i + 1) + R"(.json"}]})";
    // The text before the first colon is the chain down to the file at fault; a bad override or an
    // unreadable placed file is charged to the placer. Ids gain the placement's id: "gate" inside
    // B.json, placed as b, is looked up as "b/gate", so the top file's "gate" is out of reach. A
    // template takes its file instead, "B.json#t", as copies share it. Columns count from 1: in
    // {"objects": [} the stray brace is the 14th character.
    const std::vector<Case> cases = {
        {"a cycle",
         {{"A.json", R"({"objects": [{"id": "b", "place": "sub/B.json"}]})"},
          {"sub/B.json", R"({"objects": [{"id": "a", "place": "../A.json"}]})"}},
         "A.json > sub/B.json: object 'a' places A.json, which makes a cycle: A.json > sub/B.json > A.json"},
        {"a file placing itself",
         {{"A.json", R"({"objects": [{"id": "me", "place": "A.json"}]})"}},
         "A.json: object 'me' places A.json, which makes a cycle: A.json > A.json"},
        {"too deep", deep, ""},
        {"a missing file",
         {{"A.json", R"({"objects": [{"id": "b", "place": "B.json"}]})"}},
         "A.json: place \"B.json\": B.json cannot be read (no such file)"},
        {"bad JSON in a placed file",
         {{"A.json", R"({"objects": [{"id": "b", "place": "B.json"}]})"}, {"B.json", "{\"objects\": [}"}},
         "A.json > B.json: bad JSON at line 1, column 14: unexpected '}'; expected a value"},
        {"a reference out of the placed file",
         {{"A.json", R"({"objects": [{"id": "gate"}, {"id": "b", "place": "B.json"}]})"},
          {"B.json",
           R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"target": {"ref": "gate"}}}]}]})"}},
         "A.json > B.json: object 'g' (id b/g), component Patrol, field target: dangling reference: no object or "
         "component has the id 'b/gate'"},
        {"an object without an id in a placed file",
         {{"A.json", R"({"objects": [{"id": "b", "place": "B.json"}]})"},
          {"B.json",
           R"({"objects": [{"name": "Lamp", "components": [{"type": "Health", "fields": {"lives": "x"}}]}]})"}},
         "A.json > B.json: object 'Lamp' (objects[1]), component Health, field lives: expected int, found text \"x\""},
        {"an error in a shared template",
         {{"A.json", R"({"templates": [{"id": "kit", "place": "B.json"}]})"},
          {"B.json", R"({"templates": [{"id": "t", "components": [{"type": "Nope"}]}]})"}},
         "A.json > B.json: template 't' (id B.json#t), component Nope: unknown component type"},
        {"an override of an object that is not there",
         {{"A.json",
           R"({"objects": [{"id": "b", "place": "B.json", "overrides": [{"object": "zz", "field": "active", "value": false}]}]})"},
          {"B.json", R"({"objects": [{"id": "g"}]})"}},
         "A.json: override of 'zz', field active: B.json has no object 'zz'"},
        {"an override of a component that is not there",
         {{"A.json",
           R"({"objects": [{"id": "b", "place": "B.json", "overrides": [{"object": "g", "component": "Health", "field": "lives", "value": 2}]}]})"},
          {"B.json", R"({"objects": [{"id": "g"}]})"}},
         "A.json: override of 'g', component Health, field lives: the object has no such component"},
        {"an override into a malformed component",
         {{"A.json",
           R"({"objects": [{"id": "b", "place": "B.json", "overrides": [{"object": "g", "component": "Health", "field": "lives", "value": 2}]}]})"},
          {"B.json", R"({"objects": [{"id": "g", "components": [7]}]})"}},
         "A.json: override of 'g', component Health, field lives: the object has no such component"},
        {"an override past the end of an array",
         {{"A.json",
           R"({"objects": [{"id": "b", "place": "B.json", "overrides": [{"object": "g", "component": "Patrol", "field": "counts[99999999999]", "value": 2}]}]})"},
          {"B.json", R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"counts": [1]}}]}]})"}},
         "A.json: override of 'g', component Patrol, field counts[99999999999]: no element [99999999999] there"},
        {"a placement without an id",
         {{"A.json", R"({"objects": [{"place": "B.json"}]})"}, {"B.json", "{}"}},
         "A.json: objects[0]: a placement needs an id (its objects' ids start with it)"},
        {"a path separator in an id",
         {{"A.json", R"({"objects": [{"id": "b", "place": "B.json"}]})"},
          {"B.json", R"({"objects": [{"id": "x/y"}]})"}},
         "A.json > B.json: id 'x/y': '/' and '#' join the ids of a path and cannot be part of an id"},
        {"an unknown top-level key",
         {{"A.json", R"({"objects": [{"id": "b", "place": "B.json"}]})"}, {"B.json", R"({"objekts": []})"}},
         "A.json > B.json: unknown key \"objekts\" in the top level (expected \"objects\", \"templates\", \"values\")"},
        {"a value the placed file does not have",
         {{"A.json",
           R"({"objects": [{"id": "b", "place": "B.json"}, {"id": "r", "components": [{"type": "Recorder", "fields": {"label": {"valueOf": "b/nope"}}}]}]})"},
          {"B.json", R"({"values": {"yes": "y"}})"}},
         "A.json: valueOf \"b/nope\": B.json has no value 'nope'"},
    };
    for (const Case& c : cases) {
        // The map is sorted by name, so it cannot tell which file is the top one. Only the depth
        // case has no A.json, and it starts at D0.json.
        const std::string top = c.files.count("A.json") ? "A.json" : "D0.json";
        const std::string error = LoadError(c.files, top);
        if (c.error.empty()) {
            // Only the start of the chain is compared, so the test need not spell out all the
            // nested files.
            EXPECT_NE(error.find("placements are nested deeper than 16 files: D0.json > D1.json > D2.json"),
                      std::string::npos)
                << c.what << ": " << error;
        } else {
            // Not fatal, so one wrong message does not hide the cases after it; the label says
            // which case failed.
            EXPECT_EQ(error, c.error) << c.what;
        }
    }
}

} // namespace

namespace {

TEST_F(ScenePlacementTest, ALoadAfterAPlacedFileChangedReadsItAgain) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pvgame_placement_reload_test";
    // A finished run leaves the folder without B.json, and a broken one may leave any state, so
    // each run starts from nothing.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "A.json") << R"({"objects": [{"id": "b", "place": "B.json"}]})";
    std::ofstream(dir / "B.json")
        << R"({"objects": [{"id": "g", "components": [{"type": "Health", "fields": {"lives": 2}}]}]})";
    engine.Scenes().SetDataFolder(dir.string());
    std::string error;
    ASSERT_TRUE(engine.Scenes().LoadFileNow((dir / "A.json").string(), error)) << error;
    // The object has no name of its own, so it is found as "g", its id in B.json, and not by the
    // composed path "b/g".
    EXPECT_EQ(engine.Find("g")->Get<Health>()->lives, 2);
    ASSERT_TRUE(engine.Scenes().LoadFileNow((dir / "A.json").string(), error)) << error; // the kept composition
    EXPECT_EQ(engine.Find("g")->Get<Health>()->lives, 2);

    // Only the placed file changes; A.json, the one being loaded, stays as it was. The new text is
    // one character longer, 12 for 2, so the file's size differs even if both writes get the same
    // time stamp.
    std::ofstream(dir / "B.json")
        << R"({"objects": [{"id": "g", "components": [{"type": "Health", "fields": {"lives": 12}}]}]})";
    ASSERT_TRUE(engine.Scenes().LoadFileNow((dir / "A.json").string(), error)) << error;
    EXPECT_EQ(engine.Find("g")->Get<Health>()->lives, 12);
    // A.json is still unchanged and was composed a moment ago, yet the load must fail with the
    // message a first load would give, not fall back on what was kept.
    std::filesystem::remove(dir / "B.json");
    EXPECT_FALSE(engine.Scenes().LoadFileNow((dir / "A.json").string(), error));
    EXPECT_EQ(error, "A.json: place \"B.json\": B.json cannot be read (no such file)");
}

} // namespace
