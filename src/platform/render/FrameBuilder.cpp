// Frame gathering: cameras and their meshes, lighting, and the interface.
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/sequencer/ScreenFade.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace deadeye {

namespace {

// Sprites are PNG files of this folder of the content, named without the extension.
constexpr const char* kSpriteFolder = "sprites";

// A sprite name stays inside the sprite folder: letters, digits, '_', '-' and '/' between parts.
bool IsSpriteName(const std::string& name) {
    // "hud/heart" passes, while "/heart", "hud/" and "hud//heart" are refused here. A dot fails
    // the test below, so neither an extension nor ".." gets into the path.
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/';
    });
}

struct Drawable {
    MeshDraw draw;
    int layer;
    Vector3 centre;  // world position, for sorting see-through surfaces
};

// One draw per part of the mesh, each in its slot's colour. A renderer of one slot draws its
// whole mesh at once, since every part would take the main material anyway.
void AddMeshDraws(const MeshRenderer& renderer, std::vector<Drawable>& found) {
    const Mesh* mesh = renderer.mesh();
    if (mesh == nullptr) return;
    const Transform* t = renderer.transform();
    // Part -1 stands for the whole mesh. The centre is the object's own position, so parts drawn
    // apart share one sorting distance.
    const Drawable whole{{mesh, -1, t->localToWorldMatrix(), renderer.color()}, renderer.gameObject()->layer(), t->position()};
    const std::vector<Material>& slots = renderer.materials();
    if (slots.size() == 1 || mesh->parts.size() <= 1) {
        found.push_back(whole);
        return;
    }
    for (std::size_t part = 0; part < mesh->parts.size(); ++part) {
        Drawable draw = whole;
        draw.draw.part = static_cast<int>(part);
        // Parts beyond the last slot fall back to the first one: with two slots, the part of index
        // 2 takes slot 0.
        draw.draw.color = (part < slots.size() ? slots[part] : slots.front()).color();
        found.push_back(draw);
    }
}

std::vector<Drawable> Drawables() {
    std::vector<Drawable> found;
    for (Renderer* renderer : Renderer::active())
        if (const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(renderer)) AddMeshDraws(*meshRenderer, found);
    return found;
}

bool Sees(const Camera& camera, int layer) { return (camera.cullingMask & (1 << layer)) != 0; }

void AddTriangle(std::vector<EffectVertex>& out, const Vector3& a, const Vector3& b, const Vector3& c, const Color& colour) {
    out.insert(out.end(), {{a, colour}, {b, colour}, {c, colour}});
}

// Each segment of a line as a strip across the direction from it to the camera. A segment
// seen end on has no width to show and is left out.
void AddLineStrips(const Camera& camera, std::vector<EffectVertex>& out) {
    const Vector3 eye = camera.transform()->position();
    for (Renderer* renderer : Renderer::active()) {
        const auto* line = dynamic_cast<const LineRenderer*>(renderer);
        if (line == nullptr || !Sees(camera, line->gameObject()->layer()) || line->width <= 0.f) continue;
        const std::vector<Vector3> points = line->WorldPositions();
        const Color colour = line->color();
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector3 a = points[i], b = points[i + 1];
            // The cross product is at right angles to both the segment and the line from its
            // midpoint to the eye, so the strip turns its broad side to the camera. It shrinks to
            // zero when the two directions coincide.
            const Vector3 across = glm::cross(b - a, eye - (a + b) * 0.5f);
            const float length = glm::length(across);
            // Negated so that a length that is not a number is skipped too.
            if (!(length > 1e-9f)) continue;
            // Normalises and scales in one step. A width of 0.2 and an across of length 4 give the
            // factor 0.025, so half is 0.1 long.
            const Vector3 half = across * (0.5f * line->width / length);
            AddTriangle(out, a - half, a + half, b + half, colour);
            AddTriangle(out, a - half, b + half, b - half, colour);
        }
    }
}

// Every particle the camera sees as a square facing it, farthest first for blending.
void AddParticleQuads(const Camera& camera, std::vector<EffectVertex>& out) {
    const Transform* eye = camera.transform();
    // The squares share the camera's own axes, so they lie parallel to its image plane instead of
    // each turning to the eye.
    const Vector3 right = eye->right(), up = eye->up(), from = eye->position();
    struct Quad {
        float distance;
        Vector3 centre;
        float size;
        Color color;
    };
    std::vector<Quad> quads;
    for (ParticleSystem* system : ParticleSystem::active()) {
        if (!Sees(camera, system->gameObject()->layer())) continue;
        for (const ParticleSystem::Particle& p : system->particles())
            quads.push_back({Vec3::Distance(p.position, from), p.position, system->SizeOf(p), system->ColorOf(p)});
    }
    // Quads from different systems are sorted together, since their particles may overlap. Equal
    // distances keep the order they were gathered in.
    std::stable_sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) { return a.distance > b.distance; });
    for (const Quad& q : quads) {
        const Vector3 r = right * (0.5f * q.size), u = up * (0.5f * q.size);
        // The last pair gives the vertex's place in the square, from -1 to 1 with the middle at 0,
        // 0, whatever the particle's size.
        const EffectVertex lowLeft{q.centre - r - u, q.color, {-1, -1}}, highLeft{q.centre - r + u, q.color, {-1, 1}};
        const EffectVertex highRight{q.centre + r + u, q.color, {1, 1}}, lowRight{q.centre + r - u, q.color, {1, -1}};
        out.insert(out.end(), {lowLeft, highLeft, highRight, lowLeft, highRight, lowRight});
    }
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet give zero size, not a negative one: x ranges 0 to 10 and 20 to 30
    // yield x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Where an element is on screen now. The same as RectTransform::ScreenRect without laying
// the chain out again: the canvas has just laid out its whole tree.
Rect LaidOutScreenRect(const RectTransform& rect) {
    const Transform* t = rect.transform();
    const Vector3 origin = t->position(), scale = t->lossyScale();
    const Rect local = rect.rect();
    // Rotation is ignored. A negative scale swaps the edges, which the min and abs below undo:
    // origin 100, local x -50 to 50 and scale -1 give x0 = 150, x1 = 50, so the result starts at
    // 50 and is 100 wide.
    const float x0 = origin.x + local.x * scale.x, x1 = origin.x + local.xMax() * scale.x;
    const float y0 = origin.y + local.y * scale.y, y1 = origin.y + local.yMax() * scale.y;
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

std::vector<Vector2> RectTriangles(const Rect& r) {
    const Vector2 a{r.xMin(), r.yMin()}, b{r.xMax(), r.yMin()}, c{r.xMax(), r.yMax()}, d{r.xMin(), r.yMax()};
    return {a, b, c, a, c, d};
}

// Where a ray from a point inside (or on the edge of) the rectangle leaves it.
Vector2 ExitPoint(const Rect& r, const Vector2& from, float degrees) {
    const Vector2 dir{std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)};
    float t = Mathf::Infinity;
    constexpr float kTiny = 1e-6f;
    // Each test gives the distance to the edge the ray heads for, and the nearest wins. In a
    // rectangle 100 by 50 at the origin, from (50, 25) at 0 degrees, t is 50 and the exit is (100,
    // 25). A direction almost parallel to an edge skips it, which avoids dividing by nearly zero.
    if (dir.x > kTiny) t = std::min(t, (r.xMax() - from.x) / dir.x);
    if (dir.x < -kTiny) t = std::min(t, (r.xMin() - from.x) / dir.x);
    if (dir.y > kTiny) t = std::min(t, (r.yMax() - from.y) / dir.y);
    if (dir.y < -kTiny) t = std::min(t, (r.yMin() - from.y) / dir.y);
    return from + dir * std::max(0.f, t);
}

// A pie slice of the rectangle around centre, from `start` degrees turning by `sweep`
// degrees (negative: clockwise).
std::vector<Vector2> Pie(const Rect& r, const Vector2& centre, float start, float sweep) {
    // Angles along the sweep: even steps, plus the corners so the outline is exact.
    std::vector<float> offsets;
    constexpr int kSteps = 72;
    // A full turn is cut every 5 degrees and a quarter turn every 1.25; both ends are included.
    for (int i = 0; i <= kSteps; ++i) offsets.push_back(sweep * static_cast<float>(i) / kSteps);
    for (const Vector2 corner : {r.min(), Vector2{r.xMax(), r.yMin()}, Vector2{r.xMax(), r.yMax()}, Vector2{r.xMin(), r.yMax()}}) {
        const Vector2 towards = corner - centre;
        // A pie centred on a corner has no direction towards that corner.
        if (glm::length(towards) < 1e-4f) continue;
        float offset = std::atan2(towards.y, towards.x) * Mathf::Rad2Deg - start;
        // Bring the corner's angle into the sweep's direction and range.
        offset = sweep >= 0 ? Mathf::Repeat(offset, 360.f) : -Mathf::Repeat(-offset, 360.f);
        // With start 90 and sweep -180, a corner at 45 degrees gets offset -45 and is kept. With
        // sweep 180 it would get 315 and be dropped. The comparison is strict because the ends are
        // already in the list.
        if (std::abs(offset) < std::abs(sweep)) offsets.push_back(offset);
    }
    std::sort(offsets.begin(), offsets.end(), [&](float a, float b) { return sweep >= 0 ? a < b : a > b; });
    std::vector<Vector2> triangles;
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        if (offsets[i] == offsets[i + 1]) continue;
        triangles.insert(triangles.end(), {centre, ExitPoint(r, centre, start + offsets[i]), ExitPoint(r, centre, start + offsets[i + 1])});
    }
    return triangles;
}

// A sprite covers its image's rectangle; each corner takes the picture's point at the same place.
void SpriteCorners(const Image& image, const Rect& rect, UiShape& shape) {
    shape.sprite = (World::Current().content().root() / kSpriteFolder / (image.sprite + ".png")).string();
    // The points are measured against the full rectangle, so a partly filled image uncovers its
    // picture without squeezing it: filled to a quarter from the left, u runs from 0 to 0.25. v is
    // flipped because y grows upwards here while v starts at the picture's top.
    for (const Vector2& p : shape.triangles)
        shape.uvs.emplace_back(rect.width > 0 ? (p.x - rect.x) / rect.width : 0.f,
                               rect.height > 0 ? 1.f - (p.y - rect.y) / rect.height : 0.f);
}

// clip is passed by value, so a mask narrows it for its own object and the objects below it, while
// siblings keep the parent's area. Graphics of an object come before those of its children in
// items.
void GatherInterface(Transform* t, Rect clip, std::vector<UiDrawItem>& items) {
    GameObject* object = t->gameObject();
    if (!object->activeInHierarchy() || Canvas::HidesContent(*object)) return;
    if (auto* mask = object->GetComponent<RectMask2D>(); mask && mask->enabled())
        if (auto* rect = object->GetComponent<RectTransform>()) clip = Intersect(clip, LaidOutScreenRect(*rect));
    for (Graphic* graphic : object->GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        const Rect rect = LaidOutScreenRect(*graphic->rectTransform());
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            if (image->color.a <= 0.f) continue;  // an invisible catcher of touches
            UiShape shape{image->type == ImageType::Filled
                              ? FrameBuilder::FillTriangles(rect, image->fillMethod, image->fillOrigin, image->fillClockwise,
                                                            image->fillAmount())
                              : RectTriangles(rect),
                          image->color};
            // An image whose name is empty or refused stays a plain rectangle or fill in its
            // colour.
            if (IsSpriteName(image->sprite)) SpriteCorners(*image, rect, shape);
            if (!shape.triangles.empty()) items.push_back({std::move(shape), clip});
        } else if (auto* text = dynamic_cast<Text*>(graphic)) {
            UiText label{rect, text->Runs(), text->alignment};
            // Font sizes are in canvas units; the canvas scale turns them into pixels.
            const float scale = std::abs(graphic->transform()->lossyScale().y);
            // A run of size 14 under scale 1.5 becomes 21 pixels; the lower bound of 1 keeps tiny
            // text from rounding to size 0.
            for (TextRun& run : label.runs) run.style.size = std::max(1, static_cast<int>(std::lround(run.style.size * scale)));
            if (!label.runs.empty()) items.push_back({std::move(label), clip});
        }
    }
    for (Transform* child : t->children()) GatherInterface(child, clip, items);
}

}  // namespace

// Building a frame is not a pure read: Views steps the particles and Interface lays out canvases,
// so call it once for a frame that is to be shown.
RenderFrame FrameBuilder::Build(int width, int height) {
    RenderFrame frame;
    frame.width = width;
    frame.height = height;
    frame.lighting = Lighting();
    frame.cameras = Views();
    frame.interface = Interface(width, height);
    return frame;
}

SceneLighting FrameBuilder::Lighting() {
    SceneLighting lighting;
    for (const Light* light : Light::active()) {
        // The first active directional light is the one used; without one, direction and colour
        // keep the defaults of SceneLighting.
        if (light->type != LightType::Directional) continue;
        lighting.lightDirection = Vec3::Normalized(light->transform()->forward());
        const Color& c = light->color;
        lighting.lightColor = {c.r * light->intensity, c.g * light->intensity, c.b * light->intensity, 1.f};
        break;
    }
    lighting.ambient = RenderSettings::ambientLight;
    lighting.fog = RenderSettings::fog;
    lighting.fogMode = RenderSettings::fogMode;
    lighting.fogColor = RenderSettings::fogColor;
    lighting.fogDensity = RenderSettings::fogDensity;
    lighting.fogStart = RenderSettings::fogStartDistance;
    lighting.fogEnd = RenderSettings::fogEndDistance;
    return lighting;
}

std::vector<CameraView> FrameBuilder::Views() {
    // Particles move only for frames that are drawn.
    for (ParticleSystem* system : ParticleSystem::active()) system->Simulate();
    const std::vector<Drawable> drawables = Drawables();
    std::vector<CameraView> views;
    for (Camera* camera : Camera::allCameras()) {
        CameraView view;
        view.view = camera->worldToCameraMatrix();
        view.projection = camera->projectionMatrix();
        view.position = camera->transform()->position();
        view.clearFlags = camera->clearFlags;
        view.background = camera->backgroundColor;
        view.effects = camera->imageEffects();
        std::vector<std::pair<float, MeshDraw>> seeThrough;
        for (const Drawable& d : drawables) {
            if (!Sees(*camera, d.layer)) continue;
            // The draw's alpha alone decides: 1 or more is opaque and keeps gathering order,
            // anything less must be sorted for this camera's position.
            if (d.draw.color.a < 1.f) seeThrough.emplace_back(Vec3::Distance(d.centre, view.position), d.draw);
            else view.opaque.push_back(d.draw);
        }
        // Farthest first, so nearer surfaces blend over those behind. Parts of one mesh tie and
        // keep their part order.
        std::stable_sort(seeThrough.begin(), seeThrough.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto& [distance, draw] : seeThrough) view.transparent.push_back(draw);
        AddLineStrips(*camera, view.lines);
        AddParticleQuads(*camera, view.particles);
        views.push_back(std::move(view));
    }
    return views;
}

std::vector<UiDrawItem> FrameBuilder::Interface(int width, int height) {
    std::vector<Canvas*> canvases;
    // Nested canvases are left out because GatherInterface reaches them as children; taking them
    // here would list their graphics twice.
    for (Canvas* canvas : World::Current().FindObjectsOfType<Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvases.push_back(canvas);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiDrawItem> items;
    const Rect screen{0.f, 0.f, static_cast<float>(width), static_cast<float>(height)};
    for (Canvas* canvas : canvases) {
        // Has to come before gathering, as LaidOutScreenRect reads the positions and sizes this
        // sets.
        canvas->UpdateLayout();
        GatherInterface(canvas->transform(), screen, items);
    }
    // A cut scene's fade covers the whole frame, interface included.
    if (const auto* fade = World::Current().GetSystem<ScreenFade>(); fade && fade->overlay().a > 0.f)
        items.push_back({UiShape{RectTriangles(screen), fade->overlay()}, screen});
    return items;
}

std::vector<Vector2> FrameBuilder::FillTriangles(const Rect& r, FillMethod method, int origin, bool clockwise, float amount) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.f) return {};
    switch (method) {
        case FillMethod::Horizontal: {
            // Origin 1 fills from the right, other values from the left. With x from 10 to 210 and
            // amount 0.25, w is 50 and origin 1 covers 160 to 210.
            const float w = r.width * amount;
            return RectTriangles({origin == 1 ? r.xMax() - w : r.xMin(), r.yMin(), w, r.height});
        }
        case FillMethod::Vertical: {
            const float h = r.height * amount;
            return RectTriangles({r.xMin(), origin == 1 ? r.yMax() - h : r.yMin(), r.width, h});
        }
        case FillMethod::Radial90: {
            // Origins: bottom left, top left, top right, bottom right corner.
            static constexpr float kInward[] = {45.f, -45.f, -135.f, 135.f};
            const Vector2 corners[] = {r.min(), {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
            const int o = Mathf::Clamp(origin, 0, 3);
            // The sweep starts on the edge 45 degrees to one side of the inward diagonal. Origin 0
            // clockwise starts at 45 + 45 = 90, straight up, and amount 0.5 turns it by -45 to the
            // diagonal.
            const float half = clockwise ? 45.f : -45.f;
            return Pie(r, corners[o], kInward[o] + half, (clockwise ? -90.f : 90.f) * amount);
        }
        case FillMethod::Radial180: {
            // Origins: bottom, left, top, right edge.
            static constexpr float kInward[] = {90.f, 0.f, -90.f, 180.f};
            const Vector2 c = r.center();
            const Vector2 middles[] = {{c.x, r.yMin()}, {r.xMin(), c.y}, {c.x, r.yMax()}, {r.xMax(), c.y}};
            const int o = Mathf::Clamp(origin, 0, 3);
            // Origin 0 clockwise starts at 90 + 90 = 180, pointing left along the bottom edge;
            // amount 0.5 sweeps -90 and shows the left half.
            const float half = clockwise ? 90.f : -90.f;
            return Pie(r, middles[o], kInward[o] + half, (clockwise ? -180.f : 180.f) * amount);
        }
        case FillMethod::Radial360: {
            // Origins: bottom, right, top, left.
            static constexpr float kStart[] = {-90.f, 0.f, 90.f, 180.f};
            // A full circle is the plain rectangle, two triangles in place of a fan.
            if (amount >= 1.f) return RectTriangles(r);
            return Pie(r, r.center(), kStart[Mathf::Clamp(origin, 0, 3)], (clockwise ? -360.f : 360.f) * amount);
        }
    }
    // Reached when method holds a value outside the cases above; the image then shows whole.
    return RectTriangles(r);
}

}  // namespace deadeye
