/*
 * Stores an animator's named parameters and gives typed access to them. Each value lives in a Slot
 * as a float tagged with its declared type, and the setters and getters go through Find, which
 * checks that type. The slots are filled from parameters on first use. A failed lookup makes
 * setters do nothing and getters return false or 0.
 */
#include "platform/engine/animation/Animator.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace pv {

namespace {
const char* KindName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
} // namespace

// Returns every parameter to its default and drops what was set since. Edits to parameters made
// after the slots were filled take effect only through this call.
void Animator::ResetParameters() {
    values_.clear();
    for (const AnimatorParameter& p : parameters) {
        Slot slot{p.type};
        switch (p.type) {
        case AnimatorParameterType::Float: slot.number = p.defaultFloat; break;
        case AnimatorParameterType::Int: slot.number = static_cast<float>(p.defaultInt); break;
        case AnimatorParameterType::Bool: slot.number = p.defaultBool ? 1.0f : 0.0f; break;
        case AnimatorParameterType::Trigger: slot.number = 0; break;
        }
        // emplace does not overwrite, so of two parameters with the same name the first counts.
        values_.emplace(p.name, slot);
    }
}

// Returns the slot when the name exists with a matching type, else null after a warning. The
// pointer is valid only until the next ResetParameters, which clears the map.
Animator::Slot* Animator::Find(const std::string& name, AnimatorParameterType type) const {
    // An empty map beside declared parameters means the slots were not filled yet.
    if (values_.empty() && !parameters.empty()) const_cast<Animator*>(this)->ResetParameters();
    auto it = values_.find(name);
    // Bools and triggers read and write each other, as flags.
    auto isFlag = [](AnimatorParameterType t) {
        return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
    };
    // SetBool therefore works on a trigger and SetTrigger on a bool, while Float and Int do not
    // mix: GetFloat on an int parameter warns and gives 0.
    if (it != values_.end() && (it->second.type == type || (isFlag(type) && isFlag(it->second.type))))
        return &it->second;
    // insert reports true only the first time, so a name is warned about once, even if a later
    // call fails on it for another reason. This keeps a call repeated each frame from flooding the
    // log.
    if (warned_.insert(name).second) {
        const std::string problem =
            it == values_.end() ? "does not exist"
                                : std::string("is a ") + KindName(it->second.type) + ", not a " + KindName(type);
        GetEngine().GetLog().Warning("Animator on '" + Name() + "': parameter '" + name + "' " + problem);
    }
    return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Slot* s = Find(name, AnimatorParameterType::Bool)) s->number = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const Slot* s = Find(name, AnimatorParameterType::Bool);
    return s && s->number != 0;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Slot* s = Find(name, AnimatorParameterType::Int)) s->number = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const Slot* s = Find(name, AnimatorParameterType::Int);
    // Ints are kept in a float slot, which holds them exactly up to 16777216 in magnitude.
    return s ? static_cast<int>(std::lround(s->number)) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Slot* s = Find(name, AnimatorParameterType::Float)) s->number = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Slot* s = Find(name, AnimatorParameterType::Float);
    return s ? s->number : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
    if (Slot* s = Find(name, AnimatorParameterType::Trigger)) s->number = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Slot* s = Find(name, AnimatorParameterType::Trigger)) s->number = 0;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const Slot* s = Find(name, AnimatorParameterType::Trigger);
    return s && s->number != 0;
}
// Reads and clears in one step, so one SetTrigger gives true once; setting it twice before this
// call still counts once. On a bool parameter it clears the flag in the same way.
bool Animator::ConsumeTrigger(const std::string& name) {
    Slot* s = Find(name, AnimatorParameterType::Trigger);
    if (!s || s->number == 0) return false;
    s->number = 0;
    return true;
}
// Asks the map directly instead of using Find, so a missing name causes no warning and the type
// does not matter.
bool Animator::HasParameter(const std::string& name) const {
    if (values_.empty() && !parameters.empty()) const_cast<Animator*>(this)->ResetParameters();
    return values_.contains(name);
}

void Animator::Bind(ClassBuilder<Animator>& c) {
    c.Field("parameters", &Animator::parameters)
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Method("SetTrigger", &Animator::SetTrigger);
}

} // namespace pv
