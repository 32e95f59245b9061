/*
 * Gives its owner a new folder in the temporary directory and deletes it when the owner goes out
 * of scope.
 */
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace pv::test {

/// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& label = "services") {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("pv-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a folder left by a killed run could hold old files under this
        // name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code, a failed removal cannot throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace pv::test
