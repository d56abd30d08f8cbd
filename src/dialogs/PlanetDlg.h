#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

#include "dialogs/PropertyDlg.h"
#include "planets/PlanetModel.h"

class CColorSwatch;
class CLightingDlg;
class QCheckBox;
class QGridLayout;

// The base of the Venus, Moon and Earth dialogs. Beside what every
// properties dialog does it owns a planet model of its type, which the
// OpenGL preview renders and "Default properties" resets (it is never
// placed), renders the first preview while it initialises, and opens the
// "Lighting" dialog with itself.
//
// Creation: construct, StartFrom and CopyToDialog the tool's model,
// OnInitDialog (the concrete dialog makes its model first unless StartFrom
// gave one), show. When the window goes, the lighting dialog goes with it
// unless the main window is closing (it is then left to the shutdown), and
// the gone handler runs once.
//
// The lighting dialog keeps its remembered place unless this dialog would
// cover it, at the opening or when this dialog moves or grows over it: it
// then steps beside this dialog, on the screen.
class CPlanetDlg : public CPropertyDlg {
    Q_OBJECT
public:
    ~CPlanetDlg() override;

    // The member fields from a model of the dialog's type; false and
    // nothing copied for another type.
    virtual bool CopyToDialog(const CPlanetModel& model) = 0;
    // Commits the controls, then copies the member fields into the model
    // even when the commit failed (the fields a refusal did not reach keep
    // what they held). False when the commit failed or for another type.
    virtual bool CopyFromDialog(CPlanetModel& model) = 0;

    // The base initialisation, run by the concrete dialog after it has made
    // its model: the property dialog's (which renders the first preview),
    // then the lighting dialog.
    void OnInitDialog() override;
    void CreatePreview() override;
    void OnDefaultProperties();
    // Before OnInitDialog: the dialog's own model starts as a copy of the
    // tool's instead of a new one. What a model makes once and Prepare never
    // redraws (the Earth's cloud distortion) is then the tool's, so the
    // preview is the planet a placement from its seed draws.
    void StartFrom(const CPlanetModel& toolModel) { m_pModel = toolModel.Clone(); }

    CPlanetModel* Model() const { return m_pModel.get(); }
    // The lighting dialog this dialog opened, null once it is gone.
    CLightingDlg* LightingDlg() const;
    void SetGoneHandler(std::function<void()> handler) { m_onGone = std::move(handler); }
    // Asked when the window goes: true while the main window is closing.
    void SetFrameClosingQuery(std::function<bool()> query) { m_frameClosing = std::move(query); }

protected:
    CPlanetDlg(QWidget* parent, const char* caption, int previewHeight);

    void OnWindowGone() override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // After "Default properties": the swatches and the spin positions from
    // the new member fields.
    virtual void SyncControls() = 0;
    // The model StartFrom gave when it is a Model, else a new one.
    template <class Model>
    void MakeModel()
    {
        if (!dynamic_cast<Model*>(m_pModel.get()))
            m_pModel = std::make_unique<Model>();
    }

    // The layout the concrete dialogs fill, right of the preview.
    QGridLayout& Fields() const { return *m_pFields; }
    // A labelled edit field with its spin button at row of grid.
    void AddSpinField(QGridLayout& grid, int row, const char* label, int editId, int spinId, CSpinField& field);
    QCheckBox* AddCheck(QGridLayout& grid, int row, const char* label, int boxId);
    // A colour button with its swatch beside it; the button chooses into colour.
    CColorSwatch* AddColorButton(QGridLayout& grid, int row, const char* label, int buttonId, int swatchId,
                                 std::uint32_t& colour);

    // The commit shared by the concrete dialogs' CopyFromDialog.
    template <class Model, class Fields>
    bool CommitInto(CPlanetModel& model, const Fields& fields)
    {
        auto* own = dynamic_cast<Model*>(&model);
        if (!own)
            return false;
        const bool committed = UpdateData(true);
        TakePlanet(fields, *own);
        return committed;
    }
    template <class Model, class Fields>
    bool ShowFrom(const CPlanetModel& model, Fields& fields)
    {
        auto* own = dynamic_cast<const Model*>(&model);
        if (own)
            ShowPlanet(*own, fields);
        return own != nullptr;
    }

    std::unique_ptr<CPlanetModel> m_pModel;

private:
    // The colour chooser for colour; only a confirmed choice changes the
    // colour and the swatch and refreshes the preview.
    void ChooseInto(std::uint32_t& colour, CColorSwatch* swatch);
    // Moves the lighting dialog beside this one when they overlap.
    void KeepLightingClear();

    QWidget* m_pPreviewFrame = nullptr;  // stands in the layout until the pane replaces it
    QGridLayout* m_pFields = nullptr;
    QPointer<CLightingDlg> m_pLightingDlg;
    std::function<void()> m_onGone;
    std::function<bool()> m_frameClosing;
    bool m_bGone = false;
};
