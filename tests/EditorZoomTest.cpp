// The zoomed view: placements, panes and outlines in picture pixels at every
// zoom, enlarged and reduced painting, the zoom commands and their limits.
#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "EditorFixture.h"
#include "TestHosts.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "document/VastariaDoc.h"
#include "shell/CommandIds.h"
#include "tools/ToolSet.h"
#include "view/VastariaView.h"

namespace {

// Every pixel different: blue and green from x and y, red from their high bits.
void FillWithCoordinates(CImageBuffer& image)
{
    for (int y = 0; y < image.Height(); ++y) {  // buffer rows: y counts from the bottom
        std::uint8_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            row[x * 3] = std::uint8_t(x);
            row[x * 3 + 1] = std::uint8_t(y * 7);
            row[x * 3 + 2] = std::uint8_t(x >> 8 | (y >> 8) << 4);
        }
    }
}

// The pixel at image coordinates (y from the top).
std::uint32_t PixelAt(const CImageBuffer& image, int x, int y)
{
    return image.GetPixel(x, image.Height() - 1 - y);
}

// The rounded average of the picture's size x size block at (x, y).
std::uint32_t BlockAverage(const CImageBuffer& image, int x, int y, int size)
{
    unsigned sum[3] = {0, 0, 0};
    for (int j = y; j < y + size; ++j)
        for (int i = x; i < x + size; ++i)
            for (int c = 0; c < 3; ++c)
                sum[c] += PixelAt(image, i, j) >> (8 * c) & 0xFF;
    const unsigned count = unsigned(size * size), half = count / 2;
    return (sum[0] + half) / count | (sum[1] + half) / count << 8 | (sum[2] + half) / count << 16;
}

}  // namespace

class EditorZoomTest : public EditorTest {
protected:
    void ResizeViewport(QSize size)
    {
        for (int i = 0; i < 3; ++i)
            Frame().resize(Frame().size() + size - Viewport()->size());
        ASSERT_EQ(Viewport()->size(), size);
    }
    void Scroll(QPoint to)
    {
        View().horizontalScrollBar()->setValue(to.x());
        View().verticalScrollBar()->setValue(to.y());
        ASSERT_EQ(View().ScrollPosition(), to);
    }
    QString ZoomPane() const { return Frame().Pane(4)->text(); }
};

TEST_F(EditorZoomTest, ADragPlacesThePictureRectangleUnderTheMouseAndTheSamePixelsAsAtOneToOne)
{
    const struct {
        double zoom;  // 0: Fit in Window
        QSize viewport;
        QPoint scroll, from, to;        // client points
        CPixelPoint pictureFrom, pictureTo;
        const char* pane;
    } cases[] = {
        {1.0 / 16, {400, 300}, {0, 0}, {5, 4}, {30, 25}, {80, 64}, {480, 400}, "6%"},
        {0, {214, 161}, {0, 0}, {30, 20}, {150, 130}, {89, 59}, {448, 388}, "33%"},  // 214 / 640
        {1, {400, 300}, {0, 0}, {100, 90}, {300, 250}, {100, 90}, {300, 250}, "100%"},
        {2, {400, 300}, {100, 60}, {300, 250}, {20, 30}, {200, 155}, {60, 45}, "200%"},
        {16, {400, 300}, {3200, 1600}, {16, 32}, {390, 290}, {201, 102}, {224, 118}, "1600%"},
    };
    SelectTool(kToolStar);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pane);
        Doc().Image().Fill(0x102030);
        const std::uint64_t blank = PictureHash(Doc().Image());
        ResizeViewport(c.viewport);
        if (c.zoom == 0)
            Frame().Action(ID_VIEW_ZOOM_FIT)->trigger();
        else
            View().SetZoom(c.zoom, QPoint(0, 0));
        Scroll(c.scroll);
        EXPECT_EQ(ZoomPane(), c.pane);

        Drag(c.from, c.to, false);
        const CPixelRect r(c.pictureFrom, c.pictureTo);
        EXPECT_EQ(Frame().Pane(2)->text(), QString::asprintf("(%d, %d) - (%d, %d) = (%d, %d)", r.left, r.top, r.right,
                                                             r.bottom, r.Width(), r.Height()));
        EXPECT_EQ(Frame().Pane(1)->text(), QString("%1, %2").arg(c.pictureTo.x).arg(c.pictureTo.y));
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, c.to);
        const std::uint64_t zoomed = PictureHash(Doc().Image());
        EXPECT_NE(zoomed, blank);

        // The same drag at 1:1 between the picture points.
        Frame().Action(ID_EDIT_UNDO)->trigger();
        ASSERT_EQ(PictureHash(Doc().Image()), blank);
        Frame().Action(ID_VIEW_ZOOM_ACTUAL)->trigger();
        ResizeViewport({640, 480});
        Scroll({0, 0});
        Drag(QPoint(c.pictureFrom.x, c.pictureFrom.y), QPoint(c.pictureTo.x, c.pictureTo.y));
        EXPECT_EQ(PictureHash(Doc().Image()), zoomed);
        Frame().Action(ID_EDIT_UNDO)->trigger();
        Doc().SetModifiedFlag(false);
    }
}

TEST_F(EditorZoomTest, EnlargedPixelsBecomeBlocksAndReducedOnesTheAverageOfTheirBlock)
{
    CImageBuffer& image = Doc().Image();
    FillWithCoordinates(image);
    ResizeViewport({300, 200});
    const struct {
        double zoom;
        QPoint scroll;
        int block;  // enlarged: client pixels per picture pixel; reduced: picture pixels per client pixel
    } cases[] = {{2, {123, 77}, 2}, {16, {1601, 3203}, 16}, {0.5, {7, 5}, 2}, {1.0 / 16, {0, 0}, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        View().SetZoom(c.zoom, QPoint(0, 0));
        Scroll(c.scroll);
        QImage shown = Viewport()->grab().toImage();
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                QPoint content = QPoint(x, y) + c.scroll;
                std::uint32_t expected;
                if (c.zoom > 1) {
                    expected = PixelAt(image, content.x() / c.block, content.y() / c.block);
                } else if (content.x() < 640 / c.block && content.y() < 480 / c.block) {
                    expected = BlockAverage(image, content.x() * c.block, content.y() * c.block, c.block);
                } else {
                    continue;  // beside the picture
                }
                wrong += (shown.pixel(x, y) & 0xFFFFFF) != expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// The reduced copy follows the picture: a Clear made at 1/2 shows at once,
// and so does its Undo.
TEST_F(EditorZoomTest, AChangeMadeWhileReducedShowsAtOnce)
{
    CImageBuffer& image = Doc().Image();
    FillWithCoordinates(image);
    ResizeViewport({300, 200});
    for (double zoom : {0.5, 0.25}) {
        SCOPED_TRACE(zoom);
        View().SetZoom(zoom, QPoint(0, 0));
        QPoint inside(15, 12);
        const QRgb before = Viewport()->grab().toImage().pixel(inside) & 0xFFFFFF;
        Drag({10, 10}, {30, 20});
        EXPECT_EQ(View().Selection(), CPixelRect(int(10 / zoom), int(10 / zoom), int(30 / zoom), int(20 / zoom)));
        Frame().Action(ID_EDIT_CLEAR)->trigger();
        const std::uint32_t cleared = PixelAt(image, int(inside.x() / zoom), int(inside.y() / zoom));
        ASSERT_NE(cleared, before);
        EXPECT_EQ(Viewport()->grab().toImage().pixel(inside) & 0xFFFFFF, cleared);
        Frame().Action(ID_EDIT_UNDO)->trigger();
        EXPECT_EQ(Viewport()->grab().toImage().pixel(inside) & 0xFFFFFF, before);
        Click({5, 5});
    }
}

TEST_F(EditorZoomTest, TheZoomKeysStepByTwoWithinTheLimitsAndCtrl0ReturnsToOneToOne)
{
    ResizeViewport({400, 300});
    QAction* in = Frame().Action(ID_VIEW_ZOOM_IN);
    QAction* out = Frame().Action(ID_VIEW_ZOOM_OUT);
    EXPECT_EQ(ZoomPane(), "100%");
    const struct {
        Qt::Key key;
        int presses;
        const char* pane;
        bool inEnabled, outEnabled;
    } steps[] = {
        {Qt::Key_Equal, 1, "200%", true, true},  {Qt::Key_Plus, 3, "1600%", false, true},
        {Qt::Key_Plus, 1, "1600%", false, true}, {Qt::Key_0, 1, "100%", true, true},
        {Qt::Key_Minus, 2, "25%", true, true},   {Qt::Key_Minus, 5, "6%", true, false},
        {Qt::Key_0, 1, "100%", true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pane);
        for (int i = 0; i < step.presses; ++i)
            QTest::keyClick(&View(), step.key, Qt::ControlModifier);
        EXPECT_EQ(ZoomPane(), step.pane);
        EXPECT_EQ(in->isEnabled(), step.inEnabled);
        EXPECT_EQ(out->isEnabled(), step.outEnabled);
    }
    // From Fit's zoom between two powers of two, the steps go to the nearer
    // power in their direction.
    Frame().Action(ID_VIEW_ZOOM_FIT)->trigger();
    EXPECT_EQ(ZoomPane(), "63%");  // 400 / 640
    in->trigger();
    EXPECT_EQ(View().Zoom(), 1);
    Frame().Action(ID_VIEW_ZOOM_FIT)->trigger();
    out->trigger();
    EXPECT_EQ(View().Zoom(), 0.5);
    EXPECT_EQ(View().ScrollPosition(), QPoint(0, 0));
}

// Ctrl+wheel keeps the picture point under the mouse; the menu keeps the one
// in the middle of the client area; the wheel alone scrolls.
TEST_F(EditorZoomTest, ZoomingKeepsTheAnchorPointInPlace)
{
    ResizeViewport({400, 300});
    auto wheel = [&](QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, Viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Viewport(), &event);
    };
    const QPoint centre = Viewport()->rect().center();
    const struct {
        double from;
        int delta;  // 0: the menu's Zoom In
        QPoint anchor;
        double zoom;
    } cases[] = {{1, 120, {100, 80}, 2}, {2, -120, {100, 80}, 1}, {1, 240, {350, 20}, 4}, {1, 0, centre, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        View().SetZoom(c.from, QPoint(0, 0));
        Scroll({120, 90});
        const CPixelPoint under = View().ClientToImage(c.anchor);
        if (c.delta)
            wheel(c.anchor, c.delta, Qt::ControlModifier);
        else
            Frame().Action(ID_VIEW_ZOOM_IN)->trigger();
        EXPECT_EQ(View().Zoom(), c.zoom);
        EXPECT_EQ(View().ClientToImage(c.anchor), under);
    }
    Frame().Action(ID_VIEW_ZOOM_ACTUAL)->trigger();
    Scroll({0, 0});
    wheel({100, 80}, -120, Qt::NoModifier);
    EXPECT_EQ(View().Zoom(), 1);
    EXPECT_GT(View().ScrollPosition().y(), 0);
}

// Auto-scroll moves the picture by as far as the mouse went past the edge,
// and stops at the picture's edges, which it finds in picture pixels.
TEST_F(EditorZoomTest, DraggingOutsideTheClientAreaScrollsAtEveryZoom)
{
    ResizeViewport({400, 300});
    const struct {
        double zoom;
        QPoint scroll, to, scrolled;
    } cases[] = {
        {2, {100, 40}, {-5, 150}, {95, 40}},
        {2, {100, 40}, {200, 310}, {100, 50}},
        {16, {5000, 40}, {-7, 150}, {4993, 40}},
        {2, {800, 40}, {900, 150}, {-1, 40}},  // beyond the picture: to the end of the range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        View().SetZoom(c.zoom, QPoint(0, 0));
        Scroll(c.scroll);
        Drag({200, 150}, c.to, false);
        QPoint scrolled = c.scrolled;
        if (scrolled.x() < 0)
            scrolled.setX(View().horizontalScrollBar()->maximum());
        EXPECT_EQ(View().ScrollPosition(), scrolled);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, c.to);
    }
    // At 16x the move to -9 stays on the picture pixel of the move to -8.
    View().SetZoom(16, QPoint(0, 0));
    Scroll({5000, 40});
    Drag({200, 150}, {-7, 150}, false);
    QTest::mouseMove(Viewport(), {-8, 150});
    QTest::mouseMove(Viewport(), {-9, 150});
    EXPECT_EQ(View().ScrollPosition().x(), 5000 - 7 - 8 - 9);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, {-9, 150});
}

// The largest picture, zoomed to fit: the rubber band shows where the drag
// is, and the element lands in the picture rectangle under it.
TEST_F(EditorZoomTest, AnElementPlacedOnAWidePictureAtFitLandsWhereTheOutlineWas)
{
    CImageBuffer wide;
    MakePicture(wide, 16384, 256, 0x203040);
    ASSERT_TRUE(wide.SaveBmp24(FilePath("wide.bmp").toStdString()));
    ASSERT_TRUE(Doc().OnOpenDocument(FilePath("wide.bmp")));
    ResizeViewport({640, 480});
    Frame().Action(ID_VIEW_ZOOM_FIT)->trigger();
    EXPECT_EQ(View().Zoom(), 1.0 / 16);  // the width would need less: the limit holds
    View().horizontalScrollBar()->setValue(View().horizontalScrollBar()->maximum());
    ASSERT_EQ(View().ScrollPosition(), QPoint(384, 0));

    SelectTool(kToolStar);
    Drag({600, 2}, {630, 14}, false);
    const CPixelRect dragged((384 + 600) * 16, 2 * 16, (384 + 630) * 16, 14 * 16);
    EXPECT_EQ(View().GetDragRect(), dragged);
    // The ellipse and cross of the outline, inverted, on the client pixels
    // of the dragged rectangle (the rotated cross may reach a little past
    // it), and nowhere left of it.
    QImage during = Viewport()->grab().toImage();
    int onOutline = 0, elsewhere = 0;
    for (int y = 0; y < 16; ++y)  // 256 rows at 1/16
        for (int x = 0; x < 640; ++x) {
            QRgb pixel = during.pixel(x, y) & 0xFFFFFF;
            if (x >= 600 && x < 630 && y >= 2 && y < 14)
                onOutline += pixel == 0xDFCFBFu;
            else if (x < 595)
                elsewhere += pixel != 0x203040u;
        }
    EXPECT_GT(onOutline, 30);
    EXPECT_EQ(elsewhere, 0);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, {630, 14});

    CPixelRect bounds = dragged;
    View().Tool(kToolStar)->GetBounds(bounds);
    int inside = 0, outside = 0;
    const CImageBuffer& image = Doc().Image();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (PixelAt(image, x, y) != 0x203040u)
                ++(x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom ? inside : outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    const int centreX = (dragged.left + dragged.right) / 2, centreY = (dragged.top + dragged.bottom) / 2;
    EXPECT_EQ(Viewport()->grab().toImage().pixel(615, 8) & 0xFFFFFF,
              BlockAverage(image, centreX / 16 * 16, centreY / 16 * 16, 16));

    // A picture opened afterwards starts at 1:1.
    ASSERT_TRUE(Doc().OnOpenDocument(FilePath("wide.bmp")));
    EXPECT_EQ(View().Zoom(), 1);
    EXPECT_EQ(ZoomPane(), "100%");
}
