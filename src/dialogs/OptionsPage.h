#pragma once

#include <QList>
#include <QMap>
#include <QWidget>
#include <cstdint>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogControls.h"

class QLineEdit;
class QRadioButton;
class CColorSwatch;
class CSpinButton;
class QGroupBox;

// A page of the Options sheet: its controls known by id to its data
// exchange. The page shows its member fields in its controls the first time
// it becomes the sheet's current page, and commits them, with the checks,
// when the user leaves it or confirms the sheet. Until it was first shown
// the fields keep what they were given.
class COptionsPage : public QWidget, public CDialogControls {
    Q_OBJECT
public:
    // title is the page's tab text.
    COptionsPage(const QString& title, QWidget* parent = nullptr);

    const QString& Title() const { return m_title; }
    // The page becomes current: its fields go into its controls the first time.
    void OnSetActive();
    // The page is left or the sheet confirmed: false, with the refusal shown
    // and the offending field focused and selected, when a field is refused.
    // A page never shown has nothing to commit.
    bool OnKillActive();
    // OnKillActive in two halves: the commit, and showing its refusal.
    std::optional<CExchangeFailure> Commit();
    void ShowRefusal(const CExchangeFailure& failure);
    bool IsInitialized() const { return m_bInitialized; }

    // The control with the id, or null.
    QWidget* Control(int id) const { return m_controls.value(id); }

    // CDialogControls, by control id.
    std::string GetFieldText(int id) override;
    void SetFieldText(int id, const std::string& text) override;
    int GetCheck(int) override { return 0; }
    void SetCheck(int, int) override {}
    int GetRadio(int firstId) override;
    void SetRadio(int firstId, int index) override;

protected:
    // The page's initialisation, the first time it becomes current: the
    // fields into the controls and the colours into their swatches.
    virtual void OnInitDialog();
    void AddControl(int id, QWidget* control);
    // The buttons of one radio group, the first named by firstId.
    void AddRadioGroup(int firstId, const QList<QRadioButton*>& buttons);
    // An edit field and its spin button, which writes its integer into the
    // field itself, from lower (down arrow's end) to upper; both as controls.
    QLineEdit* AddIntegerSpin(int editId, int spinId, int lower, int upper, bool wrap);
    QSize DialogUnits(int x, int y) const;
    // A group box with a swatch that shows color and a button that lets the
    // user choose it; both as controls. color is a field of the page.
    QGroupBox* AddColorGroup(const QString& title, int swatchId, int buttonId, const QString& buttonText,
                             std::uint32_t& color);

    CDataExchange m_exchange;

private:
    QString m_title;
    QMap<int, QWidget*> m_controls;
    QMap<int, QList<QRadioButton*>> m_radioGroups;
    QList<QPair<CColorSwatch*, std::uint32_t*>> m_swatches;
    bool m_bInitialized = false;
};
