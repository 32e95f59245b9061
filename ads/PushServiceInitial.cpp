/*
 * Connects a behaviour to the push service in two steps: OnStart asks for a dependency check, and
 * only an Available answer leads to Subscribe. From then on a message is logged, reported to
 * analytics and has its data values walked, with links opened only when the message is flagged
 * NotificationOpened. OnDestroy ends both subscriptions. The two subscription ids are the only
 * state, and a non-zero token id stands for the pair.
 */
#include "ads/PushServiceInitial.h"

#include <cctype>
#include <exception>

#include "ads/CustomAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/net/UrlOpener.h"

void PushServiceInitial::Bind(pv::ClassBuilder<PushServiceInitial>&) {}

void PushServiceInitial::OnStart() {
    pv::PushService* service = GetEngine().Service<pv::PushService>();
    if (!service) {
        LogError("Push service cannot be used: no push service is installed.");
        return;
    }
    pv::Ref<PushServiceInitial> self(this);
    service->CheckAndFixDependencies([self](pv::PushDependencyStatus status) {
        // The check answers in a later frame; this behaviour may be gone by then.
        if (self) self->OnDependenciesChecked(status);
    });
}

void PushServiceInitial::OnDependenciesChecked(pv::PushDependencyStatus status) {
    // The service is looked up again because the answer arrives later than OnStart; if it is
    // missing by now, the result is handled like failed dependencies.
    pv::PushService* service = GetEngine().Service<pv::PushService>();
    if (status == pv::PushDependencyStatus::Available && service) {
        Subscribe(*service);
        // Success is logged at error level too, so an error line from this class is not by itself
        // a sign of failure.
        LogError("Push service is ready to use.");
        return;
    }
    LogError("Push service cannot be used: its dependencies could not be resolved.");
    LogError(std::string("Push service dependency status: ") + std::string(pv::ToText(status)));
}

void PushServiceInitial::Subscribe(pv::PushService& service) {
    // A second Available answer must not subscribe again: the new ids would overwrite the old
    // ones, which could then no longer be unsubscribed.
    if (IsSubscribed()) return;
    pv::Ref<PushServiceInitial> self(this);
    tokenSubscription_ = service.SubscribeTokenReceived([self](const std::string& sender, const std::string& token) {
        if (self) self->OnTokenReceived(sender, token);
    });
    messageSubscription_ =
        service.SubscribeMessageReceived([self](const std::string& sender, const pv::PushMessage& message) {
            if (self) self->OnMessageReceived(sender, message);
        });
}

void PushServiceInitial::OnDestroy() {
    if (!IsSubscribed()) return;
    if (pv::PushService* service = GetEngine().Service<pv::PushService>()) {
        service->Unsubscribe(tokenSubscription_);
        service->Unsubscribe(messageSubscription_);
    }
    // Zeroed even when the service is already gone, so IsSubscribed turns false in either case.
    tokenSubscription_ = messageSubscription_ = 0;
}

void PushServiceInitial::OnTokenReceived(const std::string& /*sender*/, const std::string& /*token*/) {
    // The token identifies this device to the sender: it stays out of the log.
    LogError("Received a push registration token.");
}

void PushServiceInitial::OnMessageReceived(const std::string& /*sender*/, const pv::PushMessage& message) {
    LogError("Received a new message from: " + message.From);
    LogError("Received a new message Data Value: " + message.DataText());
    LogNotification(message);
    HandleDataValues(message);
}

void PushServiceInitial::LogNotification(const pv::PushMessage& message) {
    // An analytics exception stops here, so OnMessageReceived still goes on to HandleDataValues.
    try {
        CustomAnalytics::logNotificationOpened(GetEngine(), message.NotificationOpened ? "Notification_Opened"
                                                                                       : "Notification_Received");
    } catch (...) {
        LogError("Push service cannot be used in message handling.");
    }
}

void PushServiceInitial::HandleDataValues(const pv::PushMessage& message) {
    // The try surrounds the whole loop: an exception for one value ends the walk, and the values
    // after it are not handled.
    try {
        for (const std::string& value : message.Data) {
            LogError("Received a new message Data Value: " + value);
            // A message that was only received has its values logged and nothing more. An opened
            // one sends a "Click" for each value reached, whether or not OpenLink then accepts it.
            if (!message.NotificationOpened) continue;
            CustomAnalytics::logNotificationOpened(GetEngine(), "Click");
            OpenLink(value);
        }
    } catch (...) {
        LogError("OnMessageReceived Failed");
    }
}

bool PushServiceInitial::IsOpenableLink(std::string_view value) {
    auto startsWith = [value](std::string_view scheme) {
        if (value.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(value[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://") || startsWith("market://");
}

void PushServiceInitial::OpenLink(const std::string& value) {
    if (!IsOpenableLink(value)) {
        LogError("Push data value is not a web or store link; not opened: " + value);
        return;
    }
    pv::Required(GetEngine().Service<pv::UrlOpener>(), "the URL opener").Open(value);
}
