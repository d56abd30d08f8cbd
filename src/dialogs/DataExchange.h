#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDialogControls;

// The texts in which the property dialogs show numbers and the rules by which
// they read them back. None of it depends on the process locale: a user whose
// locale writes a decimal comma still sees and types 0.5.

// "%.*g" with 15 significant digits: 2.0 shows as "2", 0.1 as "0.1".
std::string FormatExchangeReal(double value);
std::string FormatExchangeInt(int value);            // "%d"
std::string FormatExchangeUnsigned(unsigned value);  // "%u"
// Single-precision fields show the 6 digits a float holds: 0.55f as "0.55".
std::string FormatExchangeFloat(float value);

// A field's text as a commit reads it. Only the first kMaxExchangeChars
// characters count. Blanks and tabs may stand before and after the number and
// nothing else may. A result of 0 counts only when the number's first
// character is '0', so "-0" and "+0" are refused while "0.0" and " 0 " pass.
//
// Reals: a number in C library syntax (strtod in the C locale: an optional
// sign, decimals with an optional exponent, or hexadecimal "0x1.8p3"). What
// strtod reads as infinity or NaN ("inf", "nan", "1e999") is refused: a
// renderer cannot work with it. A value too small for a double reads as 0 and
// is refused unless it starts with '0'; subnormal values are kept.
// Integers: decimal with an optional sign; one that does not fit the type is
// refused, as no integer of that type. Unsigned fields refuse a leading minus.
constexpr std::size_t kMaxExchangeChars = 31;
std::optional<double> ParseExchangeReal(std::string_view text);
std::optional<int> ParseExchangeInt(std::string_view text);
std::optional<unsigned> ParseExchangeUnsigned(std::string_view text);
// A real as above, rounded to single precision; refused beyond a float's range.
std::optional<float> ParseExchangeFloat(std::string_view text);

// Why a commit stopped: the control whose text was refused and the message
// for the user. The dialog shows the message in a message box titled
// "Vastaria" with the exclamation icon, gives that field the focus and
// selects its whole text.
struct CExchangeFailure {
    int controlId = 0;
    std::string message;
};

// The data exchange of one dialog: which member field each control shows, in
// the dialog's exchange order, with the range a commit checks. The dialog
// owns the fields, which must outlive this object.
class CDataExchange {
public:
    CDataExchange& Real(int editId, double& field);
    CDataExchange& Real(int editId, double& field, double minimum, double maximum);
    CDataExchange& Int(int editId, int& field);
    CDataExchange& Int(int editId, int& field, long minimum, long maximum);
    CDataExchange& Unsigned(int editId, unsigned& field);
    CDataExchange& Unsigned(int editId, unsigned& field, unsigned long minimum, unsigned long maximum);
    CDataExchange& Float(int editId, float& field);
    CDataExchange& Float(int editId, float& field, double minimum, double maximum);
    // A check box: 0, 1 or 2 (indeterminate); a field outside 0..2 shows as 0.
    CDataExchange& Check(int boxId, int& field);
    // A drop-down list: the selected item's index, -1 for none.
    CDataExchange& Choice(int listId, int& field);
    // A radio group named by its first button: the checked button's index, -1 for none.
    CDataExchange& Radio(int firstId, int& field);

    // Shows every field in its control.
    void Display(CDialogControls& controls) const;
    // Reads the controls into the fields in exchange order and stops at the
    // first refusal, which is returned. The fields before it then hold what
    // was read; a field whose text was refused keeps its value, one that
    // failed its range check holds the rejected value; the fields after it
    // are not read.
    std::optional<CExchangeFailure> Commit(CDialogControls& controls) const;

private:
    enum class FieldKind { kReal, kFloat, kInt, kUnsigned, kCheck, kChoice, kRadio };
    struct CField {
        FieldKind kind;
        int id;
        double* real = nullptr;          // kReal
        float* single = nullptr;         // kFloat
        int* integer = nullptr;          // kInt, kCheck, kChoice, kRadio
        unsigned* natural = nullptr;     // kUnsigned
        bool ranged = false;
        double realMin = 0, realMax = 0;  // kReal, kFloat
        long intMin = 0, intMax = 0;
        unsigned long unsignedMin = 0, unsignedMax = 0;
    };

    std::optional<std::string> CommitField(const CField& field, CDialogControls& controls) const;

    std::vector<CField> m_fields;
};
