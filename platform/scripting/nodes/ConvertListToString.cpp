/*
 * Rebuilds Result from the list on each call; an empty list leaves it empty.
 */
#include "platform/scripting/nodes/ConvertListToString.h"

namespace pv {

void ConvertListToString::In() {
    Result.clear();
    for (std::size_t i = 0; i < Target.size(); ++i) {
        if (i > 0) Result += Delimiter;
        Result += Target[i];
    }
}

} // namespace pv
