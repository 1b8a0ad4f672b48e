// Draws the interface sprites of the game (icons, locks, coins, selection glows, buttons) from
// plain shapes and writes them as PNG files: `deadeye_sprites FOLDER`. Icons are white so that
// an image's colour tints them; the rest carry their own colours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/backends/StbPngFile.h"

namespace {

// Paints a table of named sprites and saves each as a PNG. Shapes are small functions that answer
// whether a point lies inside, and helpers build and combine them. A sprite's draw function lays
// them on a transparent Picture in order, so later paint covers earlier paint. Picture works in
// floating-point colours with separate alpha and turns them into bytes only at the end. The main
// function runs through the table, writes one file a sprite and stops at the first failure.
struct Rgba {
    float r, g, b, a;
};

// A shape as a test of a point in units of the picture's height (x to the right from 0 to
// width / height, y down from 0 to 1).
using Shape = std::function<bool(float x, float y)>;

// Holds rows from top to bottom, with colours not multiplied by their alpha. Fill and Shade both
// paint through Over, so that blending rule lives in one place.
class Picture {
public:
    Picture(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

    // Paints the shape over what is there, its edge smoothed by 4x4 samples a pixel.
    void Fill(const Shape& shape, Rgba colour) {
        for (int py = 0; py < height_; ++py)
            for (int px = 0; px < width_; ++px) {
                int inside = 0;
                // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in each direction.
                // Both axes are divided by the height, which keeps circles round in wide pictures
                // such as the 512 x 112 logo.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        inside += shape((px + (sx + 0.5f) / 4) / height_, (py + (sy + 0.5f) / 4) / height_) ? 1 : 0;
                // The covered share scales the alpha: 8 of 16 samples inside give an opaque colour
                // half strength on that pixel.
                if (inside > 0) Over(px, py, {colour.r, colour.g, colour.b, colour.a * inside / 16.f});
            }
    }

    // Paints a colour whose strength each point chooses (0..1), for soft glows.
    void Shade(const std::function<float(float x, float y)>& strength, Rgba colour) {
        for (int py = 0; py < height_; ++py)
            for (int px = 0; px < width_; ++px) {
                // One sample at the pixel's centre is enough for a smooth gradient. The clamp lets
                // a strength function return negative values where it wants no paint.
                const float s = std::clamp(strength((px + 0.5f) / height_, (py + 0.5f) / height_), 0.f, 1.f);
                if (s > 0) Over(px, py, {colour.r, colour.g, colour.b, colour.a * s});
            }
    }

    deadeye::RgbaPicture ToPicture() const {
        deadeye::RgbaPicture picture;
        picture.width = width_;
        picture.height = height_;
        for (const Rgba& p : pixels_)
            for (float channel : {p.r, p.g, p.b, p.a})
                picture.pixels.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255)));
        return picture;
    }

private:
    void Over(int x, int y, Rgba top) {
        Rgba& below = pixels_[static_cast<std::size_t>(y) * width_ + x];
        // Paint covers what its alpha says, and the old pixel shows through the rest: 0.5 over 0.5
        // gives 0.5 + 0.5 * 0.5 = 0.75.
        const float a = top.a + below.a * (1 - top.a);
        // Both layers are fully clear here, and the division below would be 0 / 0.
        if (a <= 0) return;
        // Weights each colour by its share of the result and divides by the new alpha, since
        // colours are stored unmultiplied. With 0.5 over 0.5 the top colour counts 0.5 / 0.75, two
        // thirds.
        auto mix = [&](float t, float b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
        // All four values are worked out before the assignment, so mix still reads the old alpha
        // through the reference.
        below = {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
    }

    int width_, height_;
    std::vector<Rgba> pixels_;
};

Shape Circle(float cx, float cy, float r) {
    // Compares squares, which saves a root for every sample; points on the edge count as inside.
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(float cx, float cy, float outer, float inner) {
    return [=](float x, float y) {
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}

Shape RoundedBox(float left, float top, float right, float bottom, float radius) {
    return [=](float x, float y) {
        // How far the point lies outside the inner box, which is the full box shrunk by the
        // radius; zero when it is level with that box. In a box from 0.02 with radius 0.2, the
        // point (0.05, 0.05) gives 0.17 both ways, and 0.0578 > 0.04 leaves it outside the corner.
        // A radius of half the width makes a half-round end, so keep it no larger than half the
        // shorter side.
        const float qx = std::max({left + radius - x, 0.f, x - (right - radius)});
        const float qy = std::max({top + radius - y, 0.f, y - (bottom - radius)});
        return x >= left && x <= right && y >= top && y <= bottom && qx * qx + qy * qy <= radius * radius;
    };
}

// A closed polygon by the even-odd rule.
Shape Polygon(std::vector<std::pair<float, float>> points) {
    return [points = std::move(points)](float x, float y) {
        bool inside = false;
        // Counts the edges crossed by a ray going right from the point; an odd count means inside.
        // Starting j at the last corner closes the outline, so callers don't repeat the first one.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // The first test skips level edges, so the division can't be by zero, and it counts a
            // corner shared by two edges only once. For the "play" triangle at (0.5, 0.5), the
            // left edge crosses at 0.3, behind the point; the upper edge doesn't count, and the
            // lower one crosses at 0.82: one crossing, so inside.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    };
}

// A bar of the given thickness from one point to another.
Shape Stroke(float x0, float y0, float x1, float y1, float thickness) {
    return [=](float x, float y) {
        const float dx = x1 - x0, dy = y1 - y0;
        // Finds the nearest point of the segment: 0 is the first end, 1 the second. The clamp
        // gives round ends that reach half the thickness beyond each point. The two points must
        // differ, or this divides by zero.
        const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
        const float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
        return ex * ex + ey * ey <= thickness * thickness / 4;
    };
}

Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](float x, float y) {
        // Joined shapes are painted as one, so overlapping parts don't blend twice along their
        // edges. An empty list covers nothing.
        return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s(x, y); });
    };
}

Shape Minus(Shape shape, Shape hole) {
    // Holes have to be cut from the shape before painting, as Fill can only add paint: a clear
    // colour laid over a pixel leaves it unchanged.
    return [=](float x, float y) { return shape(x, y) && !hole(x, y); };
}

std::vector<std::pair<float, float>> Star(float cx, float cy, float outer, float inner, int points) {
    std::vector<std::pair<float, float>> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Since y runs down, -pi / 2 points straight up, so the star stands on two tips. Corners
        // alternate between the radii; five points give ten corners, 36 degrees apart.
        const float angle = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / points;
        const float r = i % 2 == 0 ? outer : inner;
        corners.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    return corners;
}

// Channels run from 0 to 1 with alpha last. Sprites painted in white take an image's tint
// unchanged.
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kGold{0.94f, 0.75f, 0.16f, 1};
constexpr Rgba kDeepGold{0.74f, 0.52f, 0.08f, 1};
constexpr Rgba kSteel{0.78f, 0.8f, 0.84f, 1};
constexpr Rgba kLockBody{0.27f, 0.29f, 0.33f, 1};
constexpr Rgba kGreen{0.24f, 0.66f, 0.31f, 1};
constexpr Rgba kDeepGreen{0.13f, 0.42f, 0.18f, 1};

constexpr Rgba kBlue{0.16f, 0.45f, 0.85f, 1};
constexpr Rgba kDeepBlue{0.08f, 0.24f, 0.52f, 1};
constexpr Rgba kLightGreen{0.45f, 0.86f, 0.45f, 1};

// A soft round glow that fades from the centre to nothing at the picture's edge.
float RoundGlow(float x, float y) {
    // Distance from the centre, 1 at the middle of each side. The fixed 0.5 centre suits square
    // pictures only.
    const float d = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f)) / 0.5f;
    // Squaring makes the glow fall off quickly: halfway out it is down to 0.25. The corners lie
    // beyond 1 and stay clear.
    return d >= 1 ? 0.f : (1 - d) * (1 - d);
}

// A glow ring round a mission button: strongest just outside the button's edge (the button
// covers 0.78 of the glow's width), fading inwards and outwards.
float HaloGlow(float x, float y) {
    const float d = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f)) / 0.5f;
    const float peak = 0.8f;
    // Both curves reach 1 at the peak, so they meet without a step. Outside it, d = 0.9 gives 0.5
    // to the power 1.5, about 0.35; inside, d = 0.4 gives 0.5 cubed, 0.125.
    return d >= 1 ? 0.f : d >= peak ? std::pow((1 - d) / (1 - peak), 1.5f) : std::pow(d / peak, 3.f);
}

// A mission button: a rim, a face lighter towards the top and a thin inner ring.
void MissionCircle(Picture& p, Rgba rim, Rgba face) {
    p.Fill(Circle(0.5f, 0.5f, 0.48f), rim);
    // Smaller than the rim disc by 0.06, and that difference is the visible rim; painted first,
    // the face would vanish under the rim.
    p.Fill(Circle(0.5f, 0.5f, 0.42f), face);
    // The light is strongest at the top of the face, 0.42 * 0.6 = about 0.25, and falls to zero at
    // the centre. Below that the strength is negative, which Shade clamps to nothing.
    p.Shade([](float x, float y) { return Circle(0.5f, 0.5f, 0.42f)(x, y) ? (0.5f - y) * 0.6f : 0.f; }, kWhite);
    p.Fill(Ring(0.5f, 0.5f, 0.38f, 0.365f), {1, 1, 1, 0.35f});
}

// Cross hairs in a ring: four bars from the ring inwards that stop short of the centre, and a dot.
Shape Reticle(float cx, float cy, float r, float thickness) {
    // The bars begin a little outside the ring, at 1.12 r, and end at 0.3 r. With r = 0.28 and
    // thickness 0.06, their round ends stop 0.054 from the centre, just clear of the dot's 0.042.
    return Union({Ring(cx, cy, r, r - thickness), Circle(cx, cy, thickness * 0.7f),
                  Stroke(cx, cy - r * 1.12f, cx, cy - r * 0.3f, thickness), Stroke(cx, cy + r * 0.3f, cx, cy + r * 1.12f, thickness),
                  Stroke(cx - r * 1.12f, cy, cx - r * 0.3f, cy, thickness), Stroke(cx + r * 0.3f, cy, cx + r * 1.12f, cy, thickness)});
}

// One row of the table: the name becomes the file name, and draw receives a clear picture of the
// given size in pixels.
struct Sprite {
    const char* name;
    int width, height;
    std::function<void(Picture&)> draw;
};

const std::vector<Sprite>& Sprites() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<Sprite> sprites = {
        {"lock", 128, 128, [](Picture& p) {
             // The radii are half the widths, which makes the top of the shackle a half circle.
             p.Fill(Minus(RoundedBox(0.26f, 0.08f, 0.74f, 0.62f, 0.24f), RoundedBox(0.36f, 0.18f, 0.64f, 0.62f, 0.14f)), kSteel);
             // Painted after the shackle, so it hides the shackle's lower end, which runs down to
             // 0.62.
             p.Fill(RoundedBox(0.16f, 0.42f, 0.84f, 0.94f, 0.08f), kLockBody);
             p.Fill(Union({Circle(0.5f, 0.62f, 0.08f), Polygon({{0.46f, 0.64f}, {0.54f, 0.64f}, {0.57f, 0.82f}, {0.43f, 0.82f}})}), kGold);
         }},
        {"glow", 256, 256, [](Picture& p) { p.Shade(RoundGlow, {1.f, 0.86f, 0.35f, 1}); }},
        {"selection_glow", 256, 256, [](Picture& p) { p.Shade(RoundGlow, kWhite); }},
        {"glow_blue", 256, 256, [](Picture& p) { p.Shade(HaloGlow, {0.35f, 0.65f, 1, 1}); }},
        {"glow_green", 256, 256, [](Picture& p) { p.Shade(HaloGlow, {0.45f, 1, 0.45f, 1}); }},
        {"circle_blue", 256, 256, [](Picture& p) { MissionCircle(p, kDeepBlue, kBlue); }},
        {"circle_green", 256, 256, [](Picture& p) { MissionCircle(p, kDeepGreen, kGreen); }},
        {"crosshair", 128, 128, [](Picture& p) {
             // Ticks outside the ring only: a mission's number sits in its middle.
             p.Fill(Union({Ring(0.5f, 0.5f, 0.36f, 0.3f), Stroke(0.5f, 0.02f, 0.5f, 0.24f, 0.06f),
                           Stroke(0.5f, 0.76f, 0.5f, 0.98f, 0.06f), Stroke(0.02f, 0.5f, 0.24f, 0.5f, 0.06f),
                           Stroke(0.76f, 0.5f, 0.98f, 0.5f, 0.06f)}),
                    kWhite);
         }},
        {"badge", 128, 128, [](Picture& p) {
             // The ribbons come first because the medal, which reaches down to 0.74, has to cover
             // their upper ends.
             p.Fill(Union({Polygon({{0.3f, 0.5f}, {0.44f, 0.5f}, {0.36f, 0.96f}, {0.28f, 0.86f}, {0.18f, 0.9f}}),
                           Polygon({{0.56f, 0.5f}, {0.7f, 0.5f}, {0.82f, 0.9f}, {0.72f, 0.86f}, {0.64f, 0.96f}})}),
                    {0.78f, 0.16f, 0.16f, 1});                                                       // ribbons
             p.Fill(Circle(0.5f, 0.4f, 0.34f), kDeepGold);
             p.Fill(Circle(0.5f, 0.4f, 0.27f), kGold);
             // Set 0.02 below the medal's centre because a star reaches further up than down: from
             // 0.23 to about 0.57, whose middle is close to 0.4.
             p.Fill(Polygon(Star(0.5f, 0.42f, 0.19f, 0.08f, 5)), kWhite);
         }},
        {"fire", 128, 128, [](Picture& p) {
             // The cross hairs are cut out, so whatever lies behind the icon shows through them.
             // They reach about 0.34 from the centre, well within the disc.
             p.Fill(Minus(Circle(0.5f, 0.5f, 0.48f), Reticle(0.5f, 0.5f, 0.28f, 0.06f)), kWhite);
         }},
        {"hero", 200, 260, [](Picture& p) {
             // A soldier standing side on, aiming a long rifle to the right; x runs 0..0.77.
             p.Fill(Union({Circle(0.36f, 0.13f, 0.065f),                                             // head
                           Polygon({{0.28f, 0.1f}, {0.44f, 0.08f}, {0.47f, 0.12f}, {0.27f, 0.13f}}),   // cap
                           Polygon({{0.31f, 0.19f}, {0.42f, 0.19f}, {0.46f, 0.26f}, {0.44f, 0.56f}, {0.28f, 0.56f}, {0.27f, 0.26f}}),  // torso
                           Stroke(0.42f, 0.27f, 0.52f, 0.33f, 0.06f), Stroke(0.52f, 0.33f, 0.58f, 0.3f, 0.05f),  // fore arm
                           Stroke(0.33f, 0.28f, 0.4f, 0.36f, 0.06f), Stroke(0.4f, 0.36f, 0.45f, 0.31f, 0.05f),   // rear arm
                           Stroke(0.33f, 0.55f, 0.27f, 0.76f, 0.09f), Stroke(0.27f, 0.76f, 0.28f, 0.95f, 0.075f), // rear leg
                           Stroke(0.4f, 0.55f, 0.45f, 0.76f, 0.09f), Stroke(0.45f, 0.76f, 0.47f, 0.95f, 0.075f),  // front leg
                           RoundedBox(0.22f, 0.94f, 0.33f, 0.98f, 0.015f), RoundedBox(0.43f, 0.94f, 0.54f, 0.98f, 0.015f),  // boots
                           Polygon({{0.3f, 0.26f}, {0.38f, 0.24f}, {0.39f, 0.32f}, {0.31f, 0.35f}}),   // stock
                           Stroke(0.36f, 0.28f, 0.76f, 0.26f, 0.025f),                                 // barrel
                           RoundedBox(0.42f, 0.22f, 0.56f, 0.25f, 0.012f)}),                            // scope
                    kWhite);
         }},
        {"logo", 512, 112, [](Picture& p) {
             // A scope emblem between two swept wings; x runs 0..4.57.
             const float cx = 2.286f;
             // The centre is half of 512 / 112 = 4.571. The wings mirror each other and stop 0.55
             // from it, leaving a gap of 0.08 to the emblem's disc.
             p.Fill(Union({Polygon({{cx - 0.55f, 0.38f}, {cx - 2.1f, 0.42f}, {cx - 1.8f, 0.5f}, {cx - 2.0f, 0.58f}, {cx - 0.55f, 0.62f}}),
                           Polygon({{cx + 0.55f, 0.38f}, {cx + 2.1f, 0.42f}, {cx + 1.8f, 0.5f}, {cx + 2.0f, 0.58f}, {cx + 0.55f, 0.62f}})}),
                    kWhite);
             p.Fill(Circle(cx, 0.5f, 0.47f), kWhite);
             // Leaves a white rim 0.07 wide; the red reticle above it reaches about 0.36 and so
             // stays on the dark face.
             p.Fill(Circle(cx, 0.5f, 0.4f), {0.1f, 0.12f, 0.14f, 1});
             p.Fill(Reticle(cx, 0.5f, 0.3f, 0.05f), {0.9f, 0.18f, 0.14f, 1});
         }},
        {"coin", 128, 128, [](Picture& p) {
             p.Fill(Circle(0.5f, 0.5f, 0.46f), kDeepGold);
             p.Fill(Circle(0.5f, 0.5f, 0.38f), kGold);
             // Lowered by 0.02 for the same reason as the badge's star, to look centred.
             p.Fill(Polygon(Star(0.5f, 0.52f, 0.24f, 0.1f, 5)), kDeepGold);
         }},
        {"cash", 128, 128, [](Picture& p) {
             p.Fill(RoundedBox(0.06f, 0.24f, 0.94f, 0.76f, 0.06f), kDeepGreen);
             p.Fill(RoundedBox(0.12f, 0.3f, 0.88f, 0.7f, 0.04f), kGreen);
             p.Fill(Circle(0.5f, 0.5f, 0.13f), kDeepGreen);
         }},
        {"play", 128, 128, [](Picture& p) { p.Fill(Polygon({{0.3f, 0.18f}, {0.82f, 0.5f}, {0.3f, 0.82f}}), kWhite); }},
        {"back", 128, 128, [](Picture& p) {
             // The shaft starts at 0.45, inside the arrowhead that ends at 0.5, so no seam shows
             // between them.
             p.Fill(Union({Polygon({{0.14f, 0.5f}, {0.5f, 0.2f}, {0.5f, 0.8f}}), RoundedBox(0.45f, 0.4f, 0.86f, 0.6f, 0.03f)}), kWhite);
         }},
        {"upgrade", 128, 128, [](Picture& p) {
             p.Fill(Union({Polygon({{0.5f, 0.1f}, {0.84f, 0.48f}, {0.16f, 0.48f}}), RoundedBox(0.38f, 0.44f, 0.62f, 0.9f, 0.03f)}), kWhite);
         }},
        {"close", 128, 128, [](Picture& p) {
             p.Fill(Union({Stroke(0.22f, 0.22f, 0.78f, 0.78f, 0.14f), Stroke(0.78f, 0.22f, 0.22f, 0.78f, 0.14f)}), kWhite);
         }},
        {"check", 128, 128, [](Picture& p) {
             // Both strokes share the point (0.4, 0.76), where their round ends form a smooth
             // corner.
             p.Fill(Union({Stroke(0.16f, 0.52f, 0.4f, 0.76f, 0.14f), Stroke(0.4f, 0.76f, 0.86f, 0.26f, 0.14f)}), kWhite);
         }},
        {"star", 128, 128, [](Picture& p) { p.Fill(Polygon(Star(0.5f, 0.54f, 0.46f, 0.19f, 5)), kWhite); }},
        {"settings", 128, 128, [](Picture& p) {
             std::vector<Shape> teeth{Circle(0.5f, 0.5f, 0.3f)};
             for (int i = 0; i < 8; ++i) {
                 const float a = i * std::numbers::pi_v<float> / 4;
                 // Each tooth is a bar from the centre, 45 degrees after the last. Its round end
                 // reaches 0.42 + 0.07 = 0.49, just inside the picture.
                 teeth.push_back(Stroke(0.5f, 0.5f, 0.5f + 0.42f * std::cos(a), 0.5f + 0.42f * std::sin(a), 0.14f));
             }
             // The hole is cut from the whole union, since the bars all meet in the centre and
             // would fill a hole made in the disc alone.
             p.Fill(Minus(Union(teeth), Circle(0.5f, 0.5f, 0.13f)), kWhite);
         }},
        {"rifle", 128, 128, [](Picture& p) {
             // The parts overlap slightly, as where the scope mounts run down to 0.48 into a
             // barrel that starts at 0.47, so the outline stays in one piece.
             p.Fill(Union({RoundedBox(0.3f, 0.47f, 0.96f, 0.53f, 0.01f),                      // barrel
                           RoundedBox(0.38f, 0.32f, 0.7f, 0.41f, 0.04f),                       // scope
                           Stroke(0.46f, 0.41f, 0.46f, 0.48f, 0.04f), Stroke(0.62f, 0.41f, 0.62f, 0.48f, 0.04f),
                           Polygon({{0.04f, 0.5f}, {0.34f, 0.46f}, {0.4f, 0.58f}, {0.3f, 0.62f}, {0.06f, 0.68f}}),  // stock
                           Polygon({{0.4f, 0.52f}, {0.47f, 0.52f}, {0.44f, 0.7f}, {0.38f, 0.7f}})}),                 // grip
                    kWhite);
         }},
        {"store", 128, 128, [](Picture& p) {
             // The ring is centred on the bag's top edge, so only its upper half stands out as the
             // handle.
             p.Fill(Ring(0.5f, 0.36f, 0.2f, 0.13f), kWhite);
             p.Fill(RoundedBox(0.16f, 0.36f, 0.84f, 0.9f, 0.08f), kWhite);
         }},
        {"button", 128, 128, [](Picture& p) {
             p.Fill(RoundedBox(0.02f, 0.02f, 0.98f, 0.98f, 0.2f), {0.82f, 0.82f, 0.82f, 1});
             // Ends 0.08 higher than the grey box beneath, which leaves a darker lip of about 10
             // pixels along the bottom.
             p.Fill(RoundedBox(0.02f, 0.02f, 0.98f, 0.9f, 0.2f), kWhite);
         }},
        {"panel", 128, 128, [](Picture& p) { p.Fill(RoundedBox(0.01f, 0.01f, 0.99f, 0.99f, 0.12f), kWhite); }},
    };
    return sprites;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: deadeye_sprites FOLDER\n";
        // Exit codes differ: 2 for a wrong call, 1 for a file that couldn't be written, 0 when the
        // whole table was written.
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // A folder that already exists is no error. With the error code passed in, a failure doesn't
    // throw, and the run goes on to the writes, whose results are checked.
    std::filesystem::create_directories(folder, ec);
    for (const Sprite& sprite : Sprites()) {
        // A new picture for each sprite, so nothing painted for the last one remains.
        Picture picture(sprite.width, sprite.height);
        sprite.draw(picture);
        std::string error;
        const std::filesystem::path file = folder / (std::string(sprite.name) + ".png");
        // The first failure ends the run; sprites written before it stay in the folder.
        if (!deadeye::StbPngFile::Write(file.string(), picture.ToPicture(), error)) {
            std::cerr << error << "\n";
            return 1;
        }
        // Paths go to standard output only after a successful write, while errors go to the error
        // stream, so the output lists just the finished files.
        std::cout << file.string() << "\n";
    }
    return 0;
}
