/*
 * Flattens a scene file and the files it places, directly or through one another, into one
 * document with a single objects list and a single templates list. Compose makes two passes:
 * discovery reads the placed files onto the end of one node table, counts placements and collects
 * scopes, template aliases and overrides; emission then links or copies the objects into the lists
 * and rewrites ids, parents and references. Emission depends on those counts, so discovery must be
 * complete first. Nodes are addressed by index because the table moves as it grows. Finished
 * compositions are kept for the process and reused while their files' stamps match.
 */
#include "platform/engine/scene/SceneComposer.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/scene/SceneFileError.h"
#include "platform/engine/scene/ScenePath.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pv {

namespace {
constexpr std::string_view kPlace = "place";
constexpr std::string_view kOverrides = "overrides";
constexpr std::string_view kValues = "values";
constexpr std::string_view kRef = "ref";
constexpr std::string_view kValueOf = "valueOf";
// A value taken from a placed file may itself take one; this bounds the chain.
constexpr int kMaxImports = 64;

bool IsPlacement(SceneJson item) { return item.IsObject() && item.Find(kPlace); }

// An object with the single member `key` holding text: a reference or a value taken from a placed file.
bool IsSingle(SceneJson value, std::string_view key) {
    // The member has to be the only one: {"valueOf": "gun/damage"} is replaced by the value it
    // names, while the same member beside a second one makes an ordinary object that is copied as
    // it stands.
    return value.IsObject() && value.Size() == 1 && (*value.begin()).Key() == key && (*value.begin()).IsString();
}

} // namespace

// One file of a composition, owned by sources_ and found by path through byPath_. Its views are
// handles into the composed document, so they are of use only while that document is in out_. A
// source made by FromRecords has just a path, a label and a stamp.
struct SceneComposer::Source {
    std::string path;
    std::string label;
    /// Every file is read into the composed document itself (its text, its nodes): its objects
    /// are taken over where they are when the file is placed once, and copied from there when it
    /// is placed more often.
    std::uint32_t root = 0;
    std::size_t nodes = 0; ///< how many nodes its reading added
    int placements = 0;    ///< how often it is placed (the top file counts once)
    SceneJson objects, templates, values;
    std::string sharedPrefix; ///< the ids of its templates once placed: "<label>#"
    std::string folder;       ///< the folder its placements are relative to
    bool folderKnown = false;
    // All placements of a file share one copy of its templates, so the first placement reached
    // handles them and the later ones skip them. Each pass has its own flag.
    bool templatesDiscovered = false;
    bool templatesEmitted = false;
    std::string firstChain; ///< the chain that first placed it, for messages about its templates
    FileStamp stamp;        ///< when it was read, to tell whether a kept composition is still current
    std::unordered_map<std::string, Source*, SceneComposer::TextHash, std::equal_to<>> placed; ///< by "place" text
};

SceneComposer::SceneComposer(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}
// Defined here because destroying the sources needs the complete Source type, which is known only
// from this point on.
SceneComposer::~SceneComposer() = default;

std::mutex SceneComposer::keptMutex_;
// Static, so shared by the whole process; the functions below touch it only while holding
// keptMutex_. The key is data folder, newline, file, so one file used with two data folders has
// two entries.
std::unordered_map<std::string, SceneComposer::Kept> SceneComposer::kept_;

SceneComposer::FileStamp SceneComposer::StampOf(const std::string& path) {
    // One stat for the kind, size and time: a reload checks every file of the scene.
    struct stat info {};
    FileStamp stamp;
    // A path that is missing or names a folder gives the default stamp, which never equals that of
    // a file that was read. Deleting a file therefore makes the compositions that used it stale.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return stamp;
    stamp.regular = true;
    stamp.size = static_cast<std::uintmax_t>(info.st_size);
    stamp.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

// Appends the file's bytes to text and leaves what was there in place. The stamp comes from the
// open descriptor, so it describes the very file being read even if the path is replaced
// meanwhile. Missing includes a path that is no regular file; Failed means that it could not be
// opened or gave fewer bytes than its size.
SceneComposer::FileRead SceneComposer::ReadFileInto(const std::string& path, std::string& text, FileStamp& stamp) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        stamp = StampOf(path); // a file that is there but cannot be opened is not a missing one
        return stamp.regular ? FileRead::Failed : FileRead::Missing;
    }
    struct stat info {};
    FileRead result = FileRead::Failed;
    if (::fstat(file, &info) == 0) {
        stamp = {};
        if (S_ISREG(info.st_mode)) {
            stamp.regular = true;
            stamp.size = static_cast<std::uintmax_t>(info.st_size);
            stamp.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
            stamp.nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
            const std::size_t from = text.size();
            text.resize(from + static_cast<std::size_t>(info.st_size));
            std::size_t done = 0;
            while (done < static_cast<std::size_t>(info.st_size)) {
                const ::ssize_t got = ::read(file, text.data() + from + done, text.size() - from - done);
                // A signal can interrupt a read before it delivers anything, which is no failure,
                // so the read is repeated. Any other error, or an end of file that comes too
                // early, leaves the loop with done too small and the result stays Failed.
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;
                done += static_cast<std::size_t>(got);
            }
            if (done == static_cast<std::size_t>(info.st_size)) result = FileRead::Read;
            // Cuts off the part of the enlarged text that was never filled, so a short read leaves
            // no zero bytes behind.
            text.resize(from + done);
        } else {
            result = FileRead::Missing;
        }
    }
    ::close(file);
    return result;
}

// The result is a copy that shares its composer and document with the table, so it stays usable
// when the entry is erased or replaced later. The lock is held while the files are checked,
// because the loop walks the entry itself.
std::optional<SceneComposer::Kept> SceneComposer::FindCurrent(const std::string& file, const std::string& dataFolder) {
    const std::scoped_lock lock(keptMutex_);
    const auto found = kept_.find(dataFolder + '\n' + file);
    if (found == kept_.end()) return std::nullopt;
    // Still current only if no file of it has changed since it was read.
    for (const auto& source : found->second.composer->sources_)
        if (!(StampOf(source->path) == source->stamp)) {
            kept_.erase(found);
            return std::nullopt;
        }
    return found->second;
}

void SceneComposer::Keep(const std::string& file, const std::string& dataFolder,
                         std::unique_ptr<SceneComposer> composer, SceneDocument document) {
    // The files' views are not needed any more; their names and chains are, for messages.
    for (auto& source : composer->sources_) source->objects = source->templates = source->values = SceneJson();
    Keep(file, dataFolder, Kept{std::move(composer), std::make_shared<const SceneDocument>(std::move(document))});
}

void SceneComposer::Keep(const std::string& file, const std::string& dataFolder, Kept kept) {
    const std::scoped_lock lock(keptMutex_);
    // A full table is emptied as a whole, so no order of use has to be tracked. Copies handed out
    // earlier keep their data alive; other scenes have to be kept anew.
    if (kept_.size() >= kMaxKept) kept_.clear();
    kept_[dataFolder + '\n' + file] = std::move(kept);
}

void SceneComposer::ForgetKept() {
    const std::scoped_lock lock(keptMutex_);
    kept_.clear();
}

std::vector<SceneComposer::FileRecord> SceneComposer::Files() const {
    std::vector<FileRecord> files;
    files.reserve(sources_.size());
    for (const auto& source : sources_) files.push_back({source->path, source->label, source->stamp});
    return files;
}

// Rebuilds a composer that can answer FilesOf and be checked by FindCurrent, but has no document
// or views to compose with. The top file must come first, since FilesOf falls back to the first
// label. The object records must already be sorted by node, because they are not sorted here and
// FilesOf searches them by halves.
std::unique_ptr<SceneComposer>
SceneComposer::FromRecords(std::string dataFolder, const std::vector<FileRecord>& files,
                           std::vector<std::string> chains,
                           std::vector<std::pair<std::uint32_t, std::uint32_t>> objectFiles) {
    auto composer = std::make_unique<SceneComposer>(std::move(dataFolder));
    for (const FileRecord& file : files) {
        auto source = std::make_unique<Source>();
        source->path = file.path;
        source->label = file.label;
        source->stamp = file.stamp;
        composer->sources_.push_back(std::move(source));
    }
    composer->chains_ = std::move(chains);
    composer->objectFiles_.reserve(objectFiles.size());
    for (auto [node, chain] : objectFiles) composer->objectFiles_.push_back({node, chain});
    return composer;
}

// Tells whether a document has to go through Compose. Named values alone are reason enough, even
// without a placement, because the composed root has only the "objects" and "templates" members.
bool SceneComposer::Needed(SceneJson root) {
    if (!root.IsObject()) return false;
    if (root.Find(kValues)) return true;
    for (std::string_view key : {"objects", "templates"})
        for (SceneJson item : root.Find(key))
            if (IsPlacement(item)) return true;
    return false;
}

// Reading the files -----------------------------------------------------------------------------

SceneDocument SceneComposer::Compose(SceneDocument top, const std::string& file, const std::string& label) {
    auto source = std::make_unique<Source>();
    source->path = std::filesystem::path(file).lexically_normal().string();
    source->label = label;
    source->stamp = StampOf(source->path);
    source->placements = 1;
    // The top file's document becomes the composed one: the other files are read onto its end.
    out_ = std::move(top);
    source->nodes = out_.nodes_.size();
    Source& first = *source;
    byPath_[first.path] = &first;
    sources_.push_back(std::move(source));

    // The empty prefix leaves the top file's own ids as written. The list of files starts with the
    // top file itself, so placing it again further down is found as a cycle.
    Scope& scope = scopes_.emplace_back(Scope{&first, "", first.label, {&first}});
    first.firstChain = first.label;
    // The top file's templates are discovered and emitted directly below, under their own ids and
    // not under a shared prefix, so both steps are marked as done.
    first.templatesDiscovered = first.templatesEmitted = true;
    ReadTopLevel(first, scope);

    Discover(scope, first.objects, false);
    Discover(scope, first.templates, true);
    // Files placed more than once are copied; a few nodes are added per object (names, parents).
    std::size_t copied = 0;
    // A file of 200 nodes placed three times adds 400 to the estimate. It only saves
    // reallocations: Copy makes room itself when the reserve runs out.
    for (const auto& s : sources_)
        if (s->placements > 1) copied += s->nodes * static_cast<std::size_t>(s->placements - 1);
    const std::size_t read = out_.nodes_.size();
    out_.nodes_.reserve(read + copied + read / 8);
    tails_.reserve(out_.nodes_.capacity());
    // From here on tails_ has one entry per node, at the same index, giving a container's last
    // child once that is known. Reading adds nodes without entries, so this has to wait until the
    // last file is read; afterwards NewNode and Copy extend both tables together.
    tails_.assign(read, SceneDocument::kNone);

    // Node 0, the top file's root, becomes the composed root: its lists are taken over item by item.
    SceneDocument::Node& composedRoot = out_.nodes_[0];
    // Clearing the root only drops its links. The old arrays and their items are still in the
    // table and are reached through first.objects and first.templates. The reference must not be
    // used after the next line that adds a node, as the table may move.
    composedRoot = SceneDocument::Node{};
    composedRoot.SetKind(SceneDocument::Kind::Object);
    objects_ = NewNode(SceneDocument::Kind::Array);
    SetKey(objects_, "objects");
    Append(0, objects_);
    templates_ = NewNode(SceneDocument::Kind::Array);
    SetKey(templates_, "templates");
    Append(0, templates_);

    EmitList(scope, first.objects, false, "", true);
    EmitList(scope, first.templates, true, "", true);
    // Every object has been emitted by now, so an override that is still not applied has no
    // target.
    CheckAllApplied();
    tails_.clear();
    // Objects are taken over where they were read, so their nodes are not in the order they are listed.
    std::sort(objectFiles_.begin(), objectFiles_.end(),
              [](const ObjectFile& a, const ObjectFile& b) { return a.node < b.node; });
    // out_ is a member, so the move has to be written out. The composer keeps the chains and
    // labels that FilesOf needs, but its sources' views have no document behind them any more.
    return std::move(out_);
}

// Returns the source of a file already read, or reads it onto the end of the composed document.
// Paths are compared as text, so they must arrive in the joined form that PlacedPath gives.
// Problems with opening the file are reported under the placer's chain, problems inside it under a
// chain that ends with the file itself.
SceneComposer::Source& SceneComposer::Open(const std::string& path, const Scope& placer, SceneJson item) {
    if (auto found = byPath_.find(path); found != byPath_.end()) return *found->second;
    auto source = std::make_unique<Source>();
    source->path = path;
    const std::string& folder = dataFolder_;
    source->label = path;
    // With the data folder "data", "data/levels/One.json" is labelled "levels/One.json". The test
    // for the slash keeps "database/One.json" whole, and the size test comes first so that the
    // index is in range.
    if (!folder.empty() && path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == '/')
        source->label = path.substr(folder.size() + 1);
    source->sharedPrefix = source->label + "#";

    const std::string chain = placer.chain + " > " + source->label;
    // Copied out, because the read below appends to the document's text and a view into it might
    // not survive that.
    const std::string place(item.Find(kPlace).String());
    // Its text and nodes join the composed document once, however often the file is placed.
    const std::size_t from = out_.text_.size();
    // Fail throws, so the first two cases do not fall through to the next one.
    switch (ReadFileInto(path, out_.text_, source->stamp)) {
    case FileRead::Missing:
        Fail(placer, fmt::format("place \"{}\": {} cannot be read (no such file)", place, source->label));
    case FileRead::Failed: Fail(placer, fmt::format("place \"{}\": {} cannot be read", place, source->label));
    case FileRead::Read: break;
    }
    std::string syntax;
    const std::size_t nodesBefore = out_.nodes_.size();
    if (!out_.ParseAppended(from, source->root, syntax))
        throw SceneFileError(fmt::format("{}: bad JSON {}", chain, syntax));
    source->nodes = out_.nodes_.size() - nodesBefore;

    ReadTopLevel(*source, Scope{source.get(), "", chain, {}});
    source->firstChain = chain;

    // Registered only after reading and checking have succeeded, so byPath_ never leads to a
    // half-filled source.
    Source& opened = *source;
    byPath_[path] = &opened;
    sources_.push_back(std::move(source));
    return opened;
}

// All three members are optional, and an absent one passes the type checks as an empty view. An
// unknown key is an error, so a misspelt "template" stops the load where it would otherwise drop
// the templates unnoticed.
void SceneComposer::ReadTopLevel(Source& source, const Scope& own) {
    const SceneJson root(out_, source.root);
    if (!root.IsObject())
        Fail(own, fmt::format("top level: expected an object with \"objects\" and \"templates\", found {}",
                              root.Describe()));
    for (SceneJson member : root) {
        const std::string_view key = member.Key();
        if (key != "objects" && key != "templates" && key != kValues)
            Fail(own,
                 fmt::format("unknown key \"{}\" in the top level (expected \"objects\", \"templates\", \"values\")",
                             key));
    }
    source.objects = root.Find("objects");
    source.templates = root.Find("templates");
    source.values = root.Find(kValues);
    if (source.objects && !source.objects.IsArray()) Fail(own, "objects: expected an array of objects");
    if (source.templates && !source.templates.IsArray()) Fail(own, "templates: expected an array of objects");
    if (source.values && !source.values.IsObject()) Fail(own, "values: expected an object of named values");
}

void SceneComposer::Discover(const Scope& scope, SceneJson list, bool templates) {
    if (!list || !list.IsArray()) return; // the loader reports a list that is not one
    std::size_t index = 0;
    for (SceneJson item : list) {
        if (IsPlacement(item)) DiscoverPlacement(scope, item, index, templates);
        // Counts ordinary objects too, so that a message gives the item's position in the file's
        // own list.
        ++index;
    }
}

// Handles one placement of the first pass: finds or reads the file, guards against cycles and
// depth, opens a scope for the ids inside, then goes on into the file's own placements. It runs
// once for each place the file takes in the composed scene, not once for each time it is written
// in a file.
void SceneComposer::DiscoverPlacement(const Scope& scope, SceneJson item, std::size_t index, bool templates) {
    const SceneJson place = item.Find(kPlace);
    // Messages are put together only when there is one to give.
    const auto where = [&] { return fmt::format("{}[{}]", templates ? "templates" : "objects", index); };
    if (!place.IsString() || place.String().empty())
        Fail(scope, fmt::format("{}: place: expected the path of a scene file, found {}", where(), place.Describe()));
    const SceneJson idValue = item.Find("id");
    if (!idValue.IsString() || idValue.String().empty())
        Fail(scope, fmt::format("{}: a placement needs an id (its objects' ids start with it)", where()));
    const std::string id = CheckedId(scope, idValue.String());

    Source& placer = *scope.source;
    Source* placed = nullptr;
    // A text seen before in this placer needs no path work. The remembered source still goes
    // through the checks below, since they depend on the scope and not only on the file.
    if (auto known = placer.placed.find(place.String()); known != placer.placed.end()) {
        placed = known->second;
    } else {
        const std::string& path = PlacedPath(placer, place.String());
        if (auto open = byPath_.find(path); open != byPath_.end()) placed = open->second;
        const bool onChain = placed && std::find(scope.files.begin(), scope.files.end(), placed) != scope.files.end();
        if (!onChain) placed = &Open(path, scope, item);
        // The text is asked for again from the handle, not kept as a view from before, because
        // Open may have grown the document in between.
        placer.placed.emplace(std::string(place.String()), placed);
    }
    // Only the files between the top and this placer count. Placing a file twice side by side is
    // allowed; placing it somewhere beneath itself would never end.
    if (std::find(scope.files.begin(), scope.files.end(), placed) != scope.files.end())
        Fail(scope, fmt::format("object '{}' places {}, which makes a cycle: {} > {}", id, placed->label, scope.chain,
                                placed->label));
    // The list includes the top file, so placements may go kMaxDepth levels below it; the next
    // level fails.
    if (static_cast<int>(scope.files.size()) > kMaxDepth)
        Fail(scope, fmt::format("object '{}': placements are nested deeper than {} files: {} > {}", id, kMaxDepth,
                                scope.chain, placed->label));

    Source& source = *placed;
    // Decides later between taking nodes over and copying them. If the top file places a level
    // twice and the level places a gun once, this line runs twice for the gun, and its objects
    // have to be copied.
    ++source.placements;
    const std::string composedId = scope.prefix + id;
    // Scopes stay where they are: placements and overrides point at them until the end.
    Scope& inner =
        scopes_.emplace_back(Scope{&source, composedId + "/", scope.chain + " > " + source.label, scope.files});
    inner.files.push_back(&source);
    // Chains are stored once and referred to by number, so that each emitted object needs only a
    // small record.
    inner.chainIndex = ChainIndex(inner.chain);
    placements_[composedId] = {&source, &inner};
    // Lets references written with a placement path reach the shared templates. For a file
    // labelled "guns.json" placed as "level/guns" with a template "rifle", "level/guns/rifle" is
    // mapped to "guns.json#rifle".
    for (SceneJson t : source.templates)
        if (SceneJson tid = t.Find("id"); tid.IsString())
            aliases_[composedId + "/" + std::string(tid.String())] = source.sharedPrefix + std::string(tid.String());

    // The placer's overrides come first, so that they win over those of the files it places.
    ReadOverrides(scope, item, composedId);
    // The flag is handed down: the objects of a file placed in a templates list become templates
    // as well.
    Discover(inner, source.objects, templates);
    if (!source.templatesDiscovered) {
        source.templatesDiscovered = true;
        // The shared scope keeps the files and the chain of the first placement, and only its
        // prefix differs. Placements inside the templates are thus registered under ids such as
        // "guns.json#rifle", the same ids that EmitObject builds for them.
        Scope& shared = scopes_.emplace_back(inner);
        shared.prefix = source.sharedPrefix;
        Discover(shared, source.templates, true);
    }
}

// Files of one folder place the same files ("../templates/Soldier.json" from every level): the
// path is worked out once per folder and text.
const std::string& SceneComposer::PlacedPath(Source& placer, std::string_view place) {
    if (!placer.folderKnown) {
        placer.folder = ScenePath::FolderOf(placer.path);
        placer.folderKnown = true;
    }
    // The newline keeps folder and text apart in the key, so that two different pairs do not run
    // together into the same string.
    std::string key = placer.folder;
    key.append(1, '\n').append(place);
    if (auto found = placedPaths_.find(key); found != placedPaths_.end()) return found->second;
    std::string path = ScenePath::Joined(placer.folder, place);
    return placedPaths_.emplace(std::move(key), std::move(path)).first->second;
}

// Collects a placement's overrides under the composed id of their target, without looking yet
// whether that object exists; CheckAllApplied does that at the end. Values stay as handles and are
// copied only when they are applied.
void SceneComposer::ReadOverrides(const Scope& placer, SceneJson item, const std::string& placement) {
    const SceneJson list = item.Find(kOverrides);
    if (!list) return;
    if (!list.IsArray())
        Fail(placer, fmt::format("placement '{}', overrides: expected an array, found {}", placement, list.Describe()));
    std::size_t index = 0;
    for (SceneJson entry : list) {
        // The index advances when the lambda is made, once for each entry, while the text is put
        // together only if a message needs it.
        const auto at = [&, i = index++] { return fmt::format("placement '{}', overrides[{}]", placement, i); };
        if (!entry.IsObject()) Fail(placer, fmt::format("{}: expected an object, found {}", at(), entry.Describe()));
        Override change{&placer, {}, {}, {}, {}, false};
        for (SceneJson member : entry) {
            const std::string_view key = member.Key();
            if (key == "value") {
                change.value = member;
                continue;
            }
            std::string* text = key == "object"      ? &change.object
                                : key == "component" ? &change.component
                                : key == "field"     ? &change.field
                                                     : nullptr;
            if (!text)
                Fail(placer,
                     fmt::format("{}: unknown key \"{}\" (expected \"object\", \"component\", \"field\", \"value\")",
                                 at(), key));
            if (!member.IsString() || member.String().empty())
                Fail(placer, fmt::format("{}: {}: expected a non-empty text, found {}", at(), key, member.Describe()));
            *text = member.String();
        }
        if (change.object.empty() || change.field.empty() || !change.value)
            Fail(placer, fmt::format("{}: \"object\", \"field\" and \"value\" are required", at()));
        // Overrides from different depths meet under one key. The top file placing "level" and
        // changing "squad/gun", and the level placing "squad" and changing "gun", both add to
        // "level/squad/gun", the outer one first.
        overrides_[placement + "/" + change.object].push_back(std::move(change));
    }
}

// Writing the composed document ----------------------------------------------------------------

void SceneComposer::EmitList(const Scope& scope, SceneJson list, bool templates, const std::string& parentForTop,
                             bool takeOver) {
    if (!list) return;
    if (!list.IsArray())
        Fail(scope, fmt::format("{}: expected an array of objects, found {}", templates ? "templates" : "objects",
                                list.Describe()));
    // An item taken over is linked into the composed list: the next one is read before.
    for (std::uint32_t item = list.Size() ? out_.nodes_[list.index_].span.first : SceneDocument::kNone;
         item != SceneDocument::kNone;) {
        const std::uint32_t next = out_.nodes_[item].Next();
        EmitObject(scope, SceneJson(out_, item), templates, parentForTop, takeOver);
        item = next;
    }
}

void SceneComposer::EmitObject(const Scope& scope, SceneJson item, bool templates, const std::string& parentForTop,
                               bool takeOver) {
    const std::uint32_t array = templates ? templates_ : objects_;
    if (!item.IsObject()) {
        Append(array, takeOver ? TakeOver(item) : Copy(item, nullptr)); // the loader says what is wrong with it
        return;
    }
    const bool placement = IsPlacement(item); // before its "place" is taken out
    std::string composedId;
    const std::uint32_t object = CopyObject(scope, item, parentForTop, composedId, takeOver);
    // Done before the object's placed contents are emitted and while its own ids already carry the
    // prefix. An object without an id cannot be the target of an override.
    if (!composedId.empty()) ApplyOverrides(object, composedId, scope.prefix);
    Append(array, object);
    // Only objects from placed files are recorded; FilesOf takes an object without a record for
    // one of the top file's.
    if (scope.source != sources_.front().get()) objectFiles_.push_back({object, scope.chainIndex});
    if (!placement) return;

    // The entry exists because discovery visited the same item under the same prefix. Emission
    // adds no placements, so the reference stays valid through the nested calls.
    const PlacementInfo& placed = placements_.at(composedId);
    Source& source = *placed.source;
    // The placed file's objects follow their placement in the same list, with the placement as
    // parent of its top-level objects. Nodes can be taken over only when nobody else will emit
    // them, which a count of one guarantees.
    EmitList(*placed.scope, source.objects, templates, composedId, source.placements == 1);
    // Later placements find the templates already emitted and refer to them through the aliases.
    // Since they are emitted once, their nodes can be taken over even when the file is placed many
    // times.
    if (!source.templatesEmitted) {
        source.templatesEmitted = true;
        Scope shared = *placed.scope;
        shared.prefix = source.sharedPrefix;
        EmitList(shared, source.templates, true, "", true);
    }
}

// The object is copied whole (or taken over where it was read), then its ids, parent and
// references are put into the scope's id space in place, and the placement's own keys are taken out.
std::uint32_t SceneComposer::CopyObject(const Scope& scope, SceneJson item, const std::string& parentForTop,
                                        std::string& composedId, bool takeOver) {
    // Copied without a scope, so that nothing is rewritten yet. The loop below puts ids and
    // references into the scope and treats copied and taken-over objects alike.
    const std::uint32_t object = takeOver ? TakeOver(item) : Copy(item, nullptr);
    bool hasName = false, hasParent = false, hasId = false;
    std::uint32_t before = SceneDocument::kNone;
    for (std::uint32_t member = out_.nodes_[object].span.first; member != SceneDocument::kNone;) {
        const SceneDocument::Node& m = out_.nodes_[member];
        const std::uint32_t next = m.Next();
        const std::string_view key = out_.KeyOf(m);
        const bool text = m.GetKind() == SceneDocument::Kind::String && m.span.count > 0;
        if (key == kPlace || key == kOverrides) {
            // before stays where it is, as the removed member is no longer in the list. The
            // unlinked nodes remain in the table, so override values that point into them can
            // still be copied.
            Unlink(object, before, member);
            member = next;
            continue;
        }
        if (key == "id" && text) {
            const std::string_view ownId = StringOf(member);
            CheckId(scope, ownId);
            // Built in the caller's string, not in the document, so the text stays valid when
            // SetString adds characters. With the prefix "level/", the id "gun" becomes
            // "level/gun".
            composedId.assign(scope.prefix).append(ownId);
            hasId = true;
            SetString(member, composedId);
        } else if (key == "parent" && text) {
            hasParent = true;
            SetString(member, Prefixed(scope, StringOf(member)));
        } else if (key == "parent" && m.GetKind() == SceneDocument::Kind::Null && !parentForTop.empty()) {
            // A null parent marks a top-level object of the placed file, so it is hung under the
            // placement. A missing parent is treated the same way after the loop.
            hasParent = true;
            SetString(member, parentForTop);
        } else if (key == "components" && m.GetKind() == SceneDocument::Kind::Array) {
            for (std::uint32_t c = m.span.first; c != SceneDocument::kNone; c = out_.nodes_[c].Next())
                PatchComponent(scope, c);
        } else {
            hasName = hasName || key == "name";
        }
        before = member;
        member = next;
    }
    // The name defaults to the id as written, not to the id with its placement path.
    if (!hasName && hasId && !scope.prefix.empty()) {
        // "level/gun" with the prefix "level/" gives the name "gun". Without a prefix the id is
        // already as written, and no name is added.
        const std::uint32_t name = NewString(std::string_view(composedId).substr(scope.prefix.size()));
        SetKey(name, "name");
        Append(object, name);
    }
    if (!hasParent && !parentForTop.empty()) {
        const std::uint32_t parent = NewString(parentForTop);
        SetKey(parent, "parent");
        Append(object, parent);
    }
    return object;
}

// Puts a component's id and the references in its fields into the scope. PatchReferences can add
// nodes and move the table, so the loop fetches the node by index again for each step and does not
// use m after that call.
void SceneComposer::PatchComponent(const Scope& scope, std::uint32_t component) {
    if (out_.nodes_[component].GetKind() != SceneDocument::Kind::Object) return; // the loader reports it
    for (std::uint32_t member = out_.nodes_[component].span.first; member != SceneDocument::kNone;
         member = out_.nodes_[member].Next()) {
        const SceneDocument::Node& m = out_.nodes_[member];
        const std::string_view key = out_.KeyOf(m);
        if (key == "id" && m.GetKind() == SceneDocument::Kind::String && m.span.count > 0) {
            CheckId(scope, StringOf(member));
            SetString(member, Prefixed(scope, StringOf(member)));
        } else if (key == "fields") {
            // The values of the fields, not the fields object itself (a field may be called "ref").
            PatchReferences(member + 1, SubtreeEnd(member), scope, 0);
        }
    }
}

// Gives the node new characters and never edits the old ones in place: Copy duplicates only
// offsets, so several nodes may share the same text.
void SceneComposer::SetString(std::uint32_t node, std::string_view text) {
    SceneDocument::Node& n = out_.nodes_[node];
    n.SetKind(SceneDocument::Kind::String);
    n.span = {out_.AddChars(text), static_cast<std::uint32_t>(text.size())};
}

// Takes a child out of its container's list; before is the preceding child, or kNone for the
// first. The child's own nodes are not freed or changed.
void SceneComposer::Unlink(std::uint32_t container, std::uint32_t before, std::uint32_t child) {
    SceneDocument::Node& parent = out_.nodes_[container];
    if (before == SceneDocument::kNone)
        parent.span.first = out_.nodes_[child].Next();
    else
        out_.nodes_[before].SetNext(out_.nodes_[child].Next());
    --parent.span.count;
    if (parent.span.count == 0) parent.span.first = SceneDocument::kNone;
    tails_[container] = SceneDocument::kNone; // found again when something is appended
}

// Copies a value; with `refs`, references are put into that scope's ids and values taken from
// placed files are copied in. A value's nodes are contiguous in its document (the reader adds them
// depth first), so the copy is one pass over a range that moves the links and text offsets.
std::uint32_t SceneComposer::Copy(SceneJson value, const Scope* refs, int imports) {
    // The whole value is an import, so what it names is copied in its place, and no copy of the
    // valueOf object itself is made.
    if (refs && IsSingle(value, kValueOf)) return CopyImport(*refs, (*value.begin()).String(), imports);
    const std::uint32_t first = value.index_;
    const std::uint32_t end = SubtreeEnd(first);
    const auto base = static_cast<std::uint32_t>(out_.nodes_.size());
    // Copying nodes 40 to 44 to the end of a table of 100 gives a shift of 60: a link to 42
    // becomes 102. Text offsets stay, since both copies use the same characters.
    const std::uint32_t shift = base - first;
    const std::size_t size = base + (end - first);
    if (size > SceneDocument::kMaxNodes) throw std::length_error("the composed scene is too large");
    // The room must be there before the loop starts. Doubling keeps many small copies from
    // reallocating the table each time.
    if (out_.nodes_.capacity() < size) out_.nodes_.reserve(std::max(size, 2 * out_.nodes_.capacity()));
    tails_.resize(size, SceneDocument::kNone);
    // The copy comes from the same table (nothing moves: the room is there).
    for (std::uint32_t i = first; i < end; ++i) {
        SceneDocument::Node n = out_.nodes_[i];
        if (n.Next() != SceneDocument::kNone) n.SetNext(n.Next() + shift);
        if (n.IsContainer() && n.span.count > 0) n.span.first += shift;
        out_.nodes_.push_back(n);
    }
    // The root's link led to a sibling outside the copied range, and its shifted value means
    // nothing. Append also expects a child that ends its own list.
    out_.nodes_[base].SetNext(SceneDocument::kNone);
    if (refs) PatchReferences(base, base + (end - first), *refs, imports);
    return base;
}

// Uses the nodes where they were read and only cuts the value off from its siblings. The caller
// must have read the link to the next sibling before.
std::uint32_t SceneComposer::TakeOver(SceneJson value) {
    out_.nodes_[value.index_].SetNext(SceneDocument::kNone);
    return value.index_;
}

// Returns the index just behind the last node of a subtree by going to the last child again and
// again. With an array at 11 holding 12 and 13, and a member at 14, an object at 10 ends at 15.
// This holds only for values laid out as they were read or copied: an imported value has its
// children elsewhere in the table.
std::uint32_t SceneComposer::SubtreeEnd(std::uint32_t node) const {
    for (;;) {
        const SceneDocument::Node& n = out_.nodes_[node];
        if (!n.IsContainer() || n.span.count == 0) return node + 1;
        node = n.span.first;
        while (out_.nodes_[node].Next() != SceneDocument::kNone) node = out_.nodes_[node].Next();
    }
}

// Goes through the range node by node, whatever their depth, which finds every nested object
// without recursion. An object counts as a reference or import only if its single member is text.
// Nodes that imports add lie behind the range and have already been put into their own file's
// scope, so they are not rewritten a second time.
void SceneComposer::PatchReferences(std::uint32_t begin, std::uint32_t end, const Scope& refs, int imports) {
    for (std::uint32_t i = begin; i < end; ++i) {
        const SceneDocument::Node& n = out_.nodes_[i];
        if (n.GetKind() != SceneDocument::Kind::Object || n.span.count != 1) continue;
        const std::uint32_t member = n.span.first;
        const SceneDocument::Node& m = out_.nodes_[member];
        if (m.GetKind() != SceneDocument::Kind::String) continue;
        const std::string_view key = out_.KeyOf(m);
        if (key == kRef) {
            std::string& id = scratch_;
            id.assign(refs.prefix).append(StringOf(member));
            Resolve(id);
            const std::uint32_t chars = out_.AddChars(id);
            out_.nodes_[member].span = {chars, static_cast<std::uint32_t>(id.size())};
        } else if (key == kValueOf) {
            // The text is copied because the import may grow the document. The references n and m
            // must not be used after this call, so the lines below fetch the nodes by index again.
            const std::uint32_t taken = CopyImport(refs, std::string(StringOf(member)), imports);
            // The value takes the place of the {"valueOf": ...} object, under its key.
            SceneDocument::Node value = out_.nodes_[taken];
            const SceneDocument::Node& slot = out_.nodes_[i];
            value.key = slot.key;
            value.SetNext(slot.Next());
            out_.nodes_[i] = value;
            // The slot now has the imported value's children, so it needs that value's last child
            // too; otherwise a later Append could link behind the wrong node.
            tails_[i] = tails_[taken];
        }
    }
}

// Finds a named value and copies it in the scope of the file that defines it, so references inside
// it mean that file's objects. The path may be a view into the document, so it is not used once
// the copying has begun.
std::uint32_t SceneComposer::CopyImport(const Scope& scope, std::string_view path, int imports) {
    // A value that names itself would be followed forever; it ends here at the 64th nested import.
    if (imports >= kMaxImports)
        Fail(scope, fmt::format("valueOf \"{}\": values taken from values {} times over", path, kMaxImports));
    // The last slash separates the placement from the value: "level/guns/damage" asks for "damage"
    // in the file placed as "level/guns". Without a slash the value comes from the scope's own
    // file.
    const std::size_t slash = path.rfind('/');
    const Scope* from = &scope;
    if (slash != std::string_view::npos) {
        const auto found = placements_.find(scope.prefix + std::string(path.substr(0, slash)));
        if (found == placements_.end())
            Fail(scope, fmt::format("valueOf \"{}\": '{}' is no placement of this file", path, path.substr(0, slash)));
        from = found->second.scope;
    }
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const SceneJson taken = from->source->values.Find(name);
    if (!taken) Fail(scope, fmt::format("valueOf \"{}\": {} has no value '{}'", path, from->source->label, name));
    return Copy(taken, from, imports + 1);
}

// Overrides -----------------------------------------------------------------------------------

void SceneComposer::ApplyOverrides(std::uint32_t object, const std::string& composedId, const std::string& prefix) {
    const auto found = overrides_.find(composedId);
    if (found == overrides_.end()) return;
    // Innermost first, so that the outer placer's value is the one that stays.
    for (auto change = found->second.rbegin(); change != found->second.rend(); ++change)
        ApplyOverride(object, prefix, *change);
}

// Changes one value of an emitted object. The field path starts in the named component's fields,
// or in the object itself if no component is given. Positions are held as indexes, never as
// references, because adding nodes may move the table.
void SceneComposer::ApplyOverride(std::uint32_t object, const std::string& prefix, Override& change) {
    const auto what = [&] {
        return fmt::format("override of '{}'{}, field {}", change.object,
                           change.component.empty() ? "" : fmt::format(", component {}", change.component),
                           change.field);
    };
    std::uint32_t at = object;
    if (!change.component.empty()) {
        const std::uint32_t components = FindMember(object, "components");
        // Zero can mean "none" here and in FindMember, because node 0 is the composed root and
        // never a child.
        std::uint32_t component = 0;
        if (components) {
            for (std::uint32_t c = out_.nodes_[components].span.first; c && !component; c = out_.nodes_[c].Next()) {
                const std::uint32_t type = FindMember(c, "type"), id = FindMember(c, "id");
                // A component is named by type or by id, and the first match wins. Its id was
                // given the prefix when the object was emitted, so the prefix is added to the name
                // before comparing.
                if ((type && StringOf(type) == change.component) || (id && StringOf(id) == prefix + change.component))
                    component = c;
            }
        }
        if (!component) Fail(*change.placer, what() + ": the object has no such component");
        at = FindMember(component, "fields");
        // A component written without fields gets an empty object, so that an override can set its
        // first field.
        if (!at) {
            at = NewNode(SceneDocument::Kind::Object);
            SetKey(at, "fields");
            Append(component, at);
        }
    }

    // Walk the path: names go into objects (missing ones are added), [n] into arrays.
    std::string_view path = change.field;
    // For "items[2].name" the first turn finds "items" and leaves "[2].name", the second goes to
    // element 2 and leaves "name", and the third writes the value. Each turn uses up one step, and
    // the turn that uses up the last one writes and leaves the loop.
    while (true) {
        const std::size_t end = path.find_first_of(".[");
        std::string_view step = path.substr(0, end);
        std::uint32_t next = 0;
        bool last = end == std::string_view::npos;
        if (!step.empty()) {
            if (out_.nodes_[at].GetKind() != SceneDocument::Kind::Object)
                Fail(*change.placer, fmt::format("{}: '{}' is not inside a record", what(), step));
            next = FindMember(at, step);
            if (last) {
                // The value is copied in the placer's scope, so its references mean objects of the
                // file that wrote the override, not of the one being changed. It gets the step as
                // its key, in place of the key "value" it was written under.
                const std::uint32_t value = Copy(change.value, change.placer);
                SetKey(value, step);
                if (next)
                    Replace(at, next, value);
                else
                    Append(at, value);
                break;
            }
            // A missing name on the way becomes an empty object. An array is never created or
            // lengthened, so an index has to name an element that is there.
            if (!next) {
                next = NewNode(SceneDocument::Kind::Object);
                SetKey(next, step);
                Append(at, next);
            }
            at = next;
            path = path.substr(end);
            if (path.front() == '.') path.remove_prefix(1);
            continue;
        }
        // An index: "[n]"
        const std::size_t close = path.find(']');
        std::size_t index = 0;
        const std::string_view digits = path.substr(1, close == std::string_view::npos ? 0 : close - 1);
        // Nine digits at most keep std::stoul from overflowing, and an empty or signed index is
        // refused before it gets there.
        bool valid = !digits.empty() && digits.size() < 10 &&
                     std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (valid) index = std::stoul(std::string(digits));
        if (!valid || out_.nodes_[at].GetKind() != SceneDocument::Kind::Array || index >= out_.nodes_[at].span.count)
            Fail(*change.placer,
                 fmt::format("{}: no element {} there", what(),
                             path.substr(0, close == std::string_view::npos ? path.size() : close + 1)));
        // Elements are reached through their links, because their children lie between them and
        // replaced elements are elsewhere in the table.
        next = out_.nodes_[at].span.first;
        for (std::size_t i = 0; i < index; ++i) next = out_.nodes_[next].Next();
        path = path.substr(close + 1);
        if (path.empty()) {
            const std::uint32_t value = Copy(change.value, change.placer);
            Replace(at, next, value);
            break;
        }
        if (path.front() == '.') path.remove_prefix(1);
        at = next;
    }
    change.applied = true;
}

void SceneComposer::CheckAllApplied() const {
    for (const auto& [target, changes] : overrides_)
        for (const Override& change : changes)
            if (!change.applied) {
                // The target is the placement, a slash and the object, so cutting off the object's
                // length and one more leaves the placement: "level/squad/gun" with the object
                // "squad/gun" gives 15 - 9 - 1 = 5 characters, "level".
                const std::size_t slash = target.size() - change.object.size() - 1;
                const auto placed = placements_.find(target.substr(0, slash));
                const std::string file = placed != placements_.end() ? placed->second.source->label : "the placed file";
                Fail(*change.placer, fmt::format("override of '{}', field {}: {} has no object '{}'", change.object,
                                                 change.field, file, change.object));
            }
}

// Ids -------------------------------------------------------------------------------------------

std::string SceneComposer::CheckedId(const Scope& scope, std::string_view text) const {
    CheckId(scope, text);
    return std::string(text);
}

// An id written as "level/gun" could not be told from the object "gun" inside the placement
// "level", so the joining characters are refused in objects, placements and components of the
// composed files.
void SceneComposer::CheckId(const Scope& scope, std::string_view text) {
    if (text.find_first_of("/#") != std::string_view::npos)
        Fail(scope, fmt::format("id '{}': '/' and '#' join the ids of a path and cannot be part of an id", text));
}

// The scope's prefix and an id, put together in a buffer that is used again (the caller copies it
// into the document at once).
std::string_view SceneComposer::Prefixed(const Scope& scope, std::string_view id) {
    // The view is good only until the next call, which overwrites the buffer.
    prefixed_.assign(scope.prefix).append(id);
    return prefixed_;
}

// A path that names a template of a placed file ("level3/soldiers/soldier") becomes the id of the
// one shared copy; any other path stays as it is.
void SceneComposer::Resolve(std::string& id) const {
    if (aliases_.empty()) return;
    // One replacement can open the way for another. "level/squads/squad/rifle" may become
    // "squads.json#squad/rifle" through its head and then "guns.json#rifle" as an exact match. The
    // loop ends when nothing matches, and the limit on rounds ends it in any case.
    for (int round = 0; round <= kMaxDepth; ++round) {
        if (auto exact = aliases_.find(std::string_view(id)); exact != aliases_.end()) {
            id = exact->second;
            continue;
        }
        bool replaced = false;
        // Tries the longest head first, so that the most deeply nested template named by the path
        // wins. What follows the head is kept.
        for (std::size_t slash = id.rfind('/'); slash != std::string::npos && slash > 0;
             slash = id.rfind('/', slash - 1)) {
            if (auto head = aliases_.find(std::string_view(id).substr(0, slash)); head != aliases_.end()) {
                id.replace(0, slash, head->second);
                replaced = true;
                break;
            }
        }
        if (!replaced) break;
    }
}

std::size_t SceneComposer::ChainIndex(const std::string& chain) {
    // The number offered is the one the chain gets if it is new; for a known chain the table keeps
    // its earlier number. This holds because chains_ grows only together with the map.
    auto [at, added] = chainIndex_.try_emplace(chain, chains_.size());
    if (added) chains_.push_back(chain);
    return at->second;
}

std::string SceneComposer::FilesOf(SceneJson object) const {
    // Needs the records in node order, which Compose provides by sorting them at its end. A node
    // without a record of its own gets the top file's label, or an empty text if there are no
    // sources.
    const auto found = std::lower_bound(objectFiles_.begin(), objectFiles_.end(), object.index_,
                                        [](const ObjectFile& f, std::uint32_t node) { return f.node < node; });
    if (found != objectFiles_.end() && found->node == object.index_) return chains_[found->chain];
    return sources_.empty() ? std::string() : sources_.front()->label;
}

// Nodes ---------------------------------------------------------------------------------------

std::uint32_t SceneComposer::NewNode(SceneDocument::Kind kind) {
    if (out_.nodes_.size() >= SceneDocument::kMaxNodes) throw std::length_error("the composed scene is too large");
    out_.nodes_.emplace_back().SetKind(kind);
    // Keeps tails_ as long as the node table, since both are read with the same index.
    tails_.push_back(SceneDocument::kNone);
    return static_cast<std::uint32_t>(out_.nodes_.size() - 1);
}

std::uint32_t SceneComposer::NewString(std::string_view text) {
    const std::uint32_t node = NewNode(SceneDocument::Kind::String);
    SceneDocument::Node& n = out_.nodes_[node];
    n.span = {out_.AddChars(text), static_cast<std::uint32_t>(text.size())};
    return node;
}

void SceneComposer::SetKey(std::uint32_t node, std::string_view key) {
    const std::uint32_t at = out_.AddKey(key);
    out_.nodes_[node].key = at;
}

// Links a child in behind the last one. The child's own link must already be kNone, as it is for
// new, copied and taken-over nodes; a leftover link would pull foreign siblings into the list. The
// remembered tail spares a walk through the list for each object added.
void SceneComposer::Append(std::uint32_t container, std::uint32_t child) {
    SceneDocument::Node& parent = out_.nodes_[container];
    std::uint32_t& tail = tails_[container];
    if (parent.span.count == 0) {
        parent.span.first = child;
    } else {
        if (tail == SceneDocument::kNone) { // a copied container: find its last child once
            tail = parent.span.first;
            while (out_.nodes_[tail].Next() != SceneDocument::kNone) tail = out_.nodes_[tail].Next();
        }
        out_.nodes_[tail].SetNext(child);
    }
    tail = child;
    ++parent.span.count;
}

// Returns the first member with the key, or 0 if there is none or the node is no object.
std::uint32_t SceneComposer::FindMember(std::uint32_t object, std::string_view key) const {
    if (out_.nodes_[object].GetKind() != SceneDocument::Kind::Object) return 0; // a malformed entry has no members
    for (std::uint32_t c = out_.nodes_[object].span.first; c; c = out_.nodes_[c].Next()) {
        const SceneDocument::Node& n = out_.nodes_[c];
        if (out_.KeyIs(n, key)) return c;
    }
    return 0;
}

// Puts the replacement at the old child's position, so the order and the count stay as they are.
// The old node must be a child of the container, because the search for the one before it has no
// other end.
void SceneComposer::Replace(std::uint32_t container, std::uint32_t old, std::uint32_t replacement) {
    SceneDocument::Node& parent = out_.nodes_[container];
    out_.nodes_[replacement].SetNext(out_.nodes_[old].Next());
    if (parent.span.first == old) {
        parent.span.first = replacement;
    } else {
        std::uint32_t before = parent.span.first;
        while (out_.nodes_[before].Next() != old) before = out_.nodes_[before].Next();
        out_.nodes_[before].SetNext(replacement);
    }
    // If the last child was replaced, a remembered tail would lead to the unlinked node, and the
    // next Append would be lost there.
    if (tails_[container] == old) tails_[container] = replacement;
}

// Anything but text gives an empty view, so callers can compare it without checking the kind. The
// view points into the document and should be used before characters are added.
std::string_view SceneComposer::StringOf(std::uint32_t node) const {
    const SceneDocument::Node& n = out_.nodes_[node];
    if (n.GetKind() != SceneDocument::Kind::String) return {};
    return out_.Chars(n.span);
}

// Always throws, which is why callers go on without a return after it. The chain at the front
// tells through which files the scope was reached.
void SceneComposer::Fail(const Scope& scope, std::string_view what) {
    throw SceneFileError(fmt::format("{}: {}", scope.chain, what));
}

} // namespace pv
