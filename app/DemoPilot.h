#pragma once
#include <optional>
#include <string>
#include <vector>

namespace pv {
class Engine;
} // namespace pv

namespace pv::app {

/// Plays the game's own scenes in the headless demo as a player would: it taps the consent
/// screen's confirm button, the menu's play button, the first stage and the level's play button,
/// each once it can be pressed. A step is skipped when the game is already past its scene (a
/// later run shows no consent screen).
class DemoPilot {
public:
    struct Step {
        std::string scene;
        std::string button;
        std::string action;
    };

    /// Whether the pilot has anything to do in this scene.
    bool Knows(const std::string& scene) const;
    /// Presses the next button if it can be pressed now; returns what was done.
    std::optional<std::string> Fly(Engine& engine);
    bool Done() const { return next_ >= kSteps.size(); }
    /// What the pilot waits for (empty once done).
    std::string Waiting() const;

private:
    static const std::vector<Step> kSteps;
    void SkipStepsOfEarlierScenes(const std::string& scene);

    std::size_t next_ = 0;
};

} // namespace pv::app
