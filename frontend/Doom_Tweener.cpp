/*
 * Plays the menu entrance as two timelines started together: delayed tweens move the objects while
 * a coroutine waits and plays the sounds. They are matched only by their numbers, so a changed
 * delay in one needs the same change in the other. The play button chains a second, endless tween
 * when its first one completes. The loading circle is separate: an endless fill tween whose step
 * callback flips the direction and starts a colour change.
 */
#include "frontend/Doom_Tweener.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr float kCircleSeconds = 1.5f;
constexpr pv::Vec2 kFinalPlace{0, 0};
} // namespace

void Doom_Tweener::Bind(pv::ClassBuilder<Doom_Tweener>& c) {
    c.Field("ImageCircle", &Doom_Tweener::ImageCircle)
        .Field("OnStart", &Doom_Tweener::circleOnStart)
        .Field("OnMainMenu", &Doom_Tweener::OnMainMenu)
        .Field("Play", &Doom_Tweener::Play)
        .Field("RateUs", &Doom_Tweener::RateUs)
        .Field("MoreApp", &Doom_Tweener::MoreApp)
        .Field("PrivacyPolicy", &Doom_Tweener::PrivacyPolicy)
        .Field("SelectPlayer", &Doom_Tweener::SelectPlayer)
        .Field("Name", &Doom_Tweener::Name)
        .Field("source", &Doom_Tweener::source)
        .Field("source1", &Doom_Tweener::source1)
        .Field("source2", &Doom_Tweener::source2)
        .Method("LodingCircle", &Doom_Tweener::LodingCircle);
}

pv::TweenManager& Doom_Tweener::Tweens() const {
    return pv::Required(GetEngine().Service<pv::TweenManager>(), "the tween service");
}

void Doom_Tweener::OnStart() { StartRoutine(Entrance()); }

pv::Routine Doom_Tweener::Entrance() {
    if (circleOnStart && ImageCircle) LodingCircle();
    // Away from the main menu the routine starts no tweens and plays no sounds.
    if (!OnMainMenu) {
        co_await pv::WaitSeconds{1};
        co_return;
    }
    // Started before the first wait, so that tween delays and sound waits count from the same
    // moment.
    StartEntranceTweens();
    // The clicks fall on the title, the four slides, then the play button's bounce.
    co_await pv::WaitSeconds{1};
    source->Play();
    co_await pv::WaitSeconds{1};
    source->Play();
    // These clicks come at 2.5, 3 and 3.5 s, the delays of MoreApp, PrivacyPolicy and
    // SelectPlayer; the one before the loop, at 2 s, belongs to RateUs.
    for (int slide = 0; slide < 3; ++slide) {
        co_await pv::WaitSeconds{0.5f};
        source->Play();
    }
    // Brings the routine to 5 s, when the play button's delay ends and its move begins.
    co_await pv::WaitSeconds{1.5f};
    source1->Play();
    co_await pv::WaitSeconds{0.5f};
    source2->Play();
    co_await pv::WaitSeconds{1};
}

void Doom_Tweener::StartEntranceTweens() {
    pv::TweenManager& tweens = Tweens();
    if (Play) {
        // The callback runs about 7 s later (5 s delay, 2 s move), when this behaviour may be
        // gone; hence the reference that is tested before use.
        pv::Ref<Doom_Tweener> self(this);
        tweens
            .ToAnchoredPosition(pv::Required(Play->Get<pv::RectTransform>(), "the play button's rect"), kFinalPlace, 2)
            ->SetDelay(5)
            .SetEase(pv::Ease::OutBounce)
            .SetOwner(GetGameObject())
            .OnComplete([self] {
                if (self) self->PulsePlayButton();
            });
    }
    if (Name) tweens.ToScale(Name->GetTransform(), {1, 1, 0}, 1)->SetDelay(1).SetOwner(GetGameObject());
    SlideIn(RateUs, 2, 0.5f);
    SlideIn(MoreApp, 2.5f, 0.5f);
    SlideIn(PrivacyPolicy, 3, 0.5f);
    SlideIn(SelectPlayer, 3.5f, 0.5f);
}

void Doom_Tweener::SlideIn(const pv::Ref<pv::GameObject>& button, float delay, float seconds) {
    // A menu may leave a button unset; its slide is skipped, but its click in Entrance still
    // plays.
    if (!button) return;
    pv::RectTransform& rect = pv::Required(button->Get<pv::RectTransform>(), "a menu button's rect");
    Tweens().ToAnchoredPosition(rect, kFinalPlace, seconds)->SetDelay(delay).SetOwner(GetGameObject());
}

// Reached from the completion of the play button's move, so `Play` was set when that tween began.
// Half a second out and half a second back give one beat per second.
void Doom_Tweener::PulsePlayButton() {
    Tweens()
        .ToScale(Play->GetTransform(), {1.2f, 1.2f, 0}, 0.5f)
        ->SetLoops(-1, pv::LoopType::Yoyo)
        .SetOwner(GetGameObject());
}

void Doom_Tweener::LodingCircle() {
    if (!ImageCircle) return;
    pv::Ref<Doom_Tweener> self(this);
    // The fill runs to 0 in 1.5 s and back in the next 1.5 s, without end. The step callback fires
    // after each pass, not once at the finish.
    Tweens()
        .ToFillAmount(*ImageCircle, 0, kCircleSeconds)
        ->SetEase(pv::Ease::Linear)
        .SetLoops(-1, pv::LoopType::Yoyo)
        .SetOwner(GetGameObject())
        .OnStepComplete([self] {
            if (self) self->OnCircleStep();
        });
}

// Each pass of the circle runs the other way round, in a new colour.
void Doom_Tweener::OnCircleStep() {
    pv::Image& circle = *ImageCircle;
    circle.SetFillClockwise(!circle.FillClockwise());
    // Lasts exactly one pass, so the colour arrives as the next step picks another.
    Tweens().ToColor(circle, RandomColor(), kCircleSeconds)->SetEase(pv::Ease::Linear).SetOwner(GetGameObject());
}

// Takes three draws from the engine's generator, red first. Alpha is fixed at 1, so the circle
// stays opaque.
pv::Color Doom_Tweener::RandomColor() {
    pv::Random& random = GetEngine().GetRandom();
    const float r = random.Range(0, 1);
    const float g = random.Range(0, 1);
    const float b = random.Range(0, 1);
    return {r, g, b, 1};
}
