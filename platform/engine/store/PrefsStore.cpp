/*
 * Answers typed reads from the in-memory table and reports changes to the implementation through
 * OnChanged. Write reports even when the new value equals the old one, while DeleteKey reports
 * only a key that was present.
 */
#include "platform/engine/store/PrefsStore.h"

namespace pv {

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const PrefValue* value = Lookup(key);
    const int* typed = value ? std::get_if<int>(value) : nullptr;
    return typed ? *typed : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const PrefValue* value = Lookup(key);
    const float* typed = value ? std::get_if<float>(value) : nullptr;
    return typed ? *typed : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PrefValue* value = Lookup(key);
    const std::string* typed = value ? std::get_if<std::string>(value) : nullptr;
    return typed ? *typed : std::string(defaultValue);
}

std::optional<PrefValue> PrefsStore::Find(std::string_view key) const {
    const PrefValue* value = Lookup(key);
    if (!value) return std::nullopt;
    return *value;
}

void PrefsStore::Write(std::string_view key, PrefValue value) {
    // The value has been moved into the table, so the hook is given the stored entry; that
    // reference holds only until the table next changes.
    const detail::PrefsTable::Entry& entry = values_.Put(key, std::move(value));
    OnChanged(entry.key, &entry.value);
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (values_.Erase(key)) OnChanged(key, nullptr);
}

} // namespace pv
