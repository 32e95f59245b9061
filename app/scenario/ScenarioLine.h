#pragma once
#include <string>
#include <vector>

#include "app/scenario/ScenarioArg.h"

namespace pv::app {

/// One command line of a script: where it is, the command's name ("frames", "expect field") and the
/// arguments after the name.
struct ScenarioLine {
    std::string file;
    int number = 0;
    std::string source; ///< the line as written, for traces
    std::string command;
    std::vector<ScenarioArg> args;

    std::string Location() const { return file + ":" + std::to_string(number); }
    std::size_t Count() const { return args.size(); }
    const ScenarioArg& Arg(std::size_t i) const { return args.at(i); }
    bool Has(std::size_t i) const { return i < args.size(); }
};

} // namespace pv::app
