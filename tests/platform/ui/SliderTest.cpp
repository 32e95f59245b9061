/*
 * Checks how a slider keeps its value inside its range and on whole numbers, and how an image
 * limits its fill amount. On an active slider the setters fit the value at once; on one added to
 * an inactive object the fit waits for activation. Some writes go through the setters and some
 * through the reflected fields, and both must end in the same limits.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Register.h"
#include "platform/ui/Slider.h"

using namespace pv;

namespace {

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterUiClasses(engine.Classes()); }
    Engine engine;
    GameObject& object = engine.CreateObject("Bar");
};

TEST_F(SliderTest, ValueStaysInsideTheRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Whole numbers round to the nearest, with 3.5 going up to 4. With the range reversed (5 to
    // -5), setting 9 gives the minimum, 5.
    const Case cases[] = {
        {0, 1, false, 0.4f, 0.4f}, {0, 1, false, 1.5f, 1}, {0, 1, false, -2, 0}, {0, 10, true, 3.4f, 3},
        {0, 10, true, 3.5f, 4},    {0, 10, true, 12, 10},  {5, -5, false, 9, 5}, {0.5f, 2.5f, true, 0.6f, 1},
    };
    for (const Case& c : cases) {
        auto& slider = object.Add<Slider>();
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.GetValue(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(SliderTest, NarrowingTheRangeClampsTheValue) {
    auto& slider = object.Add<Slider>();
    slider.SetMaxValue(100);
    slider.SetValue(80);
    // Lowering the maximum must itself pull 80 down to 50, with no further SetValue.
    slider.SetMaxValue(50);
    EXPECT_FLOAT_EQ(slider.GetValue(), 50);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1);
}

TEST_F(SliderTest, FieldsSetInAnyOrderBeforeCreationKeepTheAuthoredValue) {
    // A scene sets the value before the range; the value is fitted when the slider is created.
    object.SetActive(false);
    auto& slider = object.Add<Slider>();
    const ClassInfo& cls = *engine.Classes().Find("Slider");
    // The maximum still has its default here, so the write must keep 40 as it is rather than fit
    // it.
    cls.FindField("value")->set(static_cast<Component*>(&slider), Value{40.0f});
    cls.FindField("maxValue")->set(static_cast<Component*>(&slider), Value{100.0f});
    object.SetActive(true);
    EXPECT_FLOAT_EQ(slider.GetValue(), 40);
}

TEST(ImageFill, FillAmountIsClampedToZeroOne) {
    Engine engine;
    RegisterUiClasses(engine.Classes());
    auto& image = engine.CreateObject("Circle").Add<Image>();
    // Naming std::pair once fixes the list's element type; the bare braced entries could not be
    // deduced alone.
    for (auto [set, expected] : {std::pair{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.7f, 1.0f}}) {
        image.SetFillAmount(set);
        EXPECT_FLOAT_EQ(image.FillAmount(), expected);
    }
    // Through reflection too, as a scene or the scenario writes it.
    const FieldInfo* fill = engine.Classes().Find("Image")->FindField("fillAmount");
    fill->set(static_cast<Component*>(&image), Value{2.0f});
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);
}

} // namespace
