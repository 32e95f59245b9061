#include "PlayerRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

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

std::filesystem::path ScratchFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("pvgame-player-test-" + name);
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
