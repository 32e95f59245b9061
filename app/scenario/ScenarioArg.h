#pragma once
#include <string>

#include "platform/engine/reflection/Value.h"

namespace pv::app {

/// One argument of a scenario line: the text as written (quotes and escapes resolved) and its type.
/// Unquoted `true`/`false` are bools, an integer literal is an int, a number with a point or an
/// exponent is a float; anything else, and anything quoted, is text.
struct ScenarioArg {
    std::string text;
    Value value;
    bool quoted = false;

    bool IsInt() const { return std::holds_alternative<int>(value); }
    bool IsFloat() const { return std::holds_alternative<float>(value); }
    bool IsNumber() const { return IsInt() || IsFloat(); }
    bool IsBool() const { return std::holds_alternative<bool>(value); }
    bool IsText() const { return std::holds_alternative<std::string>(value); }
    double Number() const {
        double d = 0;
        TryGetNumber(value, d);
        return d;
    }
};

} // namespace pv::app
