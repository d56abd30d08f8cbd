/*
 * Binds the shared planet dialog to the Moon by giving its base a constant design built from the
 * Moon's element type and field table.
 */
#include "dialogs/MoonDlg.h"

#include "planets/MoonElement.h"
#include "tools/PlanetFields.h"

namespace {
const CElementDialogDesign kMoonDialog = PlanetDialogDesign<CMoonElement>("Moon Properties", 50, MoonFields());
}  // namespace

CMoonDlg::CMoonDlg(QWidget* parent) : CPlanetDlg(parent, kMoonDialog) {}
