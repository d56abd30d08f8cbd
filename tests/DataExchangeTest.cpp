/*
 * Exercises the path between dialog fields and variables: numbers are formatted for display, typed
 * text is parsed back, and a CDataExchange runs both for a list of bound fields. Display copies
 * variables to the controls; Commit reads the controls in the order they were bound and stops at
 * the first field it refuses, returning that control and a message. An in-memory table stands in
 * for the controls and logs each read, which makes that order visible. The last test repeats
 * formatting and parsing under a decimal-comma locale, where output must still use a point.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogControls.h"
#include "dialogs/SpinField.h"
#include "dialogs/SpinFieldHost.h"

namespace {

// A dialog's controls as a table; remembers which fields a commit read.
class CTableControls : public CDialogControls {
public:
    // Both maps are read with operator[], so a control that was never filled in yields an empty
    // text or check state 0 instead of an error.
    std::map<int, std::string> texts;
    std::map<int, int> checks;
    std::vector<int> read;

    std::string GetFieldText(int id) override
    {
        read.push_back(id);
        return texts[id];
    }
    void SetFieldText(int id, const std::string& text) override { texts[id] = text; }
    int GetCheck(int id) override
    {
        read.push_back(id);
        return checks[id];
    }
    void SetCheck(int id, int state) override { checks[id] = state; }
};

// Reference formatter for the real-number tests. It follows the process's LC_NUMERIC setting, so
// it matches the exchange format only while the decimal separator is a point; the locale test
// relies on that difference.
std::string PrintfG15(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", 15, value);
    return text;
}

}  // namespace

TEST(DataExchange, RealsShowAsPrintfShowsThemWithFifteenDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    for (Case c : {Case{2.0, "2"}, Case{0.1, "0.1"}, Case{-0.0, "-0"}, Case{1.0 / 3, "0.333333333333333"},
                   Case{359, "359"}, Case{1e15, "1e+15"}, Case{123456789012345.0, "123456789012345"},
                   Case{1e308, "1e+308"}, Case{5e-324, "4.94065645841247e-324"}, Case{0.0001, "0.0001"},
                   Case{0.00001, "1e-05"}})
        EXPECT_EQ(FormatExchangeReal(c.value), c.text) << c.text;
    // Any finite double, against the C library itself (the tests run in the C locale).
    std::uint64_t bits = 0x9E3779B97F4A7C15u;
    // Each step scrambles all 64 bits with wrapping unsigned arithmetic and copies them into a
    // double, so signs, exponents and subnormals are covered, not just everyday sizes. The fixed
    // seed makes a failure repeatable. Bit patterns that are infinite or NaN are skipped.
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 6364136223846793005u + 1442695040888963407u;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) {
            ASSERT_EQ(FormatExchangeReal(value), PrintfG15(value)) << std::hexfloat << value;
        }
    }
    EXPECT_EQ(FormatExchangeInt(INT_MIN), "-2147483648");
    EXPECT_EQ(FormatExchangeUnsigned(UINT_MAX), "4294967295");
}

TEST(DataExchange, RealTextsFollowTheFieldRules)
{
    const std::string blanks28(28, ' ');
    struct Case {
        // Held as std::string rather than a C string because one row contains an embedded null
        // byte, which must reach the parser and be refused.
        std::string text;
        std::optional<double> value;
    };
    // Blanks and tabs may surround a number, but line breaks may not, even at the front. A zero
    // result is accepted only if the first character after the blanks is the digit 0: "0.0" and
    // "0e-999" pass, while "-0", "+0", ".0" and "1e-999" are refused. In the length rows, "0.5"
    // plus 28 blanks fills exactly 31 characters, so the x after it is ignored; with 27 blanks the
    // x is the 31st and spoils the number.
    const Case cases[] = {
        {"", {}}, {"  \t ", {}}, {"-0", {}}, {"+0", {}}, {".0", {}}, {"0.0", 0.0}, {" 0 ", 0.0}, {"-0.0", {}},
        {"00", 0.0}, {"0e-999", 0.0}, {"\t0.5\t", 0.5}, {"0.5x", {}}, {"0,5", {}}, {"1 2", {}}, {".5", 0.5},
        {"+7", 7.0}, {"-2.25", -2.25}, {"1E3", 1000.0}, {"0x1.8p1", 3.0}, {"0x", {}}, {"\n5", {}}, {"5\n", {}},
        {"5\r", {}}, {std::string("5\0", 2), {}},
        // What strtod reads as no finite number, or loses to zero.
        {"nan", {}}, {"NAN(1)", {}}, {"inf", {}}, {"-Infinity", {}}, {"1e999", {}}, {"-1e999", {}}, {"1e-999", {}},
        {"5e-324", 5e-324},
        // Only 31 characters are read: the 32nd may be anything.
        {"0.5" + blanks28 + "x", 0.5}, {"0.5" + blanks28.substr(1) + "x", {}}, {"0.5" + blanks28 + "\xC3\xA9", 0.5},
        {"0.5" + blanks28.substr(1) + "\xC3\xA9", {}},
        {"12345678901234567890123456789012", 1234567890123456789012345678901.0},
    };
    for (const Case& c : cases) {
        std::optional<double> value = ParseExchangeReal(c.text);
        EXPECT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (value && c.value) {
            EXPECT_EQ(*value, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(DataExchange, IntegerTextsAreDecimalAndMustFit)
{
    struct Case {
        const char* text;
        // Wide enough for both INT_MIN and UINT_MAX, so one table serves both parsers. An empty
        // value means refused.
        std::optional<long long> asInt, asUnsigned;
    };
    const Case cases[] = {
        {"42", 42, 42}, {" -7\t", -7, {}}, {"+5", 5, 5}, {"007", 7, 7}, {"0", 0, 0}, {" 0 ", 0, 0},
        {"-0", {}, {}}, {"+0", {}, {}}, {"", {}, {}}, {"1.5", {}, {}}, {"1e3", {}, {}}, {"0x10", {}, {}},
        {"+-5", {}, {}}, {"- 5", {}, {}}, {"--5", {}, {}}, {"5 5", {}, {}},
        {"2147483647", INT_MAX, INT_MAX}, {"2147483648", {}, 2147483648LL}, {"-2147483648", INT_MIN, {}},
        {"4294967295", {}, UINT_MAX}, {"4294967296", {}, {}}, {"99999999999999999999", {}, {}},
    };
    for (const Case& c : cases) {
        std::optional<int> i = ParseExchangeInt(c.text);
        std::optional<unsigned> u = ParseExchangeUnsigned(c.text);
        // Widened before comparing, so a wrapped result, such as -7 read as 4294967289, could not
        // pass for the expected one.
        EXPECT_EQ(i ? std::optional<long long>(*i) : std::nullopt, c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(u ? std::optional<long long>(*u) : std::nullopt, c.asUnsigned) << '"' << c.text << '"';
    }
}

TEST(DataExchange, CommitReportsTheFieldsMessage)
{
    double real = 1;
    int integer = 1;
    unsigned natural = 1;
    // The bindings share control 1 and three variables. Values left by one row don't matter to the
    // next, as only the outcome and message are checked.
    CDataExchange plainReal, rotation, dropoff, plainInt, streaks, plainUnsigned, delay;
    plainReal.Real(1, real);
    rotation.Real(1, real, 0, 359);
    dropoff.Real(1, real, 0, 10);
    plainInt.Int(1, integer);
    streaks.Int(1, integer, 0, 100);
    plainUnsigned.Unsigned(1, natural);
    delay.Unsigned(1, natural, 1, 10);
    struct Case {
        const CDataExchange& exchange;
        const char* text;
        const char* message;  // empty: accepted
    };
    // The wording depends on the type and on whether limits were given, and limits are inclusive:
    // 359, 100 and 10 pass. An unsigned field without limits asks for a "positive integer" even
    // though its parser accepts 0.
    const Case cases[] = {
        {plainReal, "", "Please enter a number."},
        {plainReal, "-0", "Please enter a number."},
        {plainReal, "1e999", "Please enter a number."},
        {plainReal, "1e300", ""},
        {rotation, "400", "Please enter a number between 0 and 359."},
        {rotation, "359", ""},
        {rotation, "-0.5", "Please enter a number between 0 and 359."},
        {dropoff, "11", "Please enter a number between 0 and 10."},
        {dropoff, "7", ""},
        {plainInt, "1.5", "Please enter an integer."},
        {plainInt, "-3", ""},
        {streaks, "150", "Please enter an integer between 0 and 100."},
        {streaks, "100", ""},
        {plainUnsigned, "-1", "Please enter a positive integer."},
        {plainUnsigned, "abc", "Please enter a positive integer."},
        {delay, "0", "Please enter an integer between 1 and 10."},
        {delay, "11", "Please enter an integer between 1 and 10."},
        {delay, "10", ""},
    };
    for (const Case& c : cases) {
        CTableControls controls;
        controls.texts[1] = c.text;
        std::optional<CExchangeFailure> failure = c.exchange.Commit(controls);
        EXPECT_EQ(failure ? failure->message : "", c.message) << '"' << c.text << '"';
        if (failure) {
            EXPECT_EQ(failure->controlId, 1);
        }
    }
    CDataExchange fractional;
    fractional.Real(1, real, 0.25, 1e20);
    CTableControls controls;
    controls.texts[1] = "0";
    // Limits appear in the message in the same form as field values, so 1e20 is written as 1e+20.
    EXPECT_EQ(fractional.Commit(controls)->message, "Please enter a number between 0.25 and 1e+20.");
}

// The lens flare's order: dropoff, streak number (0 to 100), streak
// intensity, secondary streaks.
struct CFlareFields {
    double dropoff = 1, intensity = 0.5;
    int streaks = 10, secondary = 0;
    CDataExchange exchange;

    CFlareFields()
    {
        exchange.Real(1002, dropoff).Int(1003, streaks, 0, 100).Real(1004, intensity).Check(1037, secondary);
    }
};

TEST(DataExchange, ACommitStopsAtTheFirstRefusal)
{
    struct Case {
        const char* streakText;
        int streaksAfter;  // the rejected value when only the range failed
    };
    // Parsing stores the number before the range is checked. "150" therefore leaves 150 in the
    // variable although it is refused, while "many" never becomes a number and leaves the initial
    // 10.
    for (Case c : {Case{"150", 150}, Case{"many", 10}}) {
        CFlareFields fields;
        CTableControls controls;
        controls.texts = {{1002, "2.5"}, {1003, c.streakText}, {1004, "0.75"}};
        controls.checks[1037] = 1;
        std::optional<CExchangeFailure> failure = fields.exchange.Commit(controls);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->controlId, 1003);
        // Nothing is rolled back: the field before the refused one keeps its new value, and those
        // after it are neither read nor changed.
        EXPECT_EQ(fields.dropoff, 2.5);
        EXPECT_EQ(fields.streaks, c.streaksAfter) << c.streakText;
        EXPECT_EQ(fields.intensity, 0.5);
        EXPECT_EQ(fields.secondary, 0);
        EXPECT_EQ(controls.read, (std::vector<int>{1002, 1003}));
    }
    CFlareFields fields;
    CTableControls controls;
    controls.texts = {{1002, "2.5"}, {1003, "100"}, {1004, "0.75"}};
    // Check states pass through as integers, so the third state, 2, survives and is not reduced to
    // true or false.
    controls.checks[1037] = 2;
    EXPECT_FALSE(fields.exchange.Commit(controls));
    EXPECT_EQ(fields.streaks, 100);
    EXPECT_EQ(fields.intensity, 0.75);
    EXPECT_EQ(fields.secondary, 2);
}

TEST(DataExchange, FieldsShownAndCommittedBackKeepTheirValues)
{
    // These values survive the trip through 15 digits. That isn't so for every double: 1.0 / 3 is
    // shown as 0.333333333333333, which reads back as a different number.
    for (double value : {0.1, 0.8, 0.35, 2.0, 359.0, 1e-3, 123.456, -1.5, 64.0, 0.0, 1e308, -1e308, 5e-324}) {
        CFlareFields fields;
        fields.dropoff = value;
        CTableControls controls;
        fields.exchange.Display(controls);
        // Overwritten so that the original value can only return by way of the displayed text.
        fields.dropoff = 42;
        ASSERT_FALSE(fields.exchange.Commit(controls)) << controls.texts[1002];
        EXPECT_EQ(fields.dropoff, value) << controls.texts[1002];
    }
    CFlareFields fields;
    CTableControls controls;
    // States outside 0 to 2 are shown as unchecked. The table is kept between rounds, so at 3 it
    // still holds the 2 from the round before, and Display has to write the 0.
    for (int stored : {-1, 0, 1, 2, 3}) {
        fields.secondary = stored;
        fields.exchange.Display(controls);
        EXPECT_EQ(controls.checks[1037], stored >= 0 && stored <= 2 ? stored : 0) << stored;
    }
    unsigned delay = 7;
    CDataExchange page;
    page.Unsigned(1034, delay);
    page.Display(controls);
    EXPECT_EQ(controls.texts[1034], "7");
}

namespace {

// The process writes 0.5 as "0,5" while this lives, as the editor does for a
// German user: an installed locale, else one compiled from the system's
// locale sources into a scratch folder. Inactive where neither is possible.
class CScopedCommaLocale {
public:
    // A null name only queries the locale. The answer is copied at once because later setlocale
    // calls may overwrite the buffer it points to.
    CScopedCommaLocale() : m_previous(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
            if ((m_active = std::setlocale(LC_NUMERIC, name) != nullptr))
                return;
        m_active = CompileGerman();
    }
    ~CScopedCommaLocale()
    {
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }
    bool Active() const { return m_active; }

private:
    bool CompileGerman()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "vastaria-locale-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer.
        // m_folder is set right after it succeeds, so the folder is removed even if compiling or
        // loading the locale fails.
        if (!mkdtemp(folder.data()))
            return false;
        m_folder = folder;
        std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >'" + folder + "/log' 2>&1";
        if (std::system(command.c_str()) != 0)
            return false;
        // setlocale reads LOCPATH on each call (newlocale would leak its copy).
        setenv("LOCPATH", folder.c_str(), 1);
        bool loaded = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        unsetenv("LOCPATH");
        return loaded;
    }

    std::string m_previous;
    bool m_active = false;
    std::string m_folder;
};

class CSpinTextHost : public CSpinFieldHost {
public:
    std::string text;
    // Starts at -1 to tell "never set" from a real position.
    int position = -1;
    void SetSpinRange(int, int, int) override {}
    void SetSpinPos(int, int p) override { position = p; }
    void SetFieldText(int, const std::string& t) override { text = t; }
    void SchedulePreview() override {}
};

}  // namespace

TEST(DataExchange, NumbersIgnoreADecimalCommaLocale)
{
    CScopedCommaLocale comma;
    // The skip returns from the test, and the destructor of comma still restores the locale and
    // cleans up.
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma is installed or can be compiled";
    ASSERT_EQ(PrintfG15(0.5), "0,5");  // the C library itself now writes a comma
    EXPECT_EQ(FormatExchangeReal(0.5), "0.5");
    EXPECT_EQ(ParseExchangeReal("0.5"), 0.5);
    EXPECT_FALSE(ParseExchangeReal("0,5"));
    CSpinField spin;
    spin.Init(1000, 1009, 0, 1);
    CSpinTextHost host;
    // The result fits a scale of 100 steps running down from 1: position 20 moved by -1 is 19, and
    // 1 - 0.19 = 0.81. The text carries a leading blank.
    spin.OnDeltaPos(host, 20, -1);
    EXPECT_EQ(host.text, " 0.81");
    spin.OnChange(host, "0.5");
    EXPECT_EQ(host.position, 50);
}
