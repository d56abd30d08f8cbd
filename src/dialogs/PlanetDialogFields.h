#pragma once

#include <cstdint>
#include <span>

#include "tools/ElementField.h"

class CEarthModel;
class CMoonModel;
class CVenusModel;

// What the planet dialogs show, one structure per model, in the dialog's
// exchange order, with colours as COLORREFs (0x00BBGGRR). The models'
// parameters go in with Show and come back with Take, each applying the
// model's conversions; Take also rebuilds the model's fractal noise for the
// new dimensions, which redraws its lattices from the random generator.

struct CVenusDialogFields {
    int coriolis = 0;
    double fractalDimension = 0.0;
    std::uint32_t surfaceColor = 0;
    std::uint32_t cloudColor = 0;
};

struct CMoonDialogFields {
    int bumpMode = -1;  // the index of "Off", "Linear", "Periodic"; -1 for none
    double fractalDimension = 0.0;
    float mariaAmount = 0.0f;  // (m + 1) * 0.5 for the maria threshold m
    std::uint32_t highlandColor = 0;
    std::uint32_t mariaColor = 0;
};

struct CEarthDialogFields {
    float seaLevel = 0.0f;  // (s + 0.8) / 1.6 for the model's sea level s
    int clouds = 0;
    float iceCaps = 0.0f;
    float coverage = 0.0f;  // the cloud noise's offset
    double cloudFractalDimension = 0.0;
    double fractalDimension = 0.0;
    double climate = 0.0;
};

void ShowPlanet(const CVenusModel& model, CVenusDialogFields& fields);
void TakePlanet(const CVenusDialogFields& fields, CVenusModel& model);
void ShowPlanet(const CMoonModel& model, CMoonDialogFields& fields);
void TakePlanet(const CMoonDialogFields& fields, CMoonModel& model);
void ShowPlanet(const CEarthModel& model, CEarthDialogFields& fields);
void TakePlanet(const CEarthDialogFields& fields, CEarthModel& model);
