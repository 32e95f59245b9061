#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/MemoryFigures.h"
#include "app/ProcessStatics.h"
#include "app/scenario/RunSettings.h"

namespace pv::app {

/// `pvgame soak`: plays the scripts one after the other, round after round, in this process, each
/// in a fresh engine with a fresh user folder and the process-wide state of a new process. One
/// line per round gives the memory after it. It fails (1) when a script does not end as its
/// header expects, when an error line the game's documents do not give was written, or when the
/// allocator's bytes in use or the peak resident set after the last round exceed round 2's by
/// more than the larger of 1 MiB and 2 %. Round 1 fills the caches and is not compared.
class SoakRun {
public:
    static constexpr std::uint64_t kMarginBytes = 1024 * 1024;
    static constexpr double kMarginShare = 0.02;
    static constexpr int kBaselineRound = 2;

    /// `settings.userDir` is the soak's own folder: each run gets a fresh one beneath it.
    SoakRun(RunSettings settings, std::vector<std::string> scripts, int rounds);
    int Run(std::ostream& out, std::ostream& err);

private:
    /// Plays one script; false when it did not end with the status its header expects.
    bool PlayScript(int round, std::size_t index, std::ostream& err);
    void CollectErrorLines(const std::vector<std::string>& lines, const std::string& script);
    bool MemoryHeld(std::ostream& out) const;
    static bool Within(std::uint64_t baseline, std::uint64_t last);
    /// The "# exit: N" of a script's header; 0 without one.
    static int ExpectedExit(const std::string& script);

    RunSettings settings_;
    std::vector<std::string> scripts_;
    int rounds_;
    ProcessStatics fresh_;
    std::vector<MemoryFigures> afterRound_;
    int failedRuns_ = 0;
    /// Undocumented error lines: "script: line" and how often it was written.
    std::map<std::string, int> strayErrors_;
    long long documentedErrors_ = 0;
};

} // namespace pv::app
