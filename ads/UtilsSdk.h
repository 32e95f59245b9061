#pragma once
#include <string>
#include <string_view>

namespace pv {
class Engine;
} // namespace pv

/// Small helpers of the configuration client: connectivity, its debug log and key-value store access.
class UtilsSdk {
public:
    static bool isDebugOn;
    static const std::string appRateKey; ///< "KVRAppRatedOrNot"

    /// Reachable over carrier data or the local network, as the device bridge reports it.
    static bool isInternetConnected(pv::Engine& engine);
    /// An information line, only while the debug switch is on.
    static void Log(pv::Engine& engine, std::string_view msg);

    static bool getBooleanValue(pv::Engine& engine, std::string_view name);
    static void setBooleanValue(pv::Engine& engine, std::string_view name, bool value);
    static std::string getStringValue(pv::Engine& engine, std::string_view name);
    static void setStringValue(pv::Engine& engine, std::string_view name, std::string_view value);
    static int getIntValue(pv::Engine& engine, std::string_view name);
    static void setIntValue(pv::Engine& engine, std::string_view name, int value);
    static std::string getAdID(pv::Engine& engine, std::string_view adName);
    static void setAdID(pv::Engine& engine, std::string_view adName, std::string_view adID);
    static bool isRated(pv::Engine& engine);
    static void setRating(pv::Engine& engine);
};
