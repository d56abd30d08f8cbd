#pragma once

#include <QDialog>
#include <QPointer>

class CPolarView;
class QSlider;

// The "Lighting" dialog: where the sun stands (orientation, shown on the
// polar view, and elevation) and how strongly it shines. The sliders change
// the light settings at once, for every planet rendered afterwards, and ask
// the owner (the planet dialog that opened it) for a preview one preview
// delay after the last move; a slider never renders by itself.
//
// A caption without a system menu or close box; Enter and Escape close it,
// and the object deletes itself afterwards. Its position is remembered
// under "Lighting".
class CLightingDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIntensityId = 1043, kPolarViewId = 1044, kOrientationId = 1045, kElevationId = 1048;

    explicit CLightingDlg(QWidget* parent);
    ~CLightingDlg() override;

    // The remembered position, the sliders from the light settings, the polar view.
    void OnInitDialog();
    void SetOwner(QObject* owner) { m_pOwner = owner; }

    QSlider* Slider(int id) const;
    CPolarView* PolarView() const { return m_pPolarView; }

public slots:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnSlider(int id, int position);
    void DestroyWindow();

    QSlider* m_pElevation = nullptr;
    QSlider* m_pOrientation = nullptr;
    QSlider* m_pIntensity = nullptr;
    CPolarView* m_pPolarView = nullptr;
    QPointer<QObject> m_pOwner;
    bool m_bWindowDestroyed = false;
};
