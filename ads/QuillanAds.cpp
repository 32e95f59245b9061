/*
 * Keeps the ad configuration as static state and fills it from enciphered XML. setConfig settles
 * whether to go online, init takes the outcome of a fetch and temp_parsingxml takes the local
 * document; both paths join in ParseJson, which calls getIDs. For each element ReadIDs stores the
 * values, then ChangeMode moves Quillanlocal::xmltype from Local to AGlobal, and on to Global once
 * isadIDS_loadcounter is non-zero. Quillanlocal picks its next step from the same counter and
 * addresses, so the order of writes here matters.
 */
#include "ads/QuillanAds.h"

#include <fmt/format.h>

#include <pugixml.hpp>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "ads/AGameUtils.h"
#include "ads/AdIDs.h"
#include "ads/NetworkHandler.h"
#include "ads/Quillanlocal.h"
#include "ads/StringCipher.h"
#include "ads/UtilsSdk.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/store/PrefsStore.h"
#include "platform/services/DeviceBridge.h"

const std::string QuillanAds::Halvard_SDK_Version = "Version 1.10 Updated on 30/11/2019";
std::optional<std::string> QuillanAds::dataObj;
bool QuillanAds::isDataRead = false;
std::optional<std::string> QuillanAds::packageName;
std::string QuillanAds::UR;
std::string QuillanAds::AUR;
std::string QuillanAds::GUR;
std::vector<std::string> QuillanAds::arrpackages;
std::vector<std::string> QuillanAds::arlist;
int QuillanAds::Current_ScreenOrientation = 1;
int QuillanAds::isadIDS_loadcounter = 0;
std::unique_ptr<pugi::xml_document> QuillanAds::xmlObj;
bool QuillanAds::HaltEverything = false;

namespace {

bool IsAndroid(pv::Engine& engine) {
    // Without an application service the platform counts as not Android.
    const auto* app = engine.Service<pv::Application>();
    return app && app->IsAndroid();
}

/// The attribute's value; a missing one is an error, as the documents require it.
std::string RequiredAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    // Only absence is an error; an attribute that is present but empty passes and gives an empty
    // string.
    if (!attribute) throw std::runtime_error(std::string("the \"IDs\" element has no \"") + name + "\" attribute");
    return attribute.value();
}

} // namespace

void QuillanAds::setConfig(pv::Engine& engine, bool debugMode, std::string mpackageName, std::string AppName,
                           std::string AppBundleVersion, const std::shared_ptr<NetworkHandler>& networkHandObj,
                           int screen_Orientation) {
    Current_ScreenOrientation = screen_Orientation;
    engine.GetLog().Info("KVR SDK::" + Halvard_SDK_Version);
    const bool online = UtilsSdk::isInternetConnected(engine);
    HaltEverything = !online;
    UtilsSdk::isDebugOn = debugMode;
    if (!online) {
        // The handler is not used on this path, so the failure value is written here;
        // Quillanlocal's steps would otherwise keep waiting at 0.
        isadIDS_loadcounter = 1;
        engine.GetLog().Info("KVR SDK::Internet not Available. Dont Expect any ads.");
        return;
    }
    networkHandObj->seturl();
    packageName = mpackageName;
    networkHandObj->SetPackage(engine, mpackageName);
    AdIDs::AppName = std::move(AppName);
    AdIDs::AppBundleID = std::move(AppBundleVersion);
}

// Parses into a throwaway document only to test the text; ParseJson parses the returned text
// again. That way dataObj and xmlObj are not replaced until the text is known to be well formed.
// The error pointer must be valid and is written only on failure.
std::optional<std::string> QuillanAds::TryReadDocument(std::string_view envelope, std::string* error) {
    pv::CipherResult<std::string> text = StringCipher::Decrypt(envelope, AGameUtils::Cipher_Passwords);
    if (!text) {
        *error = "it does not decipher: " + text.Error();
        return std::nullopt;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_string(text.Value().c_str());
    if (!parsed) {
        *error = std::string("it is not well-formed XML: ") + parsed.description() + " at offset " +
                 std::to_string(parsed.offset);
        return std::nullopt;
    }
    return std::move(text).Value();
}

void QuillanAds::init(pv::Engine& engine, const std::optional<std::string>& data) {
    if (HaltEverything) return;
    if (!data) {
        isadIDS_loadcounter = 1;
    } else {
        std::string why;
        if (std::optional<std::string> text = TryReadDocument(*data, &why)) {
            // Must be set before setDataObj, because ChangeMode, reached through it, tests the
            // counter. In AGlobal mode ChangeMode then puts it back to 0, so after an account
            // document with an "IDs" element the log line below shows 0, while after a global one
            // it shows 2.
            isadIDS_loadcounter = 2;
            setDataObj(engine, std::move(*text));
        } else {
            // A damaged or foreign answer is a failed fetch: the state parsed before stays.
            engine.GetLog().Error("KVR SDK::The configuration answer is not a document; " + why);
            isadIDS_loadcounter = 1;
        }
    }
    engine.GetLog().Error(std::to_string(isadIDS_loadcounter));
}

void QuillanAds::setDataObj(pv::Engine& engine, std::string obj) {
    // isDataRead lets only one document through, but the global document has to replace the
    // account document parsed before it, so in Global mode the latch is released first.
    if (Quillanlocal::xmltype == XML::Global) isDataRead = false;
    if (HaltEverything) return;
    engine.GetLog().Info("Setting Data for Parsing.");
    if (isDataRead) {
        engine.GetLog().Info("Data Already Set..:");
        return;
    }
    dataObj = std::move(obj);
    isDataRead = true;
    engine.GetLog().Info("isadIDS_loadcounter  " + std::to_string(isadIDS_loadcounter));
    ParseJson(engine);
    engine.GetLog().Info("Successfully Read::::");
}

void QuillanAds::temp_parsingxml(pv::Engine& engine, std::string obj) {
    // isDataRead is left alone, so the local document does not block the first remote one in
    // setDataObj.
    dataObj = std::move(obj);
    ParseJson(engine);
}

void QuillanAds::ParseJson(pv::Engine& engine) {
    xmlObj = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed = xmlObj->load_string(dataObj ? dataObj->c_str() : "");
    // A parse error is only logged: getIDs still runs over whatever elements were built, and with
    // an empty text its loop has nothing to visit.
    if (!parsed) engine.GetLog().Error(std::string("XML parse error: ") + parsed.description());
    getIDs(engine);
}

void QuillanAds::getIDs(pv::Engine& engine) {
    pv::Log& log = engine.GetLog();
    switch (Quillanlocal::xmltype) {
    case XML::AGlobal: log.Error("]]]]]]]]]]]]]]]]]]]]]]]]]   AACCOOUUNNTT ]]]]]]]]]]]]]]]]]]]]]]]]]]"); break;
    case XML::Local: log.Error("]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]"); break;
    case XML::Global: log.Error("]]]]]]]]]]]]]]]]]]]]]]]]]]GGGLLLOOOBBBAAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]"); break;
    }
    if (!xmlObj) return;
    // The mode can change between elements. In a local document the first "IDs" element is read as
    // Local and the next as AGlobal, for which ReadIDs does not ask for the "DN", "UR" and "AUR"
    // attributes. If ReadIDs throws, ChangeMode is not reached and the mode stays.
    for (const pugi::xml_node& ids : xmlObj->document_element().children("IDs")) {
        ReadIDs(engine, ids);
        ChangeMode(engine);
    }
}

void QuillanAds::ReadIDs(pv::Engine& engine, const pugi::xml_node& ids) {
    pv::Log& log = engine.GetLog();
    log.Info("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - ");
    const pugi::xml_attribute count = ids.attribute("NativePopupCount");
    // A remote document names the count: one beyond any real list of promoted games would make the
    // game allocate and walk that many slots (a count of 2^31 exhausts memory), so it is capped.
    int slots = count ? count.as_int(0) : 0;
    // For example, a count of 5000 becomes 1000, and only Package1 to Package1000 are looked up.
    if (slots > kMaxPromotedSlots) {
        log.Warning(fmt::format("KVR SDK::NativePopupCount {} is more than {}; only the first {} slots are read", slots,
                                kMaxPromotedSlots, kMaxPromotedSlots));
        slots = kMaxPromotedSlots;
    }
    AdIDs::NativePopupCount = slots;
    log.Info("AdIDs.NativePopupCount = " + std::to_string(slots));
    // A negative count passes the cap above. Converted straight to size_t it would become a huge
    // size, so it is raised to 0: a count of -3 gives no slots, and the loop below does not run.
    arrpackages.assign(static_cast<std::size_t>(std::max(slots, 0)), std::string());
    if (IsAndroid(engine)) {
        arlist.clear();
        for (int i = 1; i <= slots; ++i) {
            const pugi::xml_attribute slot = ids.attribute(("Package" + std::to_string(i)).c_str());
            // Gaps in the numbering are allowed: a missing PackageN is passed over and the next
            // number is tried.
            if (!slot) continue;
            GUR = slot.value();
            // A URL without a usable name is dropped, but one that makes GetProductName throw ends
            // the whole read, leaving the list as far as it was filled.
            const std::optional<std::string> name = GetProductName(engine, GUR);
            if (name && !isapppresent(engine, *name)) arlist.push_back(GUR);
        }
    } else {
        log.Error("Else Android AdIcon");
    }
    if (Quillanlocal::xmltype == XML::Local || Quillanlocal::xmltype == XML::Global) {
        // All three are read into locals first, so a missing one throws before any of the shared
        // values changes and they cannot end up mixed from two documents.
        std::string publisher = RequiredAttribute(ids, "DN");
        std::string global = RequiredAttribute(ids, "UR");
        std::string account = RequiredAttribute(ids, "AUR");
        AGameUtils::MORE_APPS_DN = std::move(publisher);
        UR = std::move(global);
        AUR = std::move(account);
    }
}

void QuillanAds::ChangeMode(pv::Engine& engine) {
    pv::Log& log = engine.GetLog();
    switch (Quillanlocal::xmltype) {
    case XML::Global: log.Error("Globalxml type complete"); break;
    case XML::Local:
        log.Error("XML Type Changed Local to AGlobal");
        Quillanlocal::xmltype = XML::AGlobal;
        break;
    case XML::AGlobal:
        // A counter of 0 means that no fetch has ended yet, so the account stage goes on waiting.
        if (isadIDS_loadcounter != 0) {
            Quillanlocal::xmltype = XML::Global;
            // Cleared for the global request that follows; otherwise StepGlobal would take the
            // account result for the global one.
            isadIDS_loadcounter = 0;
            log.Error("Acount type complete");
        }
        break;
    }
}

std::optional<std::string> QuillanAds::GetProductName(pv::Engine& engine, std::string_view url) {
    engine.GetLog().Error("getstringname     " + std::string(url));
    // "x/com.a.b.png" gives the last segment "com.a.b.png" and so "com.a.b". "x/y.z/icon" passes
    // this test, but its last segment has no dot, which leads to the throw below.
    if (url.find('/') == std::string_view::npos || url.find('.') == std::string_view::npos) return std::nullopt;
    const std::string_view segment = url.substr(url.rfind('/') + 1);
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string_view::npos)
        throw std::out_of_range("the icon URL '" + std::string(url) + "' has no \".\" in its last segment");
    return std::string(segment.substr(0, dot));
}

bool QuillanAds::isapppresent(pv::Engine& engine, std::string_view appname) {
    if (!IsAndroid(engine)) return false;
    const auto* bridge = engine.Service<pv::DeviceBridge>();
    if (!bridge) return false;
    // A package counts as installed when the lookup returns without throwing. An exception, like a
    // missing bridge above, counts as not installed, so ReadIDs keeps the icon URL in arlist.
    try {
        bridge->GetPackageInfo(appname);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string QuillanAds::getaddsurlpackage(pv::Engine& engine) {
    if (AdIDs::NativePopupCount <= 0 || arrpackages.empty()) return {};
    // The count and the vector are public statics of two different classes and may differ, so the
    // smaller one bounds the draw.
    const int slots = std::min<int>(AdIDs::NativePopupCount, static_cast<int>(arrpackages.size()));
    return arrpackages[static_cast<std::size_t>(engine.GetRandom().Range(0, slots))];
}

std::string QuillanAds::getUniqueID(pv::Engine& engine) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    std::tm utc{};
    localtime_r(&seconds, &local);
    gmtime_r(&seconds, &utc);
    // Milliseconds since 0001-01-01 in local time, as the platform's tick count / 10000 gives them.
    constexpr long long kMillisecondsBefore1970 = 62135596800000LL;
    // The zone offset is in seconds, hence the factor 1000. At the start of 1970 in UTC, one hour
    // east of it, the sum is 0 + 3600000 + 62135596800000 = 62135600400000.
    const long long localMilliseconds = duration_cast<milliseconds>(now.time_since_epoch()).count() +
                                        local.tm_gmtoff * 1000LL + kMillisecondsBefore1970;
    char when[64];
    // The text part is formatted from UTC, while the number in front of it is local time.
    std::strftime(when, sizeof when, "%H:%M %d %B,%Y", &utc);
    const std::string id = std::to_string(localMilliseconds) + when;
    pv::PrefsStore& store = pv::Required(engine.Service<pv::PrefsStore>(), "the key-value store");
    // A candidate is built on each call but stored only when the store has none, so later calls
    // return the first id and not the new one.
    if (store.GetString("getUniqueIDs", "").empty()) store.SetString("getUniqueIDs", id);
    return store.GetString("getUniqueIDs", "");
}

std::string QuillanAds::decryptID(pv::Engine& engine, std::string_view val) {
    if (val.size() < 5) {
        UtilsSdk::Log(engine, "Unable to Decrypt ID. Please verify the Encrypted IDs.");
        return {};
    }
    const bool keepLast = val.size() % 2 == 0;
    // The first character stays in place, and so does the last when the length is even, which
    // leaves an even number between them for swapping in pairs. "abcde" becomes "acbed" and
    // "abcdef" becomes "acbedf"; a second pass restores the input.
    std::string inner(val.substr(1, val.size() - 1 - (keepLast ? 1 : 0)));
    for (std::size_t i = 0; i + 1 < inner.size(); i += 2) std::swap(inner[i], inner[i + 1]);
    return std::string(1, val.front()) + inner + (keepLast ? std::string(1, val.back()) : std::string());
}

// Restores this class's own statics only; the mode in xmltype goes back to Local through
// Quillanlocal::Reset.
void QuillanAds::Reset() {
    dataObj.reset();
    isDataRead = false;
    packageName.reset();
    UR.clear();
    AUR.clear();
    GUR.clear();
    arrpackages.clear();
    arlist.clear();
    Current_ScreenOrientation = 1;
    isadIDS_loadcounter = 0;
    xmlObj.reset();
    HaltEverything = false;
}
