#include "platform/engine/object/NameTagIndex.h"

#include <algorithm>

#include "platform/engine/object/GameObject.h"

namespace pv {

bool NameTagIndex::Earlier(const GameObject* a, const GameObject* b) {
    return a->indexEntry_.order < b->indexEntry_.order;
}

void NameTagIndex::InsertByOrder(Bucket& bucket, GameObject* object) {
    bucket.insert(std::upper_bound(bucket.begin(), bucket.end(), object, Earlier), object);
}

[[gnu::always_inline]] inline void NameTagIndex::Insert(Bucket& bucket, GameObject* object) {
    if (bucket.empty() || Earlier(bucket.back(), object)) [[likely]]
        bucket.push_back(object); // the usual case: the newest object
    else
        InsertByOrder(bucket, object);
}

void NameTagIndex::EraseByOrder(Bucket& bucket, GameObject* object) {
    auto it = std::lower_bound(bucket.begin(), bucket.end(), object, Earlier);
    if (it != bucket.end() && *it == object) bucket.erase(it);
}

void NameTagIndex::Stamp(GameObject& object) { object.indexEntry_.order = NextOrder(); }

void NameTagIndex::Add(GameObject& object) {
    Entry& entry = object.indexEntry_;
    if (entry.indexed) return;
    entry.indexed = true;
    if (!entry.name) entry.name = &byName_[object.Name()];
    if (!entry.tag) entry.tag = &byTag_[object.Tag()];
    Insert(*entry.name, &object);
    Insert(*entry.tag, &object);
}

void NameTagIndex::AddCopies(std::span<GameObject* const> copies) {
    for (GameObject* o : copies) {
        Entry& entry = o->indexEntry_;
        entry.indexed = true;
        if (!entry.name) [[unlikely]]
            entry.name = &byName_[o->Name()];
        if (!entry.tag) [[unlikely]]
            entry.tag = &byTag_[o->Tag()];
        Insert(*entry.name, o);
        Insert(*entry.tag, o);
    }
}

void NameTagIndex::Remove(GameObject& object) {
    Entry& entry = object.indexEntry_;
    if (!entry.indexed) return;
    entry.indexed = false;
    EraseByOrder(*entry.name, &object);
    EraseByOrder(*entry.tag, &object);
}

namespace {
bool Joins(const GameObject& o) { return o.IsActiveInHierarchy() && !o.IsBeingDestroyed(); }
} // namespace

// Objects usually come in creation order and go to the back of their buckets. Those that do not
// (a hierarchy listed children first) are appended too, and each bucket that got one is put in
// order once at the end, so that a scene of n objects comes to life in n log n, not n squared.
[[gnu::always_inline]] inline void NameTagIndex::Append(Bucket& bucket, GameObject* object, Unordered& unordered) {
    if (!bucket.empty() && Earlier(object, bucket.back())) [[unlikely]]
        unordered.emplace_back(&bucket, bucket.size());
    bucket.push_back(object);
}

void NameTagIndex::Update(std::span<GameObject* const> changed) {
    std::size_t leaving = 0;
    for (const GameObject* o : changed) leaving += !Joins(*o) && o->indexEntry_.indexed;
    if (leaving > 0) RemoveLeaving(changed, leaving);
    // A scene coming to life brings thousands of names at once: the table grows once, not step by step.
    constexpr std::size_t kMany = 64;
    if (changed.size() - leaving > kMany) {
        const std::size_t wanted = byName_.size() + changed.size() - leaving;
        if (static_cast<float>(wanted) > byName_.max_load_factor() * static_cast<float>(byName_.bucket_count()))
            byName_.reserve(wanted);
    }
    Unordered unordered;
    for (GameObject* o : changed) {
        Entry& entry = o->indexEntry_;
        if (entry.indexed || !Joins(*o)) continue;
        entry.indexed = true;
        if (!entry.name) entry.name = &byName_[o->Name()];
        if (!entry.tag) entry.tag = &byTag_[o->Tag()];
        Append(*entry.name, o, unordered);
        Append(*entry.tag, o, unordered);
    }
    if (!unordered.empty()) Reorder(unordered);
}

void NameTagIndex::RemoveLeaving(std::span<GameObject* const> changed, std::size_t count) {
    // A few leave one by one; many (a large subtree deactivated) in one pass over each bucket, as
    // one by one each could shift the rest of its bucket.
    constexpr std::size_t kMany = 64;
    std::vector<GameObject*> leaving;
    leaving.reserve(count);
    for (GameObject* o : changed)
        if (!Joins(*o) && o->indexEntry_.indexed) leaving.push_back(o);
    if (count > kMany)
        RemoveMany(leaving);
    else
        for (GameObject* o : leaving) Remove(*o);
}

void NameTagIndex::Reorder(Unordered& unordered) {
    std::sort(unordered.begin(), unordered.end()); // per bucket, the shortest ordered part first
    for (std::size_t i = 0; i < unordered.size(); ++i) {
        if (i > 0 && unordered[i].first == unordered[i - 1].first) continue;
        auto [bucket, ordered] = unordered[i];
        const auto middle = bucket->begin() + static_cast<std::ptrdiff_t>(ordered);
        std::sort(middle, bucket->end(), Earlier);
        std::inplace_merge(bucket->begin(), middle, bucket->end(), Earlier);
    }
}

void NameTagIndex::RemoveMany(std::span<GameObject* const> objects) {
    std::vector<Bucket*> buckets;
    for (GameObject* o : objects) {
        Entry& entry = o->indexEntry_;
        if (!entry.indexed) continue;
        entry.indexed = false;
        buckets.push_back(entry.name);
        buckets.push_back(entry.tag);
    }
    std::sort(buckets.begin(), buckets.end());
    buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
    for (Bucket* bucket : buckets) std::erase_if(*bucket, [](const GameObject* o) { return !o->indexEntry_.indexed; });
}

void NameTagIndex::NameChanged(GameObject& object) {
    // Its entry still points at the bucket of the old name, which is where Remove looks.
    const bool indexed = object.indexEntry_.indexed;
    Remove(object);
    object.indexEntry_.name = nullptr;
    if (indexed) Add(object);
}

void NameTagIndex::TagChanged(GameObject& object) {
    const bool indexed = object.indexEntry_.indexed;
    Remove(object);
    object.indexEntry_.tag = nullptr;
    if (indexed) Add(object);
}

void NameTagIndex::ShareBuckets(const GameObject& original, const GameObject& copy) {
    // Usually the copy's buckets are the original's already: then nothing below differs either.
    if (!TakeBuckets(original, copy)) return;
    ArenaVector<std::pair<const Transform*, const Transform*>> pending; // a list, not the call stack: any depth
    pending.push_back({&original.GetTransform(), &copy.GetTransform()});
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        const auto originals = from->Children();
        const auto copies = to->Children();
        for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i)
            if (TakeBuckets(originals[i]->GetGameObject(), copies[i]->GetGameObject()))
                pending.push_back({originals[i], copies[i]});
    }
}

bool NameTagIndex::TakeBuckets(const GameObject& original, const GameObject& copy) {
    Entry& from = original.indexEntry_;
    const Entry& to = copy.indexEntry_;
    if (from.name == to.name && from.tag == to.tag) return false;
    from.name = to.name;
    from.tag = to.tag;
    return true;
}

} // namespace pv
