#pragma once

#include <QTimer>
#include <QWidget>

class QLineEdit;

// An up-down control: two arrow halves beside an edit field. A press on a
// half, a held press (auto-repeat) or the mouse wheel asks to move the
// position by one step toward that end: DeltaPos is emitted with the
// position before the move and the change, then the control moves itself,
// kept within its range (or wrapped round, with wrap on).
//
// The range runs from lower (the down arrow's end) to upper (the up arrow's
// end); lower may be the larger, so that the up arrow lowers the position.
// With a buddy the control shows its position as an integer in the buddy's
// text and starts each step from the number the buddy holds.
class CSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit CSpinButton(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    int Lower() const { return m_nLower; }
    int Upper() const { return m_nUpper; }
    // Kept within the range.
    void SetPos(int position);
    int Pos() const { return m_nPos; }
    void SetWrap(bool wrap) { m_bWrap = wrap; }
    void SetBuddyInteger(QLineEdit* buddy) { m_pBuddy = buddy; }
    // The Up and Down keys in field step the control, as its arrows do, so
    // a value can be stepped without leaving the keyboard.
    void TakeArrowKeysOf(QWidget* field);

    // One step toward the upper end (up is true) or the lower end, as a
    // click on that arrow does.
    void Step(bool up);

    QSize sizeHint() const override;

signals:
    void DeltaPos(int position, int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Clamp(int position) const;
    void Repeat();

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    bool m_bWrap = false;
    QLineEdit* m_pBuddy = nullptr;
    QTimer m_repeat;
    int m_nHeld = 0;  // +1 the up half is held, -1 the down half, 0 none
};
