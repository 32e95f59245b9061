/*
 * Checks the two lists a player picks a stage from: the stage buttons of MenuManager and the
 * levels and missions of LevelSelection. The tests build their objects in a FrontendWorld, keep
 * the list inactive until its fields and stored values are set, then activate it and read the
 * outcome from active flags, buttons, the store and the sent events. A choice carries on through a
 * PV_MainScene, which AddMenu equips with the panels and bar it touches, so that menu must exist
 * before LoadGame or SelectLevel is called.
 */
#include <gtest/gtest.h>

#include <optional>

#include "frontend/Doom_Tweener.h"
#include "frontend/LevelSelection.h"
#include "frontend/MenuManager.h"
#include "frontend/PV_MainScene.h"
#include "platform/engine/object/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/frontend/FrontendWorld.h"

using Lines = std::vector<std::string>;

namespace {

/// A menu controller whose OnOK can run: the panels, bar and tweener it touches.
PV_MainScene& AddMenu(FrontendWorld& world) {
    PV_MainScene& menu = world.Object("Controller").Add<PV_MainScene>();
    menu.MainMenuPanel = world.Object("MainMenuPanel");
    menu.LevelSelection = world.Object("LevelSelectionPanel");
    menu.loadingslider = world.Object("Bar").Add<pv::Slider>();
    menu.loadingtext = world.Object("Percent").Add<pv::Text>();
    menu.Tweener = world.Object("Tweener").Add<Doom_Tweener>();
    return menu;
}

/// `count` stage buttons, locked as authored: not interactable, lock marker (child 1) shown.
MenuManager& AddStages(FrontendWorld& world, int count) {
    // Made inactive so that the buttons are in the list before Start() activates it and the stages
    // open.
    MenuManager& stages = world.Object("Stages", false).Add<MenuManager>();
    for (int i = 0; i < count; ++i) {
        pv::GameObject& button = world.Object("Stage" + std::to_string(i));
        button.Add<pv::Button>().SetInteractable(false);
        world.engine.CreateObject("Label", &button.GetTransform());
        // Must be created after the label: OpenStages() reads the lock marker as Children()[1].
        world.engine.CreateObject("Lock", &button.GetTransform());
        stages.stagesButtons.push_back(button.Get<pv::Button>());
    }
    stages.Loadingpanel = world.Object("Loadingpanel", false);
    return stages;
}

void Start(FrontendWorld& world, MenuManager& stages) {
    stages.GetGameObject().Activate();
    world.engine.RunFrame();
}

/// How many stages are open, each checked for both signs of it; open ones come first.
int OpenStages(const MenuManager& stages) {
    int open = 0;
    for (const auto& button : stages.stagesButtons) {
        const bool lockHidden = !button->GetTransform().Children()[1]->GetGameObject().IsActiveSelf();
        EXPECT_EQ(lockHidden, button->IsInteractable()) << button->Name();
        if (!button->IsInteractable()) break;
        ++open;
    }
    // The count stopped at the first closed stage, so this loop is what catches an open stage
    // after a gap.
    for (std::size_t i = static_cast<std::size_t>(open); i < stages.stagesButtons.size(); ++i)
        EXPECT_FALSE(stages.stagesButtons[i]->IsInteractable()) << i;
    return open;
}

TEST(MenuManagerTest, StagesOpenUpToTheStoredLocks) {
    struct Case {
        std::optional<int> locks;
        int opened;
    };
    // The expected count is the stored value plus one, held between 0 and the ten buttons: 3 opens
    // 4, 25 would give 26 but opens 10, and -1 opens none. A missing key behaves like 0 and opens
    // the first stage.
    for (const Case c : {Case{std::nullopt, 1}, Case{0, 1}, Case{3, 4}, Case{25, 10}, Case{-1, 0}}) {
        // -100 marks the missing key in a failure message; no case stores it.
        SCOPED_TRACE(c.locks.value_or(-100));
        FrontendWorld world;
        if (c.locks) world.store.SetInt("Locks", *c.locks);
        MenuManager& stages = AddStages(world, 10);
        Start(world, stages);
        EXPECT_EQ(OpenStages(stages), c.opened);
    }
}

TEST(MenuManagerTest, ChoosingAStageStoresItAndLoadsBehindTheBar) {
    FrontendWorld world;
    // The stages are given no reference to this menu, yet its MainMenuPanel has to go off, so
    // LoadGame() must find the menu by itself.
    AddMenu(world);
    MenuManager& stages = AddStages(world, 10);
    // 9 opens all ten stages (9 + 1), so stage 7 is among them.
    world.store.SetInt("Locks", 9);
    Start(world, stages);
    stages.LoadGame(7);
    EXPECT_EQ(world.store.GetInt("selectedlevel", -1), 7);
    EXPECT_TRUE(world.Made("Loadingpanel").IsActiveSelf());
    EXPECT_FALSE(world.Made("MainMenuPanel").IsActiveSelf());
    // The bar needs 20 s to fill even when the load is quick; 21 s leaves a second for the scene
    // switch.
    world.RunSeconds(21);
    EXPECT_EQ(world.engine.Scenes().ActiveName(), "PV_GamePlay");
}

class LevelSelectionTest : public ::testing::Test {
protected:
    LevelSelectionTest() {
        AddMenu(world);
        // Inactive so that a test can still set IsMissionBased or the store before the list is
        // enabled.
        grid = &world.Object("Grid", false).Add<LevelSelection>();
        for (int i = 0; i < 4; ++i) {
            pv::GameObject& level = world.Object("Level" + std::to_string(i), false);
            level.Add<pv::Button>().SetInteractable(false);
            grid->Levels.push_back(level);
            grid->LevelLocks.push_back(world.Object("LevelLock" + std::to_string(i)));
        }
        for (int m = 0; m < 3; ++m) {
            pv::GameObject& mission = world.Object("Mission" + std::to_string(m), false);
            mission.Add<pv::Button>().SetInteractable(false);
            grid->Missions.push_back(mission);
            grid->MissionLocks.push_back(world.Object("MissionLock" + std::to_string(m)));
            grid->LevelsContainer.push_back(world.Object("Container" + std::to_string(m)));
        }
        // The two back buttons, like the levels and locks, start in the opposite state to the one
        // expected after enabling, so each check proves a change.
        grid->BackMissions = world.Object("BackMissions");
        grid->BackMain = world.Object("BackMain", false);
    }
    bool Active(const std::string& name) { return world.Made(name).IsActiveSelf(); }
    FrontendWorld world;
    LevelSelection* grid = nullptr;
};

TEST_F(LevelSelectionTest, EnablingOpensEveryLevelAndShowsThem) {
    grid->GetGameObject().Activate();
    EXPECT_FALSE(Active("BackMissions"));
    EXPECT_TRUE(Active("BackMain"));
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(Active("Level" + n));
        EXPECT_FALSE(Active("LevelLock" + n));
        EXPECT_TRUE(world.Made("Level" + n).Get<pv::Button>()->IsInteractable());
    }
    EXPECT_FALSE(Active("Mission0")); // not mission based: the missions stay as they are
}

TEST_F(LevelSelectionTest, MissionModeSwapsTheListForAContainerAndBackLaysItOutAgain) {
    grid->IsMissionBased = true;
    grid->GetGameObject().Activate();
    for (int m = 0; m < 3; ++m) {
        EXPECT_TRUE(Active("Mission" + std::to_string(m)));
        EXPECT_FALSE(Active("Container" + std::to_string(m)));
    }
    // Differs from the mission picked below on purpose: the event expected at the end is
    // Mission_5, so its number comes from this index and not from the argument 2.
    GlobalScripts::CurrLevelIndex = 5;
    world.Mark();
    grid->SelectMission(2);
    EXPECT_TRUE(Active("Container2"));
    EXPECT_FALSE(Active("Container1"));
    for (int m = 0; m < 3; ++m) EXPECT_FALSE(Active("Mission" + std::to_string(m)));
    EXPECT_TRUE(Active("BackMissions"));
    EXPECT_FALSE(Active("BackMain"));
    grid->OnBackToMissions();
    for (int m = 0; m < 3; ++m) {
        EXPECT_TRUE(Active("Mission" + std::to_string(m)));
        EXPECT_FALSE(Active("Container" + std::to_string(m)));
    }
    EXPECT_EQ(world.Events(), (Lines{"Mission_5", "MainMenuLevels_Back"}));
}

// The gameplay scene plays the stored "selectedlevel"; the grid's choice must reach it.
TEST_F(LevelSelectionTest, SelectingALevelStoresItForTheGameplaySceneAndStartsTheLoad) {
    // An old value other than 3, so the check below can't pass on what was already stored.
    world.store.SetInt("selectedlevel", 2);
    grid->GetGameObject().Activate();
    world.Mark();
    grid->SelectLevel(3);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);
    EXPECT_EQ(world.store.GetInt("selectedlevel", -1), 3);
    // The panel going off shows that the choice reached the menu; no frame runs here, so the load
    // itself is not followed further.
    EXPECT_FALSE(Active("MainMenuPanel"));
    EXPECT_EQ(world.Events(), (Lines{"Level_3"}));
}

} // namespace
