#pragma once
#include <string>

namespace pv {

/// A background scene load: progress rises to 0.9 over three frames and holds there until
/// activation is allowed; the scene switches at the end of the frame in which it is. Awaitable from
/// routines (it has IsDone()).
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return sceneName_; }
    /// Set when the scene could not be loaded; the operation is then done and nothing changed.
    const std::string& Error() const { return error_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    int framesLoading_ = 0;
    int buildIndex_ = -1;
    std::string error_;
};

} // namespace pv
