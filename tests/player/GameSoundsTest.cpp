#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerRun.h"
#include "app/HeadlessRunner.h"
#include "app/scenario/Target.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/RecordingAudioBackend.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Transform.h"

using namespace pv;
using namespace pv::app;

namespace {

struct Heard {
    std::vector<AudioEvent> events;
    Vec3 player{0, 0, 0}; ///< where the player stood when he fired
    Vec3 tank{0, 0, 0};
};

// Level 1 of the gameplay scene, headless, with the recording backend that stands in for the
// window's sound: the player fires a burst through his controls, the guards fire back, then the
// player's weapon deals the tank its 500 hit points and the explosion handler blows it up.
Heard PlayLevelOne() {
    RunSettings settings;
    settings.dataDir = PVGAME_TEST_DIR "/..";
    settings.userDir = (pv::test::ScratchFolder("sounds") / "user").string();
    settings.scene = "PV_GamePlay";
    std::ostringstream err;
    HeadlessRunner runner(settings, err);
    const std::string script = "pref-set selectedlevel int 1\n"
                               "wait 12\n"
                               "click Play\n"
                               "hold PointerPrimary 0.5\n"
                               "wait 4\n"
                               "damage \"Tank 1\" 500\n"
                               "expect active \"Tank 1\" false\n"
                               "frames 1\n";
    EXPECT_EQ(runner.RunText(script, "sounds.scn"), kExitPassed) << err.str();
    Engine& engine = runner.GetEngine();
    const auto* recorded = engine.Service<RecordingAudioBackend>();
    if (!recorded) {
        ADD_FAILURE() << "the headless run has no recording audio backend";
        return {};
    }
    Heard heard{recorded->Events()};
    if (GameObject* player = Target::Parse("@Player").Find(engine)) heard.player = player->GetTransform().Position();
    if (GameObject* tank = Target::Parse("Tank 1").Find(engine)) heard.tank = tank->GetTransform().Position();
    return heard;
}

bool IsOf(const AudioEvent& e, AudioEvent::Kind kind, const std::string& clip) {
    return e.kind == kind && e.clip.find(clip) != std::string::npos;
}

std::string Listed(const std::vector<AudioEvent>& events) {
    std::string out;
    for (const AudioEvent& e : events)
        out += "\n  frame " + std::to_string(e.frame) + ": " + e.clip + " on '" + e.source + "' at (" +
               std::to_string(e.position.x) + ", " + std::to_string(e.position.y) + ", " +
               std::to_string(e.position.z) + ")";
    return out;
}

} // namespace

// What a player of level 1 hears: the music under the level, his own gunshots where he stands, the
// guards' where they stand, a hit on the tank's steel where the tank is, and its explosion on the
// gameplay manager's source, as the explosion handler plays it.
TEST(GameSounds, LevelOneIsHeardShotByShot) {
    const Heard heard = PlayLevelOne();
    const auto& events = heard.events;
    const auto count = [&](auto&& matches) { return std::count_if(events.begin(), events.end(), matches); };

    EXPECT_EQ(count([](const AudioEvent& e) {
                  return IsOf(e, AudioEvent::Kind::Play, "gameplay_music") && e.source == "Main Camera" && e.loop;
              }),
              1)
        << "the music, looping on the main camera" << Listed(events);

    const Vec3 shoulder = heard.player + Vec3{0, 1.5f, 0};
    const auto shots = [&](bool near) {
        return count([&](const AudioEvent& e) {
            return IsOf(e, AudioEvent::Kind::AtPoint, "gunshot") &&
                   (glm::distance(e.position, shoulder) < 0.5f) == near;
        });
    };
    // The rifle fires every 0.15 s: the half-second burst is four shots or so.
    EXPECT_GE(shots(true), 3) << "the player's own shots, at his shoulder" << Listed(events);
    EXPECT_GE(shots(false), 1) << "the guards' shots, where they stand" << Listed(events);

    EXPECT_EQ(count([&](const AudioEvent& e) {
                  return IsOf(e, AudioEvent::Kind::AtPoint, "hit_metal") &&
                         glm::distance(e.position, heard.tank) < 0.1f;
              }),
              1)
        << "one hit on the tank, where it stands" << Listed(events);
    EXPECT_EQ(count([](const AudioEvent& e) {
                  return IsOf(e, AudioEvent::Kind::OneShot, "explosion") && e.source == "GameManager";
              }),
              1)
        << "the explosion, on the source of the object tagged UI" << Listed(events);
}
