#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/store/PrefsStore.h"

namespace pv {

/// One write seen by the recording store: a value, or nothing for a delete.
struct PrefWrite {
    std::string key;
    std::optional<PrefValue> value;
    bool operator==(const PrefWrite&) const = default;
};

/// A store for tests: memory only, recording every write, delete and explicit save.
class RecordingPrefsStore : public EngineService, public PrefsStore {
public:
    void Save() override { ++saves_; }

    /// Puts a value in place as if it had been stored by an earlier run (not recorded).
    void Seed(std::string_view key, PrefValue value) { Restore(key, std::move(value)); }
    const std::vector<PrefWrite>& Writes() const { return writes_; }
    int SaveCount() const { return saves_; }

protected:
    void OnChanged(std::string_view key, const PrefValue* value) override {
        writes_.push_back({std::string(key), value ? std::optional<PrefValue>(*value) : std::nullopt});
    }

private:
    std::vector<PrefWrite> writes_;
    int saves_ = 0;
};

} // namespace pv
