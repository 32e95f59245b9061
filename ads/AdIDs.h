#pragma once
#include <string>

/// Values the configuration documents and the client's set-up leave for the rest of the ad layer.
/// Only `AppName`, `AppBundleID` and `NativePopupCount` are ever set; the others are kept for the
/// documents' vocabulary.
class AdIDs {
public:
    static std::string AppName;
    static std::string AppBundleID;
    /// Promoted-game slots of the last parsed "IDs" element.
    static int NativePopupCount;

    static std::string PackageName;
    static bool isShowCustomAd;
    static int LocalNativePopupCount;
    static std::string NativeTitle;
    static std::string NativeBodyText;
    static std::string NativeGameName;
    static std::string NativeURL;
    static std::string LocalNativeGameName;
    static std::string LocalNativeURL;

    /// Back to the values of a fresh process (tests run many games in one process).
    static void Reset();
};
