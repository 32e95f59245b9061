/*
 * Tests the ways a script can name an object: by tag (@), by component class (%), optionally
 * through one of its reference fields, by path (/) or by plain name. Parse checks the form of the
 * text, and Find then searches the engine's objects. A well-formed target that matches nothing
 * gives null, while a malformed one throws.
 */
#include <gtest/gtest.h>

#include "app/scenario/Register.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioProbe.h"
#include "app/scenario/Target.h"
#include "platform/engine/Engine.h"

using namespace pv;
using namespace pv::app;

namespace {
// Level (Player, tagged)
//   Gun (tagged Player, inactive)
//   Sight
// Crate (tagged Player, probe -> partner Sight, partners [Level, none])
// Crate (second one, inactive, probe)
struct TargetFixture : ::testing::Test {
    TargetFixture() {
        RegisterScenarioClasses(engine.Classes());
        level.SetTag("Player");
        gun.SetTag("Player");
        // Gun carries the tag and stands before Crate, so @Player[1] would find it if inactive
        // objects counted for tags.
        gun.SetActive(false);
        crate.SetTag("Player");
        auto& probe = crate.Add<ScenarioProbe>();
        probe.partner = &sight;
        probe.partners = {Ref<GameObject>(level), Ref<GameObject>()};
        secondCrate.Add<ScenarioProbe>();
        secondCrate.SetActive(false);
    }
    GameObject* Find(const char* text) { return Target::Parse(text).Find(engine); }

    Engine engine;
    // Members are initialised in the order they are declared: the engine must come before the
    // objects, and level before gun and sight, which take its transform as their parent.
    GameObject& level = engine.CreateObject("Level");
    GameObject& gun = engine.CreateObject("Gun", &level.GetTransform());
    GameObject& sight = engine.CreateObject("Sight", &level.GetTransform());
    GameObject& crate = engine.CreateObject("Crate");
    GameObject& secondCrate = engine.CreateObject("Crate");
};
} // namespace

TEST_F(TargetFixture, FindsObjectsEachWayInHierarchyOrder) {
    struct Case {
        const char* target;
        GameObject* expected;
    };
    // Only the tag search skips inactive objects; class, path and name still find them. Paths
    // start at a root, so "/Sight" finds nothing although Level has a child Sight. partners has
    // two elements, and index 5 gives null, not an error.
    const Case cases[] = {
        {"@Player", &level},
        {"@Player[1]", &crate}, // the inactive Gun is skipped
        {"@Player[2]", nullptr},
        {"@Nobody", nullptr},
        {"%ScenarioProbe", &crate},
        {"%ScenarioProbe[1]", &secondCrate}, // inactive ones count
        {"%ScenarioProbe[2]", nullptr},
        {"%ScenarioProbe.partner", &sight},
        {"%ScenarioProbe.partners[0]", &level},
        {"%ScenarioProbe.partners[1]", nullptr}, // an empty reference
        {"%ScenarioProbe.partners[5]", nullptr},
        {"%ScenarioProbe[1].partner", nullptr},
        {"/Level/Sight", &sight},
        {"/Level/Gun", &gun},
        {"/Level", &level},
        {"/Sight", nullptr},
        {"/Level/Nope", nullptr},
        {"Gun", &gun},
        {"Crate", &crate},
        {"Nobody", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(Find(c.target), c.expected) << c.target;
}

TEST_F(TargetFixture, ADestroyedObjectIsNoLongerFound) {
    engine.Destroy(crate);
    // The lookups come after a frame has run, so the test does not say what Find returns between
    // Destroy and that frame. Afterwards the second Crate moves up to first place.
    engine.RunFrame();
    EXPECT_EQ(Find("Crate"), &secondCrate);
    EXPECT_EQ(Find("%ScenarioProbe"), &secondCrate);
}

TEST(Target, RejectsMalformedTargets) {
    // Each text lacks a part: a name after its sign, a closing bracket, an index from 0, or a name
    // between or after slashes.
    for (const char* text :
         {"", "@", "@Tag[", "@Tag[-1]", "@Tag[1", "%", "%.field", "%Type.", "/", "/Root/", "//Root"}) {
        EXPECT_THROW(Target::Parse(text), ScenarioError) << text;
    }
}
