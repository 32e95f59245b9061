/*
 * Drives a table-backed HTTP client through engine frames, showing that replies arrive as the
 * engine's clock advances and that a 404 or an unlisted address ends as a failure.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/net/RecordingHttpClient.h"

using namespace pv;

namespace {

TEST(RecordingHttpClient, AnswersFromItsTableAfterTheScriptedDelay) {
    Engine engine;
    auto& client = engine.AddService(std::make_unique<RecordingHttpClient>(engine.GetClock()));
    client.Respond("http://127.0.0.1/global.xml", {.status = 200, .body = "doc", .error = {}, .delaySeconds = 0.5});
    client.Respond("http://127.0.0.1/gone", {.status = 404, .body = {}, .error = {}, .delaySeconds = 0});
    auto slow = client.Get("http://127.0.0.1/global.xml");
    auto gone = client.Get("http://127.0.0.1/gone");
    auto unknown = client.Get("http://127.0.0.1/unknown");
    engine.RunFrame();
    EXPECT_TRUE(gone->IsDone());
    EXPECT_EQ(gone->Error(), "HTTP error 404");
    EXPECT_FALSE(unknown->Succeeded());
    // The frame run above counts as the first. A delay of 0.5 seconds ending on frame 30 fits
    // frames of 1/60 second; the cap of 100 stops the loop if no reply comes.
    int frames = 1;
    while (!slow->IsDone() && frames < 100) engine.RunFrame(), ++frames;
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(slow->Text(), "doc");
    EXPECT_EQ(client.Requests().size(), 3u);
}

} // namespace
