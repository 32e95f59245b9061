/*
 * Turns a JSON scene description into a Scene, or into a one-line error and no scene. Parse takes
 * a composed document already in memory, then a cooked one, then the file's text; each route ends
 * in Build, run inside Guarded, which turns exceptions into the error text. Build works in fixed
 * steps over shared lists: it reads objects with their components and plain fields, resolves and
 * links parents, then fills in references, and hands the objects to the Scene last. The lists
 * address each other by index, so entries are appended and not reordered during a load. Their
 * memory passes from one loader to the next through a static store guarded by a mutex.
 */
#include "platform/engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"
#include "platform/engine/reflection/FieldLayout.h"
#include "platform/engine/scene/CookedScene.h"
#include "platform/engine/scene/SceneComposer.h"
#include "platform/engine/scene/SceneDocument.h"
#include "platform/engine/scene/SceneFileError.h"

namespace pv {

namespace {
constexpr int kLayerCount = 32; // layers index 32-bit culling and collision masks

constexpr std::array<std::string_view, 2> kTopKeys = {"objects", "templates"};
constexpr std::array<std::string_view, 8> kObjectKeys = {"id",     "name",   "tag",       "layer",
                                                         "active", "parent", "transform", "components"};
// The values are positions in kObjectKeys, because Members returns its views in the order of the
// key list. A key added or moved in one must be added or moved in the other, or a value is read
// under the wrong name; the component keys and their enum are tied in the same way.
enum ObjectKey { kId, kName, kTag, kLayer, kActive, kParent, kTransform, kComponents };
constexpr std::array<std::string_view, 4> kComponentKeys = {"type", "id", "enabled", "fields"};
enum ComponentKey { kType, kComponentId, kEnabled, kFields };
// ReadTransform unpacks the result by position, so this order must stay position, rotation, scale.
constexpr std::array<std::string_view, 3> kTransformKeys = {"position", "rotation", "scale"};

// Files inside the data folder are named from it ("scenes/X.json"), others as given.
std::string LabelOf(Engine& engine, const std::string& file) {
    // With the folder "data", the file "data/scenes/X.json" passes the test because its character
    // 4 is '/', and is cut at 5 to "scenes/X.json". The test for the separator keeps a sibling
    // such as "data2/X.json" from being cut in its middle.
    const std::string& folder = engine.Scenes().DataFolder();
    if (!folder.empty() && file.size() > folder.size() + 1 && file.starts_with(folder) && file[folder.size()] == '/')
        return QuotedText::Escaped(file.substr(folder.size() + 1));
    return QuotedText::Escaped(file);
}

// Builds the tail of a message, to which Fail adds the place. A layer of 40 gives "layer: expected
// an integer 0..31, found integer 40".
std::string Expect(std::string_view key, std::string_view expected, SceneJson found) {
    return fmt::format("{}: expected {}, found {}", key, expected, found.Describe());
}

std::string FieldNames(const ClassInfo& cls) {
    std::string names;
    cls.ForEachField([&](const FieldInfo& f) { names += (names.empty() ? "" : ", ") + f.name; });
    return names.empty() ? "none" : names;
}
} // namespace

// Sorts the members of an object into an array that runs parallel to the key list. A key the
// object lacks leaves a default view, which tests false, so callers tell "missing" from "given as
// null" by testing the view first.
template <std::size_t N>
std::array<SceneJson, N> SceneLoader::Members(SceneJson object, const std::array<std::string_view, N>& keys,
                                              const ObjectEntry* entry, const ComponentEntry* component,
                                              std::string_view what) const {
    // One pass over the members, instead of one search per key.
    std::array<SceneJson, N> values;
    for (SceneJson member : object) {
        const std::string_view key = member.Key();
        std::size_t i = 0;
        while (i < N && keys[i] != key) ++i;
        // An index below N means the key is known. A key that appears twice overwrites its slot,
        // so the last value counts.
        if (i < N) {
            values[i] = member;
            continue;
        }
        std::string expected;
        for (std::string_view k : keys) expected += fmt::format("{}\"{}\"", expected.empty() ? "" : ", ", k);
        // Fail throws, so the first unknown key ends the load. A misspelt key is thus reported
        // instead of being silently ignored.
        Fail(entry, component,
             fmt::format("unknown key {} in the {} (expected {})", QuotedText::Double(key), what, expected));
    }
    return values;
}

// Working lists -------------------------------------------------------------------------------

SceneLoader::KeptLists SceneLoader::kept_;

// The label begins those messages that concern no particular object, and the others too when no
// composer is set.
SceneLoader::SceneLoader(Engine& engine, std::string fileLabel)
    : engine_(engine), label_(std::move(fileLabel)), writer_(engine, ids_) {
    TakeKeptLists();
}

SceneLoader::~SceneLoader() { KeepLists(); }

// Moving the lists out hands their capacity to this loader alone. A loader created while this one
// is alive does not share them; the lock covers loaders on different threads.
void SceneLoader::TakeKeptLists() {
    const std::scoped_lock lock(kept_.mutex);
    entries_ = std::move(kept_.entries);
    components_ = std::move(kept_.components);
    laterFields_ = std::move(kept_.laterFields);
    laterRefs_ = std::move(kept_.laterRefs);
    ids_ = std::move(kept_.ids);
}

// Runs from the destructor, also while an exception from a failed build is passing through, so
// nothing may escape it.
void SceneLoader::KeepLists() noexcept {
    // What a failed load built is dropped here, as it would be with the lists.
    entries_.clear();
    components_.clear();
    laterFields_.clear();
    laterRefs_.clear();
    ids_.Clear();
    // Capacity is what counts here: the lists have just been cleared, so their sizes are zero, but
    // clearing a vector does not give back its memory.
    const std::size_t bytes =
        entries_.capacity() * sizeof(ObjectEntry) + components_.capacity() * sizeof(ComponentEntry) +
        laterFields_.capacity() * sizeof(LaterField) + laterRefs_.capacity() * sizeof(LaterRef) + ids_.CapacityBytes();
    if (bytes > kMaxKeptBytes) return; // an outsized scene's lists are not held for the next one
    // Locking a mutex can throw, and an exception leaving a noexcept function ends the program.
    try {
        const std::scoped_lock lock(kept_.mutex);
        // Whatever another loader stored in the meantime is replaced, so at most one set of lists
        // is held.
        kept_.entries = std::move(entries_);
        kept_.components = std::move(components_);
        kept_.laterFields = std::move(laterFields_);
        kept_.laterRefs = std::move(laterRefs_);
        kept_.ids = std::move(ids_);
    } catch (...) {
        // Keeping is only a saving: lists that cannot be kept are freed.
    }
}

// Entry points ---------------------------------------------------------------------------------

std::unique_ptr<Scene> SceneLoader::Parse(Engine& engine, const std::string& file, std::string& error) {
    // The first two sources hold documents whose placed files are already expanded, so they skip
    // both parsing and composing and go straight to LoadKept.
    if (auto kept = SceneComposer::FindCurrent(file, engine.Scenes().DataFolder()))
        return LoadKept(engine, *kept, file, error);
    if (auto cooked = CookedScene::Load(engine, file)) return LoadKept(engine, *cooked, file, error);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = LabelOf(engine, file) + ": cannot be read (no such file)";
        return nullptr;
    }
    // Opening at the end makes tellg give the file's size, so the buffer can be made once at the
    // right length. A failed open or tellg leaves a size of -1, which the test below reports.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    std::string text = SceneDocument::TextBuffer(size > 0 ? static_cast<std::size_t>(size) : 0);
    // The position must go back to the start before reading. A read that delivers fewer bytes than
    // the measured size also fails here, so a file cut short in between is not parsed as if it
    // were whole.
    if (size < 0 || !in.seekg(0) || !in.read(text.data(), size)) {
        error = LabelOf(engine, file) + ": cannot be read";
        return nullptr;
    }
    return Load(engine, std::move(text), file, error, true);
}

std::unique_ptr<Scene> SceneLoader::ParseText(Engine& engine, std::string_view text, const std::string& fileName,
                                              std::string& error) {
    // Load takes ownership of its text, while the caller's view may end sooner, hence the copy.
    // Passing false for keep means that text handed in this way is neither cooked nor kept under
    // the file name.
    std::string copy = SceneDocument::TextBuffer(text.size());
    text.copy(copy.data(), text.size());
    return Load(engine, std::move(copy), fileName, error, false);
}

// Parses the text and builds it, composing it first if need be. With keep set, a composed result
// is also stored for later loads; a plain file is parsed afresh each time.
std::unique_ptr<Scene> SceneLoader::Load(Engine& engine, std::string text, const std::string& fileName,
                                         std::string& error, bool keep) {
    const std::string label = LabelOf(engine, fileName);
    return Guarded(label, error, [&]() -> std::unique_ptr<Scene> {
        // The loader's entries hold views into this document, so it has to stay in place until a
        // build is over.
        SceneDocument doc;
        std::string syntax;
        // A syntax error is reported through the return value, not by an exception, so the message
        // is put together here.
        if (!doc.Parse(std::move(text), syntax)) {
            error = fmt::format("{}: bad JSON {}", label, syntax);
            return nullptr;
        }
        // The scene is named after the file without folder and extension: "scenes/Level1.json"
        // gives "Level1".
        const std::string sceneName = std::filesystem::path(fileName).stem().string();
        // Most files place nothing, and are built at once. A file that places others cannot be
        // built as it stands (its "place" and "values" keys are unknown to the build), so it is
        // looked through for placements only when that fails: a plain file is not walked twice.
        try {
            // This loader lives inside the try block on purpose. If Build throws, it is destroyed
            // before the handler runs: the half-built objects are gone, and its lists are back in
            // the store for the second loader to take.
            SceneLoader loader(engine, label);
            return loader.Build(doc.Root(), sceneName);
        } catch (...) {
            // Without placements the first failure was a real one, and the rethrow passes it on to
            // Guarded unchanged. With placements that failure is dropped, and the outcome of the
            // second build is what counts.
            if (!SceneComposer::Needed(doc.Root())) throw;
        }
        // Placed files are expanded into one plain document first; messages then name the file chain.
        SceneLoader loader(engine, label);
        const std::string& folder = engine.Scenes().DataFolder();
        auto composer = std::make_unique<SceneComposer>(folder);
        SceneDocument composed = composer->Compose(std::move(doc), fileName, label);
        // From here on, Context asks the composer which files an object came from, so it must be
        // set before Build can fail.
        loader.composer_ = composer.get();
        auto scene = loader.Build(composed.Root(), sceneName);
        // Storing comes after the build, so a document that does not build is not stored. Save has
        // to precede Keep, because Keep is given the composer and the document by move.
        if (keep) {
            CookedScene::Save(engine, fileName, *composer, composed);
            SceneComposer::Keep(fileName, folder, std::move(composer), std::move(composed));
        }
        return scene;
    });
}

// Builds from a document that has been composed before. The document and its composer are borrowed
// from the caller, which must hold them until this returns; the new scene is still built object by
// object.
std::unique_ptr<Scene> SceneLoader::LoadKept(Engine& engine, const SceneComposer::Kept& kept, const std::string& file,
                                             std::string& error) {
    const std::string label = LabelOf(engine, file);
    return Guarded(label, error, [&] {
        SceneLoader loader(engine, label);
        loader.composer_ = kept.composer.get();
        return loader.Build(kept.document->Root(), std::filesystem::path(file).stem().string());
    });
}

// The one place where failures inside a load become an error text and a null scene. The code below
// it can therefore simply throw at the point where it finds a problem.
std::unique_ptr<Scene> SceneLoader::Guarded(const std::string& label, std::string& error,
                                            const std::function<std::unique_ptr<Scene>()>& load) {
    try {
        return load();
    } catch (const SceneFileError& e) {
        // This text already starts with the file and the object, put there by Context, so it is
        // passed on as it is. The other handlers have to add the label themselves.
        error = e.what();
    } catch (const std::exception& e) {
        // A game class that throws while being built or set: still one line, still nothing loaded.
        error = fmt::format("{}: {}", label, QuotedText::Escaped(e.what()));
    } catch (...) {
        error = label + ": unknown error";
    }
    return nullptr;
}

// Since this goes through Parse, a file that places others is also cooked and kept when it builds,
// just as in a real load.
bool SceneLoader::Check(Engine& engine, const std::string& file, std::string& error) {
    // The scene is built as for a load and dropped before anything of it is created.
    return Parse(engine, file, error) != nullptr;
}

// Building ------------------------------------------------------------------------------------

std::unique_ptr<Scene> SceneLoader::Build(SceneJson root, std::string sceneName) {
    // The order of the steps matters: parents and references may name objects that come later in
    // the file, so both wait until all ids are registered, and linking waits until the parents are
    // known to be free of cycles.
    if (!root.IsObject())
        Fail(nullptr, nullptr, Expect("top level", "an object with \"objects\" and \"templates\"", root));
    const auto lists = Members(root, kTopKeys, nullptr, nullptr, "top level");
    // The lists are sized from the number of items before any is read. 100 objects and 20
    // templates give 120 entries, room for 240 components and 240 ids, 120 / 4 + 16 = 46 waiting
    // fields and 120 / 2 + 16 = 76 waiting references. These are estimates, not limits.
    std::size_t count = 0;
    for (SceneJson items : lists) count += items.Size();
    entries_.reserve(count);
    components_.reserve(count * 2); // it grows as any vector does past that
    ids_.Reserve(count * 2);        // objects and some of their components
    laterFields_.reserve(count / 4 + 16);
    laterRefs_.reserve(count / 2 + 16);

    ReadList(lists[0], "objects", false);
    ReadList(lists[1], "templates", true);
    ResolveParents();
    CheckForCycles();
    LinkParents();
    SetReferenceFields();

    // Only now that nothing can fail does the file's content join a scene.
    auto scene = std::make_unique<Scene>(std::move(sceneName), -1);
    // The scene receives the objects in entry order: the scene objects as listed, then the
    // templates. The entries keep only raw pointers afterwards.
    for (ObjectEntry& entry : entries_) scene->Adopt(std::move(entry.owned));
    return scene;
}

// A missing list counts as empty, but one given as null is present without being an array, and is
// refused.
void SceneLoader::ReadList(SceneJson list, std::string_view key, bool templates) {
    if (!list) return;
    if (!list.IsArray()) Fail(nullptr, nullptr, Expect(key, "an array of objects", list));
    std::size_t index = 0;
    for (SceneJson item : list) ReadObject(item, templates, index++);
}

// Reads one object completely, except for its parent link and its references. The entry is added
// before anything is checked, so that a message can already say which item it is about.
void SceneLoader::ReadObject(SceneJson item, bool isTemplate, std::size_t index) {
    ObjectEntry& entry = entries_.emplace_back();
    entry.json = item;
    entry.isTemplate = isTemplate;
    entry.item = index;
    // Components are appended as they are read, so those of one object form an unbroken run in
    // components_ that starts here.
    entry.firstComponent = static_cast<std::uint32_t>(components_.size());
    if (!item.IsObject()) Fail(&entry, nullptr, fmt::format("expected an object, found {}", item.Describe()));
    const ObjectMembers members = Members(item, kObjectKeys, &entry, nullptr, "object");
    // This creates the GameObject, which the transform and the components need; plain fields come
    // last because they walk the finished run of components.
    ReadIdentity(entry, members);
    if (members[kTransform]) ReadTransform(entry, members[kTransform]);
    if (members[kComponents]) ReadComponents(entry, members[kComponents]);
    SetPlainFields(entries_.size() - 1);
}

// Creates the object and sets what belongs to it directly. The id is read first because it can
// also serve as the name.
void SceneLoader::ReadIdentity(ObjectEntry& entry, const ObjectMembers& members) {
    if (SceneJson id = members[kId]) {
        if (!id.IsString() || id.String().empty()) Fail(&entry, nullptr, Expect("id", "a non-empty text", id));
        entry.id = id.String();
    }
    // An object with the id "door" and no name is called "door"; with neither it is called
    // "GameObject". A name that is given wins, even an empty one.
    std::string name = entry.id.empty() ? "GameObject" : std::string(entry.id);
    if (SceneJson n = members[kName]) {
        if (!n.IsString()) Fail(&entry, nullptr, Expect("name", "text", n));
        name = n.String();
    }
    entry.owned = engine_.NewObject(std::move(name), entry.isTemplate);
    // The raw pointer stays usable after ownership has moved to the scene, since moving a
    // unique_ptr does not move the object.
    entry.object = entry.owned.get();
    GameObject& object = *entry.object;

    if (SceneJson tag = members[kTag]) {
        if (!tag.IsString() || tag.String().empty()) Fail(&entry, nullptr, Expect("tag", "a non-empty text", tag));
        object.SetTag(std::string(tag.String()));
    }
    if (SceneJson layer = members[kLayer]) {
        std::int64_t value = -1;
        // The range is tested on the 64-bit value, before the cast to int, so a huge number cannot
        // wrap into 0..31.
        if (!layer.TryGetInteger(value) || value < 0 || value >= kLayerCount)
            Fail(&entry, nullptr, Expect("layer", fmt::format("an integer 0..{}", kLayerCount - 1), layer));
        object.SetLayer(static_cast<int>(value));
    }
    if (SceneJson active = members[kActive]) {
        if (!active.IsBool()) Fail(&entry, nullptr, Expect("active", "true or false", active));
        object.SetActive(active.Bool());
    }
    // A parent of null means the same as no parent. Otherwise just the key is noted, because the
    // parent may stand further down in the file.
    if (SceneJson parent = members[kParent]; parent && !parent.IsNull()) {
        if (!parent.IsString() || parent.String().empty())
            Fail(&entry, nullptr, Expect("parent", "the id of another object, or null", parent));
        entry.parent = SceneIdTable::KeyOf(parent.String());
    }
    // The entry was the last one added, so its index is the size minus one; SetParent uses that
    // index to get from an id to the parent's entry.
    if (!entry.id.empty())
        RegisterId(entry.id, {entry.object, nullptr, nullptr, {}, static_cast<std::uint32_t>(entries_.size() - 1)},
                   entry, nullptr);
}

// Each of the three parts is optional, and one that is missing leaves the transform's own value
// untouched. An error from the writer is turned into a file message that names the object.
void SceneLoader::ReadTransform(ObjectEntry& entry, SceneJson transform) {
    if (!transform.IsObject()) Fail(&entry, nullptr, Expect("transform", "an object", transform));
    const auto [position, rotation, scale] = Members(transform, kTransformKeys, &entry, nullptr, "transform");
    ClassDB& classes = engine_.Classes();
    Transform& t = entry.object->GetTransform();
    try {
        // Read as the writer reads them; only a value that does not fit goes to it, for the message.
        Vec3 v;
        Quat q;
        if (SceneJson p = position)
            t.SetLocalPosition(SceneFieldWriter::TryReadVec3(p, v)
                                   ? v
                                   : std::get<Vec3>(writer_.Read("transform.position", *classes.TypeOf<Vec3>(), p)));
        if (SceneJson r = rotation)
            t.SetLocalRotation(SceneFieldWriter::TryReadRotation(r, q)
                                   ? q
                                   : std::get<Quat>(writer_.Read("transform.rotation", *classes.TypeOf<Quat>(), r)));
        if (SceneJson s = scale)
            t.SetLocalScale(SceneFieldWriter::TryReadVec3(s, v)
                                ? v
                                : std::get<Vec3>(writer_.Read("transform.scale", *classes.TypeOf<Vec3>(), s)));
    } catch (const FieldTypeError& e) {
        FailField(entry, nullptr, e.what());
    }
}

void SceneLoader::ReadComponents(ObjectEntry& entry, SceneJson list) {
    if (!list.IsArray()) Fail(&entry, nullptr, Expect("components", "an array", list));
    std::size_t index = 0;
    for (SceneJson item : list) ReadComponent(entry, item, index++);
}

// Adds one component to the object and notes its fields for later. Until the type is known,
// failures pass no component and name the position instead, as in "components[2]", because Context
// would have no type to show.
void SceneLoader::ReadComponent(ObjectEntry& entry, SceneJson item, std::size_t index) {
    ComponentEntry& component = components_.emplace_back();
    if (!item.IsObject())
        Fail(&entry, nullptr, fmt::format("components[{}]: expected an object, found {}", index, item.Describe()));
    const auto members = Members(item, kComponentKeys, &entry, nullptr, "component");
    const SceneJson type = members[kType];
    if (!type.IsString() || type.String().empty())
        Fail(&entry, nullptr, fmt::format("components[{}]: {}", index, Expect("type", "the class name", type)));
    component.type = type.String();
    if (SceneJson id = members[kComponentId]) {
        if (!id.IsString() || id.String().empty()) Fail(&entry, &component, Expect("id", "a non-empty text", id));
        component.id = id.String();
    }

    const ClassInfo* cls = FindClass(component.type);
    if (!cls) Fail(&entry, &component, "unknown component type");
    // These tests go from general to specific and all come before Add, so a class that is no
    // component, is the transform or has no way to be created is refused before an instance is
    // asked for.
    if (cls->kind != ClassKind::Component) Fail(&entry, &component, "not a component type");
    if (cls == &engine_.Classes().TransformClass())
        Fail(&entry, &component, "every object has its transform; give it with the object's \"transform\"");
    if (!cls->create) Fail(&entry, &component, "this class cannot be added by name (it is abstract)");
    component.component = &entry.object->Add(*cls);

    if (SceneJson enabled = members[kEnabled]) {
        if (!enabled.IsBool()) Fail(&entry, &component, Expect("enabled", "true or false", enabled));
        // A component that is not a Behaviour accepts "enabled": true, which changes nothing, and
        // refuses false, which it could not carry out.
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.component))
            behaviour->SetEnabled(enabled.Bool());
        else if (!enabled.Bool())
            Fail(&entry, &component, "enabled: only behaviours can be disabled");
    }
    if (SceneJson fields = members[kFields]; fields && !fields.IsObject())
        Fail(&entry, &component, Expect("fields", "an object of field values", fields));
    component.fields = members[kFields];
    // The entry index is given as 0 because it has no meaning for a component; SetParent turns
    // component ids away before it reads that index.
    if (!component.id.empty())
        RegisterId(component.id, {entry.object, component.component, nullptr, {}, 0}, entry, &component);
}

const ClassInfo* SceneLoader::FindClass(std::string_view name) {
    // A file names a few classes many times over: each is looked up by name once per file.
    constexpr std::size_t kRemembered = 32;
    for (const NamedClass& known : classes_)
        if (known.name == name) return known.cls;
    const ClassInfo* cls = engine_.Classes().Find(name);
    // Past 32 different names the lookup goes to the class registry each time, which keeps this
    // linear search short. A name that is not found is not remembered: the load fails on it
    // anyway.
    if (cls && classes_.size() < kRemembered) classes_.push_back({name, cls});
    return cls;
}

// Completes the target and adds it to the id table. Objects and components share one table, so an
// id must be unique across both, and across objects and templates.
void SceneLoader::RegisterId(std::string_view id, SceneTarget target, const ObjectEntry& entry,
                             const ComponentEntry* component) {
    target.handle = target.component ? target.component->GetHandle() : target.object->GetHandle();
    if (target.component) target.cls = &target.component->Class();
    // Add returns null for a new id and otherwise the target that already holds it, from which the
    // message says who came first.
    const SceneTarget* first = ids_.Add(id, target);
    if (!first) return;
    const std::string other = first->component ? fmt::format("component {} of {}", first->component->Class().name,
                                                             QuotedText::Single(first->object->Name()))
                                               : fmt::format("object {}", QuotedText::Single(first->object->Name()));
    Fail(&entry, component, fmt::format("duplicate id {} (already the id of {})", QuotedText::Single(id), other));
}

// Hierarchy -----------------------------------------------------------------------------------

void SceneLoader::ResolveParents() {
    // Collects the entries that name a parent, so that one batched lookup serves them all. The
    // position FindMany passes is a position in this list, not in entries_, hence the double
    // indexing.
    std::vector<std::uint32_t> children;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].parent.length) children.push_back(static_cast<std::uint32_t>(i));
    ids_.FindMany(
        children.size(), [&](std::size_t i) -> const SceneIdKey& { return entries_[children[i]].parent; },
        [&](std::size_t i, const SceneTarget* target) { SetParent(entries_[children[i]], target); });
}

// Records the parent's index after checking that it exists, is an object and is on the same side.
// A template and a scene object cannot be linked in either direction.
void SceneLoader::SetParent(ObjectEntry& entry, const SceneTarget* target) {
    const std::string_view id = entry.parent.Id();
    if (!target) Fail(&entry, nullptr, fmt::format("parent {} does not exist", QuotedText::Single(id)));
    if (target->component)
        Fail(&entry, nullptr,
             fmt::format("parent {} is the id of a component, not of an object", QuotedText::Single(id)));
    const ObjectEntry& parent = entries_[target->entry];
    if (parent.isTemplate != entry.isTemplate)
        Fail(&entry, nullptr,
             entry.isTemplate ? fmt::format("parent {} is a scene object; a template's parent must be a template",
                                            QuotedText::Single(id))
                              : fmt::format("parent {} is a template; a scene object's parent must be a scene object",
                                            QuotedText::Single(id)));
    entry.parentEntry = target->entry;
}

// Follows the parent links upwards from each entry. An entry goes onto a path once at most, since
// it is marked when visited, so the whole check takes time in proportion to the number of entries.
void SceneLoader::CheckForCycles() const {
    enum : std::uint8_t { kUnseen, kOnPath, kDone };
    std::vector<std::uint8_t> state(entries_.size(), kUnseen);
    std::vector<std::size_t> path;
    for (std::size_t start = 0; start < entries_.size(); ++start) {
        path.clear();
        std::size_t at = start;
        while (at != kNoEntry && state[at] == kUnseen) {
            state[at] = kOnPath;
            path.push_back(at);
            at = entries_[at].parentEntry;
        }
        // The walk stops at a root, at an entry finished earlier, which is known to lead to no
        // cycle, or at one on the current path, which closes a loop.
        if (at != kNoEntry && state[at] == kOnPath) {
            std::string chain;
            // The path may enter the loop from outside, and that lead-in is left out. If A has
            // parent B, B has C and C has B, the walk from A gives the path A, B, C and stops at
            // B; the message then reads "B -> C -> B".
            auto from = std::find(path.begin(), path.end(), at);
            for (auto i = from; i != path.end(); ++i) chain += std::string(entries_[*i].id) + " -> ";
            chain += entries_[at].id;
            const ObjectEntry& entry = entries_[at];
            Fail(&entry, nullptr,
                 fmt::format("parent {} makes a cycle: {}", QuotedText::Single(entry.parent.Id()), chain));
        }
        for (std::size_t i : path) state[i] = kDone;
    }
}

void SceneLoader::LinkParents() {
    // In list order, so that children keep the order in which the file lists them. Each link is one
    // step, whatever the depth: the parents are checked and free of cycles, and nothing of the file
    // is in a scene or active yet, so there is no scene, activity or world pose to keep up.
    for (ObjectEntry& entry : entries_)
        if (entry.parentEntry != kNoEntry)
            entry.object->GetTransform().AttachTo(entries_[entry.parentEntry].object->GetTransform());
}

// Fields --------------------------------------------------------------------------------------

// Fields that cannot hold references are set as each object is read, while its part of the file
// and its components are still in the caches. References wait for every id of the file, as a
// compact list of where each goes and the place of its id's record; so do the fields of kinds
// that hold references which the writer sets itself.
void SceneLoader::SetPlainFields(std::size_t entryIndex) {
    // The loop can run to the end of components_ because the object has just been read and its
    // components are still the last ones.
    for (std::size_t c = entries_[entryIndex].firstComponent; c < components_.size(); ++c)
        SetComponentPlainFields(entryIndex, c);
}

// Sends each given field one of three ways: written at once, noted as references that wait for
// ids, or left whole for the writer at the end. Fields the file does not give keep what the
// component's construction set.
void SceneLoader::SetComponentPlainFields(std::size_t entryIndex, std::size_t componentIndex) {
    const ObjectEntry& entry = entries_[entryIndex];
    const ComponentEntry& component = components_[componentIndex];
    const SceneJson fields = component.fields;
    if (!fields) return;
    void* instance = static_cast<void*>(component.component);
    const ClassInfo& cls = component.component->Class();
    // The offsets in the layout are applied to this same instance pointer, so both must start from
    // the same address.
    const FieldLayout& layout = cls.Layout(instance);
    const auto entryAt = static_cast<std::uint32_t>(entryIndex);
    const auto componentAt = static_cast<std::uint32_t>(componentIndex);
    const std::size_t laterBefore = laterFields_.size();
    referenceFields_.clear();
    for (SceneJson member : fields) {
        const FieldLayout::Named* field = layout.Find(member.Key());
        if (!field)
            FailField(entry, &component,
                      fmt::format("field {}: {} has no such field (its fields: {})", member.Key(), cls.name,
                                  FieldNames(cls)));
        // A property has no storage to write to directly, so it goes through the writer; if it can
        // hold references, it has to wait until the ids are known.
        if (field->info->IsProperty()) {
            if (field->holdsReferences)
                laterFields_.push_back({entryAt, componentAt, field->info, member, true});
            else
                WriteField(entry, component, *field->info, member);
            continue;
        }
        void* address = static_cast<char*>(instance) + field->offset;
        if (field->holdsReferences) {
            // The order of the two calls matters: for a repeated key the first returns true, and
            // ReadReferences is not run, so no further waiting references are added for that
            // field.
            if (GivenTwice(field->info, laterBefore) || !ReadReferences(entryAt, componentAt, *field, address, member))
                laterFields_.push_back({entryAt, componentAt, field->info, member, true});
        } else if (!SceneFieldWriter::TryWritePlain(address, *field->info->type, member)) {
            // The direct write covers the common cases. What it declines goes to the writer, which
            // either sets the value or throws the error that names the field.
            WriteField(entry, component, *field->info, member);
        }
    }
}

bool SceneLoader::GivenTwice(const FieldInfo* field, std::size_t laterBefore) {
    // A key given twice: the last value wins. Its earlier values are then set by the writer too, in
    // order, instead of leaving references that wait to be written over the last value.
    if (std::find(referenceFields_.begin(), referenceFields_.end(), field) == referenceFields_.end()) {
        referenceFields_.push_back(field);
        return false;
    }
    // The search starts at this component's own notes, because components of the same class share
    // their FieldInfo. If "target" is given as "a" and then "b", the note for "a" becomes whole,
    // its waiting reference is skipped, and the writer sets "a" and then "b".
    for (std::size_t i = laterBefore; i < laterFields_.size(); ++i)
        if (laterFields_[i].field == field) laterFields_[i].whole = true;
    return true;
}

// Handles a single reference or an array of them without the writer. False means that the value
// has a shape this shortcut does not cover, and the caller then notes the whole field for the
// writer.
bool SceneLoader::ReadReferences(std::uint32_t entryIndex, std::uint32_t componentIndex,
                                 const FieldLayout::Named& field, void* address, SceneJson value) {
    const TypeDesc& type = *field.info->type;
    const bool isArray = type.Kind() == FieldKind::Array;
    const TypeDesc& element = isArray ? *type.Element() : type;
    const FieldKind kind = element.Kind();
    if (kind != FieldKind::ObjectRef && kind != FieldKind::ComponentRef) return false;
    // A null class marks an object reference, and Resolve relies on that. A component reference
    // whose class is not known therefore cannot go on from here.
    const ClassInfo* componentClass = kind == FieldKind::ComponentRef ? field.referenced : nullptr;
    if (kind == FieldKind::ComponentRef && !componentClass) return false;
    if (isArray && !value.IsArray()) return false;

    // This is the index the field's note will get if it is added below. The references are stored
    // first and already point to it, so nothing else may be added to laterFields_ in between.
    const auto later = static_cast<std::uint32_t>(laterFields_.size());
    const std::size_t waitingBefore = laterRefs_.size();
    auto setOne = [&](void* at, SceneJson ref) {
        Handle& handle = Ref<Object>::HandleIn(at);
        if (ref.IsNull()) {
            handle = {};
            return true;
        }
        std::string_view id;
        if (!SceneFieldWriter::TryRefId(ref, id)) return false;
        // The address of the handle itself is stored, so the component and the array storage must
        // stay where they are until SetReferenceFields has run.
        laterRefs_.push_back({&handle, componentClass, SceneIdTable::KeyOf(id), later});
        return true;
    };
    bool fits = true;
    if (isArray) {
        // The array gets its final size before any address in it is taken; resizing later could
        // move the elements away from the stored pointers.
        type.Resize(address, value.Size());
        std::size_t i = 0;
        for (SceneJson item : value)
            if (!(fits = setOne(type.At(address, i++), item))) break;
    } else {
        fits = setOne(address, value);
    }
    if (!fits) {
        // References already noted for earlier elements are removed. If the third of three
        // elements does not fit, the first two must not stay behind pointing to a note that was
        // never added.
        laterRefs_.resize(waitingBefore); // the writer sets the whole field at the end
        return false;
    }
    // An empty array, or one of nulls alone, is complete by now and needs no note.
    if (laterRefs_.size() != waitingBefore)
        laterFields_.push_back({entryIndex, componentIndex, field.info, value, false});
    return true;
}

// Finds the handle for one reference. On false the handle is left as it was, and the caller lets
// the writer deal with the whole field.
bool SceneLoader::Resolve(const SceneTarget* target, const ClassInfo* componentClass, Handle& handle) {
    if (!target) return false;
    if (!componentClass) {
        if (target->component) return false;
        handle = target->handle;
        return true;
    }
    if (target->component) {
        // A component named by its own id must be of the wanted class or derived from it; no other
        // component of the same object is tried in its place.
        if (!target->cls->IsA(*componentClass)) return false;
        handle = target->handle;
        return true;
    }
    // An object's id for a component reference: its first component of the class (every object of
    // the file has all of its components by now).
    for (const auto& component : target->object->Components())
        if (component->Class().IsA(*componentClass)) {
            // The order of the components decides: with two that match, the reference goes to the
            // one that comes first in the object's list.
            handle = component->GetHandle();
            return true;
        }
    return false;
}

void SceneLoader::SetReferenceFields() {
    // Every reference first, in file order, in one pass over the ids that fetches ahead (the
    // targets lie anywhere in the scene); the fields ahead are fetched for their writes too. A
    // reference that does not resolve hands its whole field to the writer, which gives the message.
    constexpr std::size_t kAhead = 32;
    ids_.FindMany(
        laterRefs_.size(), [&](std::size_t i) -> const SceneIdKey& { return laterRefs_[i].id; },
        [&](std::size_t i, const SceneTarget* target) {
            // This is a hint for the processor, with 1 announcing a write. The bound keeps the
            // last 32 references from looking past the end of the list.
            if (i + kAhead < laterRefs_.size()) __builtin_prefetch(laterRefs_[i + kAhead].handle, 1);
            const LaterRef& ref = laterRefs_[i];
            LaterField& later = laterFields_[ref.field];
            // Once one reference of a field has failed, the rest of that field are skipped, since
            // the writer sets them all again. An array with one bad id thus gives one message.
            if (!later.whole && !Resolve(target, ref.componentClass, *ref.handle)) later.whole = true;
        });
    // Then, in file order, the fields the writer sets: the first that fails is the file's message.
    for (const LaterField& later : laterFields_)
        if (later.whole) WriteField(entries_[later.entry], components_[later.component], *later.field, later.value);
}

void SceneLoader::WriteField(const ObjectEntry& entry, const ComponentEntry& component, const FieldInfo& field,
                             SceneJson value) {
    try {
        writer_.Write(static_cast<void*>(component.component), field, value);
    } catch (const FieldTypeError& e) {
        // The error's own text is used as it is here, while the other exceptions below do not say
        // which field was being set, so its key is added.
        FailField(entry, &component, e.what());
    } catch (const std::exception& e) {
        FailField(entry, &component, fmt::format("field {}: {}", value.Key(), e.what()));
    }
}

// Messages ------------------------------------------------------------------------------------

std::string SceneLoader::Describe(const ObjectEntry& entry) const {
    const char* kind = entry.isTemplate ? "template" : "object";
    // Reading the name from the JSON covers failures that come before the object exists, such as
    // an unknown key; once it exists, its actual name is used.
    const SceneJson name = entry.json.Find("name");
    std::string text = entry.object      ? fmt::format("{} {}", kind, QuotedText::Single(entry.object->Name()))
                       : name.IsString() ? fmt::format("{} {}", kind, QuotedText::Single(name.String()))
                                         : std::string(kind);
    // The id is read after the keys are checked; a message about a key still names it.
    const SceneJson id = entry.json.Find("id");
    if (!entry.id.empty()) return text + fmt::format(" (id {})", entry.id);
    if (id.IsString() && !id.String().empty()) return text + fmt::format(" (id {})", id.String());
    // Without an id the position in the list, counted from zero, tells unnamed objects apart: the
    // fourth one is "objects[3]".
    return text + fmt::format(" ({}[{}])", entry.isTemplate ? "templates" : "objects", entry.item);
}

// Builds the place part of a message from the outside in: files or label, then the object, then
// the component with its id if it has one. With no entry given, the label alone is used.
std::string SceneLoader::Context(const ObjectEntry* entry, const ComponentEntry* component) const {
    std::string text = entry && composer_ ? composer_->FilesOf(entry->json) : label_;
    if (entry) text += ": " + Describe(*entry);
    if (component) {
        text += fmt::format(", component {}", component->type);
        if (!component->id.empty()) text += fmt::format(" (id {})", component->id);
    }
    return text;
}

// Ends the load by throwing. Callers go on as if the value were good, so this must not return.
void SceneLoader::Fail(const ObjectEntry* entry, const ComponentEntry* component, std::string_view what) const {
    throw SceneFileError(fmt::format("{}: {}", Context(entry, component), what));
}

// Joins with a comma instead of a colon, because the text names a field and so continues the
// description of the place, as in "component Light, field range: ...".
void SceneLoader::FailField(const ObjectEntry& entry, const ComponentEntry* component, std::string_view what) const {
    throw SceneFileError(fmt::format("{}, {}", Context(&entry, component), what));
}

} // namespace pv
