/*
 * Plays a list of scripts repeatedly in one process and judges exit statuses, error lines and
 * memory growth. The constructor snapshots the process statics, so build the object before any
 * engine has run. Run then calls PlayScript for every script in each round and records the memory
 * figures once the round is over. PlayScript compares the exit status and feeds the logged errors
 * to CollectErrorLines. The verdict combines the totals with MemoryHeld, so one failing criterion
 * fails the soak while the remaining rounds are still played.
 */
#include "app/SoakRun.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include <fmt/format.h>
#include <fmt/ostream.h>

#include "app/DocumentedLines.h"
#include "app/HeadlessRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace pv::app {

namespace {
// Binary megabytes: 1,572,864 bytes give 1.5.
double Megabytes(std::uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }
} // namespace

SoakRun::SoakRun(RunSettings settings, std::vector<std::string> scripts, int rounds)
    : settings_(std::move(settings)), scripts_(std::move(scripts)), rounds_(rounds), fresh_(ProcessStatics::Capture()) {
    afterRound_.reserve(static_cast<std::size_t>(rounds_)); // the soak's own record must not grow between rounds
}

int SoakRun::Run(std::ostream& out, std::ostream& err) {
    const std::string base = settings_.userDir;
    for (int round = 1; round <= rounds_; ++round) {
        const auto start = std::chrono::steady_clock::now();
        int failed = 0;
        for (std::size_t i = 0; i < scripts_.size(); ++i)
            if (!PlayScript(round, i, err)) ++failed;
        failedRuns_ += failed;
        // Read when every runner of the round has been destroyed, so live engines do not count as
        // growth.
        afterRound_.push_back(MemoryFigures::Now());
        const MemoryFigures& m = afterRound_.back();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fmt::print(out,
                   "round {}/{}: {} scripts, {} failed, in use {:.3f} MB, resident {:.2f} MB, peak resident {:.2f} MB, "
                   "{:.1f} s\n",
                   round, rounds_, scripts_.size(), failed, Megabytes(m.inUse), Megabytes(m.resident),
                   Megabytes(m.peakResident), seconds);
        out.flush();
    }
    // Failing to clear the run folders does not affect the verdict.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(base) / "runs", ignored);

    for (const auto& [line, count] : strayErrors_) fmt::print(out, "undocumented error line ({}x): {}\n", count, line);
    // Evaluated on its own line so that the memory report is printed even when runs have failed;
    // inside the && below it would be skipped.
    const bool memoryHeld = MemoryHeld(out);
    const bool passed = failedRuns_ == 0 && strayErrors_.empty() && memoryHeld;
    // The counts differ in kind: a script that fails in three rounds adds 3 to the failed runs, an
    // undocumented line counts once per script however often it is written, and a documented one
    // counts at each occurrence.
    fmt::print(out, "{}: {} runs failed, {} undocumented error lines ({} documented ones written)\n",
               passed ? "ok" : "FAILED", failedRuns_, strayErrors_.size(), documentedErrors_);
    return passed ? 0 : 1;
}

bool SoakRun::PlayScript(int round, std::size_t index, std::ostream& err) {
    const std::string& script = scripts_[index];
    RunSettings settings = settings_;
    // The index keeps scripts with the same file name apart: the first script, intro.txt, gets
    // runs/0-intro. The name is the same in every round, so the folder is removed first, or saved
    // progress from the previous round would be found.
    const std::filesystem::path userDir = std::filesystem::path(settings_.userDir) / "runs" /
                                          fmt::format("{}-{}", index, std::filesystem::path(script).stem().string());
    std::error_code ignored;
    std::filesystem::remove_all(userDir, ignored);
    settings.userDir = userDir.string();
    // Has to come before the runner is built, so that its engine starts on the captured values.
    fresh_.Restore();

    std::ostringstream runErr;
    int status = 0;
    std::vector<std::string> errorLines;
    {
        // The inner scope ends the runner, and its engine with it, before the run is judged. The
        // log belongs to that engine, so the error texts are copied out first; runErr is declared
        // outside because the runner writes to it.
        HeadlessRunner runner(settings, runErr);
        status = runner.RunFile(script);
        for (const LogLine& line : runner.GetEngine().GetLog().Lines())
            if (line.level == LogLevel::Error) errorLines.push_back(line.text);
    }
    CollectErrorLines(errorLines, script);
    const int expected = ExpectedExit(script);
    if (status == expected) return true;
    fmt::print(err, "round {}: {} ended with {}, expected {}\n{}", round, script, status, expected, runErr.str());
    return false;
}

// The script's name is part of the key, so the same line from two scripts gives two entries.
void SoakRun::CollectErrorLines(const std::vector<std::string>& lines, const std::string& script) {
    for (const std::string& line : lines)
        if (DocumentedLines::Contains(line))
            ++documentedErrors_;
        else
            ++strayErrors_[script + ": " + line];
}

namespace {
// AddressSanitizer keeps freed memory in quarantine and replaces the allocator whose figures the
// soak reads, so under it resident memory grows by design and "in use" reads 0.
constexpr bool kUnderAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // Compilers without __SANITIZE_ADDRESS__ may report the sanitizer through __has_feature. The
    // test is nested because a compiler lacking that operator could not parse it in the outer
    // condition.
    true;
#else
    false;
#endif
#else
    false;
#endif
} // namespace

bool SoakRun::MemoryHeld(std::ostream& out) const {
    if (kUnderAddressSanitizer) {
        fmt::print(out, "memory: not judged under AddressSanitizer (its quarantine keeps freed memory)\n");
        return true;
    }
    if (rounds_ <= kBaselineRound) {
        fmt::print(out, "memory: fewer than {} rounds, nothing to compare\n", kBaselineRound + 1);
        return true;
    }
    // Entry 0 belongs to round 1, so round 2 is at index 1. The early return above guarantees at
    // least three rounds here, which keeps the baseline and the last entry distinct.
    const MemoryFigures& baseline = afterRound_[kBaselineRound - 1];
    const MemoryFigures& last = afterRound_.back();
    const bool held = Within(baseline.inUse, last.inUse) && Within(baseline.peakResident, last.peakResident);
    fmt::print(out, "memory from round {} to {}: in use {:+.2f} MB, peak resident {:+.2f} MB ({})\n", kBaselineRound,
               rounds_, Megabytes(last.inUse) - Megabytes(baseline.inUse),
               Megabytes(last.peakResident) - Megabytes(baseline.peakResident),
               held ? "held" : "grew beyond the margin");
    return held;
}

// Only growth is limited; a smaller last figure passes. The two margins meet at 50 MiB: a baseline
// of 40 MiB may grow by 1 MiB, since 2 % is only 0.8, and one of 100 MiB by 2 MiB.
bool SoakRun::Within(std::uint64_t baseline, std::uint64_t last) {
    const auto share = static_cast<std::uint64_t>(static_cast<double>(baseline) * kMarginShare);
    return last <= baseline + std::max(kMarginBytes, share);
}

// Takes the first line in the file that starts with the 8-character prefix, so "# exit: 3" gives
// 3. A file that cannot be opened yields no lines and so 0, as does text after the prefix that is
// not a number.
int SoakRun::ExpectedExit(const std::string& script) {
    std::ifstream in(script);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("# exit: ")) return std::atoi(line.c_str() + 8);
    return 0;
}

} // namespace pv::app
