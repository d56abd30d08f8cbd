#pragma once

#include <string_view>

class CSpinFieldHost;

// One real-valued edit field with a spin button beside it. The spin control
// does not write into the field: this object maps its positions to values.
// The range runs from steps at the lower end to 0 at the upper end, so the up
// arrow lowers the position and raises the value; an arrow click rewrites the
// field with two decimals, a typed value moves the spin. The window side
// (the up-down control and its notifications) stays with the dialog.
class CSpinField {
public:
    // Bounds of the value shown; steps = max(100, trunc(maximum - minimum)),
    // scale = steps / maximum. The minimum is 0 for every field of the program.
    void Init(int editId, int spinId, double minimum, double maximum);

    // Sets the spin's range and its position from value; once, after the
    // dialog's first transfer into its controls.
    void SetRangePos(CSpinFieldHost& host, double value) const;
    // Sets the position from value, as after "Default properties".
    void SetPos(CSpinFieldHost& host, double value) const;

    // The spin control at position asks to move by delta: the field shows the
    // value of the new position, clamped to the bounds, as "%5.2f", and a
    // preview is scheduled. The control then moves itself.
    void OnDeltaPos(CSpinFieldHost& host, int position, int delta);
    // The field's text changed to text. Empty text does nothing; otherwise the
    // spin follows the text's leading number (0 when there is none; not
    // clamped: the commit checks the range), unless the change came from
    // OnDeltaPos, and a preview is scheduled. Changes before Init do nothing.
    void OnChange(CSpinFieldHost& host, std::string_view text);

    // steps - trunc(value * scale), kept within 0..steps as the control keeps it.
    int Position(double value) const;
    int Steps() const { return m_nSteps; }

private:
    int m_nEditId = 0;
    int m_nSpinId = 0;
    double m_dScale = 0;     // spin steps per unit of value
    double m_dMaximum = 0;
    double m_dMinimum = 0;
    int m_nSteps = 0;
    bool m_bBusy = false;    // inside OnDeltaPos, whose own text change must not move the spin
    bool m_bInitialised = false;
};
