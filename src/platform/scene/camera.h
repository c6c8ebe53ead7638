#pragma once
#include "platform/base/math.h"

namespace aha {

// The main camera: orthographic, 10 world units tall, centred on the origin, at z = -10.
class Camera {
  public:
    float orthographicSize = 5;  // half the height in world units
    Vec3 position{0, 0, -10};
    int pixelWidth = 540, pixelHeight = 960;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;  // result z: the camera's z plus screen.z
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float worldHeight() const { return orthographicSize * 2; }
    float worldWidth() const { return worldHeight() * pixelWidth / pixelHeight; }
};

}  // namespace aha
