/*
 * Reduces the recorded frame times to one median per part, plus the median of the per-frame
 * totals; skipping every frame gives zeros.
 */
#include "app/player/FrameTimings.h"

#include <algorithm>

namespace pv::app {

namespace {
// Takes a copy because nth_element reorders it. An even count yields the upper middle value: 1, 2,
// 3, 10 gives 3.
double MedianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
} // namespace

FrameTimings::Summary FrameTimings::Median(std::size_t skip) const {
    std::vector<double> sim, render, present, total;
    for (std::size_t i = skip; i < frames_.size(); ++i) {
        sim.push_back(frames_[i].simulation);
        render.push_back(frames_[i].rendering);
        present.push_back(frames_[i].presenting);
        total.push_back(frames_[i].Total());
    }
    return {MedianOf(sim), MedianOf(render), MedianOf(present), MedianOf(total)};
}

} // namespace pv::app
