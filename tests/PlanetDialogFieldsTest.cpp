// What the planet dialogs show of their models and take back, the exchange
// of single-precision fields and drop-down lists, and the light's intensity.
#include <gtest/gtest.h>

#include <map>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogControls.h"
#include "dialogs/PlanetDialogFields.h"
#include "image/ImageBuffer.h"
#include "planets/EarthModel.h"
#include "planets/LightSettings.h"
#include "planets/LightSource.h"
#include "planets/MoonModel.h"
#include "planets/SphereRenderer.h"
#include "planets/VenusModel.h"

namespace {

class CTableControls : public CDialogControls {
public:
    std::map<int, std::string> texts;
    std::map<int, int> choices;  // a list of three items
    std::string GetFieldText(int id) override { return texts[id]; }
    void SetFieldText(int id, const std::string& text) override { texts[id] = text; }
    int GetCheck(int) override { return 0; }
    void SetCheck(int, int) override {}
    int GetChoice(int id) override { return choices.count(id) ? choices[id] : -1; }
    void SetChoice(int id, int index) override { choices[id] = index >= 0 && index < 3 ? index : -1; }
};

}  // namespace

TEST(PlanetDialogFields, TheSeaLevelAndTheMariaShowInTheirDialogForm)
{
    struct Case {
        float shown;
        float seaLevel;  // the model's s for that field
    };
    for (Case c : {Case{0.5f, 0.0f}, Case{1.0f, 0.8f}, Case{0.0f, -0.8f}, Case{2.0f, 2.4f}}) {
        CEarthModel earth;
        CEarthDialogFields fields;
        ShowPlanet(earth, fields);
        fields.seaLevel = c.shown;
        TakePlanet(fields, earth);
        EXPECT_NEAR(earth.m_fSeaLevel, c.seaLevel, 1e-6f) << c.shown;
    }
    CMoonModel moon;
    CMoonDialogFields moonFields;
    ShowPlanet(moon, moonFields);
    EXPECT_EQ(FormatExchangeFloat(moonFields.mariaAmount), "0.55");
    EXPECT_EQ(moonFields.bumpMode, 0);
    EXPECT_EQ(moonFields.mariaColor, 0x808080u);
    moonFields.mariaAmount = 0.25f;
    moonFields.mariaColor = 0x0000FF;
    TakePlanet(moonFields, moon);
    EXPECT_EQ(moon.m_fMariaThreshold, -0.5f);
    EXPECT_EQ(moon.m_rimColor.Red(), 63);  // a quarter of the maria colour

    CEarthModel earth;
    CEarthDialogFields earthFields;
    ShowPlanet(earth, earthFields);
    EXPECT_EQ(FormatExchangeFloat(earthFields.seaLevel), "0.6");
    EXPECT_EQ(FormatExchangeFloat(earthFields.coverage), "0.25");
}

TEST(PlanetDialogFields, FloatsAndListsGoThroughTheExchange)
{
    float level = 0.6f, amount = 0.55f;
    int bump = 3;  // the ramp, which the list does not offer
    CDataExchange exchange;
    exchange.Choice(1056, bump).Float(1011, level).Float(1059, amount, 0.0, 1.0);
    CTableControls controls;
    exchange.Display(controls);
    EXPECT_EQ(controls.texts[1011], "0.6");
    EXPECT_EQ(controls.texts[1059], "0.55");
    EXPECT_FALSE(exchange.Commit(controls));
    EXPECT_EQ(bump, -1);  // no item selected: the bump is off
    struct Case {
        const char* text;
        const char* message;  // null: accepted
    };
    for (Case c : {Case{"1e39", "Please enter a number."}, Case{"1.5", "Please enter a number between 0 and 1."},
                   Case{"0.3", nullptr}}) {
        controls.texts[1059] = c.text;
        std::optional<CExchangeFailure> failure = exchange.Commit(controls);
        EXPECT_EQ(failure ? failure->message : std::string(), c.message ? c.message : "") << c.text;
    }
    EXPECT_EQ(amount, 0.3f);
    controls.texts[1011] = "7";  // no range
    EXPECT_FALSE(exchange.Commit(controls));
    EXPECT_EQ(level, 7.0f);
}

// With no diffuse light a planet keeps the global ambient 0.2 of its colour.
TEST(PlanetDialogFields, IntensityZeroLeavesTheAmbientLight)
{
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
    g_lightList.clear();
    ASSERT_TRUE(CreateSunLight(g_lightList));
    const CLightSettings saved = g_lightSettings;
    CImageBuffer target;
    ASSERT_TRUE(target.Create(40, 40));
    ASSERT_TRUE(target.CreateGLContext());
    CSphereRenderer renderer;
    ASSERT_TRUE(renderer.Setup(&target, 40, 40, 45, true));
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
