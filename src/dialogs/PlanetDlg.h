#pragma once

#include <QPointer>
#include <memory>
#include <span>

#include "dialogs/ElementPropertyDlg.h"
#include "planets/PlanetElement.h"

class CLightingDlg;

// The base of the Venus, Moon and Earth dialogs: an element dialog built
// from the planet's field table, whose own element is a planet whose model
// the fields address and the OpenGL preview renders. It opens the "Lighting"
// dialog with itself.
//
// Creation as for every element dialog; StartFrom makes the dialog's planet
// a copy of the tool's, model included. What a model makes once and Prepare
// never redraws (the Earth's cloud distortion) is then the tool's, so the
// preview is the planet a placement from its seed draws. When the window
// goes, the lighting dialog goes with it unless the main window is closing
// (it is then left to the shutdown).
//
// The lighting dialog keeps its remembered place unless this dialog would
// cover it, at the opening or when this dialog moves or grows over it: it
// then steps beside this dialog, on the screen.
class CPlanetDlg : public CElementPropertyDlg {
    Q_OBJECT
public:
    ~CPlanetDlg() override;

    // The element dialog's initialisation (which renders the first
    // preview), then the lighting dialog.
    void OnInitDialog() override;

    // The dialog's own planet's model; null before OnInitDialog.
    CPlanetModel* Model() const;
    // The lighting dialog this dialog opened, null once it is gone.
    CLightingDlg* LightingDlg() const;

protected:
    // parent is the main window, whose closing leaves the lighting dialog.
    CPlanetDlg(QWidget* parent, const CElementDialogDesign& design);

    void OnWindowGone() override;
    // The OpenGL pane, which renders the planet's model.
    CPreviewWnd* NewPreviewPane(QSize size) override;
    // The planet's model: a planet element leaves it alone.
    void SetBuiltinDefaults() override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Moves the lighting dialog beside this one when they overlap.
    void KeepLightingClear();

    QPointer<QWidget> m_pFrame;
    QPointer<CLightingDlg> m_pLightingDlg;
};

// The design of a planet's dialog: a preview frame 66 units wide, the
// planet's fields, its element copied from the tool's; a planet takes the
// fields after a refused commit too, a cancelled colour chooser leaves its
// preview alone, and "Default properties" leads its tab order.
template <class Element>
CElementDialogDesign PlanetDialogDesign(const char* caption, int previewHeight, std::span<const CElementField> fields)
{
    return {
        .caption = caption,
        .previewWidth = 66,
        .previewHeight = previewHeight,
        .fields = fields,
        .keepsOnFailedCommit = false,
        .previewsCancelledColor = false,
        .defaultsFirst = true,
        .elementType = typeid(Element),
        .createElement = [] { return std::unique_ptr<CDesignElement>(std::make_unique<Element>()); },
        .copyElement = [](const CDesignElement& tool) {
            return std::unique_ptr<CDesignElement>(std::make_unique<Element>(static_cast<const Element&>(tool)));
        },
    };
}
