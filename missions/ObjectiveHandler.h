#pragma once
#include <span>
#include <string>
#include <vector>

#include "missions/Level.h"
#include "missions/LevelSetupTable.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pv {
class CharacterMotor;
}
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"

/// Runs the level data of the gameplay scene: starts a level, moves through its objectives with a
/// fade to black between them, and reports success to the gameplay manager. One per gameplay scene.
class ObjectiveHandler : public pv::Behaviour {
public:
    /// The runner of the loaded gameplay scene; set when it is created.
    static pv::Ref<ObjectiveHandler> instance;

    std::vector<Level> AllObjectives; ///< in play order once created
    pv::Ref<pv::Image> toFade;        ///< full-screen image faded between objectives
    int currentLevel = 0;
    bool Started = false; ///< a level runs; the fade only advances while it does
    int Progress = 0;     ///< index of the current objective; the objective count once complete
    int Enemies = 0;      ///< enemies still to kill in the current kill objective
    pv::Ref<pv::Text> lastcheckpointtext;
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;
    std::vector<int> LevelsOrder; ///< value i: the authored index of the level played at index i
    std::vector<Level> AllObjectivesTemp;
    std::vector<pv::Ref<pv::GameObject>> missionobj;
    pv::Ref<pv::Material> WallMAtOriganal;
    pv::Ref<pv::Material> WallMatChnageLevel1;
    pv::Ref<pv::Material> WallMatChnageLevel2;
    pv::Ref<pv::Material> WallMatChnageLevel3;
    pv::Ref<pv::Material> WallMatChnageLevel4;
    pv::Ref<pv::Material> WallMatChnageLevel5;
    pv::Ref<pv::Material> WallMatChnageLevel6;
    pv::Ref<pv::Material> GroundMAtOriganal;
    pv::Ref<pv::Material> GroundMatChnageLevel1;
    pv::Ref<pv::Material> GroundMatChnageLevel2;
    pv::Ref<pv::Material> GroundMatChnageLevel3;
    pv::Ref<pv::Material> GroundMatChnageLevel4;
    pv::Ref<pv::Material> GroundMatChnageLevel5;
    pv::Ref<pv::Material> GroundMatChnageLevel6;
    pv::Ref<pv::Light> directionlight;
    pv::Ref<pv::Transform> Player;
    int w = 0; ///< the weapon put away while the player carries someone

    void OnStart() override;
    void OnFrame() override;

    /// Switches objective 0's scene objects on and off before the intro; spawns nothing.
    void PreObjective();
    /// Starts the level at the end of its intro: objective 0's enemies, the level's look and tuning.
    void InitObjeiveMech();
    /// Moves the player (if any) to the position of `Position`; the player's rotation stays.
    void SwitchPlayerPosition(const pv::Ref<pv::Transform>& Position);

    /// Ends the current objective (checkpoint, destroyed mission object, scripted advance).
    void Progressed();
    /// Counts the death of an enemy for the current kill objective.
    void EnemyKilled();
    /// The per-level extra steps, run right after Progress grew.
    void level_caseScenerio();
    void FadingIn();
    void FadingOut();
    /// Swaps the objectives while the screen is black.
    void OutOfViewProcess();
    /// Flashes the highlight panel: on after 3 s, off after 8 s. The text is not shown.
    void checklastobjective(std::string text);
    /// Shows `settext` in the highlight panel: on after 0.1 s, off after 3 s.
    void settextontext(std::string settext);
    void settextontext();
    void on_highlightedtext();
    void off_highlightedtext();
    /// Hide and show the current kill objective's marked objects.
    void Pauseenemies();
    void Resumeenemies();

    static void Bind(pv::ClassBuilder<ObjectiveHandler>& c);

protected:
    void OnCreate() override;

private:
    std::span<Objective> RunningObjectives();
    bool IsLevelComplete();
    void AdvanceObjective();
    void StartFade();
    void ReportSuccess();
    void RemoveMarkedObjects(Objective& objective);
    void SpawnObjects(Objective& objective, const EnemySpawnValues& values);
    void ApplyLevelSetup(Objective& first);
    void ApplyLook(int look);
    void ApplyOverrides(Objective& objective, std::span<const EnemyOverride> overrides);
    void ApplyLists(const Objective& objective);
    void SwitchCarry(ObjectiveTypes left);
    void SetCarry(bool carry);
    void SelectWeapon(int index);
    int CurrentWeapon();
    pv::CharacterMotor& PlayerMotor() const;
    void HideObjectiveEntry(int entry);
    void SetMarkedEnemiesActive(bool active);
    float FadeAlpha() const;
    void SetFadeAlpha(float alpha);
};
