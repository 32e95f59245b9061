// The scenario parser on arbitrary text: every line parses or gives one error.
#include <string>
#include <string_view>

#include "app/GameSetup.h"
#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioParser.h"
#include "fuzz/FuzzInput.h"
#include "platform/engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and reused for the rest, since registering the classes each time
    // would slow every run. Never deleted, so no destructor runs at exit.
    static pv::Engine* engine = [] {
        auto* e = new pv::Engine();
        pv::app::GameSetup::RegisterClasses(*e);
        return e;
    }();
    static pv::app::CommandRegistry* commands = [] {
        auto* c = new pv::app::CommandRegistry();
        pv::app::ScenarioCommands::RegisterAll(*c);
        return c;
    }();
    const pv::app::ScenarioParser parser(*commands, engine->Classes());
    try {
        parser.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scn");
    } catch (const pv::app::ScenarioError& e) {
        // An error must fit on one line, so a newline in its text counts as a failure. Exceptions
        // of other types are not caught and end the run.
        if (std::string(e.what()).find('\n') != std::string::npos) __builtin_trap();
    }
    return 0;
}
