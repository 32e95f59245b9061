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
    /// The longest time a line may run frames, wait for or hold (about 11.5 days): frame and step
    /// counts stay exact integers at any frame rate the command line allows.
    static constexpr double kMaxSeconds = 1e6;
    /// The most frames one `frames` line runs: kMaxSeconds at the highest frame rate (1000).
    static constexpr int kMaxFrames = 1'000'000'000;

    /// A whole number of at least `minimum`.
    static void Int(const ScenarioLine& line, std::size_t i, std::string_view what, int minimum = 0);
    /// A number (int or float) of at least `minimum`.
    static void Number(const ScenarioLine& line, std::size_t i, std::string_view what, double minimum = 0);
    static void Bool(const ScenarioLine& line, std::size_t i, std::string_view what);
    static void OneOf(const ScenarioLine& line, std::size_t i, std::string_view what,
                      std::initializer_list<std::string_view> words);
    /// A frame count: a whole number from 0 to kMaxFrames.
    static void Frames(const ScenarioLine& line, std::size_t i, std::string_view what);
    /// A time: a number of seconds from 0 to kMaxSeconds.
    static void Seconds(const ScenarioLine& line, std::size_t i, std::string_view what);
    /// An optional trailing MAX seconds at position i.
    static void OptionalMax(const ScenarioLine& line, std::size_t i);
    /// The MAX seconds of an `until-...` line at position i, else the default of 60.
    static double MaxSeconds(const ScenarioLine& line, std::size_t i);
};

} // namespace pv::app
