// The planet dialogs and their "Lighting" dialog on the offscreen platform:
// opening with the built-in values, the first preview, the lighting dialog's
// life beside its planet dialog, the sliders, commits, "Default properties",
// colours, the busy flag, the current context, and a placement that
// reproduces the preview.
#include <EGL/egl.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "EditorFixture.h"
#include "FakePreviewClock.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "dialogs/ColorSwatch.h"
#include "dialogs/DialogPosition.h"
#include "dialogs/EarthDlg.h"
#include "dialogs/ElementPreviewWnd.h"
#include "dialogs/LightingDlg.h"
#include "dialogs/MoonDlg.h"
#include "dialogs/PlanetPreviewWnd.h"
#include "dialogs/PolarView.h"
#include "dialogs/SpinButton.h"
#include "dialogs/VenusDlg.h"
#include "document/VastariaDoc.h"
#include "elements/Random.h"
#include "host/SettingsStore.h"
#include "image/GLContext.h"
#include "planets/EarthModel.h"
#include "planets/LightSettings.h"
#include "planets/MoonModel.h"
#include "planets/PlanetElement.h"
#include "planets/SphereRenderer.h"
#include "shell/AppSettings.h"
#include "shell/WindowClosing.h"
#include "tools/ToolSet.h"
#include "view/ToolDialogs.h"
#include "view/VastariaView.h"

namespace {

// The planet dialogs are reached through g_pToolDialog and their controls by number. g_nTicksAsked
// serves as the count of previews, since each one asks the fake clock for one tick as its seed; a
// preview asked for while the renderer is busy counts too, though it draws nothing.
class PlanetDialogTest : public FakePreviewClockTest {
protected:
    // Selecting a tool opens its dialog in place of the last one. The queued events are processed
    // before returning, so the first preview is done when a test looks. The result is null if the
    // dialog is not a planet dialog.
    CPlanetDlg* Open(int tool)
    {
        SelectTool(tool);
        QCoreApplication::processEvents();
        return qobject_cast<CPlanetDlg*>(g_pToolDialog);
    }
    // Looks the dialog up anew at each call, so it follows a change of tool, where a pointer kept
    // by a test would not. Text() and SetText() need a planet dialog to be open and the id to be a
    // line edit.
    CPlanetDlg* Dialog() const { return qobject_cast<CPlanetDlg*>(g_pToolDialog); }
    QString Text(int id) const { return qobject_cast<QLineEdit*>(Dialog()->Control(id))->text(); }
    void SetText(int id, const char* text) { qobject_cast<QLineEdit*>(Dialog()->Control(id))->setText(text); }
    // This is the tool's own model. The dialog edits another one, Dialog()->Model(), and the two
    // may differ until the values are copied over. The tool must be a planet tool, as the cast is
    // unchecked.
    CPlanetModel& ToolModel(int tool) const { return static_cast<CPlanetElement*>(View().Tool(tool))->Model(); }
    // The loops run over the size of a, so b must be at least as large. A difference of one step
    // in one channel counts as much as any other.
    static int Differing(const CImageBuffer& a, const CImageBuffer& b)
    {
        int differing = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                differing += a.GetPixel(x, y) != b.GetPixel(x, y);
        return differing;
    }
    // Counts the pixels that are not black, which tells a drawn planet from an empty picture.
    static int Lit(const CImageBuffer& buffer)
    {
        int lit = 0;
        for (int y = 0; y < buffer.Height(); ++y)
            for (int x = 0; x < buffer.Width(); ++x)
                lit += buffer.GetPixel(x, y) != 0;
        return lit;
    }
};

}  // namespace

TEST_F(PlanetDialogTest, TheMoonAndTheEarthOpenWithTheirBuiltInValuesAndAFirstPreview)
{
    g_appSettings.previewDelay = 0;  // the first preview renders in manual mode too
    auto* moon = qobject_cast<CMoonDlg*>(Open(kToolMoon));
    ASSERT_TRUE(moon);
    EXPECT_EQ(moon->windowTitle(), "Moon Properties");
    EXPECT_EQ(qobject_cast<QComboBox*>(moon->Control(1056))->currentText(), "Off");
    EXPECT_EQ(Text(1057), "1");
    EXPECT_EQ(Text(1059), "0.55");
    EXPECT_EQ(qobject_cast<CColorSwatch*>(moon->Control(1021))->Color(), 0x808080u);
    EXPECT_EQ(qobject_cast<CColorSwatch*>(moon->Control(1022))->Color(), 0xC0C0C0u);
    EXPECT_EQ(qobject_cast<CSpinButton*>(moon->Control(1060))->Pos(), 45);
    // Opening the dialog makes exactly one preview, and the Earth dialog below adds exactly one
    // more.
    EXPECT_EQ(g_nTicksAsked, 1);
    auto* pane = static_cast<CPlanetPreviewWnd*>(moon->Preview());
    ASSERT_TRUE(pane->HasContext());
    // A tenth of the pane is well below what a planet fills, but enough to rule out a black or
    // almost black picture.
    EXPECT_GT(Lit(pane->Buffer()), pane->width() * pane->height() / 10);
    ASSERT_TRUE(moon->LightingDlg());
    EXPECT_EQ(moon->LightingDlg()->windowTitle(), "Lighting");
    EXPECT_TRUE(moon->LightingDlg()->isVisible());
    // The window offers neither a close button nor a system menu; the tests further down close it
    // by Escape and Enter.
    EXPECT_FALSE(moon->LightingDlg()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(moon->LightingDlg()->windowFlags() & Qt::WindowSystemMenuHint);

    // Done before the dialog opens, because the dialog takes its values from the tool's model at
    // that moment.
    ToolModel(kToolEarth).SetBuiltinDefaults();  // the settings' default coverage is 0.3
    auto* earth = qobject_cast<CEarthDlg*>(Open(kToolEarth));
    ASSERT_TRUE(earth);
    EXPECT_EQ(earth->windowTitle(), "Earth Properties");
    const std::pair<int, const char*> shown[] = {{1011, "0.6"}, {1013, "0.8"}, {1015, "0.25"},
                                                 {1057, "1"},   {1059, "1"},   {1017, "0.6"}};
    for (auto [id, text] : shown)
        EXPECT_EQ(Text(id), text) << id;
    EXPECT_TRUE(qobject_cast<QCheckBox*>(earth->Control(1012))->isChecked());
    EXPECT_EQ(g_nTicksAsked, 2);
}

// Tab goes from "Default properties" through the fields in their layout
// order; the Earth's clouds sit in a group without a caption, headed by
// their check box.
TEST_F(PlanetDialogTest, ThePlanetDialogsTabFromDefaultPropertiesThroughTheirFields)
{
    // Each list starts with 1052, the "Default properties" button. The numbers do not rise along
    // the list: the order is that of the layout and not that of the ids.
    const std::pair<int, std::vector<int>> orders[] = {
        {kToolVenus, {1052, 1006, 1057, 1005, 1004}},
        {kToolMoon, {1052, 1056, 1057, 1059, 1020, 1019}},
        {kToolEarth, {1052, 1011, 1013, 1012, 1015, 1059, 1057, 1017}},
    };
    for (const auto& [tool, expected] : orders) {
        CPlanetDlg* dialog = Open(tool);
        ASSERT_TRUE(dialog);
        std::vector<int> tabbed;
        // The focus chain is a ring, so the walk ends when it is back at the dialog. Only widgets
        // that take the focus by Tab count, and each is turned back into its id by trying 1000 to
        // 1099; a widget without an id there is passed over.
        for (QWidget* w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                for (int id = 1000; id < 1100; ++id)
                    if (dialog->Control(id) == w)
                        tabbed.push_back(id);
        EXPECT_EQ(tabbed, expected) << dialog->windowTitle().toStdString();
    }
    // The Earth was the last dialog opened by the loop, so Dialog() is the Earth's from here on.
    auto* clouds = qobject_cast<QGroupBox*>(Dialog()->Control(1012)->parentWidget());
    ASSERT_TRUE(clouds);
    EXPECT_EQ(clouds->title(), "");
    EXPECT_EQ(Dialog()->Control(1059)->parentWidget(), clouds);
    auto* landscape = qobject_cast<QGroupBox*>(Dialog()->Control(1017)->parentWidget());
    ASSERT_TRUE(landscape);
    EXPECT_EQ(landscape->title(), " Landscape ");
}

// Closes the Venus dialog in four ways and watches both windows through QPointers, which turn null
// when a window is destroyed.
TEST_F(PlanetDialogTest, TheLightingDialogGoesWithItsPlanetDialogUnlessTheMainWindowIsClosing)
{
    enum How { kEscape, kOtherTool, kFrameClosing, kLightingFirst };
    for (How how : {kEscape, kOtherTool, kFrameClosing, kLightingFirst}) {
        SCOPED_TRACE(how);
        QPointer<CPlanetDlg> dialog = Open(kToolVenus);
        ASSERT_TRUE(dialog);
        QPointer<CLightingDlg> lighting = dialog->LightingDlg();
        ASSERT_TRUE(lighting);
        switch (how) {
        case kEscape:
            QTest::keyClick(dialog->Control(1057), Qt::Key_Escape);
            break;
        case kOtherTool:
            SelectTool(kToolMoon);
            break;
        case kFrameClosing:
            // With the main window marked as closing, the planet dialog still goes but leaves its
            // lighting dialog alive.
            MarkWindowClosing(Frame(), true);
            SelectTool(kToolSelect);
            break;
        case kLightingFirst: {
            // Escape in the lighting dialog closes that one alone. The planet dialog must then
            // still render on a click into its preview and close on Enter without it.
            QTest::keyClick(lighting->Slider(CLightingDlg::kIntensityId), Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(lighting);
            const int before = g_nTicksAsked;
            QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->Preview()->geometry().center());
            EXPECT_EQ(g_nTicksAsked, before + 1);
            // The lighting dialog had the focus last, so it is put back into a field of the planet
            // dialog before Enter is sent there.
            dialog->Control(1057)->setFocus();
            QTest::keyClick(dialog->Control(1057), Qt::Key_Return);
            break;
        }
        }
        // A closed dialog is deleted by a deferred delete event. No event loop is returned to
        // here, so these events are sent by hand; without that the QPointers would still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog);
        EXPECT_EQ(bool(lighting), how == kFrameClosing);
        // Closing the dialog by key makes the Select tool current by itself; only the change to
        // another tool ends on the Moon.
        EXPECT_EQ(View().CurrentTool(), how == kOtherTool ? kToolMoon : kToolSelect);
        // The lighting dialog that outlived its planet dialog has no one else here to delete it.
        // In the other three passes the pointer is null and the delete does nothing.
        delete lighting.data();
        // The mark is taken back and the Select tool chosen, so that the next pass starts with no
        // dialog open and the main window not closing.
        MarkWindowClosing(Frame(), false);
        SelectTool(kToolSelect);
    }
}

TEST_F(PlanetDialogTest, TheSlidersSetTheLightAtOnceAndAskForAPreviewADelayLater)
{
    g_appSettings.previewDelay = 1;
    CPlanetDlg* dialog = Open(kToolEarth);
    ASSERT_TRUE(dialog);
    CLightingDlg* lighting = dialog->LightingDlg();
    // setting points at the global light value that the slider has to write, so one loop can check
    // all three sliders.
    struct Case {
        int id, maximum, tick;
        Qt::Orientation orientation;
        int* setting;
    };
    const Case cases[] = {
        {CLightingDlg::kOrientationId, 359, 36, Qt::Horizontal, &g_lightSettings.m_nLightOrient},
        {CLightingDlg::kElevationId, 100, 10, Qt::Vertical, &g_lightSettings.m_nLightElevation},
        {CLightingDlg::kIntensityId, 100, 10, Qt::Horizontal, &g_lightSettings.m_nLightInten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QSlider* slider = lighting->Slider(c.id);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), c.maximum);
        EXPECT_EQ(slider->tickInterval(), c.tick);
        EXPECT_EQ(slider->orientation(), c.orientation);
        EXPECT_EQ(slider->value(), *c.setting);
        const int before = g_nTicksAsked;
        // The setting is compared before any event is processed, so it must change within the
        // slider's own action. Only the preview is put off: the timer runs, but no tick has been
        // asked for.
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(*c.setting, slider->value());
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->TimerRunning());
        EXPECT_EQ(g_nTicksAsked, before);
    }
    EXPECT_TRUE(lighting->Slider(CLightingDlg::kElevationId)->invertedAppearance());  // 0 at the top
    EXPECT_EQ(lighting->PolarView()->Angle(), g_lightSettings.m_nLightOrient);
    // The delay is one second, so 1100 ms let it pass. The total of 2 is the first preview and a
    // single one for all three sliders together.
    QTest::qWait(1100);
    EXPECT_EQ(g_nTicksAsked, 2);
}

// The position is shared by the planet dialogs: it is stored when the Moon's lighting dialog
// closes and used when the Earth's opens. Enter closes the lighting dialog only, so the Moon's own
// dialog must still be there.
TEST_F(PlanetDialogTest, TheLightingDialogRemembersItsPositionAndClosesOnEnter)
{
    QPointer<CLightingDlg> lighting = Open(kToolMoon)->LightingDlg();
    lighting->move(210, 130);
    QTest::keyClick(lighting->Slider(CLightingDlg::kOrientationId), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(lighting);
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(Profile().GetProfileInt("Lighting", "x", 0), 210);
    SelectTool(kToolSelect);
    EXPECT_EQ(Open(kToolEarth)->LightingDlg()->pos(), QPoint(210, 130));
}

// A 250 x 320 lighting dialog beside a 400 x 300 planet dialog, 10 pixels apart.
TEST(DialogPosition, TheLightingDialogStepsClearOfThePlanetDialogOnTheSideWithRoom)
{
    const QRect screen(0, 0, 1280, 1024), scaled(0, 0, 640, 512);
    // The first covers x 700 to 1099 and y 100 to 399, the second the same columns from y 600 to
    // 899. Neither leaves 260 pixels free to its right on the large screen.
    const QRect high(700, 100, 400, 300), low(700, 600, 400, 300);
    struct Case {
        QRect screen, planet;
        QPoint at, expected;
    };
    // For (700, 250) the place below is 400 + 10 = 410, a move of 160, and the one on the left is
    // 700 - 10 - 250 = 440, a move of 260, so it goes below. For (900, 800) the left is nearest,
    // and y is cut to 1024 - 320 = 704. On the small screen no side has room, and y = 512 - 320 =
    // 192 covers the least.
    for (Case c : {Case{screen, high, {100, 500}, {100, 500}},   // clear of it: where it was
                   Case{screen, high, {700, 250}, {700, 410}},   // below it, the least move
                   Case{screen, high, {500, 150}, {440, 150}},   // left of it, the least move
                   Case{screen, low, {750, 650}, {440, 650}},    // no room below nor right
                   Case{screen, low, {900, 800}, {440, 704}},    // kept on the screen
                   Case{scaled, {0, 0, 640, 400}, {100, 300}, {100, 192}}}) {  // room on no side: least covered
        EXPECT_EQ(PlaceClearOf(QRect(c.at, QSize(250, 320)), c.planet, c.screen), c.expected)
            << c.at.x() << ", " << c.at.y();
    }
}

// The lighting dialog first stands below the small Venus dialog and
// remembers that place; the taller Earth dialog, opened where the Venus
// dialog stood, would cover it.
TEST_F(PlanetDialogTest, TheLightingDialogStaysClearOfItsPlanetDialog)
{
    ASSERT_TRUE(Open(kToolVenus));
    // Copied before the tool changes, as the lighting dialog goes away with its planet dialog.
    const QRect remembered = Dialog()->LightingDlg()->frameGeometry();
    SelectTool(kToolSelect);
    CPlanetDlg* earth = Open(kToolEarth);
    ASSERT_TRUE(earth);
    // Makes sure the remembered place really would be covered. If the two did not meet, the checks
    // below would pass without the lighting dialog having to move.
    ASSERT_TRUE(remembered.intersects(earth->frameGeometry()));
    const QRect screen = earth->screen()->availableGeometry();
    CLightingDlg* lighting = earth->LightingDlg();
    EXPECT_FALSE(lighting->frameGeometry().intersects(earth->frameGeometry()));
    EXPECT_TRUE(screen.contains(lighting->frameGeometry()));

    // No events are processed between the move and the checks, so the lighting dialog has to step
    // aside within the move itself.
    earth->move(lighting->pos());  // the planet dialog moved over it
    EXPECT_FALSE(lighting->frameGeometry().intersects(earth->frameGeometry()));
    EXPECT_TRUE(screen.contains(lighting->frameGeometry()));
}

TEST(PolarView, TheCircleAndTheDotFollowTheSizeAndTheAngle)
{
    CPolarView view;
    view.Layout(73, 49);
    // Half of 73 by 49 gives the centre (36, 24), and a radius of 20 leaves 4 pixels above the
    // circle. Its rectangle starts at 36 - 20 = 16 and 24 - 20 = 4 and is 40 pixels wide, so its
    // last column is 55, as the corners of a QRect are inclusive.
    EXPECT_EQ(view.Radius(), 20);
    EXPECT_EQ(view.Centre(), QPoint(36, 24));
    EXPECT_EQ(view.CircleRect(), QRect(QPoint(16, 4), QPoint(55, 43)));
    // Angle 0 points right and angles grow anticlockwise, while y grows downwards: 90 lies at 24 -
    // 20 = 4. At 225 both parts are 20 x 0.707, about 14, which gives 36 - 14 = 22 and 24 + 14 =
    // 38.
    const std::pair<int, QPoint> dots[] = {{0, {56, 24}}, {90, {36, 4}}, {225, {22, 38}}};
    for (auto [angle, dot] : dots) {
        view.SetAngle(angle);
        EXPECT_EQ(view.DotCentre(), dot) << angle;
    }
}

// The Earth copies the fields up to a refusal, the refused value when only
// its range failed, and keeps the last transferred values after it.
TEST_F(PlanetDialogTest, APlanetTakesTheFieldsEvenAfterARefusedCommit)
{
    ASSERT_TRUE(Open(kToolEarth));
    SetText(1011, "2");     // no range check: all water
    SetText(1015, "-0.5");  // no range check
    SetText(1057, "3");     // refused: beyond 1
    SetText(1017, "0.1");   // after the refusal: not read
    auto& earth = static_cast<CEarthModel&>(ToolModel(kToolEarth));
    m_answerer.messages.clear();
    // The fields are read in a fixed order that stops at the first refusal, so there is one
    // message and the 0.1 in field 1017 never reaches the model.
    CopyFromDialog(Dialog(), *View().Tool(kToolEarth));
    EXPECT_EQ(m_answerer.messages, QStringList{"Please enter a number between 0 and 1."});
    // The model does not keep this field as typed: 2 becomes 2.4.
    EXPECT_FLOAT_EQ(earth.m_fSeaLevel, 2.4f);
    EXPECT_EQ(earth.m_dCloudCoverage, double(-0.5f));
    // The refused 3 is in the model nevertheless, while m_dClimate below keeps the value the
    // dialog opened with.
    EXPECT_EQ(earth.m_dFractalDimension, 3.0);
    EXPECT_EQ(earth.m_dClimate, 0.6);
}

TEST_F(PlanetDialogTest, DefaultPropertiesRestoresTheVenusAndRendersAtOnce)
{
    // Set in the tool's model before opening, so the dialog starts from something other than the
    // built-in 0.5 and the button has something to restore.
    ToolModel(kToolVenus).m_dFractalDimension = 0.9;
    auto* venus = qobject_cast<CVenusDlg*>(Open(kToolVenus));
    ASSERT_TRUE(venus);
    EXPECT_EQ(Text(1057), "0.9");
    qobject_cast<QCheckBox*>(venus->Control(1006))->setChecked(false);
    // Counted after the check box was changed, so that the one further tick belongs to the button.
    // No delay is waited for, only the queued events.
    const int before = g_nTicksAsked;
    qobject_cast<QPushButton*>(venus->Control(1052))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(g_nTicksAsked, before + 1);
    EXPECT_EQ(Text(1057), "0.5");
    EXPECT_EQ(qobject_cast<CSpinButton*>(venus->Control(1058))->Pos(), 50);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(venus->Control(1006))->isChecked());
    EXPECT_EQ(venus->ValueOf(1004).color, 0xFFFFFFu);
    EXPECT_EQ(qobject_cast<CColorSwatch*>(venus->Control(1008))->Color(), 0x003FBFu);
    EXPECT_EQ(ToolModel(kToolVenus).m_dFractalDimension, 0.9);  // the tool's model waits for a placement
}

TEST_F(PlanetDialogTest, AColourButtonChangesColourAndPreviewOnlyWhenConfirmed)
{
    auto* moon = qobject_cast<CMoonDlg*>(Open(kToolMoon));
    ASSERT_TRUE(moon);
    // The cancelled pass comes first, since it expects the built-in grey that the confirmed pass
    // replaces.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(chooser);
            chooser->setCurrentColor(QColor(0, 0, 255));
            confirm ? chooser->accept() : chooser->reject();
        });
        const int before = g_nTicksAsked;
        qobject_cast<QPushButton*>(moon->Control(1019))->click();
        QCoreApplication::processEvents();
        // Blue stands in the highest of the three bytes, so pure blue is 0xFF0000. The dialog's
        // value and its swatch have to agree on it.
        const std::uint32_t expected = confirm ? 0xFF0000u : 0x808080u;
        EXPECT_EQ(moon->ValueOf(1019).color, expected);
        EXPECT_EQ(qobject_cast<CColorSwatch*>(moon->Control(1021))->Color(), expected);
        EXPECT_EQ(g_nTicksAsked, before + (confirm ? 1 : 0));
    }
}

TEST_F(PlanetDialogTest, WhileAPlacementRendersThePreviewTakesASeedButKeepsItsPicture)
{
    ASSERT_TRUE(Open(kToolMoon));
    auto* pane = static_cast<CPlanetPreviewWnd*>(Dialog()->Preview());
    CPixelRect whole(0, 0, pane->Buffer().Width(), pane->Buffer().Height());
    // A copy is needed because the pane's buffer is what a preview would draw into; the comparison
    // would otherwise be of the buffer with itself.
    const std::unique_ptr<CImageBuffer> before = pane->Buffer().CopyRect(whole);
    g_nTickNow = 99;
    qobject_cast<QComboBox*>(Dialog()->Control(1056))->setCurrentIndex(2);
    // Stands for a placement in progress. No events are processed between the new choice in the
    // combo box and this line, so no preview can slip in before the flag is set.
    g_bSphereBusy = true;
    pane->UpdatePreview();
    g_bSphereBusy = false;
    // Setting the same seed and reading it back gives the value in the form the generator keeps
    // it, which is the form the preview has recorded.
    SetRandomSeed(99);
    EXPECT_EQ(g_nLastPreviewSeed, GetRandomSeed());
    EXPECT_EQ(Differing(*before, pane->Buffer()), 0);
    // The choice has reached the dialog's model but not the tool's, so a running placement does
    // not see it.
    EXPECT_EQ(ToolModel(kToolMoon).m_nBumpMode, 0);
    EXPECT_EQ(Dialog()->Model()->m_nBumpMode, 2);
}

// A preview makes its own context current to draw. It has to put back the one it found, and when
// there was none it has to leave none.
TEST_F(PlanetDialogTest, APreviewLeavesTheContextThatWasCurrent)
{
    ASSERT_TRUE(Open(kToolMoon));
    std::unique_ptr<CGLContext> other = CGLContext::Create(8, 8);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->MakeCurrent());
    const EGLContext current = eglGetCurrentContext();
    Dialog()->Preview()->UpdatePreview();
    EXPECT_EQ(eglGetCurrentContext(), current);
    other->Release();
    Dialog()->Preview()->UpdatePreview();
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

// Both start from the preview's seed; the placement is projected with the
// preview's field of view. Points on the rim may round to a neighbouring
// pixel, so a few pixels may differ slightly. The Earth's clouds are
// distorted by a noise its model makes once: the dialog's model must have
// the tool's.
TEST_F(PlanetDialogTest, APlacementOfThePreviewsSizeGivesThePreviewsPlanet)
{
    // The placement takes its field of view from the light settings, the preview from its own
    // constant; they must agree for the two pictures to match. The last line sets this global to
    // 30 again for the tests that follow.
    g_lightSettings.m_nFOV = CPlanetPreviewWnd::kFieldOfView;
    g_appSettings.previewDelay = 0;
    int left = 20;  // each on black, as the preview is
    for (const int tool : {kToolMoon, kToolEarth, kToolVenus}) {
        ASSERT_TRUE(Open(tool));
        if (tool == kToolMoon)
            qobject_cast<QComboBox*>(Dialog()->Control(1056))->setCurrentIndex(1);
        // In manual mode the new choice in the Moon's combo box is not drawn by itself, so the
        // click renders a preview with the present fields. Its seed is the one the placement then
        // starts from.
        QTest::mouseClick(Dialog(), Qt::LeftButton, {}, Dialog()->Preview()->geometry().center());
        const CImageBuffer& preview = Dialog()->Preview()->Buffer();
        const int w = preview.Width(), h = preview.Height();
        // The dragged rectangle has exactly the preview's size, so the planets are rendered at the
        // same scale and can be compared pixel by pixel.
        Drag({left, 30}, {left + w, 30 + h});
        const CImageBuffer& picture = Doc().Image();
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Row 0 of both buffers is the bottom row, while the drag counts from the top, so
                // both rows are turned over. For y = 0 this reads row h - 1 of the preview and row
                // Height() - 31 of the picture.
                const std::uint32_t p = preview.GetPixel(x, h - 1 - y);
                const std::uint32_t q = picture.GetPixel(left + x, picture.Height() - 1 - (30 + y));
                differing += p != q;
            }
        EXPECT_LE(differing, w * h / 100) << "tool " << tool;
        left += w + 10;
        // Two black pictures would agree as well, so the preview must also show a planet.
        EXPECT_GT(Lit(preview), w * h / 10) << "tool " << tool;
    }
    g_lightSettings.m_nFOV = 30;
}
