#pragma once
#include <string>
#include <string_view>

namespace pv {

class Engine;

/// Links to the device's app store, opened through the URL service. Names that come from documents
/// or servers are percent-encoded as query values, so they can never add to or change the query.
class StoreLinks {
public:
    /// "market://details?id=" + the package name.
    static std::string DetailsUrl(std::string_view packageName);
    /// "market://search?q=pub:" + the publisher name.
    static std::string PublisherSearchUrl(std::string_view publisher);
    /// Everything but letters, digits and "-._~" as %XX (UTF-8 bytes, upper-case hex).
    static std::string EncodeQueryValue(std::string_view text);

    /// Opens the link through the engine's UrlOpener; throws when the engine has none.
    static void OpenDetails(Engine& engine, std::string_view packageName);
    static void OpenPublisherSearch(Engine& engine, std::string_view publisher);
};

} // namespace pv
