// Camera registry, projections and space conversions.
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {

// Enabled cameras of every world, in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    // One list serves the whole process and holds bare pointers, so a camera has to leave it
    // through OnDisable before it is destroyed. Its order settles which camera main() returns and
    // how allCameras() breaks ties.
    static std::vector<Camera*> cameras;
    return cameras;
}

bool InCurrentWorld(const Camera* camera) {
    // Worlds are compared by address. With no current world the first test ends the check, and no
    // camera matches.
    return World::HasCurrent() && &camera->gameObject()->world() == &World::Current();
}

// A point exactly in the camera's plane has no projection; nudge it forward.
float SafeDistance(float z) {
    constexpr float kEpsilon = 1e-6f;
    // A tiny negative z also becomes positive: -1e-7 turns into 1e-6. Points farther behind the
    // camera keep their negative z.
    return std::abs(z) < kEpsilon ? kEpsilon : z;
}

}  // namespace

Camera* Camera::main() {
    for (Camera* camera : EnabledCameras())
        if (InCurrentWorld(camera) && camera->gameObject()->CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : EnabledCameras())
        if (InCurrentWorld(camera)) cameras.push_back(camera);
    // The sort has to be stable to keep enabling order among equal depths: depths 1, 0, 0 enabled
    // as A, B, C come out as B, C, A.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }
void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

int Camera::pixelWidth() const { return Screen::width; }
int Camera::pixelHeight() const { return Screen::height; }
float Camera::aspect() const {
    // A screen of zero height gives a square aspect instead of a division by zero.
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.f;
}

Vector2 Camera::HalfExtentsAt(float distance) const {
    const float halfHeight =
        orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * distance;
    return {halfHeight * aspect(), halfHeight};
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Built from position and rotation alone, so the object's scale does not stretch the view.
    const Matrix4x4 cameraToWorld =
        glm::translate(Matrix4x4(1.f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // The distance passed here is arbitrary, since the orthographic extents ignore it.
        const Vector2 half = HalfExtentsAt(1.f);
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = Vector3(worldToCameraMatrix() * Vector4(world, 1.f));
    // Only the divisor is nudged; the returned z stays the true distance. In perspective a point
    // behind the camera gets negative extents, which mirror its x and y, so a caller placing
    // markers has to check the sign of z. With a field of view of 60, a local point at y 5.77 and
    // z 10 lands at viewport y 1, the top edge.
    const Vector2 half = HalfExtentsAt(SafeDistance(local.z));
    return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 half = HalfExtentsAt(viewport.z);
    // Undoes WorldToViewportPoint: 0..1 becomes -1..1 and is scaled by the extents at that depth,
    // so viewport (0.5, 0.5, z) lies straight ahead. In perspective z = 0 collapses every point
    // onto the camera's position.
    const Vector3 local{(viewport.x * 2.f - 1.f) * half.x, (viewport.y * 2.f - 1.f) * half.y, viewport.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    // The floor of 1 pixel prevents a division by zero while the screen has no size.
    return {screen.x / static_cast<float>(std::max(1, pixelWidth())), screen.y / static_cast<float>(std::max(1, pixelHeight())),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // The z passed in is ignored: the ray starts on the near plane whatever depth the caller's
    // point carries.
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are parallel, while perspective rays fan out from the camera's position.
    // The perspective direction needs a near plane in front of the camera, since at distance 0 the
    // two points coincide.
    if (orthographic) return {nearPoint, transform()->forward()};
    return {nearPoint, Vec3::Normalized(nearPoint - transform()->position())};
}

std::vector<ImageEffect*> Camera::imageEffects() const {
    std::vector<ImageEffect*> effects;
    for (ImageEffect* effect : gameObject()->GetComponents<ImageEffect>())
        if (effect->isActiveAndEnabled()) effects.push_back(effect);
    return effects;
}

void Camera::Reflect(Reflector<Camera>& r) {
    r.base<Behaviour>();
    r.field("fieldOfView", &Camera::fieldOfView).field("orthographic", &Camera::orthographic);
    r.field("orthographicSize", &Camera::orthographicSize).field("nearClipPlane", &Camera::nearClipPlane);
    r.field("farClipPlane", &Camera::farClipPlane).field("depth", &Camera::depth);
    r.field("clearFlags", &Camera::clearFlags).field("backgroundColor", &Camera::backgroundColor);
    r.field("cullingMask", &Camera::cullingMask);
}

DEADEYE_REGISTER(Camera)

}  // namespace deadeye
