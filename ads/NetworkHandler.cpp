/*
 * Sends one configuration request and turns its answer into a success or failure call on the
 * delegate. The address must be in place, through seturl or directly, before SetPackage, which
 * sends at once. Without internet it only logs, and the delegate hears nothing.
 */
#include "ads/NetworkHandler.h"

#include "ads/HalvardNetworkHandlerDelegate.h"
#include "ads/QuillanAds.h"
#include "ads/Quillanlocal.h"
#include "ads/UtilsSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/net/HttpClient.h"

NetworkHandler::NetworkHandler(HalvardNetworkHandlerDelegate& delegate) : networkDelegate(delegate) {}

void NetworkHandler::seturl() {
    if (Quillanlocal::xmltype == XML::Global)
        url = QuillanAds::UR;
    else if (Quillanlocal::xmltype == XML::AGlobal)
        url = QuillanAds::AUR;
}

void NetworkHandler::SetPackage(pv::Engine& engine, std::string value) {
    package = std::move(value);
    if (UtilsSdk::isInternetConnected(engine))
        SendRequest(engine);
    else
        UtilsSdk::Log(engine, "Internet Not Available...");
}

void NetworkHandler::SendRequest(pv::Engine& engine) {
    auto request = pv::Required(engine.Service<pv::HttpClient>(), "the HTTP client").Get(url);
    UtilsSdk::Log(engine, "URL is: " + url);
    // The routine's shared pointer keeps this handler alive during the wait. The handler must
    // already be owned by a shared_ptr, or shared_from_this throws std::bad_weak_ptr.
    networkDelegate->StartRoutine(WaitForAnswer(shared_from_this(), std::move(request)));
}

pv::Routine NetworkHandler::WaitForAnswer(std::shared_ptr<NetworkHandler> self,
                                          std::shared_ptr<pv::WebRequest> request) {
    co_await request;
    // The delegate may have been destroyed during the wait, which leaves the reference empty.
    if (self->networkDelegate) self->Deliver(self->networkDelegate->GetEngine(), *request);
    // Clearing the delegate makes the handler single-use: another SendRequest needs
    // networkDelegate set again first.
    self->networkDelegate = nullptr;
}

void NetworkHandler::Deliver(pv::Engine& engine, const pv::WebRequest& request) {
    HalvardNetworkHandlerDelegate& delegate = *networkDelegate;
    if (!request.Succeeded()) {
        UtilsSdk::Log(engine, "WWW Error: " + request.Error());
        delegate.NetworkCallFailure(request.Error());
    } else if (request.Text().find("site-info") != std::string::npos) {
        // The host answers with its own page when the document is missing.
        UtilsSdk::Log(engine, "URL is: " + url);
        delegate.NetworkCallFailure("No Ad File Found");
    } else {
        UtilsSdk::Log(engine, "WWW Ok!: " + request.Text());
        delegate.NetworkCallSuccess(request.Text());
    }
}
