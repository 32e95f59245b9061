/*
 * Checks the class database: classes, records, assets and enumerations are registered under names
 * and looked up by name or by type. RegisterEverything supplies the shared baseline that the first
 * two tests repeat or contradict; an identical repeat is accepted, while a conflicting one throws
 * std::logic_error with an exact message. Order matters in two ways: a base class goes in before
 * its derived class, and a class before any of its components is added to an object. Tables of
 * enumerator names are also checked at compile time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/files/Asset.h"

using namespace pv;

namespace {

class Lamp : public Behaviour {
public:
    float brightness = 1;
    static void Bind(ClassBuilder<Lamp>& c) { c.Field("brightness", &Lamp::brightness); }
};
class DimLamp : public Lamp {};
class Switch : public Behaviour {};
class Stray : public Behaviour {};
struct Spot {
    int size = 0;
    static void Bind(ClassBuilder<Spot>& c) { c.Field("size", &Spot::size); }
};
class Glow : public Asset {};
std::unique_ptr<Asset> LoadGlow(Engine&, const std::string&) { return std::make_unique<Glow>(); }

// Blue skips to 4, so a lookup that confused an enumerator's position with its value would show up
// in the expected pairs.
enum class Colour { Red = 0, Green = 1, Blue = 4 };
inline constexpr EnumEntry<Colour> kColourNames[] = {
    {"Red", Colour::Red}, {"Green", Colour::Green}, {"Blue", Colour::Blue}};
enum class Shade { Light = 0, Dark = 1 };
inline constexpr EnumEntry<Shade> kShadeNames[] = {{"Light", Shade::Light}, {"Dark", Shade::Dark}};

// What a folder's registration does when another folder registered it first.
void RegisterEverything(ClassDB& db) {
    // Lamp has to precede DimLamp, which names it as its base; the other order throws, as the last
    // case of the error table shows.
    db.Register<Lamp>("Lamp");
    db.Register<DimLamp, Lamp>("DimLamp");
    db.RegisterRecord<Spot>("Spot");
    db.RegisterAsset<Glow>("Glow", &LoadGlow);
    db.RegisterEnum<kColourNames>("Colour");
}

TEST(ClassDB, RegisteringAgainUnderTheSameNameKeepsTheFirstRegistration) {
    Engine engine;
    ClassDB& db = engine.Classes();
    RegisterEverything(db);
    const std::size_t count = db.Classes().size();
    // The pointer is taken before the second round, so comparing it afterwards shows that the
    // entry was neither replaced nor moved.
    const ClassInfo* lamp = db.Find("Lamp");
    RegisterEverything(db);
    EXPECT_EQ(db.Classes().size(), count);
    EXPECT_EQ(db.Find("Lamp"), lamp);
    EXPECT_EQ(lamp->fields.size(), 1u); // bound once, not twice
    EXPECT_EQ(db.Find("DimLamp")->base, lamp);
    const EnumInfo* colour = db.FindEnum(typeid(Colour));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->values, (std::vector<std::pair<std::string, int>>{{"Red", 0}, {"Green", 1}, {"Blue", 4}}));
}

TEST(ClassDB, ANameOrTypeRegisteredTwiceDifferentlyIsAProgrammingError) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and each case
        // gets its database as an argument.
        void (*registerBadly)(ClassDB&);
        const char* message;
    };
    const Case cases[] = {
        {"name of another class", [](ClassDB& db) { db.Register<Switch>("Lamp"); },
         "class name Lamp is taken by another type"},
        {"class under a second name", [](ClassDB& db) { db.Register<Lamp>("Light"); },
         "class Light is registered already, as Lamp"},
        {"record under a component's name", [](ClassDB& db) { db.RegisterRecord<Spot>("DimLamp"); },
         "class name DimLamp is taken by another type"},
        {"asset under a second name", [](ClassDB& db) { db.RegisterAsset<Glow>("Shine", &LoadGlow); },
         "class Shine is registered already, as Glow"},
        {"enumeration under a second name", [](ClassDB& db) { db.RegisterEnum<kColourNames>("Hue"); },
         "enumeration Hue is registered already, as Colour"},
        {"enumeration name of another type", [](ClassDB& db) { db.RegisterEnum<kShadeNames>("Colour"); },
         "enumeration name Colour is taken by another type"},
        {"derived before its base", [](ClassDB& db) { db.Register<DimLamp, Lamp>("DimLamp"); },
         "class DimLamp: its base class is not registered; register the base first"},
    };
    for (const Case& c : cases) {
        Engine engine;
        // The last case needs an empty database: with Lamp already present, registering DimLamp
        // again would be a harmless repeat and nothing would throw. The choice hangs on the label
        // text, so a reworded label must be changed here too.
        if (std::string(c.what) != "derived before its base") RegisterEverything(engine.Classes());
        try {
            c.registerBadly(engine.Classes());
            // Reached when the bad registration returns normally. An exception of another type is
            // not caught here and fails the test by escaping.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

TEST(ClassDB, RegisteringAClassAfterAddingItUnregisteredSaysToRegisterFirst) {
    Engine engine;
    // Adding an unregistered component is allowed, so this stands outside the try block; the error
    // is due when Register comes too late.
    engine.CreateObject("stray").Add<Stray>();
    try {
        engine.Classes().Register<Stray>("Stray");
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "class Stray is registered after one of its components was added to an object; "
                  "register the classes first");
    }
}

// The names table is checked against the enumerators while compiling: these tables would not register.
enum class Door { Open = 0, Shut = 1, Locked = 7 };
inline constexpr EnumEntry<Door> kDoorNames[] = {{"Open", Door::Open}, {"Shut", Door::Shut}, {"Locked", Door::Locked}};
// One wrong letter is enough: "Shutt" is not the spelling of the enumerator Shut.
inline constexpr EnumEntry<Door> kMisspelled[] = {
    {"Open", Door::Open}, {"Shutt", Door::Shut}, {"Locked", Door::Locked}};
// Both names exist, but each is paired with the other's value, so checking names and values
// separately would not notice.
inline constexpr EnumEntry<Door> kSwapped[] = {{"Open", Door::Open}, {"Locked", Door::Shut}, {"Shut", Door::Locked}};
// Locked has no entry. A table must cover the whole enumeration, not just be right in what it
// lists.
inline constexpr EnumEntry<Door> kMissing[] = {{"Open", Door::Open}, {"Shut", Door::Shut}};
// The second Shut entry is correct in itself; the repetition is what disqualifies the table.
inline constexpr EnumEntry<Door> kTwice[] = {
    {"Open", Door::Open}, {"Shut", Door::Shut}, {"Locked", Door::Locked}, {"Shut", Door::Shut}};
// The cast is legal because an enum class can hold any int, yet no enumerator has the value 3.
inline constexpr EnumEntry<Door> kNoEnumerator[] = {
    {"Open", Door::Open}, {"Shut", Door::Shut}, {"Locked", Door::Locked}, {"Ajar", static_cast<Door>(3)}};
static_assert(detail::IsEnumTable<kDoorNames>());
static_assert(!detail::IsEnumTable<kMisspelled>());
static_assert(!detail::IsEnumTable<kSwapped>());
static_assert(!detail::IsEnumTable<kMissing>());
static_assert(!detail::IsEnumTable<kTwice>());
static_assert(!detail::IsEnumTable<kNoEnumerator>());

TEST(ClassDB, AnEnumerationIsRegisteredWithItsEnumeratorsValues) {
    Engine engine;
    engine.Classes().RegisterEnum<kDoorNames>("Door");
    const EnumInfo& door = *engine.Classes().FindEnum(typeid(Door));
    int value = -1;
    EXPECT_TRUE(door.ValueOf("Locked", value));
    // Locked is the third entry but has the value 7, so an index of 2 would fail here.
    EXPECT_EQ(value, 7);
    ASSERT_NE(door.NameOf(1), nullptr);
    EXPECT_EQ(*door.NameOf(1), "Shut");
}

} // namespace
