/*
 * Converts between 8-bit sRGB and CIELAB: channels go to linear light through a lookup table built
 * once, then to XYZ and to Lab relative to the D65 white, and back the same way with clamping on
 * the way out. distance2 and chroma measure within Lab.
 */
#include "photo/colour_space.h"

#include <algorithm>
#include <cmath>

namespace tinterra::photo {
namespace {

// D65 white point.
constexpr double kWhiteX = 0.95047, kWhiteY = 1.0, kWhiteZ = 1.08883;

double labF(double t) {
    constexpr double delta = 6.0 / 29.0;
    // Cube root above (6/29)³ and a straight line below, so the curve keeps a finite slope near
    // black.
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

double labFInverse(double f) {
    constexpr double delta = 6.0 / 29.0;
    // Inverse of labF, switching at 6/29, where labF's two pieces meet.
    return f > delta ? f * f * f : 3 * delta * delta * (f - 4.0 / 29.0);
}

double linearOf(double srgb) {
    // sRGB decoding: linear up to 0.04045, a 2.4 power curve above.
    return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}

}  // namespace

const std::array<float, 256>& linearFromSrgb() {
    // Built on first use; function-local static initialisation is thread-safe in C++11 and later.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i) values[i] = static_cast<float>(linearOf(i / 255.0));
        return values;
    }();
    return table;
}

int srgbFromLinear(float linear) {
    const double v = std::clamp(static_cast<double>(linear), 0.0, 1.0);
    const double srgb = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    // Example: 0.5 linear becomes about 0.735 in sRGB, returned as 188.
    return static_cast<int>(std::lround(srgb * 255));
}

Lab labFromRgb(QRgb rgb) {
    const auto& linear = linearFromSrgb();
    const double r = linear[qRed(rgb)], g = linear[qGreen(rgb)], b = linear[qBlue(rgb)];
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / kWhiteX), fy = labF(y / kWhiteY), fz = labF(z / kWhiteZ);
    return {static_cast<float>(116 * fy - 16), static_cast<float>(500 * (fx - fy)),
            static_cast<float>(200 * (fy - fz))};
}

QRgb rgbFromLab(const Lab& lab) {
    const double fy = (lab.l + 16) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    const double x = kWhiteX * labFInverse(fx), y = kWhiteY * labFInverse(fy), z = kWhiteZ * labFInverse(fz);
    const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    const double b = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    return qRgb(srgbFromLinear(static_cast<float>(r)), srgbFromLinear(static_cast<float>(g)),
                srgbFromLinear(static_cast<float>(b)));
}

float distance2(const Lab& x, const Lab& y) {
    const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
    // Squared distance without the square root, so thresholds compared against it must be squared
    // too.
    return dl * dl + da * da + db * db;
}

float chroma(const Lab& lab) {
    return std::sqrt(lab.a * lab.a + lab.b * lab.b);
}

}  // namespace tinterra::photo
