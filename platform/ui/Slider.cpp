#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace pv {

void Slider::SetValue(float value) { value_ = IsCreated() ? Fit(value) : value; }

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Refit();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Refit();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Refit();
}

float Slider::NormalizedValue() const {
    const float span = maxValue_ - minValue_;
    return span == 0 ? 0 : std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

float Slider::Fit(float value) const {
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    if (std::isnan(value)) value = low;
    value = std::clamp(value, low, high);
    if (!wholeNumbers_) return value;
    // The nearest whole number inside the range; a range holding none keeps the clamped value.
    const float rounded = std::round(value);
    if (rounded < low) return std::ceil(low) <= high ? std::ceil(low) : value;
    if (rounded > high) return std::floor(high) >= low ? std::floor(high) : value;
    return rounded;
}

void Slider::Bind(ClassBuilder<Slider>& c) {
    c.Property<float>("minValue", &Slider::MinValue, &Slider::SetMinValue)
        .Property<float>("maxValue", &Slider::MaxValue, &Slider::SetMaxValue)
        .Property<bool>("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers)
        .Property<float>("value", &Slider::GetValue, &Slider::SetValue);
}

} // namespace pv
