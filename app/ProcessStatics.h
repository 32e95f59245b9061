#pragma once
#include <functional>
#include <vector>

namespace pv::app {

/// The game's process-wide state (the run state, the ad layer's documents and counters, the
/// analytics consent cache, the behaviours' instance handles), taken before anything has run and
/// put back before each run of a soak, so every script starts as it would in a new process.
/// The engine's own statics are not here: the object registry reuses its slots and the scene
/// cache holds at most a few parsed files, checked against the files on disk.
class ProcessStatics {
public:
    /// The values as they stand now; call it before the first engine runs.
    static ProcessStatics Capture();
    void Restore() const;

private:
    template <class T>
    void Keep(T& place) {
        restorers_.push_back([&place, value = place] { place = value; });
    }

    std::vector<std::function<void()>> restorers_;
};

} // namespace pv::app
