#pragma once

// The elements set to the parameters of their plain loops, so that a
// benchmark or a test renders the same picture both ways.

#include "PlainLoops.h"
#include "elements/InterstellarGas.h"
#include "elements/LensFlare.h"
#include "elements/Nebula.h"
#include "elements/Vortex.h"

namespace plain {

inline void Configure(CNebula& n, const NebulaParameters& p)
{
    n.m_dIntensity = p.intensity;
    n.m_dDropoff = p.dropoff;
    n.m_dFrequency = p.frequency;
    n.m_dRotation = p.rotation;
    n.m_crColorHigh = p.high;
    n.m_crColorLow = p.low;
    n.m_bScaleDetail = false;  // the plain loops fix the noise to the picture
}

inline void Configure(CInterstellarGas& g, const GasParameters& p)
{
    g.m_dIntensity = p.intensity;
    g.m_dFrequency = p.frequency;
    g.m_bAddNoise = p.addNoise;
    g.m_crColor = p.colour;
    g.m_bScaleDetail = p.scaleDetail;
}

inline void Configure(CVortex& v, const VortexParameters& p)
{
    v.m_dIntensity = p.intensity;
    v.m_dDropoff = p.dropoff;
    v.m_dFrequency = p.frequency;
    v.m_dSwirl = p.swirl;
    v.m_dInnerRadius = p.innerRadius;
    v.m_dRotation = p.rotation;
    v.m_crColorHigh = p.high;
    v.m_crColorLow = p.low;
}

inline void Configure(CLensFlare& f, const FlareParameters& p)
{
    f.m_dFlareInten = p.intensity;
    f.m_dDropoff = p.dropoff;
    f.m_dPrimaryInten = p.primaryInten;
    f.m_bRedOn = p.redOn;
    f.m_bGreenOn = p.greenOn;
    f.m_bBlueOn = p.blueOn;
    f.m_bSecondary = p.secondary;
    f.m_bRingOn = p.ringOn;
    f.m_nPrimaryStreaks = p.primaryStreaks;
}

inline Picture PictureOf(CImageBuffer& image)
{
    return {image.Pixels(), image.Stride(), image.Width(), image.Height()};
}

}  // namespace plain
