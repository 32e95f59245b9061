#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <fmt/format.h>

/// Puts a per-level array of the gameplay scene into play order: entry i becomes the authored entry
/// named by order[i], over the array's own length. The scene gives the runner and the mission
/// controller the same order, so their arrays stay aligned.
///
/// An order that is too short or names an entry that does not exist leaves the array as authored
/// and says why in `error` (false): playing the authored order beats reading past the data.
template <class T>
bool ApplyPlayOrder(std::vector<T>& items, const std::vector<int>& order, std::string& error) {
    if (order.size() < items.size()) {
        error = fmt::format("LevelsOrder has {} entries for {} levels", order.size(), items.size());
        return false;
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        if (order[i] < 0 || order[i] >= static_cast<int>(items.size())) {
            error = fmt::format("LevelsOrder[{}] = {} names no level (there are {})", i, order[i], items.size());
            return false;
        }
    const std::vector<T> authored = items;
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = authored[static_cast<std::size_t>(order[i])];
    return true;
}
