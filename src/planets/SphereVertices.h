#pragma once

#include <array>

#include "planets/PointVertex.h"

class CPlanetModel;
class CSphereClip;
struct CSphereGrid;
struct CSurfacePoint;

// The vertices of one row of a sphere render, in the order they are drawn.
// Each row is a pure function of the grid, the row index and the prepared
// model, so rows can be made on any thread in any order.
class CSphereVertices {
public:
    // Ring row `row` (grid.m_ringRows): a point for each column inside the
    // rim band, in the rim colour, fading out toward the outer edge. out
    // holds grid.m_ringColumns.size() vertices. Returns the count.
    static int RingRow(const CSphereGrid& grid, const std::array<float, 4>& rim, int row, CPointVertex* out,
                       const CSphereClip* clip = nullptr);
    // Body row `row` (grid.m_bodyRows): for each column inside the disc the
    // model's point and its mirror on the far hemisphere, fading out across
    // the rim band. points is scratch for grid.m_bodyColumns.size() surface
    // points; out holds twice as many vertices. Returns the count.
    static int BodyRow(const CPlanetModel& model, const CSphereGrid& grid, int row, CSurfacePoint* points,
                       CPointVertex* out, const CSphereClip* clip = nullptr);
    // With a clip, both take only the columns of its spans, and of them the
    // points (a body point with its mirror) that reach its rectangle, in the
    // same order; the model is asked for these alone.
};
