#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <thread>

struct sqlite3;

namespace pv {

/// Runs the store's WAL checkpoints on a worker thread with a connection of its own, so that no
/// frame ever waits for one. The worker touches nothing but the store file; asking for a
/// checkpoint never blocks the caller.
class PrefsCheckpointer {
public:
    explicit PrefsCheckpointer(std::filesystem::path file);
    ~PrefsCheckpointer();
    PrefsCheckpointer(const PrefsCheckpointer&) = delete;
    PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

    /// Asks for a passive checkpoint; requests made while one runs are served by the next one.
    void Request() noexcept;
    /// Checkpoint passes run so far (whether or not each could copy the whole log back).
    std::uint64_t Completed() const noexcept { return completed_.load(std::memory_order_relaxed); }

private:
    void Run();
    void CatchUp(sqlite3* db);

    std::filesystem::path file_;
    std::atomic<std::uint64_t> requested_{0};
    std::atomic<std::uint64_t> completed_{0};
    std::atomic<bool> stopping_{false};
    std::thread worker_; // last: started once everything above exists
};

} // namespace pv
