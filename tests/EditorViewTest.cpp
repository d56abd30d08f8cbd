// The view driven with synthesized mouse and key events: placement with every
// tool, selection, the star field click, cancelling, the status panes, the
// rubber band and automatic scrolling.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <map>
#include <set>

#include "EditorFixture.h"
#include "TestHosts.h"
#include "app/MainFrame.h"
#include "app/StatusBarRenderHost.h"
#include "app/VastariaApp.h"
#include "document/VastariaDoc.h"
#include "elements/Placement.h"
#include "host/RenderHost.h"
#include "res/ToolCursors.h"
#include "shell/CommandIds.h"
#include "view/ToolTable.h"
#include "view/VastariaView.h"

namespace {

// The pixels of the picture that differ from before, as image coordinates
// (y from the top), and whether any lies outside allowed.
struct CChange {
    // Counts, not flags: the tests want inside above 0, as proof that something was drawn, and
    // outside exactly 0.
    int inside = 0;
    int outside = 0;
};

// The loops take their range from after alone, so both pictures must have the same size. allowed
// is in image coordinates, like the result.
CChange Compare(const CImageBuffer& before, const CImageBuffer& after, const CPixelRect& allowed)
{
    CChange change;
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x) {
            // GetPixel counts rows from the bottom, so y is turned over: in a picture 480 high, y
            // = 90 reads row 389.
            if (before.GetPixel(x, after.Height() - 1 - y) == after.GetPixel(x, after.Height() - 1 - y))
                continue;
            // Right and bottom are exclusive: with 100 to 300 allowed, a change at x = 299 is
            // inside and one at x = 300 is outside.
            bool in = x >= allowed.left && x < allowed.right && y >= allowed.top && y < allowed.bottom;
            ++(in ? change.inside : change.outside);
        }
    return change;
}

// Create comes first because memcpy needs the target allocated at the source's size; the whole
// buffer is then copied at once.
void CopyPicture(const CImageBuffer& from, CImageBuffer& to)
{
    to.Create(from.Width(), from.Height());
    std::memcpy(to.Pixels(), from.Pixels(), from.ByteCount());
}

// Queues the key press and returns at once. The caller must start its gesture afterwards: the
// press is delivered when the render lets events through, while the mouse event is still being
// handled.
void PressEscapeDuringRender(QObject* target)
{
    QTimer::singleShot(0, target, [target] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent straight to the target, so neither keyboard focus nor shortcut matching has a part
        // in it.
        QCoreApplication::sendEvent(target, &press);
    });
}

}  // namespace

TEST_F(EditorTest, ADragWithEachToolChangesPixelsInsideItsBoundsOnly)
{
    int tried = 0;
    for (int tool = kToolCluster; tool < kToolCount; ++tool) {
        if (!View().Tool(tool))
            continue;  // not in this build yet
        ++tried;
        SCOPED_TRACE(ToolInfo(tool).menuText);
        // Filling the buffer directly makes no undo step, so the placement's step is the only one
        // in each round.
        Doc().Image().Fill(0x102030);
        CImageBuffer before;
        CopyPicture(Doc().Image(), before);
        SelectTool(tool);
        EXPECT_TRUE(Frame().Action(ToolInfo(tool).commandId)->isChecked());
        Drag({100, 90}, {300, 250});
        CPixelRect bounds(100, 90, 300, 250);
        // GetBounds starts from the dragged rectangle and changes it in place to the area the tool
        // may draw on, which can reach past the drag.
        View().Tool(tool)->GetBounds(bounds);
        CChange change = Compare(before, Doc().Image(), bounds);
        EXPECT_GT(change.inside, 0);
        EXPECT_EQ(change.outside, 0);
        EXPECT_TRUE(Doc().IsModified());
        // A disabled action ignores trigger(), so without this stop the hash check below would
        // fail for a less obvious reason.
        ASSERT_TRUE(Frame().Action(ID_EDIT_UNDO)->isEnabled());
        Frame().Action(ID_EDIT_UNDO)->trigger();
        EXPECT_EQ(PictureHash(Doc().Image()), PictureHash(before));
        EXPECT_FALSE(Frame().Action(ID_EDIT_UNDO)->isEnabled());
        // Cleared by hand, so that the next round's IsModified check can pass only through that
        // round's own placement.
        Doc().SetModifiedFlag(false);
    }
    // Were every tool skipped, the loop would check nothing and the test would still pass.
    EXPECT_GT(tried, 0);
}

// The undone picture is not the one on disk: closing must ask again.
TEST_F(EditorTest, UndoAfterASaveMarksThePictureModified)
{
    SelectTool(kToolCluster);
    Drag({100, 90}, {300, 250});
    m_answerer.savePath = FilePath("placed.bmp");
    ASSERT_TRUE(Doc().OnFileSaveAs());
    ASSERT_FALSE(Doc().IsModified());
    // The undo step outlives the save, so Undo here moves the picture away from what the file
    // holds.
    Frame().Action(ID_EDIT_UNDO)->trigger();
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Frame().isWindowModified());
    // The cancelled question makes close() return false, which also keeps the frame for the checks
    // that follow.
    m_answerer.answers = {PromptAnswer::kCancel};
    EXPECT_FALSE(Frame().close());
    // The whole list is compared, so this also proves that nothing else was asked, for instance
    // during the save.
    EXPECT_EQ(m_answerer.messages, QStringList{"Save changes to placed.bmp?"});

    // With the flag still set, an Undo that wrongly marked the picture modified could not be
    // noticed.
    Doc().SetModifiedFlag(false);
    Doc().Undo();  // nothing left to undo: nothing changes
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(EditorTest, ToolsMissingFromTheBuildAreDisabled)
{
    // Starts at 0 to cover every tool. A tool that is not built still has its action; only the
    // enabled state differs.
    for (int tool = 0; tool < kToolCount; ++tool)
        EXPECT_EQ(Frame().Action(ToolInfo(tool).commandId)->isEnabled(), View().Tool(tool) != nullptr) << tool;
}

TEST_F(EditorTest, ASelectDragSelectsTheNormalisedRectangleAndAClickSelectsNothing)
{
    // The same rectangle dragged from the top left, the bottom right and the bottom left corner.
    const struct {
        QPoint from, to;
    } drags[] = {{{10, 10}, {60, 40}}, {{60, 40}, {10, 10}}, {{10, 40}, {60, 10}}};
    for (const auto& drag : drags) {
        Drag(drag.from, drag.to);
        EXPECT_EQ(View().Selection(), CPixelRect(10, 10, 60, 40));
    }
    // The point lies inside the last selection: a press there drops it as well.
    Click({30, 30});
    EXPECT_TRUE(View().Selection().IsEmpty());
    Drag({10, 10}, {60, 10});  // no height
    EXPECT_TRUE(View().Selection().IsEmpty());
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(EditorTest, TheStarFieldClickFillsTheSelectionOrThePicture)
{
    // No tool has been chosen yet, and a drag then selects.
    Drag({100, 100}, {200, 180});
    SelectTool(kToolStarField);
    CImageBuffer before;
    CopyPicture(Doc().Image(), before);
    // The click is well outside the selection: where it lands does not matter, only that there is
    // a selection to fill.
    Click({10, 10});
    CPixelRect reach(100, 100, 200, 180);
    reach.Inflate(kStarReach, kStarReach);  // large stars at the edge
    CChange change = Compare(before, Doc().Image(), reach);
    EXPECT_GT(change.inside, 0);
    EXPECT_EQ(change.outside, 0);
    EXPECT_EQ(View().Selection(), CPixelRect(100, 100, 200, 180));
    EXPECT_TRUE(Doc().IsModified());

    Frame().Action(ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(PictureHash(Doc().Image()), PictureHash(before));
    // A star field click keeps the selection, as checked above, so dropping it takes the Select
    // tool.
    SelectTool(kToolSelect);
    Click({5, 5});  // drops the selection
    SelectTool(kToolStarField);
    Click({5, 5});
    // Stars everywhere: in each quarter of the picture.
    for (CPixelRect quarter : {CPixelRect(0, 0, 320, 240), CPixelRect(320, 0, 640, 240),
                               CPixelRect(0, 240, 320, 480), CPixelRect(320, 240, 640, 480)}) {
        CImageBuffer blank;
        // The comparison is with plain black, so it counts stars only as long as the fixture's
        // picture starts out black.
        MakePicture(blank, 640, 480, 0);
        EXPECT_GT(Compare(blank, Doc().Image(), quarter).inside, 0);
    }
}

TEST_F(EditorTest, EscapeDuringAPlacementRestoresThePictureExactly)
{
    Doc().Image().Fill(0x302010);
    CImageBuffer before;
    CopyPicture(Doc().Image(), before);
    for (int tool : {int(kToolStarField), int(kToolCluster), int(kToolStar)}) {
        SCOPED_TRACE(tool);
        SelectTool(tool);
        // This state exists only while the render runs, so it is noted from inside and checked
        // after the gesture has returned.
        bool barOverPane = false, commandsOff = false;
        // Queued before the Escape press, so that it looks at the window before the cancelling
        // begins.
        QTimer::singleShot(0, &Frame(), [&] {
            // The bar exists only during a render, hence the null check before it is used.
            QProgressBar* bar = m_pApp->RenderHost()->ProgressBar();
            barOverPane = bar && bar->isVisible() && bar->geometry() == Frame().MessagePane()->geometry();
            commandsOff = !Frame().menuBar()->isEnabled() && !Frame().ToolBar()->isEnabled();
        });
        PressEscapeDuringRender(&View());
        if (tool == kToolStarField)
            Click({20, 20});
        else
            Drag({50, 50}, {400, 400});
        EXPECT_TRUE(g_bCancelRender);
        EXPECT_TRUE(barOverPane);
        EXPECT_TRUE(commandsOff);
        EXPECT_EQ(PictureHash(Doc().Image()), PictureHash(before));
        // A cancelled placement must leave no step behind, or Undo would be offered for a picture
        // that never changed.
        EXPECT_FALSE(Frame().Action(ID_EDIT_UNDO)->isEnabled());
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_EQ(m_pApp->RenderHost()->ProgressBar(), nullptr);
        EXPECT_TRUE(Frame().menuBar()->isEnabled());
        EXPECT_TRUE(Frame().ToolBar()->isEnabled());
    }
}

TEST_F(EditorTest, ClicksAndShortcutsWaitWhileARenderRuns)
{
    SelectTool(kToolCluster);
    // Each of these would do harm in mid-render: undo the picture, start a second placement, or
    // close the window under the running one.
    QTimer::singleShot(0, &Frame(), [&] {
        QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        Frame().close();
    });
    Drag({50, 50}, {300, 300});
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(Doc().CanUndo());  // the placement's step, untouched by Ctrl+Z
    EXPECT_TRUE(Doc().IsModified());
}

// The button of a star field click usually comes up while the stars render;
// the window must still learn of it, or it keeps sending the mouse to the
// view: the toolbar under the mouse would show neither highlight nor prompt.
TEST_F(EditorTest, AButtonReleasedDuringARenderLeavesTheMouseFree)
{
    SelectTool(kToolStarField);
    // The events go to the window rather than the viewport, because Qt keeps track of which widget
    // holds the mouse only when it distributes window events itself.
    QWindow* window = Frame().windowHandle();
    ASSERT_NE(window, nullptr);
    // Window events take window coordinates, so the viewport's point is converted.
    QPoint click = Viewport()->mapTo(&Frame(), QPoint(20, 20));
    bool rendering = false;
    QTimer::singleShot(0, &Frame(), [&] {
        rendering = m_pApp->RenderHost()->IsRendering();
        QTest::mouseRelease(window, Qt::LeftButton, {}, click);
    });
    // The stars render inside this call, so the release queued above has been delivered by the
    // time it returns.
    QTest::mousePress(window, Qt::LeftButton, {}, click);
    ASSERT_TRUE(rendering);
    ASSERT_TRUE(Doc().IsModified());
    // If the view still held the mouse, the move over the toolbar would reach it and change this
    // position.
    CPixelPoint before = View().GetMousePosition();
    QTest::mouseMove(window, Frame().ToolBar()->mapTo(&Frame(), Frame().ToolBar()->rect().center()));
    EXPECT_EQ(View().GetMousePosition(), before);
}

TEST_F(EditorTest, TheStatusPanesFollowTheDrag)
{
    EXPECT_EQ(Frame().Pane(3)->text(), "640x480");
    // Dragged both ways: pane 2 shows the normalised rectangle either way, while pane 1 shows
    // where the mouse is, the drag's end.
    for (auto [from, to] : {std::pair{QPoint(10, 20), QPoint(110, 70)}, {QPoint(110, 70), QPoint(10, 20)}}) {
        // The false leaves the button down, so the panes can be read in mid-drag; the release
        // follows separately.
        Drag(from, to, false);
        EXPECT_EQ(Frame().Pane(2)->text(), "(10, 20) - (110, 70) = (100, 50)");
        EXPECT_EQ(Frame().Pane(1)->text(), QString("%1, %2").arg(to.x()).arg(to.y()));
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, to);
        EXPECT_EQ(Frame().Pane(2)->text(), "");
    }
}

TEST_F(EditorTest, TheStatusPanesHoldTheirLongestTexts)
{
    QFontMetrics metrics = Frame().Pane(0)->fontMetrics();
    auto room = [](QLabel* pane) { return pane->contentsRect().width(); };
    // The window as it starts, fitted to the first picture.
    const QString prompt = "Click and drag to generate a Globular Cluster";
    EXPECT_GE(room(Frame().Pane(0)), metrics.horizontalAdvance(prompt));
    Frame().Action(ID_TOOL_CLUSTER)->showStatusText(&Frame());  // as when the mouse rests on it
    EXPECT_EQ(Frame().StatusMessage(), prompt);
    // Hidden outside a drag, pane 2 leaves its width to the prompt.
    EXPECT_FALSE(Frame().Pane(2)->isVisible());

    Drag({10, 20}, {110, 70}, false);
    EXPECT_TRUE(Frame().Pane(2)->isVisible());
    // Coordinates at the extremes for a side of 16384: from -16384 to 16384 the extent is 32768.
    // The texts are only measured, never shown.
    const struct {
        int pane;
        const char* text;
    } longest[] = {{1, "-16384, -16384"}, {2, "(-16384, -16384) - (16384, 16384) = (32768, 32768)"}, {3, "16384x16384"}};
    for (const auto& c : longest)
        EXPECT_GE(room(Frame().Pane(c.pane)), metrics.horizontalAdvance(c.text)) << c.text;
    EXPECT_GE(room(Frame().Pane(0)), metrics.horizontalAdvance("Ready"));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, {110, 70});
    EXPECT_FALSE(Frame().Pane(2)->isVisible());
}

TEST_F(EditorTest, APromptTakesTheRoomItNeedsAndElidesOnlyInANarrowWindow)
{
    const QString prompt = "Hold down SHIFT when clicking left mouse button for a transparent paste.";
    QLabel* pane = Frame().Pane(0);
    // The new width reaches the panes, and the prompt is elided again, only once the pending
    // events have been processed.
    auto layOut = [this](int width) {
        Frame().resize(width, Frame().height());
        QCoreApplication::processEvents();
    };
    // The copy gives the paste something to place.
    Frame().Action(ID_EDIT_COPY)->trigger();
    Frame().Action(ID_EDIT_PASTE)->trigger();  // in the window as it starts
    ASSERT_TRUE(View().IsPasting());
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->text(), prompt);
    EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(prompt));
    EXPECT_TRUE(pane->toolTip().isEmpty());
    EXPECT_TRUE(Frame().Pane(1)->isVisible());  // the position, for placing the paste

    layOut(300);
    EXPECT_TRUE(pane->text().endsWith(QChar(0x2026))) << pane->text().toStdString();
    EXPECT_LE(pane->fontMetrics().horizontalAdvance(pane->text()), pane->contentsRect().width());
    // The tool tip carries the full prompt only while the pane cannot.
    EXPECT_EQ(pane->toolTip(), prompt);
    layOut(1000);
    EXPECT_EQ(pane->text(), prompt);
    EXPECT_TRUE(pane->toolTip().isEmpty());
    for (int i : {1, 3, 4})
        EXPECT_TRUE(Frame().Pane(i)->isVisible()) << i;  // the room was there without taking theirs

    layOut(640);
    Frame().ShowStatusMessage(QString());  // as when the mouse leaves a menu item
    EXPECT_EQ(pane->text(), "Ready");
    for (int i : {1, 3, 4})
        EXPECT_TRUE(Frame().Pane(i)->isVisible()) << i;
}

TEST_F(EditorTest, TheUsualKeysAreOnTheMenusAndEachKeyHasOneCommand)
{
    const struct {
        int id;
        QKeySequence key;
        bool press;  // Exit would end the test's editor
    } keys[] = {
        {ID_APP_EXIT, QKeySequence(Qt::CTRL | Qt::Key_Q), false},
        {ID_FILE_SAVE_AS, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), true},
        {ID_HELP_CONTENTS, QKeySequence(Qt::Key_F1), true},
        {ID_VIEW_ZOOM_FIT, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J), true},
    };
    for (const auto& c : keys) {
        QAction* action = Frame().Action(c.id);
        EXPECT_TRUE(action->shortcuts().contains(c.key)) << c.key.toString().toStdString();
        bool onMenu = false;
        // An action also lists its toolbar and the context menu here; only a menu other than the
        // context menu counts.
        for (QObject* owner : action->associatedObjects())
            onMenu = onMenu || (qobject_cast<QMenu*>(owner) && owner != Frame().ContextMenu());
        EXPECT_TRUE(onMenu) << c.key.toString().toStdString();  // where the menu shows the key
        if (!c.press)
            continue;
        QSignalSpy triggered(action, &QAction::triggered);
        const QKeyCombination combination = c.key[0];
        // The key goes to the view, not to the action, so this shows that the shortcut works from
        // where the user draws.
        QTest::keyClick(&View(), combination.key(), combination.keyboardModifiers());
        EXPECT_EQ(triggered.count(), 1) << c.key.toString().toStdString();
    }
    std::map<QString, QString> commandOfKey;
    for (QAction* action : Frame().findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts()) {
            // emplace keeps an existing entry, so on a duplicate key at names the first command
            // and action the second.
            auto [at, added] = commandOfKey.emplace(key.toString(), action->text());
            EXPECT_TRUE(added) << key.toString().toStdString() << ": " << at->second.toStdString() << " and "
                               << action->text().toStdString();
        }
}

TEST_F(EditorTest, TheRubberBandIsDrawnInInvertedColoursAndGoesWithTheRelease)
{
    Doc().Image().Fill(0x204060);
    Viewport()->update();
    Drag({10, 10}, {60, 40}, false);
    QImage during = Viewport()->grab().toImage();
    // Each channel is taken from 0xFF: 0x20 gives 0xDF, 0x40 gives 0xBF and 0x60 gives 0x9F. The
    // mask drops the alpha byte.
    EXPECT_EQ(during.pixel(10, 10) & 0xFFFFFF, 0xDFBF9Fu);  // 0x204060 inverted
    int rightEdge = 0, beyond = 0;  // the right edge is right - 1
    for (int y = 10; y < 40; ++y) {
        rightEdge += (during.pixel(59, y) & 0xFFFFFF) == 0xDFBF9Fu;
        beyond += (during.pixel(60, y) & 0xFFFFFF) != 0x204060u;
    }
    // The edge is dashed, so only part of its 30 rows is inverted.
    EXPECT_GT(rightEdge, 10);
    EXPECT_EQ(beyond, 0);
    EXPECT_EQ(during.pixel(15, 10) & 0xFFFFFF, 0x204060u);  // a gap: the Select outline is dashed
    EXPECT_EQ(during.pixel(30, 25) & 0xFFFFFF, 0x204060u);
    EXPECT_EQ(during.pixel(61, 10) & 0xFFFFFF, 0x204060u);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, {60, 40});
    SelectTool(kToolCluster);  // drops the selection frame with the next press
    Click({300, 300});
    QImage after = Viewport()->grab().toImage();
    EXPECT_EQ(after.pixel(10, 10) & 0xFFFFFF, 0x204060u);
}

TEST_F(EditorTest, DraggingOutsideTheClientAreaScrolls)
{
    // A resize can show or hide scroll bars, which changes the viewport again. Each pass adds the
    // difference still left, which is zero once the size is right.
    for (int i = 0; i < 3; ++i)
        Frame().resize(Frame().size() + QSize(400, 300) - Viewport()->size());
    ASSERT_EQ(Viewport()->size(), QSize(400, 300));
    View().horizontalScrollBar()->setValue(100);
    // The mouse ends 5 pixels past the left edge, so the position goes from 100 to 95.
    Drag({200, 150}, {-5, 150}, false);
    EXPECT_EQ(View().ScrollPosition().x(), 95);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, {-5, 150});

    View().horizontalScrollBar()->setValue(0);
    Drag({200, 150}, {-5, 150}, false);
    EXPECT_EQ(View().ScrollPosition().x(), 0);  // the image x is already negative
    // 20 pixels below a client area 300 high scrolls down by 20.
    QTest::mouseMove(Viewport(), {200, 320});   // below the client area
    EXPECT_EQ(View().ScrollPosition().y(), 20);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, {200, 320});
}

TEST_F(EditorTest, EveryToolHasItsOwnCursor)
{
    std::set<QByteArray> looks;
    for (int tool = 0; tool < kToolCount; ++tool) {
        QImage image = ToolCursor(ToolInfo(tool).commandId).pixmap().toImage();
        // The bytes are copied, since the image ends with this round. Equal pictures fall together
        // in the set, so its size reaches kToolCount only if all differ.
        looks.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(looks.size(), std::size_t(kToolCount));
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::ArrowCursor);  // until a tool is chosen
}

TEST_F(EditorTest, ThePictureIsShownOneToOneFromTheScrollPosition)
{
    CImageBuffer& image = Doc().Image();
    // Every pixel different: blue and green from x and y, red from their high bits.
    for (int y = 0; y < image.Height(); ++y) {  // buffer rows: y counts from the bottom
        std::uint8_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            row[x * 3] = std::uint8_t(x);
            row[x * 3 + 1] = std::uint8_t(y);
            // At x = 300, y = 260 blue is 44, green 4 and red 0x11, so a shift by 256 pixels shows
            // as well.
            row[x * 3 + 2] = std::uint8_t(x >> 8 | (y >> 8) << 4);
        }
    }
    for (int i = 0; i < 3; ++i)
        Frame().resize(Frame().size() + QSize(300, 200) - Viewport()->size());
    View().horizontalScrollBar()->setValue(123);
    View().verticalScrollBar()->setValue(77);
    QImage shown = Viewport()->grab().toImage();
    for (QPoint client : {QPoint(0, 0), QPoint(299, 0), QPoint(17, 199), QPoint(150, 100)}) {
        // The client point (17, 199) shows the image point (140, 276), which is buffer row 203 of
        // 480.
        int x = client.x() + 123, y = client.y() + 77;
        EXPECT_EQ(shown.pixel(client) & 0xFFFFFF, image.GetPixel(x, image.Height() - 1 - y)) << x << "," << y;
    }
}

TEST_F(EditorTest, AMessageDuringARenderTakesTheUsersAnswer)
{
    SetPromptAnswerer(nullptr);  // the real message box
    CStatusBarRenderHost& host = *m_pApp->RenderHost();
    // Starts the render state by hand, without drawing anything; EndProgress below must end it.
    ASSERT_TRUE(host.ShowProgress());
    bool answered = false;
    // Runs in the message box's own event loop, since ShowRenderMessage does not return until the
    // box is gone.
    QTimer::singleShot(0, &Frame(), [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
        answered = !box->isVisible();
        // If the key did not get through, the box is closed here, so that the test fails instead
        // of waiting forever.
        if (!answered)
            box->close();
    });
    ShowRenderMessage("Insufficent memory to render planet");
    host.EndProgress(true);
    SetPromptAnswerer(&m_answerer);
    EXPECT_TRUE(answered);
}
