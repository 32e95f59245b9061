/*
 * Checks that names placed in store links are percent-encoded, and that opening a link leaves a
 * request with the engine's UrlOpener.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/services/StoreLinks.h"

using namespace pv;

namespace {

TEST(StoreLinks, DocumentTextIsEncodedAsAQueryValue) {
    EXPECT_EQ(StoreLinks::DetailsUrl("com.some.game_2"), "market://details?id=com.some.game_2");
    EXPECT_EQ(StoreLinks::PublisherSearchUrl("Halvard Games"), "market://search?q=pub:Halvard%20Games");
    // Unencoded, the & would start another parameter and the # a fragment.
    EXPECT_EQ(StoreLinks::DetailsUrl("x&referrer=evil#frag"), "market://details?id=x%26referrer%3Devil%23frag");
    // Encoding works on UTF-8 bytes, so the two-byte é becomes %C3%A9.
    EXPECT_EQ(StoreLinks::EncodeQueryValue("é/+?%"), "%C3%A9%2F%2B%3F%25");

    Engine engine;
    auto& opener = engine.AddService(std::make_unique<UrlOpener>(engine.GetClock(), engine.GetLog(), false));
    StoreLinks::OpenDetails(engine, "com.some.game");
    StoreLinks::OpenPublisherSearch(engine, "KX Studio");
    ASSERT_EQ(opener.Requests().size(), 2u);
    EXPECT_EQ(opener.Requests()[0].url, "market://details?id=com.some.game");
    EXPECT_EQ(opener.Requests()[1].url, "market://search?q=pub:KX%20Studio");
}

} // namespace
