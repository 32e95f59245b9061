#pragma once

namespace pv {
class Engine;
}

/// The saved progress in the engine's key-value store: 32-bit ints read with a default of 0.
/// The game never deletes these keys; writes rely on the store's own persistence.
class SavedProgress {
public:
    static int Read(pv::Engine& engine, const char* key);
    static void Write(pv::Engine& engine, const char* key, int value);
};
