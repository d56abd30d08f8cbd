/*
 * Checks lattice noise in two and three dimensions and the fractal sums built on it, largely by
 * exact comparison with the same sum written out from single noise samples. A lattice is filled
 * from the shared random sequence, so the seed has to be set right before Init to make its values
 * repeatable. The 3D noise moves the point it is handed, and the expected sums follow that
 * movement octave by octave. Because the comparisons are exact, the order of additions and
 * multiplications in the expected values matters as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "elements/FractalNoise2D.h"
#include "elements/FractalNoise3D.h"
#include "elements/Random.h"

namespace {

// Init draws from the shared sequence, so the seed goes in first; afterwards the sequence stands
// wherever the draws left it, which the test of the 768 draws reads.
CNoise2D Lattice2D(std::int32_t seed)
{
    SetRandomSeed(seed);
    CNoise2D noise;
    noise.Init();
    return noise;
}

}  // namespace

TEST(Noise2D, ZeroOnTheLatticeAndPeriodic)
{
    const CNoise2D noise = Lattice2D(3);
    for (int x : {-4000, -1, 0, 1, 17, 255, 1000})
        for (int y : {-7, 0, 3, 300})
            EXPECT_EQ(noise.Noise(x, y), 0.0) << x << "," << y;
    // Both points fall on the same cell after wrapping by 256, and 256.5 and 256.25 have exact
    // binary forms, so the fractions match to the last bit.
    EXPECT_EQ(noise.Noise(0.5, 0.25), noise.Noise(256.5, 0.25));
    EXPECT_EQ(noise.Noise(0.5, 0.25), noise.Noise(0.5, 256.25));
    double lo = 0, hi = 0;
    // The steps cross many cells, up to x = 1369.863 and y = 709.929. The first two bounds rule
    // out a nearly flat result, the last two hold the range -1 to 1.
    for (int i = 0; i < 10000; ++i) {
        double v = noise.Noise(i * 0.137, i * 0.071);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -0.3);
    EXPECT_GT(hi, 0.3);
    EXPECT_GE(lo, -1.0);
    EXPECT_LE(hi, 1.0);
}

TEST(Noise2D, TheSameSeedBuildsTheSameLatticeFrom768Draws)
{
    const CNoise2D a = Lattice2D(99);
    // Has to be read before the second lattice is built, since that sets the seed back to 99.
    const std::int32_t after = GetRandomSeed();
    const CNoise2D b = Lattice2D(99);
    SetRandomSeed(99);
    // Replays the draws of one Init by hand. A different number of draws would shift everything
    // later taken from the same sequence.
    for (int i = 0; i < 768; ++i)
        NextRandom();
    EXPECT_EQ(GetRandomSeed(), after);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.Noise(i * 0.31, i * 0.17), b.Noise(i * 0.31, i * 0.17));
    EXPECT_NE(Lattice2D(100).Noise(0.3, 0.4), a.Noise(0.3, 0.4));
}

TEST(Noise2D, TurbulenceSumsOctavesBelowTheSize)
{
    const CNoise2D noise = Lattice2D(5);
    const CPoint2D p{1.3, 2.7};
    // A term of frequency f counts while f is below the size: none for 1.0 or 0.5, one for 2.0,
    // and frequencies 1, 2 and 4 for 8.0, weighted 1, 1/2 and 1/4.
    EXPECT_EQ(noise.Turbulence(p, 1.0), 0.0);
    EXPECT_EQ(noise.Turbulence(p, 0.5), 0.0);
    EXPECT_EQ(noise.Turbulence(p, 2.0), std::fabs(noise.Noise(1.3, 2.7)));
    const double eight = std::fabs(noise.Noise(1.3, 2.7)) + std::fabs(noise.Noise(2.6, 5.4)) / 2 +
                         std::fabs(noise.Noise(5.2, 10.8)) / 4;
    EXPECT_EQ(noise.Turbulence(p, 8.0), eight);
}

// A row's turbulence keeps the cell of each term's last sample; samples in
// any order, within a cell, across cells and a whole lattice period (256)
// apart, must still give the turbulence of their own point, bit for bit.
TEST(Noise2D, ARowsTurbulenceIsTheTurbulenceOfEachOfItsPoints)
{
    const CNoise2D noise = Lattice2D(11);
    // The order is deliberate: three samples in cell 0, a step to cell 1 and back, then -3.25 in
    // cell -4 followed by 252.9 in cell 252, the same cell one period on.
    const double xs[] = {0.05, 0.1, 0.95, 1.05, 0.4, -3.3, -3.25, 252.9, 253.01, 0.4 + 256.0, 7.5, 6.99, 1e6 + 0.3};
    for (double y : {0.0, 0.7, -12.35, 300.02})
        for (double size : {1.0, 2.0, 8.0, 90.0}) {
            const int terms = CNoise2D::TurbulenceTerms(size);
            // Made once for the whole run of x, so that what one sample leaves in the row is there
            // for the next.
            CNoise2D::TurbulenceRow row = noise.RowInRange(y, terms);
            for (double x : xs)
                ASSERT_EQ(noise.TurbulenceOnRow(x, row), noise.Turbulence({x, y}, size))
                    << x << ", " << y << " size " << size;
        }
}

TEST(Noise3D, ShiftsThePointInPlace)
{
    SetRandomSeed(8);
    CNoise3D noise;
    noise.Init();
    CPoint3D p{0.5, 1.5, 2.25};
    const double first = noise.Noise(p);
    EXPECT_EQ(p.x, 4096.5);
    EXPECT_EQ(p.z, 4098.25);
    // Starts again from the original coordinates, because p has moved; a second call on p would
    // sample at 4096.5 instead of 0.5.
    CPoint3D again{4096.5 - 4096.0, 1.5, 2.25};
    EXPECT_EQ(noise.Noise(again), first);
    CPoint3D lattice{3, 4, 5};
    EXPECT_EQ(noise.Noise(lattice), 0.0);

}

TEST(Noise3D, VectorNoiseTakesItsComponentsFromUnrelatedPlaces)
{
    SetRandomSeed(8);
    CNoise3D noise;
    noise.Init();
    CPoint3D q{0.1, 0.2, 0.3};
    // Taken before VectorNoise moves q, for the check of the x component below.
    CPoint3D copy = q;
    const CPoint3D v = noise.VectorNoise(q);
    // The three additions stay separate because each one rounds; adding 12288 at once could give
    // another last bit.
    EXPECT_EQ(q.x, 0.1 + 4096.0 + 4096.0 + 4096.0);  // moved as by three Noise calls
    EXPECT_EQ(q.y, 0.2 + 4096.0 + 4096.0 + 4096.0);
    EXPECT_EQ(q.z, 0.3 + 4096.0 + 4096.0 + 4096.0);
    EXPECT_EQ(v.x, 2 * noise.Noise(copy) - 1);

    // Components that come from one place, or from places a cell apart,
    // move together: the vector keeps to the diagonal. From unrelated
    // places they are uncorrelated.
    std::vector<CPoint3D> samples;
    for (int i = 0; i < 2000; ++i) {
        CPoint3D p{i * 0.37, i * 0.61 + 3.1, i * 0.23 - 7.9};
        const CPoint3D s = noise.VectorNoise(p);
        ASSERT_NE(s.x, s.y);
        ASSERT_NE(s.y, s.z);
        ASSERT_NE(s.x, s.z);
        samples.push_back(s);
    }
    // Pearson correlation of two components, chosen by member pointer: the covariance over the
    // root of both variances. The sums are not divided by the sample count, as that factor
    // cancels.
    auto correlation = [&](double CPoint3D::*a, double CPoint3D::*b) {
        double ma = 0, mb = 0;
        for (const CPoint3D& s : samples)
            ma += s.*a / samples.size(), mb += s.*b / samples.size();
        double ab = 0, aa = 0, bb = 0;
        for (const CPoint3D& s : samples) {
            ab += (s.*a - ma) * (s.*b - mb);
            aa += (s.*a - ma) * (s.*a - ma);
            bb += (s.*b - mb) * (s.*b - mb);
        }
        return ab / std::sqrt(aa * bb);
    };
    // Independent samples would stray by about 1/sqrt(2000) = 0.02. Neighbouring points here are
    // just 0.75 apart and so not quite independent, which the bound of 0.2 allows for.
    EXPECT_LT(std::fabs(correlation(&CPoint3D::x, &CPoint3D::y)), 0.2);
    EXPECT_LT(std::fabs(correlation(&CPoint3D::y, &CPoint3D::z)), 0.2);
    EXPECT_LT(std::fabs(correlation(&CPoint3D::x, &CPoint3D::z)), 0.2);
}

TEST(FractalNoise, WeightsAndTheFractionalOctave)
{
    SetRandomSeed(1);
    CFractalNoise2D whole;
    whole.Init(1.0, 2.0, 5.0, 0.0);
    // Weight i is lacunarity to the power -h * i, here 2^-i. Five octaves have six weights, the
    // last being kept for a fractional octave.
    EXPECT_EQ(whole.Weights(), (std::vector<double>{1, 0.5, 0.25, 0.125, 0.0625, 0.03125}));
    const CNoise2D& n = whole.Lattice();
    const CPoint2D p{0.3, 0.7};
    double sum = 0, f = 1;
    for (int i = 0; i < 5; ++i, f *= 2)
        sum += n.Noise(p.x * f, p.y * f) * whole.Weights()[i];
    EXPECT_EQ(whole.Value(p), sum);

    // The same seed again gives this fractal the same lattice, so n, which belongs to the first
    // one, can serve for its expected value.
    SetRandomSeed(1);
    CFractalNoise2D part;
    part.Init(1.0, 2.0, 5.5, 0.25);
    double partSum = 0.25;  // the offset starts the sum
    f = 1;
    for (int i = 0; i < 5; ++i, f *= 2)
        partSum += n.Noise(p.x * f, p.y * f) * part.Weights()[i];
    // Of 5.5 octaves five are whole; the sixth, at frequency 32, enters with its weight 0.03125
    // times the remaining 0.5.
    EXPECT_EQ(part.Value(p), partSum + n.Noise(p.x * 32, p.y * 32) * 0.03125 * 0.5);

    // Hand-edited octave counts neither underflow nor run away.
    CFractalNoise2D odd;
    odd.Init(1.0, 2.0, -3.0, 0.5);
    EXPECT_EQ(odd.Value(p), 0.5);
    // The count is capped at 64 octaves, hence 65 weights.
    odd.Init(0.5, 1.0, 1e9, 0.0);
    EXPECT_EQ(odd.Weights().size(), 65u);
}

TEST(FractalNoise, ThreeDimensionalOctavesSampleTheShiftedPoint)
{
    SetRandomSeed(2);
    CFractalNoise3D fractal;
    fractal.Init(0.5, 2.0, 2.0, 0.0);
    const CNoise3D& n = fractal.Lattice();
    CPoint3D p{0.2, 0.4, 0.6};
    CPoint3D q = p;
    double expected = n.Noise(q) * fractal.Weights()[0];  // q is now p + 4096
    // The scaling applies to the shifted point: 0.2 becomes 4096.2 and then 8192.4, not 0.4.
    q = {q.x * 2, q.y * 2, q.z * 2};
    expected += n.Noise(q) * fractal.Weights()[1];
    EXPECT_EQ(fractal.Value(p), expected);
    EXPECT_EQ(p.x, 0.2);  // the caller's point is unchanged
}

TEST(FractalNoise, ThreeDimensionalValueIsTheOctaveSumOfNoiseBitForBit)
{
    // The sum written out with Noise, which checks every coordinate, against
    // Value over starts near the lattice, far out, across the int range of
    // the deepest octave and beyond it, for ordinary and hand-edited
    // settings.
    struct Case {
        double h, lacunarity, octaves, offset;
    };
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const Case cases[] = {{1.0, 2.0, 8.0, 0.0},  {0.5, 2.0, 5.5, 0.25}, {1.0, 2.5, 12.3, -0.1}, {0.9, -1.7, 6.0, 0.0},
                          {1.0, 0.5, 8.0, 0.0},  {1.0, 0.0, 3.0, 0.0},  {1.0, 2.0, 64.0, 0.0},  {1.0, nan, 4.0, 0.0},
                          {1.0, inf, 4.0, 0.0},  {1.0, 1e300, 3.0, 0.0}, {1.0, 2.0, 0.5, 0.0}, {1.0, 2.0, 0.0, 1.0}};
    std::mt19937_64 random(5);
    std::vector<CPoint3D> starts = {{0, 0, 0},      {3, 4, 5},         {-4096, 0.5, 0.25}, {-4095.9, -7.2, 1e-300},
                                    {nan, 0.5, 0.5}, {0.5, inf, 0.5},  {0.5, 0.5, -inf},   {8.3e6, -8.3e6, 1.5}};
    // With eight octaves of lacunarity 2 the deepest frequency is 128: 8e6 reaches about 1.0e9,
    // inside the int range, while 2e7 reaches about 2.6e9, beyond it.
    for (const double range : {1.0, 300.0, 1e5, 8e6, 2e7, 1e12})
        for (int i = 0; i < 400; ++i) {
            std::uniform_real_distribution<double> coordinate(-range, range);
            starts.push_back({coordinate(random), coordinate(random), coordinate(random)});
        }
    for (const Case& c : cases) {
        SetRandomSeed(8);
        CFractalNoise3D fractal;
        fractal.Init(c.h, c.lacunarity, c.octaves, c.offset);
        const CNoise3D& noise = fractal.Lattice();
        const std::vector<double>& weight = fractal.Weights();
        const int n = int(weight.size()) - 1;
        // The fractional part, with the same cap of 64 as Init. For 0.5 octaves n is 0 and r is
        // 0.5, so the fractional term stands alone.
        const double r = std::fmin(c.octaves, 64.0) - n;
        for (const CPoint3D& start : starts) {
            CPoint3D q = start;
            double expected = c.offset;
            for (int i = 0; i < n; ++i) {
                expected += noise.Noise(q) * weight[i];
                q = {q.x * c.lacunarity, q.y * c.lacunarity, q.z * c.lacunarity};
            }
            if (r > 0.0)
                expected += noise.Noise(q) * weight[n] * r;
            const double value = fractal.Value(start);
            // Bytes are compared because a NaN never equals itself and -0.0 equals 0.0 under the
            // ordinary operator.
            ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0)
                << value << " for " << expected << " at " << start.x << "," << start.y << "," << start.z
                << " with lacunarity " << c.lacunarity << ", octaves " << c.octaves;
        }
    }
}

TEST(Noise, CoordinatesBeyondTheIntRangeStayDefined)
{
    // Far coordinates arise from many turbulence octaves or a huge
    // lacunarity; they must neither crash nor depend on undefined conversions.
    const CNoise2D noise = Lattice2D(3);
    EXPECT_EQ(noise.Noise(3e9 + 0.5, 0.25), noise.Noise(3e9 + 0.5, 0.25));
    EXPECT_TRUE(std::isfinite(noise.Noise(3e9 + 0.5, 0.25)));
    EXPECT_EQ(noise.Noise(3e9, 7.0), 0.0);  // still a lattice point
    EXPECT_EQ(noise.Noise(-3e9 + 0.5, 0.25), noise.Noise(-3e9 + 0.5, 0.25));
    // These values have no usable cell or fraction, and one such coordinate is enough to make the
    // whole sample 0, even with the other at 0.5.
    for (double far : {1e300, -1e300, std::nan(""), double(INFINITY)}) {
        EXPECT_EQ(noise.Noise(far, 0.5), 0.0) << far;
        EXPECT_EQ(noise.Noise(0.5, far), 0.0) << far;
    }
    SetRandomSeed(3);
    CNoise3D noise3;
    noise3.Init();
    CPoint3D p{1e300, 0.5, 0.5};
    EXPECT_EQ(noise3.Noise(p), 0.0);
    CPoint3D q{5e9 + 0.3, 0.5, 0.5};
    EXPECT_TRUE(std::isfinite(noise3.Noise(q)));
}
