#pragma once
#include <string>
#include <vector>

namespace pv {

/// "Convert List to String": the items' texts joined with the delimiter between them.
class ConvertListToString {
public:
    static constexpr const char* kTitle = "Convert List to String";

    std::vector<std::string> Target;
    std::string Delimiter;
    /// Drops the engine's type suffix from object texts ("door (GameObject)" reads "door"). The
    /// lists the graphs join hold plain texts, which have none.
    bool CleanObjectNames = false;

    std::string Result;

    void In();
};

} // namespace pv
