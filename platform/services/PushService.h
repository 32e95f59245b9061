#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/PushMessage.h"

namespace pv {

/// Outcome of the push service's check of its platform dependencies.
enum class PushDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableUpdateRequired,
    UnavailableOther
};

/// The status as written in log lines ("Available", "UnavailableMissing", ...).
std::string_view ToText(PushDependencyStatus status);

/// The push half of the push and analytics service. Found with `engine.Service<PushService>()`.
/// Everything it reports (the dependency check's continuation, tokens, messages) arrives on the main
/// thread, at the start of a later frame than the one that asked.
class PushService {
public:
    using TokenHandler = std::function<void(const std::string& sender, const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& sender, const PushMessage& message)>;
    using SubscriptionId = std::uint64_t;

    virtual ~PushService() = default;

    /// Checks (and, where it can, repairs) the platform dependencies; the continuation gets the
    /// status in a later frame.
    virtual void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> continuation) = 0;
    virtual SubscriptionId SubscribeTokenReceived(TokenHandler handler) = 0;
    virtual SubscriptionId SubscribeMessageReceived(MessageHandler handler) = 0;
    /// Ends a subscription; unknown ids are ignored.
    virtual void Unsubscribe(SubscriptionId id) = 0;
    /// Injects a message as if it had arrived from the network (the scenario's `push`). It is raised
    /// at the start of the next frame; while nobody listens it is held, as the device holds it.
    virtual void Deliver(PushMessage message) = 0;
};

} // namespace pv
