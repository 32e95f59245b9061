#pragma once
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiRect.h"

namespace pv {
class Canvas;
class Engine;
class GameObject;
class Image;
class Slider;
class Text;
} // namespace pv

namespace pv::app {

class GpuTextureCache;
class QuadBatch;
class TextCache;

/// Where a UI tree is drawn: layout units (reference pixels of a screen canvas, canvas units of a
/// world canvas) are scaled into target units, which `transform` takes to clip space. Texts are
/// rasterised at their point size times `textScale` target units.
struct UiTarget {
    glm::mat4 transform{1.0f};
    Vec2 scale{1, 1};
    float textScale = 1;
};

/// Draws canvases and the immediate-mode GUI: images (colour, sprite, simple, tiled and filled,
/// sliced ones as simple), sliders (their fill over a track, or over their own image), texts (size runs, wrapped to
/// their rect, centred in it). Objects draw in hierarchy order, later ones over earlier ones, as the pointer's hit test
/// sees them.
class UiRenderer {
public:
    UiRenderer(QuadBatch& batch, GpuTextureCache& textures, TextCache& texts)
        : batch_(batch), textures_(textures), texts_(texts) {}

    /// The screen canvases, lowest sorting order first, over a window of `window` pixels. The
    /// interface is laid out on the reference screen and scaled to the window, so every control
    /// keeps its anchored place; texts keep their proportions at the window's height.
    void DrawScreenCanvases(const Engine& engine, Vec2 window);
    /// A world-space canvas seen through viewProjection.
    void DrawWorldCanvas(const Canvas& canvas, const glm::mat4& viewProjection);
    /// This frame's immediate-mode GUI calls.
    void DrawImmediateGui(std::span<const GuiCall> calls, Vec2 window);

    /// Whether the on-screen touch controls (an image with a TouchStick or a TouchFireButton, and
    /// what lies under it) are drawn; hidden, they still take the fingers that touch their rects.
    void ShowTouchControls(bool shown) { touchControlsShown_ = shown; }

    /// A filled rectangle in target units (the mini-map draws with it).
    void FillRect(UiRect rect, Color color);
    /// Text centred in a rectangle of target units.
    void DrawLabel(const std::vector<TextRun>& runs, UiRect rect, Color color, float textScale);

private:
    void DrawTree(const Canvas& canvas, const UiTarget& target);
    void DrawObject(const GameObject& object, const UiTarget& target);
    void DrawImage(const Image& image, UiRect rect, const UiTarget& target);
    void DrawTiled(UiRect rect, Vec2 tile, Vec2 uvMin, Vec2 uvMax, Color color);
    /// The fill, over a track of its own unless the slider's image is its background.
    void DrawSlider(const Slider& slider, UiRect rect, bool withTrack);
    void DrawText(const Text& text, UiRect rect, const UiTarget& target);

    QuadBatch& batch_;
    GpuTextureCache& textures_;
    TextCache& texts_;
    bool touchControlsShown_ = true;
};

} // namespace pv::app
