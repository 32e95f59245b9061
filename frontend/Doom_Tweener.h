#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {
class AudioSource;
class Image;
class TweenManager;
} // namespace pv

/// The main menu's entrance (buttons sliding in one after another, a bouncing then pulsing play
/// button, a title that grows in) with its sound sequence, and the endless loading circle.
class Doom_Tweener : public pv::Behaviour {
public:
    /// The loading circle, a radially filled image; may be absent.
    pv::Ref<pv::Image> ImageCircle;
    /// Scene field "OnStart": start the loading circle when the behaviour starts. (A C++ member
    /// cannot share the name of the start callback.)
    bool circleOnStart = false;
    bool OnMainMenu = false;
    pv::Ref<pv::GameObject> Play;
    pv::Ref<pv::GameObject> RateUs;
    pv::Ref<pv::GameObject> MoreApp;
    pv::Ref<pv::GameObject> PrivacyPolicy;
    pv::Ref<pv::GameObject> SelectPlayer;
    pv::Ref<pv::GameObject> Name;
    pv::Ref<pv::AudioSource> source;
    pv::Ref<pv::AudioSource> source1;
    pv::Ref<pv::AudioSource> source2;

    void OnStart() override;
    /// Starts a loading circle on ImageCircle (another one, if one runs already).
    void LodingCircle();
    pv::Color RandomColor();

    static void Bind(pv::ClassBuilder<Doom_Tweener>& c);

private:
    pv::Routine Entrance();
    void StartEntranceTweens();
    void SlideIn(const pv::Ref<pv::GameObject>& button, float delay, float seconds);
    void PulsePlayButton();
    void OnCircleStep();
    pv::TweenManager& Tweens() const;
};
