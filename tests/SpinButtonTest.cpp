// The up-down control: notifications before each step, the range in either
// direction, and the integer mode that writes into its buddy field.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "dialogs/SpinButton.h"

TEST(SpinButton, NotifiesEachStepThenMovesWithinItsRange)
{
    CSpinButton spin;
    spin.SetRange(100, 0);  // the real fields' way round: up lowers the position
    spin.SetPos(1);
    QSignalSpy deltas(&spin, &CSpinButton::DeltaPos);
    spin.Step(true);
    spin.Step(true);
    spin.Step(false);
    ASSERT_EQ(deltas.size(), 3);
    EXPECT_EQ(deltas[0], (QList<QVariant>{1, -1}));
    EXPECT_EQ(deltas[1], (QList<QVariant>{0, -1}));  // at the end: asked, not moved
    EXPECT_EQ(deltas[2], (QList<QVariant>{0, 1}));
    EXPECT_EQ(spin.Pos(), 1);
    spin.SetPos(500);
    EXPECT_EQ(spin.Pos(), 100);
}

TEST(SpinButton, AnIntegerSpinWritesItsBuddyAndWrapsWhereAsked)
{
    QLineEdit buddy;
    CSpinButton spin;
    spin.SetBuddyInteger(&buddy);
    spin.SetRange(0, 100);
    spin.SetPos(7);
    EXPECT_EQ(buddy.text(), "7");
    buddy.setText("42");  // typed: the next step starts from it
    spin.Step(true);
    EXPECT_EQ(buddy.text(), "43");
    struct Case {
        bool wrap;
        int from;
        bool up;
        const char* expected;
    };
    for (Case c : {Case{false, 100, true, "100"}, Case{true, 100, true, "0"}, Case{true, 0, false, "100"},
                   Case{false, 0, false, "0"}}) {
        spin.SetWrap(c.wrap);
        spin.SetPos(c.from);
        spin.Step(c.up);
        EXPECT_EQ(buddy.text(), c.expected) << c.wrap << " " << c.from;
    }
}

TEST(SpinButton, TheFieldsArrowKeysStepIt)
{
    QLineEdit field;
    CSpinButton spin;
    spin.TakeArrowKeysOf(&field);
    spin.SetRange(100, 0);
    spin.SetPos(50);
    QSignalSpy deltas(&spin, &CSpinButton::DeltaPos);
    QTest::keyClick(&field, Qt::Key_Up);
    QTest::keyClick(&field, Qt::Key_Down);
    QTest::keyClick(&field, Qt::Key_Down);
    QTest::keyClick(&field, Qt::Key_A);  // other keys are the field's
    ASSERT_EQ(deltas.size(), 3);
    EXPECT_EQ(deltas[0], (QList<QVariant>{50, -1}));
    EXPECT_EQ(spin.Pos(), 51);
    EXPECT_EQ(field.text(), "a");
}
