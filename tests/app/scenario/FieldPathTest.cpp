/*
 * Tests paths such as Route.stops[1].wait, which lead from a component class through arrays and
 * records to one field. A path is parsed from text, checked against the registered classes without
 * an object, and then located in a live component, where it can be read or written. The small
 * Route and Stop types give it an array of records and a single record to walk through.
 */
#include <gtest/gtest.h>

#include "app/scenario/FieldPath.h"
#include "app/scenario/ScenarioError.h"
#include "platform/engine/Engine.h"

using namespace pv;
using namespace pv::app;

namespace {
struct Stop {
    std::string label;
    int wait = 0;
    static void Bind(ClassBuilder<Stop>& c) { c.Field("label", &Stop::label).Field("wait", &Stop::wait); }
};

struct Route final : Behaviour {
    std::vector<Stop> stops;
    Stop first;
    static void Bind(ClassBuilder<Route>& c) { c.Field("stops", &Route::stops).Field("first", &Route::first); }
};

// Stop is registered as a record and Route as a component class. That is why "Stop.label" is
// refused below although Stop is known: a path can reach a record only through a component's
// field.
struct FieldPathFixture : ::testing::Test {
    FieldPathFixture() {
        engine.Classes().RegisterRecord<Stop>("Stop");
        engine.Classes().Register<Route>("Route");
        route = &engine.CreateObject("Guard").Add<Route>();
        route->stops = {{"gate", 2}, {"yard", 5}};
        route->first = {"start", 1};
    }
    Engine engine;
    Route* route = nullptr;
};
} // namespace

TEST_F(FieldPathFixture, WalksArraysAndRecords) {
    const FieldPath yardWait = FieldPath::Parse("Route.stops[1].wait");
    EXPECT_EQ(yardWait.CheckField(engine.Classes()).Kind(), FieldKind::Int);
    // Index 1 is the second stop, {"yard", 5}, so the path reads 5.
    EXPECT_EQ(FieldPath::Read(yardWait.Locate(*route)), Value(5));
    FieldPath::Write(FieldPath::Parse("Route.first.label").Locate(*route), std::string("home"));
    // Reading the member directly proves that Write changed the component itself and not a copy of
    // the record.
    EXPECT_EQ(route->first.label, "home");
    EXPECT_EQ(FieldPath::Parse("Route.stops[0]").CheckField(engine.Classes()).Kind(), FieldKind::Record);
}

TEST_F(FieldPathFixture, NamesWhatDoesNotExist) {
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"Route", "'Route': expected Class.field"},
        {"Route.", "'Route.': expected Class.field"},
        {"Route.stops[x]", "'Route.stops[x]': an index is a whole number from 0 in brackets"},
        {"Road.stops", "'Road.stops': no component class Road"},
        {"Stop.label", "'Stop.label': no component class Stop"},
        {"Route.halts", "'Route.halts': Route has no field halts"},
        {"Route.stops.wait", "'Route.stops.wait': stops has no fields (array of Stop)"},
        {"Route.first[0]", "'Route.first[0]': first is not an array"},
        {"Route.first.speed", "'Route.first.speed': Stop has no field speed"},
    };
    for (const Case& c : cases) {
        try {
            // Parsing and checking share one try block because a bad path may be refused by
            // either; the table fixes the message and not the step that raises it.
            FieldPath::Parse(c.path).CheckField(engine.Classes());
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const ScenarioError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(FieldPathFixture, AMissingElementIsAFailedCheck) {
    try {
        // The path is well formed, and how many elements there are is known only from the live
        // object. With 2 stops the last index is 1, so Locate refuses index 2, with the status of
        // a failed check and not of an unusable script.
        FieldPath::Parse("Route.stops[2].wait").Locate(*route);
        ADD_FAILURE() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_EQ(e.Status(), kExitFailed);
        EXPECT_STREQ(e.what(), "expected element 2 of Route.stops[2].wait, found 2 elements");
    }
}
