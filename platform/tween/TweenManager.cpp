/*
 * Creates tweens for image, rect and transform values and moves them once per frame. The To
 * methods wrap a getter and a setter in a TweenTarget, and Start gives the tween the current clock
 * time and adds it to tweens_. OnAfterFrameSteps updates them all against one time and is the only
 * place that removes entries, so an ended tween stays listed until that pass. The caller shares
 * ownership, and its handle may outlive the entry.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// Only the inline accessors of the UI types are used here, so this library needs none of the UI
// library's compiled code.

namespace pv {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// A target of component C whose value of type V is read by `get` and written by `set`.
template <class V, class C, class Get, class Set>
TweenTarget ValueTarget(C& component, V end, Get get, Set set, std::string description) {
    // Shared, because captureStart writes the value and apply, a separate callable, reads it.
    // captureStart must therefore run before the first apply.
    auto start = std::make_shared<V>();
    // The lambdas dereference this without a test, so whoever calls them must know that the
    // component is still alive.
    Ref<C> ref(component);
    TweenTarget target;
    target.component = Ref<Object>(static_cast<Object&>(component));
    target.object = component.GetGameObject();
    target.captureStart = [ref, start, get] { *start = get(*ref); };
    target.apply = [ref, start, end, set](float t) { set(*ref, Lerp(*start, end, t)); };
    target.description = std::move(description);
    return target;
}

// Runs when the tween is made, so error lines show the name the object had then.
std::string Describe(const char* what, const Component& component) {
    return fmt::format("{} of '{}'", what, component.GetGameObject().Name());
}

} // namespace

std::shared_ptr<Tween> TweenManager::ToColor(Image& image, Color to, float duration) {
    return Start(ValueTarget(
                     image, to, [](Image& i) { return i.GetColor(); }, [](Image& i, Color c) { i.SetColor(c); },
                     Describe("colour", image)),
                 duration);
}

std::shared_ptr<Tween> TweenManager::ToFillAmount(Image& image, float to, float duration) {
    return Start(ValueTarget(
                     image, to, [](Image& i) { return i.FillAmount(); }, [](Image& i, float f) { i.SetFillAmount(f); },
                     Describe("fill amount", image)),
                 duration);
}

std::shared_ptr<Tween> TweenManager::ToAnchoredPosition(RectTransform& rect, Vec2 to, float duration) {
    return Start(ValueTarget(
                     rect, to, [](RectTransform& r) { return r.AnchoredPosition(); },
                     [](RectTransform& r, Vec2 p) { r.SetAnchoredPosition(p); }, Describe("anchored position", rect)),
                 duration);
}

std::shared_ptr<Tween> TweenManager::ToScale(Transform& transform, Vec3 to, float duration) {
    return Start(ValueTarget(
                     transform, to, [](Transform& t) { return t.LocalScale(); },
                     [](Transform& t, Vec3 s) { t.SetLocalScale(s); }, Describe("scale", transform)),
                 duration);
}

std::shared_ptr<Tween> TweenManager::Start(TweenTarget target, float duration) {
    // The tween measures its first update from this time, so nothing that passed before the call
    // counts.
    auto tween = std::make_shared<Tween>(std::move(target), duration, engine_.GetClock().Time());
    tweens_.push_back(tween);
    return tween;
}

int TweenManager::KillTweensOf(const GameObject& object) {
    int killed = 0;
    for (const auto& tween : tweens_)
        if (tween->IsAlive() && tween->Involves(object)) {
            // Only marked, not erased: a callback may call this during OnAfterFrameSteps, where
            // erasing would shift the entries under its index.
            tween->Kill();
            ++killed;
        }
    return killed;
}

std::size_t TweenManager::AliveCount() const {
    // Counted rather than taken from the size, since ended tweens stay in the list until the next
    // pass.
    return static_cast<std::size_t>(std::ranges::count_if(tweens_, [](const auto& t) { return t->IsAlive(); }));
}

void TweenManager::OnAfterFrameSteps() {
    const double now = engine_.GetClock().Time();
    // Tweens started by callbacks during this loop join it from the next frame.
    const std::size_t count = tweens_.size();
    // An index stays usable when a callback starts a tween and the vector reallocates; an iterator
    // would not.
    for (std::size_t i = 0; i < count; ++i) {
        // The copy holds the tween for the whole of Update, whatever its callbacks do to the
        // vector.
        const std::shared_ptr<Tween> tween = tweens_[i];
        tween->Update(now, engine_);
    }
    // Done after the loop so that no entry is skipped. Tweens added during the pass are kept as
    // long as they are alive.
    std::erase_if(tweens_, [](const auto& t) { return !t->IsAlive(); });
}

} // namespace pv
