/*
 * Exercises scene loading from JSON text to live objects: through whole files, through text handed
 * straight to the loader, and through the check that keeps nothing. The fixture supplies an engine
 * with the test component classes registered, and Good.json is the scene that many tests load, cut
 * or garble. Callbacks are followed through lines that components write to the log, and leftovers
 * through the count of live registered objects. Error lines are compared word for word with the
 * broken text that causes them, and the JSON reader is held against nlohmann::json, so a reworded
 * message or a changed reading rule shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/SceneTestClasses.h"
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneDocument.h"
#include "platform/engine/scene/SceneJson.h"
#include "platform/engine/scene/SceneLoader.h"

using namespace pv;
using namespace pv::scenetest;

namespace {

const std::string kFixtures = std::string(PVGAME_TEST_DIR) + "/platform/engine/scene/fixtures";

// Read in binary, so the positions at which a test cuts the text are those of the file. A file
// that cannot be opened gives an empty string, which the truncation test rules out before it
// starts.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using Journal = std::vector<std::string>;

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene files name components by their registered type name, so the classes have to be
        // known before the first load.
        RegisterSceneTestClasses(engine);
        // Error lines give a file by its path below this folder, as in "scenes/Broken.json: ...".
        engine.Scenes().SetDataFolder(kFixtures);
    }

    void LoadGood() {
        std::string error;
        ASSERT_TRUE(engine.Scenes().LoadFileNow(kFixtures + "/scenes/Good.json", error)) << error;
    }

    // Gives the component of class T on the first object with that name, active or not; it does
    // not check that the name is unique. The result is a reference, so there is nothing to return
    // on a miss. The exception then ends the test with a message, where a null reference could
    // crash the whole run.
    template <class T>
    T& Only(std::string_view objectName) {
        GameObject* go = FindAny(objectName);
        EXPECT_NE(go, nullptr) << objectName;
        T* component = go ? go->Get<T>() : nullptr;
        if (!component) throw std::runtime_error("no such component on " + std::string(objectName));
        return *component;
    }

    // By name, active or not.
    GameObject* FindAny(std::string_view name) {
        GameObject* found = nullptr;
        // The callback returns nothing and so cannot end the walk. The test of found keeps the
        // first match and lets later objects of the same name go by.
        engine.ForEachObject([&](GameObject& go) {
            if (!found && go.Name() == name) found = &go;
        });
        return found;
    }

    Engine engine;
};

TEST_F(SceneLoaderTest, LoadsObjectsWithTheirHierarchyTransformsAndFieldValues) {
    LoadGood();
    EXPECT_EQ(engine.Scenes().ActiveName(), "Good");
    const Scene& scene = engine.Scenes().Active();
    std::vector<std::string> roots;
    for (Transform* root : scene.Roots()) roots.push_back(root->GetGameObject().Name());
    // The roots are in file order and take in inactive ones: Hidden is listed although it does not
    // come to life with the load.
    EXPECT_EQ(roots, (std::vector<std::string>{"Player", "Guard", "Hidden"}));

    GameObject& player = *engine.Find("Player");
    EXPECT_EQ(player.Tag(), "Player");
    EXPECT_EQ(player.Layer(), 3);
    ASSERT_EQ(player.GetTransform().ChildCount(), 2); // children in file order, though Guard comes between
    EXPECT_EQ(player.GetTransform().GetChild(0)->GetGameObject().Name(), "Gun");
    EXPECT_EQ(player.GetTransform().GetChild(1)->GetGameObject().Name(), "Scope");
    const Transform& t = player.GetTransform();
    EXPECT_EQ(t.LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(t.LocalScale(), Vec3(2, 2, 2));
    // The angle is worked back from the stored rotation, which costs some accuracy, so it gets a
    // tolerance. Position and scale are compared exactly.
    EXPECT_NEAR(t.LocalEulerAngles().y, 90, 1e-3);
    // The gun sits 1 up in the player's frame, which is scaled by 2.
    EXPECT_NEAR(engine.Find("Gun")->GetTransform().Position().y, 4, 1e-4);

    const Health& health = Only<Health>("Player");
    EXPECT_EQ(health.maxHealth, 150); // an int literal for a float
    EXPECT_EQ(health.lives, 5);
    EXPECT_TRUE(health.invulnerable);
    EXPECT_EQ(health.regen, 0.5);
    EXPECT_EQ(health.label, "hero");
    EXPECT_EQ(health.offset, Vec2(1, 2));
    EXPECT_EQ(health.aim, Vec3(0, 0, 1));
    // The dot product of two unit quaternions is 1 when they are equal. The same rotation with all
    // signs turned round would give -1 and fail.
    EXPECT_NEAR(glm::dot(health.facing, EulerToQuat({0, 90, 0})), 1, 1e-5); // quaternion x, y, z, w
    EXPECT_EQ(health.tint, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(health.mood, Mood::Angry); // by name

    const Patrol& patrol = Only<Patrol>("Guard");
    EXPECT_EQ(patrol.target.Get(), &player);
    EXPECT_EQ(patrol.health.Get(), &health);                             // by component id
    EXPECT_EQ(patrol.anchor.Get(), &engine.Find("Gun")->GetTransform()); // first Transform of the object
    ASSERT_EQ(patrol.stops.size(), 3u);
    EXPECT_EQ(patrol.stops[0].Get(), engine.Find("Gun"));
    // An empty reference keeps its place in the array, so the stops after it do not move up.
    EXPECT_FALSE(patrol.stops[1]);
    EXPECT_EQ(patrol.stops[2].Get(), engine.Find("Guard"));
    EXPECT_EQ(patrol.counts, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(patrol.route.size(), 2u);
    EXPECT_EQ(patrol.route[0].label, "gate");
    EXPECT_EQ(patrol.route[0].point, Vec3(5, 0, 5));
    EXPECT_EQ(patrol.route[0].wait, 2);
    EXPECT_EQ(patrol.route[0].marker.Get(), engine.Find("Gun"));
    EXPECT_EQ(patrol.route[1].label, "yard");
    EXPECT_EQ(patrol.route[1].wait, 0);
    ASSERT_TRUE(patrol.clip);
    EXPECT_EQ(patrol.clip->Path(), "clips/alarm.wav");
    // The field holds the very asset that the store gives for this path, and not a second copy of
    // it.
    EXPECT_EQ(patrol.clip.Get(), engine.Assets().Find("clips/alarm.wav"));
    EXPECT_EQ(patrol.Speed(), 4.5f); // through the property's setter
    // speedSets shows how often the setter ran. A loader that wrote the property twice would leave
    // the right speed and still fail here.
    EXPECT_EQ(patrol.speedSets, 1);
    EXPECT_EQ(patrol.mood, Mood::Asleep); // by value
    EXPECT_EQ(Only<Marker>("Gun").weight, 7);
    // This disabled recorder is why the callback journal in the next test has a Create for the
    // guard and no Enable.
    EXPECT_FALSE(engine.Find("Guard")->GetAll<Recorder>()[0]->IsEnabled());
}

TEST_F(SceneLoaderTest, ObjectsComeToLifeInHierarchyOrderAndInactiveOnesOnlyWhenActivated) {
    LoadGood();
    // Each object gets Create and then Enable before the next one starts, parents before children,
    // and the player's whole family before the guard, although the guard stands between the two
    // children in the file. Nothing of Hidden or its child appears, as they are inactive.
    EXPECT_EQ(RecordedCalls(engine.GetLog()), (Journal{"player:Create", "player:Enable", "gun:Create", "gun:Enable",
                                                       "scope:Create", "scope:Enable", "guard:Create"}));
    GameObject* hidden = FindAny("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsActiveSelf());
    EXPECT_EQ(engine.Find("HiddenChild"), nullptr);

    // Taken after the load, so that the journal below holds only the calls that activation causes.
    const std::size_t mark = engine.GetLog().Count();
    // This is the first activation, so the callbacks held back at load run now, Create as well as
    // Enable, and they reach the child with its parent.
    hidden->SetActive(true);
    EXPECT_EQ(RecordedCalls(engine.GetLog(), mark),
              (Journal{"hidden:Create", "hidden:Enable", "hiddenChild:Create", "hiddenChild:Enable"}));
    EXPECT_NE(engine.Find("HiddenChild"), nullptr);
}

// References and parents are found many at a time once the file is read: in a file with far more
// of them than are fetched ahead at once, each still reaches its own target, and the first one
// that names no id is the message.
TEST_F(SceneLoaderTest, ManyReferencesAndParentsEachReachTheirOwnTarget) {
    constexpr int kObjects = 300;
    // 37 and 300 have no common factor, so the 300 objects get 300 different targets, some before
    // them in the file and some after. Object 0 points at 11, and object 8 at 307 % 300 = 7.
    const auto targetOf = [](int i) { return (i * 37 + 11) % kObjects; };
    // Writes the whole scene. The object at missingAt gets a target id that does not exist; -1
    // matches no object and gives a file without a fault.
    const auto write = [&](int missingAt) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < kObjects; ++i) {
            const std::string target = i == missingAt ? "nowhere" : fmt::format("o{}", targetOf(i));
            // Objects come in threes: those divisible by 3 are roots, and the two after each are
            // its children. Object 4 has the parent o3, the target o159, the health of object 159,
            // and the stops o5 and o295. The checks below repeat this arithmetic, so both have to
            // change together.
            text += fmt::format(
                R"({}{{"id": "o{}", "name": "N{}", {}"components": [{{"type": "Health", "id": "health-of-object-{}"}},)"
                R"({{"type": "Patrol", "fields": {{"target": {{"ref": "{}"}}, "health": {{"ref": "health-of-object-{}"}},)"
                R"("stops": [{{"ref": "o{}"}}, {{"ref": "o{}"}}]}}}}]}})",
                i ? "," : "", i, i, i % 3 ? fmt::format(R"("parent": "o{}", )", i - i % 3) : "", i, target, targetOf(i),
                (i + 1) % kObjects, kObjects - 1 - i);
        }
        return text + "]}";
    };
    const auto file = std::filesystem::path(testing::TempDir()) / "scene-loader-many-refs.json";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the load opens it.
    std::ofstream(file, std::ios::binary) << write(-1);
    std::string error;
    ASSERT_TRUE(engine.Scenes().LoadFileNow(file.string(), error)) << error;
    for (int i = 0; i < kObjects; ++i) {
        SCOPED_TRACE(i);
        const Patrol& patrol = Only<Patrol>(fmt::format("N{}", i));
        ASSERT_NE(patrol.target.Get(), nullptr);
        EXPECT_EQ(patrol.target->Name(), fmt::format("N{}", targetOf(i)));
        ASSERT_NE(patrol.health.Get(), nullptr);
        EXPECT_EQ(patrol.health->GetGameObject().Name(), fmt::format("N{}", targetOf(i)));
        ASSERT_EQ(patrol.stops.size(), 2u);
        EXPECT_EQ(patrol.stops[0]->Name(), fmt::format("N{}", (i + 1) % kObjects));
        EXPECT_EQ(patrol.stops[1]->Name(), fmt::format("N{}", kObjects - 1 - i));
        const Transform* parent = patrol.GetTransform().Parent();
        // A root is compared as an empty name: object 5 must sit under N3, while object 6 must
        // have no parent.
        EXPECT_EQ(parent ? parent->GetGameObject().Name() : "", i % 3 ? fmt::format("N{}", i - i % 3) : "");
    }

    // The fault is at object 250, so a long run of good references has to be worked through before
    // the message is made.
    std::ofstream(file, std::ios::binary) << write(250);
    EXPECT_FALSE(engine.Scenes().LoadFileNow(file.string(), error));
    EXPECT_NE(error.find("object 'N250' (id o250), component Patrol"), std::string::npos) << error;
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;

    // The loader keeps its lists from file to file, never their content: the ids of the files
    // before are unknown to the next, and a small file after a large one loads as it would alone.
    std::string small = R"({"objects": [{"id": "o7", "name": "Small", "components": [{"type": "Patrol", "fields": )"
                        R"({"target": {"ref": "o7"}, "stops": [{"ref": "o5"}]}}]}]})";
    // Both files before this one had an object o5, so a loader that still knew their ids would
    // find it and return a scene.
    EXPECT_EQ(SceneLoader::ParseText(engine, small, "scenes/Small.json", error), nullptr);
    EXPECT_NE(error.find("no object or component has the id 'o5'"), std::string::npos) << error;
    // The id o5 occurs once in the text. After the change every reference in the small file points
    // at its own object.
    small.replace(small.find("o5"), 2, "o7");
    std::ofstream(file, std::ios::binary) << small;
    ASSERT_TRUE(engine.Scenes().LoadFileNow(file.string(), error)) << error;
    const Patrol& patrol = Only<Patrol>("Small");
    EXPECT_EQ(patrol.target.Get(), &patrol.GetGameObject());
    ASSERT_EQ(patrol.stops.size(), 1u);
    EXPECT_EQ(patrol.stops[0].Get(), &patrol.GetGameObject());
    // N5 was an object of the large scene, so its absence shows that the small scene has taken its
    // place.
    EXPECT_EQ(engine.Find("N5"), nullptr);
}

// Looks an object up by name when it is created, and notes what it found.
class Looker : public Behaviour {
public:
    std::string look;
    static void Bind(ClassBuilder<Looker>& c) { c.Field("look", &Looker::look); }
    void OnCreate() override {
        const GameObject* found = GetEngine().Find(look);
        // RecordedCalls picks out lines by the "rec " in front and gives the rest, so this shows
        // up in the journal as "C:found" or "C:missing".
        GetEngine().GetLog().Info("rec " + look + (found && found->IsActiveInHierarchy() ? ":found" : ":missing"));
    }
};

// A scene comes to life as a whole: before the first callback every object of it is active and
// can be found, whichever root it is under and wherever it is in the file.
TEST_F(SceneLoaderTest, EveryObjectOfALoadedSceneCanBeFoundFromTheFirstCallback) {
    // The fixture does not register Looker, so the test does it, before the file that names the
    // type is loaded.
    engine.Classes().Register<Looker>("Looker");
    const auto file = std::filesystem::path(testing::TempDir()) / "scene-loader-looks.json";
    // A comes first and looks for C, which is last in the file and under the other root. A loader
    // that activated one root after the other would log "C:missing" here.
    std::ofstream(file, std::ios::binary) << R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "Looker", "fields": {"look": "C"}}]},
        {"id": "b", "name": "B", "components": [{"type": "Looker", "fields": {"look": "A"}}]},
        {"id": "c", "name": "C", "parent": "b"}]})";
    std::string error;
    ASSERT_TRUE(engine.Scenes().LoadFileNow(file.string(), error)) << error;
    EXPECT_EQ(RecordedCalls(engine.GetLog()), (Journal{"C:found", "A:found"}));
}

TEST_F(SceneLoaderTest, TemplatesStayOutOfTheHierarchyAndSpawnCopiesWhoseReferencesPointIntoTheCopy) {
    LoadGood();
    const Scene& scene = engine.Scenes().Active();
    GameObject* enemy = scene.FindTemplate("Enemy");
    ASSERT_NE(enemy, nullptr);
    // Templates are listed flat, with children beside their parents, unlike the roots of the
    // scene.
    EXPECT_EQ(scene.Templates().size(), 2u); // Enemy and its child Eye
    EXPECT_EQ(engine.Find("Enemy"), nullptr);
    EXPECT_EQ(engine.FindWithTag("enemy"), nullptr);
    // The recorder exists and holds its values, but its life has not begun: a template gets no
    // callbacks until it is copied.
    EXPECT_FALSE(enemy->Get<Recorder>()->IsCreated());

    const std::size_t mark = engine.GetLog().Count();
    GameObject& copy = engine.Spawn(*enemy, {10, 0, 0}, Quat{1, 0, 0, 0});
    // The spawn runs the callbacks of the copy at once, before it returns, and the template itself
    // still logs nothing.
    EXPECT_EQ(RecordedCalls(engine.GetLog(), mark), (Journal{"enemy:Create", "enemy:Enable"}));
    EXPECT_EQ(engine.FindWithTag("enemy"), &copy);
    const Patrol& patrol = *copy.Get<Patrol>();
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    // In the template this reference points at the template's own child. In the copy it must point
    // at the copied child, or all spawned enemies would share one target.
    EXPECT_EQ(patrol.target.Get(), &copy.GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(patrol.health.Get(), copy.Get<Health>()); // first Health of the template object, in the copy
    EXPECT_EQ(copy.Get<Health>()->maxHealth, 40);
    ASSERT_EQ(patrol.stops.size(), 1u);
    EXPECT_EQ(patrol.stops[0].Get(), engine.Find("Player")); // outside the template: unchanged
    // The copy was placed at height 0, so the 1.5 comes from the child alone.
    EXPECT_NEAR(patrol.target->GetTransform().Position().y, 1.5f, 1e-5);
}

// Every broken file gives its one line, and the scene that was active stays as it was.
TEST_F(SceneLoaderTest, BrokenFilesGiveOneClearLineAndLeaveTheActiveSceneUntouched) {
    // The name of a case is also its file name and part of the expected line, so it has to be
    // unique and fit for a path.
    struct Case {
        const char* name;
        const char* text;
        const char* error; // after "scenes/<name>.json: "
    };
    // The messages are compared whole, so rewording one in the loader means changing it here. An
    // object without a name is shown by its id, as 'p' (id p); one without an id by its place, as
    // (objects[0]). Columns count from 1: in BadJson the third line has four spaces, the opening
    // brace at 5, "id" at 6 to 9, the colon at 10, "a" at 12 to 14 and the comma at 15, which puts
    // the wrong brace at 16.
    const Case cases[] = {
        {"BadJson", "{\n  \"objects\": [\n    {\"id\": \"a\",}\n  ]\n}",
         "bad JSON at line 3, column 16: unexpected '}'; expected a key in double quotes"},
        {"Empty", "", "bad JSON at line 1, column 1: unexpected end of text; expected a value"},
        {"BadString", "{\"objects\": [{\"name\": \"a\\qb\"}]}",
         "bad JSON at line 1, column 26: invalid escape '\\q' in a string"},
        {"TopLevel", "[]", "top level: expected an object with \"objects\" and \"templates\", found an array of 0"},
        {"TopKey", R"({"object": []})",
         "unknown key \"object\" in the top level (expected \"objects\", \"templates\")"},
        {"ObjectKey", R"({"objects": [{"id": "p", "name": "Player", "compnents": []}]})",
         "object 'Player' (id p): unknown key \"compnents\" in the object (expected \"id\", \"name\", \"tag\", "
         "\"layer\", \"active\", \"parent\", \"transform\", \"components\")"},
        {"UnknownType", R"({"objects": [{"id": "p", "name": "Player", "components": [{"type": "Helth"}]}]})",
         "object 'Player' (id p), component Helth: unknown component type"},
        {"RecordAsComponent", R"({"objects": [{"name": "Player", "components": [{"type": "Waypoint"}]}]})",
         "object 'Player' (objects[0]), component Waypoint: not a component type"},
        {"TransformComponent", R"({"objects": [{"id": "p", "components": [{"type": "Transform"}]}]})",
         "object 'p' (id p), component Transform: every object has its transform; give it with the object's "
         "\"transform\""},
        {"WrongType",
         R"({"objects": [{"id": "player", "name": "Player", "components": [{"type": "Health", "fields": {"maxHealth": "abc"}}]}]})",
         "object 'Player' (id player), component Health, field maxHealth: expected float, found text \"abc\""},
        {"UnknownField", R"({"objects": [{"id": "p", "components": [{"type": "Marker", "fields": {"wieght": 2}}]}]})",
         "object 'p' (id p), component Marker, field wieght: Marker has no such field (its fields: weight)"},
        {"IntFromFloat",
         R"({"objects": [{"id": "p", "components": [{"type": "Health", "id": "h", "fields": {"lives": 2.5}}]}]})",
         "object 'p' (id p), component Health (id h), field lives: expected int, found number 2.5"},
        {"BoolFromInt",
         R"({"objects": [{"id": "p", "components": [{"type": "Health", "fields": {"invulnerable": 1}}]}]})",
         "object 'p' (id p), component Health, field invulnerable: expected bool, found integer 1"},
        {"ShortVector", R"({"objects": [{"id": "p", "components": [{"type": "Health", "fields": {"aim": [1, 2]}}]}]})",
         "object 'p' (id p), component Health, field aim: expected vector3 ([x, y, z]), found an array of 2"},
        {"ColourRange",
         R"({"objects": [{"id": "p", "components": [{"type": "Health", "fields": {"tint": [255, 0, 0]}}]}]})",
         "object 'p' (id p), component Health, field tint: expected colour ([r, g, b] or [r, g, b, a], each 0..1), "
         "found 255 at [0]"},
        {"EnumName", R"({"objects": [{"id": "p", "components": [{"type": "Health", "fields": {"mood": "Happy"}}]}]})",
         "object 'p' (id p), component Health, field mood: expected Mood (Calm, Angry, Asleep), found text \"Happy\""},
        {"EnumValue", R"({"objects": [{"id": "p", "components": [{"type": "Health", "fields": {"mood": 3}}]}]})",
         "object 'p' (id p), component Health, field mood: expected Mood (Calm, Angry, Asleep), found integer 3"},
        {"Dangling",
         R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"target": {"ref": "nobody"}}}]}]})",
         "object 'g' (id g), component Patrol, field target: dangling reference: no object or component has the id "
         "'nobody'"},
        {"RefShape", R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"target": "g"}}]}]})",
         "object 'g' (id g), component Patrol, field target: expected a reference to GameObject ({\"ref\": \"id\"} or "
         "null), found text \"g\""},
        {"MissingComponent",
         R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"health": {"ref": "g"}}}]}]})",
         "object 'g' (id g), component Patrol, field health: expected a reference to Health, found object 'g', which "
         "has no Health"},
        {"WrongComponent",
         R"({"objects": [{"id": "g", "components": [{"type": "Marker", "id": "m"}, {"type": "Patrol", "fields": {"health": {"ref": "m"}}}]}]})",
         "object 'g' (id g), component Patrol, field health: expected a reference to Health, found component Marker "
         "of 'g'"},
        {"ObjectRefToComponent",
         R"({"objects": [{"id": "g", "components": [{"type": "Marker", "id": "m"}, {"type": "Patrol", "fields": {"target": {"ref": "m"}}}]}]})",
         "object 'g' (id g), component Patrol, field target: expected a reference to an object, found 'm', the id of "
         "component Marker of 'g'"},
        {"ArrayShape", R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"counts": 3}}]}]})",
         "object 'g' (id g), component Patrol, field counts: expected array of int, found integer 3"},
        {"ArrayElement",
         R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"stops": [null, {"ref": "x"}]}}]}]})",
         "object 'g' (id g), component Patrol, field stops[1]: dangling reference: no object or component has the id "
         "'x'"},
        {"RecordField",
         R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"route": [{}, {"wait": "x"}]}}]}]})",
         "object 'g' (id g), component Patrol, field route[1].wait: expected int, found text \"x\""},
        {"RecordUnknownField",
         R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"route": [{"colour": 1}]}}]}]})",
         "object 'g' (id g), component Patrol, field route[0]: Waypoint has no field colour"},
        {"RecordShape", R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"route": [[1]]}}]}]})",
         "object 'g' (id g), component Patrol, field route[0]: expected a Waypoint record (an object of its fields), "
         "found an array of 1"},
        {"Asset",
         R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"clip": "sounds/x.wav"}}]}]})",
         "object 'g' (id g), component Patrol, field clip: cannot load TestClip from 'sounds/x.wav'"},
        {"Property", R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"speed": "fast"}}]}]})",
         "object 'g' (id g), component Patrol, field speed: expected float, found text \"fast\""},
        {"DisabledComponent", R"({"objects": [{"id": "g", "components": [{"type": "Marker", "enabled": false}]}]})",
         "object 'g' (id g), component Marker: enabled: only behaviours can be disabled"},
        {"DuplicateId", R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})",
         "object 'B' (id a): duplicate id 'a' (already the id of object 'A')"},
        {"DuplicateComponentId",
         R"({"objects": [{"id": "a", "name": "A"}, {"id": "b", "components": [{"type": "Marker", "id": "a"}]}]})",
         "object 'b' (id b), component Marker (id a): duplicate id 'a' (already the id of object 'A')"},
        {"MissingParent", R"({"objects": [{"id": "b", "name": "B", "parent": "zz"}]})",
         "object 'B' (id b): parent 'zz' does not exist"},
        {"ParentIsComponent",
         R"({"objects": [{"id": "a", "components": [{"type": "Marker", "id": "m"}]}, {"id": "b", "parent": "m"}]})",
         "object 'b' (id b): parent 'm' is the id of a component, not of an object"},
        {"Cycle", R"({"objects": [{"id": "c"}, {"id": "a", "name": "A", "parent": "b"}, {"id": "b", "parent": "a"}]})",
         "object 'A' (id a): parent 'b' makes a cycle: a -> b -> a"},
        {"SelfParent", R"({"objects": [{"id": "a", "parent": "a"}]})",
         "object 'a' (id a): parent 'a' makes a cycle: a -> a"},
        {"TemplateParent", R"({"objects": [{"id": "a"}], "templates": [{"id": "t", "name": "T", "parent": "a"}]})",
         "template 'T' (id t): parent 'a' is a scene object; a template's parent must be a template"},
        {"ObjectUnderTemplate", R"({"objects": [{"id": "a", "parent": "t"}], "templates": [{"id": "t"}]})",
         "object 'a' (id a): parent 't' is a template; a scene object's parent must be a scene object"},
        {"TransformValue", R"({"objects": [{"id": "p", "transform": {"position": [1, 2]}}]})",
         "object 'p' (id p), field transform.position: expected vector3 ([x, y, z]), found an array of 2"},
        {"TransformKey", R"({"objects": [{"id": "p", "transform": {"rotate": [1, 2, 3]}}]})",
         "object 'p' (id p): unknown key \"rotate\" in the transform (expected \"position\", \"rotation\", \"scale\")"},
        {"Layer", R"({"objects": [{"id": "p", "layer": 40}]})",
         "object 'p' (id p): layer: expected an integer 0..31, found integer 40"},
        {"Active", R"({"objects": [{"id": "p", "active": "yes"}]})",
         "object 'p' (id p): active: expected true or false, found text \"yes\""},
        {"ObjectNotObject", R"({"objects": [{"id": "p"}, 7]})",
         "object (objects[1]): expected an object, found integer 7"},
        // References are checked once every id is known: a broken value of a later object is
        // reported first, and of two broken references the first in the file.
        {"ReferenceBeforeValue",
         R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"target": {"ref": "nobody"}}}]},)"
         R"( {"id": "p", "components": [{"type": "Health", "fields": {"lives": "x"}}]}]})",
         "object 'p' (id p), component Health, field lives: expected int, found text \"x\""},
        {"FirstBrokenReference",
         R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"stops": [{"ref": "p"}, 3]}}]},)"
         R"( {"id": "p", "components": [{"type": "Patrol", "fields": {"target": {"ref": "nobody"}}}]}]})",
         "object 'g' (id g), component Patrol, field stops[1]: expected a reference to GameObject ({\"ref\": \"id\"} "
         "or null), found integer 3"},
        {"ReferenceToLaterComponent",
         R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"health": {"ref": "m"}}}]},)"
         R"( {"id": "p", "components": [{"type": "Marker", "id": "m"}]}]})",
         "object 'g' (id g), component Patrol, field health: expected a reference to Health, found component Marker "
         "of 'p'"},
    };

    const auto folder = std::filesystem::path(testing::TempDir()) / "scene-loader-broken";
    std::filesystem::create_directories(folder / "scenes");
    // The test has a data folder of its own with a scenes folder in it, so each broken file is
    // reported as "scenes/<name>.json" whatever the temporary folder is called.
    engine.Scenes().SetDataFolder(folder.string());
    std::string error;
    // Loaded by its full path, because the data folder has just been moved away from the fixtures.
    ASSERT_TRUE(engine.Scenes().LoadFileNow(kFixtures + "/scenes/Good.json", error)) << error;
    // Both counts are taken once the good scene is in place, so its objects and its clip belong to
    // the baseline.
    const std::size_t liveObjects = ObjectRegistry::LiveCount();
    const std::size_t assets = engine.Assets().Count();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (folder / "scenes" / (std::string(c.name) + ".json")).string();
        std::ofstream(file, std::ios::binary) << c.text;
        const std::size_t mark = engine.GetLog().Count();
        // Emptied for each case, so that the line compared below can only come from this load.
        error.clear();
        EXPECT_FALSE(engine.Scenes().LoadFileNow(file, error));
        EXPECT_EQ(error, "scenes/" + std::string(c.name) + ".json: " + c.error);
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // The broken file must be given up before the scene change begins: the old scene keeps its
        // name and its objects, and none of its callbacks run.
        EXPECT_EQ(engine.Scenes().ActiveName(), "Good");
        EXPECT_NE(engine.Find("Player"), nullptr);
        EXPECT_TRUE(RecordedCalls(engine.GetLog(), mark).empty()); // nothing created, nothing torn down
        EXPECT_EQ(ObjectRegistry::LiveCount(), liveObjects);       // and nothing of the file left behind
    }
    // Checked once after all cases: neither the files that fail elsewhere nor the one whose clip
    // cannot be loaded may leave an entry in the asset store.
    EXPECT_EQ(engine.Assets().Count(), assets);
}

// A reference is set to the same target whether its id comes before or after it in the file, an
// object's id in a component reference names its first component of the class, and of a key given
// twice the last value wins.
TEST_F(SceneLoaderTest, ReferencesReachIdsGivenBeforeOrAfterThemAndTheLastOfARepeatedKeyWins) {
    // Object b points forward to c and back to a. Objects c and d repeat keys, with single
    // references as well as whole lists, so an earlier value has to be dropped completely and not
    // merged with the later one.
    const std::string text = R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "Health", "id": "ha"}]},
        {"id": "b", "name": "B", "components": [{"type": "Patrol", "fields": {
            "target": {"ref": "c"}, "health": {"ref": "c"}, "stops": [{"ref": "c"}, {"ref": "a"}, null, {"ref": "b"}],
            "anchor": {"ref": "a"}}}]},
        {"id": "c", "name": "C", "components": [{"type": "Marker"}, {"type": "Health"}, {"type": "Health", "id": "hc"},
            {"type": "Patrol", "fields": {"target": {"ref": "d"}, "target": {"ref": "a"}, "health": {"ref": "ha"},
                                          "health": {"ref": "hc"}, "stops": [{"ref": "d"}], "stops": []}}]},
        {"id": "d", "name": "D", "components": [{"type": "Patrol", "fields": {
            "target": {"ref": "a"}, "target": {"ref": "e"}, "stops": [{"ref": "a"}, {"ref": "e"}],
            "stops": [{"ref": "e"}, {"ref": "e"}, {"ref": "d"}]}}]},
        {"id": "e", "name": "E"}]})";
    std::string error;
    // ParseText hands over a scene that the caller owns and that is not the engine's active one.
    // Its objects are therefore looked up through its roots and not with engine.Find.
    std::unique_ptr<Scene> scene = SceneLoader::ParseText(engine, text, "scenes/Refs.json", error);
    ASSERT_NE(scene, nullptr) << error;
    std::map<std::string, GameObject*> by;
    for (Transform* root : scene->Roots()) by[root->GetGameObject().Name()] = &root->GetGameObject();
    // No object in the text has a parent, so all five have to be roots, and the map would be
    // smaller if two shared a name.
    ASSERT_EQ(by.size(), 5u);

    const Patrol& b = *by["B"]->Get<Patrol>();
    EXPECT_EQ(b.target.Get(), by["C"]);
    // C has two Health components. The reference gives the object's id, so it gets the first in
    // file order, even though only the second has an id of its own.
    EXPECT_EQ(b.health.Get(), by["C"]->GetAll<Health>()[0]);
    ASSERT_EQ(b.stops.size(), 4u);
    EXPECT_EQ(b.stops[0].Get(), by["C"]);
    EXPECT_EQ(b.stops[1].Get(), by["A"]);
    EXPECT_FALSE(b.stops[2]);
    EXPECT_EQ(b.stops[3].Get(), by["B"]);
    EXPECT_EQ(b.anchor.Get(), &by["A"]->GetTransform());

    const Patrol& c = *by["C"]->Get<Patrol>();
    EXPECT_EQ(c.target.Get(), by["A"]);                      // a later id given first
    EXPECT_EQ(c.health.Get(), by["C"]->GetAll<Health>()[1]); // by component id, the second given last
    // The empty list comes last and wins over the one with an element before it.
    EXPECT_TRUE(c.stops.empty());

    const Patrol& d = *by["D"]->Get<Patrol>();
    EXPECT_EQ(d.target.Get(), by["E"]);
    // Three and not five: the second list replaces the first instead of being added to it.
    ASSERT_EQ(d.stops.size(), 3u);
    EXPECT_EQ(d.stops[0].Get(), by["E"]);
    EXPECT_EQ(d.stops[1].Get(), by["E"]);
    EXPECT_EQ(d.stops[2].Get(), by["D"]);
}

// Ids, names, keys, types and found texts of a file reach the error line quoted, with control
// characters escaped: the line stays one line and no terminal escape code gets through.
TEST_F(SceneLoaderTest, TextsOfTheFileInAnErrorAreQuotedWithControlCharactersEscaped) {
    struct Case {
        const char* text;
        const char* error; // after "scenes/Texts.json: "
    };
    const Case cases[] = {
        {R"({"objects": [{"id": "p", "name": "Pl\nayer", "components": [{"type": "Helth"}]}]})",
         R"(object 'Pl\nayer' (id p), component Helth: unknown component type)"},
        {R"({"objects": [{"id": "p\u001b[31m", "name": "B", "parent": "z\u0000z"}]})",
         R"(object 'B' (id p\x1b[31m): parent 'z\x00z' does not exist)"},
        {R"({"objects": [{"id": "p", "na\r\nme": 1}]})",
         R"(object (id p): unknown key "na\r\nme" in the object (expected "id", "name", "tag", "layer", "active", "parent", "transform", "components"))"},
        {R"({"objects": [{"id": "p", "components": [{"type": "He\tlth\u009b"}]}]})",
         R"(object 'p' (id p), component He\tlth\u009b: unknown component type)"},
        {R"({"objects": [{"id": "p", "name": "it's", "components": [{"type": "Health", "fields": {"maxHealth": "\u001b[2J\"x\""}}]}]})",
         R"(object 'it\'s' (id p), component Health, field maxHealth: expected float, found text "\x1b[2J\"x\"")"},
        {R"({"objects": [{"id": "g", "components": [{"type": "Patrol", "fields": {"target": {"ref": "no\nbody"}}}]}]})",
         R"(object 'g' (id g), component Patrol, field target: dangling reference: no object or component has the id 'no\nbody')"},
        {R"({"objects": [{"id": "a\u007f", "name": "A"}, {"id": "a\u007f", "name": "B"}]})",
         R"(object 'B' (id a\x7f): duplicate id 'a\x7f' (already the id of object 'A'))"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SceneLoader::ParseText(engine, c.text, "scenes/Texts.json", error), nullptr) << c.text;
        EXPECT_EQ(error, std::string("scenes/Texts.json: ") + c.error);
        // Where char is signed, the bytes of characters beyond ASCII are negative. Without the
        // test for ch >= 0 they would count as control characters.
        EXPECT_TRUE(std::none_of(error.begin(), error.end(), [](char ch) { return ch >= 0 && ch < 0x20; })) << error;
    }
}

// Truncated and garbled files never crash the loader: each either loads or gives one line.
TEST_F(SceneLoaderTest, NeverCrashesOnTruncatedOrGarbledFiles) {
    const std::string good = ReadFile(kFixtures + "/scenes/Good.json");
    ASSERT_FALSE(good.empty());
    // Loads one text and tells whether it gave a scene. A refusal must come with the file's name
    // in front and stay on one line; a scene that did load is dropped at once, so the attempts do
    // not add up.
    auto tryText = [&](const std::string& text) {
        std::string error;
        std::unique_ptr<Scene> scene = SceneLoader::ParseText(engine, text, "scenes/Fuzz.json", error);
        if (!scene) {
            EXPECT_TRUE(error.starts_with("scenes/Fuzz.json: ")) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
        return scene != nullptr;
    };
    int loaded = 0;
    // Tries every prefix, from the empty text to the one that lacks a single byte, and counts
    // those that load.
    for (std::size_t cut = 0; cut < good.size(); ++cut) loaded += tryText(good.substr(0, cut));
    // No prefix is a whole document but those that lose only the white space after the last brace.
    EXPECT_EQ(loaded, static_cast<int>(good.size() - 1 - good.rfind('}')));

    // The seed is fixed, and the C++ standard fixes the sequence of this generator, so a failing
    // round comes back on the next run.
    std::mt19937 random(7);
    // Mostly characters that mean something in JSON, so that an edit often gives a near miss and
    // not plain rubbish. The last two are a control character and a byte that never occurs in
    // UTF-8.
    const std::string alphabet = "{}[]\",:0123456789.-eEtrufalsn \\\x01\xff";
    for (int round = 0; round < 600; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // The remainder needs a text that is not empty. Four edits take away 32 bytes at most,
            // far less than the good scene holds.
            const std::size_t at = random() % text.size();
            // The three edits overwrite one character, remove up to eight, or insert one. Removing
            // near the end is fine, as erase stops at the end of the string.
            switch (random() % 3) {
            case 0: text[at] = alphabet[random() % alphabet.size()]; break;
            case 1: text.erase(at, 1 + random() % 8); break;
            default: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
            }
        }
        // The result is not checked, because an edit may leave a valid scene, for example when it
        // changes only a digit. What counts here is that the loader returns and keeps to the form
        // of its errors.
        tryText(text);
    }
    // Deep nesting is tried apart from the random edits, which would not come upon it: a reader
    // that called itself for each bracket without a limit could run out of stack.
    std::string deep(100000, '[');
    EXPECT_FALSE(tryText(deep));
    EXPECT_FALSE(tryText("{\"objects\": [" + std::string(5000, '{')));
}

// Rebuilds a value as a library value, so that the library's own comparison can be used on the
// whole tree. It calls itself once per level of nesting.
nlohmann::json ToLibraryJson(SceneJson v) {
    switch (v.GetKind()) {
    case SceneJson::Kind::Null: return nullptr;
    case SceneJson::Kind::Bool: return v.Bool();
    case SceneJson::Kind::Integer: {
        std::int64_t i = 0;
        v.TryGetInteger(i);
        return i;
    }
    // Has its own case because a number above the signed range, such as 18446744073709551615, fits
    // only an unsigned 64-bit integer.
    case SceneJson::Kind::Unsigned: {
        std::uint64_t u = 0;
        v.TryGetUnsigned(u);
        return u;
    }
    case SceneJson::Kind::Float: return v.Number();
    case SceneJson::Kind::String: return std::string(v.String());
    case SceneJson::Kind::Array: {
        // Starts as an explicit empty array, as the object below starts as an empty object. A
        // default library value is null, so an empty list would otherwise compare as null.
        nlohmann::json out = nlohmann::json::array();
        for (SceneJson e : v) out.push_back(ToLibraryJson(e));
        return out;
    }
    case SceneJson::Kind::Object: {
        nlohmann::json out = nlohmann::json::object();
        // Assigning by key lets the last of a repeated key win, which is also what the library's
        // parser does: {"a": 1, "a": 2} becomes {"a": 2} on both sides.
        for (SceneJson m : v) out[std::string(m.Key())] = ToLibraryJson(m);
        return out;
    }
    }
    return {};
}

// The loader reads JSON with its own reader; it must accept exactly what the JSON library accepts
// and read the same values.
TEST(SceneDocument, ReadsJsonAsTheLibraryDoes) {
    // Several numbers stand on either side of a limit: 18446744073709551615 is the largest
    // unsigned 64-bit integer and the next one no longer fits; -9223372036854775808 is the
    // smallest signed one. 1e-400 is too small for a double and is still accepted, while 1e400 is
    // too large and is refused. The surrogate escapes are valid only as a high one followed by a
    // low one, and the raw byte strings hold cut-off, overlong and out-of-range UTF-8.
    std::vector<std::string> texts = {
        "{}",
        " [ ] ",
        "\t\n\r {\"a\" : [1, -2, 3.5, -0, 1e5, 1E+2, 0.5e-3, true, false, null]}",
        R"(["\u00e9\ud83d\ude00 \" \\ \/ \b \f \n \r \t", "caf\u00E9", "plain"])",
        "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "123456789012345678901234567890",
        "1e-400",
        "\xEF\xBB\xBF{\"bom\": 1}",
        R"({"a": 1, "a": 2})",
        R"({"k\u00e9y": {"a\"b": [1], "": {"x\\": null}}, "key": "v"})",
        // and what it refuses
        "",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "+1",
        "[1,]",
        "{,}",
        "{\"a\"}",
        "{\"a\":}",
        "[1 2]",
        "{} x",
        "nul",
        "tru",
        "\"a\tb\"",
        R"("\x")",
        R"("\u12")",
        R"("\ud83d")",
        R"("\ude00")",
        R"("\ud83d\u0041")",
        "\"\xc3\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xc0\xaf\"",
        "\"\xe0\x80\xaf\"",
        "\"\xff\"",
        "1e400",
        "-1e400",
        "[\"unterminated",
        "{\"a\": 1",
        "\"a\x00b\"",
    };
    std::mt19937 random(11);
    const std::string good = ReadFile(kFixtures + "/scenes/Good.json");
    // Holds the two bytes of one accented letter as separate characters, so an edit can leave half
    // of a UTF-8 sequence, as well as a backslash and a "u" that can start a broken escape.
    const std::string alphabet = "{}[]\",:0123456789.-+eEtrufalsn \\u\x01\x7f\xc3\xa9\xff";
    for (int round = 0; round < 400; ++round) {
        std::string text = good;
        // Overwrites three characters and keeps the length. Two edits may fall on the same place,
        // or change nothing, in which case the text simply stays valid.
        for (int e = 0; e < 3; ++e) text[random() % text.size()] = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        SceneDocument doc;
        std::string error;
        const bool ours = doc.Parse(text, error);
        // The library's verdict is the expected value, so the list above does not say for each
        // text whether it is valid, and the garbled texts need no answer worked out beforehand.
        const bool theirs = nlohmann::json::accept(text);
        // ASSERT, because a disagreement makes the next step meaningless: if only our reader
        // accepted the text, the library's parse below would throw.
        ASSERT_EQ(ours, theirs) << error;
        // On success the values are compared too. On failure the reader's message starts with the
        // place; the loader puts the file name and "bad JSON" in front of it, as the cases of
        // broken files show.
        if (ours)
            EXPECT_EQ(ToLibraryJson(doc.Root()), nlohmann::json::parse(text));
        else
            EXPECT_TRUE(error.starts_with("at line ")) << error;
    }
}

TEST_F(SceneLoaderTest, CheckReadsAFileAndKeepsNothing) {
    std::string error;
    // Taken before the check, so that whatever the check leaves alive shows as a difference.
    const std::size_t liveObjects = ObjectRegistry::LiveCount();
    EXPECT_TRUE(SceneLoader::Check(engine, kFixtures + "/scenes/Good.json", error)) << error;
    // The file is read and built in full, but nothing in it comes to life: no callbacks run, and
    // the engine's active scene gets neither its objects nor its templates.
    EXPECT_TRUE(RecordedCalls(engine.GetLog()).empty());
    EXPECT_EQ(engine.Find("Player"), nullptr);
    EXPECT_EQ(engine.Scenes().Active().Templates().size(), 0u);
    EXPECT_EQ(ObjectRegistry::LiveCount(), liveObjects + 1); // the shared clip asset, loaded once

    // Check gives the same form of line as a load, with the object, the component and the field at
    // fault.
    EXPECT_FALSE(SceneLoader::Check(engine, kFixtures + "/scenes/Broken.json", error));
    EXPECT_EQ(error, "scenes/Broken.json: object 'Arena' (id arena), component Health, field lives: expected int, "
                     "found text \"many\"");
    // A file that is not there is an ordinary failure with its own line, and not an exception.
    EXPECT_FALSE(SceneLoader::Check(engine, kFixtures + "/scenes/Missing.json", error));
    EXPECT_EQ(error, "scenes/Missing.json: cannot be read (no such file)");
}

} // namespace
