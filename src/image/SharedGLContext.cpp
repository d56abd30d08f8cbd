/*
 * A lease either borrows the one kept context of the process or creates its own, and its
 * destructor marks a borrowed one free again. The mutex guards the kept pointer and the leased
 * flag only while they are looked at or changed; during the drawing it is the flag that keeps
 * others away.
 */
#include "image/SharedGLContext.h"

#include <algorithm>
#include <mutex>

#include "image/GLContext.h"

namespace {

struct CKeptContext {
    // EGL frees its displays at exit; opening the display first makes this
    // object, and the context with it, go before them.
    CKeptContext() { CGLContext::OpenDisplay(); }

    std::mutex mutex;
    std::unique_ptr<CGLContext> context;
    bool leased = false;
};

CKeptContext& Kept()
{
    static CKeptContext kept;
    return kept;
}

}  // namespace

CSharedGLContext::CSharedGLContext(int width, int height)
{
    CKeptContext& kept = Kept();
    std::lock_guard lock(kept.mutex);
    const bool keepable = !kept.leased && width > 0 && height > 0 && (long long)width * height <= kKeepPixels;
    if (keepable) {
        CGLContext* gl = kept.context.get();
        if (!gl || gl->Width() < width || gl->Height() < height) {
            // Each side grows separately: 1024 x 512 kept and 512 x 1024 asked gives 1024 x 1024.
            // For 4096 x 512 and 512 x 4096 the result would pass kKeepPixels, so the kept context
            // stays and this lease gets its own.
            const int w = gl ? std::max(gl->Width(), width) : width;
            const int h = gl ? std::max(gl->Height(), height) : height;
            if ((long long)w * h <= kKeepPixels) {
                // The old context goes before the new one is made, so both never exist together.
                // If Create fails, nothing is kept and the lease tries a context of its own below.
                kept.context.reset();
                kept.context = CGLContext::Create(w, h);
            }
        }
        gl = kept.context.get();
        if (gl && gl->Width() >= width && gl->Height() >= height) {
            kept.leased = m_bKept = true;
            m_pContext = gl;
            return;
        }
    }
    m_pOwn = CGLContext::Create(width, height);
    m_pContext = m_pOwn.get();
}

CSharedGLContext::~CSharedGLContext()
{
    if (!m_bKept)
        return;
    CKeptContext& kept = Kept();
    std::lock_guard lock(kept.mutex);
    kept.leased = false;
}

void CSharedGLContext::FreeKept()
{
    CKeptContext& kept = Kept();
    std::lock_guard lock(kept.mutex);
    if (!kept.leased)
        kept.context.reset();
}

void CSharedGLContext::KeptSize(int& width, int& height)
{
    CKeptContext& kept = Kept();
    std::lock_guard lock(kept.mutex);
    width = kept.context ? kept.context->Width() : 0;
    height = kept.context ? kept.context->Height() : 0;
}
