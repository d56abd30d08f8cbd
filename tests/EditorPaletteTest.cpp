// What the editor draws itself reads on a light and on a dark palette: the
// toolbar's pictures, which follow a palette change, and the lighting
// dialog's slider ticks.
#include <QApplication>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include "EditorFixture.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "dialogs/LightingDlg.h"
#include "dialogs/PlanetDlg.h"
#include "res/ColorContrast.h"
#include "res/ToolbarIcons.h"
#include "shell/CommandIds.h"
#include "tools/ToolSet.h"
#include "view/ToolDialogs.h"

namespace {

QPalette DarkPalette()
{
    QPalette dark(QColor(53, 53, 53));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        dark.setColor(role, QColor(240, 240, 240));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return dark;
}

// The application palette for a scope.
class CPaletteScope {
public:
    explicit CPaletteScope(const QPalette& palette) : m_previous(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~CPaletteScope() { QApplication::setPalette(m_previous); }

private:
    QPalette m_previous;
};

QColor Window()
{
    return QApplication::palette().color(QPalette::Window);
}

// The pixels of picture, shown over the window colour, that stand out from
// it as much as a line needs to.
int Standing(const QImage& picture)
{
    QImage shown(picture.size(), QImage::Format_RGB32);
    shown.fill(Window());
    QPainter(&shown).drawImage(0, 0, picture);
    int standing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            standing += ContrastRatio(shown.pixelColor(x, y), Window()) >= kLineContrast;
    return standing;
}

std::vector<std::pair<QPalette, const char*>> Palettes()
{
    return {{QApplication::style()->standardPalette(), "light"}, {DarkPalette(), "dark"}};
}

}  // namespace

// A sixteenth of the square stands out: the outline of the Select tool's
// frame, the undo arrow, the copies' pages, a sky's edge.
TEST(ToolbarIcons, EachPictureStandsOutFromALightAndADarkWindow)
{
    const int toolbar[] = {ID_FILE_NEW,       ID_FILE_OPEN,    ID_FILE_SAVE,      ID_EDIT_CUT,      ID_EDIT_COPY,
                           ID_EDIT_PASTE,     ID_EDIT_UNDO,    ID_EDIT_CLEAR,     ID_TOOL_SELECT,   ID_TOOL_STARFIELD,
                           ID_TOOL_CLUSTER,   ID_TOOL_NEBULA,  ID_TOOL_STAR,      ID_TOOL_GAS,      ID_TOOL_VORTEX,
                           ID_TOOL_LENSFLARE, ID_TOOL_VENUS,   ID_TOOL_MOON,      ID_TOOL_EARTH};
    std::vector<QIcon> icons;  // made once: each must follow the palette
    for (int id : toolbar)
        icons.push_back(CommandIcon(id));
    for (const auto& [palette, name] : Palettes()) {
        CPaletteScope scope(palette);
        for (std::size_t i = 0; i < icons.size(); ++i)
            EXPECT_GE(Standing(icons[i].pixmap(32).toImage()), 32 * 32 / 16) << name << " " << toolbar[i];
    }
}

// Each tick mark of the three sliders stands out from the window.
TEST_F(EditorTest, TheLightingSlidersShowEveryTickOnALightAndADarkPalette)
{
    for (const auto& [palette, name] : Palettes()) {
        SCOPED_TRACE(name);
        CPaletteScope scope(palette);
        SelectTool(kToolMoon);
        auto* planet = qobject_cast<CPlanetDlg*>(g_pToolDialog);
        ASSERT_TRUE(planet);
        for (int id : {CLightingDlg::kOrientationId, CLightingDlg::kElevationId, CLightingDlg::kIntensityId}) {
            QSlider* slider = planet->LightingDlg()->Slider(id);
            QStyleOptionSlider option;
            option.initFrom(slider);
            const int reach = slider->style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option, slider);
            const QImage shown = slider->grab().toImage();
            const bool horizontal = slider->orientation() == Qt::Horizontal;
            // The ticks stand below a horizontal slider and right of a vertical one.
            const QImage band = horizontal ? shown.copy(0, shown.height() - reach, shown.width(), reach)
                                           : shown.copy(shown.width() - reach, 0, reach, shown.height());
            int ticks = 0;
            bool inTick = false;
            for (int along = 0; along < (horizontal ? band.width() : band.height()); ++along) {
                bool standing = false;
                for (int across = 0; across < reach; ++across) {
                    const QColor c = horizontal ? band.pixelColor(along, across) : band.pixelColor(across, along);
                    standing |= ContrastRatio(c, Window()) >= kLineContrast;
                }
                ticks += standing && !inTick;
                inTick = standing;
            }
            const int expected = (slider->maximum() + slider->tickInterval() - 1) / slider->tickInterval() + 1;
            EXPECT_EQ(ticks, expected) << id;
        }
        SelectTool(kToolSelect);
    }
}
