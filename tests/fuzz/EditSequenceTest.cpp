// The edit-sequence check in the suite: seeded sequences, bounded in number and length,
// played as the fuzz target plays its inputs; a fault names the seed and the steps.
#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <random>

namespace tovu::fuzz {
namespace {

class EditSequences : public ::testing::TestWithParam<unsigned> {};

TEST_P(EditSequences, EveryOutputWritesTheHeldWordsAndSectionsStay)
{
    constexpr unsigned kPerGroup = 8;
    for (unsigned seed = GetParam() * kPerGroup + 1; seed <= (GetParam() + 1) * kPerGroup; ++seed) {
        std::mt19937 random(seed);
        std::vector<std::uint8_t> bytes(16 + random() % 64);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        const FuzzOutcome result = fuzzEditSequence(bytes.data(), bytes.size());
        EXPECT_EQ(result.fault, "") << "seed " << seed;
        EXPECT_EQ(result.outcome, result.fault.empty() ? "played" : "") << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, EditSequences, ::testing::Range(0u, 16u));

} // namespace
} // namespace tovu::fuzz
