#pragma once

namespace tinterra {

// 0 below edge0, 1 above edge1, a smooth S-curve between.
inline double smoothstep(double edge0, double edge1, double x) {
    const double t = (x - edge0) / (edge1 - edge0);
    if (t < 0) return 0;
    if (t > 1) return 1;
    return t * t * (3 - 2 * t);
}

}  // namespace tinterra
