/*
 * Builds canvases, panels and buttons in code, then checks the screen rectangle each RectTransform
 * resolves to and the button a point picks among overlapping ones. The tests run no frame: each
 * query reads the hierarchy as it stands after the last setter. Expected numbers rest on a 1280 x
 * 720 screen with its origin at the bottom left. Canvas sorting order decides a hit before sibling
 * order does, and raycast images and locked buttons can block what lies under them.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Register.h"
#include "platform/ui/UiHitTest.h"

using namespace pv;

namespace {

// The defaults put a 100 x 100 rectangle at the parent's centre, so a test names only the fields
// that differ.
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{0, 0}, size{100, 100};
};

class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterUiClasses(engine.Classes()); }

    GameObject& MakeCanvas(const char* name, int order) {
        GameObject& go = engine.CreateObject(name);
        go.Add<Canvas>().SetSortingOrder(order);
        return go;
    }
    GameObject& MakeRect(const char* name, GameObject& parent, RectLayout layout) {
        GameObject& go = engine.CreateObject(name, &parent.GetTransform());
        auto& rect = go.Add<RectTransform>();
        rect.SetAnchorMin(layout.anchorMin);
        rect.SetAnchorMax(layout.anchorMax);
        rect.SetPivot(layout.pivot);
        rect.SetAnchoredPosition(layout.position);
        // The size is added to the span between the anchors: {0, 0} with anchors 0..1 fills the
        // parent, while with equal anchors it is the whole size.
        rect.SetSizeDelta(layout.size);
        return go;
    }
    Button& MakeButton(const char* name, GameObject& parent, RectLayout layout) {
        return MakeRect(name, parent, layout).Add<Button>();
    }
    Button* HitAt(float x, float y) { return UiHitTest::FindButtonAt(engine, {x, y}); }

    Engine engine;
};

TEST_F(UiLayoutTest, RectsResolveFromAnchorsPivotSizeAndScale) {
    GameObject& canvas = MakeCanvas("Canvas", 0);
    GameObject& panel = MakeRect("Panel", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    // The parent's centre (640, 360) plus (100, 50) gives (740, 410); half of 200 x 100 to each
    // side gives 640..840 by 360..460.
    GameObject& centred = MakeRect("Centred", panel, {.position = {100, 50}, .size = {200, 100}});
    GameObject& corner =
        MakeRect("Corner", panel,
                 {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {10, 20}, .size = {50, 50}});
    // The width is 1280 - 40 = 1240, centred to x 20..1260; a pivot at the top edge hangs the bar
    // 60 down, to y 660..720.
    GameObject& bar =
        MakeRect("Bar", panel, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {-40, 60}});

    EXPECT_EQ(panel.Get<RectTransform>()->ScreenRect(), (UiRect{{0, 0}, {1280, 720}}));
    EXPECT_EQ(centred.Get<RectTransform>()->ScreenRect(), (UiRect{{640, 360}, {840, 460}}));
    EXPECT_EQ(corner.Get<RectTransform>()->ScreenRect(), (UiRect{{10, 20}, {60, 70}}));
    EXPECT_EQ(bar.Get<RectTransform>()->ScreenRect(), (UiRect{{20, 660}, {1260, 720}}));
    EXPECT_FLOAT_EQ(bar.Get<RectTransform>()->Width(), 1240);

    // Scaling the panel about its centre pulls its children in with it.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The offset shrinks to (50, 25) and the drawn size to 100 x 50, so the centre moves to (690,
    // 385).
    EXPECT_EQ(centred.Get<RectTransform>()->ScreenRect(), (UiRect{{640, 360}, {740, 410}}));
    EXPECT_FLOAT_EQ(centred.Get<RectTransform>()->Width(), 200); // its own size is unscaled
}

TEST_F(UiLayoutTest, PicksTheTopmostInteractableButton) {
    GameObject& menu = MakeCanvas("Menu", 0);
    Button& play = MakeButton("Play", menu, {.size = {300, 300}});
    Button& small = MakeButton("Small", menu, {.size = {100, 100}}); // later sibling: drawn over Play
    EXPECT_EQ(HitAt(640, 360), &small);
    // Small covers x 590..690 and Play 490..790, so 760 reaches Play alone.
    EXPECT_EQ(HitAt(760, 360), &play);
    EXPECT_EQ(HitAt(10, 10), nullptr);

    small.GetGameObject().SetActive(false);
    EXPECT_EQ(HitAt(640, 360), &play);
    small.GetGameObject().SetActive(true);

    // A higher sorting order lies over a later canvas.
    GameObject& dialog = MakeCanvas("Dialog", 5);
    engine.CreateObject("Later").Add<Canvas>(); // order 0, after Menu in the hierarchy
    Button& ok = MakeButton("Ok", dialog, {.size = {50, 50}});
    EXPECT_EQ(HitAt(640, 360), &ok);
    // A disabled canvas takes its buttons out of the picking, though their objects stay active.
    dialog.Get<Canvas>()->SetEnabled(false);
    EXPECT_EQ(HitAt(640, 360), &small);
}

TEST_F(UiLayoutTest, ImagesAndLockedButtonsOnTopBlockThePointer) {
    GameObject& menu = MakeCanvas("Menu", 0);
    Button& play = MakeButton("Play", menu, {.size = {300, 300}});
    GameObject& label = MakeRect("Icon", play.GetGameObject(), {.size = {40, 40}});
    label.Add<Image>(); // a child image passes the press to its button
    EXPECT_EQ(HitAt(640, 360), &play);

    // Locked covers x 690..790, the right end of Play; it must stop the press there, not hand it
    // on to Play.
    Button& locked = MakeButton("Locked", menu, {.position = {100, 0}, .size = {100, 100}});
    locked.SetInteractable(false);
    EXPECT_EQ(HitAt(740, 360), nullptr);

    GameObject& overlay = MakeRect("Overlay", menu, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    Image& shade = overlay.Add<Image>();
    // Unlike the icon above, this image has no button among its parents, so it swallows the press.
    EXPECT_EQ(HitAt(640, 360), nullptr);
    shade.SetRaycastTarget(false);
    EXPECT_EQ(HitAt(640, 360), &play);
}

} // namespace
