#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>

#include "elements/ElementParameter.h"
#include "host/InstructionSet.h"
#include "host/RenderProgress.h"
#include "image/ImageBuffer.h"
#include "image/PixelRect.h"

class COutlinePainter;

// How what an element draws relates to the size of its rectangle: what a
// preview of one size says about a placement of another.
enum class CLookScale {
    kFollowsRect,     // the whole look stretches with the rectangle
    kKeepsPixelSize,  // features keep their size in pixels; a larger rectangle holds more of them
    kFixedToPicture,  // the pattern lies on the picture's pixels, the rectangle only frames it
};

// Degrees to radians, the constant used throughout the renderers.
constexpr double kDegreesToRadians = 0.017453292522222223;

// The contract of every design tool. An element keeps its parameters (and
// their per-user defaults in its settings section), draws the outline that
// follows the mouse, and renders itself into a rectangle of a picture.
//
// Render protocol: the caller sets the random seed, calls Prepare, then
// Render; a placement first enlarges a copy of the rectangle with GetBounds
// and saves that region for undo. Whether the user cancelled is read from
// g_bCancelRender afterwards.
//
// The properties dialog and the tool cursor belong to the user interface,
// which maps each element to them; the core knows only the cursor id.
class CDesignElement {
public:
    CDesignElement();
    virtual ~CDesignElement() = default;

    // The element's stored parameters, in the order its section is written;
    // none for an element that keeps its settings itself.
    std::span<const CElementParameter> Parameters() const { return m_parameters; }
    // The built-in default of one of those parameters: the table's, unless
    // the element's type has its own.
    virtual double BuiltinDefault(const CElementParameter& parameter) const { return parameter.builtin; }
    // The parameters from and into the settings section, and their built-in
    // defaults (what "Default properties" gives).
    virtual void LoadDefaults();
    virtual void SaveDefaults();
    // rect is the placement rectangle in image coordinates (y from the top),
    // normalised; it may reach outside the picture. backdrop is the region
    // saved for undo, or null; only elements that say ReadsBackdrop read it.
    // showProgress drives the element's progress indicator and the message
    // pump.
    virtual void Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer* backdrop,
                        bool showProgress);
    // Whether Render draws from the backdrop; the others draw over the
    // picture as it is.
    virtual bool ReadsBackdrop() const { return false; }
    // Rebuilds what depends on the random seed (noise tables); called right
    // after the seed is set and before every Render.
    virtual void Prepare() {}
    // The outline for a normalised rectangle in image coordinates.
    virtual void DrawOutline(COutlinePainter& painter, const CPixelRect& rect);
    // Enlarges rect in place to cover everything the rotated element may draw.
    virtual void GetBounds(CPixelRect& rect) const;
    virtual bool ClearsSelection() const { return m_bClearsSelection; }
    // How the look relates to the rectangle's size with the current
    // parameters; an element drawn relative to its rectangle keeps this one.
    virtual CLookScale LookScale() const { return CLookScale::kFollowsRect; }
    virtual void SetBuiltinDefaults();

    // The box of rect turned by degrees about its centre (FloorCentre).
    static CPixelRect RotatedBoundingBox(const CPixelRect& rect, double degrees);
    // Image coordinates to buffer rows of a picture of height 0 and back
    // (y becomes -y): geometry in buffer rows, independent of the picture.
    static CPixelRect MirrorRows(const CPixelRect& rect);

    double m_dRotation;  // degrees, counter-clockwise on screen; a parameter like the subclasses' fields

    int CursorId() const { return m_nCursorId; }
    int OutlinePenStyle() const { return m_nOutlinePenStyle; }
    const std::string& SectionName() const { return m_strSection; }
    void SetRotation(double degrees) { m_dRotation = degrees; }

protected:
    // The inscribed ellipse's axes, turned by the rotation, dashed.
    void DrawRotatedCross(COutlinePainter& painter, const CPixelRect& rect) const;
    // The outline of the elliptical elements: the inscribed ellipse and the rotated cross.
    void DrawEllipseAndCross(COutlinePainter& painter, const CPixelRect& rect) const;

    // Renders columns [x0, x1) of buffer row y, whose pixels start at row,
    // testing the cancel flag before every pixel; a pure function of what
    // the element prepared, so rows may run on any thread.
    using RowKernel = std::function<void(int y, std::uint8_t* row, int x0, int x1)>;
    // The per-pixel render loop over scan (buffer rows; it may reach outside
    // the picture, whose part alone is visited): with showProgress, Begin
    // with the pixels of scan; whenever more rows have landed (after each row
    // the calling thread renders, and while it waits for the last rows of
    // the others) Step with the pixels of the scan rows below the picture and
    // of all landed rows but one, and pump messages; Step with them all when
    // the render finished, End at the end, also when cancelled. Rows run on
    // all cores in any order with the bytes of one thread.
    void RenderScanRows(CImageBuffer& image, const CPixelRect& scan, bool showProgress, const RowKernel& kernel);
    // The same for an element's own kernel, each row of which runs compiled
    // for the processor's instruction set (CInstructionSet::Run).
    template <class Kernel>
        requires(!std::is_same_v<Kernel, RowKernel>)
    void RenderScanRows(CImageBuffer& image, const CPixelRect& scan, bool showProgress, const Kernel& kernel)
    {
        RenderScanRows(image, scan, showProgress, RowKernel([&kernel](int y, std::uint8_t* row, int x0, int x1) {
                           CInstructionSet::Run([&] { kernel(y, row, x0, x1); });
                       }));
    }

    int m_nCursorId;
    int m_nOutlinePenStyle;
    bool m_bClearsSelection;
    std::string m_strSection;
    std::span<const CElementParameter> m_parameters;  // set by the element's constructor
    CRenderProgress m_progress;
};
