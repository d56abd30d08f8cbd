/*
 * Draws the commands' small pictures with plain painter calls. DrawCommandPicture is the way in:
 * it wraps the window colour in an Ink and passes the id to the file, edit or space helper, which
 * build their pictures from shared shapes such as Page, Sky and Glow. CommandIcon runs it once to
 * learn whether an id has a picture, then returns an icon whose engine calls it again for each
 * request. The helpers leave pen, brush and transform changed and rely on DrawCommandPicture to
 * restore them. ImageSizePicture stands apart, on a larger canvas of its own.
 */
#include "res/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "res/ColorContrast.h"
#include "res/CommandIconEngine.h"
#include "shell/CommandIds.h"

// Every picture is drawn on a 16 x 16 grid; the icon scales the grid for
// larger sizes.
namespace {

const QColor kOutline(40, 40, 40);
const QColor kPaper(252, 252, 252);
const QColor kSky(8, 8, 24);

// The lines that may meet the window behind a picture reach the contrast a
// line needs against its colour, each in its own hue; fills and the details
// inside a picture keep their colours.
struct Ink {
    QColor window;
    // On a white window kOutline has a contrast of about 14.7 and stays as it is; on black it has
    // about 1.4 and is lightened until it reaches 3.
    QColor Line(const QColor& colour) const { return ReadableOn(colour, window, kLineContrast); }
};

// Draws a sheet with its top right corner folded by 3 units, so r must be larger than that both
// ways. The crease comes after the path, whose fill would cover it.
void Page(QPainter& p, const Ink& ink, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(ink.Line(kOutline), 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
    p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

void Sky(QPainter& p, const Ink& ink)
{
    p.setPen(QPen(ink.Line(QColor(90, 90, 110)), 1));
    p.setBrush(kSky);
    // With a pen 1 wide, the half-unit inset makes the border cover whole pixels at 16 x 16
    // instead of smearing over two.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
}

// size is a radius: 0.55 gives a dot about one grid unit wide.
void Dots(QPainter& p, const std::initializer_list<QPointF>& points, QColor colour, double size)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (QPointF c : points)
        p.drawEllipse(c, size, size);
}

void Sphere(QPainter& p, const Ink& ink, QColor light, QColor dark)
{
    // The gradient sits up and left of the disc's centre (8, 8), so the light seems to come from
    // there. The lower right edge lies about 10.5 from the gradient's centre, past its radius of
    // 10, and so gets the full dark colour.
    QRadialGradient g(QPointF(5.5, 5.5), 10, QPointF(5, 5));
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(QPen(ink.Line(dark.darker(150)), 0.8));
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, 14, 14));
}

// A white heart that turns to the colour at a quarter of the radius and fades out at its edge. The
// heart is opaque whatever the alpha of colour, which only sets how dense the halo is.
void Glow(QPainter& p, QPointF c, double radius, QColor colour)
{
    QRadialGradient g(c, radius);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.25, colour);
    // Ending on alpha 0 lets the disc drawn below stop without a visible rim.
    QColor clear = colour;
    clear.setAlpha(0);
    g.setColorAt(1, clear);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
}

void DrawFile(QPainter& p, const Ink& ink, int id)
{
    switch (id) {
    case ID_FILE_NEW:
        Page(p, ink, QRectF(3.5, 1.5, 9, 13));
        break;
    case ID_FILE_OPEN: {
        p.setPen(QPen(ink.Line(QColor(120, 90, 10)), 1));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.drawRect(QRectF(1.5, 3.5, 5, 1));
        // The flap shares the folder's bottom edge at y = 13.5 and leans to the right; it is drawn
        // last to cover the back.
        QPolygonF flap({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)});
        p.setBrush(QColor(252, 225, 120));
        p.drawPolygon(flap);
        break;
    }
    case ID_FILE_SAVE:
        p.setPen(QPen(ink.Line(QColor(20, 40, 90)), 1));
        p.setBrush(QColor(60, 100, 190));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3.5, 1.5, 9, 6));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        // fillRect uses no pen, so this detail keeps its colour on any window.
        p.fillRect(QRectF(9, 11, 2, 3), QColor(20, 40, 90));
        break;
    }
}

void DrawEdit(QPainter& p, const Ink& ink, int id)
{
    switch (id) {
    case ID_EDIT_CUT:
        p.setPen(QPen(ink.Line(QColor(110, 110, 120)), 1.3));
        // The two lines mirror each other about x = 8, where they cross, and each ends near the
        // ring on the opposite side.
        p.drawLine(QPointF(5, 1), QPointF(10.5, 10));
        p.drawLine(QPointF(11, 1), QPointF(5.5, 10));
        p.setPen(QPen(ink.Line(QColor(180, 20, 20)), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        break;
    case ID_EDIT_COPY:
        Page(p, ink, QRectF(1.5, 1.5, 8, 10));
        // Drawn second so that its paper hides the corner of the page behind.
        Page(p, ink, QRectF(6.5, 4.5, 8, 10));
        break;
    case ID_EDIT_PASTE:
        p.setPen(QPen(ink.Line(QColor(90, 60, 20)), 1));
        p.setBrush(QColor(190, 140, 70));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        p.setBrush(QColor(160, 160, 170));
        p.drawRect(QRectF(4.5, 1.5, 4, 2));
        Page(p, ink, QRectF(7.5, 6.5, 7, 8));
        break;
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO: {
        if (id == ID_EDIT_REDO) {  // Undo's arrow, turning the other way
            // Together these map x to 16 - x, so the arrow's corner at 0.5 lands on 15.5. The
            // translation has to come first, or the mirrored picture would fall outside the grid.
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        // The head is a fill, yet it takes the adjusted colour as well, because no outline
        // separates it from the window.
        const QColor arrow = ink.Line(QColor(30, 70, 160));
        QPainterPath arc;
        arc.moveTo(4, 7);
        arc.cubicTo(6, 2, 14, 3, 13.5, 9);
        arc.cubicTo(13, 13, 9, 14, 7, 13.5);
        p.setPen(QPen(arrow, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        p.drawPolygon(QPolygonF({QPointF(0.5, 4), QPointF(7, 5), QPointF(2, 10)}));
        break;
    }
    case ID_EDIT_CLEAR:
        p.setPen(QPen(ink.Line(kOutline), 1));
        p.setBrush(QColor(240, 120, 150));
        p.drawPolygon(QPolygonF({QPointF(6, 3), QPointF(14.5, 3), QPointF(10, 12), QPointF(1.5, 12)}));
        p.setBrush(QColor(230, 230, 240));
        // Repaints the lower part of the same slanted shape. Its upper corners lie on the first
        // polygon's sides, which at y = 8 have moved 2.5 to the left: from 6 to 3.5 and from 14.5
        // to 12.
        p.drawPolygon(QPolygonF({QPointF(3.5, 8), QPointF(12, 8), QPointF(10, 12), QPointF(1.5, 12)}));
        p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
        break;
    }
}

// Apart from the three planets, each picture brings its own dark sky, so only the sky's border or
// the planet's rim is adjusted to the window; what lies inside uses fixed colours.
void DrawSpaceTool(QPainter& p, const Ink& ink, int id)
{
    switch (id) {
    case ID_TOOL_STARFIELD:
        Sky(p, ink);
        Dots(p, {{3, 3}, {7.5, 2.5}, {12.5, 4}, {4.5, 7.5}, {10, 8}, {13, 11}, {2.5, 12.5}, {7, 12}, {10.5, 13.5}},
             Qt::white, 0.55);
        // A few larger, bluish dots among the white ones keep the field from looking even.
        Dots(p, {{6, 5}, {11, 6}, {8.5, 10}}, QColor(190, 210, 255), 0.9);
        break;
    case ID_TOOL_CLUSTER:
        Sky(p, ink);
        Glow(p, QPointF(8, 8), 6.5, QColor(255, 240, 190, 140));
        Dots(p, {{8, 8}, {6.5, 7}, {9.5, 7}, {7, 9.5}, {9.5, 9.5}, {8, 5.5}, {5, 8.5}, {11, 8.5}, {8, 11},
                 {4, 5}, {12, 5}, {4.5, 11.5}, {11.5, 12}},
             Qt::white, 0.55);
        break;
    case ID_TOOL_NEBULA:
        Sky(p, ink);
        Glow(p, QPointF(6.5, 7), 6, QColor(220, 60, 120, 200));
        // Both halos are translucent, so the colours mix where this one overlaps the first.
        Glow(p, QPointF(10, 9.5), 5, QColor(120, 80, 230, 190));
        break;
    case ID_TOOL_STAR:
        Sky(p, ink);
        p.setPen(QPen(QColor(200, 230, 255), 0.8));
        p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        // Comes after the rays so that its bright heart covers their crossing.
        Glow(p, QPointF(8, 8), 5, QColor(150, 210, 255, 230));
        break;
    case ID_TOOL_GAS:
        Sky(p, ink);
        for (auto [c, r] : {std::pair{QPointF(4, 10), 4.0}, {QPointF(8, 7), 4.5}, {QPointF(12, 5), 3.5}})
            Glow(p, c, r, QColor(70, 170, 220, 150));
        break;
    case ID_TOOL_VORTEX: {
        Sky(p, ink);
        QPainterPath spiral;
        for (int i = 0; i <= 60; ++i) {
            // Three turns in 60 steps are 18 degrees a step, while the radius grows from 0.2 to
            // 6.7 and so stays inside the sky's border. The sine is subtracted because the
            // painter's y runs downward, which makes the spiral open counter-clockwise.
            double t = i / 60.0 * 3 * 6.283185307179586, r = 0.2 + i / 60.0 * 6.5;
            QPointF pt(8 + r * std::cos(t), 8 - r * std::sin(t));
            i == 0 ? spiral.moveTo(pt) : spiral.lineTo(pt);
        }
        p.setPen(QPen(QColor(150, 200, 255), 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(spiral);
        break;
    }
    case ID_TOOL_LENSFLARE:
        Sky(p, ink);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 255, 160, 120));
        // The three spots and the light at (4.5, 4.5) all have equal x and y, which puts them on
        // one diagonal.
        p.drawEllipse(QPointF(9.5, 9.5), 1.6, 1.6);
        p.setBrush(QColor(255, 160, 80, 120));
        p.drawEllipse(QPointF(12.5, 12.5), 2.2, 2.2);
        p.setBrush(QColor(140, 140, 255, 110));
        p.drawEllipse(QPointF(7.5, 7.5), 1, 1);
        Glow(p, QPointF(4.5, 4.5), 4.5, QColor(255, 250, 210, 230));
        break;
    case ID_TOOL_VENUS:
        Sphere(p, ink, QColor(255, 245, 200), QColor(190, 140, 60));
        p.setPen(QPen(QColor(230, 200, 140), 0.9));
        // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock: from 200
        // degrees over 140 is the lower side of the ellipse.
        p.drawArc(QRectF(3, 4, 10, 5), 200 * 16, 140 * 16);
        break;
    case ID_TOOL_MOON:
        Sphere(p, ink, QColor(235, 235, 235), QColor(110, 110, 115));
        Dots(p, {{6, 6}, {10.5, 9}, {7, 11}}, QColor(130, 130, 135), 1.3);
        break;
    case ID_TOOL_EARTH:
        Sphere(p, ink, QColor(120, 180, 255), QColor(20, 50, 140));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 160, 70));
        p.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(8, 4), QPointF(9, 7), QPointF(6, 10), QPointF(4, 8)}));
        p.drawPolygon(QPolygonF({QPointF(10, 9), QPointF(13, 8), QPointF(12, 12), QPointF(10, 12)}));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 2), 2.5, 0.9);
        break;
    }
}

}  // namespace

// Draws on the 16 x 16 grid at the painter's current origin and scale, for a picture that will lie
// on window. Returns false, with nothing drawn, for an id that has no picture; the painter's state
// is restored either way.
bool DrawCommandPicture(QPainter& p, int id, const QColor& window)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const Ink ink{window};
    bool drawn = true;
    // These lists must match the helpers' own cases: an id named only here would return true with
    // an empty picture, and one named only in a helper would not be reached.
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
        DrawFile(p, ink, id);
        break;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO:
    case ID_EDIT_CLEAR:
        DrawEdit(p, ink, id);
        break;
    case ID_TOOL_SELECT:
        p.setPen(QPen(ink.Line(kOutline), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        break;
    case ID_TOOL_STARFIELD:
    case ID_TOOL_CLUSTER:
    case ID_TOOL_NEBULA:
    case ID_TOOL_STAR:
    case ID_TOOL_GAS:
    case ID_TOOL_VORTEX:
    case ID_TOOL_LENSFLARE:
    case ID_TOOL_VENUS:
    case ID_TOOL_MOON:
    case ID_TOOL_EARTH:
        DrawSpaceTool(p, ink, id);
        break;
    default:
        // Sets a flag instead of returning, so that the restore below still pairs with the save.
        drawn = false;
    }
    p.restore();
    return drawn;
}

QIcon CommandIcon(int commandId)
{
    // The probe only gives the painter something to draw on; its pixels are not read, so it needs
    // no clearing, and the white passed below does not affect the answer.
    QImage probe(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&probe);
    if (!DrawCommandPicture(p, commandId, Qt::white))
        return QIcon();
    // QIcon takes ownership of the engine.
    return QIcon(new CCommandIconEngine(commandId));
}

// Draws a framed sky with a red line below it and another to its left, marking width and height.
QPixmap ImageSizePicture()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 110), 1));
    p.setBrush(kSky);
    p.drawRect(QRectF(8.5, 8.5, 36, 28));
    // Scale and shift act together: a dot at (x, y) lands on (1.8 (x + 5), 1.4 (y + 6.5)), so (3,
    // 3) goes to (14.4, 13.3), inside the frame.
    p.scale(1.8, 1.4);
    p.translate(5, 6.5);
    Dots(p, {{3, 3}, {8, 5}, {12, 2.5}, {5, 9}, {11, 10}}, Qt::white, 0.6);
    // The red lines are given in pixmap pixels again.
    p.resetTransform();
    p.setPen(QPen(QColor(200, 40, 40), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 42.5), QPointF(44, 42.5));
    p.drawLine(QPointF(3.5, 8), QPointF(3.5, 36));
    // Adds a short stroke at each end of the lower line, going up and inward; x < 20 tells the
    // left end from the right.
    for (QPointF tip : {QPointF(8, 42.5), QPointF(44, 42.5)})
        p.drawLine(tip, tip + QPointF(tip.x() < 20 ? 3 : -3, -3));
    p.end();
    return pixmap;
}
