#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class SceneJson;

/// A JSON document read into one flat table of nodes and one buffer of characters, so that a large
/// scene file costs a few allocations instead of one per value. Read it through SceneJson views.
class SceneDocument {
public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    /// Reads the text; false with "at line L, column C: what is wrong" when it is not valid JSON.
    bool Parse(std::string_view text, std::string& error);
    /// The top-level value (valid after a successful Parse).
    SceneJson Root() const;

    /// Containers nested deeper than this are refused, so that no input can exhaust the stack later.
    static constexpr std::size_t kMaxDepth = 128;

private:
    friend class SceneJson;
    friend class SceneDocumentReader;
    static constexpr std::uint32_t kNone = 0; // node 0 is the root, never a child or sibling

    struct Node {
        Kind kind = Kind::Null;
        bool boolean = false;
        std::uint32_t next = kNone;  ///< next member or element of the same container
        std::uint32_t first = kNone; ///< first member or element (containers)
        std::uint32_t count = 0;     ///< members or elements (containers), characters (strings)
        std::uint32_t text = 0;      ///< offset of the characters (strings)
        std::uint32_t key = 0;       ///< offset of the key (object members)
        std::uint32_t keyLength = 0;
        union {
            std::int64_t integer = 0;
            std::uint64_t unsignedInteger;
            double number;
        };
    };

    std::vector<Node> nodes_;
    std::string chars_;
};

} // namespace pv
