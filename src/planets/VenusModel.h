#pragma once

#include "elements/FractalNoise3D.h"
#include "planets/PlanetModel.h"

// A planet wrapped in clouds: one fractal noise, optionally twisted about the
// viewing axis by latitude (Coriolis), moves the colour from the cloud colour
// toward the surface colour. No ring, no bump.
class CVenusModel : public CPlanetModelRows<CVenusModel> {
public:
    CVenusModel();

    void ComputeSurface(CSurfacePoint& point) const override;
    void Prepare() override;

    // Rebuilds the noise for the current fractal dimension (redrawing its lattice).
    void InitNoise();

    CFractalNoise3D m_surfaceNoise;  // lacunarity 2, 8 octaves, offset 0.5
    CColor m_cloudColor;             // where the noise is 0 or below
    CColor m_surfaceColor;           // where the noise is 1 or above
    int m_bCoriolis = 1;

private:
    // The rim a quarter of the cloud colour, and the noise for the dimension.
    void ValuesTaken() override;
};

// The Venus model's parameters, in the order its section is written.
std::span<const CElementParameter> VenusParameters();
