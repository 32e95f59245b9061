#include "platform/engine/render/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/engine/Engine.h"

namespace pv {

namespace {

/// Closes the descriptor it holds.
struct FileDescriptor {
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int fd;
};

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue; // the empty element after a trailing separator
        if (p == path.end() || *r != *p) return false;
    }
    return p != path.end();
}

bool ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

} // namespace

bool AssetFile::IsSafePath(const std::string& path) {
    const std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool AssetFile::Read(const Engine& engine, const std::string& path, std::vector<std::uint8_t>& bytes,
                     std::string& error) {
    if (!IsSafePath(path)) {
        error = "'" + path + "' is not a path inside the data folder";
        return false;
    }
    // The name is only text: a link inside the folder may lead anywhere, so the check is made on
    // the path with every link resolved, as the files service does.
    const std::string& folder = const_cast<Engine&>(engine).Scenes().DataFolder();
    std::error_code ec;
    const std::filesystem::path root =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder.empty() ? "." : folder), ec);
    const std::filesystem::path file =
        ec ? std::filesystem::path{} : std::filesystem::weakly_canonical(root / path, ec);
    if (ec || !IsInside(root, file)) {
        error = "'" + path + "' leads outside the data folder";
        return false;
    }
    // What is left unresolved is a link to nothing (a link's target that exists was followed above).
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) {
        error = "cannot open '" + path + "': a link that leads to no file";
        return false;
    }
    // Without blocking, so that a FIFO or a device cannot stall the loader; without following a
    // link put in place since the check.
    FileDescriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (in.fd < 0) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(in.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "'" + path + "' is not a regular file";
        return false;
    }
    if (!ReadAll(in.fd, bytes)) {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace pv
