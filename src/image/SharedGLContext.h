#pragma once

#include <memory>

class CGLContext;

// A lease on the offscreen context that placements share. Making a context
// (its framebuffer, and the shaders OpenGL compiles when it first draws)
// costs more than drawing a small planet, so one context is kept from one
// lease to the next: reused while a lease fits it, replaced by one large
// enough for both the old size and the new when it does not, and freed at
// exit or by FreeKept. Its framebuffer is at least the leased size; a
// target is drawn into its bottom-left corner (CGLContext::BeginDraw). A
// lease taken while another holds the kept context (a placement started from
// the message pump of another), or one larger than kKeepPixels, gets a
// context of its own. Leases are taken on the drawing thread; the kept
// context is not current anywhere between leases.
class CSharedGLContext {
public:
    static constexpr long long kKeepPixels = 2048LL * 2048;

    CSharedGLContext(int width, int height);
    ~CSharedGLContext();
    CSharedGLContext(const CSharedGLContext&) = delete;
    CSharedGLContext& operator=(const CSharedGLContext&) = delete;

    // The leased context, or null (CGLContext::LastError says why).
    CGLContext* Get() const { return m_pContext; }

    // Frees the kept context unless a lease holds it.
    static void FreeKept();
    // The kept context's size, 0 x 0 when none is kept.
    static void KeptSize(int& width, int& height);

private:
    std::unique_ptr<CGLContext> m_pOwn;  // a context of this lease alone
    CGLContext* m_pContext = nullptr;
    bool m_bKept = false;  // m_pContext is the kept context
};
