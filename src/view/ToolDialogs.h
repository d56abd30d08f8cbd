#pragma once

#include <optional>

#include "tools/RecipeStep.h"

class CDesignElement;
class QWidget;

// The properties dialog of the current tool, or null; at most one exists.
// The view destroys it when another tool is chosen; when the user closes it,
// the dialog clears this and the view falls back to the Select tool.
extern QWidget* g_pToolDialog;

// The element's modeless properties dialog beside parent (the main window),
// filled from the element and shown; null for an element without one (the
// Select tool, and the elements whose dialogs are still to come).
QWidget* OpenPropertiesDialog(int tool, CDesignElement& element, QWidget* parent);
// Takes the dialog's values into the element before a placement; a refused
// field shows its message.
void CopyFromDialog(QWidget* dialog, CDesignElement& element);
// The placement's tool's properties dialog in change mode (its values, seed
// and rectangle; see CElementPropertyDlg::EnterChangeMode), run modally
// beside parent; the placement as the user changed it on OK, else empty.
std::optional<CRecipeStep> RunChangeDialog(const CRecipeStep& placement, QWidget* parent);
