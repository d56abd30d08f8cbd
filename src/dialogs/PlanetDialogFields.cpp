/*
 * Converts between the planet models' parameters and the values their dialogs show. ShowPlanet
 * only reads the model; TakePlanet writes the fields back, renews what depends on them and
 * rebuilds the noise. A fractal dimension has to be stored before the matching Init call, or the
 * noise would be built for the old one.
 */
#include "dialogs/PlanetDialogFields.h"

#include "planets/EarthModel.h"
#include "planets/MoonModel.h"
#include "planets/Spline.h"
#include "planets/VenusModel.h"

void ShowPlanet(const CVenusModel& model, CVenusDialogFields& fields)
{
    fields.cloudColor = CPlanetModel::ColorRefOf(model.m_cloudColor);
    fields.surfaceColor = CPlanetModel::ColorRefOf(model.m_surfaceColor);
    fields.coriolis = model.m_bCoriolis;
    fields.fractalDimension = model.m_dFractalDimension;
}

void TakePlanet(const CVenusDialogFields& fields, CVenusModel& model)
{
    model.m_cloudColor.SetColorRef(fields.cloudColor);
    model.m_surfaceColor.SetColorRef(fields.surfaceColor);
    // The rim colour has no field of its own: it is derived from the cloud colour and would keep
    // the old tint if not renewed here.
    model.m_rimColor = CPlanetModel::QuarterOf(CColor(fields.cloudColor, true));
    model.m_bCoriolis = fields.coriolis;
    model.m_dFractalDimension = fields.fractalDimension;
    model.InitNoise();
}

void ShowPlanet(const CMoonModel& model, CMoonDialogFields& fields)
{
    fields.mariaColor = CPlanetModel::ColorRefOf(model.m_mariaColor);
    fields.highlandColor = CPlanetModel::ColorRefOf(model.m_highlandColor);
    fields.bumpMode = model.m_nBumpMode;
    fields.fractalDimension = model.m_dFractalDimension;
    // Maps a threshold of -1 to 1 onto an amount of 0 to 1: 0.5 shows as 0.75, and TakePlanet
    // turns 0.75 back into 0.5.
    fields.mariaAmount = float((model.m_fMariaThreshold + 1.0) * 0.5);
}

void TakePlanet(const CMoonDialogFields& fields, CMoonModel& model)
{
    model.m_mariaColor.SetColorRef(fields.mariaColor);
    model.m_rimColor = CPlanetModel::QuarterOf(CColor(fields.mariaColor, true));
    model.m_highlandColor.SetColorRef(fields.highlandColor);
    model.m_nBumpMode = fields.bumpMode;
    model.m_dFractalDimension = fields.fractalDimension;
    model.m_fMariaThreshold = fields.mariaAmount * 2.0f - 1.0f;
    model.InitNoise();
}

void ShowPlanet(const CEarthModel& model, CEarthDialogFields& fields)
{
    fields.seaLevel = LineThrough(model.m_fSeaLevel, -0.8f, 0.0f, 0.8f, 1.0f);
    fields.clouds = model.m_bClouds;
    fields.iceCaps = model.m_fIceCaps;
    fields.coverage = float(model.m_dCloudCoverage);
    fields.fractalDimension = model.m_dFractalDimension;
    fields.cloudFractalDimension = model.m_dCloudFractal;
    fields.climate = model.m_dClimate;
}

void TakePlanet(const CEarthDialogFields& fields, CEarthModel& model)
{
    // The inverse of the line in ShowPlanet, with the point pairs swapped: a shown 0.75 becomes a
    // sea level of 0.4.
    model.m_fSeaLevel = LineThrough(fields.seaLevel, 0.0f, -0.8f, 1.0f, 0.8f);
    model.m_bClouds = fields.clouds;
    model.m_fIceCaps = fields.iceCaps;
    model.m_dCloudCoverage = fields.coverage;
    model.m_dFractalDimension = fields.fractalDimension;
    // Landscape and clouds are rebuilt separately, each after its own dimension is set. Both draw
    // on the random generator, so swapping the two calls would change the planet that a given seed
    // produces.
    model.InitLandscape();
    model.m_dCloudFractal = fields.cloudFractalDimension;
    model.InitClouds();
    model.m_dClimate = fields.climate;
}
