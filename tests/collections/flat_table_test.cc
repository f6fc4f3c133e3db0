#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

#include "collections/flat_table.h"

// Filled, emptied and filled again with keys that collide in the low bits, the table answers as
// a map does.
TEST(FlatTableTest, AgreesWithAMapThroughFillingsAndEmptyings) {
  FlatTable<int> table;
  std::unordered_map<std::uint64_t, int> expected;
  std::mt19937 random(11);
  for (int filling = 0; filling < 3; ++filling) {
    for (int step = 0; step < 3000; ++step) {
      const std::uint64_t key = (random() % 1500) << 20;
      bool made = false;
      int& value = table.At(key, &made);
      EXPECT_EQ(made, expected.count(key) == 0) << key;
      value += step;
      expected[key] += step;
    }
    ASSERT_EQ(table.Size(), expected.size());
    for (const auto& [key, value] : expected) {
      ASSERT_NE(table.Find(key), nullptr) << key;
      EXPECT_EQ(*table.Find(key), value) << key;
    }
    EXPECT_EQ(table.Find(~std::uint64_t{0}), nullptr);
    table.Clear();
    expected.clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(0), nullptr);
  }
}
