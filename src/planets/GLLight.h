#pragma once

// One OpenGL light, GL_LIGHT0 + index, of the context that is current.
class CGLLight {
public:
    explicit CGLLight(int index) : m_nIndex(index) {}

    int Index() const { return m_nIndex; }
    void Enable(bool enable) const;
    void SetAmbient(const float rgba[4]) const;
    void SetDiffuse(const float rgba[4]) const;
    void SetSpecular(const float rgba[4]) const;
    // A fourth component of 0 makes a directional light.
    void SetPosition(const float xyzw[4]) const;

private:
    int m_nIndex = -1;
};
