#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/services/PushService.h"

namespace pv {

class Engine;

/// The embedded push service: no network; messages come from Deliver (the scenario's `push`, tests).
/// The dependency check answers with a configurable status; every token subscriber gets one token.
/// Callbacks run at frame begin, each under the engine's catch.
class EmbeddedPushService final : public EngineService, public PushService {
public:
    explicit EmbeddedPushService(Engine& engine, PushDependencyStatus status = PushDependencyStatus::Available);

    void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> continuation) override;
    SubscriptionId SubscribeTokenReceived(TokenHandler handler) override;
    SubscriptionId SubscribeMessageReceived(MessageHandler handler) override;
    void Unsubscribe(SubscriptionId id) override;
    void Deliver(PushMessage message) override;
    /// Shorthand for the scenario's `push SENDER opened|received [VALUE ...]`.
    void Deliver(std::string from, bool opened, std::vector<std::string> data);

    /// The status later checks report.
    void SetDependencyStatus(PushDependencyStatus status) { status_ = status; }
    /// Messages waiting for a listener or for the next frame.
    std::size_t PendingMessages() const { return messages_.size(); }
    /// Live subscriptions of both kinds.
    std::size_t SubscriberCount() const { return tokenHandlers_.size() + messageHandlers_.size(); }

    void OnFrameBegin() override;

    /// The sender passed to every handler (the service itself, not the message's sender).
    static constexpr const char* kSender = "embedded-push";

private:
    template <class H>
    struct Subscriber {
        SubscriptionId id;
        H handler;
        bool tokenSent = false;
    };
    void ResolveChecks();
    void SendTokens();
    void RaiseMessages();

    Engine& engine_;
    PushDependencyStatus status_;
    std::vector<std::function<void(PushDependencyStatus)>> checks_;
    std::vector<Subscriber<TokenHandler>> tokenHandlers_;
    std::vector<Subscriber<MessageHandler>> messageHandlers_;
    std::vector<PushMessage> messages_;
    SubscriptionId nextId_ = 1;
};

} // namespace pv
