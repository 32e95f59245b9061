/*
 * Forwards each read and write to the engine's key-value store, looked up anew per call, so no
 * value is cached here.
 */
#include "core/state/SavedProgress.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/store/PrefsStore.h"

namespace {
pv::PrefsStore& Store(pv::Engine& engine) {
    return pv::Required(engine.Service<pv::PrefsStore>(), "the key-value store");
}
} // namespace

// With 0 as the default, callers cannot tell an absent key from a stored 0.
int SavedProgress::Read(pv::Engine& engine, const char* key) { return Store(engine).GetInt(key, 0); }

void SavedProgress::Write(pv::Engine& engine, const char* key, int value) { Store(engine).SetInt(key, value); }
