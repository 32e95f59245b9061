#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/animation/AnimatorParameter.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

/// An animation controller's parameters: bool, int, float and trigger values by name, as the
/// controller declares them. Setting or reading a parameter that is not declared, or as the wrong
/// kind, logs a warning (once per name) and changes nothing. A trigger stays set until it is reset
/// or consumed by whoever reacts to it.
class Animator final : public Behaviour {
public:
    std::vector<AnimatorParameter> parameters;
    float speed = 1;
    bool applyRootMotion = false;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    /// Whether the trigger was set; clears it.
    bool ConsumeTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    /// Every value back to its declared default.
    void ResetParameters();

    static void Bind(ClassBuilder<Animator>& c);

protected:
    void OnCreate() override { ResetParameters(); }

private:
    struct Slot {
        AnimatorParameterType type;
        float number = 0; ///< floats, ints (exactly representable here) and flags alike
    };
    Slot* Find(const std::string& name, AnimatorParameterType type) const;

    mutable std::map<std::string, Slot, std::less<>> values_;
    mutable std::set<std::string, std::less<>> warned_;
};

} // namespace pv
