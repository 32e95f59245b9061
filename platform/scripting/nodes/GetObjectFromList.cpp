/*
 * Copies the element at Index; with three items, 0 to 2 select one, while -1 or 3 gives an empty
 * string.
 */
#include "platform/scripting/nodes/GetObjectFromList.h"

namespace pv {

void GetObjectFromList::In() {
    const bool inside = Index >= 0 && static_cast<std::size_t>(Index) < List.size();
    SelectedObject = inside ? List[static_cast<std::size_t>(Index)] : std::string{};
}

} // namespace pv
