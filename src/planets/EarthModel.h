#pragma once

#include "elements/FractalNoise3D.h"
#include "elements/Noise3D.h"
#include "planets/ColorSpline.h"
#include "planets/PlanetModel.h"

// Oceans and continents from a fractal landscape cut at a sea level, land
// coloured by a climate of latitude, altitude and a second noise through a
// 15-colour spline, sea ice near the poles, and clouds from a third,
// domain-distorted noise. The only model with an atmosphere ring; its bump
// is always the ramp.
class CEarthModel : public CPlanetModelRows<CEarthModel> {
public:
    static constexpr int kKnotCount = 15;
    // The climate colours from desert sand through greens to snow, as COLORREFs.
    static const std::uint32_t kClimateKnots[kKnotCount];

    CEarthModel();

    void ComputeSurface(CSurfacePoint& point) const override;
    void Prepare() override;
    // The parameters' defaults and the rim colour, which no setting holds.
    void SetBuiltinDefaults() override;

    // Rebuild the landscape and the cloud noise for the current dimensions
    // and coverage (redrawing their lattices).
    void InitLandscape();
    void InitClouds();

    CFractalNoise3D m_landscapeNoise;  // height: H the fractal dimension, 8 octaves, offset 0
    CFractalNoise3D m_climateNoise;    // H 0.7, 6 octaves, offset 0; made once
    CFractalNoise3D m_cloudNoise;      // H the cloud dimension, 8 octaves, offset the coverage
    CNoise3D m_distortion;             // distorts the clouds; made once, never redrawn
    CPoint3D m_cloudOffset;            // all three equal, redrawn by Prepare
    float m_fSeaLevel = 0.16f;         // land where the height is above it
    float m_fIceCaps = 0.8f;           // |y| beyond which sea ice may form
    CColorSpline m_colorSpline;
    double m_dClimate = 0.6;           // climate bias; 0 is warmest
    double m_dCloudFractal = 1.0;
    int m_bClouds = 1;
    // The cloud noise's offset, kept here to rebuild the noise with it.
    double m_dCloudCoverage = 0.25;

private:
    // The landscape and the clouds for the dimensions and the coverage.
    void ValuesTaken() override;
    void ColorLand(CSurfacePoint& point, const CPoint3D& q, float h, float ay) const;
    void ColorWater(CSurfacePoint& point, const CPoint3D& q, float h, float ay) const;
    void AddClouds(CSurfacePoint& point, CPoint3D q) const;
};

// The Earth model's parameters, in the order its section is written.
std::span<const CElementParameter> EarthParameters();
