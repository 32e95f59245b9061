#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi
namespace pv {
class Engine;
} // namespace pv
class NetworkHandler;

/// The configuration client's state and its parser. Documents come enciphered with the string
/// cipher; each "IDs" element gives the promoted games, the publisher name and, in the local and
/// global documents, the two remote addresses. Process-wide, shared with the cross-promotion icon.
class QuillanAds {
public:
    static const std::string Halvard_SDK_Version;
    static std::optional<std::string> dataObj;
    static bool isDataRead;
    static std::optional<std::string> packageName;
    static std::string UR;  ///< address of the global document
    static std::string AUR; ///< address of the account document
    static std::string GUR; ///< the promoted-game URL being examined
    /// NativePopupCount empty slots, allocated by each parse (the list source off Android).
    static std::vector<std::string> arrpackages;
    /// Icon URLs of promoted games not installed on the device (Android).
    static std::vector<std::string> arlist;
    /// The most promoted-game slots a document may ask for.
    static constexpr int kMaxPromotedSlots = 1000;
    static constexpr int ScreenOrientation_Landscape = 1;
    static constexpr int ScreenOrientation_Portrait = 2;
    static int Current_ScreenOrientation;
    /// Result of the last fetch: 0 none or reset, 1 failed or no internet, 2 document received.
    static int isadIDS_loadcounter;
    static std::unique_ptr<pugi::xml_document> xmlObj;
    /// setConfig found no internet: init and setDataObj do nothing until one finds it.
    static bool HaltEverything;

    static void setConfig(pv::Engine& engine, bool debugMode, std::string mpackageName, std::string AppName,
                          std::string AppBundleVersion, const std::shared_ptr<NetworkHandler>& networkHandObj,
                          int screen_Orientation);
    /// A fetch ended: nothing is a failure; a body is deciphered and parsed. A body that does not
    /// decipher or is not well-formed XML is logged and counts as a failure, leaving the state as it was.
    static void init(pv::Engine& engine, const std::optional<std::string>& data);
    static void setDataObj(pv::Engine& engine, std::string obj);
    /// Parses the local document without the remote checks.
    static void temp_parsingxml(pv::Engine& engine, std::string obj);
    static void ParseJson(pv::Engine& engine);
    /// Reads every "IDs" element of the parsed document; throws on a missing required attribute
    /// (the delegate's catch reports it), keeping what was read before.
    static void getIDs(pv::Engine& engine);
    /// The package name of an icon URL: the last segment up to its last "."; nothing when the URL
    /// lacks "/" or "."; throws when the last segment has no ".".
    static std::optional<std::string> GetProductName(pv::Engine& engine, std::string_view url);
    static bool isapppresent(pv::Engine& engine, std::string_view appname);
    static std::string getaddsurlpackage(pv::Engine& engine);
    static std::string getUniqueID(pv::Engine& engine);
    static std::string decryptID(pv::Engine& engine, std::string_view val);

    /// The text of an envelope if it deciphers to well-formed XML; otherwise nothing, and why.
    static std::optional<std::string> TryReadDocument(std::string_view envelope, std::string* error);
    /// Back to the state of a fresh process (tests run many games in one process).
    static void Reset();

private:
    static void ReadIDs(pv::Engine& engine, const pugi::xml_node& ids);
    static void ChangeMode(pv::Engine& engine);
};
