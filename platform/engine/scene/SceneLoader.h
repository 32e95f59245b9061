#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection/FieldLayout.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneComposer.h"
#include "platform/engine/scene/SceneFieldWriter.h"
#include "platform/engine/scene/SceneIdTable.h"
#include "platform/engine/scene/SceneJson.h"

namespace pv {

class Component;
struct FieldInfo;
class Engine;
class GameObject;

/// Reads scene files (JSON, see docs/scene-format.md) into scenes whose objects are built, their
/// fields set and references resolved, but not yet created: the scene manager attaches the scene
/// and brings it to life. A broken file gives null and one line naming the file, the object, the
/// component, the field and what was expected; nothing of it is kept.
class SceneLoader {
public:
    static std::unique_ptr<Scene> Parse(Engine& engine, const std::string& file, std::string& error);
    static std::unique_ptr<Scene> ParseText(Engine& engine, std::string_view text, const std::string& fileName,
                                            std::string& error);
    /// Reads and checks a file without keeping anything (`pvgame scene check FILE`).
    static bool Check(Engine& engine, const std::string& file, std::string& error);

private:
    struct ComponentEntry {
        SceneJson fields;
        Component* component = nullptr;
        std::string_view type;
        std::string_view id;
    };
    /// One object or template of the file, built but owned here until the whole file has loaded.
    struct ObjectEntry {
        SceneJson json;
        std::unique_ptr<GameObject> owned;
        GameObject* object = nullptr;
        bool isTemplate = false;
        std::uint32_t firstComponent = 0; ///< its components' place in components_
        std::size_t item = 0;             ///< position in its list, for messages about objects without an id
        std::string_view id;
        SceneIdKey parent; ///< of the parent's id; empty for a top-level object
        std::size_t parentEntry = kNoEntry;
    };
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
    /// A field that may hold references, set or finished once every id of the file is known:
    /// through the writer (`whole`), or by the references of it still waiting in laterRefs_.
    struct LaterField {
        std::uint32_t entry;
        std::uint32_t component; ///< its place in components_
        const FieldInfo* field;
        SceneJson value;
        bool whole;
    };
    /// A reference of a field the loader sets itself, written once every id of the file is known.
    struct LaterRef {
        Handle* handle;                  ///< in the field
        const ClassInfo* componentClass; ///< of a component reference; null for an object reference
        SceneIdKey id;                   ///< the id it names
        std::uint32_t field;             ///< its field in laterFields_
    };
    /// A component class as this file names it, found by name once per file.
    struct NamedClass {
        std::string_view name;
        const ClassInfo* cls;
    };
    /// The values of an object's keys, in the order of kObjectKeys (absent views for missing keys).
    using ObjectMembers = std::array<SceneJson, 8>;

    static std::unique_ptr<Scene> Load(Engine& engine, std::string text, const std::string& fileName,
                                       std::string& error, bool keep);
    static std::unique_ptr<Scene> LoadKept(Engine& engine, const SceneComposer::Kept& kept, const std::string& file,
                                           std::string& error);
    /// Runs a load; any exception becomes the one error line and a null scene.
    static std::unique_ptr<Scene> Guarded(const std::string& label, std::string& error,
                                          const std::function<std::unique_ptr<Scene>()>& load);
    SceneLoader(Engine& engine, std::string fileLabel);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    std::unique_ptr<Scene> Build(SceneJson root, std::string sceneName);
    void ReadList(SceneJson root, std::string_view key, bool templates);
    void ReadObject(SceneJson item, bool isTemplate, std::size_t index);
    void ReadIdentity(ObjectEntry& entry, const ObjectMembers& members);
    void ReadTransform(ObjectEntry& entry, SceneJson transform);
    void ReadComponents(ObjectEntry& entry, SceneJson list);
    void ReadComponent(ObjectEntry& entry, SceneJson item, std::size_t index);
    const ClassInfo* FindClass(std::string_view name);
    void RegisterId(std::string_view id, SceneTarget target, const ObjectEntry& entry, const ComponentEntry* component);
    /// Finds every object's parent, in file order.
    void ResolveParents();
    void SetParent(ObjectEntry& entry, const SceneTarget* target);
    void CheckForCycles() const;
    void LinkParents();
    void SetPlainFields(std::size_t entryIndex);
    void SetComponentPlainFields(std::size_t entryIndex, std::size_t componentIndex);
    void SetReferenceFields();
    /// Lists the references of a field of the kinds the loader sets itself (a reference or an
    /// array of them, not a property); false when the field goes to the writer instead.
    /// True when the component's fields have given this reference field before.
    bool GivenTwice(const FieldInfo* field, std::size_t laterBefore);
    bool ReadReferences(std::uint32_t entryIndex, std::uint32_t componentIndex, const FieldLayout::Named& field,
                        void* address, SceneJson value);
    /// The target's handle for a reference field; false when the id was never given or does not fit.
    static bool Resolve(const SceneTarget* target, const ClassInfo* componentClass, Handle& handle);
    void WriteField(const ObjectEntry& entry, const ComponentEntry& component, const FieldInfo& field, SceneJson value);

    template <std::size_t N>
    std::array<SceneJson, N> Members(SceneJson object, const std::array<std::string_view, N>& keys,
                                     const ObjectEntry* entry, const ComponentEntry* component,
                                     std::string_view what) const;
    std::string Context(const ObjectEntry* entry, const ComponentEntry* component) const;
    std::string Describe(const ObjectEntry& entry) const;
    [[noreturn]] void Fail(const ObjectEntry* entry, const ComponentEntry* component, std::string_view what) const;
    /// Like Fail, for a message that starts with the field ("field maxHealth: expected float, ...").
    [[noreturn]] void FailField(const ObjectEntry& entry, const ComponentEntry* component, std::string_view what) const;

    /// The working lists of a load, kept from one load for the next. A large scene fills megabytes
    /// of them; given back to the system between loads, they would come back as fresh pages, each
    /// one a page fault on its first write.
    struct KeptLists {
        std::mutex mutex;
        std::vector<ObjectEntry> entries;
        std::vector<ComponentEntry> components;
        std::vector<LaterField> laterFields;
        std::vector<LaterRef> laterRefs;
        SceneIdTable ids;
    };
    static constexpr std::size_t kMaxKeptBytes = std::size_t{64} << 20;
    static KeptLists kept_;
    void TakeKeptLists();
    void KeepLists() noexcept;

    Engine& engine_;
    std::string label_;
    const SceneComposer* composer_ = nullptr; ///< of a file that places others: names the file of an object
    std::vector<ObjectEntry> entries_;
    std::vector<ComponentEntry> components_;
    std::vector<LaterField> laterFields_;
    std::vector<LaterRef> laterRefs_;
    std::vector<NamedClass> classes_;
    std::vector<const FieldInfo*> referenceFields_; ///< of the component being read
    SceneIdTable ids_;
    SceneFieldWriter writer_;
};

} // namespace pv
