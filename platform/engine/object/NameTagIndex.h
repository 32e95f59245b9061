#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pv {

class GameObject;

/// The objects active in the hierarchy by name and by tag, each bucket in creation order, so that
/// a lookup is one hash probe and finds the oldest object first. Activation, renames, re-tags and
/// destroys keep it current. An object remembers its buckets, and its spawned copies start with
/// them, so indexing a copy hashes no string.
class NameTagIndex {
public:
    using Bucket = std::vector<GameObject*>;

    /// What an object keeps of its place in the index.
    struct Entry {
        bool indexed = false;    ///< present in its buckets
        std::uint64_t order = 0; ///< creation sequence, orders the buckets
        Bucket* name = nullptr;  ///< found once; the index never drops a key, so it stays valid
        Bucket* tag = nullptr;
    };

    NameTagIndex() = default;
    NameTagIndex(const NameTagIndex&) = delete;
    NameTagIndex& operator=(const NameTagIndex&) = delete;

    /// Gives a new object its place in the creation order.
    void Stamp(GameObject& object);
    /// The place in the creation order of the next object made (a spawned copy is given it as it is built).
    std::uint64_t NextOrder() { return nextOrder_++; }

    GameObject* FindByName(std::string_view name) const { return FirstIn(byName_, name); }
    GameObject* FindByTag(std::string_view tag) const { return FirstIn(byTag_, tag); }
    std::vector<GameObject*> AllWithTag(std::string_view tag) const {
        auto it = byTag_.find(tag);
        return it == byTag_.end() ? Bucket{} : it->second;
    }

    void Add(GameObject& object);
    void Remove(GameObject& object);
    /// Objects whose active-in-hierarchy flag has just changed: in when active and not being
    /// destroyed, out otherwise.
    void Update(std::span<GameObject* const> changed);
    /// Copies just spawned and active in the hierarchy. Each is the newest object, so it joins the
    /// back of the buckets it shares with its original, with no pass for leaving objects.
    void AddCopies(std::span<GameObject* const> copies);
    /// Takes many objects out with one pass over each bucket they are in, instead of one search
    /// and shift per object (a frame that destroys hundreds of copies of one template, an unload).
    void RemoveMany(std::span<GameObject* const> objects);
    /// The object's name or tag has just changed: it moves to the bucket of the new one.
    void NameChanged(GameObject& object);
    void TagChanged(GameObject& object);
    /// The next copy of the same original finds its buckets without hashing (a copy and its
    /// original have the same shape: the copy was just made from it).
    static void ShareBuckets(const GameObject& original, const GameObject& copy);

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Buckets = std::unordered_map<std::string, Bucket, StringHash, std::equal_to<>>;

    /// Buckets that got objects out of order, each with the length of its part still in order.
    using Unordered = std::vector<std::pair<Bucket*, std::size_t>>;

    static bool Earlier(const GameObject* a, const GameObject* b);
    static void Append(Bucket& bucket, GameObject* object, Unordered& unordered);
    void RemoveLeaving(std::span<GameObject* const> changed, std::size_t count);
    static void Reorder(Unordered& unordered);
    static void Insert(Bucket& bucket, GameObject* object);
    [[gnu::noinline]] static void InsertByOrder(Bucket& bucket, GameObject* object);
    static void EraseByOrder(Bucket& bucket, GameObject* object);
    /// The original takes its copy's buckets; false when it had them already.
    static bool TakeBuckets(const GameObject& original, const GameObject& copy);
    static GameObject* FirstIn(const Buckets& buckets, std::string_view key) {
        auto it = buckets.find(key);
        return it == buckets.end() || it->second.empty() ? nullptr : it->second.front();
    }

    Buckets byName_;
    Buckets byTag_;
    std::uint64_t nextOrder_ = 1;
};

} // namespace pv
