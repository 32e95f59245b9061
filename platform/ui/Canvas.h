#pragma once
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/engine/reflection/EnumTable.h"

namespace pv {

/// Where a root canvas lies: over the screen, or in the world (a health bar over a head). A camera
/// canvas is drawn like an overlay.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
inline constexpr EnumEntry<RenderMode> kRenderModeNames[] = {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                             {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                             {"WorldSpace", RenderMode::WorldSpace}};

/// The root of a UI tree drawn over the screen. A disabled canvas draws nothing and takes no
/// pointer input; canvases with a higher sorting order are drawn (and hit) over lower ones.
/// A canvas inside another canvas is laid out like any rect and sorts with its root canvas.
/// A world-space root canvas is its own rect (its rect transform's size and pivot, in canvas
/// units) placed in the world by its Transform; it takes no pointer input.
class Canvas final : public Behaviour {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    /// A root canvas placed in the world rather than over the screen.
    bool IsWorldSpace() const { return renderMode_ == RenderMode::WorldSpace && IsRootCanvas(); }

    /// True when no ancestor carries a canvas: this one spans the screen.
    bool IsRootCanvas() const;
    /// The outermost canvas of this one's tree (itself when it is a root).
    const Canvas& RootCanvas() const;

    static void Bind(ClassBuilder<Canvas>& c);

private:
    int sortingOrder_ = 0;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
};

} // namespace pv
