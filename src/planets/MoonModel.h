#pragma once

#include "elements/FractalNoise3D.h"
#include "planets/PlanetModel.h"

// A grey airless body: a fractal noise passed through a sine picks maria or
// highland colour by a threshold and shades it; with a bump mode the same
// value bends the normals so the light brings out relief.
class CMoonModel : public CPlanetModelRows<CMoonModel> {
public:
    CMoonModel();

    void ComputeSurface(CSurfacePoint& point) const override;
    void Prepare() override;

    void InitNoise();

    CFractalNoise3D m_surfaceNoise;  // lacunarity 2, 8 octaves, offset 0
    CColor m_mariaColor;
    CColor m_highlandColor;
    float m_fMariaThreshold = 0.1f;  // m in [-1, 1]: sine values up to m are maria
    int m_nCraters = 0;              // kept in the settings, used by nothing

private:
    // The rim a quarter of the maria colour, and the noise for the dimension.
    void ValuesTaken() override;
};

// The Moon model's parameters, in the order its section is written.
std::span<const CElementParameter> MoonParameters();
