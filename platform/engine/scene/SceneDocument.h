#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class SceneJson;

/// A JSON document (RFC 8259, strict) read into one flat table of nodes over its own text, so that a
/// large scene file costs a few allocations instead of one per value: strings without escapes are
/// read in place. Read it through SceneJson views.
///
/// The text and node buffers of a document that goes away are kept for the next one (a few, up to
/// a size), so that loading scene after scene reuses memory instead of mapping and touching fresh
/// pages every time.
class SceneDocument {
public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    SceneDocument() = default;
    ~SceneDocument() { Recycle(); }
    SceneDocument(const SceneDocument&) = default;
    SceneDocument& operator=(const SceneDocument&) = default;
    SceneDocument(SceneDocument&&) noexcept = default;
    SceneDocument& operator=(SceneDocument&& other) noexcept;

    /// A buffer of `size` bytes for the text of a document to come (read a file into it, then
    /// Parse it): one kept from an earlier document when there is one.
    static std::string TextBuffer(std::size_t size);

    /// Reads the text (kept by the document); false with "at line L, column C: what is wrong" when it
    /// is not valid JSON.
    bool Parse(std::string text, std::string& error);
    /// The top-level value (valid after a successful Parse).
    SceneJson Root() const;

    /// Containers nested deeper than this are refused, so that no input can exhaust the stack later.
    static constexpr std::size_t kMaxDepth = 128;

private:
    friend class SceneJson;
    friend class SceneDocumentReader;
    friend class SceneComposer;               // writes composed documents node by node
    friend class CookedScene;                 // writes a document's buffers to disk and reads them back
    static constexpr std::uint32_t kNone = 0; // node 0 is the root, never a child or sibling

    /// Text offsets with this bit set are in escaped_ (strings that held escapes, and keys and
    /// texts the composer writes), the others in text_.
    static constexpr std::uint32_t kInEscaped = 0x80000000u;
    /// The key of a value that is no object member.
    static constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;
    /// Node indices take 29 bits (the kind takes the other 3 of their word), and a document
    /// never has more values than bytes of text.
    static constexpr std::uint32_t kMaxNodes = (1u << 29) - 1;
    static constexpr std::size_t kMaxTextSize = kMaxNodes;

    // 16 bytes: a 10k-object scene has 600 thousand of them, and the loader reads them all again.
    struct Node {
        /// The next member or element of the same container (kNone after the last), above the kind.
        std::uint32_t link = 0;
        /// Object members: where the key is. In text_, it is the key as written, up to the closing
        /// quote that follows it (a key with escapes is decoded into escaped_); in escaped_, its
        /// characters follow their length (4 bytes).
        std::uint32_t key = kNoKey;
        /// Containers: first member or element and their count. Strings: offset and length.
        struct Span {
            std::uint32_t first;
            std::uint32_t count;
        };
        union {
            Span span{kNone, 0};
            std::int64_t integer;
            std::uint64_t unsignedInteger;
            double number;
            bool boolean;
        };

        Kind GetKind() const { return static_cast<Kind>(link & 7u); }
        void SetKind(Kind kind) { link = (link & ~7u) | static_cast<std::uint32_t>(kind); }
        std::uint32_t Next() const { return link >> 3; }
        void SetNext(std::uint32_t next) { link = (next << 3) | (link & 7u); }
        bool IsContainer() const { return GetKind() == Kind::Array || GetKind() == Kind::Object; }
    };
    static_assert(sizeof(Node) == 16);

    /// Reads the text from offset `from` to its end (a placed file appended to a composed
    /// document) as one more value after the nodes there are; `root` is its first node. Messages
    /// count lines from `from`.
    bool ParseAppended(std::size_t from, std::uint32_t& root, std::string& error);

    /// The characters of a string node.
    std::string_view Chars(Node::Span string) const {
        if (string.first & kInEscaped)
            return std::string_view(escaped_).substr(string.first & ~kInEscaped, string.count);
        return std::string_view(text_).substr(string.first, string.count);
    }
    std::string_view KeyOf(const Node& node) const;
    /// Whether the node's key is `key`, without measuring the key first.
    bool KeyIs(const Node& node, std::string_view key) const;
    /// Adds a key to escaped_ (its length, then its characters) and gives its place for Node::key.
    std::uint32_t AddKey(std::string_view key);
    /// Adds characters to escaped_ and gives their place for a string's Span::first.
    std::uint32_t AddChars(std::string_view chars);

    /// Gives the buffers to the pool (when they are worth keeping) and leaves the document empty.
    void Recycle() noexcept;
    static std::vector<Node> TakeNodes();
    /// Puts a buffer of that many bytes into the pool (the caller holds its lock) if it is worth keeping.
    template <typename Buffer>
    static void Keep(std::vector<Buffer>& pool, Buffer& buffer, std::size_t bytes);

    std::string text_;
    std::string escaped_; ///< strings that held escapes, decoded
    std::vector<Node> nodes_;

    /// Buffers kept for later documents: at most kPooled of each kind, of kMinPooledBytes to kMaxPooledBytes.
    static constexpr std::size_t kPooled = 4;
    static constexpr std::size_t kMinPooledBytes = 4096; ///< smaller ones cost nothing to get anew
    static constexpr std::size_t kMaxPooledBytes = std::size_t{64} << 20;
    struct Pool {
        std::mutex mutex;
        std::vector<std::string> texts;
        std::vector<std::vector<Node>> nodes;
        ~Pool();
    };
    static Pool pool_;
    /// Set once the pool is gone at exit: documents destroyed later (a kept scene) free their buffers.
    static std::atomic<bool> poolClosed_;
};

} // namespace pv
