/*
 * Keeps the tables of component classes, found by name or C++ type, and of enumerations, found by
 * type. classes_ owns the ClassInfo records, and the name and type maps point at them.
 * Registration goes base first: BaseOf throws when the base is absent, and the constructor enters
 * the built-in classes that others derive from. A type that was not registered beforehand gets its
 * entry from RegisterUnnamed, after which AlreadyRegistered refuses to register it by name.
 */
#include "platform/engine/reflection/ClassDB.h"

#include <cxxabi.h>
#include <stdexcept>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Transform.h"

namespace pv {

namespace detail {
const ClassInfo* FindClass(const ClassDB& db, std::type_index type) { return db.Find(type); }
const EnumInfo* FindEnum(const ClassDB& db, std::type_index type) { return db.FindEnum(type); }
Object* Resolve(Handle handle) { return ObjectRegistry::Get(handle); }
} // namespace detail

namespace {
// Keeps what follows the last ::, so pv::Rigidbody becomes Rigidbody; if demangling fails, the
// mangled name is used.
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && text ? text.get() : mangled;
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}
} // namespace

ClassDB::ClassDB() {
    // Component goes first because the next two look it up as their base.
    NewClass("Component", typeid(Component), ClassKind::Component, nullptr);
    ClassInfo& transform = NewClass("Transform", typeid(Transform), ClassKind::Component, Find<Component>());
    transformClass_ = &transform;
    // For reading and moving objects by name (the scenario language); scene files give the
    // transform under the object's own "transform" key.
    ClassBuilder<Transform>(*this, transform)
        .Property<Vec3>("position", &Transform::Position, &Transform::SetPosition)
        .Property<Vec3>("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
    ClassInfo& behaviour = NewClass("Behaviour", typeid(Behaviour), ClassKind::Component, Find<Component>());
    ClassBuilder<Behaviour>(*this, behaviour).Property<bool>("enabled", &Behaviour::IsEnabled, &Behaviour::SetEnabled);
}

ClassDB::~ClassDB() = default;

// Returns the existing entry when name, type and kind all agree, null when the class is new, and
// throws on a partial match.
ClassInfo* ClassDB::AlreadyRegistered(const std::string& name, std::type_index type, ClassKind kind) const {
    // Tested first, because the automatic entry may have the same name and type and would pass
    // below as a finished registration, though RegisterUnnamed binds no members.
    if (unnamed_.contains(type))
        throw std::logic_error("class " + name +
                               " is registered after one of its components was added to an object; "
                               "register the classes first");
    auto byName = byName_.find(name);
    if (byName != byName_.end()) {
        if (byName->second->type != type || byName->second->kind != kind)
            throw std::logic_error("class name " + name + " is taken by another type");
        return byName->second;
    }
    if (auto byType = byType_.find(type); byType != byType_.end())
        throw std::logic_error("class " + name + " is registered already, as " + byType->second->name);
    return nullptr;
}

const ClassInfo& ClassDB::BaseOf(const std::string& name, std::type_index base) const {
    const ClassInfo* found = Find(base);
    if (!found) throw std::logic_error("class " + name + ": its base class is not registered; register the base first");
    return *found;
}

// A second call with the same type and name changes nothing, even if its values differ.
void ClassDB::AddEnum(std::string name, std::type_index type, std::vector<std::pair<std::string, int>> values) {
    if (auto known = enums_.find(type); known != enums_.end()) {
        if (known->second->name != name)
            throw std::logic_error("enumeration " + name + " is registered already, as " + known->second->name);
        return;
    }
    for (const auto& [other, info] : enums_)
        if (info->name == name) throw std::logic_error("enumeration name " + name + " is taken by another type");
    enums_.emplace(type, std::make_unique<EnumInfo>(EnumInfo{std::move(name), std::move(values)}));
}

ClassInfo& ClassDB::NewClass(std::string name, std::type_index type, ClassKind kind, const ClassInfo* base) {
    // Thrown before anything is stored, so a clash leaves the tables unchanged.
    if (byName_.contains(name)) throw std::logic_error("class registered twice: " + name);
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = type;
    info->kind = kind;
    info->base = base;
    // The record lives on the heap, so its address holds when info is moved and classes_ grows.
    ClassInfo& ref = *info;
    byName_.emplace(ref.name, &ref);
    byType_.emplace(type, &ref);
    classes_.push_back(std::move(info));
    return ref;
}

const ClassInfo* ClassDB::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* ClassDB::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* ClassDB::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : it->second.get();
}

const ClassInfo& ClassDB::RegisterUnnamed(std::type_index type, bool behaviour, unsigned callbacks,
                                          std::function<std::unique_ptr<Component>()> create) {
    // The first entry wins: callbacks and create of a later call for the same type are ignored.
    if (const ClassInfo* known = Find(type)) return *known;
    // A taken name gets apostrophes until it is free: with Door and Door' present, the next is
    // Door''.
    std::string name = Demangle(type.name());
    while (byName_.contains(name)) name += "'";
    ClassInfo& info =
        NewClass(std::move(name), type, ClassKind::Component, behaviour ? Find<Behaviour>() : Find<Component>());
    unnamed_.insert(type);
    info.callbacks = callbacks;
    info.create = std::move(create);
    return info;
}

std::unique_ptr<Component> ClassDB::Create(const ClassInfo& cls) const {
    // NewClass sets no create function, so a class can be made here only once its registration has
    // supplied one.
    if (!cls.create) throw std::logic_error("class " + cls.name + " cannot be created by name");
    std::unique_ptr<Component> component = cls.create();
    component->class_ = &cls;
    return component;
}

} // namespace pv
