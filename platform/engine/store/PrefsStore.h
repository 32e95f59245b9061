#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/engine/store/PrefValue.h"
#include "platform/engine/store/PrefsTable.h"

namespace pv {

/// The persistent key-value store ("prefs"). Reads come from memory; writes change memory at once
/// and reach the disk as the implementation decides (the embedded store: by the end of the frame).
/// A typed read of a key stored under another type gives the default, as an absent key does; a
/// write replaces the value and its type. Found with `engine.Service<PrefsStore>()`.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const { return values_.Find(key) != nullptr; }
    /// The stored value with its type, or nothing when the key is absent.
    std::optional<PrefValue> Find(std::string_view key) const;
    std::size_t Count() const { return values_.Size(); }
    /// Every stored key with its value (a recorded session writes them down, to start alike).
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (const auto& entry : values_.Entries()) fn(std::string_view(entry.key), entry.value);
    }

    void SetInt(std::string_view key, int value) { Write(key, PrefValue{value}); }
    void SetFloat(std::string_view key, float value) { Write(key, PrefValue{value}); }
    void SetString(std::string_view key, std::string_view value) { Write(key, PrefValue{std::string(value)}); }
    void Set(std::string_view key, PrefValue value) { Write(key, std::move(value)); }
    void DeleteKey(std::string_view key);

    /// Makes every write so far durable now, instead of at the end of the frame.
    virtual void Save() = 0;

protected:
    /// A key was written (value) or deleted (null); called after memory holds the change.
    virtual void OnChanged(std::string_view key, const PrefValue* value) = 0;
    /// Puts a value into memory without reporting it (loading what is already stored).
    void Restore(std::string_view key, PrefValue value) { values_.Put(key, std::move(value)); }
    void ForgetAll() { values_.Clear(); }
    /// Removes a key from memory without reporting it.
    void Forget(std::string_view key) { values_.Erase(key); }
    const PrefValue* Lookup(std::string_view key) const { return values_.Find(key); }

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return detail::PrefsTable::Hash(key); }
    };
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

private:
    void Write(std::string_view key, PrefValue value);

    detail::PrefsTable values_;
};

} // namespace pv
