#pragma once
// The names of an enumeration, written once beside it and checked against the enumerators at compile
// time:
//
//     enum class GameStates { None = 0, Start = 1, Paused = 2 };
//     inline constexpr pv::EnumEntry<GameStates> kGameStatesNames[] = {
//         {"None", GameStates::None}, {"Start", GameStates::Start}, {"Paused", GameStates::Paused}};
//
// The values come from the enumerators themselves; ClassDB::RegisterEnum<kGameStatesNames>("GameStates")
// fails to compile unless every name is its enumerator's own and every enumerator is listed once.
#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

namespace pv {

/// One name of an enumeration, as scene files and scenarios write it, and its enumerator.
template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

namespace detail {

// The compiler spells a constant template argument inside the function's signature, g++ and clang
// alike: "GameStates::Start" for an enumerator, "(GameStates)7" or "(GameStates)-7" for a value that
// names none (the type itself may hold parentheses: "((anonymous namespace)::Mood)3").
template <auto V>
constexpr std::string_view SpellingOf() {
    const std::string_view signature = __PRETTY_FUNCTION__;
    const std::size_t start = signature.find("V = ") + 4;
    return signature.substr(start, signature.find_first_of(";]", start) - start);
}

constexpr bool IsCastValue(std::string_view spelling) {
    const std::size_t number = spelling.find_last_not_of("0123456789");
    if (number == std::string_view::npos || number + 1 == spelling.size()) return false;
    const std::size_t close = spelling[number] == '-' ? number - 1 : number;
    return number > 0 && spelling[close] == ')';
}

/// The enumerator's identifier; empty for a value that no enumerator has.
template <auto V>
constexpr std::string_view EnumeratorName() {
    const std::string_view spelling = SpellingOf<V>();
    if (spelling.empty() || IsCastValue(spelling)) return {};
    const std::size_t colon = spelling.rfind("::");
    return colon == std::string_view::npos ? spelling : spelling.substr(colon + 2);
}

// Enumerators are looked for in this range of values; the game's enumerations lie well inside it.
inline constexpr int kEnumProbeFirst = -16;
inline constexpr int kEnumProbeCount = 96;

template <class E, int... I>
constexpr std::size_t CountEnumerators(std::integer_sequence<int, I...>) {
    return (std::size_t{0} + ... + (EnumeratorName<static_cast<E>(I + kEnumProbeFirst)>().empty() ? 0u : 1u));
}

template <const auto& Table, std::size_t... I>
constexpr bool NamesAreTheEnumerators(std::index_sequence<I...>) {
    return ((EnumeratorName<Table[I].value>() == Table[I].name) && ...);
}

template <class Entries>
constexpr bool ValuesInRangeAndDistinct(const Entries& table) {
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const int value = static_cast<int>(table[i].value);
        if (value < kEnumProbeFirst || value >= kEnumProbeFirst + kEnumProbeCount) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (table[j].value == table[i].value) return false;
    }
    return true;
}

/// True when the table lists every enumerator of its scoped enumeration once, under its own name.
template <const auto& Table>
constexpr bool IsEnumTable() {
    using E = std::remove_cvref_t<decltype(Table[0].value)>;
    static_assert(std::is_enum_v<E> && !std::is_convertible_v<E, int>, "enumeration tables are for enum classes");
    constexpr std::size_t count = std::size(Table);
    return ValuesInRangeAndDistinct(Table) && NamesAreTheEnumerators<Table>(std::make_index_sequence<count>{}) &&
           CountEnumerators<E>(std::make_integer_sequence<int, kEnumProbeCount>{}) == count;
}

} // namespace detail

} // namespace pv
