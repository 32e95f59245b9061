#pragma once
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/engine/reflection/EnumTable.h"

namespace pv {
class GameObject;
} // namespace pv

namespace pv::app {

enum class ProbeMode { Idle = 0, Busy = 1, Done = 2 };
/// The names scene files and scenarios use.
inline constexpr EnumEntry<ProbeMode> kProbeModeNames[] = {
    {"Idle", ProbeMode::Idle}, {"Busy", ProbeMode::Busy}, {"Done", ProbeMode::Done}};

/// A small behaviour the headless runner provides for fixture scenes, so that a script can check
/// the engine's timing and reflection from the outside without any game class: it counts frames,
/// schedules delayed calls, changes the time scale, watches a key and the pointer and offers
/// overloaded operations.
class ScenarioProbe final : public Behaviour {
public:
    int count = 0;
    float value = 0;
    std::string text;
    bool flag = false;
    ProbeMode mode = ProbeMode::Idle;
    Ref<GameObject> partner;
    std::vector<Ref<GameObject>> partners;
    int framesSeen = 0;    ///< per-frame steps run so far
    int watchedKey = 0;    ///< a key code the probe watches in its per-frame steps
    int keyDowns = 0;      ///< frames in which the watched key went down
    int keyHeldFrames = 0; ///< frames in which it was held
    Vec2 pointer{0, 0};    ///< the pointer position at the last per-frame step
    Vec2 looked{0, 0};     ///< the pointer movement summed over the per-frame steps

    void OnStart() override;
    void OnFrame() override;

    void Increment() { ++count; }
    void Add(int n) { count += n; }
    void Add(float v) { value += v; }
    /// Only a float overload: an integer literal in a script is taken as a float.
    void Scale(float factor) { value *= factor; }
    void Say(std::string line);
    void SetFlag(bool on) { flag = on; }
    /// Calls Increment after seconds of scaled time.
    void IncrementLater(float seconds) { CallLater("Increment", seconds); }
    void SetTimeScale(float scale);
    /// Asks the engine's URL service to open the URL.
    void OpenUrl(std::string url);
    /// Throws, to show that a failing operation is logged and the run goes on.
    void Fail();

    static void Bind(ClassBuilder<ScenarioProbe>& c);
};

} // namespace pv::app
