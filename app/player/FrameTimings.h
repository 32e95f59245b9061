#pragma once
#include <chrono>
#include <vector>

namespace pv::app {

/// Where each frame's time went: the simulation step, drawing, and presenting the picture
/// (milliseconds of wall time). The benchmark reads the medians.
class FrameTimings {
public:
    struct Frame {
        double simulation = 0, rendering = 0, presenting = 0;
        double Total() const { return simulation + rendering + presenting; }
    };
    /// Medians of each part and of the whole frame (not the sum of the parts' medians).
    struct Summary {
        double simulation = 0, rendering = 0, presenting = 0, total = 0;
    };
    using Clock = std::chrono::steady_clock;

    void Add(const Frame& frame) { frames_.push_back(frame); }
    const std::vector<Frame>& Frames() const { return frames_; }
    /// Over the frames after the first `skip`.
    Summary Median(std::size_t skip = 0) const;

    static double Milliseconds(Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    }

private:
    std::vector<Frame> frames_;
};

} // namespace pv::app
