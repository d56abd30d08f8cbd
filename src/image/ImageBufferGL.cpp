/*
 * Replaces the buffer's GL context with one sized to its current picture.
 */
#include "image/GLContext.h"
#include "image/ImageBuffer.h"

bool CImageBuffer::CreateGLContext()
{
    m_pGLContext.reset();
    if (IsEmpty())
        return false;
    m_pGLContext = CGLContext::Create(m_nWidth, m_nHeight);
    return m_pGLContext != nullptr;
}
