/*
 * Turns a dependency status into fixed text; the views point at string literals and so stay valid
 * for the whole run.
 */
#include "platform/services/PushService.h"

namespace pv {

std::string_view ToText(PushDependencyStatus status) {
    switch (status) {
    case PushDependencyStatus::Available: return "Available";
    case PushDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case PushDependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case PushDependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case PushDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UnavailableOther";
}

} // namespace pv
