/*
 * Turns text such as "ObjectHandler.AllObjectives[2].enemies[0]" into a class name and a list of
 * steps, and follows the steps through reflection to a value that can be read or written. Parse
 * looks at the form alone; CheckField and CheckStatic then test names and types without a live
 * object. Locate and LocateStatic find the address and test array sizes, and Read and Write work
 * on the Slot they return. Locate relies on CheckField having passed, while LocateStatic runs its
 * check itself.
 */
#include "app/scenario/FieldPath.h"

#include <charconv>

#include <fmt/format.h>

#include "app/scenario/ScenarioError.h"
#include "platform/engine/QuotedText.h"
#include "platform/engine/object/Component.h"
#include "platform/engine/reflection/ClassDB.h"

namespace pv::app {

namespace {
ScenarioError Bad(std::string_view text, std::string_view what) {
    return ScenarioError::Malformed(fmt::format("{}: {}", QuotedText::Single(text), what));
}
} // namespace

// Cuts the text at each dot: the first part is the class name, each later one a step with an
// optional index. "A.b[2].c" gives class A and the steps b with index 2 and c without one; "A.b."
// fails because its last part is empty.
FieldPath FieldPath::Parse(std::string_view text) {
    FieldPath path;
    path.text_ = std::string(text);
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t dot = text.find('.', start);
        std::string_view part =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (first) {
            if (part.empty() || part.find('[') != std::string_view::npos) throw Bad(text, "expected Class.field");
            path.className_ = std::string(part);
            first = false;
        } else {
            Step step;
            const std::size_t open = part.find('[');
            step.name = std::string(part.substr(0, open));
            if (step.name.empty()) throw Bad(text, "expected Class.field");
            if (open != std::string_view::npos) {
                // The length leaves out both brackets: for "b[12]" open is 1 and the size 5, so 2
                // characters are taken. For "b[" the length wraps round and substr clamps it,
                // which leaves digits empty for the test below to refuse.
                const std::string_view digits = part.substr(open + 1, part.size() - open - 2);
                int index = -1;
                const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // from_chars has to stop at the very end, so "b[1x]" and "b[1][2]" fail. It
                // accepts a minus sign, hence the test for a negative index, and reports a number
                // too large for int through ec.
                if (part.back() != ']' || digits.empty() || ec != std::errc{} || ptr != digits.data() + digits.size() ||
                    index < 0)
                    throw Bad(text, "an index is a whole number from 0 in brackets");
                step.index = index;
            }
            path.steps_.push_back(std::move(step));
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // A class name without a dot ends the loop with no steps, and the check and locate methods
    // read steps_[0] without testing for it.
    if (path.steps_.empty()) throw Bad(text, "expected Class.field");
    return path;
}

const TypeDesc& FieldPath::CheckField(const ClassDB& classes) const {
    const ClassInfo* cls = classes.Find(className_);
    if (!cls || cls->kind != ClassKind::Component) throw Bad(text_, "no component class " + className_);
    const FieldInfo* field = cls->FindField(steps_[0].name);
    if (!field) throw Bad(text_, className_ + " has no field " + steps_[0].name);
    return CheckSteps(field->type, field->IsProperty());
}

const TypeDesc& FieldPath::CheckStatic(const ClassDB& classes) const {
    const ClassInfo* cls = classes.Find(className_);
    if (!cls) throw Bad(text_, "no class " + className_);
    const StaticInfo* info = cls->FindStatic(steps_[0].name);
    if (!info) throw Bad(text_, className_ + " has no static " + steps_[0].name);
    return CheckSteps(info->type, false);
}

// Follows the steps through arrays and records; returns the type the path ends at.
const TypeDesc& FieldPath::CheckSteps(const TypeDesc* type, bool firstIsProperty) const {
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        if (i > 0) {
            const ClassInfo* record = type->Kind() == FieldKind::Record ? type->Class() : nullptr;
            if (!record) throw Bad(text_, steps_[i - 1].name + " has no fields (" + type->Name() + ")");
            const FieldInfo* field = record->FindField(step.name);
            if (!field) throw Bad(text_, record->name + " has no field " + step.name);
            // Walk reaches a nested field through field->access and has no case for a getter and
            // setter.
            if (field->IsProperty()) throw Bad(text_, "only a top-level field can be a property");
            type = field->type;
        }
        if (step.index) {
            if (type->Kind() != FieldKind::Array) throw Bad(text_, step.name + " is not an array");
            if (i == 0 && firstIsProperty) throw Bad(text_, step.name + " is a property, not an array");
            type = type->Element();
        }
    }
    return *type;
}

FieldPath::Slot FieldPath::Locate(Component& component) const {
    // The field is not tested for null, so the component must be of a class that has the field
    // CheckField found.
    const FieldInfo* field = component.Class().FindField(steps_[0].name);
    Slot slot;
    slot.type = field->type;
    if (field->IsProperty()) {
        slot.property = field;
        slot.owner = &component;
        return slot;
    }
    slot.address = field->access(&component);
    return Walk(slot, 0);
}

FieldPath::Slot FieldPath::LocateStatic(const ClassDB& classes) const {
    CheckStatic(classes);
    const StaticInfo& info = *classes.Find(className_)->FindStatic(steps_[0].name);
    Slot slot;
    slot.type = info.type;
    slot.address = info.address;
    return Walk(slot, 0);
}

// Each round moves the address from a value to a field in it, then to an array element if the step
// has an index. Step 0 skips the field part, because the caller has already put that field or
// static in the slot.
FieldPath::Slot FieldPath::Walk(Slot slot, std::size_t fromStep) const {
    for (std::size_t i = fromStep; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        if (i > 0) {
            const FieldInfo* field = slot.type->Class()->FindField(step.name);
            slot.address = field->access(slot.address);
            slot.type = field->type;
        }
        if (step.index) {
            // The size comes from the live array, so this cannot be tested at parse time. With 2
            // elements, index 2 is the first to fail.
            const std::size_t size = slot.type->Size(slot.address);
            const auto index = static_cast<std::size_t>(*step.index);
            if (index >= size)
                throw ScenarioError::Failed(fmt::format("element {} of {}", index, text_),
                                            fmt::format("{} element{}", size, size == 1 ? "" : "s"));
            slot.address = slot.type->At(slot.address, index);
            slot.type = slot.type->Element();
        }
    }
    return slot;
}

Value FieldPath::Read(const Slot& slot) {
    if (slot.property) return slot.property->get(slot.owner);
    return slot.type->Get(slot.address);
}

void FieldPath::Write(const Slot& slot, const Value& value) {
    if (slot.property)
        slot.property->set(slot.owner, value);
    else
        slot.type->Set(slot.address, value);
}

} // namespace pv::app
