/*
 * Checks paths against two root folders, then reads files or replaces them. The constructor stores
 * both roots in canonical form, and each check puts the given path in the same form, so that links
 * and ".." are gone before IsInside compares the two. Reads pass through TryRead, which reports
 * failure through its result; ReadText turns that into a FileError, and the byte versions build on
 * the text ones.
 */
#include "platform/engine/files/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "platform/engine/files/FileError.h"

namespace pv {

namespace {

std::string WithoutTrailingSeparator(const std::filesystem::path& path) {
    // The length test below keeps the root folder "/" from becoming empty; "/data/game//" becomes
    // "/data/game".
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

/// Writes all of `data` to a new file descriptor and flushes it to the disk.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // One call may take only part of the data, so the loop drops what was written and goes on
        // with the rest.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::fsync(fd) == 0;
}

} // namespace

FileSystem::FileSystem(std::filesystem::path persistentDataPath, std::filesystem::path streamingAssetsPath) {
    std::error_code ec;
    std::filesystem::create_directories(persistentDataPath, ec);
    // If this fails the root stays empty, and IsInside then refuses every path for it.
    persistent_ = std::filesystem::weakly_canonical(std::filesystem::absolute(persistentDataPath), ec);
    streaming_ = std::filesystem::weakly_canonical(std::filesystem::absolute(streamingAssetsPath), ec);
    persistentText_ = WithoutTrailingSeparator(persistent_);
    streamingText_ = WithoutTrailingSeparator(streaming_);
}

std::filesystem::path FileSystem::Resolve(std::string_view path) {
    const std::filesystem::path p(path);
    if (!p.is_absolute()) return {};
    std::error_code ec;
    // This form also accepts a path whose last parts do not exist yet, so a new file can be
    // checked before it is created.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(p, ec);
    return ec ? std::filesystem::path{} : resolved;
}

// Compares whole path elements, not characters: "/data/game2/a" is outside "/data/game" because
// "game2" differs from "game". An empty path, which Resolve gives for relative or unresolvable
// input, is inside nothing.
bool FileSystem::IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    if (root.empty() || path.empty()) return false;
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue; // the empty element after a trailing separator
        if (p == path.end() || *r != *p) return false;
    }
    return p != path.end(); // the folder itself is not a file inside it
}

bool FileSystem::IsWritable(std::string_view path) const { return IsInside(persistent_, Resolve(path)); }

bool FileSystem::IsReadable(std::string_view path) const {
    const std::filesystem::path resolved = Resolve(path);
    return IsInside(persistent_, resolved) || IsInside(streaming_, resolved);
}

bool FileSystem::IsStreamingAsset(std::string_view path) const { return IsInside(streaming_, Resolve(path)); }

std::optional<std::string> FileSystem::TryReadStreamingAsset(std::string_view path, std::string* error) const {
    if (!IsStreamingAsset(path)) {
        if (error)
            *error = fmt::format("'{}' is not in the streaming-assets folder; only shipped assets are read", path);
        return std::nullopt;
    }
    return TryRead(path, error);
}

bool FileSystem::Exists(std::string_view path) const {
    std::error_code ec;
    return IsReadable(path) && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

std::optional<std::string> FileSystem::TryRead(std::string_view path, std::string* error) const {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!IsReadable(path)) return fail(fmt::format("'{}' is not in the game's data folders", path));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec))
        return fail(fmt::format("could not read '{}': no such file", path));
    std::ifstream in{std::filesystem::path(path), std::ios::binary};
    std::string data{std::istreambuf_iterator<char>(in), {}};
    // A file that would not open also yields empty data; is_open tells it apart from a file that
    // is really empty.
    if (in.bad() || !in.is_open()) return fail(fmt::format("could not read '{}': {}", path, std::strerror(errno)));
    return data;
}

std::string FileSystem::ReadText(std::string_view path) const {
    std::string error;
    std::optional<std::string> data = TryRead(path, &error);
    if (!data) throw FileError(error);
    return std::move(*data);
}

std::vector<std::uint8_t> FileSystem::ReadBytes(std::string_view path) const {
    const std::string data = ReadText(path);
    return {data.begin(), data.end()};
}

void FileSystem::WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes) const {
    WriteText(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void FileSystem::WriteText(std::string_view path, std::string_view text) const {
    if (!IsWritable(path)) throw FileError(fmt::format("'{}' is not in the persistent data folder", path));
    const std::filesystem::path target(path);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    // A temporary file next to the target, renamed over it once complete.
    std::string temp = target.string() + ".partial-XXXXXX";
    // mkstemp writes the chosen name over the X's, so temp names the real file from here on.
    // Sharing the target's folder keeps both on one file system, which rename needs.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw FileError(fmt::format("could not write '{}': {}", path, std::strerror(errno)));
    const bool written = WriteAll(fd, text);
    // close may change errno, so the reason for a failed write is saved first.
    const int writeErrno = errno;
    ::close(fd);
    // rename is tried only after a complete write; on either failure the temporary file is removed
    // and the old target stays as it was.
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int why = written ? errno : writeErrno;
        ::unlink(temp.c_str());
        throw FileError(fmt::format("could not write '{}': {}", path, std::strerror(why)));
    }
}

} // namespace pv
