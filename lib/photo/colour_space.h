#pragma once

#include <QRgb>
#include <array>

namespace tinterra::photo {

// sRGB channel value 0..255 in linear light 0..1.
const std::array<float, 256>& linearFromSrgb();

// Linear light 0..1 (clamped) as an sRGB channel value 0..255, rounded.
int srgbFromLinear(float linear);

// CIELAB under D65.
struct Lab {
    float l = 0;
    float a = 0;
    float b = 0;
};

Lab labFromRgb(QRgb rgb);
QRgb rgbFromLab(const Lab& lab);  // out-of-gamut colours clamped, alpha 0xFF

float distance2(const Lab& x, const Lab& y);
float chroma(const Lab& lab);

}  // namespace tinterra::photo
