// Rect set operations and affine transform algebra.
#include "engine/base/Geometry.h"

#include <algorithm>
#include <numbers>

namespace engine {

// An empty rect is not skipped: its origin still stretches the result, so (0,0,0,0) with
// (10,10,5,5) gives (0,0,15,15).
Rect Rect::unionWithRect(const Rect& o) const {
    const float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    const float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::intersection(const Rect& o) const {
    const float x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    const float x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    // Rects that only share an edge land here too, although intersectsRect counts them as meeting;
    // without this, disjoint rects would get negative sizes.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::rotation(float degrees) {
    // Negated because positive angles run counter-clockwise with y up: 90 degrees sends (1,0) to
    // (0,-1).
    const float r = -degrees * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // All four corners are needed, since rotation or a negative scale can make any of them an
    // extreme.
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                       apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0.f) return identity();  // a zero scale has no inverse; callers get a neutral map
    const float id = 1.f / det;
    // The translation is undone through the inverted matrix: scale 2 with tx 10 gives scale 0.5
    // with tx -5.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

}  // namespace engine
