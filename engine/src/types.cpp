/*
 * Inverts a 2D affine transform, linear part first, then the translation mapped back through it; a
 * near-zero determinant gives Transform{}.
 */
#include "engine/types.h"

#include <cmath>

namespace engine
{

Transform Transform::inverse() const
{
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Transform r;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

} // namespace engine
