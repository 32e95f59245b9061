/*
 * Stores a composed scene as one binary file in the cache folder and brings it back without
 * composing it again. Cook lays out a header, a list of source files, the node table and two text
 * sections; Read and Uncook reverse this through CheckHeader and FromSections. Nothing is used
 * until the sizes, checksum, scene identity, source file stamps and node links have been checked,
 * in that order. A refusal yields no scene, and its reason stays empty when the cache is merely
 * absent or out of date.
 */
#include "platform/engine/scene/CookedScene.h"

#include <algorithm>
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
#include <sys/uio.h>
#include <unistd.h>

namespace pv {

namespace {

constexpr char kMagic[8] = {'P', 'V', 'C', 'O', 'O', 'K', 'E', 'D'};
constexpr std::uint32_t kByteOrder = 0x01020304u; // another byte order reads it differently

// The list of files, their stamps and the chains of files is written as lengths and bytes.
class MetaWriter {
public:
    explicit MetaWriter(std::string& out) : out_(out) {}
    // Writes the raw bytes of the value in the machine's byte order. The reader must ask for the
    // same width, which is why callers cast to fixed-size types first.
    template <typename T>
    void Put(T value) {
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // Text is a 4-byte length and then its bytes, so "abc" takes 7. Callers wrap a std::string in
    // a string_view because the template would otherwise be the better match and write the string
    // object itself.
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
    explicit MetaReader(std::string_view bytes) : bytes_(bytes) {}
    template <typename T>
    T Get() {
        T value{};
        if (!Take(sizeof value)) return value;
        // Take has already moved past the value, so it lies just before at_. Copying avoids an
        // unaligned read, since texts of any length may come before it.
        std::memcpy(&value, bytes_.data() + at_ - sizeof value, sizeof value);
        return value;
    }
    std::string GetText() {
        // If the length itself cannot be read it is 0, but Take still refuses because the failure
        // sticks, and the text comes back empty.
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
        // at_ never passes the end, so the subtraction cannot wrap, and a huge count is refused
        // without being added to at_. Once failed, all later reads fail too, which lets callers
        // check after a run of reads.
        if (failed_ || count > bytes_.size() - at_) {
            failed_ = true;
            return false;
        }
        at_ += count;
        return true;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// The distance must be from 1 to 63, as shifting a 64-bit value by 64 is undefined.
std::uint64_t Rotate(std::uint64_t x, int by) { return (x << by) | (x >> (64 - by)); }

// Copying permits any address, aligned or not. The result follows the machine's byte order, and so
// do the checksums built on it.
std::uint64_t Word(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Fills every part from the file, going on after a short read.
bool ReadParts(int file, std::span<iovec> parts) {
    std::size_t first = 0;
    while (first < parts.size()) {
        // Empty sections are passed over first: a readv of nothing but empty parts returns 0,
        // which would be taken for the end of the file.
        if (parts[first].iov_len == 0) {
            ++first;
            continue;
        }
        const ::ssize_t got = ::readv(file, &parts[first], static_cast<int>(parts.size() - first));
        if (got < 0 && errno == EINTR) continue;
        // Zero means that the file ended before the parts were full.
        if (got <= 0) return false;
        auto left = static_cast<std::size_t>(got);
        // Spreads the bytes received over the parts. With parts of 100 and 50 bytes and 120
        // received, the first is finished and the second moves on by 20, leaving 30 for the next
        // call. The entries are changed on the way, but not the buffers' owners.
        while (left > 0) {
            const std::size_t taken = std::min(left, parts[first].iov_len);
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + taken;
            parts[first].iov_len -= taken;
            left -= taken;
            if (parts[first].iov_len == 0) ++first;
        }
    }
    return true;
}

// A write may take only some of the bytes, so the rest is offered again; an interrupted call is
// simply repeated.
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
    // The last quote is found once here, so that each key in the text can be checked with one
    // comparison.
    NodeCheck(std::span<const Node> nodes, std::string_view text, std::string_view escaped)
        : nodes_(nodes), text_(text), escaped_(escaped), lastQuote_(text.rfind('"')), seen_(nodes.size(), 0) {}

    // Walks the tree with its own stack, so deep nesting in a file cannot exhaust the call stack.
    // There must be at least one node, which CheckHeader ensures by refusing an empty node
    // section.
    bool Run() {
        struct Open {
            std::uint32_t node;
            std::uint32_t depth;
        };
        std::vector<Open> stack;
        stack.reserve(64);
        stack.push_back({0, 0});
        // The root counts as visited from the start, so a child link leading back to it is refused
        // as a cycle.
        seen_[0] = 1;
        const Node& root = nodes_[0];
        // The root stands alone: it has neither a key nor a sibling.
        if (root.key != SceneDocument::kNoKey || root.Next() != SceneDocument::kNone || !ValueIsSound(root))
            return false;
        // Containers wait on the stack; other values are checked as their list is walked.
        while (!stack.empty()) {
            const Open open = stack.back();
            stack.pop_back();
            const Node& node = nodes_[open.node];
            if (!node.IsContainer()) continue;
            // The root has depth 0, so a container at depth kMaxDepth is refused even when it is
            // empty.
            if (open.depth >= SceneDocument::kMaxDepth) return false;
            const bool object = node.GetKind() == SceneDocument::Kind::Object;
            std::uint32_t count = 0;
            for (std::uint32_t child = node.span.first; child != SceneDocument::kNone; child = nodes_[child].Next()) {
                // The range check comes before the index is used for anything. Marking nodes also
                // bounds the walk: a list that loops back meets a visited node and stops.
                if (child >= nodes_.size() || seen_[child]) return false;
                seen_[child] = 1;
                const Node& value = nodes_[child];
                // Object members need a key; a key elsewhere is never asked for, but must still be sound.
                if ((object || value.key != SceneDocument::kNoKey) && !KeyIsSound(value)) return false;
                if (value.IsContainer())
                    stack.push_back({child, open.depth + 1});
                else if (!ValueIsSound(value))
                    return false;
                ++count;
            }
            // The stored count has to agree with the links, so code relying on either sees the
            // same number of children.
            if (count != node.span.count) return false;
        }
        return true;
    }

private:
    bool ValueIsSound(const Node& node) const {
        switch (node.GetKind()) {
        case SceneDocument::Kind::Bool: {
            // Looks at the raw byte, because reading a bool that holds anything but 0 or 1 is
            // undefined.
            unsigned char byte = 0;
            std::memcpy(&byte, &node.boolean, 1);
            return byte <= 1;
        }
        case SceneDocument::Kind::Float: return std::isfinite(node.number);
        case SceneDocument::Kind::String: {
            const bool escaped = (node.span.first & SceneDocument::kInEscaped) != 0;
            // One bit of the offset tells which section holds the text; the remaining bits are the
            // position in it.
            const std::size_t at = node.span.first & ~SceneDocument::kInEscaped;
            const std::size_t size = escaped ? escaped_.size() : text_.size();
            // Compared by subtraction so that offset plus length cannot wrap: at offset 10 of 12
            // bytes, a length of 3 exceeds the 2 left and is refused.
            return at <= size && node.span.count <= size - at;
        }
        case SceneDocument::Kind::Null:
        case SceneDocument::Kind::Integer:
        case SceneDocument::Kind::Unsigned:
        case SceneDocument::Kind::Array:
        // Any bit pattern is a valid whole number, and the children of containers are checked by
        // Run.
        case SceneDocument::Kind::Object: return true;
        }
        // Reached when the kind read from the file is none of the known ones.
        return false;
    }

    bool KeyIsSound(const Node& node) const {
        if (node.key == SceneDocument::kNoKey) return false;
        if (node.key & SceneDocument::kInEscaped) {
            const std::size_t at = node.key & ~SceneDocument::kInEscaped;
            // An escaped key is a 4-byte length followed by its characters. The length must fit
            // before it is read, and then the characters must fit after it.
            if (at > escaped_.size() || escaped_.size() - at < sizeof(std::uint32_t)) return false;
            std::uint32_t length = 0;
            std::memcpy(&length, escaped_.data() + at, sizeof length);
            return length <= escaped_.size() - at - sizeof length;
        }
        // A key in the text runs to the next quote: there must be one after it.
        return lastQuote_ != std::string_view::npos && node.key <= lastQuote_;
    }

    std::span<const Node> nodes_;
    std::string_view text_, escaped_;
    std::size_t lastQuote_;
    std::vector<std::uint8_t> seen_; ///< bytes, not bits: a byte is cheaper to test and set
};

// Every field is 4 or 8 bytes wide, so the layout has no padding whichever the compiler.
struct CookedScene::Header {
    // The fields add up to 8 + 4 * 4 + 5 * 8 = 64 bytes, which CheckHeader asserts. Changing them
    // changes the file format.
    char magic[8];
    std::uint32_t version;
    std::uint32_t nodeSize;
    std::uint32_t byteOrder;
    // Written as zero and not looked at when loading; it keeps the 8-byte fields after it aligned.
    std::uint32_t reserved;
    std::uint64_t metaBytes;
    std::uint64_t nodeBytes;
    std::uint64_t textBytes;
    std::uint64_t escapedBytes;
    std::uint64_t checksum; ///< of the checksums of the four sections
};

// Numbers the temporary files of this process. Being atomic, it gives two threads that save at
// once different names.
std::atomic<unsigned> CookedScene::written_{0};

std::uint64_t CookedScene::Checksum(std::span<const char> bytes) {
    // Four lanes of multiply-rotate over 8-byte words: a few bytes per cycle, so checking a cooked
    // file costs little next to reading it; every byte and its place changes the result.
    constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
    std::uint64_t lanes[4] = {kPrime1, kPrime2, ~kPrime1, ~kPrime2};
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    // Each turn takes 32 bytes, one word for each lane. An input of 70 bytes makes two turns and
    // leaves 6 bytes for the loop at the end.
    for (; left >= 32; left -= 32, at += 32)
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = Rotate(lanes[lane] + Word(at + 8 * lane) * kPrime2, 31) * kPrime1;
    // The length starts the hash and the lanes are folded in one after the other, so both the size
    // and the order of the lanes count.
    std::uint64_t hash = bytes.size() * kPrime1;
    for (std::uint64_t lane : lanes) hash = Rotate(hash ^ Rotate(lane * kPrime2, 31) * kPrime1, 27) * kPrime1;
    for (; left > 0; --left, ++at)
        hash = Rotate(hash ^ (static_cast<std::uint64_t>(static_cast<unsigned char>(*at)) * kPrime1), 23) * kPrime2;
    // The last steps spread the high bits into the low ones, so that late input affects the whole
    // result.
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
        // Only ASCII passes, whatever the locale; each byte of a longer UTF-8 character becomes
        // its own '_'. A file called "Level 1.json" thus gives "Level_1-", 16 hex digits and
        // ".cooked".
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        name += plain ? c : '_';
    }
    // Normalising makes spellings such as "a/./b" and "a/b" share one cache file. No disk access
    // is needed, and links are not resolved.
    const std::string path = std::filesystem::path(file).lexically_normal().string();
    return (std::filesystem::path(cacheFolder) /
            fmt::format("{}-{:016x}.cooked", name, Checksum(std::span<const char>(path.data(), path.size()))))
        .string();
}

std::string CookedScene::Cook(const std::string& file, const std::string& dataFolder, const SceneComposer& composer,
                              const SceneDocument& composed) {
    // The order and widths written here are those that FromSections reads back. A change to either
    // side needs the other changed too, and a new kFormatVersion so that older files are refused.
    std::string meta;
    MetaWriter put(meta);
    put.Put(std::string_view(file));
    put.Put(std::string_view(dataFolder));
    const auto files = composer.Files();
    put.Put(static_cast<std::uint32_t>(files.size()));
    for (const auto& f : files) {
        // The stamp taken when the scene was composed goes with each path; comparing it with the
        // file's current one is how a later load notices an edit.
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
        // Each entry pairs a node with an index into the chains written above, so objects from the
        // same chain of files share one text.
        put.Put(static_cast<std::uint32_t>(objectFile.chain));
    }

    const auto nodeBytes = composed.nodes_.size() * sizeof(SceneDocument::Node);
    // Zeroed as a whole, so the reserved field has a fixed value in the output.
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.nodeSize = sizeof(SceneDocument::Node);
    header.byteOrder = kByteOrder;
    header.metaBytes = meta.size();
    header.nodeBytes = nodeBytes;
    header.textBytes = composed.text_.size();
    header.escapedBytes = composed.escaped_.size();

    // Room for the header is left at the front and filled in last, because the checksum is known
    // only after the sections are.
    std::string out(sizeof header, '\0');
    out.reserve(sizeof header + meta.size() + nodeBytes + composed.text_.size() + composed.escaped_.size());
    out += meta;
    out.append(reinterpret_cast<const char*>(composed.nodes_.data()), nodeBytes);
    out += composed.text_;
    out += composed.escaped_;
    // The nodes are summed from their bytes in the output, while the other sections are summed
    // from their sources, which hold the same bytes.
    header.checksum = SectionsChecksum(meta, std::string_view(out).substr(sizeof header + meta.size(), nodeBytes),
                                       composed.text_, composed.escaped_);
    std::memcpy(out.data(), &header, sizeof header);
    return out;
}

// The four sums are themselves summed, so the result depends on which section holds which bytes.
// Cook and FromSections both use this function and must pass the sections in the same order.
std::uint64_t CookedScene::SectionsChecksum(std::string_view meta, std::string_view nodes, std::string_view text,
                                            std::string_view escaped) {
    // Section by section, so that a load can read each one straight into its buffer.
    const std::uint64_t sums[4] = {Checksum(meta), Checksum(nodes), Checksum(text), Checksum(escaped)};
    return Checksum(std::span<const char>(reinterpret_cast<const char*>(sums), sizeof sums));
}

// Decides from the header and the file size alone whether the sections can be read. Read relies on
// this to size its buffers, so the limits must be checked before anything is allocated.
bool CookedScene::CheckHeader(std::span<const char> bytes, std::uint64_t fileSize, Header& header, std::string& why) {
    static_assert(sizeof(Header) == 64);
    if (bytes.size() < sizeof header) {
        why = "too short";
        return false;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        why = "not a cooked scene";
        return false;
    }
    // A file from another format version, node layout or byte order is refused, as its nodes are
    // copied in as raw memory.
    if (header.version != kFormatVersion || header.nodeSize != sizeof(SceneDocument::Node) ||
        header.byteOrder != kByteOrder) {
        why = fmt::format("of another format (version {})", header.version);
        return false;
    }
    // The header is known to be present here, so a file size that covers it cannot make this wrap.
    const std::uint64_t body = fileSize - sizeof header;
    // Each size on its own first, so that their sum cannot wrap around.
    if (header.metaBytes > body || header.nodeBytes > body || header.textBytes > body || header.escapedBytes > body ||
        header.metaBytes + header.nodeBytes + header.textBytes + header.escapedBytes != body) {
        why = "truncated or of the wrong size";
        return false;
    }
    // The node section must be a whole number of nodes and have at least one, the root. The upper
    // limits are those of SceneDocument itself.
    if (header.nodeBytes % sizeof(SceneDocument::Node) != 0 || header.nodeBytes == 0 ||
        header.nodeBytes / sizeof(SceneDocument::Node) > SceneDocument::kMaxNodes ||
        header.textBytes > SceneDocument::kMaxTextSize || header.escapedBytes > SceneDocument::kMaxTextSize) {
        why = "damaged (section sizes)";
        return false;
    }
    return true;
}

// The counterpart of Cook for bytes already in memory. As in Read, no result with an empty reason
// means that a source file has changed since.
std::optional<SceneComposer::Kept> CookedScene::Uncook(std::span<const char> bytes, const std::string& file,
                                                       const std::string& dataFolder, std::string& why) {
    why.clear();
    Header header{};
    if (!CheckHeader(bytes, bytes.size(), header, why)) return std::nullopt;
    const char* at = bytes.data() + sizeof header;
    const std::string_view meta(at, header.metaBytes);
    at += header.metaBytes;
    auto document = std::make_shared<SceneDocument>();
    // Nodes are copied into their own storage, since their place in the byte buffer need not be
    // aligned for them.
    document->nodes_.resize(header.nodeBytes / sizeof(SceneDocument::Node));
    std::memcpy(document->nodes_.data(), at, header.nodeBytes);
    at += header.nodeBytes;
    document->text_.assign(at, header.textBytes);
    document->escaped_.assign(at + header.textBytes, header.escapedBytes);
    return FromSections(header, meta, std::move(document), file, dataFolder, why);
}

std::optional<SceneComposer::Kept> CookedScene::FromSections(const Header& header, std::string_view meta,
                                                             std::shared_ptr<SceneDocument> document,
                                                             const std::string& file, const std::string& dataFolder,
                                                             std::string& why) {
    const std::string_view nodes(reinterpret_cast<const char*>(document->nodes_.data()), header.nodeBytes);
    // Checked before any content is interpreted, so ordinary damage is reported as such and not as
    // some odd value further on.
    if (SectionsChecksum(meta, nodes, document->text_, document->escaped_) != header.checksum) {
        why = "damaged (checksum)";
        return std::nullopt;
    }
    const std::size_t nodeCount = document->nodes_.size();
    MetaReader get(meta);
    const std::string cookedFile = get.GetText();
    const std::string cookedFolder = get.GetText();
    // The file name holds only a hash of the scene's path, and the data folder is not part of it,
    // so both are compared in full here.
    if (!get.Failed() && (cookedFile != file || cookedFolder != dataFolder)) {
        why = "of another scene file";
        return std::nullopt;
    }
    const auto fileCount = get.Get<std::uint32_t>();
    std::vector<SceneComposer::FileRecord> files;
    // The count comes from the file, so memory is reserved only if that many records could follow.
    // A record takes at least 40 bytes even with empty texts. When the test fails the loop still
    // runs, but stops at the first read past the end.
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
    // Even an empty chain takes the 4 bytes of its length.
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
    // Bytes left over are as wrong as bytes missing. At least one source file is required, because
    // with none the stamp check below would pass whatever had changed.
    if (get.Failed() || !get.AtEnd() || files.empty()) {
        why = "damaged (list of files)";
        return std::nullopt;
    }
    // Out of date: composed again from its files, without a word.
    for (const auto& f : files)
        if (!(SceneComposer::StampOf(f.path) == f.stamp)) return std::nullopt;

    // The full walk comes last, so a cache that is out of date is dropped without paying for it.
    if (!NodeCheck(document->nodes_, document->text_, document->escaped_).Run()) {
        why = "damaged (nodes)";
        return std::nullopt;
    }
    // The composer is rebuilt from the stored records, so the result has the same shape as that of
    // a fresh composition: composer and document together.
    auto composer = SceneComposer::FromRecords(dataFolder, files, std::move(chains), std::move(objectFiles));
    return SceneComposer::Kept{std::move(composer), std::move(document)};
}

std::optional<SceneComposer::Kept> CookedScene::Load(Engine& engine, const std::string& file) {
    const std::string& folder = engine.Scenes().CacheFolder();
    // An empty cache folder turns caching off, here and in Save.
    if (folder.empty()) return std::nullopt;
    const std::string path = CacheFileOf(folder, file);
    std::string why;
    auto kept = Read(path, file, engine.Scenes().DataFolder(), why);
    if (!kept) {
        // Only an unusable file is worth a line in the log; a missing or outdated one leaves the
        // reason empty. In each case the caller gets nothing and has to compose the scene from its
        // files.
        if (!why.empty())
            engine.GetLog().Info(fmt::format("Cooked scene {} is {}: composing {} from its files", path, why, file));
        return std::nullopt;
    }
    SceneComposer::Keep(file, engine.Scenes().DataFolder(), *kept);
    return kept;
}

// Reads one cooked file from disk. It is the counterpart of Uncook that avoids a second copy of
// the sections, and it leaves through one close once the file is open.
std::optional<SceneComposer::Kept> CookedScene::Read(const std::string& path, const std::string& file,
                                                     const std::string& dataFolder, std::string& why) {
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return std::nullopt; // none yet
    // The header first, then each section straight into the buffer it stays in (kept from earlier
    // documents when there are some): one read for all of them.
    std::optional<SceneComposer::Kept> kept;
    struct stat info {};
    char headerBytes[sizeof(Header)] = {};
    Header header{};
    ::ssize_t got = -1;
    // Anything but a regular file is passed over without a reason, because got stays at -1 and the
    // header check is skipped.
    if (::fstat(in, &info) == 0 && S_ISREG(info.st_mode)) {
        got = ::read(in, headerBytes, sizeof headerBytes);
        // A failed read counts as zero bytes, so CheckHeader reports the file as too short.
        if (got < 0) got = 0;
    }
    // The sizes in the header are compared with the size of the open file, so a truncated one is
    // found before its sections are read.
    if (got >= 0 && CheckHeader(std::span<const char>(headerBytes, static_cast<std::size_t>(got)),
                                static_cast<std::uint64_t>(info.st_size), header, why)) {
        std::string meta(header.metaBytes, '\0');
        auto document = std::make_shared<SceneDocument>();
        document->nodes_ = SceneDocument::TakeNodes();
        document->nodes_.resize(header.nodeBytes / sizeof(SceneDocument::Node));
        document->text_ = SceneDocument::TextBuffer(header.textBytes);
        document->escaped_.resize(header.escapedBytes);
        // The order is that in which Cook appended the sections. Reading goes on right after the
        // header, where the first read stopped.
        iovec parts[4] = {{meta.data(), meta.size()},
                          {document->nodes_.data(), header.nodeBytes},
                          {document->text_.data(), document->text_.size()},
                          {document->escaped_.data(), document->escaped_.size()}};
        if (ReadParts(in, parts))
            kept = FromSections(header, meta, std::move(document), file, dataFolder, why);
        else
            why = "truncated (could not be read)";
    }
    ::close(in);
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
    // The error is not looked at here: without the folder, opening the file below fails and is
    // reported there.
    std::filesystem::create_directories(folder, ec);
    const std::string bytes = Cook(file, engine.Scenes().DataFolder(), composer, composed);
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0 && WriteAll(out, bytes);
    // The close comes first in the expression, so it happens even after a failed write. Its result
    // counts too, since some file systems report a write error only then.
    if (out >= 0) ok = ::close(out) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        // Taken before the unlink, which may set errno itself.
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        // A failed save is logged and nothing more: the cache only saves time, and the scene in
        // memory is not affected.
        engine.GetLog().Info(fmt::format("Cooked scene {} could not be written ({}): {} loads from its files next run",
                                         path, reason, file));
    }
}

} // namespace pv
