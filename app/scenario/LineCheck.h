#pragma once
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioLine.h"

namespace pv::app {

/// Argument checks shared by the command parsers; each throws a malformed ScenarioError that names
/// the argument and what it should be.
class LineCheck {
public:
    /// A whole number of at least `minimum`.
    static void Int(const ScenarioLine& line, std::size_t i, std::string_view what, int minimum = 0);
    /// A number (int or float) of at least `minimum`.
    static void Number(const ScenarioLine& line, std::size_t i, std::string_view what, double minimum = 0);
    static void Bool(const ScenarioLine& line, std::size_t i, std::string_view what);
    static void OneOf(const ScenarioLine& line, std::size_t i, std::string_view what,
                      std::initializer_list<std::string_view> words);
    /// An optional trailing MAX seconds at position i.
    static void OptionalMax(const ScenarioLine& line, std::size_t i);
};

} // namespace pv::app
