/*
 * Moves numbers and choices between a dialog's variables and its controls. The registration
 * methods append one CField each, holding a control id and a pointer to the caller's variable;
 * Display and Commit then walk that list in the order of registration. Display formats each value
 * into its control. Commit passes each field to CommitField, where numeric text goes through a
 * parser and then Store, which writes the variable, checks the range and yields the message for a
 * refusal. The parsers share CNumberText, which cuts the text to length and applies the rules on
 * blanks and zero.
 */
#include "dialogs/DataExchange.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "dialogs/DialogControls.h"

namespace {

const char kNotReal[] = "Please enter a number.";
const char kNotInt[] = "Please enter an integer.";
const char kNotUnsigned[] = "Please enter a positive integer.";
const char kRealOutOfRange[] = "Please enter a number between %1 and %2.";
const char kIntOutOfRange[] = "Please enter an integer between %1 and %2.";

template <typename T>
std::string ToChars(T value)
{
    // The longest 64-bit integer takes 20 characters, so the conversion cannot run out of room and
    // its error code is not looked at.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string FillIn(const char* pattern, const std::string& first, const std::string& second)
{
    std::string text(pattern);
    // The pattern must hold both marks: find would otherwise give npos and replace would throw.
    // The inserted numbers contain no '%', so the second search cannot hit the first value.
    text.replace(text.find("%1"), 2, first);
    text.replace(text.find("%2"), 2, second);
    return text;
}

// The first count characters of UTF-8 text: a character is cut off whole.
std::string_view FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. With count 2, "aéb"
        // is cut at byte 3, where the third character starts, which leaves "aé" whole.
        bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && seen++ == count)
            break;
    }
    return text.substr(0, i);
}

std::size_t SkipBlanks(std::string_view text, std::size_t i)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}

// Where the number starts, after the leading blanks. The text as a commit sees it.
struct CNumberText {
    // Declared before start because members are initialised in this order and start is computed
    // from text. It is a view, so the caller's string must outlive this object.
    std::string_view text;
    std::size_t start;

    explicit CNumberText(std::string_view whole)
        : text(FirstCharacters(whole, kMaxExchangeChars)), start(SkipBlanks(text, 0))
    {
    }
    char First() const { return start < text.size() ? text[start] : '\0'; }
    // The number ended at end: only blanks may follow, and 0 needs a leading '0'.
    bool Complete(std::size_t end, bool zero) const
    {
        // For "-0" the first character is '-', so a zero result is refused. For "12 x" the blank
        // is skipped but the 'x' keeps the end from being reached.
        return SkipBlanks(text, end) == text.size() && (!zero || First() == '0');
    }
};

locale_t CLocale()
{
    // Made on the first call and kept for the life of the program, so callers must not free it.
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view whole)
{
    CNumberText number(whole);
    std::size_t start = number.start;
    // from_chars takes a minus but no plus; a sign is followed by a digit.
    if (number.First() == '+')
        ++start;
    // Refuses empty text and a lone "+", and also "++5" and "+-5". Without the last test
    // from_chars would be handed "-5" and accept it.
    if (start == number.text.size() || number.text[start] == '+' || (start > number.start && number.text[start] == '-'))
        return std::nullopt;
    T value{};
    const char* begin = number.text.data() + start;
    auto [end, error] = std::from_chars(begin, number.text.data() + number.text.size(), value);
    // An error covers both text without digits and a value too large for T, such as 3000000000 for
    // an int. For an unsigned T, from_chars takes no minus, so "-5" fails here too.
    if (error != std::errc() || !number.Complete(std::size_t(end - number.text.data()), value == 0))
        return std::nullopt;
    return value;
}

std::string FormatBound(double bound)
{
    return FormatExchangeReal(bound);
}

std::string FormatBound(float bound)
{
    // Same 6 digits as the field itself, so a bound of 0.1f reads "0.1" in the message.
    return FormatExchangeFloat(bound);
}

std::string FormatBound(long bound)
{
    return ToChars(bound);
}

std::string FormatBound(unsigned long bound)
{
    return ToChars(bound);
}

// A number that parsed goes into the member even when its range then rejects
// it; one that did not leaves the member as it was.
template <typename T, typename Bound>
std::optional<std::string> Store(std::optional<T> value, T& member, const char* refusal, bool ranged, Bound minimum,
                                 Bound maximum, const char* outOfRange)
{
    if (!value)
        return refusal;
    member = *value;
    // Both bounds are allowed values. With the range 1 to 10, typing 12 stores 12 and returns
    // "Please enter an integer between 1 and 10."
    if (ranged && (*value < minimum || *value > maximum))
        return FillIn(outOfRange, FormatBound(minimum), FormatBound(maximum));
    return std::nullopt;
}

}  // namespace

std::string FormatExchangeReal(double value)
{
    char text[64];
    // Fifteen digits hide binary rounding: the sum 0.1 + 0.2 shows as "0.3". The longest result,
    // with sign and exponent, fits easily in the buffer.
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr);
}

std::string FormatExchangeInt(int value)
{
    return ToChars(value);
}

std::string FormatExchangeUnsigned(unsigned value)
{
    return ToChars(value);
}

std::string FormatExchangeFloat(float value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr);
}

std::optional<float> ParseExchangeFloat(std::string_view text)
{
    std::optional<double> value = ParseExchangeReal(text);
    // The text may fit a double but not a float: "1e39" parses, becomes infinite when narrowed and
    // is refused here.
    if (!value || !std::isfinite(float(*value)))
        return std::nullopt;
    return float(*value);
}

std::optional<double> ParseExchangeReal(std::string_view whole)
{
    CNumberText number(whole);
    // strtod would skip other white space too (a line feed, a form feed).
    bool otherSpace = std::string_view("\n\v\f\r").find(number.First()) != std::string_view::npos;
    if (number.start == number.text.size() || otherSpace)
        return std::nullopt;
    // strtod_l needs a terminating null, which a view cut at the character limit does not have,
    // hence the copy.
    std::string digits(number.text.substr(number.start));
    char* end = nullptr;
    double value = strtod_l(digits.c_str(), &end, CLocale());
    if (end == digits.c_str() || !std::isfinite(value))
        return std::nullopt;
    // end points into the copy, so the start is added back to get a position in number.text. In "
    // 2.5 " the start is 2 and 3 characters are read, giving 5, after which only a blank follows.
    if (!number.Complete(number.start + std::size_t(end - digits.c_str()), value == 0))
        return std::nullopt;
    return value;
}

std::optional<int> ParseExchangeInt(std::string_view text)
{
    return ParseInteger<int>(text);
}

std::optional<unsigned> ParseExchangeUnsigned(std::string_view text)
{
    return ParseInteger<unsigned>(text);
}

CDataExchange& CDataExchange::Real(int editId, double& field)
{
    // The address is kept, not the value, so Display shows what the variable holds at that moment.
    m_fields.push_back(CField{.kind = FieldKind::kReal, .id = editId, .real = &field});
    return *this;
}

CDataExchange& CDataExchange::Real(int editId, double& field, double minimum, double maximum)
{
    Real(editId, field);
    // back() is the entry that the call above has just appended, so that call must come first.
    m_fields.back().ranged = true;
    m_fields.back().realMin = minimum;
    m_fields.back().realMax = maximum;
    return *this;
}

CDataExchange& CDataExchange::Float(int editId, float& field)
{
    m_fields.push_back(CField{.kind = FieldKind::kFloat, .id = editId, .single = &field});
    return *this;
}

CDataExchange& CDataExchange::Float(int editId, float& field, double minimum, double maximum)
{
    Float(editId, field);
    m_fields.back().ranged = true;
    // Kept as doubles in the fields shared with Real; CommitField narrows them to float.
    m_fields.back().realMin = minimum;
    m_fields.back().realMax = maximum;
    return *this;
}

CDataExchange& CDataExchange::Int(int editId, int& field)
{
    m_fields.push_back(CField{.kind = FieldKind::kInt, .id = editId, .integer = &field});
    return *this;
}

CDataExchange& CDataExchange::Int(int editId, int& field, long minimum, long maximum)
{
    Int(editId, field);
    m_fields.back().ranged = true;
    m_fields.back().intMin = minimum;
    m_fields.back().intMax = maximum;
    return *this;
}

CDataExchange& CDataExchange::Unsigned(int editId, unsigned& field)
{
    m_fields.push_back(CField{.kind = FieldKind::kUnsigned, .id = editId, .natural = &field});
    return *this;
}

CDataExchange& CDataExchange::Unsigned(int editId, unsigned& field, unsigned long minimum, unsigned long maximum)
{
    Unsigned(editId, field);
    m_fields.back().ranged = true;
    m_fields.back().unsignedMin = minimum;
    m_fields.back().unsignedMax = maximum;
    return *this;
}

CDataExchange& CDataExchange::Check(int boxId, int& field)
{
    m_fields.push_back(CField{.kind = FieldKind::kCheck, .id = boxId, .integer = &field});
    return *this;
}

CDataExchange& CDataExchange::Choice(int listId, int& field)
{
    m_fields.push_back(CField{.kind = FieldKind::kChoice, .id = listId, .integer = &field});
    return *this;
}

CDataExchange& CDataExchange::Radio(int firstId, int& field)
{
    m_fields.push_back(CField{.kind = FieldKind::kRadio, .id = firstId, .integer = &field});
    return *this;
}

void CDataExchange::Display(CDialogControls& controls) const
{
    for (const CField& field : m_fields) {
        switch (field.kind) {
        case FieldKind::kReal:
            controls.SetFieldText(field.id, FormatExchangeReal(*field.real));
            break;
        case FieldKind::kFloat:
            controls.SetFieldText(field.id, FormatExchangeFloat(*field.single));
            break;
        case FieldKind::kInt:
            controls.SetFieldText(field.id, FormatExchangeInt(*field.integer));
            break;
        case FieldKind::kUnsigned:
            controls.SetFieldText(field.id, FormatExchangeUnsigned(*field.natural));
            break;
        case FieldKind::kCheck:
            // A value outside the three states is shown as clear, but the variable itself is left
            // alone until a commit.
            controls.SetCheck(field.id, *field.integer >= 0 && *field.integer <= 2 ? *field.integer : 0);
            break;
        case FieldKind::kChoice:
            controls.SetChoice(field.id, *field.integer);
            break;
        case FieldKind::kRadio:
            controls.SetRadio(field.id, *field.integer);
            break;
        }
    }
}

std::optional<CExchangeFailure> CDataExchange::Commit(CDialogControls& controls) const
{
    for (const CField& field : m_fields) {
        // Text that CommitField returns means refusal, and an empty optional means the walk goes
        // on.
        if (std::optional<std::string> message = CommitField(field, controls))
            return CExchangeFailure{field.id, std::move(*message)};
    }
    return std::nullopt;
}

std::optional<std::string> CDataExchange::CommitField(const CField& field, CDialogControls& controls) const
{
    // The kind decides which pointer of the field is set, so each case may follow only its own.
    switch (field.kind) {
    case FieldKind::kReal:
        // The string from GetFieldText is a temporary that lasts to the end of this statement; the
        // parser returns a number, not a view into it.
        return Store(ParseExchangeReal(controls.GetFieldText(field.id)), *field.real, kNotReal, field.ranged,
                     field.realMin, field.realMax, kRealOutOfRange);
    case FieldKind::kFloat:
        // The bounds are narrowed like the value. As a float, 0.1 is slightly above the double
        // 0.1, so a typed 0.1 would otherwise fail a maximum of 0.1.
        return Store(ParseExchangeFloat(controls.GetFieldText(field.id)), *field.single, kNotReal, field.ranged,
                     float(field.realMin), float(field.realMax), kRealOutOfRange);
    case FieldKind::kInt:
        return Store(ParseExchangeInt(controls.GetFieldText(field.id)), *field.integer, kNotInt, field.ranged,
                     field.intMin, field.intMax, kIntOutOfRange);
    case FieldKind::kUnsigned:
        return Store(ParseExchangeUnsigned(controls.GetFieldText(field.id)), *field.natural, kNotUnsigned,
                     field.ranged, field.unsignedMin, field.unsignedMax, kIntOutOfRange);
    // Boxes, lists and radio groups have no text to parse and no range, so these cases cannot
    // refuse, and -1 for no selection is stored as it comes.
    case FieldKind::kCheck:
        *field.integer = controls.GetCheck(field.id);
        break;
    case FieldKind::kChoice:
        *field.integer = controls.GetChoice(field.id);
        break;
    case FieldKind::kRadio:
        *field.integer = controls.GetRadio(field.id);
        break;
    }
    return std::nullopt;
}
