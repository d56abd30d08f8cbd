// Field tables: element parameters to the values a dialog shows and back,
// with the conversions the dialogs use, and the commit built from a table.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogControls.h"
#include "dialogs/FieldExchange.h"
#include "tools/ElementField.h"
#include "tools/GasFields.h"
#include "tools/LensFlareFields.h"
#include "tools/NebulaFields.h"
#include "tools/StarFieldFields.h"
#include "tools/StarFields.h"
#include "tools/VortexFields.h"
#include "elements/Cluster.h"
#include "elements/InterstellarGas.h"
#include "elements/LensFlare.h"
#include "elements/Nebula.h"
#include "elements/Star.h"
#include "elements/Vortex.h"

namespace {

class CControlTable : public CDialogControls {
public:
    std::map<int, std::string> texts;
    std::map<int, int> checks;
    std::string GetFieldText(int id) override { return texts[id]; }
    void SetFieldText(int id, const std::string& text) override { texts[id] = text; }
    int GetCheck(int id) override { return checks[id]; }
    void SetCheck(int id, int state) override { checks[id] = state; }
};

// The three conversions of the element dialogs, as their tables give them.
const std::array<CElementParameter, 4> kConvertedParameters = {{
    {.key = "Itensity", .member = ElementMember(&CInterstellarGas::m_dIntensity), .builtin = 0.35,
     .scale = {.offset = 0.2, .toShown = 3.3333333333333335, .fromShown = 0.3}},
    {.key = "AddNoise", .member = ElementMember(&CInterstellarGas::m_bAddNoise), .builtin = 1},
    {.key = "Frequency", .member = ElementMember(&CInterstellarGas::m_dFrequency), .builtin = 8,
     .ranged = true, .maximum = 64},
    {.key = "Color", .member = ElementMember(&CInterstellarGas::m_crColor), .builtin = 0},
}};
const std::array<CElementField, 4> kConvertedFields = {{
    {.parameter = &kConvertedParameters[0], .label = "&Intensity:", .control = FieldControl::kReal,
     .controlId = 1018},
    {.parameter = &kConvertedParameters[1], .label = "&Add", .control = FieldControl::kCheck, .controlId = 1028},
    {.parameter = &kConvertedParameters[2], .label = "&Frequency:", .control = FieldControl::kReal,
     .controlId = 1019},
    {.parameter = &kConvertedParameters[3], .label = "&Color...", .control = FieldControl::kColor,
     .controlId = 1017},
}};

}  // namespace

TEST(ElementField, ConversionsShowAndCommitAsTheDialogsDo)
{
    CInterstellarGas gas;
    gas.m_dIntensity = 0.35;
    gas.m_bAddNoise = true;
    gas.m_dFrequency = 12.5;
    gas.m_crColor = 0x123456;
    std::array<CShownValue, 4> shown;
    ShowElementFields(kConvertedFields, gas, shown);
    EXPECT_DOUBLE_EQ(shown[0].real, 0.5);
    EXPECT_EQ(shown[1].integer, 1);
    EXPECT_EQ(shown[2].real, 12.5);
    EXPECT_EQ(shown[3].color, 0x123456u);

    struct Case {
        double shownIntensity;
        double intensity;
    };
    for (Case c : {Case{1.0, 0.5}, Case{0.0, 0.2}}) {
        shown[0].real = c.shownIntensity;
        shown[1].integer = 0;
        TakeElementFields(kConvertedFields, shown, gas);
        EXPECT_DOUBLE_EQ(gas.m_dIntensity, c.intensity);
        EXPECT_FALSE(gas.m_bAddNoise);
    }
}

// A field without a conversion must come back bit for bit, or a placement
// after an unchanged dialog would not match the preview.
TEST(ElementField, UnconvertedValuesComeBackExactly)
{
    CStar star;
    star.m_dDropoff = 0.1 + 0.2;
    star.m_dRadius = 1e-300;
    star.m_crColorLow = 0xFFFFFFFF;
    std::span<const CElementField> fields = StarFields();
    std::vector<CShownValue> shown(fields.size());
    ShowElementFields(fields, star, shown);
    CStar copy;
    TakeElementFields(fields, shown, copy);
    EXPECT_EQ(copy.m_dDropoff, star.m_dDropoff);
    EXPECT_EQ(copy.m_dRadius, star.m_dRadius);
    EXPECT_EQ(copy.m_crColorLow, star.m_crColorLow);
    EXPECT_EQ(copy.m_crColorHigh, star.m_crColorHigh);
}

TEST(ElementField, TheExchangeOfATableSkipsColoursAndChecksItsRanges)
{
    std::array<CShownValue, 4> shown;
    CDataExchange exchange;
    AddExchangeFields(kConvertedFields, shown, exchange);
    CControlTable controls;
    controls.texts = {{1018, "0.5"}, {1019, "65"}};
    controls.checks = {{1028, 1}};
    std::optional<CExchangeFailure> failure = exchange.Commit(controls);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->controlId, 1019);
    EXPECT_EQ(failure->message, "Please enter a number between 0 and 64.");
    EXPECT_EQ(shown[0].real, 0.5);
    EXPECT_EQ(shown[1].integer, 1);

    controls.texts[1019] = "64";
    EXPECT_FALSE(exchange.Commit(controls));
    exchange.Display(controls);
    EXPECT_EQ(controls.texts.size(), 2u);  // the colour has no field
}

// A dialog lays out each stored parameter of its element once and nothing
// else: a parameter left without a field would keep the value the dialog
// never shows, and a field tied to another element's row would edit a member
// of the wrong type.
TEST(ElementField, EachDialogLaysOutEveryParameterOfItsElementOnce)
{
    struct Case {
        std::unique_ptr<CDesignElement> element;
        std::span<const CElementField> fields;
    };
    Case cases[] = {{std::make_unique<CStarField>(), StarFieldFields()},
                    {std::make_unique<CCluster>(), StarFieldFields()},
                    {std::make_unique<CNebula>(), NebulaFields()},
                    {std::make_unique<CStar>(), StarFields()},
                    {std::make_unique<CInterstellarGas>(), GasFields()},
                    {std::make_unique<CVortex>(), VortexFields()},
                    {std::make_unique<CLensFlare>(), LensFlareFields()}};
    for (const Case& c : cases) {
        std::span<const CElementParameter> parameters = c.element->Parameters();
        std::multiset<const CElementParameter*> laidOut;
        for (const CElementField& f : c.fields)
            laidOut.insert(f.parameter);
        EXPECT_EQ(laidOut.size(), parameters.size()) << c.element->SectionName();
        for (const CElementParameter& p : parameters)
            EXPECT_EQ(laidOut.count(&p), 1u) << c.element->SectionName() << "/" << p.key;
    }
}
