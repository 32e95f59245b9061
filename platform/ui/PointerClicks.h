#pragma once
#include "platform/engine/EngineService.h"
#include "platform/engine/Ref.h"

namespace pv {

class Button;
class Engine;

/// The pointer's part of the GUI pass: a press and a release of the primary pointer button (a
/// mouse click, a tap) on the same button clicks it. The topmost raycast target under the pointer
/// decides at both moments (UiHitTest), so a press that starts on one control and ends on another,
/// or on a backdrop, clicks nothing. A press is also handed to the immediate-mode GUI of its frame.
/// Everything here reads the engine's input samples, so a recorded session replays its clicks.
class PointerClicks final : public EngineService {
public:
    explicit PointerClicks(Engine& engine) : engine_(engine) {}

    /// Hands this frame's press to the immediate-mode GUI before the behaviours' GUI callbacks.
    void OnFrameBegin() override;
    /// Clicks the button under a release that was also under the press.
    void OnGuiPass() override;

private:
    Engine& engine_;
    Ref<Button> pressed_;
};

} // namespace pv
