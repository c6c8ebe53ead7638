/*
 * Converts between screen pixels and world units for an unrotated orthographic view; with the
 * default fields, pixel (0, 0) maps to world (-2.8125, -5) and (270, 480) to the camera's centre.
 */
#include "platform/scene/camera.h"

namespace aha {

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    float h = worldHeight(), w = worldWidth();
    float x = position.x + (s.x / pixelWidth - 0.5f) * w;
    float y = position.y + (s.y / pixelHeight - 0.5f) * h;
    return {x, y, position.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const {
    float h = worldHeight(), w = worldWidth();
    return {((p.x - position.x) / w + 0.5f) * pixelWidth, ((p.y - position.y) / h + 0.5f) * pixelHeight,
            p.z - position.z};
}

}  // namespace aha
