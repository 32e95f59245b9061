#include "platform/engine/scene/SceneDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

#include "platform/engine/scene/SceneJson.h"

namespace pv {

/// Reads JSON text into a document's node table: a strict recursive-descent reader (bounded depth)
/// that links each value to its container as it goes. Strings without escapes stay in the text;
/// on the first fault it stops and says where.
class SceneDocumentReader {
public:
    /// Reads the text from `from` on (a placed file appended to a composed document's text: its
    /// lines count from there, its offsets from the start of the whole text).
    explicit SceneDocumentReader(SceneDocument& doc, std::size_t from = 0)
        : doc_(doc), begin_(doc.text_.data()), fileBegin_(begin_ + from), at_(fileBegin_),
          end_(begin_ + doc.text_.size()) {}

    bool Read(std::string& error) {
        if (doc_.text_.size() >= kMaxSize) return Fail(error, "the document is too large");
        if (end_ - at_ >= 3 && std::string_view(at_, 3) == "\xEF\xBB\xBF") at_ += 3; // a byte order mark
        SkipSpace();
        if (!ReadValue(0)) return Fail(error, why_);
        SkipSpace();
        if (at_ != end_) return Fail(error, fmt::format("unexpected {} after the end of the document", Shown()));
        return true;
    }

private:
    // Offsets and node indices are bounded (far beyond any scene), and a hostile file must not wrap them.
    static constexpr std::size_t kMaxSize = SceneDocument::kMaxTextSize;

    bool Fail(std::string& error, std::string_view why) const {
        std::size_t line = 1;
        const char* lineStart = fileBegin_;
        for (const char* c = fileBegin_; c < at_; ++c)
            if (*c == '\n') ++line, lineStart = c + 1;
        error = fmt::format("at line {}, column {}: {}", line, at_ - lineStart + 1, why);
        return false;
    }
    bool Stop(std::string why) {
        why_ = std::move(why);
        return false;
    }
    // The character at the reading position, for messages.
    std::string Shown() const {
        if (at_ == end_) return "end of text";
        const auto c = static_cast<unsigned char>(*at_);
        if (c >= 0x20 && c < 0x7F) return fmt::format("'{}'", static_cast<char>(c));
        return fmt::format("byte 0x{:02X}", c);
    }
    bool Unexpected(std::string_view expected) {
        if (at_ == end_) return Stop(fmt::format("unexpected end of text; expected {}", expected));
        return Stop(fmt::format("unexpected {}; expected {}", Shown(), expected));
    }

    void SkipSpace() {
        // Nothing to skip is the common case in a compact file, and every byte above ' ' ends it.
        while (at_ != end_ && static_cast<unsigned char>(*at_) <= ' ' &&
               (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    // Once per value: left to itself the compiler makes it a call (its growing path), 5 to 7 % of a parse.
    [[gnu::always_inline]] std::uint32_t Add(SceneDocument::Kind kind) {
        doc_.nodes_.emplace_back().link = static_cast<std::uint32_t>(kind);
        return static_cast<std::uint32_t>(doc_.nodes_.size() - 1);
    }

    bool ReadValue(std::size_t depth) {
        if (at_ == end_) return Unexpected("a value");
        switch (*at_) {
        case '{': return ReadObject(depth);
        case '[': return ReadArray(depth);
        case '"': {
            const std::uint32_t node = Add(SceneDocument::Kind::String);
            std::uint32_t offset = 0, length = 0;
            if (!ReadString(offset, length, false)) return false;
            doc_.nodes_[node].span = {offset, length};
            return true;
        }
        case 't': return ReadLiteral("true", SceneDocument::Kind::Bool, true);
        case 'f': return ReadLiteral("false", SceneDocument::Kind::Bool, false);
        case 'n': return ReadLiteral("null", SceneDocument::Kind::Null, false);
        default:
            if (*at_ == '-' || (*at_ >= '0' && *at_ <= '9')) return ReadNumber();
            return Unexpected("a value");
        }
    }

    bool ReadLiteral(std::string_view word, SceneDocument::Kind kind, bool value) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return Unexpected("a value");
        at_ += word.size();
        doc_.nodes_[Add(kind)].boolean = value;
        return true;
    }

    bool Open(std::size_t depth) {
        if (depth >= SceneDocument::kMaxDepth)
            return Stop(fmt::format("values are nested deeper than {} levels", SceneDocument::kMaxDepth));
        ++at_;
        SkipSpace();
        return true;
    }

    // Links a just-read child to its container; `last` is the previous child (kNone for the first).
    void Link(std::uint32_t container, std::uint32_t& last, std::uint32_t child) {
        if (last == SceneDocument::kNone)
            doc_.nodes_[container].span.first = child;
        else
            doc_.nodes_[last].SetNext(child);
        last = child;
        ++doc_.nodes_[container].span.count;
    }

    bool ReadObject(std::size_t depth) {
        const std::uint32_t node = Add(SceneDocument::Kind::Object);
        if (!Open(depth)) return false;
        if (at_ != end_ && *at_ == '}') return ++at_, true;
        std::uint32_t last = SceneDocument::kNone;
        for (;;) {
            if (at_ == end_ || *at_ != '"') return Unexpected("a key in double quotes");
            std::uint32_t key = 0, keyLength = 0;
            if (!ReadString(key, keyLength, true)) return false;
            SkipSpace();
            if (at_ == end_ || *at_ != ':') return Unexpected("':' after the key");
            ++at_;
            SkipSpace();
            const auto child = static_cast<std::uint32_t>(doc_.nodes_.size());
            if (!ReadValue(depth + 1)) return false;
            doc_.nodes_[child].key = key;
            Link(node, last, child);
            SkipSpace();
            if (at_ != end_ && *at_ == ',') {
                ++at_;
                SkipSpace();
                continue;
            }
            if (at_ != end_ && *at_ == '}') return ++at_, true;
            return Unexpected("',' or '}'");
        }
    }

    bool ReadArray(std::size_t depth) {
        const std::uint32_t node = Add(SceneDocument::Kind::Array);
        if (!Open(depth)) return false;
        if (at_ != end_ && *at_ == ']') return ++at_, true;
        std::uint32_t last = SceneDocument::kNone;
        for (;;) {
            const auto child = static_cast<std::uint32_t>(doc_.nodes_.size());
            if (!ReadValue(depth + 1)) return false;
            Link(node, last, child);
            SkipSpace();
            if (at_ != end_ && *at_ == ',') {
                ++at_;
                SkipSpace();
                continue;
            }
            if (at_ != end_ && *at_ == ']') return ++at_, true;
            return Unexpected("',' or ']'");
        }
    }

    // Reads "..." at the reading position. Characters stay in the text unless there are escapes,
    // in which case the decoded string goes to the document's escaped buffer (a key after its
    // length); `offset` is then marked kInEscaped.
    bool ReadString(std::uint32_t& offset, std::uint32_t& length, bool key) {
        ++at_; // the opening quote
        const char* start = at_;
        for (;;) {
            if (at_ == end_) return Stop("unexpected end of text in a string");
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') break;
            if (c == '\\') return ReadEscapedString(start, offset, length, key);
            if (c < 0x20) return Stop(fmt::format("control character 0x{:02X} in a string; write it as an escape", c));
            if (c < 0x80)
                ++at_;
            else if (!SkipUtf8())
                return false;
        }
        offset = static_cast<std::uint32_t>(start - begin_);
        length = static_cast<std::uint32_t>(at_ - start);
        ++at_; // the closing quote
        return true;
    }

    bool ReadEscapedString(const char* start, std::uint32_t& offset, std::uint32_t& length, bool key) {
        std::string& out = doc_.escaped_;
        const std::size_t prefix = out.size();
        if (key) out.append(sizeof(std::uint32_t), '\0'); // the length, once known
        const std::size_t chars = out.size();
        out.append(start, at_);
        for (;;) {
            if (at_ == end_) return Stop("unexpected end of text in a string");
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') break;
            if (c < 0x20) return Stop(fmt::format("control character 0x{:02X} in a string; write it as an escape", c));
            if (c >= 0x80) {
                const char* from = at_;
                if (!SkipUtf8()) return false;
                out.append(from, at_);
                continue;
            }
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                ++at_;
                continue;
            }
            if (++at_ == end_) return Stop("unexpected end of text in a string");
            switch (*at_) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u':
                if (!ReadUnicodeEscape(out)) return false;
                continue; // already past the escape
            default: return Stop(fmt::format("invalid escape '\\{}' in a string", Printable(*at_)));
            }
            ++at_;
        }
        if (out.size() >= kMaxSize) return Stop("the document is too large");
        length = static_cast<std::uint32_t>(out.size() - chars);
        if (key) std::memcpy(out.data() + prefix, &length, sizeof length);
        offset = static_cast<std::uint32_t>(key ? prefix : chars) | SceneDocument::kInEscaped;
        ++at_;
        return true;
    }

    static std::string Printable(char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7F ? std::string(1, c) : fmt::format("0x{:02X}", u);
    }

    // At the 'u' of \uXXXX: appends the code point (a surrogate pair counts as one) as UTF-8.
    bool ReadUnicodeEscape(std::string& out) {
        std::uint32_t code = 0;
        if (!ReadHex4(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return Stop("invalid \\u escape: a low surrogate without a high one");
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
                return Stop("invalid \\u escape: a high surrogate without a low one");
            ++at_;
            if (!ReadHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Stop("invalid \\u escape: a high surrogate without a low one");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        return true;
    }

    // At the 'u': reads it and four hex digits.
    bool ReadHex4(std::uint32_t& code) {
        ++at_;
        if (end_ - at_ < 4) return Stop("invalid \\u escape: expected four hex digits");
        for (int i = 0; i < 4; ++i, ++at_) {
            const char h = *at_;
            const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0) return Stop("invalid \\u escape: expected four hex digits");
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    // One UTF-8 sequence of two to four bytes (RFC 3629: no overlong forms, no surrogates).
    bool SkipUtf8() {
        const auto b = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(at_[i]); };
        const auto lead = b(0);
        std::ptrdiff_t size = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF)
            size = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            size = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        else if (lead >= 0xF0 && lead <= 0xF4)
            size = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        else
            return Stop("invalid UTF-8 in a string");
        if (end_ - at_ < size || b(1) < low || b(1) > high) return Stop("invalid UTF-8 in a string");
        for (std::ptrdiff_t i = 2; i < size; ++i)
            if (b(i) < 0x80 || b(i) > 0xBF) return Stop("invalid UTF-8 in a string");
        at_ += size;
        return true;
    }

    // Reads a number, gathering its digits as it checks them: most scene numbers are short
    // integers and decimals, which are then exact without a second pass (Clinger's fast path:
    // a mantissa below 2^53 scaled by at most 10^22 is one correctly rounded operation).
    bool ReadNumber() {
        const char* start = at_;
        const bool negative = *at_ == '-';
        std::uint64_t mantissa = 0;
        int taken = 0; // digits gathered into the mantissa; past 18 the slow path reads the number
        const auto digits = [&] {
            const char* from = at_;
            for (; at_ != end_ && *at_ >= '0' && *at_ <= '9'; ++at_)
                if (++taken <= kMaxGathered) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*at_ - '0');
            return at_ - from;
        };
        if (negative) ++at_;
        if (at_ == end_ || *at_ < '0' || *at_ > '9') return Unexpected("a digit");
        if (*at_ == '0')
            ++at_, ++taken;
        else
            digits();
        bool integral = true;
        int scale = 0; // digits after the point
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            integral = false;
            scale = static_cast<int>(digits());
            if (scale == 0) return Unexpected("a digit after the decimal point");
        }
        int exponent = 0;
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            integral = false;
            const bool down = at_ != end_ && *at_ == '-';
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            const char* from = at_;
            for (; at_ != end_ && *at_ >= '0' && *at_ <= '9'; ++at_)
                if (exponent < 100000) exponent = exponent * 10 + (*at_ - '0');
            if (at_ == from) return Unexpected("a digit in the exponent");
            if (down) exponent = -exponent;
        }
        SceneDocument::Node& node = doc_.nodes_[Add(SceneDocument::Kind::Integer)];
        const bool gathered = taken <= kMaxGathered;
        if (integral && gathered) {
            const auto magnitude = static_cast<std::int64_t>(mantissa); // below 10^18
            node.integer = negative ? -magnitude : magnitude;
            return true;
        }
        if (!integral && gathered && mantissa <= (std::uint64_t{1} << 53) && exponent - scale >= -kMaxExactPower &&
            exponent - scale <= kMaxExactPower) {
            const int power = exponent - scale;
            const double value = power < 0 ? static_cast<double>(mantissa) / kPowersOf10[-power]
                                           : static_cast<double>(mantissa) * kPowersOf10[power];
            node.SetKind(SceneDocument::Kind::Float);
            node.number = negative ? -value : value;
            return true;
        }
        if (integral) {
            if (std::from_chars(start, at_, node.integer).ec == std::errc{}) return true;
            if (*start != '-' && std::from_chars(start, at_, node.unsignedInteger).ec == std::errc{}) {
                node.SetKind(SceneDocument::Kind::Unsigned);
                return true;
            }
        }
        // Fractions, exponents and integers too long for 64 bits are read as doubles.
        node.SetKind(SceneDocument::Kind::Float);
        if (std::from_chars(start, at_, node.number).ec == std::errc{}) return true;
        // Out of range: underflow reads as zero, overflow has no double (rare; strtod tells them apart).
        const double value = std::strtod(std::string(start, at_).c_str(), nullptr);
        if (!std::isfinite(value)) {
            const std::string_view number(start, static_cast<std::size_t>(at_ - start));
            at_ = start;
            return Stop(fmt::format("number {} is out of range", number));
        }
        node.number = value;
        return true;
    }

    static constexpr int kMaxGathered = 18; // digits that always fit a signed 64-bit integer
    static constexpr int kMaxExactPower = 22;
    static constexpr double kPowersOf10[kMaxExactPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

    SceneDocument& doc_;
    const char* begin_;     ///< offsets count from here
    const char* fileBegin_; ///< lines and columns count from here
    const char* at_;
    const char* end_;
    std::string why_;
};

constinit SceneDocument::Pool SceneDocument::pool_;
constinit std::atomic<bool> SceneDocument::poolClosed_{false};

SceneDocument::Pool::~Pool() {
    const std::scoped_lock lock(mutex);
    poolClosed_ = true;
}

SceneDocument& SceneDocument::operator=(SceneDocument&& other) noexcept {
    if (this == &other) return *this;
    Recycle();
    text_ = std::move(other.text_);
    escaped_ = std::move(other.escaped_);
    nodes_ = std::move(other.nodes_);
    return *this;
}

void SceneDocument::Recycle() noexcept {
    if (!poolClosed_) {
        try {
            const std::scoped_lock lock(pool_.mutex);
            // A kept text keeps its characters and its length (see TextBuffer). Growing it to its
            // whole room here would write zeros over the rest of it at every load of a file
            // smaller than the largest one read: 8 MB a load for a 1k-object scene after a large one.
            Keep(pool_.texts, text_, text_.capacity());
            Keep(pool_.nodes, nodes_, nodes_.capacity() * sizeof(Node));
        } catch (...) {
            // Keeping is only a saving: a buffer that cannot be kept is freed.
        }
    }
    text_ = std::string();
    escaped_.clear();
    nodes_ = std::vector<Node>();
}

template <typename Buffer>
void SceneDocument::Keep(std::vector<Buffer>& pool, Buffer& buffer, std::size_t bytes) {
    if (bytes < kMinPooledBytes || bytes > kMaxPooledBytes) return;
    if constexpr (!std::is_same_v<Buffer, std::string>) buffer.clear();
    if (pool.size() < kPooled) return pool.push_back(std::move(buffer));
    // A full pool keeps the larger buffers: they are the ones that cost pages.
    auto smallest = std::min_element(pool.begin(), pool.end(),
                                     [](const Buffer& a, const Buffer& b) { return a.capacity() < b.capacity(); });
    if (smallest->capacity() < buffer.capacity()) std::swap(*smallest, buffer);
}

namespace {
// The largest buffer of a pool (it holds the most pages already touched), taken out of it.
template <typename Buffer>
Buffer TakeLargest(std::vector<Buffer>& pool) {
    if (pool.empty()) return Buffer();
    auto largest = std::max_element(pool.begin(), pool.end(),
                                    [](const Buffer& a, const Buffer& b) { return a.capacity() < b.capacity(); });
    Buffer taken = std::move(*largest);
    pool.erase(largest);
    return taken;
}
} // namespace

std::string SceneDocument::TextBuffer(std::size_t size) {
    std::string buffer;
    if (!poolClosed_) {
        const std::scoped_lock lock(pool_.mutex);
        buffer = TakeLargest(pool_.texts);
    }
    // A kept buffer still holds its last text: cutting it to the size costs nothing, where
    // clearing it and filling it with zeros would write the whole text once more before the file
    // is read over it; only a file longer than that text has zeros written past it. One too small
    // is not copied into a larger one.
    if (buffer.capacity() < size) buffer = std::string();
    buffer.resize(size);
    return buffer;
}

std::vector<SceneDocument::Node> SceneDocument::TakeNodes() {
    if (poolClosed_) return {};
    const std::scoped_lock lock(pool_.mutex);
    return TakeLargest(pool_.nodes);
}

bool SceneDocument::Parse(std::string text, std::string& error) {
    Recycle(); // of an earlier text, when the document is read again
    text_ = std::move(text);
    nodes_ = TakeNodes();
    // Scene files hold a value per 9 to 15 bytes: room for one per 8 rarely has to grow (growing
    // copies the table into fresh memory), and what is not used is never touched.
    nodes_.reserve(text_.size() / 8 + 1);
    SceneDocumentReader reader(*this);
    if (reader.Read(error)) return true;
    nodes_.clear();
    return false;
}

bool SceneDocument::ParseAppended(std::size_t from, std::uint32_t& root, std::string& error) {
    root = static_cast<std::uint32_t>(nodes_.size());
    SceneDocumentReader reader(*this, from);
    return reader.Read(error);
}

std::string_view SceneDocument::KeyOf(const Node& node) const {
    if (node.key == kNoKey) return {};
    if (node.key & kInEscaped) {
        const std::size_t at = node.key & ~kInEscaped;
        std::uint32_t length = 0;
        std::memcpy(&length, escaped_.data() + at, sizeof length);
        return std::string_view(escaped_).substr(at + sizeof length, length);
    }
    // A key left in the text has no escapes, so it ends at the first quote (which is there: the
    // key was read up to it). Keys are short: a plain loop beats a call.
    const char* const begin = text_.data() + node.key;
    const char* end = begin;
    while (*end != '"') ++end;
    return {begin, static_cast<std::size_t>(end - begin)};
}

bool SceneDocument::KeyIs(const Node& node, std::string_view key) const {
    if (node.key == kNoKey) return key.empty();
    if (node.key & kInEscaped) return KeyOf(node) == key;
    const std::size_t at = node.key;
    return at + key.size() < text_.size() && text_[at + key.size()] == '"' &&
           std::memcmp(text_.data() + at, key.data(), key.size()) == 0;
}

std::uint32_t SceneDocument::AddKey(std::string_view key) {
    if (escaped_.size() + key.size() + sizeof(std::uint32_t) >= kMaxTextSize)
        throw std::length_error("the composed scene is too large");
    const auto at = static_cast<std::uint32_t>(escaped_.size());
    const auto length = static_cast<std::uint32_t>(key.size());
    escaped_.append(reinterpret_cast<const char*>(&length), sizeof length);
    escaped_ += key;
    return at | kInEscaped;
}

std::uint32_t SceneDocument::AddChars(std::string_view chars) {
    if (escaped_.size() + chars.size() >= kMaxTextSize) throw std::length_error("the composed scene is too large");
    const auto at = static_cast<std::uint32_t>(escaped_.size());
    escaped_ += chars;
    return at | kInEscaped;
}

SceneJson SceneDocument::Root() const { return nodes_.empty() ? SceneJson() : SceneJson(*this, 0); }

} // namespace pv
