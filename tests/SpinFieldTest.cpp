#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dialogs/SpinField.h"
#include "dialogs/SpinFieldHost.h"

namespace {

constexpr int kEdit = 1000, kSpin = 1009;

// One edit field and its up-down control, behaving as the platform's do: a
// text set by the program reaches the field's change handler at once, and an
// arrow click notifies the field and then moves the control within its range.
class CSpinDialog : public CSpinFieldHost {
public:
    CSpinField field;
    std::string text;
    int lower = 0, upper = 0, position = 0;
    int previews = 0, positionsSet = 0;

    CSpinDialog(double maximum, double value)
    {
        field.Init(kEdit, kSpin, 0, maximum);
        field.SetRangePos(*this, value);
    }

    void SetSpinRange(int id, int low, int up) override
    {
        EXPECT_EQ(id, kSpin);
        lower = low;
        upper = up;
    }
    void SetSpinPos(int id, int p) override
    {
        EXPECT_EQ(id, kSpin);
        position = std::clamp(p, std::min(lower, upper), std::max(lower, upper));
        ++positionsSet;
    }
    void SetFieldText(int id, const std::string& t) override
    {
        EXPECT_EQ(id, kEdit);
        text = t;
        field.OnChange(*this, text);
    }
    void SchedulePreview() override { ++previews; }

    // The up arrow moves toward the upper end, position 0.
    void Click(bool up)
    {
        int delta = up ? -1 : 1;
        field.OnDeltaPos(*this, position, delta);
        position = std::clamp(position + delta, std::min(lower, upper), std::max(lower, upper));
    }
    void Type(const std::string& t)
    {
        text = t;
        field.OnChange(*this, text);
    }
};

}  // namespace

TEST(SpinField, EachMaximumStepsByAHundredthOfItOrByOne)
{
    struct Case {
        double maximum;
        int steps;
        const char* oneUp;
    };
    for (Case c : {Case{1, 100, " 0.01"}, Case{4, 100, " 0.04"}, Case{8, 100, " 0.08"}, Case{10, 100, " 0.10"},
                   Case{64, 100, " 0.64"}, Case{359, 359, " 1.00"}}) {
        CSpinDialog dialog(c.maximum, 0);
        EXPECT_EQ(dialog.lower, c.steps) << c.maximum;
        EXPECT_EQ(dialog.upper, 0);
        EXPECT_EQ(dialog.position, c.steps);
        dialog.Click(true);
        EXPECT_EQ(dialog.text, c.oneUp) << c.maximum;
        dialog.Click(true);
        dialog.Click(false);
        EXPECT_EQ(dialog.text, c.oneUp) << c.maximum;
    }
}

TEST(SpinField, ArrowsRewriteTheFieldWithinTheBounds)
{
    CSpinDialog unit(1, 0.80);
    unit.Click(true);
    EXPECT_EQ(unit.text, " 0.81");
    EXPECT_EQ(unit.previews, 2);  // the click and the text it writes each restart the delay
    EXPECT_EQ(unit.positionsSet, 1);  // only SetRangePos: the field's own text change leaves the spin alone
    for (int i = 0; i < 30; ++i)
        unit.Click(true);
    EXPECT_EQ(unit.text, " 1.00");

    CSpinDialog atZero(1, 0);
    atZero.Click(false);
    EXPECT_EQ(atZero.text, " 0.00");

    CSpinDialog rotation(359, 359);
    rotation.Click(true);
    EXPECT_EQ(rotation.text, "359.00");
    rotation.Click(false);
    EXPECT_EQ(rotation.text, "358.00");
}

TEST(SpinField, TypedNumbersMoveTheSpinUnclamped)
{
    struct Case {
        double maximum;
        const char* text;
        int position;
    };
    // position = steps - trunc(value * scale), then kept within the range.
    for (Case c : {Case{1, "0.8", 20}, Case{1, "0.29", 72}, Case{10, "2.5", 75}, Case{10, " 2.5abc", 75},
                   Case{359, "400", 0}, Case{359, "359", 0}, Case{359, "1", 358}, Case{1, "-0.5", 100},
                   Case{1, "abc", 100}, Case{1, "0,9", 100}, Case{1, "1e999", 0}, Case{1, "-1e999", 100},
                   Case{1, "nan", 100}}) {
        CSpinDialog dialog(c.maximum, 0.5);
        dialog.Type(c.text);
        EXPECT_EQ(dialog.position, c.position) << c.text;
        EXPECT_EQ(dialog.text, c.text);
        EXPECT_EQ(dialog.previews, 1) << c.text;
    }
}

TEST(SpinField, AnEmptyFieldOrOneNotYetSetUpChangesNothing)
{
    CSpinDialog dialog(1, 0.5);
    dialog.Type("");
    EXPECT_EQ(dialog.position, 50);
    EXPECT_EQ(dialog.previews, 0);

    CSpinDialog fresh(1, 0.5);
    fresh.field = CSpinField();
    fresh.Type("0.1");
    fresh.Click(true);
    EXPECT_EQ(fresh.position, 49);  // the control moved itself; the field did not act
    EXPECT_EQ(fresh.text, "0.1");
    EXPECT_EQ(fresh.previews, 0);
}

TEST(SpinField, DefaultPropertiesResetOnlyThePosition)
{
    CSpinDialog dialog(10, 2.5);
    dialog.field.SetPos(dialog, 7.5);
    EXPECT_EQ(dialog.position, 25);
    EXPECT_EQ(dialog.text, "");
    EXPECT_EQ(dialog.previews, 0);
}
