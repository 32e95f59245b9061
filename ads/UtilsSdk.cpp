/*
 * Static helpers over services that are looked up in the passed engine on each call, so nothing
 * but the debug switch is held here. The value accessors are thin wrappers round one key-value
 * store and share its keys.
 */
#include "ads/UtilsSdk.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/store/PrefsStore.h"
#include "platform/services/DeviceBridge.h"

bool UtilsSdk::isDebugOn = false;
const std::string UtilsSdk::appRateKey = "KVRAppRatedOrNot";

namespace {

pv::PrefsStore& Store(pv::Engine& engine) {
    return pv::Required(engine.Service<pv::PrefsStore>(), "the key-value store");
}

} // namespace

bool UtilsSdk::isInternetConnected(pv::Engine& engine) {
    const auto* bridge = engine.Service<pv::DeviceBridge>();
    // Without a device bridge the answer is false, the same as being offline.
    return bridge && bridge->IsReachable();
}

void UtilsSdk::Log(pv::Engine& engine, std::string_view msg) {
    if (isDebugOn) engine.GetLog().Info(msg);
}

// Booleans are stored as integers and only exactly 1 reads as true: a missing key gives the
// default 0 and so false, and so does a stored 2.
bool UtilsSdk::getBooleanValue(pv::Engine& engine, std::string_view name) { return Store(engine).GetInt(name, 0) == 1; }
void UtilsSdk::setBooleanValue(pv::Engine& engine, std::string_view name, bool value) {
    Store(engine).SetInt(name, value ? 1 : 0);
}
std::string UtilsSdk::getStringValue(pv::Engine& engine, std::string_view name) {
    return Store(engine).GetString(name);
}
void UtilsSdk::setStringValue(pv::Engine& engine, std::string_view name, std::string_view value) {
    Store(engine).SetString(name, value);
}
int UtilsSdk::getIntValue(pv::Engine& engine, std::string_view name) { return Store(engine).GetInt(name); }
void UtilsSdk::setIntValue(pv::Engine& engine, std::string_view name, int value) { Store(engine).SetInt(name, value); }
// The ad name itself is the key, with no prefix, so getStringValue with the same name reads the
// same entry.
std::string UtilsSdk::getAdID(pv::Engine& engine, std::string_view adName) { return Store(engine).GetString(adName); }
void UtilsSdk::setAdID(pv::Engine& engine, std::string_view adName, std::string_view adID) {
    Store(engine).SetString(adName, adID);
}
// Uses the same 1-or-0 form as the boolean accessors, so they can read or clear the rating through
// appRateKey.
bool UtilsSdk::isRated(pv::Engine& engine) { return Store(engine).GetInt(appRateKey, 0) == 1; }
void UtilsSdk::setRating(pv::Engine& engine) { Store(engine).SetInt(appRateKey, 1); }
