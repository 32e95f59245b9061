/*
 * Puts PrefsTable and a std::map through the same 20000 random operations and compares them, then
 * checks that a cleared table can be used again. Each Erase result is compared at once; the full
 * contents are compared only at sampled steps.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "platform/engine/store/PrefsTable.h"

using pv::PrefValue;
using pv::detail::PrefsTable;

namespace {

// Random puts and erases over a small key space (long probe runs, wrap-arounds, growth), checked
// against std::map after every step.
TEST(PrefsTable, AgreesWithAnOrderedMapUnderRandomPutsAndErases) {
    // The fixed seed repeats the same sequence on every run, so a failing step number can be
    // reproduced.
    std::mt19937 random(7);
    PrefsTable table;
    std::map<std::string, int> expected;
    for (int step = 0; step < 20000; ++step) {
        const std::string key = "key" + std::to_string(random() % 300);
        if (random() % 3 == 0) {
            EXPECT_EQ(table.Erase(key), expected.erase(key) == 1) << step;
        } else {
            const int value = static_cast<int>(random() % 1000);
            table.Put(key, PrefValue{value});
            expected[key] = value;
        }
        // A sweep looks up all 300 possible keys, so it runs on multiples of 97 and on the last
        // 299 steps.
        if (step % 97 == 0 || step > 19700) {
            ASSERT_EQ(table.Size(), expected.size()) << step;
            for (int k = 0; k < 300; ++k) {
                const std::string probe = "key" + std::to_string(k);
                const PrefValue* found = table.Find(probe);
                auto it = expected.find(probe);
                // ASSERT ends the test on a mismatch, so the code below never dereferences end().
                ASSERT_EQ(found != nullptr, it != expected.end()) << probe << " at step " << step;
                if (found) {
                    ASSERT_EQ(std::get<int>(*found), it->second);
                }
            }
        }
    }
    table.Clear();
    EXPECT_EQ(table.Find("key1"), nullptr);
    table.Put("", PrefValue{std::string("empty key")});
    EXPECT_EQ(std::get<std::string>(*table.Find("")), "empty key");
}

} // namespace
