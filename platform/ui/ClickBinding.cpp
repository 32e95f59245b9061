#include "platform/ui/ClickBinding.h"

namespace pv {

Value ClickBinding::ArgumentValue() const {
    switch (argument) {
    case ClickArgument::None: return {};
    case ClickArgument::Int: return intArgument;
    case ClickArgument::Float: return floatArgument;
    case ClickArgument::Text: return textArgument;
    case ClickArgument::Bool: return boolArgument;
    }
    return {};
}

void ClickBinding::Bind(ClassBuilder<ClickBinding>& c) {
    c.Field("target", &ClickBinding::target)
        .Field("component", &ClickBinding::component)
        .Field("operation", &ClickBinding::operation)
        .Field("argument", &ClickBinding::argument)
        .Field("intArgument", &ClickBinding::intArgument)
        .Field("floatArgument", &ClickBinding::floatArgument)
        .Field("textArgument", &ClickBinding::textArgument)
        .Field("boolArgument", &ClickBinding::boolArgument);
}

} // namespace pv
