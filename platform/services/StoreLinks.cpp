/*
 * Builds market links from a package or publisher name and passes them to the engine's UrlOpener.
 * Each name goes through EncodeQueryValue before it joins the fixed prefix, so a character such as
 * & or # cannot end the value early.
 */
#include "platform/services/StoreLinks.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/net/UrlOpener.h"

namespace pv {

namespace {

// Plain comparisons do not depend on the locale, as std::isalnum does, so bytes above 127 are
// always encoded.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

UrlOpener& Opener(Engine& engine) {
    UrlOpener* opener = engine.Service<UrlOpener>();
    if (!opener) throw std::runtime_error("no URL service is installed");
    return *opener;
}

} // namespace

std::string StoreLinks::EncodeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and the shift below would
        // give a negative index.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            // High half first: a space, 0x20, becomes %20.
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

std::string StoreLinks::DetailsUrl(std::string_view packageName) {
    return "market://details?id=" + EncodeQueryValue(packageName);
}

std::string StoreLinks::PublisherSearchUrl(std::string_view publisher) {
    // "pub:" is the store's search operator and stays as it is; only the name is encoded.
    return "market://search?q=pub:" + EncodeQueryValue(publisher);
}

void StoreLinks::OpenDetails(Engine& engine, std::string_view packageName) {
    Opener(engine).Open(DetailsUrl(packageName));
}

void StoreLinks::OpenPublisherSearch(Engine& engine, std::string_view publisher) {
    Opener(engine).Open(PublisherSearchUrl(publisher));
}

} // namespace pv
