/*
 * Forwards a component's lookups, messages and log lines to its owning object and, through that,
 * to the engine. The owner pointer starts null and is dereferenced unchecked, so a component's
 * constructor must not use these methods.
 */
#include "platform/engine/object/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/object/GameObject.h"

namespace pv {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Engine& Component::GetEngine() const { return owner_->GetEngine(); }
const std::string& Component::Name() const { return owner_->Name(); }

void Component::SendMessage(std::string_view message, const Value& arg) const { owner_->SendMessage(message, arg); }

void Component::LogInfo(std::string_view text) const { GetEngine().GetLog().Info(text); }
void Component::LogWarning(std::string_view text) const { GetEngine().GetLog().Warning(text); }
void Component::LogError(std::string_view text) const { GetEngine().GetLog().Error(text); }

} // namespace pv
