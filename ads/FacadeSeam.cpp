/*
 * Holds the replaceable hooks to the ad facade and forwards banner requests through them.
 */
#include "ads/FacadeSeam.h"

#include <stdexcept>

std::function<bool(pv::Engine&)> FacadeSeam::Exists;
std::function<void(pv::Engine&, int)> FacadeSeam::ShowSmartBanner;
std::function<bool(pv::Engine&)> FacadeSeam::IsHideAds;

void FacadeSeam::RequestSmartBanner(pv::Engine& engine, int placement) {
    // The hook is tested as well, because calling an empty std::function would throw
    // std::bad_function_call instead of this message.
    if (!FacadeExists(engine) || !ShowSmartBanner) throw std::runtime_error("no ad facade exists");
    ShowSmartBanner(engine, placement);
}

void FacadeSeam::Reset() {
    Exists = nullptr;
    ShowSmartBanner = nullptr;
    IsHideAds = nullptr;
}
