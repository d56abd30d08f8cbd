// The element properties dialogs on the offscreen platform, mostly the
// Star's: opening and
// closing with the tool, the fields and their spin buttons, commits and their
// messages, preview timing, "Default properties", the colour buttons, the
// preview that the next placement reproduces, and the remembered position.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "EditorFixture.h"
#include "FakePreviewClock.h"
#include "app/AppSettings.h"
#include "app/MainFrame.h"
#include "settings/QtSettingsStore.h"
#include "app/VastariaApp.h"
#include "app/VastariaDoc.h"
#include "dialogs/ElementPreviewWnd.h"
#include "dialogs/NebulaDlg.h"
#include "dialogs/SpinButton.h"
#include "dialogs/StarDlg.h"
#include "elements/Nebula.h"
#include "elements/Random.h"
#include "elements/Star.h"
#include "host/SettingsStore.h"
#include "view/ToolDialogs.h"
#include "view/ToolTable.h"
#include "view/VastariaView.h"

namespace {

constexpr int kDropoff = 1002, kDropoffSpin = 1012, kRadius = 1003, kRadiusSpin = 1013;
constexpr int kTransparentCore = 1051, kCoreColor = 1019, kCoronaColor = 1021, kDefaults = 1052;

class ElementDialogTest : public FakePreviewClockTest {
protected:
    CStarDlg* Open()
    {
        SelectTool(kToolStar);
        QCoreApplication::processEvents();
        return qobject_cast<CStarDlg*>(g_pToolDialog);
    }
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(Dialog()->Control(id)); }
    CSpinButton* Spin(int id) const { return qobject_cast<CSpinButton*>(Dialog()->Control(id)); }
    CStarDlg* Dialog() const { return qobject_cast<CStarDlg*>(g_pToolDialog); }
    CStar& Prototype() const { return *static_cast<CStar*>(View().Tool(kToolStar)); }
    // Replaces the field's text as typing would.
    void Type(int id, const QString& text)
    {
        Edit(id)->selectAll();
        Edit(id)->del();
        QTest::keyClicks(Edit(id), text);
    }
    void ClickPreview(Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Dialog(), button, {}, Dialog()->Preview()->geometry().center());
    }
    static void ClickArrow(CSpinButton* spin, bool up)
    {
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, up ? 1 : spin->height() - 2));
    }
    static bool OnSomeScreen(const QRect& rect)
    {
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
    QRect main = Frame().frameGeometry();
    CStarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Star Properties");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(dialog->parentWidget(), &Frame());
    EXPECT_EQ(dialog->pos(), CPropertyDlg::PlaceBeside(main, dialog->size(), Frame().screen()->availableGeometry()));
    EXPECT_EQ(Edit(kDropoff)->text(), "1");
    EXPECT_EQ(Edit(kRadius)->text(), "0.2");
    EXPECT_EQ(Spin(kDropoffSpin)->Pos(), 75);
    EXPECT_EQ(Spin(kRadiusSpin)->Pos(), 80);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(dialog->Control(kTransparentCore))->isChecked());
    EXPECT_EQ(g_nTicksAsked, 1);
    SetRandomSeed(std::int32_t(g_nTickNow));
    EXPECT_EQ(g_nLastPreviewSeed, GetRandomSeed());

    // The tab order is the table's.
    QWidget* w = Edit(kDropoff);
    std::vector<QWidget*> expected = {Edit(kDropoff),          Edit(kRadius),
                                      dialog->Control(kTransparentCore), dialog->Control(kCoreColor),
                                      dialog->Control(kCoronaColor),     dialog->Control(kDefaults)};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        EXPECT_EQ(w, expected[i]) << i;
    }
}

TEST(PropertyDlgPlacement, BesideTheMainWindowAndInsideTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        QRect main;
        QPoint expected;
    };
    for (Case c : {Case{{0, 0, 600, 400}, {610, 100}},
                   Case{{680, 0, 600, 400}, {1280 - 200 - 10, 100}},   // main window at the right edge
                   Case{{0, 900, 600, 100}, {610, 1024 - 150 - 10}}}) {  // low on the screen
        EXPECT_EQ(CPropertyDlg::PlaceBeside(c.main, QSize(200, 150), screen), c.expected);
    }
}

TEST(PropertyDlgPlacement, APositionOffEveryScreenComesBackToTheNearest)
{
    const QList<QRect> screens = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    struct Case {
        QPoint at;
        QPoint expected;
    };
    for (Case c : {Case{{100, 100}, {100, 100}},              // on a screen
                   Case{{1270, 50}, {1270, 50}},              // across the two screens
                   Case{{-5000, 300}, {0, 300}},              // left of the first
                   Case{{9000, 9000}, {3200 - 200, 1080 - 150}},  // beyond the second
                   Case{{400, -140}, {400, 0}}}) {            // caption above the screen
        EXPECT_EQ(CPropertyDlg::PullOntoScreens(QRect(c.at, QSize(200, 150)), screens), c.expected) << c.at.x();
    }
}

TEST_F(ElementDialogTest, ArrowsStepTheFieldAndTypingMovesTheSpin)
{
    ASSERT_TRUE(Open());
    Type(kRadius, "0.80");
    EXPECT_EQ(Spin(kRadiusSpin)->Pos(), 20);
    ClickArrow(Spin(kRadiusSpin), true);
    EXPECT_EQ(Edit(kRadius)->text(), " 0.81");
    EXPECT_EQ(Spin(kRadiusSpin)->Pos(), 19);
    Type(kRadius, "0");
    ClickArrow(Spin(kRadiusSpin), false);
    EXPECT_EQ(Edit(kRadius)->text(), " 0.00");
    EXPECT_EQ(Spin(kRadiusSpin)->Pos(), 100);

    // The spin stops at 4 while the field takes up to 10.
    Type(kDropoff, "7");
    EXPECT_EQ(Spin(kDropoffSpin)->Pos(), 0);
    ClickArrow(Spin(kDropoffSpin), true);
    EXPECT_EQ(Edit(kDropoff)->text(), " 4.00");
    QWheelEvent wheel(QPointF(2, 2), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Spin(kDropoffSpin), &wheel);
    EXPECT_EQ(Edit(kDropoff)->text(), " 3.96");
}

TEST_F(ElementDialogTest, ACommitStopsAtTheFirstRefusedFieldAndTheStarKeepsAllItsParameters)
{
    ASSERT_TRUE(Open());
    struct Case {
        const char* dropoff;
        const char* radius;
        const char* message;
        int field;
    };
    for (Case c : {Case{"11", "0.5", "Please enter a number between 0 and 10.", kDropoff},
                   Case{"", "0.5", "Please enter a number.", kDropoff},
                   Case{"-0", "0.5", "Please enter a number.", kDropoff},
                   Case{"2", "abc", "Please enter a number.", kRadius},
                   Case{"2", "1.5", "Please enter a number between 0 and 1.", kRadius}}) {
        SCOPED_TRACE(c.message);
        m_answerer.messages.clear();
        Edit(kDropoff)->setText(c.dropoff);
        Edit(kRadius)->setText(c.radius);
        qobject_cast<QCheckBox*>(Dialog()->Control(kTransparentCore))->setChecked(true);
        Drag({20, 20}, {120, 120});
        EXPECT_EQ(m_answerer.messages, QStringList{c.message});
        EXPECT_EQ(Dialog()->focusWidget(), Edit(c.field));
        EXPECT_EQ(Edit(c.field)->selectedText(), Edit(c.field)->text());
        EXPECT_EQ(Prototype().m_dDropoff, 1.0);
        EXPECT_EQ(Prototype().m_dRadius, 0.2);
        EXPECT_FALSE(Prototype().m_bTransparentInterior);
    }
    m_answerer.messages.clear();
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
    g_appSettings.previewDelay = 0;
    ASSERT_TRUE(Open());
    ASSERT_EQ(g_nTicksAsked, 1);
    Type(kDropoff, "2");
    ClickArrow(Spin(kRadiusSpin), true);
    QTest::mouseClick(Dialog()->Control(kTransparentCore), Qt::LeftButton);
    qobject_cast<QPushButton*>(Dialog()->Control(kDefaults))->click();
    PostPreviewMessage(Dialog(), WM_PREVIEW_NOW);
    PostPreviewMessage(Dialog(), WM_PREVIEW_LATER);
    QTest::mouseClick(Dialog(), Qt::LeftButton, {}, QPoint(Dialog()->width() - 2, Dialog()->height() - 2));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Dialog()->TimerRunning());
    EXPECT_EQ(g_nTicksAsked, 1);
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
        clock.start();
        Type(kDropoff, text);
        QTest::qWait(100);
    }
    EXPECT_TRUE(Dialog()->TimerRunning());
    EXPECT_EQ(g_nTicksAsked, 1);
    while (g_nTicksAsked == 1 && clock.elapsed() < 3000)
        QTest::qWait(20);
    EXPECT_EQ(g_nTicksAsked, 2);
    EXPECT_GE(clock.elapsed(), 1000 - 2);  // the clock's millisecond rounding
    EXPECT_FALSE(Dialog()->TimerRunning());

    QTest::mouseClick(Dialog()->Control(kTransparentCore), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_nTicksAsked, 3);
    EXPECT_FALSE(Dialog()->TimerRunning());
    ClickPreview();
    EXPECT_EQ(g_nTicksAsked, 4);
}

TEST_F(ElementDialogTest, DefaultPropertiesRestoresTheBuiltInValuesAndRendersAtOnce)
{
    Prototype().m_dDropoff = 3;
    Prototype().m_crColorHigh = 0x000080;
    ASSERT_TRUE(Open());
    EXPECT_EQ(Edit(kDropoff)->text(), "3");
    Type(kRadius, "0.7");
    qobject_cast<QCheckBox*>(Dialog()->Control(kTransparentCore))->setChecked(true);
    const int before = g_nTicksAsked;
    qobject_cast<QPushButton*>(Dialog()->Control(kDefaults))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(g_nTicksAsked, before + 1);
    EXPECT_EQ(Edit(kDropoff)->text(), "1");
    EXPECT_EQ(Edit(kRadius)->text(), "0.2");
    EXPECT_EQ(Spin(kDropoffSpin)->Pos(), 75);
    EXPECT_EQ(Spin(kRadiusSpin)->Pos(), 80);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(Dialog()->Control(kTransparentCore))->isChecked());
    EXPECT_EQ(Dialog()->Values()[3].color, 0xFFFFFFu);
    EXPECT_EQ(Prototype().m_dDropoff, 3.0);  // the tool's own element waits for a placement
}

TEST_F(ElementDialogTest, AColourButtonChangesItsColourOnlyWhenConfirmedAndRendersEitherWay)
{
    g_appSettings.customColors[2] = 0x0000FF;
    ASSERT_TRUE(Open());
    struct Case {
        bool confirm;
        std::uint32_t expected;
    };
    for (Case c : {Case{false, 0xFFFFFF}, Case{true, 0x00FF00}}) {
        QColor seenCustom;
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(chooser);
            seenCustom = QColorDialog::customColor(2);
            QColorDialog::setCustomColor(5, QColor(1, 2, 3));
            chooser->setCurrentColor(QColor(0, 255, 0));
            c.confirm ? chooser->accept() : chooser->reject();
        });
        const int before = g_nTicksAsked;
        qobject_cast<QPushButton*>(Dialog()->Control(kCoreColor))->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(seenCustom, QColor(255, 0, 0));
        EXPECT_EQ(Dialog()->Values()[3].color, c.expected);
        EXPECT_EQ(g_appSettings.customColors[5], 0x030201u);
        EXPECT_EQ(g_nTicksAsked, before + 1);
    }
}

TEST_F(ElementDialogTest, APlacementOfThePreviewsSizeGivesThePreviewsPixels)
{
    g_appSettings.bkgndColor = 0x402010;
    Doc().Image().Fill(CColor(0x402010, true).Packed());
    g_nTickNow = 777;
    ASSERT_TRUE(Open());
    Type(kRadius, "0.45");
    QTest::mouseClick(Dialog()->Control(kTransparentCore), Qt::LeftButton);
    ClickPreview();
    SetRandomSeed(777);
    ASSERT_EQ(g_nLastPreviewSeed, GetRandomSeed());
    SetRandomSeed(1);
    const CImageBuffer& preview = Dialog()->Preview()->Buffer();
    const int w = preview.Width(), h = preview.Height();
    ASSERT_GT(w, 50);
    Drag({30, 40}, {30 + w, 40 + h});
    EXPECT_EQ(GetRandomSeed(), g_nLastPreviewSeed);  // the star draws no numbers after the seed
    const CImageBuffer& picture = Doc().Image();
    int differing = 0, star = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = preview.GetPixel(x, h - 1 - y);
            differing += picture.GetPixel(30 + x, picture.Height() - 1 - (40 + y)) != p;
            star += p != CColor(0x402010, true).Packed();
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(star, w * h / 4);
}

TEST_F(ElementDialogTest, ClosingTheDialogMakesSelectTheCurrentTool)
{
    enum How { kEscape, kEnter, kCloseBox, kOtherTool };
    for (How how : {kEscape, kEnter, kCloseBox, kOtherTool}) {
        SCOPED_TRACE(how);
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
        EXPECT_EQ(g_pToolDialog, nullptr);
        const int expected = how == kOtherTool ? kToolCluster : kToolSelect;
        EXPECT_EQ(View().CurrentTool(), expected);
        EXPECT_TRUE(Frame().Action(ToolInfo(expected).commandId)->isChecked());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog);
        SelectTool(kToolSelect);
    }
}

TEST_F(ElementDialogTest, TheDialogReopensWhereItWasClosedAndComesBackOntoTheScreen)
{
    CStarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    dialog->move(150, 120);
    dialog->close();
    ASSERT_TRUE(dialog = Open());
    EXPECT_EQ(dialog->pos(), QPoint(150, 120));
    SelectTool(kToolSelect);
    EXPECT_EQ(Profile().GetProfileInt("Star Properties", "x", 0), 150);
    EXPECT_EQ(Profile().GetProfileInt("Star Properties", "y", 0), 120);

    Profile().WriteProfileInt("Star Properties", "x", -40000);
    Profile().WriteProfileInt("Star Properties", "y", 90000);
    ASSERT_TRUE(dialog = Open());
    EXPECT_TRUE(OnSomeScreen(dialog->frameGeometry()));
}

TEST_F(ElementDialogTest, AHostileSettingsFileOpensTheDialogWithoutHarm)
{
    const std::string longText(10 * 1024, '9');
    for (const std::string& text : {std::string("nan"), std::string("1e308"), std::string("2147483647"),
                                    std::string("-2147483648"), longText}) {
        SCOPED_TRACE(text.substr(0, 12));
        Stop();
        {
            CQtSettingsStore store(SettingsPath());
            for (const char* key : {"x", "y"})
                store.WriteProfileString("Star Properties", key, text);
            for (const char* key : {"Dropoff", "Radius", "ColorHigh", "TransparentInterior"})
                store.WriteProfileString("Star", key, text);
            ASSERT_TRUE(store.Flush());
        }
        Start();
        m_answerer.messages.clear();
        CStarDlg* dialog = Open();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(OnSomeScreen(dialog->frameGeometry()));
        EXPECT_LE(m_answerer.messages.size(), 1);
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
    CopyFromDialog(dialog, nebula);
    EXPECT_TRUE(m_answerer.messages.isEmpty());
    EXPECT_EQ(nebula.m_dFrequency, 300.0);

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
    EXPECT_NE(frequency, 300.0);

    // Layout order is not exchange order: the colour frequency comes before the rotation.
    QWidget* w = edit(kIntensity);
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    EXPECT_EQ(w, edit(kColorFreq));
}
