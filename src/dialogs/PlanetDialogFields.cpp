#include "dialogs/PlanetDialogFields.h"

#include <array>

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
    model.m_fSeaLevel = LineThrough(fields.seaLevel, 0.0f, -0.8f, 1.0f, 0.8f);
    model.m_bClouds = fields.clouds;
    model.m_fIceCaps = fields.iceCaps;
    model.m_dCloudCoverage = fields.coverage;
    model.m_dFractalDimension = fields.fractalDimension;
    model.InitLandscape();
    model.m_dCloudFractal = fields.cloudFractalDimension;
    model.InitClouds();
    model.m_dClimate = fields.climate;
}

std::span<const CElementField> VenusFields()
{
    static const std::array<CElementField, 4> fields = {{
        {.parameter = ParameterRow<VenusParameters>(&CVenusModel::m_bCoriolis), .label = "C&oriolis Effect",
         .control = FieldControl::kCheck, .controlId = 1006, .row = 0},
        {.parameter = ParameterRow<VenusParameters>(&CPlanetModel::m_dFractalDimension),
         .label = "Fractal Dimension:", .control = FieldControl::kReal, .controlId = 1057, .spinId = 1058,
         .spinMaximum = 1, .row = 1},
        {.parameter = ParameterRow<VenusParameters>(&CVenusModel::m_surfaceColor), .label = "&Surface Color...",
         .control = FieldControl::kColor, .controlId = 1005, .row = 2},
        {.parameter = ParameterRow<VenusParameters>(&CVenusModel::m_cloudColor), .label = "&Cloud Color...",
         .control = FieldControl::kColor, .controlId = 1004, .row = 3},
    }};
    return fields;
}

std::span<const CElementField> MoonFields()
{
    static const std::array<CElementField, 6> fields = {{
        {.parameter = ParameterRow<MoonParameters>(&CPlanetModel::m_nBumpMode), .label = "Bump Map:",
         .control = FieldControl::kInteger, .controlId = 1056, .row = 0, .choices = "Off, Linear, Periodic"},
        {.parameter = ParameterRow<MoonParameters>(&CPlanetModel::m_dFractalDimension),
         .label = "Fractal Dimension:", .control = FieldControl::kReal, .controlId = 1057, .spinId = 1058,
         .spinMaximum = 1, .row = 1},
        {.parameter = ParameterRow<MoonParameters>(&CMoonModel::m_fMariaThreshold), .label = "Amount of Maria:",
         .control = FieldControl::kReal, .controlId = 1059, .spinId = 1060, .spinMaximum = 1, .row = 2},
        {.parameter = ParameterRow<MoonParameters>(&CMoonModel::m_highlandColor), .label = "&Highlands Color...",
         .control = FieldControl::kColor, .controlId = 1020, .row = 3},
        {.parameter = ParameterRow<MoonParameters>(&CMoonModel::m_mariaColor), .label = "&Maria Color...",
         .control = FieldControl::kColor, .controlId = 1019, .row = 4},
        {.parameter = ParameterRow<MoonParameters>(&CMoonModel::m_nCraters), .label = "",
         .control = FieldControl::kCarried, .controlId = 0, .row = 5},
    }};
    return fields;
}

std::span<const CElementField> EarthFields()
{
    // The clouds' group has no caption: its check box "Clouds" stands in the
    // frame's top edge, and names the group's fields.
    static const std::array<CElementField, 7> fields = {{
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_fSeaLevel), .label = "Sea Level:",
         .control = FieldControl::kReal, .controlId = 1011, .spinId = 1010, .spinMaximum = 1, .row = 0},
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_bClouds), .label = "Clouds",
         .control = FieldControl::kCheck, .controlId = 1012, .row = 2},
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_fIceCaps), .label = "Ice Caps:",
         .control = FieldControl::kReal, .controlId = 1013, .spinId = 1014, .spinMaximum = 1, .row = 1},
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_dCloudCoverage), .label = "Coverage:",
         .control = FieldControl::kReal, .controlId = 1015, .spinId = 1016, .spinMaximum = 1, .row = 3,
         .group = "Clouds"},
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_dCloudFractal), .label = "Fractal Dimension:",
         .control = FieldControl::kReal, .controlId = 1059, .spinId = 1060, .spinMaximum = 1, .row = 4,
         .group = "Clouds"},
        {.parameter = ParameterRow<EarthParameters>(&CPlanetModel::m_dFractalDimension),
         .label = "Fractal Dimension:", .control = FieldControl::kReal, .controlId = 1057, .spinId = 1058,
         .spinMaximum = 1, .row = 5, .group = " Landscape "},
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_dClimate), .label = "Climate:",
         .control = FieldControl::kReal, .controlId = 1017, .spinId = 1018, .spinMaximum = 1, .row = 6,
         .group = " Landscape "},
    }};
    return fields;
}
