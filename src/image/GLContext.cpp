/*
 * Draws with OpenGL into an offscreen framebuffer and moves pixels between it and a CImageBuffer,
 * without any window. Display() sets up EGL and the entry points once per process; Create then
 * makes a context with its own framebuffer and leaves it released. A drawing goes BeginDraw, which
 * makes the context current and loads the picture, then the caller's GL calls, then EndDraw, which
 * reads the result back and releases the context. The forms with x and y do the same for a picture
 * placed at an offset within the framebuffer, with drawing clipped to it.
 */
#include "image/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "image/ImageBuffer.h"

namespace {

// Set on every path where Create returns null and not cleared on success, so it is meaningful only
// right after such a return. All contexts share it.
std::string g_strLastError;

// The entry points beyond OpenGL 1.1 that the target needs.
struct CGLEntryPoints {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLWINDOWPOS2IPROC windowPos2i = nullptr;

    bool Complete() const
    {
        return genFramebuffers && bindFramebuffer && deleteFramebuffers && genRenderbuffers && bindRenderbuffer &&
               deleteRenderbuffers && renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus &&
               windowPos2i;
    }
};

// Filled once by Display() and shared by all contexts; Create checks that it is complete before
// using any of it.
CGLEntryPoints g_gl;

template <class F>
void Load(F& f, const char* name)
{
    f = reinterpret_cast<F>(eglGetProcAddress(name));
}

// Looks for name as a whole word in a space-separated list. A plain substring search would also
// accept a longer name that merely contains it, hence the tests on the characters before and after
// each hit. A null list, which eglQueryString gives on failure, counts as having nothing.
bool HasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

// The process-wide display on Mesa's surfaceless platform, made on first use
// and kept until the process ends. EGL_NO_DISPLAY when it cannot be had.
struct CEGLDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    bool noConfigContext = false;
    bool profileAttribute = false;
    std::string error;
};

const CEGLDisplay& Display()
{
    // A failed setup is remembered as well: the lambda returns normally, so call_once does not run
    // it again and later callers get the same error.
    static CEGLDisplay d;
    static std::once_flag once;
    std::call_once(once, [] {
        // Querying without a display yields the client extensions, which must be checked before a
        // platform display can be requested.
        if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
            d.error = "EGL has no surfaceless platform (Mesa's EGL is needed)";
            return;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay display =
            getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                               : EGL_NO_DISPLAY;
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            d.error = "the EGL display cannot be initialised (no OpenGL driver)";
            return;
        }
        const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
        if (!HasExtension(extensions, "EGL_KHR_surfaceless_context")) {
            d.error = "EGL cannot make a context current without a surface";
            return;
        }
        d.noConfigContext = HasExtension(extensions, "EGL_KHR_no_config_context") ||
                            HasExtension(extensions, "EGL_MESA_configless_context");
        // Asking for a profile is core from EGL 1.5 and an extension before that; passing the
        // attribute elsewhere would make context creation fail.
        d.profileAttribute = major > 1 || minor >= 5 || HasExtension(extensions, "EGL_KHR_create_context");
        // Stored only after every check has passed, so a display other than EGL_NO_DISPLAY means
        // that setup succeeded.
        d.display = display;
        Load(g_gl.genFramebuffers, "glGenFramebuffers");
        Load(g_gl.bindFramebuffer, "glBindFramebuffer");
        Load(g_gl.deleteFramebuffers, "glDeleteFramebuffers");
        Load(g_gl.genRenderbuffers, "glGenRenderbuffers");
        Load(g_gl.bindRenderbuffer, "glBindRenderbuffer");
        Load(g_gl.deleteRenderbuffers, "glDeleteRenderbuffers");
        Load(g_gl.renderbufferStorage, "glRenderbufferStorage");
        Load(g_gl.framebufferRenderbuffer, "glFramebufferRenderbuffer");
        Load(g_gl.checkFramebufferStatus, "glCheckFramebufferStatus");
        Load(g_gl.windowPos2i, "glWindowPos2i");
    });
    return d;
}

EGLConfig ChooseConfig(const CEGLDisplay& d)
{
    if (d.noConfigContext)
        return EGL_NO_CONFIG_KHR;
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(d.display, attributes, &config, 1, &count) || count < 1)
        return nullptr;
    return config;
}

// The largest framebuffer the current context can draw into whole: its
// renderbuffers and its viewport both bound the size.
struct CFramebufferLimit {
    int width = 0, height = 0;
};

// Needs a current context, since the limits are queried from it. Each side takes the smaller
// bound: renderbuffers up to 16384 with a viewport of 16384 x 8192 give 16384 x 8192.
CFramebufferLimit LargestFramebuffer()
{
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return {std::min(renderbuffer, viewport[0]), std::min(renderbuffer, viewport[1])};
}

}  // namespace

const std::string& CGLContext::LastError()
{
    return g_strLastError;
}

bool CGLContext::OpenDisplay()
{
    return Display().display != EGL_NO_DISPLAY;
}

std::unique_ptr<CGLContext> CGLContext::Create(int width, int height)
{
    const CEGLDisplay& d = Display();
    if (d.display == EGL_NO_DISPLAY) {
        g_strLastError = d.error;
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        g_strLastError = "the picture is empty";
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        g_strLastError = "EGL offers no desktop OpenGL";
        return nullptr;
    }
    EGLConfig config = ChooseConfig(d);
    // EGL_NO_CONFIG_KHR is itself a null handle, so a null config means failure only when
    // d.noConfigContext is false.
    if (!d.noConfigContext && !config) {
        g_strLastError = "EGL has no configuration for desktop OpenGL";
        return nullptr;
    }
    // The compatibility profile keeps the fixed-function calls used below, such as glPushAttrib,
    // glDrawPixels and glWindowPos, which a core profile lacks.
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    const EGLint none[] = {EGL_NONE};
    EGLContext context =
        eglCreateContext(d.display, config, EGL_NO_CONTEXT, d.profileAttribute ? compatibility : none);
    if (context == EGL_NO_CONTEXT) {
        g_strLastError = "no OpenGL context can be made";
        return nullptr;
    }
    // From here on the object owns the context, so the early returns below destroy it through the
    // destructor.
    std::unique_ptr<CGLContext> gl(new CGLContext);
    gl->m_context = context;
    gl->m_nWidth = width;
    gl->m_nHeight = height;
    if (!g_gl.Complete() || !gl->MakeCurrent()) {
        g_strLastError = "the OpenGL context cannot be used";
        return nullptr;
    }
    const bool made = gl->MakeFramebuffer();
    // Read before Release, because the error text needs the limits and they cannot be queried once
    // no context is current.
    const CFramebufferLimit limit = LargestFramebuffer();
    gl->Release();
    if (!made) {
        g_strLastError = "no framebuffer of " + std::to_string(width) + "x" + std::to_string(height) +
                         " pixels can be made; the largest this OpenGL can make is " +
                         std::to_string(limit.width) + " x " + std::to_string(limit.height);
        return nullptr;
    }
    return gl;
}

// Requires the context to be current. On success the framebuffer stays bound in the context, so
// later MakeCurrent calls draw into it without binding it again. On failure, objects already
// generated are left for the context's destruction to free.
bool CGLContext::MakeFramebuffer()
{
    const CFramebufferLimit limit = LargestFramebuffer();
    if (m_nWidth > limit.width || m_nHeight > limit.height)
        return false;
    g_gl.genFramebuffers(1, &m_framebuffer);
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    g_gl.genRenderbuffers(1, &m_colorBuffer);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    g_gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_nWidth, m_nHeight);
    g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    g_gl.genRenderbuffers(1, &m_depthBuffer);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    // 32 depth bits where the implementation has them, else the 24 that
    // every implementation offers.
    for (GLenum depth : {GLenum(GL_DEPTH_COMPONENT32), GLenum(GL_DEPTH_COMPONENT24)}) {
        // Drains errors left from earlier calls or from the previous depth format, so that the
        // check below judges this format alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        g_gl.renderbufferStorage(GL_RENDERBUFFER, depth, m_nWidth, m_nHeight);
        g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
        if (glGetError() == GL_NO_ERROR &&
            g_gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            break;
    }
    if (g_gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR)
        return false;
    // These settings and the viewport persist in the context and its framebuffer, which is why
    // BeginDraw does not repeat them.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, m_nWidth, m_nHeight);
    return true;
}

CGLContext::~CGLContext()
{
    // The framebuffer and its renderbuffers belong to this context alone and
    // go with it.
    if (m_context)
        eglDestroyContext(Display().display, static_cast<EGLContext>(m_context));
}

// Binds no surface, which the surfaceless extension checked in Display() permits; drawing goes to
// the framebuffer object instead.
bool CGLContext::MakeCurrent()
{
    // The bound API is per thread, so bind it on the drawing thread.
    return eglBindAPI(EGL_OPENGL_API) &&
           eglMakeCurrent(Display().display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(m_context));
}

// A context can be current on only one thread at a time, so releasing it lets another thread draw
// with it next.
void CGLContext::Release()
{
    eglMakeCurrent(Display().display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// The side of the largest square that fits, found once with a throwaway 1 x 1 context: limits of
// 16384 x 8192 give 8192. It stays 0 when no context can be made, and that answer is kept too.
int CGLContext::LargestSide()
{
    static int side = 0;
    static std::once_flag once;
    std::call_once(once, [] {
        std::unique_ptr<CGLContext> gl = Create(1, 1);
        if (gl && gl->MakeCurrent()) {
            const CFramebufferLimit limit = LargestFramebuffer();
            side = std::min(limit.width, limit.height);
            gl->Release();
        }
    });
    return side;
}

// After true the context stays current on this thread until EndDraw; after false there is nothing
// to end.
bool CGLContext::BeginDraw(const CImageBuffer& image)
{
    if (!MakeCurrent())
        return false;
    LoadColorBuffer(image, 0, 0);
    return true;
}

void CGLContext::EndDraw(CImageBuffer& image)
{
    // The pixels must be read while the context is still current, so this comes before Release.
    ReadColorBuffer(image, 0, 0);
    Release();
}

bool CGLContext::BeginDraw(const CImageBuffer& image, int x, int y)
{
    if (!MakeCurrent())
        return false;
    // The scissor box confines clears and drawing to the picture's rectangle, while the viewport
    // still covers the whole framebuffer.
    glScissor(x, y, image.Width(), image.Height());
    glEnable(GL_SCISSOR_TEST);
    LoadColorBuffer(image, x, y);
    return true;
}

void CGLContext::EndDraw(CImageBuffer& image, int x, int y)
{
    ReadColorBuffer(image, x, y);
    // Scissor state outlives Release, so leaving it on would clip a later whole-picture draw to
    // this rectangle.
    glDisable(GL_SCISSOR_TEST);
    Release();
}

// Compares against the room left instead of adding the offset, which could overflow: with a width
// of 1000 and x at 800, pictures up to 200 wide fit.
bool CGLContext::Holds(const CImageBuffer& image, int x, int y) const
{
    return x >= 0 && y >= 0 && image.Width() <= m_nWidth - x && image.Height() <= m_nHeight - y;
}

void CGLContext::LoadColorBuffer(const CImageBuffer& image, int x, int y)
{
    if (!Holds(image, x, y))
        return;
    // Saves the enables and pixel zoom changed below, so the caller's drawing state survives the
    // load. Depth test, blending and lighting would otherwise alter or reject the copied pixels.
    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glPixelZoom(1.0f, 1.0f);
    // Rows of the picture are padded to four bytes, as unpack alignment 4 expects.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Sets the raster position directly in framebuffer pixels, independent of the caller's
    // matrices. Picture row 0 lands on framebuffer row y, and later rows go upwards.
    g_gl.windowPos2i(x, y);
    glDrawPixels(image.Width(), image.Height(), GL_BGR, GL_UNSIGNED_BYTE, image.Pixels());
    glPopClientAttrib();
    glPopAttrib();
}

void CGLContext::ReadColorBuffer(CImageBuffer& image, int x, int y)
{
    if (!Holds(image, x, y))
        return;
    // Four bytes a pixel read several times faster than three, so read a
    // band of rows at a time as BGRA and drop the alpha.
    constexpr int kBandRows = 64;
    const int w = image.Width(), h = image.Height();
    std::vector<std::uint8_t> band(std::size_t(w) * 4 * kBandRows);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows of four-byte pixels are already multiples of four, so the band has no padding and row r
    // starts at r * w * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    for (int y0 = 0; y0 < h; y0 += kBandRows) {
        // The last band may be short: a height of 150 is read as 64, 64 and 22 rows.
        const int rows = std::min(kBandRows, h - y0);
        glReadPixels(x, y + y0, w, rows, GL_BGRA, GL_UNSIGNED_BYTE, band.data());
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t* in = band.data() + std::size_t(r) * w * 4;
            std::uint8_t* out = image.Row(y0 + r);
            for (int i = 0; i < w; ++i, in += 4, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
    }
    glPopClientAttrib();
}
