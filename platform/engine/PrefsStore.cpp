/*
 * Keeps preference values in one map, with typed reads on top and a change hook beneath the
 * writes. The typed getters share Lookup and return the caller's default both for an absent key
 * and for a value of another type; nothing is converted, so an int 3 read through GetFloat gives
 * the default. Write and DeleteKey change the map first and call OnChanged last.
 */
#include "platform/engine/PrefsStore.h"

namespace pv {

const PrefValue* PrefsStore::Lookup(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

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
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    // This runs even when the new value equals the old one.
    OnChanged(it->first, &it->second);
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // Null stands for a removed key; deleting an absent key returns earlier, without a call.
    OnChanged(key, nullptr);
}

} // namespace pv
