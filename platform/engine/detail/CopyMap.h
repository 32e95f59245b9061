#pragma once
#include <algorithm>
#include <utility>
#include <vector>

namespace pv {
class Component;
class Object;
} // namespace pv

namespace pv::detail {

/// Originals and their copies while a template is spawned; sorted once, then searched.
class CopyMap {
public:
    void Reserve(std::size_t n) { pairs_.reserve(n); }
    void Add(const Object* original, Object* copy) { pairs_.emplace_back(original, copy); }
    void Seal() { std::sort(pairs_.begin(), pairs_.end(), [](const auto& a, const auto& b) { return a.first < b.first; }); }
    /// The copy of an original, or null when the original is not part of the spawned tree.
    Object* Find(const Object* original) const {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                                   [](const auto& pair, const Object* key) { return pair.first < key; });
        return it != pairs_.end() && it->first == original ? it->second : nullptr;
    }

    /// The copied components whose fields may hold references to remap.
    void AddCopyWithReferences(Component* copy) { withReferences_.push_back(copy); }
    const std::vector<Component*>& CopiesWithReferences() const { return withReferences_; }

private:
    std::vector<std::pair<const Object*, Object*>> pairs_;
    std::vector<Component*> withReferences_;
};

} // namespace pv::detail
