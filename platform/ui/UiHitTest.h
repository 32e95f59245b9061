#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/UiRect.h"

namespace pv {

class Button;
class Canvas;
class Engine;

/// Finds what the pointer touches. Canvases are searched from the highest sorting order down
/// (equal orders: the later one in the hierarchy first); within a canvas, later objects in the
/// hierarchy lie over earlier ones, as they are drawn. The topmost raycast target under the point
/// (an enabled image that catches the pointer, or a button's own rect) decides: the button on it
/// or on its nearest ancestor, if that button can be clicked; anything else blocks the pointer.
class UiHitTest {
public:
    /// The button a press at the screen point (bottom-left origin, reference pixels) clicks, or null.
    static Button* FindButtonAt(const Engine& engine, Vec2 point, Vec2 screen = kReferenceScreen);

    /// Enabled screen-space root canvases of the loaded scenes, topmost first.
    static std::vector<Canvas*> CanvasesTopmostFirst(const Engine& engine);

private:
    static Button* FindInCanvas(Canvas& canvas, Vec2 point, Vec2 screen, bool& blocked);
};

} // namespace pv
