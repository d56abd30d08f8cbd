#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "elements/GaussianRandom.h"
#include "elements/Random.h"

namespace {

// The length of the shortest non-zero vector (x, y) with x + A*y = 0 mod M:
// the distance between the lines on which consecutive pairs of draws lie,
// inverted. Gauss's lattice reduction finds it exactly.
double ShortestDualVector(std::int64_t a, std::int64_t m)
{
    using V = std::pair<double, double>;
    V u{double(m), 0.0}, v{double(-a), 1.0};
    auto norm = [](V p) { return p.first * p.first + p.second * p.second; };
    for (;;) {
        if (norm(u) < norm(v))
            std::swap(u, v);
        double k = std::round((u.first * v.first + u.second * v.second) / norm(v));
        V w{u.first - k * v.first, u.second - k * v.second};
        if (norm(w) >= norm(u))
            break;
        u = w;
    }
    return std::sqrt(std::min(norm(u), norm(v)));
}

}  // namespace

TEST(Random, StepsFromTheSeed)
{
    SetRandomSeed(kRandomStartState);
    EXPECT_EQ(NextRandom(), (kRandomStartState * kRandomMultiplier + 1) % kRandomModulus);
    SetRandomSeed(0);
    EXPECT_EQ(NextRandom(), 1);
    EXPECT_EQ(GetRandomSeed(), 1);
    EXPECT_EQ(NextRandom(), (kRandomMultiplier + 1) % kRandomModulus);
}

TEST(Random, ConstantsGiveAFullPeriodWithinSixtyFourBits)
{
    // Hull-Dobell for M = 2^k and increment 1: A = 1 mod 4.
    EXPECT_EQ(kRandomModulus, kRandomRoot * kRandomRoot);
    EXPECT_LT(kRandomModulus, std::int64_t(1) << 31);
    EXPECT_EQ(kRandomModulus & (kRandomModulus - 1), 0);
    EXPECT_EQ((kRandomMultiplier - 1) % 4, 0);
    EXPECT_LT(kRandomMultiplier, (std::int64_t(1) << 62) / (std::int64_t(1) << 31));
    EXPECT_GT(kRandomStartState, 0);
    EXPECT_LT(kRandomStartState, kRandomModulus);
}

TEST(Random, PairsOfDrawsPassTheSpectralTest)
{
    // Normalised two-dimensional figure of merit; 1 is the best any lattice
    // can do, and values above 0.75 are considered good.
    double nu = ShortestDualVector(kRandomMultiplier, kRandomModulus);
    double merit = nu / (std::pow(4.0 / 3.0, 0.25) * std::sqrt(double(kRandomModulus)));
    EXPECT_GT(merit, 0.85);
}

TEST(Random, StarPositionsFromConsecutiveDrawsFillAGridEvenly)
{
    // Serial test: consecutive RandomInt draws as x and y, as a star field
    // takes them, binned on a 128 x 128 grid. A lattice shows as a chi-square
    // far from its degrees of freedom (too even or too clumped).
    constexpr int kCells = 128, kPairs = 1 << 21;
    std::vector<int> counts(kCells * kCells);
    SetRandomSeed(12345);
    for (int i = 0; i < kPairs; ++i) {
        int x = RandomInt(kCells);
        int y = RandomInt(kCells);
        ++counts[y * kCells + x];
    }
    const double expected = double(kPairs) / (kCells * kCells);
    double chi = 0;
    for (int c : counts)
        chi += (c - expected) * (c - expected) / expected;
    const double dof = kCells * kCells - 1;
    EXPECT_NEAR(chi, dof, 5 * std::sqrt(2 * dof));
}

TEST(Random, IntegerAndRealMappings)
{
    SetRandomSeed(99);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(RandomInt(1), 0);
    std::int32_t before = GetRandomSeed();
    EXPECT_EQ(RandomInt(0), 0);
    EXPECT_NE(GetRandomSeed(), before);
    for (int i = 0; i < 10000; ++i) {
        int v = RandomInt(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        int n = RandomInt(-5);
        ASSERT_LE(n, 0);
        ASSERT_GT(n, -5);
    }
    // The state before M - 1 gives the largest real, still below 1. A is odd,
    // so it has an inverse modulo 2^64 (Newton's iteration), hence modulo M.
    std::uint64_t inverse = std::uint64_t(kRandomMultiplier);
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - std::uint64_t(kRandomMultiplier) * inverse;
    std::uint64_t before_last = (std::uint64_t(kRandomModulus - 2) * inverse) % std::uint64_t(kRandomModulus);
    SetRandomSeed(std::int32_t(before_last));
    double largest = RandomUnit();
    EXPECT_EQ(GetRandomSeed(), kRandomModulus - 1);
    EXPECT_EQ(largest, double(kRandomModulus - 1) / double(kRandomModulus));
    EXPECT_LT(largest, 1.0);
    SetRandomSeed(5);
    double u = RandomUnit();
    SetRandomSeed(5);
    EXPECT_EQ(RandomSigned(), 2 * u - 1);
}

TEST(Random, NegativeSeedsStayInRange)
{
    for (std::int32_t seed : {-1, INT32_MIN, -123456789}) {
        SetRandomSeed(seed);
        for (int i = 0; i < 100; ++i) {
            std::int32_t r = NextRandom();
            ASSERT_GE(r, 0);
            ASSERT_LT(r, kRandomModulus);
        }
    }
}

TEST(GaussianRandom, KeepsTheSecondValueAsASpare)
{
    SetRandomSeed(4242);
    CGaussianRandom g(10.0, 2.0);
    g.Sample();
    std::int32_t afterPair = GetRandomSeed();
    g.Sample();
    EXPECT_EQ(GetRandomSeed(), afterPair);  // the spare costs no draw
    g.Sample();
    EXPECT_NE(GetRandomSeed(), afterPair);

    // Set discards the spare, so the next sample draws again.
    SetRandomSeed(4242);
    g.Set(0.0, 1.0);
    double z1 = g.Sample();
    g.Set(100.0, 1.0);
    std::int32_t state = GetRandomSeed();
    double z2 = g.Sample();
    EXPECT_NE(GetRandomSeed(), state);
    EXPECT_NE(z1 + 100.0, z2);
}

TEST(GaussianRandom, HasTheRequestedMeanAndSigma)
{
    SetRandomSeed(7);
    CGaussianRandom g(0.19, 0.27);
    double sum = 0, sum2 = 0;
    constexpr int n = 200000;
    for (int i = 0; i < n; ++i) {
        double v = g.Sample();
        ASSERT_TRUE(std::isfinite(v));
        sum += v;
        sum2 += v * v;
    }
    double mean = sum / n, sigma = std::sqrt(sum2 / n - mean * mean);
    EXPECT_NEAR(mean, 0.19, 0.003);
    EXPECT_NEAR(sigma, 0.27, 0.003);
}

TEST(GaussianRandom, SkipDrawsWhatSampleDrawsAndLeavesTheSpareExact)
{
    // Skipping at any of these places leaves every other sample, and the
    // generator, as sampling throughout does.
    const std::vector<std::vector<bool>> patterns = {
        {true, false, false, false}, {false, true, false, false}, {true, true, false, true}, {true, false, true, false}};
    for (const auto& skips : patterns) {
        SetRandomSeed(99);
        CGaussianRandom all(0.19, 0.27);
        std::vector<double> expected;
        for (std::size_t i = 0; i < skips.size() * 50; ++i)
            expected.push_back(all.Sample());
        const std::int32_t state = GetRandomSeed();

        SetRandomSeed(99);
        CGaussianRandom some(0.19, 0.27);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (skips[i % skips.size()])
                some.Skip();
            else
                ASSERT_EQ(some.Sample(), expected[i]) << i;
        }
        EXPECT_EQ(GetRandomSeed(), state);
    }
}

TEST(GaussianRandom, NoSampleLiesBeyondItsReach)
{
    // The largest |z| comes from the smallest sum of squares the generator
    // can draw, (2 / M)^2, with v = 0.
    const double smallest = 2.0 / double(kRandomModulus);
    const double z = smallest * std::sqrt(-2.0 * std::log(smallest * smallest) / (smallest * smallest));
    EXPECT_GT(z, 8.9);
    EXPECT_LT(z, CGaussianRandom::kReach);
}
