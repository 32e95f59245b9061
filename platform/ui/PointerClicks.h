#pragma once
#include <optional>

#include "platform/engine/EngineService.h"
#include "platform/engine/Math.h"
#include "platform/engine/object/Ref.h"

namespace pv {

class Button;
class Engine;
class ImmediateGui;

/// Turns the primary pointer (a mouse button or a finger) into clicks of the UI's buttons, as a
/// finger does on the device: a press arms the button the hit test finds under the pointer (the
/// topmost raycast target decides, so a backdrop or a locked button blocks what lies below), and
/// the release clicks it if the pointer is still over that same button. A release elsewhere, or
/// over another button, clicks nothing. Runs in the GUI pass, after the behaviours' GUI callbacks:
/// an immediate-mode GUI button under the pointer is drawn on top and keeps the press for itself
/// (ImmediateGui hands it out), so no canvas button under it is armed.
class PointerClicks final : public EngineService {
public:
    explicit PointerClicks(Engine& engine, ImmediateGui* gui = nullptr) : engine_(engine), gui_(gui) {}

    void OnFrameBegin() override;
    void OnGuiPass() override;

    /// The button a press armed and a release over it would click, if any.
    Button* Armed() const;
    /// Clicks delivered so far (for tests and the player's statistics).
    int Clicks() const { return clicks_; }

private:
    bool OverImmediateButton(Vec2 point) const;

    Engine& engine_;
    ImmediateGui* gui_;
    Ref<Button> armed_;
    int clicks_ = 0;
};

} // namespace pv
