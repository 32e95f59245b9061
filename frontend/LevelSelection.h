#pragma once
#include <vector>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// The level grid: every level open, optionally grouped behind mission buttons that each open a
/// container of that mission's levels. Pressing a level plays it.
class LevelSelection : public pv::Behaviour {
public:
    /// Level buttons by level index, and their lock markers.
    std::vector<pv::Ref<pv::GameObject>> Levels;
    std::vector<pv::Ref<pv::GameObject>> LevelLocks;
    bool IsMissionBased = false;
    std::vector<pv::Ref<pv::GameObject>> Missions;
    std::vector<pv::Ref<pv::GameObject>> MissionLocks;
    /// Per mission, the container of its level buttons.
    std::vector<pv::Ref<pv::GameObject>> LevelsContainer;
    pv::Ref<pv::GameObject> BackMissions;
    pv::Ref<pv::GameObject> BackMain;

    void Start_();
    void SelectLevel(int index);
    void SelectMission(int index);
    void OnBackToMissions();

    static void Bind(pv::ClassBuilder<LevelSelection>& c);

protected:
    void OnEnable() override;

private:
    void OpenLevels();
    void ShowMissionList();
    static void MakeInteractable(pv::GameObject& button);
};
