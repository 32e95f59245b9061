#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/ui/ClickBinding.h"

namespace pv {

/// A clickable UI control. A click calls the scene's bindings in their authored order, then the
/// listeners added in code in the order they were added, each under the engine's catch, so one
/// failing handler does not stop the others.
class Button final : public Behaviour {
public:
    using ListenerId = int;

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    /// Active, enabled and interactable: a pointer or a scenario may click it.
    bool CanClick() const { return interactable_ && IsActiveAndEnabled(); }

    /// Clicks the button if it can be clicked; returns whether it was. Used by the pointer (through
    /// UiHitTest) and by the scenario command `click`.
    bool Click();

    /// Adds a listener called on every click after the bindings; the id removes it again.
    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    std::span<const ClickBinding> Bindings() const { return onClick_; }
    void AddBinding(ClickBinding binding) { onClick_.push_back(std::move(binding)); }

    static void Bind(ClassBuilder<Button>& c);

private:
    struct Listener {
        ListenerId id;
        std::function<void()> call;
    };

    void CallBinding(const ClickBinding& binding, std::size_t index);
    static Component* FindReceiver(GameObject& target, std::string_view operation, const Value& arg);

    bool interactable_ = true;
    std::vector<ClickBinding> onClick_;
    std::vector<Listener> listeners_;
    ListenerId nextListenerId_ = 1;
};

} // namespace pv
