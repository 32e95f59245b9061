/*
 * Turns the text of a target into a kind, names and indexes, and later into a live object. Parse
 * looks at the syntax alone, Check compares class and field names with the class database, and
 * Find searches the engine. Bad text or names throw, while a search without a match gives null. A
 * Target keeps no object pointer, so each Find reflects the scene as it is at that moment.
 */
#include "app/scenario/Target.h"

#include <charconv>

#include "app/scenario/ScenarioError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"

namespace pv::app {

namespace {
bool IsRefKind(FieldKind kind) { return kind == FieldKind::ObjectRef || kind == FieldKind::ComponentRef; }
} // namespace

// Accepts a handle to an object or to a component, which is reduced to its owner. Both casts give
// null for a null object, so a handle that resolves to nothing ends at the last return.
GameObject* ObjectOf(const Value& value) {
    const auto* held = std::get_if<ObjectValue>(&value);
    if (!held) return nullptr;
    Object* object = ObjectRegistry::Get(held->handle);
    if (auto* go = dynamic_cast<GameObject*>(object)) return go;
    if (auto* component = dynamic_cast<Component*>(object)) return &component->GetGameObject();
    return nullptr;
}

// "Name" or "Name[3]": the name, with the index stored.
std::string Target::ReadIndexed(std::string_view part, std::optional<int>& index, std::string_view whole) {
    // Without a bracket, open is npos and substr(0, npos) takes the whole part as the name.
    const std::size_t open = part.find('[');
    const std::string name(part.substr(0, open));
    if (name.empty()) throw ScenarioError::Malformed("target " + QuotedText::Single(whole) + " lacks a name");
    if (open == std::string_view::npos) return name;
    // Must come before the digits are cut out: it ensures at least one character after '[', so the
    // length below cannot wrap round.
    if (part.back() != ']')
        throw ScenarioError::Malformed("target " + QuotedText::Single(whole) + ": ']' must end an index");
    // For "Door[3]", open is 4 and the size is 7, so the digits start at 5 and are 7 - 4 - 2 = 1
    // long.
    const std::string_view digits = part.substr(open + 1, part.size() - open - 2);
    int value = -1;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that is not a digit, so "3x" is caught by ptr, a
    // number too large for int by ec, and "-1" by the sign test.
    if (digits.empty() || ec != std::errc{} || ptr != digits.data() + digits.size() || value < 0)
        throw ScenarioError::Malformed("target " + QuotedText::Single(whole) +
                                       ": the index must be a whole number from 0");
    index = value;
    return name;
}

Target Target::Parse(std::string_view text) {
    if (text.empty()) throw ScenarioError::Malformed("empty target");
    const std::string whole(text);
    if (text[0] == '@') {
        Target t(Kind::Tag, whole);
        t.name_ = ReadIndexed(text.substr(1), t.index_, text);
        return t;
    }
    if (text[0] == '%') {
        const std::size_t dot = text.find('.');
        Target t(dot == std::string_view::npos ? Kind::Type : Kind::TypeField, whole);
        // The first dot splits the text. In "%Gun.muzzle[1]" it is at 4, so the class part is the
        // 3 characters "Gun" and the field part is "muzzle[1]"; each part may have its own index.
        t.name_ = ReadIndexed(text.substr(1, dot == std::string_view::npos ? std::string_view::npos : dot - 1),
                              t.index_, text);
        if (dot != std::string_view::npos) t.field_ = ReadIndexed(text.substr(dot + 1), t.fieldIndex_, text);
        return t;
    }
    if (text[0] == '/') {
        if (text.size() == 1 || text.back() == '/' || text.find("//") != std::string_view::npos)
            throw ScenarioError::Malformed("target " + QuotedText::Single(whole) +
                                           ": a path names each object (/Root/Child)");
        Target t(Kind::Path, whole);
        // Only the leading slash is dropped, leaving "Root/Child" for FindByPath to split.
        t.name_ = whole.substr(1);
        return t;
    }
    // Everything else is an exact name, brackets included: "Door[2]" looks for an object called
    // that, not for the third Door.
    Target t(Kind::Name, whole);
    t.name_ = whole;
    return t;
}

void Target::Check(const ClassDB& classes) const {
    // Tags, paths and names have nothing to compare with the class database, so a misspelt one
    // shows only as a null from Find.
    if (kind_ != Kind::Type && kind_ != Kind::TypeField) return;
    const ClassInfo* cls = classes.Find(name_);
    if (!cls || cls->kind != ClassKind::Component)
        throw ScenarioError::Malformed("target " + QuotedText::Single(text_) + ": no component class " + name_);
    if (kind_ == Kind::Type) return;
    const FieldInfo* field = cls->FindField(field_);
    if (!field)
        throw ScenarioError::Malformed("target " + QuotedText::Single(text_) + ": " + name_ + " has no field " +
                                       field_);
    const FieldKind kind = field->type->Kind();
    // An array of references needs an element index, and a single reference must not have one. An
    // array of anything else leaves this false and ends in the second error, with or without an
    // index.
    const bool refArray = kind == FieldKind::Array && IsRefKind(field->type->Element()->Kind());
    if (refArray && !fieldIndex_)
        throw ScenarioError::Malformed("target " + QuotedText::Single(text_) + ": " + field_ +
                                       " is an array; name an element (" + field_ + "[0])");
    if (!refArray && (fieldIndex_ || !IsRefKind(kind)))
        throw ScenarioError::Malformed("target " + QuotedText::Single(text_) + ": " + field_ +
                                       " does not hold objects (" + field->type->Name() + ")");
}

GameObject* Target::Find(const Engine& engine) const {
    switch (kind_) {
    case Kind::Tag: return FindTagged(engine);
    case Kind::Type: {
        Component* c = FindComponent(engine);
        return c ? &c->GetGameObject() : nullptr;
    }
    case Kind::TypeField: return FindHeldObject(engine);
    case Kind::Path: return FindByPath(engine);
    case Kind::Name: return FindByName(engine);
    }
    return nullptr;
}

GameObject* Target::FindTagged(const Engine& engine) const {
    GameObject* found = nullptr;
    int seen = 0;
    const int wanted = index_.value_or(0);
    engine.ForEachObject([&](GameObject& go) {
        // Inactive objects and those being destroyed do not use up an index. Once found is set,
        // the remaining visits return at once.
        if (found || go.IsBeingDestroyed() || !go.IsActiveInHierarchy() || !go.CompareTag(name_)) return;
        // Counts from 0: for "@Enemy[1]" the first match is compared as 0 and the second as 1,
        // which is taken.
        if (seen++ == wanted) found = &go;
    });
    return found;
}

Component* Target::FindComponent(const Engine& engine) const {
    const ClassInfo* cls = engine.Classes().Find(name_);
    if (!cls) return nullptr;
    const std::vector<Component*> all = engine.FindComponents(*cls, true);
    std::size_t seen = 0;
    const auto wanted = static_cast<std::size_t>(index_.value_or(0));
    for (Component* c : all) {
        if (c->GetGameObject().IsBeingDestroyed()) continue;
        if (seen++ == wanted) return c;
    }
    return nullptr;
}

GameObject* Target::FindHeldObject(const Engine& engine) const {
    Component* component = FindComponent(engine);
    if (!component) return nullptr;
    const FieldInfo* field = component->Class().FindField(field_);
    if (!field) return nullptr;
    // A property is read through its getter. A plain field is read through its address, which can
    // then be moved to an array element.
    if (field->IsProperty()) return ObjectOf(field->get(component));
    void* address = field->access(component);
    const TypeDesc* type = field->type;
    if (type->Kind() == FieldKind::Array) {
        const auto i = static_cast<std::size_t>(fieldIndex_.value_or(0));
        // The array's length is known only at run time, so an index past the end means no object
        // here rather than a malformed target.
        if (i >= type->Size(address)) return nullptr;
        address = type->At(address, i);
        type = type->Element();
    }
    return ObjectOf(type->Get(address));
}

GameObject* Target::FindByPath(const Engine& engine) const {
    // "Root/Child/Gun" splits into root "Root" and rest "Child/Gun"; with no slash the rest is
    // empty and the root itself is the answer.
    const std::size_t slash = name_.find('/');
    const std::string_view root = std::string_view(name_).substr(0, slash);
    const std::string_view rest =
        slash == std::string::npos ? std::string_view{} : std::string_view(name_).substr(slash + 1);
    for (const Scene* scene : engine.LoadedScenes())
        for (Transform* top : scene->Roots()) {
            GameObject& go = top->GetGameObject();
            if (go.IsBeingDestroyed() || go.Name() != root) continue;
            if (rest.empty()) return &go;
            // Several roots may share a name. If this one lacks the rest of the path, the loop
            // goes on to the next root and the next scene.
            if (Transform* found = top->Find(rest)) return &found->GetGameObject();
        }
    return nullptr;
}

GameObject* Target::FindByName(const Engine& engine) const {
    GameObject* found = nullptr;
    engine.ForEachObject([&](GameObject& go) {
        // The first match wins; the test of found keeps later objects with the same name from
        // replacing it.
        if (!found && !go.IsBeingDestroyed() && go.Name() == name_) found = &go;
    });
    return found;
}

} // namespace pv::app
