#include "platform/ui/Button.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/engine/Engine.h"

namespace pv {

bool Button::Click() {
    if (!CanClick()) return false;
    // Handlers may add or remove handlers, or switch this button off: the click goes on with the
    // handlers it started with.
    const std::vector<ClickBinding> bindings = onClick_;
    const std::vector<Listener> listeners = listeners_;
    for (std::size_t i = 0; i < bindings.size(); ++i) CallBinding(bindings[i], i);
    for (const Listener& listener : listeners) GetEngine().GuardCall(*this, "click listener", listener.call);
    return true;
}

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    const ListenerId id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Button::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::CallBinding(const ClickBinding& binding, std::size_t index) {
    Engine& engine = GetEngine();
    const Value arg = binding.ArgumentValue();
    if (binding.component) {
        engine.Invoke(*binding.component, binding.operation, arg);
        return;
    }
    if (!binding.target) {
        LogWarning(fmt::format("Button on '{}': click binding {} ({}) has no target; skipped", Name(), index,
                               binding.operation));
        return;
    }
    GameObject& target = *binding.target;
    if (binding.operation == "SetActive" && std::holds_alternative<bool>(arg)) {
        engine.Guard("SetActive from a click", [&] { target.SetActive(std::get<bool>(arg)); });
        return;
    }
    if (Component* receiver = FindReceiver(target, binding.operation, arg)) {
        engine.Invoke(*receiver, binding.operation, arg);
        return;
    }
    LogWarning(fmt::format("Button on '{}': no component of '{}' has an operation {} that takes {}; skipped", Name(),
                           target.Name(), binding.operation, TypeNameOf(arg)));
}

Component* Button::FindReceiver(GameObject& target, std::string_view operation, const Value& arg) {
    for (const auto& component : target.Components())
        if (component->Class().FindMethod(operation, arg)) return component.get();
    return nullptr;
}

void Button::Bind(ClassBuilder<Button>& c) {
    c.Field("interactable", &Button::interactable_).Field("onClick", &Button::onClick_);
}

} // namespace pv
