#pragma once

#include <QDialog>
#include <QEvent>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogControls.h"
#include "dialogs/SpinFieldHost.h"

class CPreviewWnd;
class CSpinButton;
class CSpinField;
class QLineEdit;

// The private messages of the properties dialogs, posted to the dialog as
// events of type PreviewEventType(...): render the preview now (ignored in
// manual mode), or after the preview delay.
constexpr int WM_PREVIEW_NOW = 0x0500;
constexpr int WM_PREVIEW_LATER = 0x0501;
constexpr QEvent::Type PreviewEventType(int message)
{
    return QEvent::Type(QEvent::User + message);
}
void PostPreviewMessage(QObject* dialog, int message);

// The base of every properties dialog: a modeless tool window beside the
// main window, with a preview pane, the preview timer, and its controls
// known by id to the data exchange and the spin fields.
//
// Lifetime: Enter, Escape and the close box destroy the window (nothing is
// committed) and the object deletes itself afterwards; deleting the object
// destroys the window first. Destroying the window saves its position under
// the caption's section, deletes the preview pane and stops the timer.
class CPropertyDlg : public QDialog, public CDialogControls, public CSpinFieldHost {
    Q_OBJECT
public:
    // parent is the main window; the dialog stays beside it.
    explicit CPropertyDlg(QWidget* parent);
    ~CPropertyDlg() override;

    // The dialog's initialisation, after its controls exist and its member
    // fields are set: fields into the controls, placement beside the main
    // window, the remembered position, the preview pane, the preview delay.
    virtual void OnInitDialog();

    // Starts (or restarts) the one-shot preview timer; nothing in manual mode.
    void SchedulePreview() override;
    virtual void CreatePreview();

    // save true: the controls into the member fields in exchange order; a
    // refusal shows its message, gives that field the focus with its text
    // selected, and gives false. save false: the fields into the controls.
    bool UpdateData(bool save);

    // The control with the id, or null.
    QWidget* Control(int id) const { return m_controls.value(id); }
    CPreviewWnd* Preview() const { return m_pPreview; }
    int PreviewDelay() const { return m_nPreviewDelay; }
    bool TimerRunning() const { return m_bTimerRunning; }
    // Keeps the dialog from taking input while a preview renders; the focus
    // and the selection of the field that had it come back afterwards.
    void SetInputEnabled(bool enabled);

    // CDialogControls and CSpinFieldHost, by control id.
    std::string GetFieldText(int id) override;
    void SetFieldText(int id, const std::string& text) override;
    int GetCheck(int id) override;
    void SetCheck(int id, int state) override;
    int GetChoice(int id) override;
    void SetChoice(int id, int index) override;
    void SetSpinRange(int spinId, int lower, int upper) override;
    void SetSpinPos(int spinId, int position) override;

    // Where a dialog of size goes beside main (frame rectangles, screen
    // coordinates) on a screen whose free area is screen.
    static QPoint PlaceBeside(const QRect& main, QSize size, const QRect& screen);

public slots:
    void done(int result) override;

protected:
    void AddControl(int id, QWidget* control);
    // The edit field's changes and the spin's notifications go to field.
    void BindSpinField(CSpinField& field, QLineEdit* edit, CSpinButton* spin);
    // A size in dialog units in this dialog's font, as pixels.
    QSize DialogUnits(int x, int y) const;
    // pane takes the place of the preview frame (control 1046) in the
    // layout and as the control; frame is deleted. Then its buffer is made.
    void InstallPreview(QWidget*& frame, CPreviewWnd* pane);
    // Called once the window is gone, before the object deletes itself.
    virtual void OnWindowGone() {}
    // Saves the position, deletes the pane and stops the timer; once.
    void DestroyWindow();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    CDataExchange m_exchange;
    CPreviewWnd* m_pPreview = nullptr;  // owned; null until initialised and after the window is gone
    bool m_bTimerRunning = false;
    int m_nPreviewDelay = 1;            // seconds; 0 or less: the preview renders on a click only

private:
    void OnTimer();

    QMap<int, QWidget*> m_controls;
    QTimer m_timer;
    bool m_bWindowDestroyed = false;
    QPointer<QWidget> m_pRefocus;  // the field to give the focus back to after a preview
    int m_nRefocusStart = -1, m_nRefocusLength = 0, m_nRefocusCursor = 0;
};
