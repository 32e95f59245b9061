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

void NameTagIndex::Remove(GameObject& object) {
    Entry& entry = object.indexEntry_;
    if (!entry.indexed) return;
    entry.indexed = false;
    EraseByOrder(*entry.name, &object);
    EraseByOrder(*entry.tag, &object);
}

void NameTagIndex::Update(std::span<GameObject* const> changed) {
    for (GameObject* o : changed) {
        if (o->IsActiveInHierarchy() && !o->IsBeingDestroyed()) Add(*o);
        else Remove(*o);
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
    for (Bucket* bucket : buckets)
        std::erase_if(*bucket, [](const GameObject* o) { return !o->indexEntry_.indexed; });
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
    Entry& from = original.indexEntry_;
    const Entry& to = copy.indexEntry_;
    if (from.name == to.name && from.tag == to.tag) return;
    from.name = to.name;
    from.tag = to.tag;
    const auto originals = original.GetTransform().Children();
    const auto copies = copy.GetTransform().Children();
    for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        ShareBuckets(originals[i]->GetGameObject(), copies[i]->GetGameObject());
}

} // namespace pv
