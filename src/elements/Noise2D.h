#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "elements/LatticeCell.h"
#include "elements/Point2D.h"

// Gradient noise on a 256 x 256 lattice of random unit gradients, evaluated
// with the s-curve 3t^2 - 2t^3. Zero at every lattice point, roughly in
// [-1, 1], repeating every 256 units. Init draws 768 numbers from the
// process-wide generator, so the same seed builds the same lattice; Noise is
// const and allocates nothing.
class CNoise2D {
public:
    static constexpr int kSize = 256;
    static constexpr int kTableSize = kSize + kSize + 2;

    // Builds both tables from the generator; must run before Noise.
    void Init();
    double Noise(double x, double y) const;
    // Noise for coordinates whose magnitude FitsIntLattice: the same value
    // without the range test.
    double NoiseInRange(double x, double y) const;
    // False when a gradient is not finite (two zero draws give 0 / 0), where
    // the noise can be NaN; set by Init.
    bool GradientsFinite() const { return m_bGradientsFinite; }

    // Sum of |Noise(p * f)| / f for f = 1, 2, 4, ... below size.
    double Turbulence(const CPoint2D& point, double size) const;
    // How many terms Turbulence sums for size: 0 to 1024.
    static int TurbulenceTerms(double size);

    // What one coordinate fixes of a sample: its offsets in its cell, its
    // lattice index and its s-curve. Samples along a row share their y line.
    struct Line {
        double r0, r1, s;
        int b0, b1;
    };
    // What a cell of a row fixes, for a y line: the four gradients' x
    // components and the products of their y components with the line's
    // offsets. Samples along the row reuse it until they leave the cell.
    struct Cell {
        int b0;  // the cell's lattice index along x
        double gx00, gx10, gx01, gx11;
        double c00, c10, c01, c11;
    };
    // The most terms a TurbulenceRow holds: more than any reach that fits
    // the int lattice from a coordinate of 0.05 or more allows.
    static constexpr int kMaxRowTerms = 40;
    // A turbulence along the row at y: each term's y line, computed once
    // for the row, and the cell of its last sample.
    struct TurbulenceRow {
        int terms;
        std::array<Line, kMaxRowTerms> lines;
        std::array<Cell, kMaxRowTerms> cells;
    };
    // For at most kMaxRowTerms terms and a y whose product with the last f
    // FitsIntLattice.
    TurbulenceRow RowInRange(double y, int terms) const;
    // Turbulence of the row's terms at (x, y) for an x whose product with
    // the last f FitsIntLattice: the same value without the range test.
    // Samples taken in order along the row find their cells mostly kept.
    double TurbulenceOnRow(double x, TurbulenceRow& row) const;

private:
    // The line of the shifted coordinate t in the cell i.
    static Line LineOf(double t, std::int64_t i);
    // The line of an unshifted coordinate whose magnitude FitsIntLattice.
    static Line LineInRange(double coordinate);
    Cell CellOf(int b0, int b1, const Line& y) const;
    // The noise at the sample of lines x and y, whose cell is c.
    static double NoiseInCell(const Cell& c, const Line& x, const Line& y);
    double NoiseOnLines(const Line& x, const Line& y) const { return NoiseInCell(CellOf(x.b0, x.b1, y), x, y); }
    double FarNoise(double tx, double ty) const;

    CPoint2D m_gradient[kTableSize];
    int m_permutation[kTableSize];
    bool m_bGradientsFinite = false;
};

// Inline: the fractal sums and the renderers call these once per octave and pixel.
inline CNoise2D::Line CNoise2D::LineOf(double t, std::int64_t i)
{
    Line l;
    l.r0 = t - double(i);
    l.r1 = l.r0 - 1.0;
    l.b0 = int(i & 255);
    l.b1 = (l.b0 + 1) & 255;
    l.s = l.r0 * l.r0 * (3.0 - 2.0 * l.r0);
    return l;
}

inline CNoise2D::Line CNoise2D::LineInRange(double coordinate)
{
    // Shifted by 4096, the coordinate is positive, so the integer
    // conversion is the floor; the lattice wraps every 256.
    const double t = coordinate + 4096.0;
    return LineOf(t, int(t));
}

inline CNoise2D::Cell CNoise2D::CellOf(int b0, int b1, const Line& y) const
{
    const int i = m_permutation[b0], j = m_permutation[b1];
    const CPoint2D& g00 = m_gradient[m_permutation[i + y.b0]];
    const CPoint2D& g10 = m_gradient[m_permutation[j + y.b0]];
    const CPoint2D& g01 = m_gradient[m_permutation[i + y.b1]];
    const CPoint2D& g11 = m_gradient[m_permutation[j + y.b1]];
    return {b0, g00.x, g10.x, g01.x, g11.x, g00.y * y.r0, g10.y * y.r0, g01.y * y.r1, g11.y * y.r1};
}

inline double CNoise2D::NoiseInCell(const Cell& c, const Line& x, const Line& y)
{
    double u = c.gx00 * x.r0 + c.c00;
    double v = c.gx10 * x.r1 + c.c10;
    const double a = u + x.s * (v - u);
    u = c.gx01 * x.r0 + c.c01;
    v = c.gx11 * x.r1 + c.c11;
    const double b = u + x.s * (v - u);
    return a + y.s * (b - a);
}

inline double CNoise2D::NoiseInRange(double x, double y) const
{
    return NoiseOnLines(LineInRange(x), LineInRange(y));
}

inline double CNoise2D::Noise(double x, double y) const
{
    const double tx = x + 4096.0, ty = y + 4096.0;
    if (InIntRange(tx) && InIntRange(ty)) [[likely]]
        return NoiseOnLines(LineOf(tx, int(tx)), LineOf(ty, int(ty)));
    return FarNoise(tx, ty);
}

// Inline, like Noise: the gas calls it once per pixel.
inline double CNoise2D::Turbulence(const CPoint2D& point, double size) const
{
    double sum = 0.0;
    for (double f = 1.0; f < size; f *= 2.0)
        sum += std::fabs(Noise(point.x * f, point.y * f)) / f;
    return sum;
}

inline CNoise2D::TurbulenceRow CNoise2D::RowInRange(double y, int terms) const
{
    TurbulenceRow row;
    row.terms = terms;
    double f = 1.0;
    for (int i = 0; i < terms; ++i, f *= 2.0) {
        row.lines[i] = LineInRange(y * f);
        row.cells[i] = CellOf(0, 1, row.lines[i]);
    }
    return row;
}

inline double CNoise2D::TurbulenceOnRow(double x, TurbulenceRow& row) const
{
    // Times the exact power of a half rather than over the power of two:
    // the same quotient, without a division.
    double sum = 0.0, f = 1.0, weight = 1.0;
    for (int i = 0; i < row.terms; ++i, f *= 2.0, weight *= 0.5) {
        const Line at = LineInRange(x * f);
        Cell& cell = row.cells[i];
        if (at.b0 != cell.b0)
            cell = CellOf(at.b0, at.b1, row.lines[i]);
        sum += std::fabs(NoiseInCell(cell, at, row.lines[i])) * weight;
    }
    return sum;
}
