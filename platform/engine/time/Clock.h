#pragma once
#include <cstdint>

namespace pv {

/// Game time. The clock counts whole frames: scaled time advances by time scale x frame time per
/// frame, unscaled time by frame time. The time scale is the game's pause (0 holds delays).
class Clock {
public:
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// Scaled seconds since the engine started.
    double Time() const { return time_; }
    /// Unscaled seconds since the engine started ("time since start").
    double UnscaledTime() const { return unscaledTime_; }
    double TimeSinceStart() const { return unscaledTime_; }
    /// Scaled seconds of this frame; inside a physics step, the fixed step.
    float DeltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(double seconds) {
        fixedStep_ = seconds;
        fixedDeltaTime_ = static_cast<float>(seconds);
    }
    double FixedStep() const { return fixedStep_; }
    /// Frames begun so far; the first frame is 1.
    std::uint64_t FrameCount() const { return frame_; }

private:
    friend class Engine;
    void BeginFrame(double frameSeconds) {
        ++frame_;
        const double scaled = frameSeconds * timeScale_;
        unscaledDeltaTime_ = static_cast<float>(frameSeconds);
        deltaTime_ = static_cast<float>(scaled);
        scaledDelta_ = scaled;
        unscaledTime_ += frameSeconds;
        time_ += scaled;
    }
    /// This frame's scaled time at full precision (the physics steps are counted from it).
    double ScaledDelta() const { return scaledDelta_; }
    /// Inside a physics step, DeltaTime() is the fixed step.
    void SetInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }
    double scaledDelta_ = 0;
    float timeScale_ = 1;
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 1.0f / 60.0f;
    double fixedStep_ = 1.0 / 60.0;
    std::uint64_t frame_ = 0;
    bool inPhysicsStep_ = false;
};

} // namespace pv
