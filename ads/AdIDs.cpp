/*
 * Defines the ad layer's shared static values and their defaults.
 */
#include "ads/AdIDs.h"

std::string AdIDs::AppName;
std::string AdIDs::AppBundleID;
int AdIDs::NativePopupCount = 0;
std::string AdIDs::PackageName;
bool AdIDs::isShowCustomAd = false;
int AdIDs::LocalNativePopupCount = 0;
std::string AdIDs::NativeTitle;
std::string AdIDs::NativeBodyText;
std::string AdIDs::NativeGameName;
std::string AdIDs::NativeURL;
std::string AdIDs::LocalNativeGameName;
std::string AdIDs::LocalNativeURL;

// Repeats the defaults above by hand, so a new value or a changed default needs the same change
// here; otherwise one test's state leaks into the next.
void AdIDs::Reset() {
    AppName.clear();
    AppBundleID.clear();
    NativePopupCount = 0;
    PackageName.clear();
    isShowCustomAd = false;
    LocalNativePopupCount = 0;
    NativeTitle.clear();
    NativeBodyText.clear();
    NativeGameName.clear();
    NativeURL.clear();
    LocalNativeGameName.clear();
    LocalNativeURL.clear();
}
