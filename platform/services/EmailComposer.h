#pragma once
#include <string>
#include <vector>

#include "platform/engine/EngineService.h"

namespace pv {

/// The four strings of one feedback mail, in the order the game passes them.
struct FeedbackMail {
    std::string productName;
    std::string packageName;
    std::string version;
    std::string address;
    bool operator==(const FeedbackMail&) const = default;
};

/// The external e-mail composer: records every mail the game asks for (no mail leaves the game).
/// Found with `engine.Service<EmailComposer>()`.
class EmailComposer : public EngineService {
public:
    void SendEmail(std::string productName, std::string packageName, std::string version, std::string address) {
        sent_.push_back({std::move(productName), std::move(packageName), std::move(version), std::move(address)});
    }
    const std::vector<FeedbackMail>& Sent() const { return sent_; }

private:
    std::vector<FeedbackMail> sent_;
};

} // namespace pv
