#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/reflection/ClassInfo.h"
#include "platform/engine/reflection/EnumTable.h"
#include "platform/engine/reflection/TypeDescs.h"

namespace pv {

template <class T>
class ClassBuilder;
class Behaviour;

/// The reflection registry: classes, records, enumerations and assets under their authored names.
/// Each class binds its fields and operations once, in `static void Bind(ClassBuilder<T>&)`.
/// Registering is idempotent: a name registered again for the same type is left as it is (so each
/// folder's registration can register the folders it builds on first); a name taken by another type,
/// or a type under a second name, is a programming error and throws std::logic_error.
class ClassDB {
public:
    ClassDB();
    ~ClassDB();
    ClassDB(const ClassDB&) = delete;
    ClassDB& operator=(const ClassDB&) = delete;

    /// Registers a component class deriving from Base, which must be registered before it.
    template <class T, class Base = Behaviour>
    ClassInfo& Register(std::string name);
    /// Registers a plain record (a struct of bound fields, such as the level data).
    template <class T>
    ClassInfo& RegisterRecord(std::string name);
    /// Registers an asset class and how a path becomes one.
    template <class T, class Loader>
    ClassInfo& RegisterAsset(std::string name, Loader loader);
    /// Registers an enumeration under its names table (see EnumTable.h), which is checked against
    /// the enumerators at compile time.
    template <const auto& Table>
    void RegisterEnum(std::string name);

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index type) const;
    template <class T>
    const ClassInfo* Find() const {
        return Find(typeid(T));
    }
    const EnumInfo* FindEnum(std::type_index type) const;
    const ClassInfo& TransformClass() const { return *transformClass_; }
    std::span<const std::unique_ptr<ClassInfo>> Classes() const { return classes_; }

    /// The type description of a C++ field type, made on first use.
    template <class M>
    const TypeDesc* TypeOf() {
        auto it = types_.find(typeid(M));
        if (it != types_.end()) return it->second.get();
        auto desc = detail::MakeTypeDesc<M>(*this);
        const TypeDesc* raw = desc.get();
        types_.emplace(typeid(M), std::move(desc));
        return raw;
    }

    /// Reflection data for a component class that was never registered: no fields, no operations,
    /// but its callbacks. Named after the C++ type.
    const ClassInfo& RegisterUnnamed(std::type_index type, bool behaviour, unsigned callbacks,
                                     std::function<std::unique_ptr<Component>()> create);

    /// A new, unattached component of the class.
    std::unique_ptr<Component> Create(const ClassInfo& cls) const;

private:
    ClassInfo& NewClass(std::string name, std::type_index type, ClassKind kind, const ClassInfo* base);
    /// The class registered under this name for this type, or null when neither is registered yet.
    ClassInfo* AlreadyRegistered(const std::string& name, std::type_index type, ClassKind kind) const;
    /// The registered base of a class about to be registered.
    const ClassInfo& BaseOf(const std::string& name, std::type_index base) const;
    void AddEnum(std::string name, std::type_index type, std::vector<std::pair<std::string, int>> values);

    const ClassInfo* transformClass_ = nullptr;
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string, ClassInfo*, detail::StringHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::unordered_map<std::type_index, std::unique_ptr<TypeDesc>> types_;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
    /// Component classes that were added to an object without being registered (RegisterUnnamed).
    std::unordered_set<std::type_index> unnamed_;
};

} // namespace pv

#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

template <class T, class Base>
ClassInfo& ClassDB::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "Register is for components; use RegisterRecord for records");
    static_assert(std::is_base_of_v<Base, T>);
    if (ClassInfo* known = AlreadyRegistered(name, typeid(T), ClassKind::Component)) return *known;
    const ClassInfo& base = BaseOf(name, typeid(Base));
    ClassInfo& info = NewClass(std::move(name), typeid(T), ClassKind::Component, &base);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (std::is_base_of_v<Behaviour, T>) info.callbacks = detail::CallbacksOf<T>();
    if constexpr (requires(ClassBuilder<T> & b) { T::Bind(b); }) {
        ClassBuilder<T> builder(*this, info);
        T::Bind(builder);
    }
    return info;
}

template <class T>
ClassInfo& ClassDB::RegisterRecord(std::string name) {
    static_assert(std::is_copy_assignable_v<T> && std::is_default_constructible_v<T>);
    if (ClassInfo* known = AlreadyRegistered(name, typeid(T), ClassKind::Record)) return *known;
    ClassInfo& info = NewClass(std::move(name), typeid(T), ClassKind::Record, nullptr);
    ClassBuilder<T> builder(*this, info);
    T::Bind(builder);
    return info;
}

template <class T, class Loader>
ClassInfo& ClassDB::RegisterAsset(std::string name, Loader loader) {
    if (ClassInfo* known = AlreadyRegistered(name, typeid(T), ClassKind::Asset)) return *known;
    ClassInfo& info = NewClass(std::move(name), typeid(T), ClassKind::Asset, nullptr);
    info.loadAsset = [loader](Engine& engine, const std::string& path) -> std::unique_ptr<Asset> {
        return loader(engine, path);
    };
    if constexpr (requires(ClassBuilder<T> & b) { T::Bind(b); }) {
        ClassBuilder<T> builder(*this, info);
        T::Bind(builder);
    }
    return info;
}

template <const auto& Table>
void ClassDB::RegisterEnum(std::string name) {
    static_assert(detail::IsEnumTable<Table>(),
                  "an enumeration's names table lists every enumerator once, under the enumerator's own name");
    using E = std::remove_cvref_t<decltype(Table[0].value)>;
    std::vector<std::pair<std::string, int>> values;
    for (const EnumEntry<E>& entry : Table) values.emplace_back(std::string(entry.name), static_cast<int>(entry.value));
    AddEnum(std::move(name), typeid(E), std::move(values));
}

} // namespace pv
