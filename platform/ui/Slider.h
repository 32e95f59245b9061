#pragma once
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

/// A value within a range, shown as a bar. The value is always kept inside min..max (whichever
/// order they are given in) and, with whole numbers on, rounded to the nearest integer (halves
/// away from zero). Changing the range clamps the value again.
class Slider final : public Behaviour {
public:
    float GetValue() const { return value_; }
    void SetValue(float value);
    float MinValue() const { return minValue_; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    /// Where the value lies in the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;

    static void Bind(ClassBuilder<Slider>& c);

protected:
    /// The scene sets the fields one by one in any order; the value is fitted once all are set.
    void OnCreate() override { value_ = Fit(value_); }

private:
    float Fit(float value) const;
    void Refit() {
        if (IsCreated()) value_ = Fit(value_);
    }

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
};

} // namespace pv
