#include "platform/engine/scene/CookedScene.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneDocument.h"
#include "platform/engine/scene/SceneManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pv {

namespace {

constexpr char kMagic[8] = {'P', 'V', 'C', 'O', 'O', 'K', 'E', 'D'};
constexpr std::uint32_t kByteOrder = 0x01020304u; // another byte order reads it differently
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 31;

// Every field is 4 or 8 bytes wide, so the layout has no padding whichever the compiler.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t nodeSize;
    std::uint32_t byteOrder;
    std::uint32_t reserved;
    std::uint64_t metaBytes;
    std::uint64_t nodeBytes;
    std::uint64_t textBytes;
    std::uint64_t escapedBytes;
    std::uint64_t checksum; ///< of everything after the header
};
static_assert(sizeof(Header) == 64);

// The list of files, their stamps and the chains of files is written as lengths and bytes.
class MetaWriter {
public:
    explicit MetaWriter(std::string& out) : out_(out) {}
    template <typename T>
    void Put(T value) {
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Put(std::string_view text) {
        Put(static_cast<std::uint32_t>(text.size()));
        out_ += text;
    }

private:
    std::string& out_;
};

// Reads what MetaWriter wrote; any read past the end leaves it failed (and reads zeros).
class MetaReader {
public:
    explicit MetaReader(std::span<const char> bytes) : bytes_(bytes) {}
    template <typename T>
    T Get() {
        T value{};
        if (!Take(sizeof value)) return value;
        std::memcpy(&value, bytes_.data() + at_ - sizeof value, sizeof value);
        return value;
    }
    std::string GetText() {
        const auto length = Get<std::uint32_t>();
        if (!Take(length)) return {};
        return std::string(bytes_.data() + at_ - length, length);
    }
    bool Failed() const { return failed_; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    /// Whether `count` items of at least `each` bytes can still follow (a count read from the file
    /// must not make it reserve more than the file holds).
    bool Holds(std::size_t count, std::size_t each) const { return count <= (bytes_.size() - at_) / each; }

private:
    bool Take(std::size_t count) {
        if (failed_ || count > bytes_.size() - at_) {
            failed_ = true;
            return false;
        }
        at_ += count;
        return true;
    }
    std::span<const char> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

std::uint64_t Rotate(std::uint64_t x, int by) { return (x << by) | (x >> (64 - by)); }

std::uint64_t Word(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat info {};
    bool ok = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::uintmax_t>(info.st_size) <= kMaxFileBytes;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ::ssize_t got = ::read(file, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        ok = done == bytes.size();
    }
    ::close(file);
    return ok;
}

bool WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ::ssize_t put = ::write(file, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace

// Checks the node table the way the loader will walk it: every link and text offset inside its
// section, every node reached once (no cycles, no shared children), counts that match the lists,
// nesting no deeper than a parsed document may have.
class CookedScene::NodeCheck {
public:
    using Node = SceneDocument::Node;
    NodeCheck(std::span<const Node> nodes, std::string_view text, std::string_view escaped)
        : nodes_(nodes), text_(text), escaped_(escaped), seen_(nodes.size(), false) {}

    bool Run() {
        struct Open {
            std::uint32_t node;
            std::size_t depth;
        };
        std::vector<Open> stack{{0, 0}};
        seen_[0] = true;
        if (nodes_[0].key != SceneDocument::kNoKey || nodes_[0].Next() != SceneDocument::kNone) return false;
        while (!stack.empty()) {
            const Open open = stack.back();
            stack.pop_back();
            const Node& node = nodes_[open.node];
            if (!ValueIsSound(node)) return false;
            if (!node.IsContainer()) continue;
            if (open.depth >= SceneDocument::kMaxDepth) return false;
            const bool object = node.GetKind() == SceneDocument::Kind::Object;
            std::uint32_t count = 0;
            for (std::uint32_t child = node.span.first; child != SceneDocument::kNone; child = nodes_[child].Next()) {
                if (child >= nodes_.size() || seen_[child]) return false;
                seen_[child] = true;
                if (object ? !KeyIsSound(nodes_[child]) : nodes_[child].key != SceneDocument::kNoKey) return false;
                ++count;
                stack.push_back({child, open.depth + 1});
            }
            if (count != node.span.count) return false;
        }
        return true;
    }

private:
    bool ValueIsSound(const Node& node) const {
        switch (node.GetKind()) {
        case SceneDocument::Kind::Bool: {
            unsigned char byte = 0;
            std::memcpy(&byte, &node.boolean, 1);
            return byte <= 1;
        }
        case SceneDocument::Kind::Float: return std::isfinite(node.number);
        case SceneDocument::Kind::String: {
            const bool escaped = (node.span.first & SceneDocument::kInEscaped) != 0;
            const std::size_t at = node.span.first & ~SceneDocument::kInEscaped;
            const std::size_t size = escaped ? escaped_.size() : text_.size();
            return at <= size && node.span.count <= size - at;
        }
        case SceneDocument::Kind::Null:
        case SceneDocument::Kind::Integer:
        case SceneDocument::Kind::Unsigned:
        case SceneDocument::Kind::Array:
        case SceneDocument::Kind::Object: return true;
        }
        return false;
    }

    bool KeyIsSound(const Node& node) const {
        if (node.key == SceneDocument::kNoKey) return false;
        if (node.key & SceneDocument::kInEscaped) {
            const std::size_t at = node.key & ~SceneDocument::kInEscaped;
            if (at > escaped_.size() || escaped_.size() - at < sizeof(std::uint32_t)) return false;
            std::uint32_t length = 0;
            std::memcpy(&length, escaped_.data() + at, sizeof length);
            return length <= escaped_.size() - at - sizeof length;
        }
        // A key in the text runs to the next quote: there must be one.
        return node.key < text_.size() && text_.find('"', node.key) != std::string_view::npos;
    }

    std::span<const Node> nodes_;
    std::string_view text_, escaped_;
    std::vector<bool> seen_;
};

std::atomic<unsigned> CookedScene::written_{0};

std::uint64_t CookedScene::Checksum(std::span<const char> bytes) {
    // Four lanes of multiply-rotate over 8-byte words: a few bytes per cycle, so checking a cooked
    // file costs little next to reading it; every byte and its place changes the result.
    constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
    std::uint64_t lanes[4] = {kPrime1, kPrime2, ~kPrime1, ~kPrime2};
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 32; left -= 32, at += 32)
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = Rotate(lanes[lane] + Word(at + 8 * lane) * kPrime2, 31) * kPrime1;
    std::uint64_t hash = bytes.size() * kPrime1;
    for (std::uint64_t lane : lanes) hash = Rotate(hash ^ Rotate(lane * kPrime2, 31) * kPrime1, 27) * kPrime1;
    for (; left > 0; --left, ++at)
        hash = Rotate(hash ^ (static_cast<std::uint64_t>(static_cast<unsigned char>(*at)) * kPrime1), 23) * kPrime2;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    return hash;
}

std::string CookedScene::CacheFileOf(const std::string& cacheFolder, const std::string& file) {
    // The scene's own name (letters, digits, '_' and '-' only) for whoever looks into the folder,
    // and a hash of the whole path so that two files of one name keep apart.
    std::string name;
    for (char c : std::filesystem::path(file).stem().string()) {
        if (name.size() >= 40) break;
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        name += plain ? c : '_';
    }
    const std::string path = std::filesystem::path(file).lexically_normal().string();
    return (std::filesystem::path(cacheFolder) /
            fmt::format("{}-{:016x}.cooked", name, Checksum(std::span<const char>(path.data(), path.size()))))
        .string();
}

std::string CookedScene::Cook(const std::string& file, const std::string& dataFolder, const SceneComposer& composer,
                              const SceneDocument& composed) {
    std::string meta;
    MetaWriter put(meta);
    put.Put(std::string_view(file));
    put.Put(std::string_view(dataFolder));
    const auto files = composer.Files();
    put.Put(static_cast<std::uint32_t>(files.size()));
    for (const auto& f : files) {
        put.Put(std::string_view(f.path));
        put.Put(std::string_view(f.label));
        put.Put(static_cast<std::uint32_t>(f.stamp.regular));
        put.Put(static_cast<std::uint64_t>(f.stamp.size));
        put.Put(static_cast<std::int64_t>(f.stamp.seconds));
        put.Put(static_cast<std::int64_t>(f.stamp.nanoseconds));
    }
    put.Put(static_cast<std::uint32_t>(composer.chains_.size()));
    for (const auto& chain : composer.chains_) put.Put(std::string_view(chain));
    put.Put(static_cast<std::uint32_t>(composer.objectFiles_.size()));
    for (const auto& objectFile : composer.objectFiles_) {
        put.Put(objectFile.node);
        put.Put(static_cast<std::uint32_t>(objectFile.chain));
    }

    const auto nodeBytes = composed.nodes_.size() * sizeof(SceneDocument::Node);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.nodeSize = sizeof(SceneDocument::Node);
    header.byteOrder = kByteOrder;
    header.metaBytes = meta.size();
    header.nodeBytes = nodeBytes;
    header.textBytes = composed.text_.size();
    header.escapedBytes = composed.escaped_.size();

    std::string out(sizeof header, '\0');
    out.reserve(sizeof header + meta.size() + nodeBytes + composed.text_.size() + composed.escaped_.size());
    out += meta;
    out.append(reinterpret_cast<const char*>(composed.nodes_.data()), nodeBytes);
    out += composed.text_;
    out += composed.escaped_;
    header.checksum = Checksum(std::span<const char>(out).subspan(sizeof header));
    std::memcpy(out.data(), &header, sizeof header);
    return out;
}

std::optional<SceneComposer::Kept> CookedScene::Uncook(std::span<const char> bytes, const std::string& file,
                                                       const std::string& dataFolder, std::string& why) {
    why.clear();
    Header header{};
    if (bytes.size() < sizeof header) {
        why = "too short";
        return std::nullopt;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        why = "not a cooked scene";
        return std::nullopt;
    }
    if (header.version != kFormatVersion || header.nodeSize != sizeof(SceneDocument::Node) ||
        header.byteOrder != kByteOrder) {
        why = fmt::format("of another format (version {})", header.version);
        return std::nullopt;
    }
    const std::uint64_t body = bytes.size() - sizeof header;
    // Each size on its own first, so that their sum cannot wrap around.
    if (header.metaBytes > body || header.nodeBytes > body || header.textBytes > body || header.escapedBytes > body ||
        header.metaBytes + header.nodeBytes + header.textBytes + header.escapedBytes != body) {
        why = "truncated or of the wrong size";
        return std::nullopt;
    }
    const auto rest = bytes.subspan(sizeof header);
    if (Checksum(rest) != header.checksum) {
        why = "damaged (checksum)";
        return std::nullopt;
    }
    const std::size_t nodeCount = header.nodeBytes / sizeof(SceneDocument::Node);
    if (header.nodeBytes % sizeof(SceneDocument::Node) != 0 || nodeCount == 0 || nodeCount > SceneDocument::kMaxNodes ||
        header.textBytes > SceneDocument::kMaxTextSize || header.escapedBytes > SceneDocument::kMaxTextSize) {
        why = "damaged (section sizes)";
        return std::nullopt;
    }

    MetaReader get(rest.subspan(0, header.metaBytes));
    const std::string cookedFile = get.GetText();
    const std::string cookedFolder = get.GetText();
    if (!get.Failed() && (cookedFile != file || cookedFolder != dataFolder)) {
        why = "of another scene file";
        return std::nullopt;
    }
    const auto fileCount = get.Get<std::uint32_t>();
    std::vector<SceneComposer::FileRecord> files;
    if (get.Holds(fileCount, 32)) files.reserve(fileCount);
    for (std::uint32_t i = 0; i < fileCount && !get.Failed(); ++i) {
        SceneComposer::FileRecord& f = files.emplace_back();
        f.path = get.GetText();
        f.label = get.GetText();
        f.stamp.regular = get.Get<std::uint32_t>() != 0;
        f.stamp.size = get.Get<std::uint64_t>();
        f.stamp.seconds = get.Get<std::int64_t>();
        f.stamp.nanoseconds = get.Get<std::int64_t>();
    }
    const auto chainCount = get.Get<std::uint32_t>();
    std::vector<std::string> chains;
    if (get.Holds(chainCount, 4)) chains.reserve(chainCount);
    for (std::uint32_t i = 0; i < chainCount && !get.Failed(); ++i) chains.push_back(get.GetText());
    const auto objectCount = get.Get<std::uint32_t>();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> objectFiles;
    if (get.Holds(objectCount, 8)) objectFiles.reserve(objectCount);
    for (std::uint32_t i = 0; i < objectCount && !get.Failed(); ++i) {
        const auto node = get.Get<std::uint32_t>();
        const auto chain = get.Get<std::uint32_t>();
        // FilesOf looks objects up by node, in order.
        if (chain >= chains.size() || node >= nodeCount || (!objectFiles.empty() && node <= objectFiles.back().first)) {
            why = "damaged (files of objects)";
            return std::nullopt;
        }
        objectFiles.emplace_back(node, chain);
    }
    if (get.Failed() || !get.AtEnd() || files.empty()) {
        why = "damaged (list of files)";
        return std::nullopt;
    }
    // Out of date: composed again from its files, without a word.
    for (const auto& f : files)
        if (!(SceneComposer::StampOf(f.path) == f.stamp)) return std::nullopt;

    auto document = std::make_shared<SceneDocument>();
    document->nodes_.resize(nodeCount);
    std::memcpy(document->nodes_.data(), rest.data() + header.metaBytes, header.nodeBytes);
    const char* texts = rest.data() + header.metaBytes + header.nodeBytes;
    document->text_.assign(texts, header.textBytes);
    document->escaped_.assign(texts + header.textBytes, header.escapedBytes);
    if (!NodeCheck(document->nodes_, document->text_, document->escaped_).Run()) {
        why = "damaged (nodes)";
        return std::nullopt;
    }
    auto composer = SceneComposer::FromRecords(dataFolder, files, std::move(chains), std::move(objectFiles));
    return SceneComposer::Kept{std::move(composer), std::move(document)};
}

std::optional<SceneComposer::Kept> CookedScene::Load(Engine& engine, const std::string& file) {
    const std::string& folder = engine.Scenes().CacheFolder();
    if (folder.empty()) return std::nullopt;
    const std::string path = CacheFileOf(folder, file);
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return std::nullopt; // none yet
    std::string why;
    auto kept = Uncook(bytes, file, engine.Scenes().DataFolder(), why);
    if (!kept) {
        if (!why.empty())
            engine.GetLog().Info(fmt::format("Cooked scene {} is {}: composing {} from its files", path, why, file));
        return std::nullopt;
    }
    SceneComposer::Keep(file, engine.Scenes().DataFolder(), *kept);
    return kept;
}

void CookedScene::Save(Engine& engine, const std::string& file, const SceneComposer& composer,
                       const SceneDocument& composed) {
    const std::string& folder = engine.Scenes().CacheFolder();
    if (folder.empty()) return;
    const std::string path = CacheFileOf(folder, file);
    // Written beside it and renamed over it, so that a reader sees the old file or the whole new one.
    const std::string temporary = fmt::format("{}.{}-{}.tmp", path, ::getpid(), written_++);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string bytes = Cook(file, engine.Scenes().DataFolder(), composer, composed);
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0 && WriteAll(out, bytes);
    if (out >= 0) ok = ::close(out) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        engine.GetLog().Info(fmt::format("Cooked scene {} could not be written ({}): {} loads from its files next run",
                                         path, reason, file));
    }
}

} // namespace pv
