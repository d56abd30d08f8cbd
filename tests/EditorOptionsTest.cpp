// The Options sheet and the About box on the offscreen platform, opened
// from their menu commands: what the pages show of the settings, what OK
// stores and Cancel keeps, the spin buttons, the refusals of a commit, the
// colour choosers, and the About box's texts.
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "EditorFixture.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/BackgroundOptionsDlg.h"
#include "dialogs/ColorSwatch.h"
#include "dialogs/HistoryOptionsDlg.h"
#include "dialogs/OptionsSheet.h"
#include "dialogs/PasteOptionsDlg.h"
#include "dialogs/PreviewOptionsDlg.h"
#include "dialogs/SpinButton.h"
#include "history/EditHistory.h"
#include "shell/AppSettings.h"
#include "shell/CommandIds.h"

namespace {

using Paste = CPasteOptionsDlg;
using Preview = CPreviewOptionsDlg;
using Background = CBackgroundOptionsDlg;
using History = CHistoryOptionsDlg;
// The indexes follow the order of the tabs, which the first test checks by their captions. Show()
// casts by them without a check, so a new or moved tab must be entered here too.
constexpr int kPastePage = 0, kPreviewPage = 1, kBackgroundPage = 2, kHistoryPage = 3;

// Gives null when the id is missing or belongs to another kind of control. The tests use the
// result unchecked, so the id must be a line edit of that very page.
QLineEdit* Edit(COptionsPage* page, int id)
{
    return qobject_cast<QLineEdit*>(page->Control(id));
}

QRadioButton* Radio(COptionsPage* page, int id)
{
    return qobject_cast<QRadioButton*>(page->Control(id));
}

// The click is handled before this returns, so the sheet may already be closed, or a refusal
// already reported, on the next line. A disabled button ignores the click.
void Press(COptionsSheet& sheet, QDialogButtonBox::StandardButton button)
{
    sheet.Buttons()->button(button)->click();
}

// Answers the colour chooser that the next click opens with rgb, or cancels it.
void AnswerColorChooser(QColor rgb, bool confirm)
{
    // The chooser runs its own event loop inside the click, so the answer has to be queued before
    // the click is made. The lambda copies rgb and confirm because this function has returned by
    // the time the timer fires.
    QTimer::singleShot(0, [=] {
        auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        // The colour is set even when the chooser is then cancelled, so that a cancelled choice
        // that still came through would show as a changed colour.
        chooser->setCurrentColor(rgb);
        confirm ? chooser->accept() : chooser->reject();
    });
}

// The tests set g_appSettings first, open the sheet through WithSheet(), and read g_appSettings
// again once it has returned. What the pages hold while the sheet is open is looked at inside the
// drive function.
class OptionsTest : public EditorTest {
protected:
    // Opens the sheet with the Options command and hands it to drive; a
    // sheet that drive leaves open is cancelled.
    void WithSheet(const std::function<void(COptionsSheet&)>& drive)
    {
        bool seen = false;
        // The sheet is modal and trigger() returns only when it has closed, so its driver is
        // queued beforehand and runs in the sheet's own event loop. That also keeps the locals
        // captured by reference alive while it runs.
        QTimer::singleShot(0, [&] {
            // drive may close the sheet, and closing may destroy it. The QPointer then turns null,
            // so the test after drive does not touch a dead object.
            QPointer<COptionsSheet> sheet = qobject_cast<COptionsSheet*>(QApplication::activeModalWidget());
            ASSERT_TRUE(sheet);
            seen = true;
            drive(*sheet);
            // A refused OK leaves the sheet open on purpose. Without this rejection its event loop
            // would go on and trigger() would not return.
            if (sheet && sheet->isVisible())
                sheet->reject();
        });
        Frame().Action(ID_OPTIONS)->trigger();
        // If the command opened no sheet, drive and all its expectations would be skipped without
        // a word; this makes that a failure.
        EXPECT_TRUE(seen);
    }
    // The sheet's page at index, made current.
    template <typename Page>
    Page* Show(COptionsSheet& sheet, int index)
    {
        // The page being left may refuse the change. The page at index is returned even then, so a
        // test that depends on the switch has to check currentIndex() itself.
        sheet.Tabs()->setCurrentIndex(index);
        // The cast is unchecked: Page must be the class of the page at index, or a base of it such
        // as COptionsPage.
        return static_cast<Page*>(sheet.Tabs()->widget(index));
    }
};

TEST_F(OptionsTest, TheSheetShowsItsPagesFromTheSettings)
{
    // Colours and tolerances keep red in the lowest byte, then green, then blue. The tolerance
    // 0x203040 thus shows as red 0x40 = 64, green 0x30 = 48 and blue 0x20 = 32.
    g_appSettings.transColor = 0x00FF00;
    g_appSettings.tolerance = 0x203040;
    g_appSettings.bkgndColor = 0x804020;
    struct Case {
        int previewDelay;
        const char* delayShown;
        int checked;  // the radio button's id
    };
    // Zero and negative delays both mean manual mode, and the field then shows 1, the smallest
    // delay. From 1 upwards the value means automatic mode and is shown as it is.
    for (Case c : {Case{0, "1", Preview::IDC_MANUAL}, Case{-3, "1", Preview::IDC_MANUAL},
                   Case{1, "1", Preview::IDC_AUTOMATIC}, Case{7, "7", Preview::IDC_AUTOMATIC}}) {
        g_appSettings.previewDelay = c.previewDelay;
        WithSheet([&](COptionsSheet& sheet) {
            EXPECT_EQ(sheet.windowTitle(), "Options");
            ASSERT_EQ(sheet.Tabs()->count(), 4);
            EXPECT_EQ(sheet.Tabs()->tabText(0), "Transparent Paste");
            EXPECT_EQ(sheet.Tabs()->tabText(1), "Preview");
            EXPECT_EQ(sheet.Tabs()->tabText(2), "Background");
            EXPECT_EQ(sheet.Tabs()->tabText(3), "History");
            EXPECT_EQ(sheet.Tabs()->currentIndex(), kPastePage);
            EXPECT_FALSE(sheet.Buttons()->button(QDialogButtonBox::Apply)->isEnabled());

            auto* paste = sheet.PastePage();
            EXPECT_EQ(Edit(paste, Paste::IDC_RED)->text(), "64");
            EXPECT_EQ(Edit(paste, Paste::IDC_GREEN)->text(), "48");
            EXPECT_EQ(Edit(paste, Paste::IDC_BLUE)->text(), "32");
            // The sample shows the colour as painted.
            QWidget* sample = paste->Control(Paste::IDC_TRANS_SAMPLE);
            // The grab covers the whole page, so the centre of the sample is mapped into the
            // page's coordinates before its pixel is read.
            QImage painted = paste->grab().toImage();
            EXPECT_EQ(painted.pixelColor(sample->mapTo(paste, sample->rect().center())), QColor(0, 255, 0));

            EXPECT_TRUE(Edit(sheet.PreviewPage(), Preview::IDC_DELAY)->text().isEmpty());  // not shown yet
            auto* preview = Show<Preview>(sheet, kPreviewPage);
            EXPECT_EQ(Edit(preview, Preview::IDC_DELAY)->text(), c.delayShown);
            EXPECT_TRUE(Radio(preview, c.checked)->isChecked()) << c.previewDelay;
            // The field stays enabled in manual mode as well, which the first two cases cover.
            EXPECT_TRUE(Edit(preview, Preview::IDC_DELAY)->isEnabled());

            auto* background = Show<Background>(sheet, kBackgroundPage);
            auto* swatch = qobject_cast<CColorSwatch*>(background->Control(Background::IDC_BKGND_SWATCH));
            ASSERT_TRUE(swatch);
            EXPECT_EQ(swatch->Color(), 0x804020u);
        });
    }
}

// Each case opens the sheet twice, once to edit and press OK and once to read back what the stored
// number is shown as. One integer holds both the method and the delay, so some input cannot
// survive the round trip.
TEST_F(OptionsTest, OkStoresThePagesAndReopeningShowsWhatWasStored)
{
    struct Case {
        const char* name;
        int previewDelay;
        std::function<void(COptionsSheet&)> edit;
        int storedDelay;
        int shownMethod;
        const char* shownDelay;
    };
    // Makes the edit step of a case. The inner lambda copies radio and delay, as the parameters of
    // choose are gone when the sheet opens; a null delay leaves the field as the page filled it.
    auto choose = [this](int radio, const char* delay) {
        return [this, radio, delay](COptionsSheet& sheet) {
            // The page is shown before it is edited because its delay field is still empty until
            // then.
            auto* preview = Show<Preview>(sheet, kPreviewPage);
            Radio(preview, radio)->click();
            if (delay)
                Edit(preview, Preview::IDC_DELAY)->setText(delay);
        };
    };
    // Manual mode is stored as 0, so the 9 typed in manual mode is lost and the next sheet shows
    // 1. The last two cases press OK without visiting the page: 4 stays 4, and its empty field is
    // not refused, while -3 is stored as 0.
    const Case cases[] = {
        {"manual to automatic", 0, choose(Preview::IDC_AUTOMATIC, nullptr), 1, Preview::IDC_AUTOMATIC, "1"},
        {"automatic to manual", 5, choose(Preview::IDC_MANUAL, nullptr), 0, Preview::IDC_MANUAL, "1"},
        {"a new delay", 3, choose(Preview::IDC_AUTOMATIC, "7"), 7, Preview::IDC_AUTOMATIC, "7"},
        {"a delay typed in manual mode", 2, choose(Preview::IDC_MANUAL, "9"), 0, Preview::IDC_MANUAL, "1"},
        {"an unvisited page", 4, [](COptionsSheet&) {}, 4, Preview::IDC_AUTOMATIC, "4"},
        {"a negative delay left alone", -3, [](COptionsSheet&) {}, 0, Preview::IDC_MANUAL, "1"},
    };
    for (const Case& c : cases) {
        // Set anew for every case, since the OK of the case before has stored its own delay.
        g_appSettings.previewDelay = c.previewDelay;
        WithSheet([&](COptionsSheet& sheet) {
            c.edit(sheet);
            Press(sheet, QDialogButtonBox::Ok);
            EXPECT_FALSE(sheet.isVisible()) << c.name;
        });
        EXPECT_EQ(g_appSettings.previewDelay, c.storedDelay) << c.name;
        // This sheet is left open by its driver and so cancelled by WithSheet(), which keeps the
        // second look from storing anything.
        WithSheet([&](COptionsSheet& sheet) {
            auto* preview = Show<Preview>(sheet, kPreviewPage);
            EXPECT_TRUE(Radio(preview, c.shownMethod)->isChecked()) << c.name;
            EXPECT_EQ(Edit(preview, Preview::IDC_DELAY)->text(), c.shownDelay) << c.name;
        });
    }
}

TEST_F(OptionsTest, TolerancesRoundTripAndReachTheStoreAtExit)
{
    // The low three bytes open as red 4, green 3 and blue 2. All three are replaced below, and the
    // comparison with 0xFF140A also shows that the top byte 0x01 is dropped by OK.
    g_appSettings.tolerance = 0x01020304;  // bits above 23 are no tolerance's
    WithSheet([&](COptionsSheet& sheet) {
        EXPECT_EQ(Edit(sheet.PastePage(), Paste::IDC_RED)->text(), "4");
        Edit(sheet.PastePage(), Paste::IDC_RED)->setText("10");
        // Blanks around a number are accepted; the reopened sheet shows the plain 20.
        Edit(sheet.PastePage(), Paste::IDC_GREEN)->setText(" 20 ");
        Edit(sheet.PastePage(), Paste::IDC_BLUE)->setText("255");
        Show<Preview>(sheet, kPreviewPage);
        Edit(sheet.PreviewPage(), Preview::IDC_DELAY)->setText("6");
        Press(sheet, QDialogButtonBox::Ok);
    });
    // 255, 20 and 10 are 0xFF, 0x14 and 0x0A, put together with blue at the top and red at the
    // bottom.
    EXPECT_EQ(g_appSettings.tolerance, 0xFF140Au);
    EXPECT_EQ(g_appSettings.previewDelay, 6);
    WithSheet([&](COptionsSheet& sheet) {
        EXPECT_EQ(Edit(sheet.PastePage(), Paste::IDC_RED)->text(), "10");
        EXPECT_EQ(Edit(sheet.PastePage(), Paste::IDC_GREEN)->text(), "20");
        EXPECT_EQ(Edit(sheet.PastePage(), Paste::IDC_BLUE)->text(), "255");
    });
    // The file is read only after Stop(), because the test is about what the exit leaves in it and
    // not about what OK does to the settings in memory.
    Stop();
    QSettings written(SettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(written.value("Paste/Tolerance").toInt(), 0xFF140A);
    EXPECT_EQ(written.value("Options/PreviewDelay").toInt(), 6);
}

// All the steps are made in one sheet that is cancelled at the end, so nothing is stored. The
// tolerance fields are stepped while the Preview page is current, as a control can be reached on a
// hidden page too.
TEST_F(OptionsTest, TheSpinButtonsWriteTheirFieldsTheDelayWrapsTheTolerancesStop)
{
    WithSheet([&](COptionsSheet& sheet) {
        auto* preview = Show<Preview>(sheet, kPreviewPage);
        auto* paste = sheet.PastePage();
        struct Case {
            COptionsPage* page;
            int editId, spinId;
            const char* before;
            bool up;
            const char* after;
        };
        // The delay runs round its range of 1 to 10: up from 10 gives 1 and down from 1 gives 10.
        // A tolerance stops at its ends, so up from 255 and down from 0 change nothing.
        for (Case c : {Case{preview, Preview::IDC_DELAY, Preview::IDC_DELAY_SPIN, "10", true, "1"},
                       Case{preview, Preview::IDC_DELAY, Preview::IDC_DELAY_SPIN, "1", false, "10"},
                       Case{preview, Preview::IDC_DELAY, Preview::IDC_DELAY_SPIN, "4", true, "5"},
                       Case{paste, Paste::IDC_RED, Paste::IDC_RED_SPIN, "255", true, "255"},
                       Case{paste, Paste::IDC_GREEN, Paste::IDC_GREEN_SPIN, "0", false, "0"},
                       Case{paste, Paste::IDC_BLUE, Paste::IDC_BLUE_SPIN, "17", true, "18"}}) {
            // The step has to start from the text and not from where the last step ended: the
            // second case leaves 10 in the delay field, yet after 4 is written a step up gives 5.
            Edit(c.page, c.editId)->setText(c.before);
            qobject_cast<CSpinButton*>(c.page->Control(c.spinId))->Step(c.up);
            EXPECT_EQ(Edit(c.page, c.editId)->text(), c.after) << c.before << (c.up ? " up" : " down");
        }
    });
}

// Covers both ways a field can fail, text that is no fitting number and a number out of range, as
// each has its own message.
TEST_F(OptionsTest, ARefusedFieldKeepsTheSheetOpenOnItsPageAndTheSettingsUntouched)
{
    struct Case {
        int page, editId;
        const char* text;
        const char* message;
    };
    const char* kDelayRange = "Please enter an integer between 1 and 10.";
    const char* kToleranceRange = "Please enter an integer between 0 and 255.";
    // For the delay, -1 and an empty field fail as no positive integer, before the range is looked
    // at, while 0 and 11 fail by the range. A tolerance of -1 does count as an integer and is
    // refused by the range; 1.5 is not one.
    for (Case c : {Case{kPreviewPage, Preview::IDC_DELAY, "-1", "Please enter a positive integer."},
                   Case{kPreviewPage, Preview::IDC_DELAY, "", "Please enter a positive integer."},
                   Case{kPreviewPage, Preview::IDC_DELAY, "0", kDelayRange},
                   Case{kPreviewPage, Preview::IDC_DELAY, "11", kDelayRange},
                   Case{kPastePage, Paste::IDC_RED, "256", kToleranceRange},
                   Case{kPastePage, Paste::IDC_GREEN, "-1", kToleranceRange},
                   Case{kPastePage, Paste::IDC_BLUE, "1.5", "Please enter an integer."}}) {
        // Both settings start from values that no case types, so even a partly stored page would
        // be noticed.
        g_appSettings.previewDelay = 3;
        g_appSettings.tolerance = 0x050505;
        m_answerer.messages.clear();
        WithSheet([&](COptionsSheet& sheet) {
            auto* page = Show<COptionsPage>(sheet, c.page);
            QLineEdit* field = Edit(page, c.editId);
            field->setText(c.text);
            Press(sheet, QDialogButtonBox::Ok);
            EXPECT_TRUE(sheet.isVisible()) << c.text;
            // The list is compared as a whole: one refusal must give one message, with no second
            // one from another field or page.
            EXPECT_EQ(m_answerer.messages, QStringList{c.message}) << c.text;
            EXPECT_EQ(sheet.Tabs()->currentIndex(), c.page);
            // The refused field gets the focus with its whole text selected, so that typing
            // replaces it. For the empty field both strings compared below are empty.
            EXPECT_EQ(sheet.focusWidget(), field) << c.text;
            EXPECT_EQ(field->selectedText(), field->text());
        });
        // Read after WithSheet() has cancelled the sheet, so this covers the refused OK and the
        // Cancel that followed it.
        EXPECT_EQ(g_appSettings.previewDelay, 3) << c.text;
        EXPECT_EQ(g_appSettings.tolerance, 0x050505u) << c.text;
    }
}

// Red and blue are both wrong at first, and the single message shows which one is checked first:
// 300 would give the range message, while the text in blue gives the one about an integer.
TEST_F(OptionsTest, TolerancesCommitBlueFirstAndThePageRefusingToBeLeftStaysCurrent)
{
    WithSheet([&](COptionsSheet& sheet) {
        Edit(sheet.PastePage(), Paste::IDC_RED)->setText("300");
        Edit(sheet.PastePage(), Paste::IDC_BLUE)->setText("blue");
        // Changing the tab runs the check of the page being left. When that fails, the sheet is
        // back on the old page by the time the call returns.
        sheet.Tabs()->setCurrentIndex(kPreviewPage);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), kPastePage);
        EXPECT_EQ(m_answerer.messages, QStringList{"Please enter an integer."});
        EXPECT_EQ(sheet.focusWidget(), Edit(sheet.PastePage(), Paste::IDC_BLUE));

        Edit(sheet.PastePage(), Paste::IDC_BLUE)->setText("3");
        Edit(sheet.PastePage(), Paste::IDC_RED)->setText("30");
        auto* preview = Show<Preview>(sheet, kPreviewPage);
        // Show() returns the Preview page whether or not the switch was refused, so the switch is
        // checked before the page is edited.
        ASSERT_EQ(sheet.Tabs()->currentIndex(), kPreviewPage);
        Edit(preview, Preview::IDC_DELAY)->setText("8");
        // Left with its check passed, a page's values wait for OK on another page.
        Show<Background>(sheet, kBackgroundPage);
        Press(sheet, QDialogButtonBox::Ok);
    });
    // Blue 3, green 0 and red 30 = 0x1E. Green was not edited and keeps the 0 it opened with.
    EXPECT_EQ(g_appSettings.tolerance, 0x03001Eu);
    EXPECT_EQ(g_appSettings.previewDelay, 8);
}

// The History page shows the memory in MiB, refuses what is out of its
// range, and what OK stores reaches the settings file at exit.
TEST_F(OptionsTest, TheHistoryPageKeepsTheMemoryInItsRange)
{
    g_appSettings.historyMemory = 300;
    // The message is built from the limits of CEditHistory, so the test follows them when they
    // change.
    const std::string range = "Please enter an integer between " + std::to_string(CEditHistory::kMinBudgetMiB) +
                              " and " + std::to_string(CEditHistory::MaxBudgetMiB()) + ".";
    // The two values lie just outside the range, one below the minimum of 16 and one above the
    // maximum. The second pass also finds 300 in the field again, so the first refused value was
    // not kept.
    for (const std::string& refused : {std::string("15"), std::to_string(CEditHistory::MaxBudgetMiB() + 1)}) {
        m_answerer.messages.clear();
        WithSheet([&](COptionsSheet& sheet) {
            auto* page = Show<History>(sheet, kHistoryPage);
            EXPECT_EQ(Edit(page, History::IDC_HISTORY_MEMORY)->text(), "300");
            Edit(page, History::IDC_HISTORY_MEMORY)->setText(QString::fromStdString(refused));
            Press(sheet, QDialogButtonBox::Ok);
            EXPECT_TRUE(sheet.isVisible()) << refused;
            EXPECT_EQ(m_answerer.messages, QStringList{QString::fromStdString(range)}) << refused;
        });
        EXPECT_EQ(g_appSettings.historyMemory, 300);
    }
    WithSheet([&](COptionsSheet& sheet) {
        // The minimum itself is accepted, which with the refused 15 fixes the lower end from both
        // sides.
        Edit(Show<History>(sheet, kHistoryPage), History::IDC_HISTORY_MEMORY)->setText("16");
        Press(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(g_appSettings.historyMemory, 16);
    Stop();
    QSettings written(SettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(written.value("Options/HistoryMemory").toInt(), 16);
}

// Every setting the sheet is made to change here has a start value unlike the new one. They are
// set once for both passes, since the first pass must leave them as they were.
TEST_F(OptionsTest, CancelAndEscapeChangeNothing)
{
    g_appSettings.transColor = 0x112233;
    g_appSettings.tolerance = 0x040506;
    g_appSettings.bkgndColor = 0x445566;
    g_appSettings.previewDelay = 2;
    for (bool escape : {false, true}) {
        WithSheet([&](COptionsSheet& sheet) {
            Edit(sheet.PastePage(), Paste::IDC_RED)->setText("99");
            // The chooser is confirmed, so the page does take the new colour; only the leaving of
            // the sheet may throw it away.
            AnswerColorChooser(QColor(1, 2, 3), true);
            qobject_cast<QPushButton*>(sheet.PastePage()->Control(Paste::IDC_TRANS_SELECT))->click();
            auto* preview = Show<Preview>(sheet, kPreviewPage);
            // With OK this would store a delay of 0 in place of 2.
            Radio(preview, Preview::IDC_MANUAL)->click();
            auto* background = Show<Background>(sheet, kBackgroundPage);
            AnswerColorChooser(QColor(7, 8, 9), true);
            qobject_cast<QPushButton*>(background->Control(Background::IDC_BKGND_SELECT))->click();
            if (escape)
                QTest::keyClick(&sheet, Qt::Key_Escape);
            else
                Press(sheet, QDialogButtonBox::Cancel);
            EXPECT_FALSE(sheet.isVisible());
        });
        EXPECT_EQ(g_appSettings.transColor, 0x112233u);
        EXPECT_EQ(g_appSettings.tolerance, 0x040506u);
        EXPECT_EQ(g_appSettings.bkgndColor, 0x445566u);
        EXPECT_EQ(g_appSettings.previewDelay, 2);
    }
}

// The sheet is closed with OK in both cases, so a cancelled chooser has to leave the old colour on
// the page, or OK would store the wrong one.
TEST_F(OptionsTest, TheColourButtonsChangeTheirColourOnlyWhenConfirmed)
{
    struct Case {
        bool confirm;
        std::uint32_t transColor, bkgndColor;
    };
    // The confirmed colours (1, 2, 3) and (7, 8, 9) are stored as 0x030201 and 0x090807, with red
    // lowest. Cancelled, the start values remain, and 0x000080 is painted as red 128.
    for (Case c : {Case{false, 0x000080, 0x008000}, Case{true, 0x030201, 0x090807}}) {
        g_appSettings.transColor = 0x000080;
        g_appSettings.bkgndColor = 0x008000;
        WithSheet([&](COptionsSheet& sheet) {
            auto* paste = sheet.PastePage();
            AnswerColorChooser(QColor(1, 2, 3), c.confirm);
            qobject_cast<QPushButton*>(paste->Control(Paste::IDC_TRANS_SELECT))->click();
            QWidget* sample = paste->Control(Paste::IDC_TRANS_SAMPLE);
            QColor shown = paste->grab().toImage().pixelColor(sample->mapTo(paste, sample->rect().center()));
            EXPECT_EQ(shown, QColor(c.confirm ? 1 : 128, c.confirm ? 2 : 0, c.confirm ? 3 : 0));

            auto* background = Show<Background>(sheet, kBackgroundPage);
            AnswerColorChooser(QColor(7, 8, 9), c.confirm);
            qobject_cast<QPushButton*>(background->Control(Background::IDC_BKGND_SELECT))->click();
            auto* swatch = qobject_cast<CColorSwatch*>(background->Control(Background::IDC_BKGND_SWATCH));
            EXPECT_EQ(swatch->Color(), c.bkgndColor);
            Press(sheet, QDialogButtonBox::Ok);
        });
        EXPECT_EQ(g_appSettings.transColor, c.transColor);
        EXPECT_EQ(g_appSettings.bkgndColor, c.bkgndColor);
    }
}

TEST_F(OptionsTest, TheAboutBoxShowsNameVersionAndBuildAndClosesEitherWay)
{
    for (bool escape : {false, true}) {
        bool seen = false;
        // Queued before the command for the same reason as in WithSheet(): the box is modal and
        // trigger() returns only after it has closed.
        QTimer::singleShot(0, [&] {
            QPointer<CAboutDlg> about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(about);
            seen = true;
            EXPECT_EQ(about->windowTitle(), "About Vastaria");
            EXPECT_EQ(about->Label(CAboutDlg::IDC_PRODUCT_NAME)->text(), "Vastaria");
            EXPECT_EQ(about->Label(CAboutDlg::IDC_PRODUCT_NAME)->font().pixelSize(), 22);
            EXPECT_EQ(about->Label(CAboutDlg::IDC_VERSION)->text(), "Version  1.50");
            // The date has the form of the __DATE__ macro, which pads a day below 10 with a blank,
            // hence a blank or 1 to 3 before the last digit of the day. Two blanks separate the
            // label, the date and the time.
            const QRegularExpression build(
                R"(^Build:  (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123]\d \d{4}  \d\d:\d\d:\d\d$)");
            EXPECT_TRUE(build.match(about->Label(CAboutDlg::IDC_BUILD)->text()).hasMatch())
                << about->Label(CAboutDlg::IDC_BUILD)->text().toStdString();
            // The box is centred on the main window. Halving odd sizes may shift a centre by a
            // pixel in each direction, so a distance of 2 is allowed.
            QPoint offset = about->frameGeometry().center() - Frame().frameGeometry().center();
            EXPECT_LE(offset.manhattanLength(), 2);
            if (escape) {
                QTest::keyClick(about, Qt::Key_Escape);
            } else {
                auto* ok = about->findChild<QPushButton*>();
                ASSERT_TRUE(ok);
                EXPECT_EQ(ok->text(), "OK");
                EXPECT_TRUE(ok->isDefault());
                ok->click();
            }
            // The pointer is tested first, because closing may have destroyed the box. If it is
            // still open, it is rejected below so that trigger() can return.
            EXPECT_FALSE(about && about->isVisible());
            if (about && about->isVisible())
                about->reject();
        });
        Frame().Action(ID_APP_ABOUT)->trigger();
        EXPECT_TRUE(seen);
    }
}

}  // namespace
