/*
 * Gives the planet dialog one design, built from the earth element's fields and shared by all
 * instances.
 */
#include "dialogs/EarthDlg.h"

#include "planets/EarthElement.h"
#include "tools/PlanetFields.h"

namespace {
const CElementDialogDesign kEarthDialog = PlanetDialogDesign<CEarthElement>("Earth Properties", 46, EarthFields());
}  // namespace

CEarthDlg::CEarthDlg(QWidget* parent) : CPlanetDlg(parent, kEarthDialog) {}
