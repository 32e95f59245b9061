/*
 * Clicks a button in code and checks which handlers run, in what order, and when a click is
 * refused. Handlers are of two kinds: bindings, which name an operation on a component or object,
 * and listeners, which are plain callables. Both write to one shared journal that is cleared
 * before each test. The fixture registers the classes first and then builds the button and a
 * separate object with a probe as target.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Register.h"

using namespace pv;

namespace {

std::vector<std::string> journal;

class ClickProbe : public Behaviour {
public:
    void Ping() { journal.push_back("Ping"); }
    void Add(int n) { journal.push_back("Add " + std::to_string(n)); }
    void Fail() { throw std::runtime_error("handler failed"); }
    // Bindings look up operations by these strings; a name that is not bound here counts as
    // unknown.
    static void Bind(ClassBuilder<ClickProbe>& c) {
        c.Method("Ping", &ClickProbe::Ping).Method("Add", &ClickProbe::Add).Method("Fail", &ClickProbe::Fail);
    }
};

// Addresses one component directly and leaves the target object unset, the other way a binding can
// be aimed.
ClickBinding CallOn(Component& component, std::string operation) {
    return {.component = component, .operation = std::move(operation)};
}

// Returns a value only so that it can run as a member initialiser, between the engine and the
// first component.
bool RegisterClasses(Engine& engine) {
    RegisterUiClasses(engine.Classes());
    engine.Classes().Register<ClickProbe>("ClickProbe");
    return true;
}

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    bool Logged(std::string_view text) { return engine.GetLog().Contains(text); }

    Engine engine;
    bool registered = RegisterClasses(engine); // before the components below are added
    GameObject& object = engine.CreateObject("Play");
    Button& button = object.Add<Button>();
    GameObject& handlers = engine.CreateObject("Handlers");
    ClickProbe& probe = handlers.Add<ClickProbe>();
};

TEST_F(ButtonTest, ClickCallsBindingsInOrderThenListenersInOrder) {
    button.AddListener([] { journal.push_back("listener 1"); });
    button.AddBinding(CallOn(probe, "Ping"));
    // Aimed at the object rather than at a component; the operation is found on the probe it
    // carries.
    button.AddBinding({.target = handlers, .operation = "Add", .argument = ClickArgument::Int, .intArgument = 7});
    button.AddListener([] { journal.push_back("listener 2"); });
    EXPECT_TRUE(button.Click());
    // "listener 1" was added before both bindings yet comes after them: the kind of handler
    // decides first, then the order of adding.
    EXPECT_EQ(journal, (std::vector<std::string>{"Ping", "Add 7", "listener 1", "listener 2"}));
}

TEST_F(ButtonTest, FailingHandlersAreLoggedAndTheRestStillRun) {
    button.AddBinding(CallOn(probe, "Fail"));
    // Together with its neighbours this covers three failures: a handler that throws, an unknown
    // operation and a missing target. None stops the handlers after it, and the click still counts
    // as done.
    button.AddBinding(CallOn(probe, "NoSuchOperation"));
    button.AddBinding({.operation = "Ping"}); // no target
    button.AddListener([] { throw std::runtime_error("listener failed"); });
    button.AddListener([] { journal.push_back("last listener"); });
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(journal, (std::vector<std::string>{"last listener"}));
    EXPECT_TRUE(Logged("handler failed"));
    EXPECT_TRUE(Logged("NoSuchOperation"));
    EXPECT_TRUE(Logged("has no target"));
    EXPECT_TRUE(Logged("listener failed"));
}

TEST_F(ButtonTest, BindingCanSwitchAnObjectAndTheClickGoesOnAfterHidingItsButton) {
    // The operation belongs to the object itself, not to a component, and switches off the very
    // button being clicked. The listener must still run.
    button.AddBinding(
        {.target = object, .operation = "SetActive", .argument = ClickArgument::Bool, .boolArgument = false});
    button.AddListener([] { journal.push_back("listener"); });
    EXPECT_TRUE(button.Click());
    EXPECT_FALSE(object.IsActiveSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"listener"}));
    EXPECT_FALSE(button.Click()); // hidden now
}

TEST_F(ButtonTest, OnlyActiveEnabledInteractableButtonsClick) {
    button.AddListener([] { journal.push_back("click"); });
    button.SetInteractable(false);
    EXPECT_FALSE(button.Click());
    button.SetInteractable(true);
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    button.SetEnabled(true);
    EXPECT_TRUE(button.Click());
    // A refused click must call no handler, so the three attempts leave one entry.
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(ButtonTest, RemovedListenersAreNotCalledAndListenersAddedDuringAClickWaitForTheNext) {
    const auto first = button.AddListener([] { journal.push_back("first"); });
    button.AddListener([this] {
        journal.push_back("second");
        button.AddListener([] { journal.push_back("added"); });
    });
    button.RemoveListener(first);
    button.Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"second"}));
    journal.clear();
    button.Click();
    // The second click runs the listener added by the first, and adds another that waits in turn,
    // so "added" appears once and not twice.
    EXPECT_EQ(journal, (std::vector<std::string>{"second", "added"}));
}

TEST_F(ButtonTest, AuthoredFieldsAreBoundUnderTheirNames) {
    const ClassInfo* cls = engine.Classes().Find("Button");
    ASSERT_NE(cls, nullptr);
    EXPECT_NE(cls->FindField("interactable"), nullptr);
    const FieldInfo* onClick = cls->FindField("onClick");
    // Stops the test before the null pointer would be followed on the next line.
    ASSERT_NE(onClick, nullptr);
    EXPECT_EQ(onClick->type->Name(), "array of ClickBinding");
}

} // namespace
