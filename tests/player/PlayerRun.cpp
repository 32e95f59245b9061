#include "PlayerRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

namespace pv::test {

std::string ShellQuoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string GameCommand(const std::vector<std::string>& args) {
    std::string command = ShellQuoted(PVGAME_EXE);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    return command;
}

namespace {
constexpr std::string_view kScratchPrefix = "pvgame-player-tests-";

// Folders of earlier runs whose process has ended: each run keeps its own until the next run.
void RemoveScratchOfEndedRuns() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kScratchPrefix)) continue;
        const std::string pid = name.substr(kScratchPrefix.size());
        if (pid != std::to_string(::getpid()) && !std::filesystem::exists("/proc/" + pid))
            std::filesystem::remove_all(entry.path(), ignored);
    }
}
} // namespace

// One parent folder per test process: the machine may run these tests for other checkouts at the
// same time, and two runs must not write into each other's folders.
std::filesystem::path ScratchFolder(const std::string& name) {
    static const std::filesystem::path parent = [] {
        RemoveScratchOfEndedRuns();
        return std::filesystem::temp_directory_path() / (std::string(kScratchPrefix) + std::to_string(::getpid()));
    }();
    const auto folder = parent / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

RunResult RunGame(const std::vector<std::string>& args) {
    static int runs = 0;
    const auto errFile = std::filesystem::temp_directory_path() /
                         ("pvgame-player-test-err-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    const std::string command = GameCommand(args) + " >/dev/null 2>" + ShellQuoted(errFile.string());
    const int raw = std::system(command.c_str());
    RunResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    result.err = text.str();
    std::filesystem::remove(errFile);
    return result;
}

} // namespace pv::test
