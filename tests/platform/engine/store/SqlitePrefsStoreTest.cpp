#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/store/SqlitePrefsStore.h"
#include "tests/support/TempFolder.h"

using namespace pv;
using pv::test::TempFolder;

namespace {

/// What another process would read from the file right now.
std::optional<std::string> ReadStoredText(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

std::size_t CountLines(const Log& log, std::string_view text) {
    std::size_t n = 0;
    for (const LogLine& line : log.Lines()) n += line.text.find(text) != std::string::npos;
    return n;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes in its per-frame step, and once more when the application quits.
class PrefsWriter : public Behaviour {
public:
    void OnFrame() override { GetEngine().Service<PrefsStore>()->SetInt("frame", ++frames); }
    void OnQuit() override { GetEngine().Service<PrefsStore>()->SetString("quit", "written at quit"); }
    int frames = 0;
};

class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / "prefs.sqlite"; }
    SqlitePrefsStore& AddStore(Engine& engine) {
        auto& store = engine.AddService(std::make_unique<SqlitePrefsStore>(engine.GetLog(), File()));
        engine.ExposeService<PrefsStore>(store);
        return store;
    }
    TempFolder dir{"prefs"};
};

TEST_F(SqlitePrefsStoreTest, ValuesKeepTheirTypeAcrossRuns) {
    {
        Log log;
        SqlitePrefsStore store(log, File());
        store.SetInt("Locks", 3);
        store.SetFloat("volume", 0.25f);
        store.SetString("GameId", "kx7/");
        store.SetString("empty", "");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        store.SetInt("retyped", 5);
        store.SetString("retyped", "five");
        store.Save();
    }
    Log log;
    SqlitePrefsStore store(log, File());
    EXPECT_EQ(store.GetInt("Locks"), 3);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("GameId"), "kx7/");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.Find("retyped"), std::optional<PrefValue>(std::string("five")));
    // A read under another type, like an absent key, gives the default.
    EXPECT_EQ(store.GetInt("GameId", -1), -1);
    EXPECT_EQ(store.GetString("Locks", "none"), "none");
    EXPECT_EQ(store.GetFloat("Locks", 9.5f), 9.5f);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqlitePrefsStoreTest, WritesOfAFrameAreOnDiskWhenTheFrameEnds) {
    Engine engine;
    SqlitePrefsStore& store = AddStore(engine);
    engine.CreateObject("writer").Add<PrefsWriter>();
    engine.RunFrame();
    EXPECT_EQ(ReadStoredText(File(), "frame"), "1");
    engine.RunFrame();
    EXPECT_EQ(ReadStoredText(File(), "frame"), "2");
    EXPECT_EQ(store.UnsavedCount(), 0u);

    // Between frames nothing is committed until the explicit save.
    store.SetString("consent", "yes");
    EXPECT_EQ(ReadStoredText(File(), "consent"), std::nullopt);
    store.Save();
    EXPECT_EQ(ReadStoredText(File(), "consent"), "yes");
}

TEST_F(SqlitePrefsStoreTest, QuitCallbacksWritesAreCommittedBeforeTheLoopEnds) {
    Engine engine;
    AddStore(engine);
    engine.CreateObject("writer").Add<PrefsWriter>();
    engine.RunFrame();
    engine.Quit();
    engine.RunFrame();
    EXPECT_TRUE(engine.HasQuit());
    EXPECT_EQ(ReadStoredText(File(), "quit"), "written at quit");
}

TEST_F(SqlitePrefsStoreTest, CheckpointsRunOffTheFrameAndTheLogIsReused) {
    Engine engine;
    SqlitePrefsStore& store = AddStore(engine);
    const std::string block(4000, 'x');
    auto burst = [&] {
        for (int frame = 0; frame < 300; ++frame) {
            store.SetString("block" + std::to_string(frame % 50), block + std::to_string(frame));
            engine.RunFrame();
        }
    };
    auto waitForTheWorker = [&] {
        std::uint64_t seen = store.CheckpointsRun();
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (store.CheckpointsRun() > 0 && store.CheckpointsRun() == seen) return;
            seen = store.CheckpointsRun();
        }
    };
    const std::filesystem::path log = dir / "prefs.sqlite-wal";
    burst();
    waitForTheWorker();
    EXPECT_GT(store.CheckpointsRun(), 0u);
    const auto afterFirst = std::filesystem::file_size(log);
    // The worker has copied the whole log back: the next burst starts it again from the beginning.
    burst();
    EXPECT_LT(std::filesystem::file_size(log), afterFirst * 3 / 2);
}

// The child writes ten keys per frame and reports each finished frame on the pipe; it is killed
// with SIGKILL somewhere in a later frame (also during commits and checkpoints).
[[noreturn]] void RunWriterChild(const std::filesystem::path& file, int round, int reportFd) {
    Engine engine;
    auto& store = engine.AddService(std::make_unique<SqlitePrefsStore>(engine.GetLog(), file));
    const std::string padding(3000, 'p');
    for (int frame = 0; frame < 1000000; ++frame) {
        for (int j = 0; j < 10; ++j)
            store.SetInt("r" + std::to_string(round) + ".f" + std::to_string(frame) + "." + std::to_string(j), frame);
        store.SetInt("r" + std::to_string(round) + ".last", frame);
        store.SetString("padding", padding + std::to_string(frame));
        engine.RunFrame();
        if (::write(reportFd, &frame, sizeof frame) != sizeof frame) ::_exit(3);
    }
    ::_exit(0);
}

TEST_F(SqlitePrefsStoreTest, ProcessKilledAtAnyMomentKeepsEveryFinishedFrame) {
    for (int round = 0; round < 5; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunWriterChild(File(), round, fds[1]);
        }
        ::close(fds[1]);
        const int killAfter = 40 + round * 53;
        int frame = -1, finished = -1;
        while (finished < killAfter && ::read(fds[0], &frame, sizeof frame) == sizeof frame) finished = frame;
        std::this_thread::sleep_for(std::chrono::microseconds(137 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(fds[0], &frame, sizeof frame) == sizeof frame) finished = frame; // reported before the kill
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, status " << status;
        ASSERT_GE(finished, killAfter);

        Log log;
        SqlitePrefsStore store(log, File());
        const std::string prefix = "r" + std::to_string(round);
        int missing = 0;
        for (int f = 0; f <= finished; ++f)
            for (int j = 0; j < 10; ++j)
                missing += store.GetInt(prefix + ".f" + std::to_string(f) + "." + std::to_string(j), -1) != f;
        EXPECT_EQ(missing, 0) << "round " << round << ", " << finished + 1 << " finished frames";
        EXPECT_GE(store.GetInt(prefix + ".last", -1), finished);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    }
}

struct DamagedFile {
    const char* name;
    void (*damage)(const std::filesystem::path& file);
};

void FillWithText(const std::filesystem::path& file) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(5000, '#') << "not a store\n";
}

void WriteManyKeys(const std::filesystem::path& file) {
    Log log;
    SqlitePrefsStore store(log, file);
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    store.Save();
}

void Truncate(const std::filesystem::path& file) {
    WriteManyKeys(file);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

void ScribbleOverAPage(const std::filesystem::path& file) {
    WriteManyKeys(file);
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096); // the table's first page, header included
    f << std::string(2000, '\x5a');
}

class DamagedStoreTest : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndTheGameGoesOnWithAnEmptyStore) {
    GetParam().damage(File());
    const std::string damaged = ReadFile(File());
    const std::filesystem::path aside = dir / "prefs.sqlite.corrupt";
    {
        Log log;
        SqlitePrefsStore store(log, File());
        ASSERT_EQ(log.Count(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find("'" + File().string() + "'"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("'" + aside.string() + "'"), std::string::npos) << line.text;
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_TRUE(store.IsBackedByFile());
        store.SetInt("Locks", 2);
    }
    EXPECT_EQ(ReadFile(aside), damaged);
    Log log;
    SqlitePrefsStore store(log, File());
    EXPECT_EQ(store.GetInt("Locks"), 2);
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamagedFile{"Text", FillWithText}, DamagedFile{"Truncated", Truncate},
                                           DamagedFile{"ScribbledPage", ScribbleOverAPage}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsStoreTest, SecondDamagedFileGetsItsOwnAsideName) {
    FillWithText(File());
    { Log log; SqlitePrefsStore store(log, File()); }
    FillWithText(File());
    Log log;
    SqlitePrefsStore store(log, File());
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite.corrupt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite.corrupt-2"));
    EXPECT_EQ(CountLines(log, "prefs.sqlite.corrupt-2"), 1u);
}

TEST_F(SqlitePrefsStoreTest, FolderThatCannotHoldAFileKeepsValuesInMemory) {
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    Log log;
    SqlitePrefsStore store(log, dir / "blocker" / "prefs.sqlite");
    EXPECT_FALSE(store.IsBackedByFile());
    EXPECT_EQ(CountLines(log, "keeps its values in memory only"), 1u);
    store.SetInt("Locks", 4);
    store.Save();
    EXPECT_EQ(store.GetInt("Locks"), 4);
}

// In a child process whose file size limit is lowered as a full disk would: the failed commit is
// reported once, the values stay readable, and the next frame after space returns writes them.
int RunFullDiskChild(const std::filesystem::path& file) {
    ::signal(SIGXFSZ, SIG_IGN);
    Engine engine;
    auto& store = engine.AddService(std::make_unique<SqlitePrefsStore>(engine.GetLog(), file));
    store.SetString("small", "before");
    engine.RunFrame();
    rlimit original{};
    ::getrlimit(RLIMIT_FSIZE, &original);
    std::error_code ec;
    const auto used = std::max(std::filesystem::file_size(file, ec), std::filesystem::file_size(file.string() + "-wal", ec));
    rlimit lowered = original;
    lowered.rlim_cur = used + 8192;
    if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) return 10;
    const std::string big(300000, 'b');
    store.SetString("big", big);
    engine.RunFrame();
    engine.RunFrame();
    if (CountLines(engine.GetLog(), "could not write the store file") != 1) return 11;
    if (store.GetString("big") != big || store.UnsavedCount() != 1) return 12;
    if (::setrlimit(RLIMIT_FSIZE, &original) != 0) return 13;
    engine.RunFrame();
    if (store.UnsavedCount() != 0 || CountLines(engine.GetLog(), "is written again") != 1) return 14;
    return 0;
}

TEST_F(SqlitePrefsStoreTest, FullDiskIsReportedAndTheValuesStayInMemory) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(RunFullDiskChild(File()));
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "failed check " << WEXITSTATUS(status) << " of the full-disk child";
    Log log;
    SqlitePrefsStore store(log, File());
    EXPECT_EQ(store.GetString("big").size(), 300000u);
    EXPECT_EQ(store.GetString("small"), "before");
}

} // namespace
