/*
 * Maps an edit field's real value to a whole-number spin position and back. Arrow clicks go from
 * position to value to text in OnDeltaPos; typed text goes from value to position in OnChange.
 * Init must run first, as both directions use the step count and scale it sets.
 */
#include "dialogs/SpinField.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "dialogs/SpinFieldHost.h"
#include "elements/Truncate.h"
#include "host/SettingsStore.h"

namespace {

// "%5.2f" in the C locale: two decimals, right-aligned in five characters.
std::string FormatTwoDecimals(double value)
{
    char digits[400];  // the largest double has 309 digits before the point
    char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr;
    std::string text(digits, end);
    return text.size() < 5 ? std::string(5 - text.size(), ' ') + text : text;
}

}  // namespace

void CSpinField::Init(int editId, int spinId, double minimum, double maximum)
{
    m_nEditId = editId;
    m_nSpinId = spinId;
    m_dMinimum = minimum;
    m_dMaximum = maximum;
    m_nSteps = std::max(100, SaturatingTrunc(maximum - minimum));
    // Needs a maximum other than 0. Bounds 0 and 1 give 100 steps of 0.01; 0 and 359 give 359
    // steps of 1.
    m_dScale = m_nSteps / maximum;
    m_bBusy = false;
    m_bInitialised = true;
}

void CSpinField::SetRangePos(CSpinFieldHost& host, double value) const
{
    // The range goes first, as the control would hold the new position within its old range.
    host.SetSpinRange(m_nSpinId, m_nSteps, 0);
    SetPos(host, value);
}

void CSpinField::SetPos(CSpinFieldHost& host, double value) const
{
    host.SetSpinPos(m_nSpinId, Position(value));
}

void CSpinField::OnDeltaPos(CSpinFieldHost& host, int position, int delta)
{
    if (!m_bInitialised)
        return;
    m_bBusy = true;
    // In double: a held arrow's acceleration may ask for any delta.
    double value = m_dMinimum + (double(m_nSteps) - position - delta) / m_dScale;
    // With 100 steps over 0 to 1, position 75 and delta -1 give (100 - 75 + 1) / 100 = 0.26.
    value = std::min(std::max(value, m_dMinimum), m_dMaximum);
    host.SetFieldText(m_nEditId, FormatTwoDecimals(value));
    host.SchedulePreview();
    m_bBusy = false;
}

void CSpinField::OnChange(CSpinFieldHost& host, std::string_view text)
{
    if (!m_bInitialised || text.empty())
        return;
    if (!m_bBusy)
        SetPos(host, ParseReal(std::string(text)));
    host.SchedulePreview();
}

int CSpinField::Position(double value) const
{
    // Subtracted in long long: the steps less a large negative int would overflow an int.
    long long position = m_nSteps - (long long)SaturatingTrunc(value * m_dScale);
    return int(std::clamp<long long>(position, 0, m_nSteps));
}
