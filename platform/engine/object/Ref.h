#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/engine/object/Object.h"

namespace pv {

/// Thrown when game code uses a handle whose object was destroyed or never set.
class EmptyRefError : public std::runtime_error {
public:
    explicit EmptyRefError(const std::string& what) : std::runtime_error(what) {}
};

/// Generation-checked handle to an engine object. Reads as empty once the object is destroyed;
/// `->` and `*` on an empty handle throw EmptyRefError.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? object->GetHandle() : Handle{}) {}
    Ref(T& object) : handle_(object.GetHandle()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or nullptr when it is gone.
    T* Get() const noexcept { return static_cast<T*>(ObjectRegistry::Get(handle_)); }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    /// Two handles are equal when they reach the same live object, or are both empty.
    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const noexcept { return Get() == nullptr; }
    bool operator==(const T* other) const noexcept { return Get() == other; }

    Handle GetHandle() const noexcept { return handle_; }
    /// A reference is exactly its handle, whatever it points at, so code that does not know the
    /// target type (a spawn retargeting a copy's references) can read and write the handle in place.
    static Handle& HandleIn(void* ref) noexcept { return *static_cast<Handle*>(ref); }
    static Ref FromHandle(Handle h) noexcept {
        Ref r;
        r.handle_ = h;
        return r;
    }

private:
    T& Checked() const {
        T* object = Get();
        if (!object) throw EmptyRefError("the object behind this reference was destroyed or never assigned");
        return *object;
    }
    Handle handle_;
};

static_assert(std::is_standard_layout_v<Ref<Object>> && sizeof(Ref<Object>) == sizeof(Handle),
              "a reference must be exactly its handle");

} // namespace pv
