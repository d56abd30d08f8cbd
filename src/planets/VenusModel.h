#pragma once

#include "planets/SurfaceNoiseModel.h"

// A planet wrapped in clouds: one fractal noise, optionally twisted about the
// viewing axis by latitude (Coriolis), moves the colour from the cloud colour
// toward the surface colour. No ring, no bump.
class CVenusModel : public CSurfaceNoiseModel<CVenusModel> {
public:
    CVenusModel();

    void ComputeSurface(CSurfacePoint& point) const override;

    CColor m_cloudColor;    // where the noise is 0 or below; the rim is a quarter of it
    CColor m_surfaceColor;  // where the noise is 1 or above
    int m_bCoriolis = 1;
};

// The Venus model's parameters, in the order its section is written.
std::span<const CElementParameter> VenusParameters();
