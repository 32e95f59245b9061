#pragma once
#include <stdexcept>
#include <string>

#include "platform/engine/QuotedText.h"

namespace pv::app {

/// Exit statuses of a headless run.
enum ExitStatus : int {
    kExitPassed = 0,   ///< every line held
    kExitFailed = 1,   ///< an expectation or an until-condition did not hold
    kExitUnusable = 2, ///< a line cannot be parsed or run: syntax, unknown name, missing service, bad setup
};

/// Stops a run: the line it came from is prefixed by the runner ("<file>:<line>: <message>").
/// The message is one line whatever texts of the script or the scene went into it: control
/// characters are escaped when the error is made (QuotedText::Escaped), a NUL byte too.
class ScenarioError : public std::runtime_error {
public:
    ScenarioError(ExitStatus status, const std::string& message)
        : std::runtime_error(QuotedText::Escaped(message)), status_(status) {}
    ScenarioError(const std::string& expected, const std::string& found)
        : std::runtime_error(QuotedText::Escaped("expected " + expected + ", found " + found)), status_(kExitFailed),
          expected_(QuotedText::Escaped(expected)), found_(QuotedText::Escaped(found)) {}

    ExitStatus Status() const { return status_; }
    /// The same error with its place in front: "<file>:<line>: <message>".
    ScenarioError At(const std::string& location) const { return {status_, location + ": " + what()}; }
    /// The two halves of a failed check.
    const std::string& Expected() const { return expected_; }
    const std::string& Found() const { return found_; }

    /// A check that did not hold: "expected <expected>, found <found>" (exit 1).
    static ScenarioError Failed(const std::string& expected, const std::string& found) { return {expected, found}; }
    /// A line that cannot be understood or run as written (exit 2).
    static ScenarioError Malformed(const std::string& what) { return {kExitUnusable, what}; }
    /// A command whose service or handler is not part of this build yet (exit 2).
    static ScenarioError Unavailable(const std::string& command) {
        return {kExitUnusable, "not available: " + command};
    }

private:
    ExitStatus status_;
    std::string expected_;
    std::string found_;
};

} // namespace pv::app
