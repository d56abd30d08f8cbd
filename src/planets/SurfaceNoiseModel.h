#pragma once

#include "elements/FractalNoise3D.h"
#include "planets/PlanetModel.h"

// A model drawn from one fractal noise of the main fractal dimension
// (lacunarity 2, 8 octaves, an offset of the model's own) whose rim is a
// quarter of one of its colours: the Venus and the Moon.
template <class Model>
class CSurfaceNoiseModel : public CPlanetModelRows<Model> {
public:
    // Same parameters, so the octave weights come out as they were; only the
    // lattice changes.
    void Prepare() override { InitNoise(); }

    // Rebuilds the noise for the current fractal dimension (redrawing its lattice).
    void InitNoise() { m_surfaceNoise.Init(this->m_dFractalDimension, 2.0, 8.0, m_dNoiseOffset); }

    CFractalNoise3D m_surfaceNoise;

protected:
    // rimOf: the colour the rim is a quarter of.
    CSurfaceNoiseModel(double noiseOffset, CColor Model::* rimOf) : m_dNoiseOffset(noiseOffset), m_rimOf(rimOf) {}

private:
    // The rim from its colour, and the noise for the dimension.
    void ValuesTaken() override
    {
        this->m_rimColor = CPlanetModel::QuarterOf(static_cast<const Model&>(*this).*m_rimOf);
        InitNoise();
    }

    double m_dNoiseOffset;
    CColor Model::* m_rimOf;
};
