// The element properties dialogs on the offscreen platform. First the star's:
// opening and closing with the tool, the fields and their spin buttons,
// commits and their messages, preview timing, "Default properties", the
// colour buttons, the preview that the next placement reproduces, and the
// remembered position. Then every dialog by its table: captions, tab order
// and labels, conversions, refused commits, defaults, the caption under the
// preview and placements.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <tuple>

#include "EditorFixture.h"
#include "FakePreviewClock.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "dialogs/DialogPosition.h"
#include "dialogs/ElementPreviewWnd.h"
#include "dialogs/NebulaDlg.h"
#include "dialogs/SpinButton.h"
#include "dialogs/StarDlg.h"
#include "dialogs/StarFieldDlg.h"
#include "document/VastariaDoc.h"
#include "elements/Cluster.h"
#include "elements/InterstellarGas.h"
#include "elements/LensFlare.h"
#include "elements/Nebula.h"
#include "elements/Random.h"
#include "elements/Star.h"
#include "elements/Vortex.h"
#include "host/SettingsStore.h"
#include "settings/QtSettingsStore.h"
#include "shell/AppSettings.h"
#include "view/ToolDialogs.h"
#include "view/ToolTable.h"
#include "view/VastariaView.h"

namespace {

// Control ids of the star dialog. Other dialogs reuse the numbers for other fields: 1013 is the
// radius spin here, the rotation spin in the star field dialog and the streak number's spin in the
// lens flare dialog. An id therefore means something only together with the dialog that is open.
constexpr int kDropoff = 1002, kDropoffSpin = 1012, kRadius = 1003, kRadiusSpin = 1013;
// kDefaults holds for the other dialogs too, and their tests below use it. 1019 does not carry
// over: in the gas dialog it is the frequency field, not a colour button.
constexpr int kTransparentCore = 1051, kCoreColor = 1019, kCoronaColor = 1021, kDefaults = 1052;

// Drives the star dialog through the application's own tool selection. The helpers look the dialog
// up through g_pToolDialog on each call, so they keep working after it is closed and reopened.
// They don't check for null, so a test asserts the result of Open() before it uses them.
class ElementDialogTest : public FakePreviewClockTest {
protected:
    // Choosing the tool creates the dialog, and processing events then delivers the posted request
    // for the first preview. Tests rely on this by expecting one tick right after Open(). The
    // result is null if the open dialog is not the star's.
    CStarDlg* Open()
    {
        SelectTool(kToolStar);
        QCoreApplication::processEvents();
        return qobject_cast<CStarDlg*>(g_pToolDialog);
    }
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(Dialog()->Control(id)); }
    CSpinButton* Spin(int id) const { return qobject_cast<CSpinButton*>(Dialog()->Control(id)); }
    CStarDlg* Dialog() const { return qobject_cast<CStarDlg*>(g_pToolDialog); }
    // The tool's own element, not the dialog's working values. Edits in the dialog reach it when a
    // placement commits them, so tests read it to see whether a commit took effect.
    CStar& Prototype() const { return *static_cast<CStar*>(View().Tool(kToolStar)); }
    // Replaces the field's text as typing would.
    void Type(int id, const QString& text)
    {
        // Emptying the field first makes the dialog see each intermediate text: "0.80" arrives as
        // an empty string, "0", "0.", "0.8" and "0.80". setText would deliver the final text in
        // one change.
        Edit(id)->selectAll();
        Edit(id)->del();
        QTest::keyClicks(Edit(id), text);
    }
    void ClickPreview(Qt::MouseButton button = Qt::LeftButton)
    {
        // The click goes to the dialog itself, at the preview's centre. geometry() is relative to
        // the parent widget, so the point is right as long as the preview is a direct child of the
        // dialog.
        QTest::mouseClick(Dialog(), button, {}, Dialog()->Preview()->geometry().center());
    }
    static void ClickArrow(CSpinButton* spin, bool up)
    {
        // The upper half of the spin steps up and the lower half down. The click lands one pixel
        // inside the edge: for a height of 20, at y = 1 for up and y = 18 for down.
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, up ? 1 : spin->height() - 2));
    }
    static bool OnSomeScreen(const QRect& rect)
    {
        // Any overlap counts, so a rectangle with one corner on a screen passes. Tests that need
        // the whole dialog on the screen compare with contains() instead.
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->availableGeometry().intersects(rect))
                return true;
        return false;
    }
};

}  // namespace

TEST_F(ElementDialogTest, ChoosingTheStarToolOpensItsDialogBesideTheMainWindow)
{
    g_appSettings.previewDelay = 0;  // the first preview renders in manual mode too
    // Taken before the dialog opens, because its place is computed from the main window's frame as
    // it stands at that moment.
    QRect main = Frame().frameGeometry();
    CStarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Star Properties");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    // The mask strips the hint flags, such as those for title and buttons, and leaves the window
    // type to compare.
    EXPECT_EQ(dialog->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(dialog->parentWidget(), &Frame());
    EXPECT_EQ(dialog->pos(), CPropertyDlg::PlaceBeside(main, dialog->size(), Frame().screen()->availableGeometry()));
    EXPECT_EQ(Edit(kDropoff)->text(), "1");
    EXPECT_EQ(Edit(kRadius)->text(), "0.2");
    // The spins run from 100 at the bottom to 0 at the top, against the direction of the value.
    // The dropoff moves by 0.04 a step, so 1 is 25 steps up, at 75. The radius moves by 0.01, so
    // 0.2 is 20 steps up, at 80.
    EXPECT_EQ(Spin(kDropoffSpin)->Pos(), 75);
    EXPECT_EQ(Spin(kRadiusSpin)->Pos(), 80);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(dialog->Control(kTransparentCore))->isChecked());
    // A render asks the clock for one tick to use as its seed, so the number of ticks asked serves
    // throughout these tests as the number of previews rendered.
    EXPECT_EQ(g_nTicksAsked, 1);
    // The expected seed is read back from the generator after seeding, so the comparison holds
    // even if the generator does not store the tick unchanged. This overwrites the generator's
    // state, which the whole program shares.
    SetRandomSeed(std::int32_t(g_nTickNow));
    EXPECT_EQ(g_nLastPreviewSeed, GetRandomSeed());

    // The tab order is the table's.
    QWidget* w = Edit(kDropoff);
    std::vector<QWidget*> expected = {Edit(kDropoff),          Edit(kRadius),
                                      dialog->Control(kTransparentCore), dialog->Control(kCoreColor),
                                      dialog->Control(kCoronaColor),     dialog->Control(kDefaults)};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        // Qt's focus chain also holds widgets that Tab does not stop at, such as labels. The loop
        // steps at least once and then on to the next one that takes focus by Tab.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        EXPECT_EQ(w, expected[i]) << i;
    }
}

TEST(PropertyDlgPlacement, BesideTheMainWindowAndInsideTheScreen)
{
    // The rule behind the cases: 10 pixels to the right of the main window and 100 below its top,
    // then pulled back until 10 pixels remain to the screen's right and bottom edges.
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        QRect main;
        QPoint expected;
    };
    // First case: 0 + 600 + 10 = 610. Second: 680 + 600 + 10 = 1290 lies beyond the screen, so x
    // becomes 1280 - 200 - 10 = 1070. Third: a top at 1000 would end at 1150, so y becomes 1024 -
    // 150 - 10 = 864.
    for (Case c : {Case{{0, 0, 600, 400}, {610, 100}},
                   Case{{680, 0, 600, 400}, {1280 - 200 - 10, 100}},   // main window at the right edge
                   Case{{0, 900, 600, 100}, {610, 1024 - 150 - 10}}}) {  // low on the screen
        EXPECT_EQ(CPropertyDlg::PlaceBeside(c.main, QSize(200, 150), screen), c.expected);
    }
}

// Positions are logical: a 1280 x 1024 screen at scale factor 2 is 640 x 512.
TEST(DialogPosition, APositionPartlyOffEveryScreenComesOntoTheScreenShowingMostOfIt)
{
    // The second screen begins where the first ends, at x = 1280, and reaches to x = 3200. It is
    // also 56 pixels taller, so the lower limit depends on the screen chosen.
    const QList<QRect> two = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    const QList<QRect> scaled = {QRect(0, 0, 640, 512)};
    struct Case {
        // A reference, so the lists must outlive the cases. Both are declared before the loop.
        const QList<QRect>& screens;
        QPoint at;
        QPoint expected;
    };
    // The dialog is 200 x 150. At (1270, 50) the two screens together cover it, so it stays. At
    // (1100, 950) it overlaps the first screen by 180 x 74 pixels and the second by 20 x 130, so
    // the first wins and the result is (1280 - 200, 1024 - 150).
    for (Case c : {Case{two, {100, 100}, {100, 100}},              // on a screen
                   Case{two, {1270, 50}, {1270, 50}},              // across the two screens
                   Case{two, {-5000, 300}, {0, 300}},              // left of the first
                   Case{two, {9000, 9000}, {3200 - 200, 1080 - 150}},  // beyond the second
                   Case{two, {400, -140}, {400, 0}},               // caption above the screen
                   Case{two, {1100, 950}, {1080, 1024 - 150}},     // half below the first
                   Case{scaled, {300, 200}, {300, 200}},
                   Case{scaled, {500, 300}, {640 - 200, 300}},  // half off at scale 2
                   Case{scaled, {1000, 800}, {640 - 200, 512 - 150}}}) {  // remembered at scale 1
        EXPECT_EQ(PullOntoScreens(QRect(c.at, QSize(200, 150)), c.screens), c.expected) << c.at.x() << ", " << c.at.y();
    }
    // 700 x 600 cannot fit into 640 x 512. The top left corner then wins over the bottom right
    // one, which keeps the caption within reach for moving the dialog.
    EXPECT_EQ(PullOntoScreens(QRect(300, 200, 700, 600), scaled), QPoint(0, 0));  // larger than the screen
}

TEST_F(ElementDialogTest, ArrowsStepTheFieldAndTypingMovesTheSpin)
{
    ASSERT_TRUE(Open());
    Type(kRadius, "0.80");
    EXPECT_EQ(Spin(kRadiusSpin)->Pos(), 20);
    // One step up from 0.80 at position 20 gives 0.81 at position 19. The spin writes two decimals
    // after a leading blank, unlike the short "0.2" shown when the dialog opens, and the field has
    // to accept that form again.
    ClickArrow(Spin(kRadiusSpin), true);
    EXPECT_EQ(Edit(kRadius)->text(), " 0.81");
    EXPECT_EQ(Spin(kRadiusSpin)->Pos(), 19);
    Type(kRadius, "0");
    // At the bottom the position cannot move, yet the click still rewrites the field in the spin's
    // format.
    ClickArrow(Spin(kRadiusSpin), false);
    EXPECT_EQ(Edit(kRadius)->text(), " 0.00");
    EXPECT_EQ(Spin(kRadiusSpin)->Pos(), 100);

    // The spin stops at 4 while the field takes up to 10.
    Type(kDropoff, "7");
    EXPECT_EQ(Spin(kDropoffSpin)->Pos(), 0);
    // The typed 7 left the spin at its top, position 0, which stands for 4. Clicking up there
    // writes the spin's own value, so the field drops from 7 to 4.
    ClickArrow(Spin(kDropoffSpin), true);
    EXPECT_EQ(Edit(kDropoff)->text(), " 4.00");
    // An angle of -120 is one wheel notch towards the user, which is one step down: 4 - 0.04 =
    // 3.96.
    QWheelEvent wheel(QPointF(2, 2), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Spin(kDropoffSpin), &wheel);
    EXPECT_EQ(Edit(kDropoff)->text(), " 3.96");
}

// The star's commit is all or nothing. A valid dropoff read before a refused radius must not reach
// the element, and neither must the check box.
TEST_F(ElementDialogTest, ACommitStopsAtTheFirstRefusedFieldAndTheStarKeepsAllItsParameters)
{
    ASSERT_TRUE(Open());
    struct Case {
        const char* dropoff;
        const char* radius;
        const char* message;
        int field;
    };
    // Text that is no number and a number out of range get different messages. "-0" counts as the
    // first kind although its value would lie within the range.
    for (Case c : {Case{"11", "0.5", "Please enter a number between 0 and 10.", kDropoff},
                   Case{"", "0.5", "Please enter a number.", kDropoff},
                   Case{"-0", "0.5", "Please enter a number.", kDropoff},
                   Case{"2", "abc", "Please enter a number.", kRadius},
                   Case{"2", "1.5", "Please enter a number between 0 and 1.", kRadius}}) {
        SCOPED_TRACE(c.message);
        m_answerer.messages.clear();
        // Both fields are set in each round, because the texts of the previous case are still in
        // the dialog, which a refused commit leaves open.
        Edit(kDropoff)->setText(c.dropoff);
        Edit(kRadius)->setText(c.radius);
        // The element's switch is off, so ticking the box makes a partly applied commit show up in
        // the last check of the round.
        qobject_cast<QCheckBox*>(Dialog()->Control(kTransparentCore))->setChecked(true);
        // Dragging a rectangle in the picture is the placement that commits the dialog's fields.
        Drag({20, 20}, {120, 120});
        EXPECT_EQ(m_answerer.messages, QStringList{c.message});
        EXPECT_EQ(Dialog()->focusWidget(), Edit(c.field));
        // The refused text is selected as a whole, so the user's next key replaces it.
        EXPECT_EQ(Edit(c.field)->selectedText(), Edit(c.field)->text());
        EXPECT_EQ(Prototype().m_dDropoff, 1.0);
        EXPECT_EQ(Prototype().m_dRadius, 0.2);
        EXPECT_FALSE(Prototype().m_bTransparentInterior);
    }
    m_answerer.messages.clear();
    // Blanks around a number are accepted, which the spins need because they write one in front. 7
    // also shows that the commit goes by the field's range up to 10, not by the spin's limit of 4.
    Edit(kDropoff)->setText(" 7 ");
    Edit(kRadius)->setText("0.5");
    Drag({20, 20}, {120, 120});
    EXPECT_TRUE(m_answerer.messages.isEmpty());
    EXPECT_EQ(Prototype().m_dDropoff, 7.0);
    EXPECT_EQ(Prototype().m_dRadius, 0.5);
    EXPECT_TRUE(Prototype().m_bTransparentInterior);
}

TEST_F(ElementDialogTest, ManualModeRendersOnAClickIntoThePreviewOnly)
{
    // A delay of 0 means manual mode: changes to the fields neither render nor start the timer.
    // The one render counted below comes from opening the dialog.
    g_appSettings.previewDelay = 0;
    ASSERT_TRUE(Open());
    ASSERT_EQ(g_nTicksAsked, 1);
    Type(kDropoff, "2");
    ClickArrow(Spin(kRadiusSpin), true);
    QTest::mouseClick(Dialog()->Control(kTransparentCore), Qt::LeftButton);
    qobject_cast<QPushButton*>(Dialog()->Control(kDefaults))->click();
    // The preview messages are also posted directly, so the test covers the dialog's handling of
    // them and not just whether its controls send them.
    PostPreviewMessage(Dialog(), WM_PREVIEW_NOW);
    PostPreviewMessage(Dialog(), WM_PREVIEW_LATER);
    // Two pixels inside the lower right corner lies on the dialog but outside the preview, so it
    // must not count as a click into it.
    QTest::mouseClick(Dialog(), Qt::LeftButton, {}, QPoint(Dialog()->width() - 2, Dialog()->height() - 2));
    // The messages are posted and would otherwise still be waiting, and the checks below would
    // pass without anything having been handled.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Dialog()->TimerRunning());
    EXPECT_EQ(g_nTicksAsked, 1);
    // Either button renders. No events are processed between the clicks and the count, so the
    // render happens within the click itself: 1 + 2 = 3.
    ClickPreview(Qt::LeftButton);
    ClickPreview(Qt::RightButton);
    EXPECT_EQ(g_nTicksAsked, 3);
}

TEST_F(ElementDialogTest, AutomaticModeRendersOnceADelayAfterTheLastChangeAndAtOnceForCheckBoxes)
{
    g_appSettings.previewDelay = 1;
    ASSERT_TRUE(Open());
    ASSERT_EQ(g_nTicksAsked, 1);
    QElapsedTimer clock;
    for (const char* text : {"2", "2.5", "3"}) {
        // The clock restarts before each text is typed, so it measures from just before the last
        // change. The time it shows at the render cannot be shorter than the dialog's own delay.
        clock.start();
        Type(kDropoff, text);
        // 100 ms is well below the delay of 1 second, so each change arrives while the timer of
        // the previous one still runs and has to restart it.
        QTest::qWait(100);
    }
    EXPECT_TRUE(Dialog()->TimerRunning());
    EXPECT_EQ(g_nTicksAsked, 1);
    // Polls in short waits that let the timer fire. The limit of 3 seconds turns a render that
    // never comes into a failure instead of an endless loop.
    while (g_nTicksAsked == 1 && clock.elapsed() < 3000)
        QTest::qWait(20);
    EXPECT_EQ(g_nTicksAsked, 2);
    EXPECT_GE(clock.elapsed(), 1000 - 2);  // the clock's millisecond rounding
    EXPECT_FALSE(Dialog()->TimerRunning());

    // A check box goes around the delay. The click posts its request, so events are processed
    // before counting, whereas the click into the preview below needs no such step.
    QTest::mouseClick(Dialog()->Control(kTransparentCore), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_nTicksAsked, 3);
    EXPECT_FALSE(Dialog()->TimerRunning());
    ClickPreview();
    EXPECT_EQ(g_nTicksAsked, 4);
}

TEST_F(ElementDialogTest, DefaultPropertiesRestoresTheBuiltInValuesAndRendersAtOnce)
{
    // Set before the dialog opens, because it takes the element's values at that moment. The check
    // for "3" confirms that the values shown come from the element and not from the built-in ones.
    Prototype().m_dDropoff = 3;
    Prototype().m_crColorHigh = 0x000080;
    ASSERT_TRUE(Open());
    EXPECT_EQ(Edit(kDropoff)->text(), "3");
    Type(kRadius, "0.7");
    qobject_cast<QCheckBox*>(Dialog()->Control(kTransparentCore))->setChecked(true);
    const int before = g_nTicksAsked;
    qobject_cast<QPushButton*>(Dialog()->Control(kDefaults))->click();
    QCoreApplication::processEvents();
    // The button changes several fields at once but must cause a single render, not one for each
    // field.
    EXPECT_EQ(g_nTicksAsked, before + 1);
    EXPECT_EQ(Edit(kDropoff)->text(), "1");
    EXPECT_EQ(Edit(kRadius)->text(), "0.2");
    EXPECT_EQ(Spin(kDropoffSpin)->Pos(), 75);
    EXPECT_EQ(Spin(kRadiusSpin)->Pos(), 80);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(Dialog()->Control(kTransparentCore))->isChecked());
    // Values() follows the order of the dialog's table: dropoff, radius, transparent core, core
    // colour. Index 3 is therefore the colour that was changed through m_crColorHigh.
    EXPECT_EQ(Dialog()->Values()[3].color, 0xFFFFFFu);
    EXPECT_EQ(Prototype().m_dDropoff, 3.0);  // the tool's own element waits for a placement
}

TEST_F(ElementDialogTest, AColourButtonChangesItsColourOnlyWhenConfirmedAndRendersEitherWay)
{
    // Colours in the settings keep red in the lowest byte, so 0x0000FF is pure red, and QColor(1,
    // 2, 3) is stored as 0x030201.
    g_appSettings.customColors[2] = 0x0000FF;
    ASSERT_TRUE(Open());
    struct Case {
        bool confirm;
        std::uint32_t expected;
    };
    for (Case c : {Case{false, 0xFFFFFF}, Case{true, 0x00FF00}}) {
        QColor seenCustom;
        // The button's click() does not return until the modal chooser closes. The timer is
        // therefore set beforehand and fires inside the chooser's own event loop, where it can
        // operate and close it.
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(chooser);
            seenCustom = QColorDialog::customColor(2);
            // A custom colour edited in the chooser is kept even when the chooser is cancelled.
            // The cancelled case runs first, so its check cannot be met by a value left from the
            // confirmed one.
            QColorDialog::setCustomColor(5, QColor(1, 2, 3));
            chooser->setCurrentColor(QColor(0, 255, 0));
            c.confirm ? chooser->accept() : chooser->reject();
        });
        const int before = g_nTicksAsked;
        qobject_cast<QPushButton*>(Dialog()->Control(kCoreColor))->click();
        QCoreApplication::processEvents();
        // The chooser already held the colour from the settings when it appeared, so the custom
        // colours are handed to Qt before it opens.
        EXPECT_EQ(seenCustom, QColor(255, 0, 0));
        EXPECT_EQ(Dialog()->Values()[3].color, c.expected);
        EXPECT_EQ(g_appSettings.customColors[5], 0x030201u);
        EXPECT_EQ(g_nTicksAsked, before + 1);
    }
}

TEST_F(ElementDialogTest, APlacementOfThePreviewsSizeGivesThePreviewsPixels)
{
    g_appSettings.bkgndColor = 0x402010;
    // The star is drawn over what is already there, so the picture gets the same background as the
    // preview. Otherwise the pixels would differ around the star and where it is translucent.
    Doc().Image().Fill(CColor(0x402010, true).Packed());
    g_nTickNow = 777;
    ASSERT_TRUE(Open());
    Type(kRadius, "0.45");
    QTest::mouseClick(Dialog()->Control(kTransparentCore), Qt::LeftButton);
    // Renders at once with the fields as they are now, whatever preview delay is set and without
    // waiting for it.
    ClickPreview();
    SetRandomSeed(777);
    ASSERT_EQ(g_nLastPreviewSeed, GetRandomSeed());
    // Puts the generator into a different state, so the match below proves that the placement
    // itself seeds it with the preview's seed.
    SetRandomSeed(1);
    // A reference to the dialog's live buffer, not a copy. Closing the dialog or rendering other
    // values before the comparison would change what the placed star is compared with.
    const CImageBuffer& preview = Dialog()->Preview()->Buffer();
    const int w = preview.Width(), h = preview.Height();
    ASSERT_GT(w, 50);
    // The rectangle has exactly the preview's width and height. Another size would scale the star,
    // and its pixels could not match.
    Drag({30, 40}, {30 + w, 40 + h});
    EXPECT_EQ(GetRandomSeed(), g_nLastPreviewSeed);  // the star draws no numbers after the seed
    const CImageBuffer& picture = Doc().Image();
    int differing = 0, star = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are counted from the bottom in both buffers, while y runs from the top. With h
            // = 100, y = 0 reads row 99 of the preview, and in the picture the row 40 below its
            // top edge.
            std::uint32_t p = preview.GetPixel(x, h - 1 - y);
            differing += picture.GetPixel(30 + x, picture.Height() - 1 - (40 + y)) != p;
            star += p != CColor(0x402010, true).Packed();
        }
    EXPECT_EQ(differing, 0);
    // Two blank images would also match, so at least a quarter of the preview must differ from the
    // background.
    EXPECT_GT(star, w * h / 4);
}

TEST_F(ElementDialogTest, ClosingTheDialogMakesSelectTheCurrentTool)
{
    enum How { kEscape, kEnter, kCloseBox, kOtherTool };
    for (How how : {kEscape, kEnter, kCloseBox, kOtherTool}) {
        SCOPED_TRACE(how);
        // A QPointer becomes null when the dialog is destroyed, which lets the test tell a closed
        // dialog from a deleted one without touching freed memory.
        QPointer<CStarDlg> dialog = Open();
        ASSERT_TRUE(dialog);
        ASSERT_EQ(View().CurrentTool(), kToolStar);
        switch (how) {
        case kEscape:
            QTest::keyClick(Edit(kRadius), Qt::Key_Escape);
            break;
        case kEnter:
            QTest::keyClick(Edit(kRadius), Qt::Key_Return);
            break;
        case kCloseBox:
            dialog->close();
            break;
        case kOtherTool:
            SelectTool(kToolCluster);
            EXPECT_FALSE(dialog);  // deleted at once
            break;
        }
        // The other tool's dialog takes the place of the closed one.
        if (how == kOtherTool)
            EXPECT_TRUE(qobject_cast<CStarFieldDlg*>(g_pToolDialog));
        else
            EXPECT_EQ(g_pToolDialog, nullptr);
        const int expected = how == kOtherTool ? kToolCluster : kToolSelect;
        EXPECT_EQ(View().CurrentTool(), expected);
        // The command's action must follow the tool too, so that menu and toolbar show the tool
        // that is really current.
        EXPECT_TRUE(Frame().Action(ToolInfo(expected).commandId)->isChecked());
        // A dialog closed by key or close box is deleted by deleteLater. Processing events from
        // here would not carry that out, because Qt holds such deletions back for the enclosing
        // event loop, so they are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog);
        // Closes the cluster's dialog after the last case and lets each round begin from the
        // Select tool.
        SelectTool(kToolSelect);
    }
}

TEST_F(ElementDialogTest, TheDialogReopensWhereItWasClosedAndComesBackOntoTheScreen)
{
    CStarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    // The place is remembered under the dialog's caption in the profile. Closing stores it and
    // opening reads it back, which the checks of section "Star Properties" confirm.
    dialog->move(150, 120);
    dialog->close();
    ASSERT_TRUE(dialog = Open());
    EXPECT_EQ(dialog->pos(), QPoint(150, 120));
    SelectTool(kToolSelect);
    EXPECT_EQ(Profile().GetProfileInt("Star Properties", "x", 0), 150);
    EXPECT_EQ(Profile().GetProfileInt("Star Properties", "y", 0), 120);

    // Written while no dialog is open, since closing one would overwrite these values with its own
    // place.
    Profile().WriteProfileInt("Star Properties", "x", -40000);
    Profile().WriteProfileInt("Star Properties", "y", 90000);
    ASSERT_TRUE(dialog = Open());
    EXPECT_TRUE(OnSomeScreen(dialog->frameGeometry()));
}

// Run at scale factors 1 and 2: a place remembered with part of the dialog
// beyond the screen's edge brings the whole dialog back onto the screen.
TEST_F(ElementDialogTest, ADialogRememberedHalfOffTheScreenComesBackWhollyOnIt)
{
    const QRect screen = Frame().screen()->availableGeometry();
    // The three places cut the dialog off at the right edge, cut it off at the bottom, and put it
    // entirely beyond the lower right corner.
    for (QPoint at : {QPoint(screen.right() - 40, screen.top() + 20), QPoint(screen.left() + 20, screen.bottom() - 30),
                      QPoint(2 * screen.right(), 2 * screen.bottom())}) {
        Profile().WriteProfileInt("Star Properties", "x", at.x());
        Profile().WriteProfileInt("Star Properties", "y", at.y());
        CStarDlg* dialog = Open();
        ASSERT_TRUE(dialog);
        const QRect frame = dialog->frameGeometry();
        // At a high scale factor the dialog can be larger than the screen and cannot be contained
        // in it. Sitting at the screen's top left corner is then the accepted result.
        EXPECT_TRUE(screen.contains(frame) || frame.topLeft() == screen.topLeft()) << at.x() << ", " << at.y();
        SelectTool(kToolSelect);
    }
}

TEST_F(ElementDialogTest, AHostileSettingsFileOpensTheDialogWithoutHarm)
{
    const std::string longText(10 * 1024, '9');
    for (const std::string& text : {std::string("nan"), std::string("1e308"), std::string("2147483647"),
                                    std::string("-2147483648"), longText}) {
        // Shortened because the last text has 10240 digits and would flood the failure output.
        SCOPED_TRACE(text.substr(0, 12));
        // The application is stopped while the settings are written and started again afterwards,
        // so that it loads them as on a fresh start. The inner block destroys the store before
        // Start(), and Flush() must have succeeded for the texts to be in the file.
        Stop();
        {
            CQtSettingsStore store(SettingsPath());
            for (const char* key : {"x", "y"})
                store.WriteProfileString("Star Properties", key, text);
            // These are the element's own parameters, in a section apart from the dialog's
            // position. Every one gets the same text, so the number, colour and switch readers all
            // meet it.
            for (const char* key : {"Dropoff", "Radius", "ColorHigh", "TransparentInterior"})
                store.WriteProfileString("Star", key, text);
            ASSERT_TRUE(store.Flush());
        }
        Start();
        m_answerer.messages.clear();
        CStarDlg* dialog = Open();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(OnSomeScreen(dialog->frameGeometry()));
        // Bad values may lead to one message, but not to one for each field.
        EXPECT_LE(m_answerer.messages.size(), 1);
        // Renders with whatever values were loaded. Reaching the end of the round is the result
        // being tested.
        ClickPreview();
        SelectTool(kToolSelect);
    }
}

// Unlike the star, the nebula takes the dialog's fields after a refused
// commit: those read before the refusal, the refused value, and the values
// the later fields held before.
TEST_F(ElementDialogTest, TheNebulaTakesItsFieldsAllTheSameAfterARefusedCommit)
{
    SelectTool(kToolNebula);
    auto* dialog = qobject_cast<CNebulaDlg*>(g_pToolDialog);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Nebula Properties");
    auto& nebula = *static_cast<CNebula*>(View().Tool(kToolNebula));
    auto edit = [&](int id) { return qobject_cast<QLineEdit*>(dialog->Control(id)); };
    constexpr int kNebulaDropoff = 1002, kIntensity = 1014, kColorFreq = 1029, kRotation = 1018;
    const double frequency = nebula.m_dFrequency;

    // The colour frequency's spin stops at 8, a commit takes up to 359.
    edit(kColorFreq)->setText("300");
    // Commits directly, without a placement, so no drawing with extreme values takes part. The
    // nebula's real values change at once.
    CopyFromDialog(dialog, nebula);
    EXPECT_TRUE(m_answerer.messages.isEmpty());
    EXPECT_EQ(nebula.m_dFrequency, 300.0);

    // The commit reads dropoff, intensity, rotation and then colour frequency. 3 and 0.7 are
    // taken, the rotation of 400 is refused but taken, and reading stops there. The typed 5 is
    // never read, so the frequency stays at the 300 of the first commit.
    edit(kNebulaDropoff)->setText("3");
    edit(kIntensity)->setText("0.7");
    edit(kRotation)->setText("400");
    edit(kColorFreq)->setText("5");
    CopyFromDialog(dialog, nebula);
    EXPECT_EQ(m_answerer.messages, QStringList{"Please enter a number between 0 and 359."});
    EXPECT_EQ(dialog->focusWidget(), edit(kRotation));
    EXPECT_EQ(nebula.m_dDropoff, 3.0);
    EXPECT_EQ(nebula.m_dIntensity, 0.7);
    EXPECT_EQ(nebula.m_dRotation, 400.0);
    EXPECT_EQ(nebula.m_dFrequency, 300.0);  // after the refused field: not read
    // Makes sure the nebula did not start out with 300, which would have made the first commit's
    // check meaningless.
    EXPECT_NE(frequency, 300.0);

    // Layout order is not exchange order: the colour frequency comes before the rotation.
    QWidget* w = edit(kIntensity);
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    EXPECT_EQ(w, edit(kColorFreq));
}

namespace {

constexpr std::uint32_t kBackground = 0x402010;

// The dialogs of the other tools, by tool and control id.
class EveryElementDialogTest : public ElementDialogTest {
protected:
    // Hides the base class's Open(), which knows the star's dialog alone. The other helpers are
    // redefined for the same reason: the inherited ones go through Dialog(), whose cast gives null
    // for any other dialog.
    CElementPropertyDlg* Open(int tool)
    {
        SelectTool(tool);
        QCoreApplication::processEvents();
        return qobject_cast<CElementPropertyDlg*>(g_pToolDialog);
    }
    CElementPropertyDlg* Current() const { return qobject_cast<CElementPropertyDlg*>(g_pToolDialog); }
    QWidget* Control(int id) const { return Current()->Control(id); }
    QLineEdit* EditOf(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }
    // Covers check boxes and push buttons alike, since both derive from QAbstractButton.
    QAbstractButton* ButtonOf(int id) const { return qobject_cast<QAbstractButton*>(Control(id)); }
    CSpinButton* Spin(int id) const { return qobject_cast<CSpinButton*>(Control(id)); }
    void ClickPreview() { QTest::mouseClick(Current(), Qt::LeftButton, {}, Current()->Preview()->geometry().center()); }
    void Type(int id, const QString& text)
    {
        EditOf(id)->selectAll();
        EditOf(id)->del();
        QTest::keyClicks(EditOf(id), text);
    }
    CDesignElement& ToolElement(int tool) const { return *View().Tool(tool); }
    // Commits the open dialog into the tool's element as a placement does.
    void Commit(int tool) { CopyFromDialog(g_pToolDialog, ToolElement(tool)); }
    // A picture of the given size in the background colour, opened from a file.
    void OpenPicture(int width, int height)
    {
        // Going through a file gives the document exactly the wanted size, which the pixel
        // comparison needs. The function returns void because the ASSERT macros return from the
        // function they stand in without a value.
        CImageBuffer picture;
        ASSERT_TRUE(picture.Create(width, height));
        picture.Fill(CColor(kBackground, true).Packed());
        const QString path = FilePath("picture.bmp");
        ASSERT_TRUE(picture.SaveBmp24(path.toStdString()));
        ASSERT_TRUE(Doc().OnOpenDocument(path));
    }
};

template <class Element, class T>
T& Member(CDesignElement& element, T Element::* member)
{
    return static_cast<Element&>(element).*member;
}

}  // namespace

TEST_F(EveryElementDialogTest, TheStarFieldAndTheClusterShareADialogWithTheirOwnCaptionsAndPositions)
{
    constexpr int kRotation = 1018, kRotationSpin = 1013;
    struct Case {
        int tool;
        const char* caption;
        bool rotationShown;
        QPoint at;
    };
    const Case cases[] = {{kToolStarField, "Starfield Properties", false, {150, 120}},
                          {kToolCluster, "Globular Cluster Properties", true, {260, 210}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        CElementPropertyDlg* dialog = Open(c.tool);
        ASSERT_TRUE(qobject_cast<CStarFieldDlg*>(dialog));
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        EXPECT_EQ(EditOf(kRotation)->isVisible(), c.rotationShown);
        EXPECT_EQ(Control(kRotationSpin)->isVisible(), c.rotationShown);
        // A label has no id of its own and is found through its buddy. It has to disappear along
        // with the field, or the star field would show a caption with nothing beside it.
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->buddy() == EditOf(kRotation)) {
                EXPECT_EQ(label->isVisible(), c.rotationShown);
            }
        }
        // Both operands are references to objects, so typeid compares the actual classes. The
        // shared dialog must hold a star field for one tool and a cluster for the other.
        EXPECT_EQ(typeid(*dialog->Element()), typeid(ToolElement(c.tool)));
        dialog->move(c.at);
        dialog->close();
    }
    // Reopened in a second pass, after both have been closed. If the two shared one remembered
    // position, the star field would now open at the cluster's (260, 210).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(Open(c.tool));
        EXPECT_EQ(Current()->pos(), c.at);
    }
    SelectTool(kToolSelect);
    EXPECT_EQ(Profile().GetProfileInt("Starfield Properties", "x", 0), 150);
    EXPECT_EQ(Profile().GetProfileInt("Globular Cluster Properties", "x", 0), 260);
}

// Each dialog's controls in tab order, with the labels and mnemonics the
// user sees; hidden controls are not in the chain.
TEST_F(EveryElementDialogTest, EachDialogOrdersItsControlsAsItsTable)
{
    struct Case {
        int tool;
        std::vector<std::pair<int, const char*>> controls;  // id and the text of it or of its label
    };
    const Case cases[] = {
        {kToolStarField, {{1000, "&Density:"}, {1001, "&Brightness:"}, {1004, "Large Stars:"}, {1017, "Color..."}}},
        {kToolCluster,
         {{1000, "&Density:"}, {1001, "&Brightness:"}, {1004, "Large Stars:"}, {1018, "Rotation:"},
          {1017, "Color..."}}},
        {kToolNebula,
         {{1002, "&Dropoff:"}, {1014, "&Intensity:"}, {1029, "&Color Freq:"}, {1018, "Rotation:"},
          {1019, "&Inner Color..."}, {1021, "&Outer Color..."}, {1031, "Detail follows the element's &size"}}},
        {kToolGas,
         {{1018, "&Intensity:"}, {1028, "&Add"}, {1019, "&Frequency:"}, {1017, "&Color..."},
          {1029, "Detail follows the element's &size"}}},
        {kToolVortex,
         {{1002, "&Dropoff:"}, {1031, "&Inner Radius:"}, {1014, "&Intensity:"}, {1020, "Swirl Freq:"},
          {1029, "&Color Freq:"}, {1018, "Rotation:"}, {1019, "&Inner Color..."}, {1021, "&Outer Color..."}}},
        {kToolLensFlare,
         {{1002, "&Dropoff:"}, {1005, "&Intensity:"}, {1003, "&Number:"}, {1004, "In&tensity:"},
          {1037, "Add &secondary streaks"}, {1038, "Ring &On"}, {1040, "&Red"}, {1041, "&Green"}, {1042, "&Blue"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        CElementPropertyDlg* dialog = Open(c.tool);
        ASSERT_TRUE(dialog);
        // Starts at the table's first control, so each step of the loop compares the widget
        // reached by Tab so far with the next entry.
        QWidget* w = Control(c.controls.front().first);
        for (std::size_t i = 0; i < c.controls.size(); ++i) {
            auto [id, text] = c.controls[i];
            EXPECT_EQ(w, Control(id)) << text;
            QString shown;
            if (auto* button = qobject_cast<QAbstractButton*>(Control(id)))
                shown = button->text();
            // A field shows no text of its own, so the label that has it as buddy supplies the
            // text. A button has no such label and keeps its own.
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->buddy() == Control(id))
                    shown = label->text();
            EXPECT_EQ(shown, text);
            // nextInFocusChain also returns hidden widgets. Without the visibility test the star
            // field's hidden rotation field would turn up between "Large Stars:" and "Color...".
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
        }
        EXPECT_EQ(w, Control(kDefaults));
    }
    // Reads the dialog open at the time of the call. For the first check that is the lens flare's,
    // left open by the last entry of the table, so that entry has to stay last.
    const auto groups = [&] {
        QStringList titles;
        for (QGroupBox* box : Current()->findChildren<QGroupBox*>())
            titles << box->title();
        return titles;
    };
    EXPECT_EQ(groups(), (QStringList{" Streaks ", " Flare Components "}));
    EXPECT_EQ(ButtonOf(1037)->parentWidget()->property("title").toString(), " Streaks ");
    Open(kToolGas);
    EXPECT_EQ(groups(), QStringList{" Turbulence "});
    EXPECT_EQ(EditOf(1019)->parentWidget(), ButtonOf(1028)->parentWidget());
}

// Stored values shown through each dialog's conversion, and typed values
// committed back through it.
TEST_F(EveryElementDialogTest, ConvertedFieldsShowAndCommitTheElementsScale)
{
    struct Case {
        int tool;
        int control;
        // A pointer to a member of the base class, so one table can name fields of different
        // element classes. It may be applied only to an element that really has the member, which
        // pairing it with the right tool ensures.
        double CDesignElement::* member;
        double stored;
        const char* shown;
        const char* typed;
        double committed;
    };
    // Density is stored as 0.2 times the number shown: 0.02 shows as 0.1, and 0.5 commits as 0.1.
    // The gas's intensity is 0.2 + 0.3 times it: 0.35 shows as 0.5, while 1 and 0 commit as 0.5
    // and 0.2. The lens flare's dropoff is 4 times it, so 2.5 gives 10. The vortex's swirl is not
    // converted.
    const Case cases[] = {
        {kToolStarField, 1000, ElementMember(&CStarField::m_dDensity), 0.02, "0.1", "0.5", 0.1},
        {kToolCluster, 1000, ElementMember(&CStarField::m_dDensity), 0.1, "0.5", "1", 0.2},
        {kToolGas, 1018, ElementMember(&CInterstellarGas::m_dIntensity), 0.35, "0.5", "1", 0.5},
        {kToolGas, 1018, ElementMember(&CInterstellarGas::m_dIntensity), 0.35, "0.5", "0", 0.2},
        {kToolLensFlare, 1002, ElementMember(&CLensFlare::m_dDropoff), 8, "2", "2.5", 10.0},
        {kToolVortex, 1020, ElementMember(&CVortex::m_dSwirl), 3.5, "3.5", "1000", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Stored before the dialog opens, which is when the element's value is converted for
        // display.
        ToolElement(c.tool).*c.member = c.stored;
        ASSERT_TRUE(Open(c.tool));
        EXPECT_EQ(EditOf(c.control)->text(), c.shown);
        EditOf(c.control)->setText(c.typed);
        Commit(c.tool);
        EXPECT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join("; ").toStdString();
        EXPECT_EQ(ToolElement(c.tool).*c.member, c.committed);
        // Closes the dialog, so that the next case for the same tool opens a new one that shows
        // the value just stored.
        SelectTool(kToolSelect);
    }
}

// After a refused commit the gas keeps everything, as the star does; the
// others take the fields read before the refusal and the refused value, and
// the later fields what the dialog held before.
TEST_F(EveryElementDialogTest, ARefusedCommitReportsTheFirstFieldOutOfItsRange)
{
    struct Case {
        int tool;
        int earlier;  // read before the refused field; 0: none
        double CDesignElement::* earlierMember;
        int refused;
        const char* text;
        const char* message;
        double CDesignElement::* refusedMember;
        double taken;  // what the element holds afterwards
    };
    // A marker, not a value: none of the refused numbers in the table is negative.
    constexpr double kKept = -1;  // the refused member keeps its previous value
    // A refused value still goes through the field's conversion, so the cluster's density of 1.2
    // arrives as 1.2 * 0.2 = 0.24. The star field's rotation is checked on a commit although its
    // field is hidden.
    const Case cases[] = {
        {kToolStarField, 1004, ElementMember(&CStarField::m_dLargeStars), 1018, "360.5",
         "Please enter a number between 0 and 360.", &CDesignElement::m_dRotation, 360.5},
        {kToolCluster, 1004, ElementMember(&CStarField::m_dLargeStars), 1000, "1.2",
         "Please enter a number between 0 and 1.", ElementMember(&CStarField::m_dDensity), 1.2 * 0.2},
        {kToolGas, 1018, ElementMember(&CInterstellarGas::m_dIntensity), 1019, "65",
         "Please enter a number between 0 and 64.", ElementMember(&CInterstellarGas::m_dFrequency), kKept},
        {kToolVortex, 1014, ElementMember(&CVortex::m_dIntensity), 1031, "1.01",
         "Please enter a number between 0 and 1.", ElementMember(&CVortex::m_dInnerRadius), 1.01},
        {kToolVortex, 1031, ElementMember(&CVortex::m_dInnerRadius), 1020, "1001",
         "Please enter a number between 0 and 1000.", ElementMember(&CVortex::m_dSwirl), 1001},
        {kToolNebula, 1002, ElementMember(&CNebula::m_dDropoff), 1029, "359.01",
         "Please enter a number between 0 and 359.", ElementMember(&CNebula::m_dFrequency), 359.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CDesignElement& element = ToolElement(c.tool);
        // Copied before the dialog opens, because the gas must hold exactly these values after the
        // refusal.
        const double earlierBefore = element.*c.earlierMember, refusedBefore = element.*c.refusedMember;
        ASSERT_TRUE(Open(c.tool));
        m_answerer.messages.clear();
        EditOf(c.earlier)->setText("0.75");
        EditOf(c.refused)->setText(c.text);
        Commit(c.tool);
        EXPECT_EQ(m_answerer.messages, QStringList{c.message});
        if (EditOf(c.refused)->isVisible()) {  // the star field's rotation is hidden
            EXPECT_EQ(Current()->focusWidget(), EditOf(c.refused));
        }
        const bool kept = c.taken == kKept;
        // 0.75 can be compared directly because the earlier members that take it are not
        // converted. The gas's intensity would be, but there the previous value is expected.
        EXPECT_EQ(element.*c.earlierMember, kept ? earlierBefore : 0.75);
        // Compares with a small tolerance, since 1.2 * 0.2 may be rounded differently here than in
        // the dialog's conversion.
        EXPECT_DOUBLE_EQ(element.*c.refusedMember, kept ? refusedBefore : c.taken);
        SelectTool(kToolSelect);
    }

    // The upper ends themselves pass, the colour frequency's far above its spin's 8.
    for (auto [tool, control, text] : {std::tuple{kToolNebula, 1029, "359"}, std::tuple{kToolStarField, 1018, "360"},
                                       std::tuple{kToolGas, 1019, "64"}, std::tuple{kToolVortex, 1020, "1000"}}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Open(tool));
        m_answerer.messages.clear();
        EditOf(control)->setText(text);
        Commit(tool);
        EXPECT_TRUE(m_answerer.messages.isEmpty());
        SelectTool(kToolSelect);
    }
}

// A streak number outside 0 to 100 is reported and still taken, with the
// dropoff read before it; the fields after it give what they held before.
TEST_F(EveryElementDialogTest, TheLensFlareTakesARefusedStreakNumber)
{
    constexpr int kNumber = 1003, kStreakIntensity = 1004, kFlareIntensity = 1005, kSecondary = 1037;
    auto& flare = static_cast<CLensFlare&>(ToolElement(kToolLensFlare));
    flare.m_crRingColor = 0x123456;  // no control shows it; it goes through the dialog
    ASSERT_TRUE(Open(kToolLensFlare));
    // Changed behind the dialog's back after it took its values. The commit writes the dialog's
    // own copy, so 0x123456 returns, which shows that values without a control are carried along
    // too.
    flare.m_crRingColor = 0x654321;
    EXPECT_EQ(EditOf(kNumber)->text(), "4");
    Type(kNumber, "150");
    EditOf(kDropoff)->setText("3");
    EditOf(kStreakIntensity)->setText("0.7");
    EditOf(kFlareIntensity)->setText("0.9");
    ButtonOf(kSecondary)->setChecked(false);
    m_answerer.messages.clear();
    Commit(kToolLensFlare);
    EXPECT_EQ(m_answerer.messages, QStringList{"Please enter an integer between 0 and 100."});
    EXPECT_EQ(Current()->focusWidget(), EditOf(kNumber));
    // The dropoff is read before the number, so its 3 arrives, as 3 * 4 = 12. Both intensities and
    // the secondary switch are read after it, so they keep 0.1, 0.8 and true in spite of the
    // edits.
    EXPECT_EQ(flare.m_nPrimaryStreaks, 150);
    EXPECT_EQ(flare.m_dDropoff, 12.0);
    EXPECT_EQ(flare.m_dPrimaryInten, 0.1);
    EXPECT_EQ(flare.m_dFlareInten, 0.8);
    EXPECT_TRUE(flare.m_bSecondary);
    EXPECT_EQ(flare.m_crRingColor, 0x123456u);

    m_answerer.messages.clear();
    // The texts refused along with the number are still in the dialog. Once the number is valid,
    // this commit reaches them: the intensity becomes 0.7 and the secondary streaks go off.
    EditOf(kNumber)->setText("100");
    Commit(kToolLensFlare);
    EXPECT_TRUE(m_answerer.messages.isEmpty());
    EXPECT_EQ(flare.m_dPrimaryInten, 0.7);
    EXPECT_FALSE(flare.m_bSecondary);
}

// The lens flare's check boxes and its streak number render at once; its
// real fields wait for the delay.
TEST_F(EveryElementDialogTest, TheLensFlareRendersAtOnceForItsSwitchesAndItsStreakNumber)
{
    g_appSettings.previewDelay = 1;
    ASSERT_TRUE(Open(kToolLensFlare));
    int renders = g_nTicksAsked;
    for (int id : {1037, 1038, 1040, 1041, 1042}) {
        // The click lands near the left edge, on the box itself. A check box reacts on its box and
        // text but not on the empty rest of its width, where the centre might fall.
        QTest::mouseClick(Control(id), Qt::LeftButton, {}, QPoint(4, Control(id)->height() / 2));
        QCoreApplication::processEvents();
        EXPECT_EQ(g_nTicksAsked, ++renders) << id;
    }
    // In this dialog 1013 is the streak number's spin. It counts in the value's own direction, so
    // one step up turns 4 into 5.
    ClickArrow(Spin(1013), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(EditOf(1003)->text(), "5");
    EXPECT_EQ(g_nTicksAsked, ++renders);
    EXPECT_FALSE(Current()->TimerRunning());

    Type(kDropoff, "3");
    QCoreApplication::processEvents();
    // A real field has started the timer and not rendered yet. The loop below then waits for that
    // one delayed render, for 3 seconds at most.
    EXPECT_EQ(g_nTicksAsked, renders);
    EXPECT_TRUE(Current()->TimerRunning());
    for (int waited = 0; g_nTicksAsked == renders && waited < 3000; waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(g_nTicksAsked, renders + 1);
}

// Under each preview a caption says which size the look shown holds for;
// it fits its place, takes no focus, and follows the values that decide it:
// the gas's detail setting and its turbulence.
TEST_F(EveryElementDialogTest, ThePreviewCaptionSaysWhichSizeTheLookHoldsFor)
{
    g_appSettings.previewDelay = 1;
    const QString stars = "Stars keep this size; a larger area holds more", same = "Same look at any size";
    // Reads the preview's size from the open dialog when it is called, so it may be called only
    // while a dialog is open.
    const auto atPreviewSize = [this] {
        const CImageBuffer& buffer = Current()->Preview()->Buffer();
        return QString("Looks like this at %1 \u00d7 %2").arg(buffer.Width()).arg(buffer.Height());
    };
    const struct {
        int tool;
        QString caption;  // empty: the preview's size
    } cases[] = {{kToolStarField, stars}, {kToolCluster, stars}, {kToolNebula, same},  {kToolGas, same},
                 {kToolStar, same},       {kToolVortex, same},   {kToolLensFlare, same}, {kToolVenus, same}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        CElementPropertyDlg* dialog = Open(c.tool);
        ASSERT_TRUE(dialog);
        const QLabel* caption = dialog->LookCaption();
        EXPECT_EQ(caption->text(), c.caption.isEmpty() ? atPreviewSize() : c.caption);
        EXPECT_FALSE(caption->toolTip().isEmpty());
        EXPECT_EQ(caption->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(caption->isVisible());
        EXPECT_GT(caption->geometry().top(), dialog->Preview()->geometry().bottom());
        EXPECT_TRUE(dialog->rect().contains(caption->geometry()));
        // The caption wraps, so the height it needs at its actual width must not exceed the height
        // it was given, or its last line would be cut off.
        EXPECT_LE(caption->heightForWidth(caption->width()), caption->height());
    }

    ASSERT_TRUE(Open(kToolGas));
    // Detail on the picture's pixels, then no turbulence at all.
    for (const auto& [box, caption] : {std::pair{1029, atPreviewSize()}, std::pair{1028, same}}) {
        const int renders = g_nTicksAsked;
        QTest::mouseClick(Control(box), Qt::LeftButton, {}, QPoint(4, Control(box)->height() / 2));
        QCoreApplication::processEvents();
        ASSERT_EQ(g_nTicksAsked, renders + 1);
        EXPECT_EQ(Current()->LookCaption()->text(), caption);
    }
}

TEST_F(EveryElementDialogTest, DefaultPropertiesShowsEachElementsBuiltInValues)
{
    struct Case {
        int tool;
        int control;
        const char* shown;  // the built-in value as the dialog shows it
        int spin;
        int position;
        int renders = 1;  // the streak number renders on its own text change too
    };
    // Spins run against their value here as well: a density shown as 0.1 is at 90, and rotations
    // count down from 359, so 0 is at 359 and 45 at 314. The streak number is the exception, with
    // 4 at position 4.
    const Case cases[] = {
        {kToolStarField, 1000, "0.1", 1009, 90},   {kToolCluster, 1000, "0.5", 1009, 50},
        {kToolCluster, 1018, "0", 1013, 359},      {kToolGas, 1018, "0.5", 1011, 51},  // a hair below 0.5
        {kToolGas, 1019, "8", 1012, 88},           {kToolVortex, 1031, "0.1", 1032, 90},
        {kToolVortex, 1018, "45", 1013, 314},      {kToolLensFlare, 1002, "2", 1012, 80},
        {kToolLensFlare, 1003, "4", 1013, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_TRUE(Open(c.tool));
        // 9 is none of the built-in values in the table, so the button has a change to undo. For
        // the streak number this accounts for the second render, which comes from its text
        // changing back.
        Type(c.control, "9");
        QCoreApplication::processEvents();
        // Counted after the typing has been processed, because the streak number already renders
        // while it is typed.
        const int before = g_nTicksAsked;
        qobject_cast<QPushButton*>(Control(kDefaults))->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(EditOf(c.control)->text(), c.shown);
        EXPECT_EQ(Spin(c.spin)->Pos(), c.position);
        EXPECT_EQ(g_nTicksAsked, before + c.renders);
        SelectTool(kToolSelect);
    }
}

// A placement right after a preview, over the same background and into a
// rectangle of the preview's size, repeats the preview's pixels. The nebula's
// and the gas's noise is fixed to the picture and the star field fills the
// picture on a click, so those go into a picture of the preview's size.
TEST_F(EveryElementDialogTest, APlacementAfterThePreviewRepeatsItsPixels)
{
    g_appSettings.bkgndColor = kBackground;
    struct Case {
        int tool;
        bool fillsPicture;  // placed into a picture of the preview's size at (0, 0)
        int minimumChanged;  // pixels the element must change, so a blank preview fails
    };
    for (Case c : {Case{kToolStarField, true, 50}, Case{kToolCluster, false, 200}, Case{kToolNebula, true, 2000},
                   Case{kToolStar, false, 2000}, Case{kToolGas, true, 2000}, Case{kToolVortex, false, 2000},
                   Case{kToolLensFlare, false, 2000}}) {
        SCOPED_TRACE(c.tool);
        // Each tool gets a tick of its own, so a seed left over from the previous case cannot pass
        // for the right one.
        g_nTickNow = 4242 + c.tool;
        ASSERT_TRUE(Open(c.tool));
        const CImageBuffer& preview = Current()->Preview()->Buffer();
        const int w = preview.Width(), h = preview.Height();
        const QPoint at = c.fillsPicture ? QPoint(0, 0) : QPoint(30, 40);
        // With an offset the picture has a margin on all sides: at (30, 40) it is w + 60 by h +
        // 80. At (0, 0) it has exactly the preview's size.
        OpenPicture(w + 2 * at.x(), h + 2 * at.y());
        // Renders once more after the picture has been opened, so that no other step comes between
        // the preview and the placement.
        ClickPreview();
        if (c.tool == kToolStarField) {
            SetRandomSeed(std::int32_t(g_nLastPreviewSeed));  // a click continues the generator's sequence
            Click({w / 2, h / 2});
        } else {
            // An unrelated state again: these tools must seed the generator with the preview's
            // seed on their own when placed.
            SetRandomSeed(1);
            // Drawn from the bottom left corner to the top right one, which spans the same
            // rectangle as the usual direction.
            Drag(at + QPoint(0, h), at + QPoint(w, 0));  // a press at (0, 0) would go to the middle
        }
        const CImageBuffer& picture = Doc().Image();
        int differing = 0, changed = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = preview.GetPixel(x, h - 1 - y);
                differing += picture.GetPixel(at.x() + x, picture.Height() - 1 - (at.y() + y)) != p;
                changed += p != CColor(kBackground, true).Packed();
            }
        EXPECT_EQ(differing, 0);
        // Keeps two blank images from passing. The limit depends on the tool, since scattered
        // stars change far fewer pixels than a nebula or a vortex.
        EXPECT_GE(changed, c.minimumChanged);
        SelectTool(kToolSelect);
    }
}
