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
    void LoadDefaults(const std::string& section) override;
    void SaveDefaults(const std::string& section) const override;
    void SetBuiltinDefaults() override;

    void InitNoise();

    CFractalNoise3D m_surfaceNoise;  // lacunarity 2, 8 octaves, offset 0
    CColor m_mariaColor;
    CColor m_highlandColor;
    float m_fMariaThreshold = 0.1f;  // m in [-1, 1]: sine values up to m are maria
    int m_nCraters = 0;              // kept in the settings, used by nothing
};
