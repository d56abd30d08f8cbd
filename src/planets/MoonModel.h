#pragma once

#include "planets/SurfaceNoiseModel.h"

// A grey airless body: a fractal noise passed through a sine picks maria or
// highland colour by a threshold and shades it; with a bump mode the same
// value bends the normals so the light brings out relief.
class CMoonModel : public CSurfaceNoiseModel<CMoonModel> {
public:
    CMoonModel();

    void ComputeSurface(CSurfacePoint& point) const override;

    CColor m_mariaColor;  // the rim is a quarter of it
    CColor m_highlandColor;
    float m_fMariaThreshold = 0.1f;  // m in [-1, 1]: sine values up to m are maria
    int m_nCraters = 0;              // kept in the settings, used by nothing
};

// The Moon model's parameters, in the order its section is written.
std::span<const CElementParameter> MoonParameters();
