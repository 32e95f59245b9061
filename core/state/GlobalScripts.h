#pragma once
#include <cstdint>

namespace pv {
template <class T>
class ClassBuilder;
}

/// The run state: what must outlive every scene load but not the process.
struct GlobalScripts {
    /// Index, from 0, of the level the gameplay scene runs (or the main menu refers to).
    /// 0 at process start, never reset on a scene load.
    static std::int32_t CurrLevelIndex;

    static void Bind(pv::ClassBuilder<GlobalScripts>& c);
};
