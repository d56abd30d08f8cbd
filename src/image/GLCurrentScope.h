#pragma once

// Keeps the calling thread's current EGL context across a render on another
// context: whatever was current when the scope began (a context of the
// windowing system, another picture's, or none) is current again when it
// ends, with the rendering API that was bound.
class CGLCurrentScope {
public:
    CGLCurrentScope();
    ~CGLCurrentScope();
    CGLCurrentScope(const CGLCurrentScope&) = delete;
    CGLCurrentScope& operator=(const CGLCurrentScope&) = delete;

private:
    void* m_display;      // EGLDisplay
    void* m_context;      // EGLContext
    void* m_drawSurface;  // EGLSurface
    void* m_readSurface;  // EGLSurface
    unsigned m_api;       // EGLenum
};
