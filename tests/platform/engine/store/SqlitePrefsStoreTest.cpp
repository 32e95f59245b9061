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
#include "tests/platform/engine/store/FaultyVfs.h"
#include "tests/support/TempFolder.h"

using namespace pv;
using pv::test::FaultyVfs;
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
        for (int frame = 0; frame < 1200; ++frame) { // some 5000 pages: past kCheckpointPages a few times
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

// A checkpoint is the only step that writes the database file itself; it also flushes the log and
// the file to the disk, which a commit (appending to the log) does not. So does the first write
// into a log started again from its beginning (it flushes the log's header). The frames' thread
// does none of these: the worker does them all. An explicit save is never put off, even while the
// worker writes.
TEST_F(SqlitePrefsStoreTest, FrameCommitsNeitherCheckpointNorFlush) {
    FaultyVfs vfs;
    Engine engine;
    SqlitePrefsStore& store = AddStore(engine); // opening flushes: the new file and its log
    const int syncs = vfs.SyncsOnThisThread(), writes = vfs.DatabaseWritesOnThisThread();
    const int starts = vfs.LogStartsOnThisThread();
    const std::string block(4000, 'x');
    int savesPutOff = 0;
    for (int frame = 0; frame < 1200; ++frame) {
        store.SetString("block" + std::to_string(frame % 50), block + std::to_string(frame));
        if (frame % 10 == 0) {
            store.Save();
            savesPutOff += store.UnsavedCount() != 0;
        }
        engine.RunFrame();
        if (frame % 100 == 50) std::this_thread::sleep_for(std::chrono::milliseconds(30)); // the worker catches up
    }
    // Writes of a frame that met the worker's hold go with a later frame's commit.
    for (int frame = 0; frame < 1000 && store.UnsavedCount() > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.RunFrame();
    }
    EXPECT_EQ(store.UnsavedCount(), 0u);
    EXPECT_EQ(ReadStoredText(File(), "block49"), block + "1199");
    EXPECT_EQ(savesPutOff, 0);
    EXPECT_EQ(vfs.DatabaseWritesOnThisThread() - writes, 0);
    EXPECT_EQ(vfs.SyncsOnThisThread() - syncs, 0);
    EXPECT_EQ(vfs.LogStartsOnThisThread() - starts, 0);
    EXPECT_GT(store.CheckpointsRun(), 0u);
    EXPECT_GT(vfs.SyncsOnOtherThreads(), 0); // the worker's checkpoints flushed the log and the file
    // The log was reused (some 5000 pages written, started again past kCheckpointPages), by the worker.
    EXPECT_GT(store.LogRestartsByTheWorker(), 0u);
    EXPECT_GE(vfs.LogStartsOnOtherThreads(), static_cast<int>(store.LogRestartsByTheWorker()));
    EXPECT_TRUE(engine.GetLog().Lines().empty()) << engine.GetLog().Lines()[0].text;
}

// Two stores on one file (as two game processes on one user folder): each one's worker keeps a
// guard on the log, which keeps the other's from starting it again, yet the log is still reused
// instead of growing all the while (a worker gives way after a few blocked tries). A commit that
// meets the other store's write lock is put off with a line, as between two processes.
TEST_F(SqlitePrefsStoreTest, TwoStoresOnOneFileStillReuseTheLog) {
    Log log;
    SqlitePrefsStore first(log, File()), second(log, File());
    const std::string block(4000, 'x');
    for (int frame = 0; frame < 6000; ++frame) { // some 12000 pages
        SqlitePrefsStore& store = frame % 2 ? second : first;
        store.SetString("block" + std::to_string(frame % 50), block + std::to_string(frame));
        store.OnFrameEnd();
        if (frame % 100 == 50) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (int i = 0; i < 100 && first.UnsavedCount() + second.UnsavedCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        first.Save();
        second.Save();
    }
    EXPECT_EQ(first.UnsavedCount() + second.UnsavedCount(), 0u);
    EXPECT_LT(std::filesystem::file_size(dir / "prefs.sqlite-wal"), 8000u * 4096);
    EXPECT_EQ(ReadStoredText(File(), "block49"), block + "5999");
}

// The child writes ten keys per frame and reports each frame whose commit is done on the pipe (a
// frame that met the worker's write leaves its writes to the next frame's commit); it is killed
// with SIGKILL somewhere in a later frame (also during commits, checkpoints and the worker's
// writes).
[[noreturn]] void RunWriterChild(const std::filesystem::path& file, int round, int reportFd) {
    Engine engine;
    auto& store = engine.AddService(std::make_unique<SqlitePrefsStore>(engine.GetLog(), file));
    for (int frame = 0; frame < 1000000; ++frame) {
        for (int j = 0; j < 10; ++j)
            store.SetInt("r" + std::to_string(round) + ".f" + std::to_string(frame) + "." + std::to_string(j), frame);
        store.SetInt("r" + std::to_string(round) + ".last", frame);
        // Some 25 new pages a frame (SQLite rewrites only the pages of a value that change): the
        // worker checkpoints from frame 40 on.
        store.SetString("padding", std::string(100000, static_cast<char>('a' + frame % 26)));
        engine.RunFrame();
        // Odd rounds leave the worker time between frames, as a game does: it starts the log
        // again itself, holding the commits off for a moment.
        if (round % 2) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (store.UnsavedCount() == 0 && ::write(reportFd, &frame, sizeof frame) != sizeof frame) ::_exit(3);
    }
    ::_exit(0);
}

TEST_F(SqlitePrefsStoreTest, ProcessKilledAtAnyMomentKeepsEveryCommittedFrame) {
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
    const char* reason; // SQLite's words, in the line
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

void MiscountTheFreePages(const std::filesystem::path& file) {
    WriteManyKeys(file);
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(36); // the header's count of free pages: every page is still readable, the check fails
    f << std::string("\0\0\0\3", 4);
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
        EXPECT_NE(line.text.find(GetParam().reason), std::string::npos) << line.text;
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
                         ::testing::Values(DamagedFile{"Text", FillWithText, "(file is not a database)"},
                                           DamagedFile{"Truncated", Truncate, "(database disk image is malformed)"},
                                           DamagedFile{"ScribbledPage", ScribbleOverAPage,
                                                       "(database disk image is malformed)"},
                                           DamagedFile{"FreePagesMiscounted", MiscountTheFreePages,
                                                       "(the integrity check found: *** in database main ***; "
                                                       "Main freelist: size is 0 but should be 3)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsStoreTest, SecondDamagedFileGetsItsOwnAsideName) {
    FillWithText(File());
    {
        Log log;
        SqlitePrefsStore store(log, File());
    }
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
    EXPECT_EQ(CountLines(log, "the values stay in memory and the file is opened again"), 1u);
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
    const auto used =
        std::max(std::filesystem::file_size(file, ec), std::filesystem::file_size(file.string() + "-wal", ec));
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

namespace {

/// Another process's hold on the store file, through a connection of its own.
class OtherConnection {
public:
    explicit OtherConnection(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

/// Something that keeps the store from opening its file at start-up, and its end.
struct StartUpFault {
    const char* name;
    void (*begin)(FaultyVfs& vfs, const std::filesystem::path& file, std::unique_ptr<OtherConnection>& other);
    void (*end)(FaultyVfs& vfs, const std::filesystem::path& file, std::unique_ptr<OtherConnection>& other);
    const char* reason; // SQLite's words, in the line
    bool readable;      // the saved values can still be loaded while it lasts
};

void HideTheFileBehindAFolder(FaultyVfs&, const std::filesystem::path& file, std::unique_ptr<OtherConnection>&) {
    std::filesystem::rename(file, file.string() + ".away");
    std::filesystem::create_directory(file);
}

void PutTheFileBack(FaultyVfs&, const std::filesystem::path& file, std::unique_ptr<OtherConnection>&) {
    std::filesystem::remove(file);
    std::filesystem::rename(file.string() + ".away", file);
}

void LockTheFile(FaultyVfs&, const std::filesystem::path& file, std::unique_ptr<OtherConnection>& other) {
    // Holding the file itself: not even a reader of the log gets in.
    other = std::make_unique<OtherConnection>(file);
    ASSERT_EQ(other->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs"), SQLITE_OK);
}

void ReleaseTheLock(FaultyVfs&, const std::filesystem::path&, std::unique_ptr<OtherConnection>& other) {
    other.reset();
}

const StartUpFault kStartUpFaults[] = {
    {"FullDisk", [](FaultyVfs& vfs, auto&, auto&) { vfs.FillTheDisk(); },
     [](FaultyVfs& vfs, auto&, auto&) { vfs.Clear(); }, "(disk I/O error)", false},
    {"UnreadableFile", [](FaultyVfs& vfs, auto&, auto&) { vfs.FailOpeningTheFile(SQLITE_CANTOPEN); },
     [](FaultyVfs& vfs, auto&, auto&) { vfs.Clear(); }, "(unable to open database file)", false},
    {"FolderInItsPlace", HideTheFileBehindAFolder, PutTheFileBack, "(unable to open database file)", false},
    {"LockedByAnotherProcess", LockTheFile, ReleaseTheLock, "(database is locked)", false},
    {"ReadOnlyFolder", [](FaultyVfs& vfs, auto&, auto&) { vfs.FailOpeningTheLog(SQLITE_READONLY_DIRECTORY); },
     [](FaultyVfs& vfs, auto&, auto&) { vfs.Clear(); }, "(attempt to write a readonly database)", true},
    {"ReadOnlyFile", [](FaultyVfs& vfs, auto&, auto&) { vfs.MakeTheFileReadOnly(); },
     [](FaultyVfs& vfs, auto&, auto&) { vfs.Clear(); }, "(attempt to write a readonly database)", true},
};

class StoreFaultTest : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<StartUpFault> {
protected:
    void WriteSavedValues() {
        Log log;
        SqlitePrefsStore store(log, File());
        store.SetInt("Locks", 3);
        store.SetString("name", "saved");
        store.SetInt("retired", 1);
    }
    std::vector<std::string> FolderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    FaultyVfs vfs; // before the engine: it outlives every connection
    std::unique_ptr<OtherConnection> other;
};

TEST_P(StoreFaultTest, KeepsTheFileAndWritesThisRunsKeysOnceTheFaultIsGone) {
    const StartUpFault& fault = GetParam();
    WriteSavedValues();
    const std::string saved = ReadFile(File());
    fault.begin(vfs, File(), other);
    Engine engine;
    SqlitePrefsStore& store = AddStore(engine);

    ASSERT_EQ(engine.GetLog().Count(), 1u);
    const std::string line = engine.GetLog().Lines()[0].text;
    EXPECT_NE(line.find("'" + File().string() + "'"), std::string::npos) << line;
    EXPECT_NE(line.find(fault.reason), std::string::npos) << line;
    EXPECT_FALSE(store.IsBackedByFile());
    EXPECT_EQ(store.IsReadOnly(), fault.readable);
    if (fault.readable) {
        EXPECT_NE(line.find("this run cannot save"), std::string::npos) << line;
        EXPECT_EQ(store.GetInt("Locks"), 3);
    } else {
        EXPECT_NE(line.find("the values stay in memory"), std::string::npos) << line;
        EXPECT_FALSE(store.HasKey("Locks"));
    }

    store.SetString("name", "this run");
    store.SetInt("Level", 7);
    store.SetInt("retired", 2); // set and deleted by this run: deleted from the file too
    store.DeleteKey("retired");
    store.Save();
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    EXPECT_EQ(engine.GetLog().Count(), 1u) << engine.GetLog().Lines().back().text;
    EXPECT_EQ(store.UnsavedCount(), 3u);

    fault.end(vfs, File(), other);
    EXPECT_EQ(ReadFile(File()), saved); // never moved, never replaced
    engine.RunFrame();
    EXPECT_TRUE(store.IsBackedByFile());
    EXPECT_EQ(store.UnsavedCount(), 0u);
    EXPECT_EQ(CountLines(engine.GetLog(), "is open again"), 1u);
    // Stored values fill the keys this run has not set; what it has set stands and is written.
    EXPECT_EQ(store.GetInt("Locks"), 3);
    EXPECT_EQ(store.GetString("name"), "this run");
    EXPECT_FALSE(store.HasKey("retired"));
    EXPECT_EQ(ReadStoredText(File(), "name"), "this run");
    EXPECT_EQ(ReadStoredText(File(), "Level"), "7");
    EXPECT_EQ(ReadStoredText(File(), "Locks"), "3");
    EXPECT_EQ(ReadStoredText(File(), "retired"), std::nullopt);
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"prefs.sqlite", "prefs.sqlite-shm", "prefs.sqlite-wal"}));
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, ::testing::ValuesIn(kStartUpFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsStoreTest, FrameCommitsNeverWaitForAnotherProcesssLock) {
    FaultyVfs vfs;
    Engine engine;
    SqlitePrefsStore& store = AddStore(engine);
    engine.CreateObject("writer").Add<PrefsWriter>();
    engine.RunFrame();
    OtherConnection other(File());
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('other', 1)"), SQLITE_OK);
    const int sleepsBefore = vfs.Sleeps();
    for (int i = 0; i < 20; ++i) engine.RunFrame();
    store.SetString("consent", "yes");
    store.Save();
    EXPECT_EQ(vfs.Sleeps(), sleepsBefore); // SQLite's busy handler waits by sleeping: it never ran
    EXPECT_EQ(CountLines(engine.GetLog(), "(database is locked)"), 1u);
    EXPECT_EQ(store.GetInt("frame"), 21);
    EXPECT_EQ(ReadStoredText(File(), "frame"), "1");

    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    engine.RunFrame();
    EXPECT_EQ(ReadStoredText(File(), "frame"), "22");
    EXPECT_EQ(ReadStoredText(File(), "consent"), "yes");
    EXPECT_EQ(CountLines(engine.GetLog(), "is written again"), 1u);
}

TEST_F(SqlitePrefsStoreTest, ClosingStoreWritesWhatItCanAndSaysWhatIsLost) {
    {
        Log log;
        SqlitePrefsStore store(log, File());
        store.SetInt("Locks", 3);
    }
    auto other = std::make_unique<OtherConnection>(File());
    ASSERT_EQ(other->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs"), SQLITE_OK);
    Log log;
    {
        // Locked all through the run: nothing can be written, and the closing line says so.
        SqlitePrefsStore store(log, File());
        store.SetInt("Level", 2);
        store.SetInt("Locks", 4);
    }
    EXPECT_EQ(CountLines(log, "2 changed value(s) of this run could not be written"), 1u);
    {
        // Locked at start-up, free by the time it closes: this run's keys are written.
        SqlitePrefsStore store(log, File());
        EXPECT_FALSE(store.IsBackedByFile());
        store.SetInt("Level", 5);
        other.reset();
    }
    EXPECT_EQ(ReadStoredText(File(), "Level"), "5");
    EXPECT_EQ(ReadStoredText(File(), "Locks"), "3");
}

} // namespace

namespace {

// The same as the read-only folder above, with the system's own permissions: run where the
// tests do not run as root (root is not stopped by them).
TEST_F(SqlitePrefsStoreTest, RealReadOnlyFolderLoadsTheValuesAndSavesOnceWritable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root is not stopped by file permissions";
    {
        Log log;
        SqlitePrefsStore store(log, File());
        store.SetInt("Locks", 3);
    }
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Engine engine;
    SqlitePrefsStore& store = AddStore(engine);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.GetInt("Locks"), 3);
    EXPECT_EQ(CountLines(engine.GetLog(), "this run cannot save"), 1u);
    store.SetInt("Level", 2);
    engine.RunFrame();
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    engine.RunFrame();
    EXPECT_TRUE(store.IsBackedByFile());
    EXPECT_EQ(ReadStoredText(File(), "Level"), "2");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite.corrupt"));
}

} // namespace
