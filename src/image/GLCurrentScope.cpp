/*
 * Records the calling thread's EGL binding on construction and puts it back on destruction, or
 * releases whatever is current when nothing was before.
 */
#include "image/GLCurrentScope.h"

#include <EGL/egl.h>

CGLCurrentScope::CGLCurrentScope()
    : m_display(eglGetCurrentDisplay()),
      m_context(eglGetCurrentContext()),
      m_drawSurface(eglGetCurrentSurface(EGL_DRAW)),
      m_readSurface(eglGetCurrentSurface(EGL_READ)),
      m_api(eglQueryAPI())
{
}

CGLCurrentScope::~CGLCurrentScope()
{
    // Bound first, because the EGL calls below act on the context of the bound API.
    eglBindAPI(m_api);
    if (m_context != EGL_NO_CONTEXT && m_display != EGL_NO_DISPLAY)
        eglMakeCurrent(static_cast<EGLDisplay>(m_display), static_cast<EGLSurface>(m_drawSurface),
                       static_cast<EGLSurface>(m_readSurface), static_cast<EGLContext>(m_context));
    else if (EGLDisplay display = eglGetCurrentDisplay(); display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}
