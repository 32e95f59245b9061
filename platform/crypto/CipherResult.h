#pragma once
#include <string>
#include <utility>
#include <variant>

namespace pv {

/// The outcome of a cipher step that can fail on outside input: a value, or one line saying what was
/// wrong with the input. Holds exactly one of the two; reading the other is a programming error.
template <class T>
class CipherResult {
public:
    static CipherResult Ok(T value) { return CipherResult(std::in_place_index<0>, std::move(value)); }
    static CipherResult Fail(std::string message) { return CipherResult(std::in_place_index<1>, std::move(message)); }

    bool IsOk() const { return state_.index() == 0; }
    explicit operator bool() const { return IsOk(); }

    /// The value; only when IsOk().
    const T& Value() const& { return std::get<0>(state_); }
    T&& Value() && { return std::get<0>(std::move(state_)); }
    /// The message; only when !IsOk().
    const std::string& Error() const { return std::get<1>(state_); }

    /// The same failure carried as a result of another type, its message prefixed with context.
    template <class U>
    CipherResult<U> Forward(const std::string& context = {}) const {
        return CipherResult<U>::Fail(context.empty() ? Error() : context + ": " + Error());
    }

private:
    template <std::size_t I, class V>
    CipherResult(std::in_place_index_t<I> index, V&& v) : state_(index, std::forward<V>(v)) {}

    std::variant<T, std::string> state_;
};

} // namespace pv
