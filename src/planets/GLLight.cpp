/*
 * Each call goes straight to the light's OpenGL number in the current context; no values are kept
 * here.
 */
#include "planets/GLLight.h"

#include <GL/gl.h>

namespace {

GLenum LightOf(int index)
{
    // OpenGL defines its light constants as consecutive numbers.
    return GLenum(GL_LIGHT0 + index);
}

}  // namespace

void CGLLight::Enable(bool enable) const
{
    if (enable)
        glEnable(LightOf(m_nIndex));
    else
        glDisable(LightOf(m_nIndex));
}

void CGLLight::SetAmbient(const float rgba[4]) const
{
    glLightfv(LightOf(m_nIndex), GL_AMBIENT, rgba);
}

void CGLLight::SetDiffuse(const float rgba[4]) const
{
    glLightfv(LightOf(m_nIndex), GL_DIFFUSE, rgba);
}

void CGLLight::SetSpecular(const float rgba[4]) const
{
    glLightfv(LightOf(m_nIndex), GL_SPECULAR, rgba);
}

void CGLLight::SetPosition(const float xyzw[4]) const
{
    // OpenGL transforms the position by the modelview matrix in force at this call, so that matrix
    // must be set beforehand.
    glLightfv(LightOf(m_nIndex), GL_POSITION, xyzw);
}
