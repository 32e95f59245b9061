#pragma once
#include <string>
#include <vector>

namespace pv {

/// "Get Object From List": the element at a zero-based index. An index outside the list yields an
/// empty item, so a chain that follows it acts on nothing.
class GetObjectFromList {
public:
    static constexpr const char* kTitle = "Get Object From List";

    std::vector<std::string> List;
    int Index = 0;

    std::string SelectedObject;

    void In();
};

} // namespace pv
