// What the planet dialogs show of their models and take back, the exchange
// of single-precision fields and drop-down lists, and the light's intensity.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogControls.h"
#include "dialogs/FieldExchange.h"
#include "elements/Random.h"
#include "image/ImageBuffer.h"
#include "planets/EarthModel.h"
#include "planets/LightSettings.h"
#include "planets/LightSource.h"
#include "planets/MoonModel.h"
#include "planets/SphereRenderer.h"
#include "planets/Spline.h"
#include "planets/VenusModel.h"
#include "tools/ElementField.h"
#include "tools/PlanetFields.h"

namespace {

// Stands in for a dialog's controls with maps keyed by control id. A text that was never set reads
// as empty.
class CTableControls : public CDialogControls {
public:
    std::map<int, std::string> texts;
    std::map<int, int> choices;  // a list of three items
    std::string GetFieldText(int id) override { return texts[id]; }
    void SetFieldText(int id, const std::string& text) override { texts[id] = text; }
    int GetCheck(int) override { return 0; }
    void SetCheck(int, int) override {}
    // An id without a stored choice reads as -1, meaning that no item is selected.
    int GetChoice(int id) override { return choices.count(id) ? choices[id] : -1; }
    // An index outside 0 to 2 clears the selection, so a model value of 3 comes back as -1.
    void SetChoice(int id, int index) override { choices[id] = index >= 0 && index < 3 ? index : -1; }
};


// What a planet dialog holds for its model: one shown value per field.
struct CShownFields {
    // This is only a view, so the table must outlive the object. values[i] belongs to fields[i],
    // and both exchange functions rely on that pairing.
    std::span<const CElementField> fields;
    std::vector<CShownValue> values;

    CShownFields(std::span<const CElementField> table, const CPlanetModel& model)
        : fields(table), values(table.size())
    {
        ShowElementFields(fields, model, values);
    }
    CShownValue& operator[](int controlId)
    {
        // Looks a value up by control id, so the tests do not depend on the order of the table. An
        // unknown id throws and fails the test.
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].controlId == controlId)
                return values[i];
        throw std::out_of_range("no such field");
    }
    void TakeInto(CPlanetModel& model) const { TakeElementFields(fields, values, model); }
};

std::uint32_t Bits(float value)
{
    // Comparing bits tells -0 from 0, and lets a NaN match an identical NaN, neither of which ==
    // on floats does.
    return std::bit_cast<std::uint32_t>(value);
}

// Floats to convert: the defaults and the ends of the ranges, values either
// side of them and of many others, zeros, extremes, and random bit patterns.
std::vector<float> SampleFloats()
{
    std::vector<float> samples;
    // Adds v and three neighbouring floats on each side, seven samples in all. Above the largest
    // float the step gives infinity, so infinities are among the samples.
    const auto around = [&](float v) {
        float below = v, above = v;
        for (int i = 0; i < 3; ++i) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            samples.insert(samples.end(), {below, above});
        }
        samples.push_back(v);
    };
    for (float v : {0.0f, -0.0f, 0.1f, 0.16f, 0.25f, 0.55f, 0.6f, 0.8f, -0.8f, 1.0f, -1.0f, 2.4f, 0.5f, 1e-30f,
                    std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                    -std::numeric_limits<float>::max()})
        around(v);
    // Covers -2 to 2 in steps of 0.005, which is 801 centres of seven samples each.
    for (int i = -400; i <= 400; ++i)
        around(float(i) / 200.0f);
    // The fixed start gives the same bit patterns in every run. Patterns that stand for a NaN or
    // an infinity are dropped below.
    std::uint32_t state = 12345;
    for (int i = 0; i < 5000; ++i) {
        state = state * 1664525u + 1013904223u;
        const float v = std::bit_cast<float>(state);
        if (std::isfinite(v))
            samples.push_back(v);
    }
    return samples;
}

}  // namespace

TEST(PlanetDialogFields, TheSeaLevelAndTheMariaShowInTheirDialogForm)
{
    struct Case {
        float shown;
        float seaLevel;  // the model's s for that field
    };
    // The dialog's 0 to 1 stands for -0.8 to 0.8 in the model, so s = 1.6 * shown - 0.8. A shown 2
    // gives 2.4, because values outside 0 to 1 continue along the line instead of being clamped.
    for (Case c : {Case{0.5f, 0.0f}, Case{1.0f, 0.8f}, Case{0.0f, -0.8f}, Case{2.0f, 2.4f}}) {
        CEarthModel earth;
        CShownFields fields(EarthFields(), earth);
        fields[1011].single = c.shown;
        fields.TakeInto(earth);
        EXPECT_NEAR(earth.m_fSeaLevel, c.seaLevel, 1e-6f) << c.shown;
    }
    CMoonModel moon;
    CShownFields moonFields(MoonFields(), moon);
    // The threshold m is shown as (m + 1) / 2, so 0.1 appears as 0.55; taking back 0.25 gives 2 *
    // 0.25 - 1 = -0.5.
    EXPECT_EQ(FormatExchangeFloat(moonFields[1059].single), "0.55");
    EXPECT_EQ(moonFields[1056].integer, 0);
    EXPECT_EQ(moonFields[1019].color, 0x808080u);
    moonFields[1059].single = 0.25f;
    // Red is the lowest byte here, so this is pure red. The take also renews the rim colour, whose
    // red is 255 / 4 cut down to 63.
    moonFields[1019].color = 0x0000FF;
    moonFields.TakeInto(moon);
    EXPECT_EQ(moon.m_fMariaThreshold, -0.5f);
    EXPECT_EQ(moon.m_rimColor.Red(), 63);  // a quarter of the maria colour

    CEarthModel earth;
    CShownFields earthFields(EarthFields(), earth);
    // A sea level of 0.16 shows as (0.16 + 0.8) / 1.6 = 0.6.
    EXPECT_EQ(FormatExchangeFloat(earthFields[1011].single), "0.6");
    EXPECT_EQ(FormatExchangeFloat(earthFields[1015].single), "0.25");
}

// The single-precision fields show and take back exactly what the dialogs'
// own formulas always gave, to the last bit, -0 included.
TEST(PlanetDialogFields, SinglePrecisionFieldsConvertBitForBit)
{
    CMoonModel moon;
    CEarthModel earth;
    CShownFields moonFields(MoonFields(), moon), earthFields(EarthFields(), earth);
    int checked = 0;
    for (float v : SampleFloats()) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << v);
        moon.m_fMariaThreshold = v;
        earth.m_fSeaLevel = v;
        earth.m_fIceCaps = v;
        // The coverage is a double in the model but a float in its field, so showing it has to
        // round.
        earth.m_dCloudCoverage = double(v) * (1.0 + 1e-12);  // a double between floats
        ShowElementFields(MoonFields(), moon, moonFields.values);
        ShowElementFields(EarthFields(), earth, earthFields.values);
        // Showing the threshold works in double, because 1.0 and 0.5 are doubles, and rounds once
        // at the end, while taking it back below works in float. Computing either in the other
        // precision could change the last bit.
        ASSERT_EQ(Bits(moonFields[1059].single), Bits(float((v + 1.0) * 0.5)));
        ASSERT_EQ(Bits(earthFields[1011].single), Bits(LineThrough(v, -0.8f, 0.0f, 0.8f, 1.0f)));
        ASSERT_EQ(Bits(earthFields[1013].single), Bits(v));
        ASSERT_EQ(Bits(earthFields[1015].single), Bits(float(earth.m_dCloudCoverage)));

        moonFields[1059].single = v;
        for (int id : {1011, 1013, 1015})
            earthFields[id].single = v;
        moonFields.TakeInto(moon);
        earthFields.TakeInto(earth);
        ASSERT_EQ(Bits(moon.m_fMariaThreshold), Bits(v * 2.0f - 1.0f));
        ASSERT_EQ(Bits(earth.m_fSeaLevel), Bits(LineThrough(v, 0.0f, -0.8f, 1.0f, 0.8f)));
        ASSERT_EQ(Bits(earth.m_fIceCaps), Bits(v));
        // The take widens the float exactly, so the extra digits given to the coverage above are
        // gone.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(earth.m_dCloudCoverage), std::bit_cast<std::uint64_t>(double(v)));
        ++checked;
    }
    // The 17 listed values and 801 grid points give 5726 samples and the random patterns at most
    // 5000, so a count above 10000 needs both sources.
    EXPECT_GT(checked, 10000);
}

// A commit sets the noise up as loading does, in the same order of random
// draws, and the Moon's craters, which its dialog does not hold, stay as
// they were even when the dialog shows another model's values.
TEST(PlanetDialogFields, ATakeSetsTheNoiseUpAndLeavesTheCratersAlone)
{
    // Two models count as the same when they colour four points alike. Each model gets its own
    // point because ComputeSurface writes its result into it.
    const auto same = [](const CPlanetModel& a, const CPlanetModel& b) {
        for (float x : {-0.6f, 0.0f, 0.3f, 0.7f}) {
            CSurfacePoint p, q;
            p.m_position[0] = q.m_position[0] = x;
            p.m_position[1] = q.m_position[1] = 0.5f * x + 0.1f;
            p.m_position[2] = q.m_position[2] = 0.4f;
            a.ComputeSurface(p);
            b.ComputeSurface(q);
            if (p.m_color.ColorRef() != q.m_color.ColorRef())
                return false;
        }
        return true;
    };
    CVenusModel venus;
    // Cloned before the take, so the model set up by hand starts from the state that the dialog's
    // values were shown from.
    std::unique_ptr<CPlanetModel> venusByHand = venus.Clone();
    CShownFields venusFields(VenusFields(), venus);
    venusFields[1057].real = 0.2;
    // Both sides seed with 7 right before their noise is set up. A take that drew more numbers, or
    // drew them in another order, would build other lattices and give other colours.
    SetRandomSeed(7);
    venusFields.TakeInto(venus);
    auto& byHand = static_cast<CVenusModel&>(*venusByHand);
    byHand.m_dFractalDimension = 0.2;
    SetRandomSeed(7);
    byHand.InitNoise();
    EXPECT_TRUE(same(venus, byHand));

    CEarthModel earth;
    std::unique_ptr<CPlanetModel> earthByHand = earth.Clone();
    CShownFields earthFields(EarthFields(), earth);
    earthFields[1057].real = 0.3;
    earthFields[1059].real = 0.7;
    earthFields[1015].single = 0.1f;
    SetRandomSeed(7);
    earthFields.TakeInto(earth);
    auto& earthHand = static_cast<CEarthModel&>(*earthByHand);
    earthHand.m_dFractalDimension = 0.3;
    earthHand.m_dCloudFractal = 0.7;
    // Written as double(0.1f) and not 0.1, because the field holds a float and the take widens
    // that.
    earthHand.m_dCloudCoverage = double(0.1f);
    SetRandomSeed(7);
    // The landscape must come before the clouds, since both draw from the same generator and
    // swapping them would exchange their numbers.
    earthHand.InitLandscape();
    earthHand.InitClouds();
    EXPECT_TRUE(same(earth, earthHand));

    // The values shown come from fresh, while tool has 5 craters of its own. A take may write only
    // what the table lists, so the 5 must survive.
    CMoonModel tool, fresh;
    tool.m_nCraters = 5;
    CShownFields moonFields(MoonFields(), fresh);  // as after "Default properties"
    moonFields.TakeInto(tool);
    EXPECT_EQ(tool.m_nCraters, 5);
}

// The tables exchange the single-precision fields as floats and the bump
// map as a list.
TEST(PlanetDialogFields, FloatsAndListsGoThroughTheExchange)
{
    CMoonModel moon;
    moon.m_nBumpMode = 3;  // the ramp, which the list does not offer
    CEarthModel earth;
    CShownFields moonFields(MoonFields(), moon), earthFields(EarthFields(), earth);
    CDataExchange moonExchange, earthExchange;
    AddExchangeFields(MoonFields(), moonFields.values, moonExchange);
    AddExchangeFields(EarthFields(), earthFields.values, earthExchange);
    CTableControls moonControls, earthControls;
    moonExchange.Display(moonControls);
    earthExchange.Display(earthControls);
    EXPECT_EQ(earthControls.texts[1011], "0.6");
    EXPECT_EQ(moonControls.texts[1059], "0.55");
    // Commit returns a failure or nothing, so false means that it was accepted.
    EXPECT_FALSE(moonExchange.Commit(moonControls));
    EXPECT_EQ(moonFields[1056].integer, -1);  // no item selected: the bump is off
    struct Case {
        const char* text;
        const char* message;  // null: accepted
    };
    // 1e39 is beyond the largest float, about 3.4e38, and is refused as not being a number, before
    // the range is looked at. 1.5 fits a float but fails the range.
    for (Case c : {Case{"1e39", "Please enter a number."}, Case{"1.5", "Please enter a number between 0 and 1."},
                   Case{"0.3", nullptr}}) {
        moonControls.texts[1059] = c.text;
        std::optional<CExchangeFailure> failure = moonExchange.Commit(moonControls);
        EXPECT_EQ(failure ? failure->message : std::string(), c.message ? c.message : "") << c.text;
    }
    EXPECT_EQ(moonFields[1059].single, 0.3f);
    earthControls.texts[1011] = "7";  // no range
    EXPECT_FALSE(earthExchange.Commit(earthControls));
    EXPECT_EQ(earthFields[1011].single, 7.0f);
}

// With no diffuse light a planet keeps the global ambient 0.2 of its colour.
TEST(PlanetDialogFields, IntensityZeroLeavesTheAmbientLight)
{
    // A white sphere whose normals point straight outwards, so the light alone decides how bright
    // a pixel is.
    class CWhite : public CPlanetModelRows<CWhite> {
    public:
        void ComputeSurface(CSurfacePoint& point) const override
        {
            point.m_color.SetRGB(255, 255, 255);
            point.SetNormalToPosition();
        }
        void Prepare() override {}
        void LoadDefaults(const std::string&) override {}
        void SaveDefaults(const std::string&) const override {}
    };
    // The light list and the light settings are globals shared with other tests, so the list is
    // emptied before and after, and the settings are put back at the end.
    g_lightList.clear();
    ASSERT_TRUE(CreateSunLight(g_lightList));
    const CLightSettings saved = g_lightSettings;
    CImageBuffer target;
    ASSERT_TRUE(target.Create(40, 40));
    ASSERT_TRUE(target.CreateGLContext());
    CSphereRenderer renderer;
    ASSERT_TRUE(renderer.Setup(&target, 40, 40, 45, true));
    // The renderer is set up once, before the intensity changes, so RenderSphere has to read the
    // intensity at each call.
    for (int intensity : {0, 100}) {
        g_lightSettings.m_nLightInten = intensity;
        renderer.RenderSphere(CWhite(), CSphereRenderer::Progress::kNone);
        const std::uint32_t centre = target.GetPixel(20, 20);
        if (intensity == 0)
            EXPECT_EQ(centre, 0x333333u);  // 0.2 x 255
        else
            EXPECT_GT(centre & 0xFF, 0x33u);
    }
    g_lightSettings = saved;
    g_lightList.clear();
}
