#pragma once
#include <memory>
#include <string>

#include "platform/engine/object/Ref.h"
#include "platform/engine/time/Routine.h"

namespace pv {
class Engine;
class WebRequest;
} // namespace pv
class HalvardNetworkHandlerDelegate;

/// One GET of a configuration document. Its answer goes to the delegate from a routine that runs on
/// the delegate's behaviour, so it ends with that behaviour; the handler stays alive while it waits.
class NetworkHandler : public std::enable_shared_from_this<NetworkHandler> {
public:
    explicit NetworkHandler(HalvardNetworkHandlerDelegate& delegate);

    std::string url;
    std::string package; ///< never read
    pv::Ref<HalvardNetworkHandlerDelegate> networkDelegate;

    /// The address for the current document mode: the global one, the account one, or unchanged.
    void seturl();
    /// Setting the package sends the request when there is internet (the value is ignored).
    void SetPackage(pv::Engine& engine, std::string value);
    void SendRequest(pv::Engine& engine);

private:
    static pv::Routine WaitForAnswer(std::shared_ptr<NetworkHandler> self, std::shared_ptr<pv::WebRequest> request);
    void Deliver(pv::Engine& engine, const pv::WebRequest& request);
};
