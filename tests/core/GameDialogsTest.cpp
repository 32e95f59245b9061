/*
 * Opens the result, pause and restart dialogs in a running level and checks what each leaves
 * behind: panels, time scale, stored keys and sounds. Every test goes through PlayLevel before it
 * calls a dialog. That loads the scene afresh, so the dialogs' once-per-scene memory starts over,
 * while stored keys carry on within a test.
 */
#include <gtest/gtest.h>

#include "platform/engine/audio/AudioSource.h"
#include "tests/core/GameplayRig.h"

namespace {

class GameDialogsTest : public ::testing::Test, public GameplayRig {};

TEST_F(GameDialogsTest, WinningTheHighestOpenStageOpensTheNextOnce) {
    // Locks grows by one when selected is not below it: {2, 5} gives 3, not 6. In that row 5 is
    // still above the new 3, so only the once-per-scene rule keeps the second call from making it
    // 4.
    const struct {
        int locks;
        int selected;
        int locksAfter;
    } cases[] = {{3, 3, 4}, {4, 3, 4}, {0, 0, 1}, {2, 5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Locks " << c.locks << ", selectedlevel " << c.selected);
        Store(ProgressKeys::Locks, c.locks);
        Store(ProgressKeys::selectedlevel, c.selected);
        PlayLevel(c.selected);
        const std::size_t mark = engine.GetLog().Count();
        Dialogs().Dia_Success();
        Dialogs().Dia_Success(); // once per scene, whatever the keys say by then
        EXPECT_EQ(Stored(ProgressKeys::Locks), c.locksAfter);
        EXPECT_EQ(engine.GetLog().Contains("successs", mark), c.locksAfter != c.locks);
        EXPECT_TRUE(Shown("SuccessPanel"));
        EXPECT_FALSE(Shown("PauseBtn"));
        EXPECT_EQ(TimeScale(), 0);
    }
}

TEST_F(GameDialogsTest, SecondFailedRequestOnlyStopsTheMusicAgain) {
    PlayLevel(1);
    auto music = pv::AudioClip::Make("music", 60);
    auto& source = *Object("Main Camera").Get<pv::AudioSource>();
    source.clip = music.get();
    source.Play();
    audio.Clear();
    Dialogs().Dia_Failed();
    ASSERT_TRUE(Shown("Native1"));
    Object("Native1").Deactivate(); // a second showing of the result ads would bring it back
    Dialogs().Dia_Failed();
    EXPECT_FALSE(Shown("Native1"));
    EXPECT_TRUE(Shown("FailedPanel"));
    EXPECT_TRUE(Dialogs().diaCalled);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"stop", "oneshot lvlFail", "stop"}));
}

TEST_F(GameDialogsTest, ResultAdsCancelTheHideThatAResumeScheduled) {
    PlayLevel(1);
    Manager().OnTapPause();
    Manager().OnTapResume();
    Seconds(2);
    Dialogs().Dia_Failed();
    EXPECT_TRUE(Shown("Native1"));
    Manager().OnTapResume(); // resumed play would count the time down; the hide is gone
    // 2 s and 6.5 s make 8.5 s since the first resume, past its 8 s delay, yet short of 8 s since
    // the second one.
    Seconds(6.5);
    EXPECT_TRUE(Shown("Native2"));
}

TEST_F(GameDialogsTest, EveryOperationCompletesWithoutTheOptionalControls) {
    PlayLevel(1);
    Dialogs().GameControls = nullptr;
    Dialogs().mobileControls = nullptr;
    for (const char* op : {"ClearUI", "ShowUI", "Dia_Paused", "Dia_Resume", "Dia_Rate", "Dia_Failed",
                           "Dia_Restart_Custom", "Dia_TimesUp", "Dia_Success", "Btn_Main", "Btn_Restart", "Btn_Next",
                           "Btn_Resume", "PlayGame", "HideBanner", "ShowAdd"})
        EXPECT_TRUE(engine.Invoke(Dialogs(), op)) << op;
    // The streamed front() is evaluated only when the expectation fails, so an empty list is not
    // read.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(GameDialogsTest, TimeScaleAfterEachDialog) {
    // Dia_Rate is run from both 1 and 0 to show that it leaves the time scale alone. Dia_Resume
    // likewise leaves time stopped, while Btn_Resume starts it.
    const struct {
        const char* op;
        float before;
        float after;
    } cases[] = {{"Dia_Paused", 1, 0}, {"Dia_TimesUp", 1, 0}, {"Dia_Restart_Custom", 0, 1}, {"Btn_Restart", 0, 1},
                 {"Btn_Next", 0, 1},   {"Btn_Resume", 0, 1},  {"Dia_Rate", 1, 1},           {"Dia_Rate", 0, 0},
                 {"Dia_Resume", 0, 0}, {"Btn_Main", 0, 0}};
    PlayLevel(1);
    for (const auto& c : cases) {
        engine.GetClock().SetTimeScale(c.before);
        ASSERT_TRUE(engine.Invoke(Dialogs(), c.op));
        EXPECT_EQ(TimeScale(), c.after) << c.op;
    }
}

TEST_F(GameDialogsTest, TimesUpShowsTheFailedDialogSilentlyAndClearsTheQuitMarker) {
    PlayLevel(1);
    // Starts at 1 so that the 0 below proves a write and not just an unset key.
    Store(ProgressKeys::InventoryStoredToLoad, 1);
    Dialogs().Dia_TimesUp();
    EXPECT_TRUE(Shown("FailedPanel"));
    EXPECT_TRUE(Shown("Native1"));
    EXPECT_FALSE(Dialogs().diaCalled);
    EXPECT_EQ(Stored(ProgressKeys::InventoryStoredToLoad), 0);
    EXPECT_TRUE(Heard().empty());
}

} // namespace
