#pragma once
#include <string>
#include <vector>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/ui/Text.h"

class ObjectiveHandler;

/// Starts the chosen level of the gameplay scene: takes it from the saved selection, keeps the
/// per-level roots in play order, shows the mission statement and switches the level's intro and
/// enemies on. One per gameplay scene, on the same object as the objective runner and before it.
class MissionController : public pv::Behaviour {
public:
    /// The controller of the loaded gameplay scene; set when it is created.
    static pv::Ref<MissionController> instance;

    pv::Ref<ObjectiveHandler> MH;
    std::vector<pv::Ref<pv::GameObject>> EnemyinLevels; ///< per level: root of its pre-placed enemies
    std::vector<pv::Ref<pv::GameObject>> IntroLevels;   ///< per level: the object with its LevelIntro
    pv::Ref<pv::GameObject> Player;
    std::vector<std::string> Levels; ///< per level: the mission statement
    pv::Ref<pv::Text> missionstatement;
    pv::Ref<pv::GameObject> position;
    pv::Ref<pv::GameObject> camra;
    pv::Ref<pv::GameObject> DummyCamera; ///< switched off every frame

    void OnStart() override;
    void OnFrame() override;

    /// Shows the running level's mission statement.
    void selectlevelstart();
    /// Switches the previous level's intro off and this level's on, and prepares objective 0.
    void selectlevelIntro();
    /// Switches the running level's enemy group on.
    void selectlevel();
    /// A praise line for the success dialog; `Mission` does not change it.
    std::string GetMissionText(int Mission);

    static void Bind(pv::ClassBuilder<MissionController>& c);

protected:
    void OnCreate() override;

private:
    void TakeSelectedLevel();
    template <class T>
    void PutInPlayOrder(std::vector<T>& perLevel, const char* name);
};
