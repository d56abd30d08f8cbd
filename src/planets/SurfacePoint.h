#pragma once

#include "elements/Color.h"

// One sample of a planet's surface, passed between the sphere renderer and a
// planet model. The renderer sets the position, a point of the unit sphere
// (x to the right, y up, z toward the viewer); the model sets the colour and
// the normal, which the renderer normalises itself.
struct CSurfacePoint {
    float m_position[3] = {0.0f, 0.0f, 0.0f};
    float m_normal[3] = {0.0f, 0.0f, 0.0f};
    CColor m_color;

    void SetNormalToPosition()
    {
        m_normal[0] = m_position[0];
        m_normal[1] = m_position[1];
        m_normal[2] = m_position[2];
    }
};
