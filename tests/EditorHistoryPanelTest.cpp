// View > History: the rows and their texts, the current and the undone rows,
// moving the history by a click or the keys, the rows starting afresh with
// New and Open or from where the budget let the oldest steps go, Escape
// during a long move, and the commands on a row's step.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <vector>

#include "EditorFixture.h"
#include "TestHosts.h"
#include "app/MainFrame.h"
#include "app/StatusBarRenderHost.h"
#include "app/VastariaApp.h"
#include "dialogs/ElementPropertyDlg.h"
#include "dialogs/ImageSizeDlg.h"
#include "dialogs/StepRectDlg.h"
#include "document/VastariaDoc.h"
#include "image/ImageBuffer.h"
#include "shell/AppSettings.h"
#include "shell/CommandIds.h"
#include "view/HistoryListModel.h"
#include "view/HistoryMove.h"
#include "view/HistoryPanel.h"
#include "view/VastariaView.h"

namespace {

class HistoryPanelTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Frame().Action(ID_VIEW_HISTORY)->trigger();
        QCoreApplication::processEvents();
    }
    CHistoryPanel& Panel() const { return *Frame().HistoryPanel(); }
    QListView& List() const { return *Panel().List(); }
    CHistoryListModel& Model() const { return *Panel().Model(); }
    QStringList Texts() const
    {
        QStringList texts;
        for (int row = 0; row < Model().rowCount(); ++row)
            texts.append(Model().index(row).data().toString());
        return texts;
    }
    // The rows shown greyed, by number.
    std::vector<int> Greyed() const
    {
        std::vector<int> rows;
        const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        for (int row = 0; row < Model().rowCount(); ++row)
            if (Model().index(row).data(Qt::ForegroundRole).value<QBrush>().color() == grey &&
                Model().index(row).data(Qt::ForegroundRole).isValid())
                rows.push_back(row);
        return rows;
    }
    void ClickRow(int row)
    {
        const QRect box = List().visualRect(Model().index(row));
        ASSERT_FALSE(box.isEmpty());
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, box.center());
    }
    void Trigger(int command) { Frame().Action(command)->trigger(); }
    void SelectAndClear(QPoint from, QPoint to)
    {
        SelectTool(kToolSelect);
        Drag(from, to);
        Trigger(ID_EDIT_CLEAR);
    }
    void PasteAt(const QImage& image, QPoint at)
    {
        QGuiApplication::clipboard()->setImage(image);
        Trigger(ID_EDIT_PASTE);
        ASSERT_TRUE(View().IsPasting());
        QTest::mouseMove(Viewport(), at);
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
    }
    // Rows 1 to 3: two stars, the second over part of the first, and a
    // clear over both.
    void PlaceStarsAndClear()
    {
        SelectTool(kToolStar);
        Drag({40, 30}, {140, 130});
        Drag({100, 80}, {200, 180});
        SelectAndClear({120, 60}, {260, 150});
        ASSERT_EQ(Doc().DesignSteps().size(), 3u);
    }
    // Up and Down choose a row without moving the history.
    void ChooseRow(int row) { List().setCurrentIndex(Model().index(row)); }
    QAction* RowCommand(int i) const { return Panel().RowActions().value(i); }
    QAction* Change() const { return RowCommand(0); }
    QAction* MoveResize() const { return RowCommand(1); }
    QAction* Delete() const { return RowCommand(2); }
    QAction* Hide() const { return RowCommand(3); }
    // What a dialog the next command opens shows; then OK, or Cancel when
    // answer does nothing.
    template <typename Dialog, typename Answer>
    void AnswerDialog(Answer answer)
    {
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            if (answer(*dialog))
                dialog->accept();
            else
                dialog->reject();
        });
    }
};

QImage Filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

// Shown, the panel widens the window rather than narrow the picture's room.
TEST_F(HistoryPanelTest, ThePanelTakesNoRoomFromThePicture)
{
    QAction* toggle = Frame().Action(ID_VIEW_HISTORY);
    toggle->trigger();
    QCoreApplication::processEvents();
    ASSERT_FALSE(Panel().isVisible());
    EXPECT_FALSE(toggle->isChecked());
    Frame().resize(420, 400);
    QCoreApplication::processEvents();
    const QSize room = Viewport()->size();
    toggle->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(Viewport()->size(), room);
}

TEST_F(HistoryPanelTest, TheRowsSayEachStepWithItsPictureAndUndoGreysTheLast)
{
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_EQ(Panel().windowTitle(), "History");
    EXPECT_EQ(Frame().dockWidgetArea(&Panel()), Qt::RightDockWidgetArea);
    SelectTool(kToolNebula);
    Drag({40, 30}, {360, 270});
    SelectTool(kToolStarField);
    Click({5, 5});
    PasteAt(Filled(20, 10, qRgb(255, 255, 255)), {100, 100});
    SelectAndClear({2, 3}, {66, 67});
    SelectAndClear({200, 100}, {250, 180});
    Trigger(ID_EDIT_CUT);
    const QStringList expected = {"New picture 640 \u00d7 480",   "Nebula 320 \u00d7 240 at 40, 30",
                                  "Star Field",                   "Paste 20 \u00d7 10 at 90, 95",
                                  "Clear 64 \u00d7 64 at 2, 3",   "Clear 50 \u00d7 80 at 200, 100",
                                  "Cut 50 \u00d7 80 at 200, 100"};
    EXPECT_EQ(Texts(), expected);
    for (int row = 0; row < Model().rowCount(); ++row)
        EXPECT_FALSE(Model().index(row).data(Qt::DecorationRole).value<QIcon>().isNull()) << row;
    EXPECT_EQ(List().currentIndex().row(), 6);
    EXPECT_TRUE(Greyed().empty());

    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Greyed(), std::vector<int>{6});
    EXPECT_TRUE(Model().index(5).data(CHistoryListModel::kCurrentRole).toBool());
    EXPECT_EQ(List().currentIndex().row(), 5);
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Greyed(), (std::vector<int>{5, 6}));
    Trigger(ID_EDIT_REDO);
    Trigger(ID_EDIT_REDO);
    EXPECT_TRUE(Greyed().empty());
    // A new step after an Undo drops the undone row.
    Trigger(ID_EDIT_UNDO);
    SelectAndClear({1, 1}, {3, 3});
    EXPECT_EQ(Texts().size(), 7);
    EXPECT_EQ(Texts().last(), "Clear 2 \u00d7 2 at 1, 1");
}

// Each row stands for the picture after its steps: a click, or Up, Down and
// Enter, brings back exactly that picture, and the menus follow.
TEST_F(HistoryPanelTest, AChosenRowBringsBackThePictureOfItsPosition)
{
    std::vector<std::uint64_t> pictures{PictureHash(Doc().Image())};
    SelectTool(kToolStar);
    for (int i = 0; i < 4; ++i) {
        Drag({20 + 60 * i, 20}, {120 + 60 * i, 140});
        pictures.push_back(PictureHash(Doc().Image()));
    }
    SelectAndClear({50, 50}, {300, 200});
    pictures.push_back(PictureHash(Doc().Image()));
    for (int row : {2, 0, 5, 3, 4, 1, 5}) {
        SCOPED_TRACE(row);
        ClickRow(row);
        EXPECT_EQ(Doc().History().Position(), std::size_t(row));
        EXPECT_EQ(PictureHash(Doc().Image()), pictures[row]);
        EXPECT_EQ(List().currentIndex().row(), row);
        EXPECT_EQ(Frame().Action(ID_EDIT_REDO)->isEnabled(), row < 5);
    }
    EXPECT_TRUE(List().hasFocus());
    QTest::keyClick(&List(), Qt::Key_Up);
    QTest::keyClick(&List(), Qt::Key_Up);
    EXPECT_EQ(Doc().History().Position(), 5u);  // Up and Down only choose
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(Doc().History().Position(), 3u);
    EXPECT_EQ(PictureHash(Doc().Image()), pictures[3]);
    QTest::keyClick(&List(), Qt::Key_Down);
    QTest::keyClick(&List(), Qt::Key_Enter);
    EXPECT_EQ(Doc().History().Position(), 4u);
    EXPECT_EQ(PictureHash(Doc().Image()), pictures[4]);
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(HistoryPanelTest, NewAndOpenStartTheRowsAfresh)
{
    CImageBuffer picture;
    MakePattern(picture, 120, 90);
    const QString path = FilePath("sky.bmp");
    ASSERT_TRUE(picture.SaveBmp24(path.toStdString()));
    SelectTool(kToolStar);
    Drag({10, 10}, {60, 60});
    Doc().SetModifiedFlag(false);
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    EXPECT_EQ(Texts(), QStringList{"Opened sky.bmp"});
    EXPECT_EQ(List().currentIndex().row(), 0);
    Drag({10, 10}, {60, 60});
    EXPECT_EQ(Texts().size(), 2);
    Doc().SetModifiedFlag(false);
    QTimer::singleShot(0, &Frame(), [] {
        if (auto* dialog = qobject_cast<CImageSizeDlg*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    Trigger(ID_FILE_NEW);
    EXPECT_EQ(Texts(), QStringList{QString("New picture %1 \u00d7 %2").arg(Doc().Width()).arg(Doc().Height())});
}

// Past the budget the first row says how many of the oldest steps went, and
// choosing it goes back as far as the history still reaches.
TEST_F(HistoryPanelTest, TheFirstRowSaysWhereTheHistoryStartsOnceTheBudgetLetStepsGo)
{
    g_appSettings.historyMemory = 16;
    const std::vector<std::uint64_t> pictures = PasteNoise(10);
    const std::size_t dropped = Doc().History().DroppedCount();
    ASSERT_GT(dropped, 0u);
    EXPECT_EQ(Texts().first(), QString("Earlier steps let go (%1)").arg(dropped));
    EXPECT_EQ(Texts().size(), int(11 - dropped));
    ClickRow(0);
    EXPECT_EQ(Doc().History().Position(), 0u);
    EXPECT_EQ(PictureHash(Doc().Image()), pictures[dropped]);
}

// A move over many large steps shows the progress bar; Escape stops it and
// takes back the steps it took, so the picture, the position and the
// modified flag are as before. Without Escape the same move goes through.
TEST_F(HistoryPanelTest, EscapeDuringALongMoveRestoresThePictureAndThePosition)
{
    const int whole = Doc().Width() * Doc().Height();
    const int steps = int(CHistoryMove::kProgressPixels / whole) + 2;
    std::vector<std::uint64_t> pictures{PictureHash(Doc().Image())};
    for (int i = 0; i < steps; ++i) {
        g_appSettings.bkgndColor = 0x102030u * std::uint32_t(i + 1) & 0xFFFFFFu;
        Trigger(ID_EDIT_CLEAR);
        pictures.push_back(PictureHash(Doc().Image()));
    }
    Doc().SetModifiedFlag(false);
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "through");
        bool barShown = false;
        QTimer::singleShot(0, &Frame(), [&] {
            QProgressBar* bar = m_pApp->RenderHost()->ProgressBar();
            barShown = bar && bar->isVisible();
            if (escape) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(&List(), &press);
            }
        });
        ClickRow(0);
        EXPECT_TRUE(barShown);
        EXPECT_EQ(m_pApp->RenderHost()->ProgressBar(), nullptr);
        const std::size_t at = escape ? std::size_t(steps) : 0;
        EXPECT_EQ(Doc().History().Position(), at);
        EXPECT_EQ(PictureHash(Doc().Image()), pictures[at]);
        EXPECT_EQ(Doc().IsModified(), !escape);
        EXPECT_EQ(List().currentIndex().row(), int(at));
    }
}

// A change of a placed step is a row of its own, named for what it did to
// which step, with that step's picture; the panel follows it at once.
TEST_F(HistoryPanelTest, ChangesOfPlacedStepsAreRowsOfTheirOwn)
{
    SelectTool(kToolStar);
    Drag({40, 30}, {140, 130});
    SelectAndClear({200, 100}, {250, 180});
    const std::vector<CDesignStepPtr> steps = Doc().DesignSteps();
    ASSERT_EQ(steps.size(), 2u);
    CRecipeStep moved = steps[0]->recipe;
    moved.rect.Offset(10, 5);
    ASSERT_TRUE(Doc().ChangeStep(steps[0]->id, moved));
    ASSERT_TRUE(Doc().SetStepHidden(steps[1]->id, true));
    ASSERT_TRUE(Doc().DeleteStep(steps[0]->id));
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts[3], "Change Star 100 \u00d7 100 at 50, 35");
    EXPECT_EQ(texts[4], "Hide Clear 50 \u00d7 80 at 200, 100");
    EXPECT_EQ(texts[5], "Delete Star 100 \u00d7 100 at 50, 35");
    const auto picture = [&](int row) {
        return Model().index(row).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    };
    EXPECT_EQ(picture(3), picture(1)) << "Change Star shows the star's picture";
    EXPECT_EQ(picture(4), picture(2)) << "Hide Clear shows the clear's picture";
    EXPECT_EQ(picture(5), picture(1));
    EXPECT_NE(picture(4), picture(1));
    EXPECT_EQ(List().currentIndex().row(), 5);
}

// Delete (the key), Hide and Show act on the step of the chosen row, from the
// History menu and the row's own menu alike; each gives the design's replay
// and Undo takes each back exactly.
TEST_F(HistoryPanelTest, DeleteHideAndShowOnARowGiveTheReplayAndUndoTakesThemBack)
{
    ASSERT_NO_FATAL_FAILURE(PlaceStarsAndClear());
    const std::vector<CDesignStepPtr> steps = Doc().DesignSteps();
    std::vector<std::uint64_t> pictures{PictureHash(Doc().Image())};
    QMenu* historyMenu = nullptr;
    for (QAction* menu : Frame().menuBar()->actions())
        if (menu->text() == "Hi&story")
            historyMenu = menu->menu();
    ASSERT_TRUE(historyMenu);
    EXPECT_EQ(historyMenu->actions(), Panel().RowActions());
    EXPECT_EQ(Panel().RowMenu()->actions(), Panel().RowActions());

    List().setFocus();
    ChooseRow(1);
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_EQ(Doc().UndoName(), "Delete Star");
    EXPECT_FALSE(Doc().DesignIndexOf(steps[0]->id));
    EXPECT_EQ(PictureHash(Doc().Image()), ReplayedHash());
    pictures.push_back(PictureHash(Doc().Image()));

    ChooseRow(3);
    EXPECT_FALSE(Hide()->isChecked());
    historyMenu->actions()[3]->trigger();
    EXPECT_EQ(Doc().UndoName(), "Hide Clear");
    EXPECT_EQ(PictureHash(Doc().Image()), ReplayedHash());
    pictures.push_back(PictureHash(Doc().Image()));

    // The Hide row stands for the clear, now hidden; its menu shows it again.
    const QPoint hideRow = List().visualRect(Model().index(5)).center();
    QTimer::singleShot(0, [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup);
        popup->close();
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, hideRow, List().viewport()->mapToGlobal(hideRow));
    QApplication::sendEvent(List().viewport(), &rightClick);
    EXPECT_EQ(List().currentIndex().row(), 5);
    EXPECT_TRUE(Hide()->isChecked());
    Panel().RowMenu()->actions()[3]->trigger();
    EXPECT_EQ(Doc().UndoName(), "Show Clear");
    EXPECT_EQ(PictureHash(Doc().Image()), ReplayedHash());
    EXPECT_NE(PictureHash(Doc().Image()), pictures.back());

    for (std::size_t i = pictures.size(); i-- > 0;) {
        Trigger(ID_EDIT_UNDO);
        EXPECT_EQ(PictureHash(Doc().Image()), pictures[i]) << i;
    }
    EXPECT_EQ(Doc().DesignSteps(), steps);
}

// The commands stand for a step while it is in the design and its row is
// not undone: not the first row, not a step deleted since, nor the row of
// its deletion, nor an undone row.
TEST_F(HistoryPanelTest, TheRowCommandsWaitForAStepInTheDesignOnARowNotUndone)
{
    ASSERT_NO_FATAL_FAILURE(PlaceStarsAndClear());
    ASSERT_TRUE(Doc().DeleteStep(Doc().DesignSteps()[0]->id));  // row 4
    ASSERT_TRUE(Doc().SetStepHidden(Doc().DesignSteps()[1]->id, true));  // row 5
    Trigger(ID_EDIT_UNDO);
    List().setFocus();
    const struct {
        int row;
        bool enabled;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ChooseRow(c.row);
        for (QAction* command : Panel().RowActions())
            EXPECT_EQ(command->isEnabled(), c.enabled) << command->text().toStdString();
        EXPECT_FALSE(Hide()->isChecked());
        if (!c.enabled)
            QTest::keyClick(&List(), Qt::Key_Delete);  // takes nothing away
    }
    EXPECT_EQ(Doc().History().Count(), 5u);
    EXPECT_EQ(Doc().DesignSteps().size(), 2u);
}

// A double click on a row is Change...: it opens that placement's dialog
// with its rectangle, and the click before it does not cost the steps after
// the row. A clear's and a paste's rows change their rectangles; a paste
// keeps its picture's size.
TEST_F(HistoryPanelTest, ChangeOnARowOpensItsStepsDialogAndKeepsTheStepsAfter)
{
    ASSERT_NO_FATAL_FAILURE(PlaceStarsAndClear());
    PasteAt(Filled(30, 20, qRgb(200, 40, 40)), {300, 200});
    const std::vector<CDesignStepPtr> steps = Doc().DesignSteps();
    ASSERT_EQ(steps.size(), 4u);
    QStringList shown;
    AnswerDialog<CElementPropertyDlg>([&shown](CElementPropertyDlg& dialog) {
        for (int id : {1071, 1072, 1073, 1074})
            shown << qobject_cast<QLineEdit*>(dialog.Control(id))->text();
        qobject_cast<QLineEdit*>(dialog.Control(1071))->setText("110");
        qobject_cast<QLineEdit*>(dialog.Control(1073))->setText("210");
        return true;
    });
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, List().visualRect(Model().index(2)).center());
    EXPECT_EQ(shown, QStringList({"100", "80", "200", "180"}));
    EXPECT_EQ(Doc().UndoName(), "Change Star");
    EXPECT_EQ(Doc().History().Count(), 5u);
    EXPECT_EQ(Doc().DesignSteps()[1]->recipe.rect, CPixelRect(110, 80, 210, 180));
    EXPECT_EQ(Doc().DesignSteps()[3]->id, steps[3]->id);
    EXPECT_EQ(PictureHash(Doc().Image()), ReplayedHash());

    const struct {
        int row;
        QString title;
        std::vector<int> values;  // Left, Top, Right, Bottom as shown
        int left;
        CPixelRect changed;
    } cases[] = {
        {3, "Change Clear", {120, 60, 260, 150}, 100, {100, 60, 260, 150}},
        {4, "Change Paste", {285, 190, 315, 210}, 250, {250, 190, 280, 210}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ChooseRow(c.row);
        ASSERT_TRUE(Change()->isEnabled());
        std::vector<int> values;
        QString title;
        AnswerDialog<CStepRectDlg>([&](CStepRectDlg& dialog) {
            title = dialog.windowTitle();
            for (int edge = 0; edge < 4; ++edge)
                values.push_back(dialog.Edge(edge)->value());
            dialog.Edge(0)->setValue(c.left);
            return true;
        });
        Change()->trigger();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(Doc().DesignSteps()[std::size_t(c.row - 1)]->recipe.rect, c.changed);
        EXPECT_EQ(PictureHash(Doc().Image()), ReplayedHash());
    }

    // Cancel, or a rectangle left as it was, adds no step.
    const std::size_t count = Doc().History().Count();
    ChooseRow(3);
    AnswerDialog<CStepRectDlg>([](CStepRectDlg&) { return false; });
    Change()->trigger();
    AnswerDialog<CStepRectDlg>([](CStepRectDlg&) { return true; });
    Change()->trigger();
    EXPECT_EQ(Doc().History().Count(), count);
}

// Move/Resize drags the row's step's rectangle on the picture: inside the
// outline it moves, a handle moves its corner, a paste only moves. Enter or
// a double click makes it the step's as one step, Escape leaves the step.
TEST_F(HistoryPanelTest, MoveResizeDragsTheStepsRectangleOnThePicture)
{
    ASSERT_NO_FATAL_FAILURE(PlaceStarsAndClear());
    PasteAt(Filled(30, 20, qRgb(200, 40, 40)), {300, 200});  // 285, 190 - 315, 210
    ASSERT_EQ(View().Mapping().Zoom(), 1.0);
    const auto drag = [](QWidget* outline, QPoint from, QPoint to) {
        QTest::mousePress(outline, Qt::LeftButton, {}, from);
        QTest::mouseMove(outline, (from + to) / 2);
        QTest::mouseMove(outline, to);
        QTest::mouseRelease(outline, Qt::LeftButton, {}, to);
    };
    const struct {
        int row;
        QPoint from[2], to[2];  // a drag inside, then one from the bottom right corner
        bool doubleClick;
        CPixelRect changed;
    } cases[] = {
        {1, {{90, 80}, {159, 139}}, {{110, 90}, {179, 149}}, false, {60, 40, 180, 150}},
        {4, {{300, 200}, {304, 204}}, {{290, 195}, {334, 229}}, true, {305, 210, 335, 230}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const std::size_t count = Doc().History().Count();
        ChooseRow(c.row);
        MoveResize()->trigger();
        CStepRectDrag* outline = Panel().RectDrag();
        ASSERT_TRUE(outline && outline->isVisible());
        for (int i = 0; i < 2; ++i)
            drag(outline, c.from[i], c.to[i]);
        EXPECT_EQ(outline->Rect(), c.changed);
        if (c.doubleClick)
            QTest::mouseDClick(outline, Qt::LeftButton, {}, c.to[1]);
        else
            QTest::keyClick(outline, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Panel().RectDrag());
        EXPECT_EQ(Doc().History().Count(), count + 1);
        EXPECT_EQ(Doc().DesignSteps()[std::size_t(c.row - 1)]->recipe.rect, c.changed);
        EXPECT_EQ(PictureHash(Doc().Image()), ReplayedHash());
    }

    const std::uint64_t picture = PictureHash(Doc().Image());
    const std::size_t count = Doc().History().Count();
    ChooseRow(3);
    CStepRectDrag* outline = Panel().MoveResizeRow();
    ASSERT_TRUE(outline);
    drag(outline, {150, 100}, {10, 10});
    QTest::keyClick(outline, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Panel().RectDrag());
    EXPECT_EQ(Doc().History().Count(), count);
    EXPECT_EQ(PictureHash(Doc().Image()), picture);
}
