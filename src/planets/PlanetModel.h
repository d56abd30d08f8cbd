#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "elements/Color.h"
#include "elements/ElementParameter.h"
#include "host/InstructionSet.h"
#include "planets/SurfacePoint.h"

// A planet's surface: given a point of the unit sphere, its colour and
// surface normal. A model's parameters persist in the settings section of the
// element that owns it. ComputeSurface is a pure function of the prepared
// model, so the renderer evaluates points on several threads at once.
class CPlanetModel {
public:
    // How PerturbNormal bends normals.
    enum BumpMode { kBumpOff = 0, kBumpGain = 1, kBumpPeriodic = 2, kBumpRamp = 3 };

    CPlanetModel() = default;
    virtual ~CPlanetModel() = default;
    CPlanetModel(const CPlanetModel&) = default;
    CPlanetModel& operator=(const CPlanetModel&) = default;

    // Fills the point's colour and normal from its position.
    virtual void ComputeSurface(CSurfacePoint& point) const = 0;
    // ComputeSurface for count points: one virtual call per row of the
    // renderer instead of one per point.
    virtual void ComputeSurfaces(CSurfacePoint* points, int count) const = 0;
    // Redraws the noise lattices from the random generator without changing
    // a parameter, so the surface depends only on the seed set just before.
    virtual void Prepare() = 0;
    // The parameters from and into the settings section, and their built-in
    // defaults, each taken as TakeValues takes them.
    virtual void LoadDefaults(const std::string& section);
    virtual void SaveDefaults(const std::string& section) const;
    virtual void SetBuiltinDefaults();
    // Sets parameters through set(*this), then does what follows from the
    // new values (noise set-up, the rim colour): the one way loading, the
    // built-in defaults and a dialog's commit change them.
    template <class Set>
    void TakeValues(Set&& set)
    {
        set(*this);
        ValuesTaken();
    }
    // The model's stored parameters, in the order its section is written.
    std::span<const CElementParameter> Parameters() const { return m_parameters; }
    double BuiltinDefault(const CElementParameter& parameter) const { return parameter.builtin; }
    // A model of the same type in the same state, lattices included.
    virtual std::unique_ptr<CPlanetModel> Clone() const = 0;

    // Bends the point's normal by height (in [-1, 1] for the models' own
    // values) as the bump mode says; modes other than 1 to 3 leave it alone.
    void PerturbNormal(CSurfacePoint& point, float height) const;

    CColor m_rimColor;              // the atmosphere ring's colour
    int m_nRing = 0;                // 1: the renderer draws the atmosphere ring
    int m_nBumpMode = kBumpOff;
    double m_dFractalDimension = 1.0;  // H of the main fractal noise, stored as "Fractal"

    // Each channel trunc(c * 0.25): the rim colour a quarter of another.
    static CColor QuarterOf(const CColor& color);
    // The colour as a COLORREF (0x00BBGGRR), the form the settings keep.
    static std::uint32_t ColorRefOf(const CColor& color) { return color.ColorRef(); }

protected:
    // What follows from the values just taken (noise set-up, the rim colour).
    virtual void ValuesTaken() {}

    std::span<const CElementParameter> m_parameters;  // set by the model's constructor
};

// The row form of ComputeSurface for a model class: calls Model's own
// ComputeSurface directly, with no virtual dispatch per point, compiled for
// the processor's instruction set (CInstructionSet::Run).
template <class Model>
class CPlanetModelRows : public CPlanetModel {
public:
    void ComputeSurfaces(CSurfacePoint* points, int count) const final
    {
        const Model& model = static_cast<const Model&>(*this);
        CInstructionSet::Run([&] {
            for (int i = 0; i < count; ++i)
                model.Model::ComputeSurface(points[i]);
        });
    }
    std::unique_ptr<CPlanetModel> Clone() const final
    {
        return std::make_unique<Model>(static_cast<const Model&>(*this));
    }
};
