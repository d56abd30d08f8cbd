// A hand-edited settings file with hostile values for every parameter of
// every tool: each dialog opens on a screen, renders its preview, and a
// placement finishes, whatever the file says.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

#include "FakePreviewClock.h"
#include "app/VastariaApp.h"
#include "host/RenderHost.h"
#include "settings/QtSettingsStore.h"
#include "tools/ToolSet.h"
#include "view/ToolDialogs.h"
#include "view/VastariaView.h"

namespace {

// Every value name the elements, the planets, the light and the dialogs'
// positions store, written into every section that might read it.
const char* const kKeys[] = {"Density",     "Brightness",    "LargeStars",   "Rotation",   "Color",
                             "Itensity",    "Dropoff",       "Frequency",    "ColorHigh",  "ColorLow",
                             "Radius",      "TransparentInterior", "AddNoise", "InnerRadius", "SwirlFreq",
                             "FlareInten",  "RedOn",         "GreenOn",      "BlueOn",     "PrimaryStreaks",
                             "PrimaryInten", "Secondary",    "RingOn",       "RingColor",  "SeaLevel",
                             "Clouds",      "IceCaps",       "CloudCoverage", "Fractal",   "CloudFractal",
                             "Climate",     "CloudColor",    "SurfaceColor", "Coriolis",   "Maria",
                             "MariaColor",  "HighlandColor", "Craters",      "BumpMap",    "x",
                             "y",           "LightOrient",   "LightElevation", "LightInten", "FOV",
                             "PreviewDelay", "BkgndColor"};
const char* const kSections[] = {"StarField", "Cluster", "Nebula", "Star", "Gas", "Vortex", "Lens Flare", "Venus",
                                 "Moon", "Earth", "Options", "Lighting", "Starfield Properties",
                                 "Globular Cluster Properties", "Nebula Properties", "Star Properties",
                                 "Gas Properties", "Vortex Properties", "Lens Flare Properties",
                                 "Venus Properties", "Moon Properties", "Earth Properties"};

bool OnSomeScreen(const QWidget* window)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(window->frameGeometry()))
            return true;
    return false;
}

using HostileSettingsTest = FakePreviewClockTest;

}  // namespace

TEST_F(HostileSettingsTest, EveryDialogOpensRendersAndPlaces)
{
    const std::string longText(10 * 1024, '9');
    for (const std::string& text : {std::string("nan"), std::string("-inf"), std::string("1e308"),
                                    std::string("-1e308"), std::string("2147483647"), std::string("-2147483648"),
                                    longText}) {
        SCOPED_TRACE(text.substr(0, 12));
        Stop();
        {
            CQtSettingsStore store(SettingsPath());
            for (const char* section : kSections)
                for (const char* key : kKeys)
                    store.WriteProfileString(section, key, text);
            ASSERT_TRUE(store.Flush());
        }
        Start();
        for (int tool = kToolStarField; tool < kToolCount; ++tool) {
            SCOPED_TRACE(std::string(ToolName(tool)));
            m_answerer.messages.clear();
            SelectTool(tool);
            QCoreApplication::processEvents();
            ASSERT_TRUE(g_pToolDialog);
            EXPECT_TRUE(OnSomeScreen(g_pToolDialog->window()));
            // A refused field shows one message a render; each render here
            // is the first preview, the placement's commit and its own.
            EXPECT_LE(m_answerer.messages.size(), 3);
            if (tool == kToolStarField)
                Click(QPoint(50, 50));
            else
                Drag(QPoint(20, 20), QPoint(120, 100));
            QCoreApplication::processEvents();
            EXPECT_FALSE(g_bCancelRender);
        }
        SelectTool(kToolSelect);
    }
}
