#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/Math.h"
#include "platform/engine/files/Asset.h"
#include "platform/engine/object/Ref.h"

namespace pv {

/// A rectangle of the immediate-mode GUI: pixels of the reference screen, origin at the top-left
/// corner, y down (the way GUI code lays out its boxes).
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const GuiRect&) const = default;
};

enum class GuiCallKind { Label, Box, Texture, Button };

/// One thing drawn by a behaviour's GUI callback this frame.
struct GuiCall {
    GuiCallKind kind = GuiCallKind::Label;
    GuiRect rect;
    std::string text;
    Ref<Asset> texture;
    Color color;
};

/// The immediate-mode GUI: behaviours draw labels, boxes, textures and buttons from their GUI
/// callback, every frame anew. The draw calls of the current frame are kept until the next frame
/// begins, for the player to draw and for tests to read. A pointer press handed in before a frame
/// is offered to the buttons of that frame's GUI pass; the first button drawn under it takes it.
class ImmediateGui final : public EngineService {
public:
    void Label(GuiRect rect, std::string text);
    void Box(GuiRect rect, std::string text);
    void DrawTexture(GuiRect rect, Ref<Asset> texture);
    /// Draws a button; true when this frame's press falls on it.
    bool Button(GuiRect rect, std::string text);
    /// Tint of the calls that follow, until the frame ends.
    void SetColor(Color color) { color_ = color; }

    /// A press at a GUI point (top-left origin), handled by the next GUI pass.
    void PressAt(Vec2 guiPoint) { press_ = guiPoint; }
    /// A press at a UI screen point (bottom-left origin, as the pointer reports it).
    void PressAtScreenPoint(Vec2 screenPoint, Vec2 screen);

    std::span<const GuiCall> Calls() const { return calls_; }
    /// GUI passes run so far (one per frame).
    std::uint64_t PassCount() const { return passes_; }

    void OnFrameBegin() override;
    void OnGuiPass() override;

private:
    void Record(GuiCallKind kind, GuiRect rect, std::string text, Ref<Asset> texture = {});

    std::vector<GuiCall> calls_;
    std::optional<Vec2> press_;
    Color color_;
    std::uint64_t passes_ = 0;
};

} // namespace pv
