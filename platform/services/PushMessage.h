#pragma once
#include <string>
#include <vector>

namespace pv {

/// A push message as the service hands it to the game: who sent it, its data values in the order
/// the sender gave them, and whether the player opened it from a notification.
struct PushMessage {
    std::string From;
    std::vector<std::string> Data;
    bool NotificationOpened = false;

    /// The text form of the data values: "[a, b]" ("[]" when there are none).
    std::string DataText() const {
        std::string text = "[";
        for (std::size_t i = 0; i < Data.size(); ++i) text += (i ? ", " : "") + Data[i];
        return text + "]";
    }
};

} // namespace pv
