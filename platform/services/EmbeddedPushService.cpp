/*
 * Queues dependency checks and incoming messages and works them off at frame begin, so a callback
 * does not run inside the call that asked for it. Checks go first, then tokens, then messages,
 * each callback under Engine::Guard. The sending loops walk a list of ids and look each one up
 * again, because a handler may subscribe or unsubscribe while it runs.
 */
#include "platform/services/EmbeddedPushService.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace pv {

EmbeddedPushService::EmbeddedPushService(Engine& engine, PushDependencyStatus status)
    : engine_(engine), status_(status) {}

void EmbeddedPushService::CheckAndFixDependencies(std::function<void(PushDependencyStatus)> continuation) {
    checks_.push_back(std::move(continuation));
}

PushService::SubscriptionId EmbeddedPushService::SubscribeTokenReceived(TokenHandler handler) {
    tokenHandlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

PushService::SubscriptionId EmbeddedPushService::SubscribeMessageReceived(MessageHandler handler) {
    messageHandlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

// Both lists take their ids from nextId_, so an id is in at most one of them and erasing from both
// ends a single subscription.
void EmbeddedPushService::Unsubscribe(SubscriptionId id) {
    std::erase_if(tokenHandlers_, [id](const auto& s) { return s.id == id; });
    std::erase_if(messageHandlers_, [id](const auto& s) { return s.id == id; });
}

void EmbeddedPushService::Deliver(PushMessage message) { messages_.push_back(std::move(message)); }

void EmbeddedPushService::Deliver(std::string from, bool opened, std::vector<std::string> data) {
    Deliver(PushMessage{std::move(from), std::move(data), opened});
}

void EmbeddedPushService::OnFrameBegin() {
    ResolveChecks();
    SendTokens();
    RaiseMessages();
}

void EmbeddedPushService::ResolveChecks() {
    // Checks asked for while these run wait for the next frame.
    auto due = std::exchange(checks_, {});
    // The status is read when the check runs, so a SetDependencyStatus call made after the request
    // still changes the answer.
    for (auto& continuation : due) engine_.Guard("push service dependency check", [&] { continuation(status_); });
}

void EmbeddedPushService::SendTokens() {
    std::vector<SubscriptionId> ids;
    // Marked before any handler runs, so each subscriber is picked once. One added by a handler
    // below gets its token in the next frame.
    for (auto& s : tokenHandlers_)
        if (!s.tokenSent) ids.push_back(s.id), s.tokenSent = true;
    for (SubscriptionId id : ids) {
        auto it = std::ranges::find(tokenHandlers_, id, &Subscriber<TokenHandler>::id);
        if (it == tokenHandlers_.end()) continue; // unsubscribed by an earlier handler
        // The copy keeps the callable alive if the handler unsubscribes itself or a new
        // subscription makes the vector reallocate.
        TokenHandler handler = it->handler;
        const std::string token = "embedded-token-" + std::to_string(id);
        engine_.Guard("push service token received", [&] { handler(kSender, token); });
    }
}

void EmbeddedPushService::RaiseMessages() {
    // With no listener the queue is left as it is, in order of arrival.
    if (messageHandlers_.empty() || messages_.empty()) return;
    // A message delivered by a handler goes into the emptied queue and waits for the next frame.
    auto due = std::exchange(messages_, {});
    for (const PushMessage& message : due) {
        // Collected anew for each message, so a handler subscribed during the first message
        // already receives the second.
        std::vector<SubscriptionId> ids;
        for (const auto& s : messageHandlers_) ids.push_back(s.id);
        for (SubscriptionId id : ids) {
            auto it = std::ranges::find(messageHandlers_, id, &Subscriber<MessageHandler>::id);
            if (it == messageHandlers_.end()) continue;
            MessageHandler handler = it->handler;
            engine_.Guard("push service message received", [&] { handler(kSender, message); });
        }
    }
}

} // namespace pv
