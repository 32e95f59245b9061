/*
 * Drives the Application service through an Engine: the cursor and sleep settings read back at
 * once, while a quit request waits until the frame that follows has run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

using namespace pv;

namespace {

TEST(Application, QuitTakesEffectAtTheEndOfTheFrame) {
    Engine engine;
    auto& app = engine.AddService(std::make_unique<Application>(engine, RuntimePlatform::Android, "com.kx.game"));
    EXPECT_TRUE(app.IsAndroid());
    EXPECT_TRUE(app.IsCursorVisible());
    app.SetCursorVisible(false);
    app.SetNeverSleep(true);
    EXPECT_FALSE(app.IsCursorVisible());
    EXPECT_TRUE(app.IsNeverSleep());
    app.Quit();
    EXPECT_FALSE(engine.HasQuit());
    engine.RunFrame();
    EXPECT_TRUE(engine.HasQuit());
    EXPECT_EQ(ParseRuntimePlatform("Desktop"), RuntimePlatform::Desktop);
    // An unknown name gives an empty optional rather than a default platform.
    EXPECT_EQ(ParseRuntimePlatform("ios"), std::nullopt);
}

} // namespace
