#pragma once
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioLine.h"

namespace pv::app {

/// Argument checks shared by the command parsers; each throws a malformed ScenarioError that names
/// the argument and what it should be.
class LineCheck {
public:
    /// The minimum that lets any number pass (pointer positions, movements).
    static constexpr double kAnyNumber = -std::numeric_limits<double>::max();

    /// A whole number of at least `minimum`.
    static void Int(const ScenarioLine& line, std::size_t i, std::string_view what, int minimum = 0);
    /// A number (int or float) of at least `minimum`.
    static void Number(const ScenarioLine& line, std::size_t i, std::string_view what, double minimum = 0);
    static void Bool(const ScenarioLine& line, std::size_t i, std::string_view what);
    static void OneOf(const ScenarioLine& line, std::size_t i, std::string_view what,
                      std::initializer_list<std::string_view> words);
    /// An optional trailing MAX seconds at position i.
    static void OptionalMax(const ScenarioLine& line, std::size_t i);
    /// The MAX seconds of an `until-...` line at position i, else the default of 60.
    static double MaxSeconds(const ScenarioLine& line, std::size_t i);
};

} // namespace pv::app
