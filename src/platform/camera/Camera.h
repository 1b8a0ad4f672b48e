// A viewpoint the renderer draws from, and the conversions between world, viewport and
// screen space that aiming and on-screen markers need.
//
// Screen points are pixels with the origin at the bottom left; viewport points run from 0
// to 1 across the screen. In both, z is the distance in front of the camera along its
// forward axis, in world units.
#pragma once

#include <vector>

#include "platform/camera/ImageEffect.h"
#include "platform/camera/Ray.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T> class Reflector;

enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    float fieldOfView = 60.f;        // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.f;    // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;               // cameras draw from low to high depth
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    int cullingMask = ~0;            // layers drawn, one bit per layer

    // The first enabled camera tagged "MainCamera" in the current world, or null.
    static Camera* main();
    // Enabled cameras of the current world in drawing order (by depth, then enabling order).
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // A ray from the near plane through the screen point.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // World to camera space (+Z forward) and camera space to clip space (-1..1 depth),
    // for the renderer.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // The enabled full-screen effects on this camera's object, in the order they apply.
    std::vector<ImageEffect*> imageEffects() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Camera>& r);

private:
    // Half the width and height of the view at a distance in front of the camera.
    Vector2 HalfExtentsAt(float distance) const;
};

}  // namespace deadeye
