// Undo and Redo in the editor: the menu texts that name the steps, their
// enabling, the keys, the toolbar and right-button menu, a new change that
// drops what was undone, and New and Open that start a new history.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <vector>

#include "EditorFixture.h"
#include "TestHosts.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "dialogs/ImageSizeDlg.h"
#include "document/VastariaDoc.h"
#include "shell/AppSettings.h"
#include "shell/CommandIds.h"
#include "view/VastariaView.h"

namespace {

class HistoryTest : public EditorTest {
protected:
    QAction* Undo() const { return Frame().Action(ID_EDIT_UNDO); }
    QAction* Redo() const { return Frame().Action(ID_EDIT_REDO); }
    // What the two commands show: their texts, "" for a disabled one.
    std::pair<QString, QString> Shown() const
    {
        return {Undo()->isEnabled() ? Undo()->text() : "", Redo()->isEnabled() ? Redo()->text() : ""};
    }
    void Trigger(int command) { Frame().Action(command)->trigger(); }
    void PasteAt(QPoint at)
    {
        QImage white(8, 8, QImage::Format_RGB32);
        white.fill(Qt::white);
        QGuiApplication::clipboard()->setImage(white);
        Trigger(ID_EDIT_PASTE);
        ASSERT_TRUE(View().IsPasting());
        QTest::mouseMove(Viewport(), at);
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(&View(), Qt::Key(key), modifiers); }
};

}  // namespace

TEST_F(HistoryTest, TheMenusNameTheStepsAndANewChangeDropsWhatWasUndone)
{
    using Texts = std::pair<QString, QString>;
    EXPECT_EQ(Undo()->text(), "&Undo");
    EXPECT_EQ(Redo()->text(), "&Redo");
    EXPECT_EQ(Shown(), Texts("", ""));
    EXPECT_EQ(Redo()->statusTip(), "Redo the previously undone action");

    SelectTool(kToolStar);
    Drag({10, 10}, {60, 60});
    EXPECT_EQ(Shown(), Texts("&Undo Star", ""));
    SelectTool(kToolSelect);
    Drag({100, 100}, {140, 130});
    Trigger(ID_EDIT_CLEAR);
    EXPECT_EQ(Shown(), Texts("&Undo Clear", ""));
    Trigger(ID_EDIT_CUT);
    EXPECT_EQ(Shown(), Texts("&Undo Cut", ""));
    const struct {
        int command;
        Texts shown;
    } walk[] = {{ID_EDIT_UNDO, {"&Undo Clear", "&Redo Cut"}}, {ID_EDIT_UNDO, {"&Undo Star", "&Redo Clear"}},
                {ID_EDIT_UNDO, {"", "&Redo Star"}},           {ID_EDIT_UNDO, {"", "&Redo Star"}},
                {ID_EDIT_REDO, {"&Undo Star", "&Redo Clear"}}};
    for (const auto& step : walk) {
        Trigger(step.command);
        EXPECT_EQ(Shown(), step.shown) << step.shown.first.toStdString() << " / " << step.shown.second.toStdString();
    }
    PasteAt({200, 200});
    EXPECT_EQ(Shown(), Texts("&Undo Paste", ""));
    EXPECT_EQ(Doc().History().Count(), 2u);  // the undone Clear and Cut went
    SelectTool(kToolStarField);
    Click({300, 300});
    EXPECT_EQ(Shown(), Texts("&Undo Star Field", ""));
    SelectTool(kToolNebula);
    Drag({20, 20}, {120, 90});
    EXPECT_EQ(Shown(), Texts("&Undo Nebula", ""));

    // Redo stands beside Undo in the Edit menu, the right-button menu and the toolbar.
    for (const QList<QAction*>& list : {Frame().menuBar()->actions().value(1)->menu()->actions(),
                                        Frame().ContextMenu()->actions(), Frame().ToolBar()->actions()}) {
        const qsizetype undo = list.indexOf(Undo());
        ASSERT_GE(undo, 0);
        EXPECT_EQ(list.value(undo + 1), Redo());
    }
}

// The keys of both commands walk the picture back and forth; Undo and Redo
// leave it marked modified, as it is not the saved picture.
TEST_F(HistoryTest, TheKeysWalkThePictureBackAndForth)
{
    const std::uint64_t blank = PictureHash(Doc().Image());
    SelectTool(kToolStar);
    Drag({10, 10}, {90, 90});
    const std::uint64_t one = PictureHash(Doc().Image());
    Drag({100, 40}, {180, 120});
    const std::uint64_t two = PictureHash(Doc().Image());
    ASSERT_NE(one, blank);
    ASSERT_NE(two, one);
    m_answerer.savePath = FilePath("two.bmp");
    ASSERT_TRUE(Doc().OnFileSaveAs());
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::uint64_t picture;
    } keys[] = {{Qt::Key_Z, Qt::ControlModifier, one},
                {Qt::Key_Backspace, Qt::AltModifier, blank},
                {Qt::Key_Z, Qt::ControlModifier, blank},
                {Qt::Key_Y, Qt::ControlModifier, one},
                {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, two},
                {Qt::Key_Y, Qt::ControlModifier, two}};
    int i = 0;
    for (const auto& k : keys) {
        Key(k.key, k.modifiers);
        EXPECT_EQ(PictureHash(Doc().Image()), k.picture) << "key " << i++;
        EXPECT_TRUE(Doc().IsModified());
    }
}

// A new or opened picture has a history of its own: nothing of the last
// picture's steps can be undone or redone in it.
TEST_F(HistoryTest, NewAndOpenStartANewHistory)
{
    CImageBuffer picture;
    MakePattern(picture, 120, 90);
    const QString path = FilePath("pattern.bmp");
    ASSERT_TRUE(picture.SaveBmp24(path.toStdString()));
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "Open" : "New");
        SelectTool(kToolStar);
        Drag({10, 10}, {60, 60});
        Drag({30, 30}, {80, 80});
        Trigger(ID_EDIT_UNDO);
        ASSERT_TRUE(Doc().CanUndo() && Doc().CanRedo());
        Doc().SetModifiedFlag(false);
        if (open) {
            ASSERT_TRUE(Doc().OnOpenDocument(path));
        } else {
            QTimer::singleShot(0, &Frame(), [] {
                if (auto* dialog = qobject_cast<CImageSizeDlg*>(QApplication::activeModalWidget()))
                    dialog->accept();
            });
            Trigger(ID_FILE_NEW);
        }
        const std::uint64_t fresh = PictureHash(Doc().Image());
        EXPECT_EQ(Doc().History().Count(), 0u);
        EXPECT_EQ(Undo()->text(), "&Undo");
        EXPECT_EQ(Redo()->text(), "&Redo");
        EXPECT_FALSE(Undo()->isEnabled());
        EXPECT_FALSE(Redo()->isEnabled());
        Trigger(ID_EDIT_UNDO);
        Trigger(ID_EDIT_REDO);
        EXPECT_EQ(PictureHash(Doc().Image()), fresh);
        EXPECT_FALSE(Doc().IsModified());
    }
}

// The memory the Options allow is the history's budget: pictures of noise
// pasted over the whole picture soon pass 16 MiB, and the oldest go, while
// the newest still undo to the picture before them.
TEST_F(HistoryTest, TheOptionsMemoryIsTheBudgetAndTheOldestStepsGo)
{
    g_appSettings.historyMemory = 16;
    const std::vector<std::uint64_t> pictures = PasteNoise(10);
    const CEditHistory& history = Doc().History();
    EXPECT_EQ(history.Budget(), 16u << 20);
    EXPECT_LE(history.BytesHeld(), history.Budget());
    EXPECT_GT(history.DroppedCount(), 0u);
    EXPECT_EQ(history.DroppedCount() + history.Count(), 10u);
    while (Doc().CanUndo())
        Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(PictureHash(Doc().Image()), pictures[history.DroppedCount()]);
}
