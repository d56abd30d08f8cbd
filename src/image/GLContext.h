#pragma once

#include <memory>
#include <string>

class CImageBuffer;

// An offscreen OpenGL context that draws into a picture of a fixed size, with
// no display or window: an EGL context on Mesa's surfaceless platform (one
// EGL display for the whole process) rendering into a framebuffer object with
// an RGBA8 colour and a 32-bit depth renderbuffer. The fixed-function
// pipeline of OpenGL 1.1 is available (a compatibility-profile context).
//
// BeginDraw loads the colour buffer with the picture's pixels, so drawing
// starts over the picture; EndDraw reads the colour buffer back into the
// picture in its blue, green, red order. A picture smaller than the context
// takes its bottom-left corner. Both rows count from the bottom,
// like the picture's, so no flip is needed. Every call comes from the thread
// that draws; the context is current on it only between MakeCurrent (or
// BeginDraw) and Release (or EndDraw).
class CGLContext {
public:
    // A context for a width x height target, or null with LastError() set
    // when EGL, the context or the framebuffer cannot be had.
    static std::unique_ptr<CGLContext> Create(int width, int height);
    // Why the last Create failed, for messages.
    static const std::string& LastError();
    // Opens the process's EGL display, as the first Create does; false when
    // it cannot be had.
    static bool OpenDisplay();
    // The largest side a context's framebuffer and viewport can have (the
    // smaller of the two limits), 0 when no context can be had.
    static int LargestSide();

    ~CGLContext();
    CGLContext(const CGLContext&) = delete;
    CGLContext& operator=(const CGLContext&) = delete;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    bool MakeCurrent();
    void Release();
    // MakeCurrent, then the colour buffer := image's pixels. image must be
    // no larger than the context. Depth test, blending and lighting are off while the
    // pixels load; the drawer's own state is restored afterwards.
    bool BeginDraw(const CImageBuffer& image);
    // image's pixels := the colour buffer, then Release.
    void EndDraw(CImageBuffer& image);
    // The same for an image that takes the framebuffer's pixels from column
    // x and row y on: drawing is scissored to that rectangle until EndDraw,
    // so clears and points touch no pixel outside it.
    bool BeginDraw(const CImageBuffer& image, int x, int y);
    void EndDraw(CImageBuffer& image, int x, int y);

private:
    CGLContext() = default;
    bool MakeFramebuffer();
    bool Holds(const CImageBuffer& image, int x, int y) const;
    void LoadColorBuffer(const CImageBuffer& image, int x, int y);
    void ReadColorBuffer(CImageBuffer& image, int x, int y);

    void* m_context = nullptr;  // EGLContext
    unsigned m_framebuffer = 0, m_colorBuffer = 0, m_depthBuffer = 0;
    int m_nWidth = 0, m_nHeight = 0;
};
