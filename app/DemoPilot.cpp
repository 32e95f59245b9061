/*
 * Walks through a fixed list of button presses, with next_ as the position of the step that is
 * due. Fly is meant to be called again and again between frames: each call presses one button at
 * most, and a press that fails leaves the step due for the next call.
 */
#include "app/DemoPilot.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/ui/Button.h"

namespace pv::app {

const std::vector<DemoPilot::Step> DemoPilot::kSteps = {
    {"PV_Splash", "Consent Unticked Confirm", "confirms the consent screen"},
    {"PV_MainMenu", "PlayButton", "presses play in the main menu"},
    {"PV_MainMenu", "Stage1", "chooses stage 1"},
    {"PV_GamePlay", "Play", "presses play: the level starts"},
};

bool DemoPilot::Knows(const std::string& scene) const {
    return std::any_of(kSteps.begin(), kSteps.end(), [&](const Step& step) { return step.scene == scene; });
}

void DemoPilot::SkipStepsOfEarlierScenes(const std::string& scene) {
    // The search starts at next_, so the pilot cannot go back. Starting in PV_GamePlay moves next_
    // from 0 to 3; a scene with no step left changes nothing.
    const auto later = std::find_if(kSteps.begin() + static_cast<std::ptrdiff_t>(next_), kSteps.end(),
                                    [&](const Step& step) { return step.scene == scene; });
    if (later != kSteps.end()) next_ = static_cast<std::size_t>(later - kSteps.begin());
}

std::optional<std::string> DemoPilot::Fly(Engine& engine) {
    // Past the last step next_ is no valid index into kSteps.
    if (Done()) return std::nullopt;
    const std::string& scene = engine.Scenes().ActiveName();
    SkipStepsOfEarlierScenes(scene);
    if (Done() || kSteps[next_].scene != scene) return std::nullopt;
    const Step& step = kSteps[next_];
    GameObject* object = engine.Find(step.button);
    Button* button = object ? object->Get<Button>() : nullptr;
    // The step counts as done only if Click reports success.
    if (!button || !button->CanClick() || !button->Click()) return std::nullopt;
    ++next_;
    return fmt::format("the player {} ('{}')", step.action, step.button);
}

std::string DemoPilot::Waiting() const {
    if (Done()) return {};
    return fmt::format("'{}' in {}", kSteps[next_].button, kSteps[next_].scene);
}

} // namespace pv::app
