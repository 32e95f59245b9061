#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace pv::test {

/// What a run of the pvgame program left: its exit status and what it wrote to stderr.
struct RunResult {
    int status = -1;
    std::string err;
};

/// Runs pvgame with the arguments (each passed as one word) under this process's display.
RunResult RunGame(const std::vector<std::string>& args);

/// A word as the shell reads it back unchanged.
std::string ShellQuoted(const std::string& word);

/// The command line of pvgame with these arguments, quoted for the shell.
std::string GameCommand(const std::vector<std::string>& args);

/// A fresh, empty folder for one test.
std::filesystem::path ScratchFolder(const std::string& name);

} // namespace pv::test
