#pragma once
#include <string>

#include "platform/engine/object/Component.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/engine/reflection/EnumTable.h"
#include "platform/engine/reflection/Value.h"

namespace pv {

/// Which of a binding's authored arguments the operation receives.
enum class ClickArgument { None = 0, Int = 1, Float = 2, Text = 3, Bool = 4 };
/// The names scene files and scenarios use.
inline constexpr EnumEntry<ClickArgument> kClickArgumentNames[] = {{"None", ClickArgument::None},
                                                                   {"Int", ClickArgument::Int},
                                                                   {"Float", ClickArgument::Float},
                                                                   {"Text", ClickArgument::Text},
                                                                   {"Bool", ClickArgument::Bool}};

/// One operation a button's click calls, as authored in the scene: a bound operation of a
/// component, or "SetActive" on an object.
struct ClickBinding {
    Ref<GameObject> target{}; ///< used when no component is given
    Ref<Component> component{};
    std::string operation{};
    ClickArgument argument = ClickArgument::None;
    int intArgument = 0;
    float floatArgument = 0;
    std::string textArgument{};
    bool boolArgument = false;

    /// The authored argument as the value the operation receives.
    Value ArgumentValue() const;

    static void Bind(ClassBuilder<ClickBinding>& c);
};

} // namespace pv
