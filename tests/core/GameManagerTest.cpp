/*
 * Drives the gameplay manager from the opening camera run through pause, death, success and rating
 * to the next scene, and checks its state, panels, time scale, stored keys and analytics events.
 * Tests call a handler and then advance the clock to just before and just after a delay: 3 s to
 * the failed dialog, 5 s to the success dialog or rating prompt, 8 s to hiding the native panels.
 * Each load replaces the manager and the scene's objects, but stored keys and recorded events last
 * for the whole test, so one level's outcome can affect the next.
 */
#include <gtest/gtest.h>

#include "missions/ObjectiveHandler.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/core/GameplayRig.h"

namespace {

using Names = std::vector<std::string>;

class GameManagerTest : public ::testing::Test, public GameplayRig {
protected:
    // Looked up by name at every call, because PlayLevel replaces the scene and a kept reference
    // would still mean the old player.
    pv::CharacterHealth& PlayerHealth() { return *Object("Player").Get<pv::CharacterHealth>(); }
    // Reads the canvas's enabled flag, which is separate from the object's active flag that
    // Shown() reads.
    bool MobileControlsEnabled() { return Object("MobileControls").Get<pv::Canvas>()->IsEnabled(); }
};

TEST_F(GameManagerTest, OpeningCameraRunWaitsOnThePlayControlWhichStartsPlay) {
    // LoadLevel stops short of StartGame, so the manager can be seen while it still waits with
    // time at 0.
    LoadLevel(1);
    EXPECT_EQ(Manager().State, GameStates::None);
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_FALSE(Shown("IntroCam"));
    EXPECT_EQ(TimeScale(), 0);
    Manager().StartGame();
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Manager().State, GameStates::Start);
    EXPECT_TRUE(Shown("PauseBtn"));
    EXPECT_TRUE(MobileControlsEnabled());
}

TEST_F(GameManagerTest, StartOfPlaySetsThePlayerHealthOfLevelsTwoAndFourOnly) {
    const struct {
        int level;
        float health;
        const char* line;
    } cases[] = {{0, 500, nullptr}, {2, 1500, "health = 1500"}, {3, 500, nullptr}, {4, 4000, "health = 4000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Taken anew for each row, since the log keeps earlier rows: without it level 3 would find
        // the "health = 1500" of level 2.
        const std::size_t mark = engine.GetLog().Count();
        PlayLevel(c.level);
        EXPECT_EQ(PlayerHealth().health, c.health);
        EXPECT_EQ(PlayerHealth().maxHealth, c.health);
        EXPECT_EQ(engine.GetLog().Contains("health = ", mark), c.line != nullptr);
        if (c.line) {
            EXPECT_TRUE(engine.GetLog().Contains(c.line, mark));
        }
    }
}

TEST_F(GameManagerTest, IntroEndStartsPlayAndHidesThePlayControlOnlyInLevelZero) {
    for (int level : {0, 1}) {
        LoadLevel(level);
        // Called in place of StartGame. Both lead to the Start state, but this one leaves the play
        // control on screen in level 1.
        Manager().StartPlay();
        EXPECT_EQ(Manager().State, GameStates::Start);
        EXPECT_EQ(Shown("PlayButton"), level != 0) << level;
    }
}

TEST_F(GameManagerTest, RatingPromptAfterLevelsTwoAndFiveCanBePutOffTwice) {
    // Level 2 on a fresh install: the prompt instead of the success dialog, 5 s later.
    PlayLevel(2);
    Manager().OnSuccessAfter();
    EXPECT_FALSE(MobileControlsEnabled());
    EXPECT_TRUE(Logged("rateShow"));
    // 4.9 s and then 0.2 s fall on either side of the 5 s delay.
    Seconds(4.9);
    EXPECT_FALSE(Shown("RateUsPanel"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("RateUsPanel"));
    EXPECT_FALSE(Shown("SuccessPanel"));
    EXPECT_EQ(TimeScale(), 1); // the scene keeps running behind the prompt
    // Putting the prompt off leads into the ordinary success handling: the state becomes Paused
    // and the success event is sent. OnRated, tested below, does neither.
    Manager().OnLater();
    EXPECT_FALSE(Shown("RateUsPanel"));
    EXPECT_TRUE(Shown("SuccessPanel"));
    EXPECT_EQ(Stored(ProgressKeys::RateSeen), 1);
    EXPECT_EQ(Manager().State, GameStates::Paused);
    EXPECT_EQ(Events(), (Names{"level_started_GamePlay_Success_2"}));

    // Level 5, put off once already: the prompt again, without the "rateShow" line.
    const std::size_t mark = engine.GetLog().Count();
    PlayLevel(5);
    Manager().OnSuccessAfter();
    Seconds(5.1);
    EXPECT_TRUE(Shown("RateUsPanel"));
    // Searched from the mark, because level 2 has already written this line in the same test.
    EXPECT_FALSE(engine.GetLog().Contains("rateShow", mark));
    Manager().OnLater();
    EXPECT_EQ(Stored(ProgressKeys::RateSeen), 2);

    // Put off twice: no later success shows it.
    for (int level : {2, 5}) {
        PlayLevel(level);
        Manager().OnSuccessAfter();
        Seconds(5.1);
        EXPECT_FALSE(Shown("RateUsPanel")) << level;
        EXPECT_TRUE(Shown("SuccessPanel")) << level;
    }
}

TEST_F(GameManagerTest, AcceptedRatingOpensTheSuccessDialogWithoutTheSuccessEvent) {
    PlayLevel(5);
    Manager().OnSuccessAfter();
    Seconds(5.1);
    ASSERT_TRUE(Shown("RateUsPanel"));
    Manager().OnRated();
    EXPECT_EQ(Stored(ProgressKeys::Rated), 1);
    EXPECT_FALSE(Shown("RateUsPanel"));
    EXPECT_TRUE(Shown("SuccessPanel"));
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(Manager().State, GameStates::Start);
    EXPECT_TRUE(Events().empty());

    // RateSeen was never raised in this test, so it is the stored Rated that keeps the prompt away
    // at level 2, which would otherwise ask.
    PlayLevel(2);
    Manager().OnSuccessAfter();
    Seconds(5.1);
    EXPECT_FALSE(Shown("RateUsPanel"));
    EXPECT_TRUE(Shown("SuccessPanel"));
}

TEST_F(GameManagerTest, LastLevelHidesNextAndReportsTheLowerIndex) {
    PlayLevel(6);
    // The true argument selects the last-level handling. The index drops from 6 to 5 before the 5
    // s wait begins, so the success event names level 5 although 6 was played.
    Manager().OnSuccessAfter(true);
    EXPECT_FALSE(Shown("ContinueBtn"));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 5);
    Seconds(5.1);
    EXPECT_TRUE(Shown("SuccessPanel"));
    EXPECT_FALSE(Shown("RateUsPanel")); // never after the last level, even at index 5
    const std::string praise = Object("OnSuccesTxt").Get<pv::Text>()->GetText();
    EXPECT_TRUE(praise == "Good Work !" || praise == "Nice Work!") << praise;
    EXPECT_EQ(Events(), (Names{"level_started_GamePlay_Success_5"}));
}

TEST_F(GameManagerTest, NativePanelsHideEightSecondsAfterResumeNotAfterPause) {
    PlayLevel(1);
    Object("Native1").Activate();
    Object("Native2").Activate();
    Manager().OnTapPause();
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_TRUE(Shown("PausedPanel"));
    // Longer than the 8 s delay but spent in the pause, so the length of a pause does not count
    // towards hiding the panels.
    Seconds(9);
    EXPECT_TRUE(Shown("Native1"));
    Manager().OnTapResume();
    Seconds(7.9);
    EXPECT_TRUE(Shown("Native1"));
    EXPECT_TRUE(Shown("Native2"));
    Seconds(0.2);
    EXPECT_FALSE(Shown("Native1"));
    EXPECT_FALSE(Shown("Native2"));
}

TEST_F(GameManagerTest, EachTransitionSendsItsEventWithTheRunningLevel) {
    const struct {
        const char* operation;
        const char* event;
    } cases[] = {
        {"OnTapPause", "level_started_GamePlay_Pause_3"},     {"OnTapResume", "level_started_GamePlay_Resume_3"},
        {"OnTapRestart", "level_started_GamePlay_Restart_3"}, {"OnTapMain", "level_started_GamePlay_Home_3"},
        {"OnTapNext", "level_started_GamePlay_Next_3"},       {"OnFail", "level_started_GamePlay_Fail_3"},
        {"OnSuccess", "level_started_GamePlay_Success_3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // Reloaded for every row, because some operations request a scene load or stop time.
        // LoadLevel lets such a request finish first and sets the index back to 3.
        PlayLevel(3);
        const std::size_t before = analytics.SentEvents().size();
        ASSERT_TRUE(engine.Invoke(Manager(), c.operation));
        // Events pile up over the rows, so the count is compared with the one just before the
        // call. Exactly one more also rules out an event sent twice.
        ASSERT_EQ(analytics.SentEvents().size(), before + 1);
        EXPECT_EQ(analytics.SentEvents().back().name, c.event);
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(GameManagerTest, PlayerDeathOpensTheFailedDialogThreeSecondsLater) {
    PlayLevel(1);
    // Far above the largest health set in these tests, 4000, so a single hit kills at any level.
    PlayerHealth().TakeDamage(100000);
    Seconds(2.9);
    EXPECT_FALSE(Shown("FailedPanel"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("FailedPanel"));
    EXPECT_EQ(Manager().State, GameStates::Paused);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(Events(), (Names{"level_started_GamePlay_Fail_1"}));
}

TEST_F(GameManagerTest, RestartAfterFailureGoesOnInPlaceOnlyInLevelZeroAtObjectivesOneAndTwo) {
    // The rows enclose the condition: objectives 0 and 3 lie just outside the range in level 0,
    // and {1, 1} and {4, 2} have a fitting objective in the wrong level.
    const struct {
        int level;
        int progress;
        bool inPlace;
    } cases[] = {{0, 1, true}, {0, 2, true}, {0, 3, false}, {0, 0, false}, {1, 1, false}, {4, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", objective " << c.progress);
        PlayLevel(c.level);
        // The handler holds its own level besides the running index. Both fields are set after
        // PlayLevel, because the load brings in a new handler.
        ObjectiveHandler::instance->currentLevel = c.level;
        ObjectiveHandler::instance->Progress = c.progress;
        PlayerHealth().TakeDamage(100000);
        Seconds(3.1);
        ASSERT_TRUE(Shown("FailedPanel"));
        const std::size_t mark = engine.GetLog().Count();
        // Counted after the death has sent its Fail event, so only an event from the restart
        // itself could change the number.
        const std::size_t events = analytics.SentEvents().size();
        Manager().RestartOnFail();
        // The reload is only requested at this point and waits for the next frame, so the old
        // scene can still be examined below.
        EXPECT_EQ(engine.Scenes().HasPendingLoad(), !c.inPlace);
        EXPECT_EQ(engine.GetLog().Contains("here", mark), c.inPlace && c.progress == 1);
        EXPECT_EQ(TimeScale(), 1);
        EXPECT_EQ(Stored(ProgressKeys::InventoryStoredToLoad), 0);
        EXPECT_EQ(analytics.SentEvents().size(), events); // no event either way
        if (c.inPlace) {
            EXPECT_FALSE(Shown("FailedPanel"));
            EXPECT_EQ(Manager().State, GameStates::Start);
            EXPECT_FALSE(PlayerHealth().IsDead());
            EXPECT_EQ(PlayerHealth().health, PlayerHealth().maxHealth);
        }
        Frames(1); // the reload, where there is one, happens here
    }
}

TEST_F(GameManagerTest, SecondDeathAfterTheInPlaceRestartOpensTheFailedDialogAgain) {
    PlayLevel(0);
    ObjectiveHandler::instance->Progress = 2;
    PlayerHealth().TakeDamage(100000);
    Seconds(3.1);
    Manager().RestartOnFail();
    ASSERT_FALSE(Shown("FailedPanel"));
    Seconds(1);
    // No scene load lies between the two deaths. The panel, the state and the second Fail event
    // can come back only if the in-place restart made the player and the dialog ready for another
    // failure.
    PlayerHealth().TakeDamage(100000);
    Seconds(3.1);
    EXPECT_TRUE(Shown("FailedPanel"));
    EXPECT_EQ(Manager().State, GameStates::Paused);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(Events(), (Names{"level_started_GamePlay_Fail_0", "level_started_GamePlay_Fail_0"}));
}

TEST_F(GameManagerTest, NextStoresTheFollowingLevelAndReloadsTheScene) {
    Store(ProgressKeys::selectedlevel, 6);
    Store(ProgressKeys::Locks, 2);
    PlayLevel(6);
    // Kept only to compare addresses after the reload; the object behind it must not be used once
    // the frame has run.
    GameManager_KX7* before = GameManager_KX7::instance.Get();
    Manager().OnTapNext();
    EXPECT_EQ(Stored(ProgressKeys::selectedlevel), 7);
    // Checked before the frame runs, while the scene that shows the loading panel is still there.
    EXPECT_TRUE(Shown("LoadingGameplay"));
    EXPECT_TRUE(Logged("health = 3000"));
    Frames(1);
    EXPECT_EQ(engine.Scenes().ActiveName(), "PV_GamePlay");
    EXPECT_NE(GameManager_KX7::instance.Get(), before);
    // The new manager is back before the start of play, as after any load.
    EXPECT_EQ(Manager().State, GameStates::None);
}

TEST_F(GameManagerTest, ReplayAfterSuccessLowersTheLevelIntoCurrentMissionAndReloads) {
    PlayLevel(4);
    // Steps the index back from 4 to 3, stores that as CurrentMission and requests the reload.
    // Unlike OnTapRestart it sends no event.
    Manager().OnTapRestartAfterSuccess();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);
    EXPECT_EQ(Stored(ProgressKeys::CurrentMission), 3);
    EXPECT_TRUE(engine.Scenes().HasPendingLoad());
    EXPECT_TRUE(Events().empty());
}

TEST_F(GameManagerTest, HomeLoadsTheMainMenuAndQuitMarksTheRunningLevel) {
    PlayLevel(1);
    Manager().OnTapMain();
    Frames(1);
    // Build indices count from 0 in the order Splash, Menu, PV_GamePlay, so 1 is the menu.
    EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 1);
    EXPECT_EQ(TimeScale(), 1);

    // Goes back from the menu into a running level, so that the quit happens during play.
    PlayLevel(1);
    engine.Quit();
    Frames(1);
    EXPECT_EQ(Stored(ProgressKeys::InventoryStoredToLoad), 1);
}

} // namespace
