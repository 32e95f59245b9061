#pragma once
#include <string>

#include "platform/engine/object/Behaviour.h"

/// A behaviour that receives the result of one configuration request of a NetworkHandler.
class HalvardNetworkHandlerDelegate : public pv::Behaviour {
public:
    /// The request failed: transport error, no document on the server, or a body that is not one.
    virtual void NetworkCallFailure(std::string errorMsg) = 0;
    /// The body of a received document, still enciphered.
    virtual void NetworkCallSuccess(std::string data) = 0;
};
