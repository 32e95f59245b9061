/*
 * Drives PV_MainScene through its button handlers and checks the panels, clicks, events, stored
 * mission and the timed load into the gameplay scene. The fixture wires up the whole menu while
 * its object is inactive, and a test calls Create() once the store holds what the menu should
 * read. Handlers act at once, whereas loading advances with the frames, so those tests run the
 * world and watch the bar, its text and the circle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "frontend/Doom_Tweener.h"
#include "frontend/PV_MainScene.h"
#include "platform/engine/scene/SceneLoadOperation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/frontend/FrontendWorld.h"

using Lines = std::vector<std::string>;

namespace {

class PV_MainSceneTest : public ::testing::Test {
protected:
    PV_MainSceneTest() {
        pv::GameObject& menu = world.Object("Controller", false);
        scene = &menu.Add<PV_MainScene>();
        scene->MainMenuPanel = world.Object("MainMenuPanel");
        scene->PlayPanel = world.Object("PlayPanel", false);
        scene->LevelSelection = world.Object("LevelSelection", false);
        scene->ExitPanel = world.Object("ExitPanel", false);
        scene->PrivacySubPanel = world.Object("PrivacySubPanel", false);
        // Pairs the address of each button field with an object name, so one loop fills all five.
        // The privacy test relies on these names to look the buttons up again.
        for (auto [field, name] : {std::pair{&scene->Playbtn, "Play"},
                                   {&scene->RateBtn, "Rate"},
                                   {&scene->Morebtn, "More"},
                                   {&scene->ExitBtn, "Exit"},
                                   {&scene->PrivacyBtn, "Privacy"}})
            *field = world.Object(name);
        scene->loading = world.Object("Loading", false);
        scene->loadingslider = world.Object("Bar").Add<pv::Slider>();
        scene->loadingtext = world.Object("Percent").Add<pv::Text>();
        pv::GameObject& tweener = world.Object("Tweener");
        circle = &world.Object("Circle").Add<pv::Image>();
        scene->Tweener = tweener.Add<Doom_Tweener>();
        // The same image is kept in `circle`, so a test can watch the tweener's work without going
        // through the menu.
        scene->Tweener->ImageCircle = circle;
    }
    // Activation creates the menu and the frame lets it start. Stored values have to be written
    // before this call to be picked up.
    void Create() {
        scene->GetGameObject().Activate();
        world.engine.RunFrame();
    }
    bool Active(const char* name) { return world.Made(name).IsActiveSelf(); }

    FrontendWorld world;
    PV_MainScene* scene = nullptr;
    pv::Image* circle = nullptr;
};

TEST_F(PV_MainSceneTest, CreationRegistersTheMenuAndSeedsTheLevelFromTheSavedMission) {
    // Must come before Create(), which copies the saved mission into CurrLevelIndex.
    world.store.SetInt("CurrentMission", 4);
    Create();
    EXPECT_EQ(PV_MainScene::instance.Get(), scene);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4);
}

TEST_F(PV_MainSceneTest, ButtonsSwitchPanelsPlayTheClickAndSendTheirEvents) {
    Create();
    world.Mark();
    scene->OnPlayButtonClicked();
    EXPECT_FALSE(Active("MainMenuPanel"));
    EXPECT_TRUE(Active("LevelSelection"));
    scene->OnBackToMain();
    EXPECT_TRUE(Active("MainMenuPanel"));
    EXPECT_FALSE(Active("LevelSelection"));
    scene->ChangePlayer();
    EXPECT_TRUE(Active("PlayPanel"));
    scene->OnOkay();
    EXPECT_FALSE(Active("PlayPanel"));
    scene->OnRateButtonClicked();
    scene->OnMoreButtonClicked();
    scene->OnExit();
    EXPECT_TRUE(Active("ExitPanel"));
    scene->OnClickNo();
    EXPECT_FALSE(Active("ExitPanel"));
    // One click for each of the eight handlers called since the mark. Just five of them send an
    // event: going back, ChangePlayer and OnOkay send none.
    EXPECT_EQ(world.Clicks(), 8);
    EXPECT_EQ(world.Events(),
              (Lines{"Play _MainMenu", "Rate _MainMenu", "More _MainMenu", "Exit _MainMenu", "Exit_No_MainMenu"}));
    EXPECT_FALSE(world.engine.QuitRequested());

    scene->OnClickYes();
    EXPECT_TRUE(world.engine.QuitRequested());
    EXPECT_EQ(world.Events().back(), "Exit_Yes_MainMenu");
}

TEST_F(PV_MainSceneTest, ThePrivacyTextHidesExactlyTheFiveMenuButtonsAndTheCrossBringsThemBack) {
    Create();
    // A bystander that shows the hiding is limited to the listed buttons.
    pv::GameObject& other = world.Object("Other");
    scene->OnClickPrivacy();
    EXPECT_TRUE(Active("PrivacySubPanel"));
    for (const char* name : {"Play", "Rate", "More", "Exit", "Privacy"}) EXPECT_FALSE(Active(name)) << name;
    EXPECT_TRUE(other.IsActiveSelf());
    EXPECT_TRUE(Active("MainMenuPanel"));
    scene->OnClickCross();
    EXPECT_FALSE(Active("PrivacySubPanel"));
    for (const char* name : {"Play", "Rate", "More", "Exit", "Privacy"}) EXPECT_TRUE(Active(name)) << name;
}

TEST_F(PV_MainSceneTest, NewGameAndResetForgetTheMission) {
    world.store.SetInt("CurrentMission", 6);
    Create();
    scene->OnReset();
    EXPECT_EQ(world.store.GetInt("CurrentMission", -1), 0);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    // OnReset() has just cleared both values, so they are set to 6 again for OnClickNewGame() to
    // have something to clear.
    world.store.SetInt("CurrentMission", 6);
    GlobalScripts::CurrLevelIndex = 6;
    scene->OnClickNewGame();
    EXPECT_TRUE(Active("Loading"));
    EXPECT_EQ(world.store.GetInt("CurrentMission", -1), 0);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_TRUE(Active("MainMenuPanel")); // continue and new game leave the panels as they are
}

// The engine's background load is ready after three frames; the bar still takes 20 s to fill,
// the text shows whole percentages, and the scene is let in on the frame the bar reaches 1.
TEST_F(PV_MainSceneTest, AQuickLoadStillShowsTheBarForTwentySecondsAndGoesInWhenItIsFull) {
    Create();
    scene->OnOK();
    EXPECT_FALSE(Active("MainMenuPanel"));
    EXPECT_FALSE(Active("LevelSelection"));
    EXPECT_TRUE(Active("Loading"));
    std::set<std::string> texts;
    int frames = 0;
    // The limit of 1800 frames, 30 s, turns a load that does not finish into a failed assertion
    // below instead of an endless loop.
    while (world.engine.Scenes().ActiveName() == "Menu" && frames < 60 * 30) {
        world.engine.RunFrame();
        ++frames;
        // The scene switch takes the menu away, and `scene` then points to nothing usable;
        // `instance` tells whether the menu still exists.
        if (PV_MainScene::instance) texts.insert(scene->loadingtext->GetText());
    }
    ASSERT_EQ(world.engine.Scenes().ActiveName(), "PV_GamePlay");
    // Two frames before the load starts and one to switch: about 20 s of 1/60 s frames.
    EXPECT_NEAR(frames, 20 * 60 + 3, 2);
    EXPECT_TRUE(texts.contains("<size=35>50%</size>"));
    EXPECT_TRUE(texts.contains("<size=35>100%</size>"));
    for (const std::string& text : texts) EXPECT_EQ(text.find('.'), std::string::npos) << text;
    // At 1200 frames for the whole bar, a percentage stays for about 12 frames, so none is skipped
    // between two readings.
    EXPECT_EQ(texts.size(), 101u); // 0% to 100%, every whole number on the way
}

TEST_F(PV_MainSceneTest, TheBarHoldsAtTheGameTimeScale) {
    Create();
    scene->OnClickContinue();
    world.RunSeconds(5);
    const float value = scene->loadingslider->GetValue();
    // 5 of the 20 s have passed, a quarter of the bar.
    EXPECT_NEAR(value, 0.25f, 0.01f);
    world.engine.GetClock().SetTimeScale(0);
    world.RunSeconds(5);
    // Five more seconds of frames at time scale 0 add nothing, so the bar counts game time and not
    // real time.
    EXPECT_FLOAT_EQ(scene->loadingslider->GetValue(), value);
}

TEST_F(PV_MainSceneTest, OkStartsTheLoadingCircle) {
    Create();
    // Starts from a full circle so that the reading is known: the first pass empties it in 1.5 s,
    // leaving half after 0.75 s.
    circle->SetFillAmount(1);
    scene->OnOK();
    world.RunSeconds(0.75);
    EXPECT_NEAR(circle->FillAmount(), 0.5f, 0.02f);
}

} // namespace
