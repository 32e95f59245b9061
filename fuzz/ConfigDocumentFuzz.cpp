// The ad configuration client's document reader on arbitrary text: the deciphered document goes
// through the parse and the reading of its "IDs" elements. The game calls it from its behaviours'
// callbacks, whose guard logs an error (a document missing an attribute throws, as written): so
// does this harness; anything else that escapes, or a crash, is a finding.
#include <exception>
#include <memory>
#include <string>

#include "ads/QuillanAds.h"
#include "ads/Quillanlocal.h"
#include "app/GameSetup.h"
#include "fuzz/FuzzInput.h"
#include "platform/engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fresh engine now and then: the engine keeps every log line, and each input logs a few.
    static std::unique_ptr<pv::Engine> engine;
    static int runs = 0;
    if (!engine || ++runs % 10000 == 0) {
        engine = std::make_unique<pv::Engine>();
        pv::app::GameSetup::RegisterClasses(*engine);
    }
    QuillanAds::Reset();
    try {
        QuillanAds::temp_parsingxml(*engine, std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        // what the engine's guard catches and logs as one line
    }
    return 0;
}
