#pragma once
#include <string>

#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/engine/reflection/EnumTable.h"

namespace pv {

/// The kinds of animation-controller parameters; the values are the ones scene data authors.
enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
/// The names scene files and scenarios use.
inline constexpr EnumEntry<AnimatorParameterType> kAnimatorParameterTypeNames[] = {
    {"Float", AnimatorParameterType::Float},
    {"Int", AnimatorParameterType::Int},
    {"Bool", AnimatorParameterType::Bool},
    {"Trigger", AnimatorParameterType::Trigger}};

/// One declared parameter of an Animator, with its starting value.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    static void Bind(ClassBuilder<AnimatorParameter>& c) {
        c.Field("name", &AnimatorParameter::name)
            .Field("type", &AnimatorParameter::type)
            .Field("defaultFloat", &AnimatorParameter::defaultFloat)
            .Field("defaultInt", &AnimatorParameter::defaultInt)
            .Field("defaultBool", &AnimatorParameter::defaultBool);
    }
};

} // namespace pv
