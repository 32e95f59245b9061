#pragma once
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

/// The root of a UI tree drawn over the screen. A disabled canvas draws nothing and takes no
/// pointer input; canvases with a higher sorting order are drawn (and hit) over lower ones.
/// A canvas inside another canvas is laid out like any rect and sorts with its root canvas.
class Canvas final : public Behaviour {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    /// True when no ancestor carries a canvas: this one spans the screen.
    bool IsRootCanvas() const;
    /// The outermost canvas of this one's tree (itself when it is a root).
    const Canvas& RootCanvas() const;

    static void Bind(ClassBuilder<Canvas>& c);

private:
    int sortingOrder_ = 0;
};

} // namespace pv
