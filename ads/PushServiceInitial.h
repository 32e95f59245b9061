#pragma once
#include <string>
#include <string_view>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/services/PushService.h"

/// Starts the push side of the push and analytics service and turns incoming push messages into
/// analytics events, opening the web and store links of messages the player opened.
class PushServiceInitial : public pv::Behaviour {
public:
    void OnStart() override;

    void OnTokenReceived(const std::string& sender, const std::string& token);
    void OnMessageReceived(const std::string& sender, const pv::PushMessage& message);

    /// Whether the handlers are subscribed (after a successful dependency check).
    bool IsSubscribed() const { return tokenSubscription_ != 0; }

    static void Bind(pv::ClassBuilder<PushServiceInitial>& c);

protected:
    void OnDestroy() override;

private:
    void OnDependenciesChecked(pv::PushDependencyStatus status);
    void Subscribe(pv::PushService& service);
    void LogNotification(const pv::PushMessage& message);
    void HandleDataValues(const pv::PushMessage& message);
    /// Only web and store links are handed to the URL opener; anything else is logged and skipped.
    void OpenLink(const std::string& value);
    static bool IsOpenableLink(std::string_view value);

    pv::PushService::SubscriptionId tokenSubscription_ = 0;
    pv::PushService::SubscriptionId messageSubscription_ = 0;
};
