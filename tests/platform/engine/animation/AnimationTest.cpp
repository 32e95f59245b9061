/*
 * Steps Animation and Animator components through whole engine frames and reads back their times,
 * flags and log lines. The fixture builds an object with a list of clips; a test then sets speed,
 * time or wrap mode on an AnimationState, calls Play and runs frames. A frame adds 1/60 s of game
 * time, which is where the expected times come from. The Animator test needs no frames, as its
 * parameters change at once.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/render/Register.h"

using namespace pv;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() { InstallMedia(engine); }
    Animation& Player(std::vector<std::pair<std::string, float>> clips) {
        GameObject& go = engine.CreateObject("door");
        // The object stays inactive while its fields are filled, so the component is first enabled
        // with its clip list complete and automatic play off.
        go.SetActive(false);
        auto& player = go.Add<Animation>();
        player.playAutomatically = false;
        for (const auto& [name, length] : clips)
            player.clips.push_back(
                &static_cast<AnimationClip&>(engine.Assets().Add("anims/" + name, AnimationClip::Make(name, length))));
        go.SetActive(true);
        return player;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    Engine engine;
};

TEST_F(AnimationTest, ClipPlayedBackwardsFromItsEndStopsAtTimeZero) {
    Animation& player = Player({{"idle", 1}, {"open", 0.5f}});
    EXPECT_EQ(player.ClipNames(), (std::vector<std::string>{"idle", "open"}));
    AnimationState& open = *player.State("open");
    open.speed = -1;
    // A reverse run ends at time zero, so it has to begin at the clip's end to have anything to
    // play.
    open.time = open.Length();
    ASSERT_TRUE(player.Play("open"));
    // 15 frames of 1/60 s take 0.25 s off the starting 0.5 s.
    Frames(15);
    EXPECT_TRUE(player.IsPlaying("open"));
    EXPECT_NEAR(open.time, 0.25f, 1e-4f);
    // 31 frames in all, one more than the 30 that 0.5 s needs, to absorb rounding. The time is
    // held at exactly 0 and does not go negative.
    Frames(16);
    EXPECT_FALSE(player.IsPlaying("open"));
    EXPECT_EQ(open.time, 0);
}

TEST_F(AnimationTest, ForwardPlayEndsAtTheLengthAndAReverseStartsFromWhereItWas) {
    Animation& player = Player({{"idle", 1}, {"open", 0.5f}});
    AnimationState& open = *player.State("open");
    player.Play("open");
    Frames(12); // 0.2 s in
    // Turned round mid-way: it runs back from where it is.
    open.speed = -1;
    player.Play("open");
    // Six frames back from 0.2 s leave 0.1 s; the ten after that run past the start, and the time
    // stops at 0.
    Frames(6);
    EXPECT_NEAR(open.time, 0.1f, 1e-4f);
    Frames(10);
    EXPECT_EQ(open.time, 0);
    EXPECT_FALSE(player.IsPlaying());

    open.speed = 1;
    player.Play("open");
    // From 0 the clip needs 30 frames; 40 overshoot it. A forward run keeps its time at the length
    // and does not rewind.
    Frames(40);
    EXPECT_EQ(open.time, 0.5f);
    EXPECT_FALSE(player.IsPlaying("open"));
    EXPECT_FALSE(player.Play("missing"));
}

TEST_F(AnimationTest, PlayingOneClipStopsTheOthersAndTimeScaleZeroHoldsThem) {
    Animation& player = Player({{"idle", 1}, {"walk", 1}});
    player.State("walk")->wrapMode = WrapMode::Loop;
    player.Play("idle");
    Frames(3);
    player.Play("walk");
    EXPECT_FALSE(player.IsPlaying("idle"));
    // Being stopped by another clip rewinds the state, although three frames had moved it on.
    EXPECT_EQ(player.State("idle")->time, 0);
    engine.GetClock().SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(player.State("walk")->time, 0);
    engine.GetClock().SetTimeScale(1);
    Frames(90);
    EXPECT_TRUE(player.IsPlaying("walk")); // looping
    // A looping state's time is not wrapped to the clip length: 90 frames give 1.5 s on a clip of
    // 1 s, not 0.5 s.
    EXPECT_NEAR(player.State("walk")->time, 1.5f, 1e-3f);
}

TEST_F(AnimationTest, AnimatorParametersByKindAndUndeclaredOnesWarnOnce) {
    GameObject& go = engine.CreateObject("player");
    go.SetActive(false);
    auto& animator = go.Add<Animator>();
    // After the kind come the starting values as float, int and bool; the getter for the declared
    // kind reads its own, so Weapon starts at 2 and Speed at 0.5.
    animator.parameters = {{"Carry", AnimatorParameterType::Bool, 0, 0, false},
                           {"Weapon", AnimatorParameterType::Int, 0, 2, false},
                           {"Speed", AnimatorParameterType::Float, 0.5f, 0, false},
                           {"Jump", AnimatorParameterType::Trigger, 0, 0, false}};
    go.SetActive(true);

    EXPECT_EQ(animator.GetInteger("Weapon"), 2);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
    animator.SetBool("Carry", true);
    animator.SetInteger("Weapon", 3);
    animator.SetFloat("Speed", 2.5f);
    animator.SetTrigger("Jump");
    EXPECT_TRUE(animator.GetBool("Carry"));
    EXPECT_EQ(animator.GetInteger("Weapon"), 3);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
    // Consuming reports that the trigger was set and clears it in the same call.
    EXPECT_TRUE(animator.ConsumeTrigger("Jump"));
    EXPECT_FALSE(animator.IsTriggerSet("Jump"));

    // Set twice, so that the count below shows one warning for the name and not one for each call.
    animator.SetBool("Crouch", true);
    animator.SetBool("Crouch", true);
    animator.SetFloat("Carry", 1); // the wrong kind
    EXPECT_FALSE(animator.GetBool("Crouch"));
    EXPECT_TRUE(animator.GetBool("Carry"));
    int warnings = 0;
    for (const auto& line : engine.GetLog().Lines())
        if (line.text.find("parameter 'Crouch' does not exist") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(engine.GetLog().Contains("parameter 'Carry' is a bool, not a float"));
}

} // namespace
