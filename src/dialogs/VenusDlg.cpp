/*
 * Builds a planet dialog design from the Venus element type and its field table, and hands it to
 * CPlanetDlg.
 */
#include "dialogs/VenusDlg.h"

#include "planets/VenusElement.h"
#include "tools/PlanetFields.h"

namespace {
const CElementDialogDesign kVenusDialog = PlanetDialogDesign<CVenusElement>("Venus Type Planet", 46, VenusFields());
}  // namespace

CVenusDlg::CVenusDlg(QWidget* parent) : CPlanetDlg(parent, kVenusDialog) {}
