#pragma once

class CDesignElement;
class QWidget;

// The properties dialog of the current tool, or null; at most one exists.
// The view destroys it when another tool is chosen.
extern QWidget* g_pToolDialog;

// The element's modeless properties dialog beside parent, filled from the
// element; null for an element without one (the Select tool, and every
// element until its dialog is built).
QWidget* OpenPropertiesDialog(int tool, CDesignElement& element, QWidget* parent);
// Takes the dialog's values into the element before a placement.
void CopyFromDialog(QWidget* dialog, CDesignElement& element);
