/*
 * Describes a planet's stored settings as a list of facts: key, control, label, limits, default
 * and help. PlanetParameters finds the concrete model behind the element and passes it, with the
 * element's section name, to the builder for that type. The default texts are read from the model
 * passed in, so the caller must supply a planet that still holds its defaults; an edited one would
 * report its edited values.
 */
#include "dialogs/PlanetParameters.h"

#include "planets/EarthModel.h"
#include "planets/MoonModel.h"
#include "planets/PlanetElement.h"
#include "planets/VenusModel.h"

namespace {

// Goes through the same COLORREF conversion as the dialog fields, so a default colour is written
// with the rounding the dialogs show.
std::string ColorOf(const CColor& color)
{
    return ColorText(CPlanetModel::ColorRefOf(color));
}

// Keys are the section name, a slash and the setting's name, so a section "A" gives "A/Coriolis".
// The initialisers must keep the declaration order of CParameterFacts, as C++ requires, and
// members left out take that structure's defaults.
std::vector<CParameterFacts> VenusParameters(const std::string& section, const CVenusModel& m)
{
    return {
        {.setting = section + "/Coriolis", .control = FieldControl::kCheck, .label = "Coriolis Effect",
         .defaultText = std::to_string(m.m_bCoriolis), .help = "Twists the cloud bands by latitude."},
        {.setting = section + "/Fractal", .label = "Fractal Dimension", .ranged = true, .maximum = 1,
         .spinMaximum = 1, .defaultText = ExactNumber(m.m_dFractalDimension), .help = "How rough the clouds are.",
         .row = 1},
        {.setting = section + "/SurfaceColor", .control = FieldControl::kColor, .label = "Surface Color",
         .defaultText = ColorOf(m.m_surfaceColor), .help = "The colour of the surface where the clouds open.",
         .row = 2},
        {.setting = section + "/CloudColor", .control = FieldControl::kColor, .label = "Cloud Color",
         .defaultText = ColorOf(m.m_cloudColor), .help = "The colour of the clouds.", .row = 3},
    };
}

// The bump map's maximum of 2 belongs to its three choices, Off 0, Linear 1 and Periodic 2, so a
// further choice needs a higher maximum. The maria scale repeats the dialog's conversion: the
// default text holds the stored threshold, and a threshold of 0.5 shows as (0.5 + 1) * 0.5 = 0.75.
// The crater count has an empty label and no counterpart in CMoonDialogFields.
std::vector<CParameterFacts> MoonParameters(const std::string& section, const CMoonModel& m)
{
    return {
        {.setting = section + "/BumpMap", .control = FieldControl::kInteger, .label = "Bump Map", .ranged = true,
         .maximum = 2, .choices = "Off, Linear, Periodic", .defaultText = std::to_string(m.m_nBumpMode),
         .help = "Lets the light bring out the relief."},
        {.setting = section + "/Fractal", .label = "Fractal Dimension", .ranged = true, .maximum = 1,
         .spinMaximum = 1, .defaultText = ExactNumber(m.m_dFractalDimension),
         .help = "The roughness of the surface.", .row = 1},
        {.setting = section + "/Maria", .label = "Amount of Maria", .ranged = true, .maximum = 1, .spinMaximum = 1,
         .scale = {.offset = -1, .toShown = 0.5, .fromShown = 2}, .defaultText = ExactNumber(m.m_fMariaThreshold),
         .help = "How much of the surface is dark plain.", .row = 2},
        {.setting = section + "/HighlandColor", .control = FieldControl::kColor, .label = "Highlands Color",
         .defaultText = ColorOf(m.m_highlandColor), .help = "The colour of the highlands.", .row = 3},
        {.setting = section + "/MariaColor", .control = FieldControl::kColor, .label = "Maria Color",
         .defaultText = ColorOf(m.m_mariaColor), .help = "The colour of the maria.", .row = 4},
        {.setting = section + "/Craters", .control = FieldControl::kCarried, .label = "",
         .defaultText = std::to_string(m.m_nCraters),
         .help = "Kept in the settings; changes nothing in the picture.", .row = 5},
    };
}

// The sea level's scale must agree with the lines in ShowPlanet and TakePlanet: a stored 0.4 shows
// as (0.4 + 0.8) * 0.625 = 0.75, and 0.75 * 1.6 - 0.8 leads back to 0.4. The two fractal
// dimensions and the climate set a range up to 1, while sea level, ice caps and coverage give only
// the spin's end.
std::vector<CParameterFacts> EarthParameters(const std::string& section, const CEarthModel& m)
{
    return {
        {.setting = section + "/SeaLevel", .label = "Sea Level", .spinMaximum = 1,
         .scale = {.offset = -0.8, .toShown = 0.625, .fromShown = 1.6}, .defaultText = ExactNumber(m.m_fSeaLevel),
         .help = "How much of the planet is water."},
        {.setting = section + "/IceCaps", .label = "Ice Caps", .spinMaximum = 1,
         .defaultText = ExactNumber(m.m_fIceCaps),
         .help = "The polar ice: how far from the equator, 0 to 1, the sea starts to freeze.", .row = 1},
        {.setting = section + "/Clouds", .control = FieldControl::kCheck, .label = "Clouds",
         .defaultText = std::to_string(m.m_bClouds), .help = "Switches the clouds on.", .row = 2},
        {.setting = section + "/CloudCoverage", .label = "Clouds: Coverage", .spinMaximum = 1,
         .defaultText = ExactNumber(m.m_dCloudCoverage), .help = "How much of the sky the clouds cover.", .row = 3},
        {.setting = section + "/CloudFractal", .label = "Clouds: Fractal Dimension", .ranged = true, .maximum = 1,
         .spinMaximum = 1, .defaultText = ExactNumber(m.m_dCloudFractal), .help = "How rough the clouds are.",
         .row = 4},
        {.setting = section + "/Fractal", .label = "Landscape: Fractal Dimension", .ranged = true, .maximum = 1,
         .spinMaximum = 1, .defaultText = ExactNumber(m.m_dFractalDimension),
         .help = "The roughness of the coastlines.", .row = 5},
        {.setting = section + "/Climate", .label = "Landscape: Climate", .ranged = true, .maximum = 1,
         .spinMaximum = 1, .defaultText = ExactNumber(m.m_dClimate),
         .help = "Shifts the land from desert and forest toward snow; 0 is warmest.", .row = 6},
    };
}

}  // namespace

std::vector<CParameterFacts> PlanetParameters(const CPlanetElement& planet)
{
    const std::string& section = planet.SectionName();
    const CPlanetModel& model = planet.Model();
    // Casting the pointer rather than the reference gives null on a mismatch instead of throwing,
    // so the next type can be tried.
    if (auto venus = dynamic_cast<const CVenusModel*>(&model))
        return VenusParameters(section, *venus);
    if (auto moon = dynamic_cast<const CMoonModel*>(&model))
        return MoonParameters(section, *moon);
    if (auto earth = dynamic_cast<const CEarthModel*>(&model))
        return EarthParameters(section, *earth);
    // A model of none of the three types yields an empty list rather than an error, so a new
    // planet needs its own branch above before its settings appear.
    return {};
}
