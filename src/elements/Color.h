#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// A colour as the three bytes of a 24-bit pixel (blue, green, red, and a
// fourth byte that no operation uses). Two integer forms meet here: COLORREF
// 0x00BBGGRR (parameters, settings, dialogs) and the packed pixel value
// 0x00RRGGBB (fills and additions). The conversions fix their rounding
// exactly, since placements must reproduce previews to the byte.
class CColor {
public:
    CColor() : m_value(0) {}
    // Each channel clamped to 0..255.
    CColor(int red, int green, int blue) : m_value(0) { SetRGB(red, green, blue); }
    // value is a COLORREF when isColorRef is true, else a packed pixel value.
    CColor(std::uint32_t value, bool isColorRef) : m_value(0)
    {
        if (isColorRef)
            SetColorRef(value);
        else
            m_value = value;
    }

    void SetRGB(int red, int green, int blue)
    {
        SetBytes(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    }
    void SetColorRef(std::uint32_t colorRef)
    {
        SetBytes(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
    }
    // 0x00BBGGRR.
    std::uint32_t ColorRef() const
    {
        return std::uint32_t(Red()) | std::uint32_t(Green()) << 8 | std::uint32_t(Blue()) << 16;
    }
    // 0x00RRGGBB.
    std::uint32_t Packed() const { return m_value & 0x00FFFFFF; }

    int Red() const { return (m_value >> 16) & 0xFF; }
    int Green() const { return (m_value >> 8) & 0xFF; }
    int Blue() const { return m_value & 0xFF; }
    // Blue, green, red: the order of a pixel's bytes.
    std::array<int, 3> PixelChannels() const { return {Blue(), Green(), Red()}; }

    // red, green, blue scaled by the double nearest 1/255, and alpha 1.
    std::array<double, 4> ToUnitRGBA() const;
    // The same in single precision, with the float nearest 1/255.
    std::array<float, 4> ToUnitRGBAFloat() const;
    // Hue in degrees (-1 for greys), saturation and lightness in 0..1.
    void ToHLS(double& hue, double& saturation, double& lightness) const;
    void FromHLS(double hue, double lightness, double saturation);
    // Moves each channel toward other's: c + trunc((o - c) * t), at most 255
    // and at least 0. Inline: the renderers blend several times per pixel.
    void Blend(const CColor& other, double t)
    {
        SetBytes(BlendChannel(Red(), other.Red(), t), BlendChannel(Green(), other.Green(), t),
                 BlendChannel(Blue(), other.Blue(), t));
    }

private:
    static int BlendChannel(int c, int o, double t)
    {
        double step = (o - c) * t;
        // Opacities slightly above 1 occur near a ring's edge; NaN only from
        // settings edited by hand. Keep the conversion defined for both.
        if (!(step > -512.0 && step < 512.0))
            step = step > 0.0 ? 512.0 : (step < 0.0 ? -512.0 : 0.0);
        return std::clamp(c + int(step), 0, 255);
    }

    void SetBytes(int red, int green, int blue)
    {
        m_value = (m_value & 0xFF000000u) | (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) |
                  std::uint32_t(blue);
    }

    std::uint32_t m_value;
};

// The pixel at p (blue, green, red) moved toward colour by opacity a.
inline void BlendPixel(std::uint8_t* p, const CColor& colour, double a)
{
    CColor pixel(p[0] | (p[1] << 8) | (std::uint32_t(p[2]) << 16), false);
    pixel.Blend(colour, a);
    p[0] = std::uint8_t(pixel.Blue());
    p[1] = std::uint8_t(pixel.Green());
    p[2] = std::uint8_t(pixel.Red());
}

// Blend of one channel for a fraction t the caller has proved lies in
// [0, 1] (NaN excluded): c + trunc((o - c) * t) then lies between c and o,
// where Blend's guard and clamp cannot act, so the result is Blend's.
inline int BlendInRange(int c, int o, double t)
{
    return c + int((o - c) * t);
}

// BlendPixel for an opacity proved to lie in [0, 1] and a colour given as
// its PixelChannels, with nothing packed or unpacked per pixel.
inline void BlendPixelInRange(std::uint8_t* p, const std::array<int, 3>& colour, double a)
{
    for (int k = 0; k < 3; ++k)
        p[k] = std::uint8_t(BlendInRange(p[k], colour[k], a));
}

// Below this, an opacity times any channel difference (at most 255) stays
// under one step, which truncates to no change: such pixels need no noise.
constexpr double kInvisibleOpacity = 1.0 / 512.0;
