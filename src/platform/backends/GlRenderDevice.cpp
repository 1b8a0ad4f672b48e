// OpenGL drawing of cameras, meshes, lines, particles, full-screen effects and the interface.
#include "platform/backends/GlRenderDevice.h"

// Draws a gathered frame into one of two off-screen pictures and copies the result to the window.
// Draw sizes the pictures, then for each camera runs DrawCamera and the camera's effects; an
// effect calls back through NextPicturePass into BlitThrough, which reads the current picture,
// writes the other one and flips current_. Later steps must therefore bind pictures_[current_]
// afresh. Meshes are uploaded on first use and kept, while lines and particles refill one shared
// buffer. Steps rely on the OpenGL state left before them, so depth writes, blending and culling
// are put back after use.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/backends/GlProgram.h"
#include "platform/backends/ImguiInterfacePainter.h"
#include "platform/camera/ImageEffect.h"
#include "platform/camera/ImageEffectPass.h"
#include "platform/camera/Material.h"
#include "platform/log/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"

namespace deadeye {

namespace {

// Attribute locations 0 and 1 must match the layout that Upload sets. The normal has a matrix of
// its own because uModel would tilt it under uneven scaling.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// Fog by distance from the camera, shared by the fragment shaders of the scene.
const char* kFog = R"(
uniform vec3 uCameraPosition;
uniform int uFogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
vec3 Fogged(vec3 color, vec3 world) {
    if (uFogMode == 0) return color;
    float d = distance(world, uCameraPosition);
    float keep;
    if (uFogMode == 1) keep = (uFogEnd - d) / max(uFogEnd - uFogStart, 0.0001);
    else if (uFogMode == 2) keep = exp(-uFogDensity * d);
    else keep = exp(-(uFogDensity * d) * (uFogDensity * d));
    return mix(uFogColor, color, clamp(keep, 0.0, 1.0));
}
)";

// Diffuse light from one direction plus ambient, then fog.
const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    fragColor = vec4(Fogged(uColor.rgb * (uAmbient + uLightColor * diffuse), vWorld), uColor.a);
}
)";

// Line strips and particle quads: their own colour, unlit, then fog.
const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aSpot;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
out vec2 vSpot;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    vSpot = aSpot;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Corners that all have the spot (0, 0) keep their full alpha, while spots running out to length 1
// give a disc. At length 0.8, halfway between 0.6 and 1.0, smoothstep gives 0.5 and half the alpha
// is left.
const char* kEffectFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vSpot;
out vec4 fragColor;
void main() {
    // A round spot that fades over the outer part of its radius.
    float inside = 1.0 - smoothstep(0.6, 1.0, length(vSpot));
    fragColor = vec4(Fogged(vColor.rgb, vWorld), vColor.a * inside);
}
)";

// One triangle that covers the screen, corners made from the vertex number.
const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The circular wipe: the picture inside a circle about the centre, black outside. The
// radius is in screen heights, so 0 shows nothing and 1.2 reaches past the corners of
// any screen up to twice as wide as it is tall.
const char* kCircleFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform float uRadius;
uniform vec2 uSize;
out vec4 fragColor;
void main() {
    vec2 p = (vUv - 0.5) * vec2(uSize.x / uSize.y, 1.0);
    float pixel = 1.0 / uSize.y;
    float inside = 1.0 - smoothstep(uRadius - pixel, uRadius, length(p));
    fragColor = vec4(texture(uSource, vUv).rgb * inside, 1.0);
}
)";

constexpr const char* kCircleShader = "Hidden/Circle";

// Whether the wipe's circle (radius in screen heights, soft edge one pixel wide) already
// covers the corners, so that it leaves every pixel as it was.
bool CircleShowsEverything(float radius, int width, int height) {
    const float h = static_cast<float>(std::max(1, height));
    const float halfWidth = 0.5f * static_cast<float>(width) / h;
    // Compares the inner rim of the soft edge with the distance from the centre to a corner, both
    // in screen heights. At 1920x1080 half the width is 0.889, so the corner lies at sqrt(0.790 +
    // 0.25) = 1.020; a radius of 1.2 less 1/1080 passes, while a radius of 1.0 does not and the
    // wipe has to be drawn.
    return radius - 1.f / h >= std::sqrt(halfWidth * halfWidth + 0.25f);
}

// The uniforms of kFog.
void SetFog(GlProgram& program, const CameraView& view, const SceneLighting& lighting) {
    program.Set("uCameraPosition", view.position);
    // Mode 0 makes Fogged return the colour untouched, so the other fog values do not matter then.
    // The numbers of the fogMode enum must agree with the modes 1 to 3 that kFog tests.
    program.Set("uFogMode", lighting.fog ? static_cast<int>(lighting.fogMode) : 0);
    program.Set("uFogColor", Vector3{lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b});
    program.Set("uFogDensity", lighting.fogDensity);
    program.Set("uFogStart", lighting.fogStart);
    program.Set("uFogEnd", lighting.fogEnd);
}

// What an image effect sees of the device: the picture size and a Blit that goes to BlitThrough.
// It holds a reference to the device, and Draw makes one on the stack for each camera.
class NextPicturePass : public ImageEffectPass {
public:
    NextPicturePass(GlRenderDevice& device, int width, int height) : device_(device), width_(width), height_(height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    void Blit(const Material* material) override { device_.BlitThrough(material); }

private:
    GlRenderDevice& device_;
    int width_, height_;
};

}  // namespace

// A failure on the way returns null and destroys the half-built device. Its destructor copes with
// that because names not yet made are still 0, which the OpenGL delete calls ignore.
std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(const std::string& fontFolder, std::string& error) {
    std::unique_ptr<GlRenderDevice> device(new GlRenderDevice());
    if (!device->BuildPrograms(error)) return nullptr;
    device->painter_ = ImguiInterfacePainter::Create(fontFolder, error);
    if (!device->painter_) return nullptr;
    // The core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &device->emptyVertexArray_);
    device->CreateEffectBuffer();
    GLint textureSize = 0, renderbufferSize = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // A picture is a texture, has a depth renderbuffer of the same size and is drawn through a
    // viewport of that size, so the smallest of the three limits decides.
    device->maxWidth_ = std::min({textureSize, renderbufferSize, viewport[0]});
    device->maxHeight_ = std::min({textureSize, renderbufferSize, viewport[1]});
    return device;
}

// The OpenGL context must still be current here, also for the shader programs and the painter,
// which are destroyed after this body has run.
GlRenderDevice::~GlRenderDevice() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteBuffers(2, gpu.buffers);
        glDeleteVertexArrays(1, &gpu.vertexArray);
    }
    ReleasePictures();
    glDeleteVertexArrays(1, &emptyVertexArray_);
    glDeleteBuffers(1, &effectBuffer_);
    glDeleteVertexArrays(1, &effectVertexArray_);
}

// Each program is built only if the one before it succeeded, so a null circleProgram_ stands for a
// failure at any step and error still holds the message of the step that failed. The #version line
// has to come first in a shader, which is why it is put before kFog and the fragment parts carry
// none.
bool GlRenderDevice::BuildPrograms(std::string& error) {
    const std::string foggedFragment = std::string("#version 330 core\n") + kFog;
    meshProgram_ = GlProgram::Build(kMeshVertex, foggedFragment + kMeshFragment, error);
    if (meshProgram_) effectProgram_ = GlProgram::Build(kEffectVertex, foggedFragment + kEffectFragment, error);
    if (effectProgram_) circleProgram_ = GlProgram::Build(kFullScreenVertex, kCircleFragment, error);
    if (!circleProgram_) error = "the shaders do not build: " + error;
    return circleProgram_ != nullptr;
}

// Clearing the names to 0 makes a second call harmless. The size in width_ and height_ is left
// alone; EnsurePictures sets it afterwards.
void GlRenderDevice::ReleasePictures() {
    for (Picture& p : pictures_) {
        glDeleteFramebuffers(1, &p.framebuffer);
        glDeleteTextures(1, &p.texture);
        p = Picture{};
    }
    glDeleteRenderbuffers(1, &depthBuffer_);
    depthBuffer_ = 0;
}

bool GlRenderDevice::EnsurePictures(int width, int height) {
    // The answer for a size is remembered whether it was good or bad, so a size that failed is
    // neither retried nor logged again until another size has been asked for.
    if (width == width_ && height == height_) return picturesComplete_;
    ReleasePictures();
    width_ = width;
    height_ = height;
    picturesComplete_ = false;
    if (width > maxWidth_ || height > maxHeight_) {
        Log::Line("Renderer: a picture of ", width, "x", height, " is larger than the ", maxWidth_, "x", maxHeight_,
                  " OpenGL draws; not drawing");
        return false;
    }
    // Starts true and is lowered by either framebuffer that fails its check, so one bad picture
    // rules out both.
    picturesComplete_ = true;
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    for (Picture& p : pictures_) {
        glGenTextures(1, &p.texture);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps; without this setting the texture would
        // count as incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &p.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.texture, 0);
        // Both pictures share one depth buffer: an effect never needs depth, the next camera does.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        picturesComplete_ = picturesComplete_ && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Drawing into an incomplete framebuffer is where some drivers crash.
    if (!picturesComplete_) Log::Line("Renderer: the off-screen picture of ", width, "x", height, " is incomplete; not drawing");
    return picturesComplete_;
}

// The cache key is the mesh's address, and its vertices and triangles are read only on the first
// draw; later edits to the same object do not reach the buffers. The returned reference stays
// valid while other meshes are added, because map insertions do not move entries.
const GlRenderDevice::GpuMesh& GlRenderDevice::Upload(const Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end()) return it->second;
    GpuMesh gpu;
    std::vector<float> interleaved;
    interleaved.reserve(mesh.vertices.size() * 6);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        // The normals are indexed alongside the vertices, so a mesh must have at least as many of
        // them.
        const Vector3 &p = mesh.vertices[i], &n = mesh.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(2, gpu.buffers);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while that array is bound. Drawing
    // later needs the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // Six floats make a stride of 24 bytes, and the normal starts 12 bytes in, after the position.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.triangles.size());
    return meshes_.emplace(&mesh, gpu).first->second;
}

// Sets up the attributes once. The vertex array remembers the buffer's name rather than its
// storage, so DrawEffects can replace the contents without describing the layout again.
void GlRenderDevice::CreateEffectBuffer() {
    glGenVertexArrays(1, &effectVertexArray_);
    glBindVertexArray(effectVertexArray_);
    glGenBuffers(1, &effectBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    static_assert(sizeof(EffectVertex) == 9 * sizeof(float), "a position, a colour and a spot, packed");
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, spot)));
    glBindVertexArray(0);
}

void GlRenderDevice::DrawEffects(const std::vector<EffectVertex>& vertices) {
    if (vertices.empty()) return;
    glBindVertexArray(effectVertexArray_);
    // The GL_ARRAY_BUFFER binding is not part of the vertex array, so the buffer has to be bound
    // again before it is refilled.
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    // Orphaning the store each time spares waiting for the draw that used it last.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

void GlRenderDevice::Draw(const RenderFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0 || !EnsurePictures(frame.width, frame.height)) return;
    // Frames start from the first picture, however many flips the effects of the last frame made.
    current_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, pictures_[current_].framebuffer);
    glViewport(0, 0, frame.width, frame.height);
    // glClear obeys the depth mask: with depth writes off, the depth buffer would keep the values
    // of the last frame.
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const CameraView& view : frame.cameras) {
        DrawCamera(view, frame.lighting);
        NextPicturePass pass(*this, frame.width, frame.height);
        // The effects see this camera's picture together with all that was drawn before it. Later
        // cameras draw on top of the result and are not touched by these effects.
        for (ImageEffect* effect : view.effects) effect->OnRenderImage(pass);
    }

    // An effect may have flipped current_, so the framebuffer bound by the last camera is not
    // necessarily the one that holds the picture.
    glBindFramebuffer(GL_FRAMEBUFFER, pictures_[current_].framebuffer);
    glViewport(0, 0, frame.width, frame.height);
    painter_->Paint(frame.interface, frame.width, frame.height);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictures_[current_].framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and target rectangles are equal, so this is a pixel-for-pixel copy and GL_NEAREST
    // loses nothing.
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Sets the OpenGL state it depends on at the start, because the camera before it, its effects or
// the interface of the last frame may have changed it.
void GlRenderDevice::DrawCamera(const CameraView& view, const SceneLighting& lighting) {
    glBindFramebuffer(GL_FRAMEBUFFER, pictures_[current_].framebuffer);
    glDepthMask(GL_TRUE);
    switch (view.clearFlags) {
        // No sky is drawn: a Skybox camera is cleared to its background colour just as a
        // SolidColor one is.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(view.background.r, view.background.g, view.background.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours drawn so far but forgets their depth, so whatever this camera draws
        // lands in front of them.
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Triangles wind clockwise seen from their front (left-handed space, see Mesh.h).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    GlProgram& program = *meshProgram_;
    program.Use();
    program.Set("uViewProjection", view.projection * view.view);
    SetFog(program, view, lighting);
    program.Set("uLightDirection", lighting.lightDirection);
    program.Set("uLightColor", Vector3{lighting.lightColor.r, lighting.lightColor.g, lighting.lightColor.b});
    program.Set("uAmbient", Vector3{lighting.ambient.r, lighting.ambient.g, lighting.ambient.b});

    auto drawAll = [&](const std::vector<MeshDraw>& draws) {
        for (const MeshDraw& draw : draws) {
            const GpuMesh& gpu = Upload(*draw.mesh);
            const glm::mat3 linear(draw.model);
            // A mirroring scale turns the winding inside out.
            glFrontFace(glm::determinant(linear) < 0.f ? GL_CCW : GL_CW);
            program.Set("uModel", draw.model);
            // The inverse transpose keeps normals at right angles to the surface. With a scale of
            // (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still square to the edge (1, -1,
            // 0), which becomes (2, -1, 0). The fragment shader restores the length.
            program.Set("uNormalMatrix", glm::inverseTranspose(linear));
            program.Set("uColor", draw.color);
            glBindVertexArray(gpu.vertexArray);
            // A part number that is negative or past the end selects the whole mesh, from index 0
            // through indexCount.
            const bool onePart = draw.part >= 0 && static_cast<std::size_t>(draw.part) < draw.mesh->parts.size();
            const Mesh::Part part = onePart ? draw.mesh->parts[static_cast<std::size_t>(draw.part)]
                                            : Mesh::Part{0, static_cast<std::uint32_t>(gpu.indexCount)};
            // The last argument is an offset in bytes into the bound index buffer: a part whose
            // firstIndex is 36 starts at byte 144.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(part.firstIndex) * sizeof(std::uint32_t)));
        }
    };
    drawAll(view.opaque);
    // These come after the solid meshes so that they blend over finished colours and stay hidden
    // behind nearer solids. They are drawn in the order of the list, with no sorting here, and
    // write no depth, so one does not block another.
    if (!view.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawAll(view.transparent);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Culling must be off for what follows, since strips, quads and the full-screen triangle are
    // drawn without regard to their winding.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    if (!view.lines.empty() || !view.particles.empty()) {
        // Strips and quads face the camera either way round; hidden behind solid surfaces,
        // they write no depth so that they blend over one another.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        GlProgram& effects = *effectProgram_;
        effects.Use();
        // Uniform values belong to a program, so the camera matrix and the fog set for the meshes
        // have to be set again here.
        effects.Set("uViewProjection", view.projection * view.view);
        SetFog(effects, view, lighting);
        DrawEffects(view.lines);
        DrawEffects(view.particles);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

bool GlRenderDevice::HasEffectShader(const std::string& shaderName) {
    if (shaderName == kCircleShader) return true;
    if (std::find(unknownShaders_.begin(), unknownShaders_.end(), shaderName) == unknownShaders_.end()) {
        unknownShaders_.push_back(shaderName);
        Log::Line("Renderer: no full-screen shader \"", shaderName, "\"; the picture is passed on unchanged");
    }
    return false;
}

void GlRenderDevice::BlitThrough(const Material* material) {
    // Only the wipe changes the picture. A plain copy (no material, or a shader there is
    // none of) and a wipe open past the corners keep the current picture as it is.
    if (material == nullptr || !HasEffectShader(material->shaderName())) return;
    const float radius = material->GetFloat("_Radius");
    if (CircleShowsEverything(radius, width_, height_)) return;
    // A texture must not be sampled while it is being drawn into, hence the second picture. With
    // two pictures, 1 - current_ turns 0 into 1 and 1 into 0.
    const int source = current_, target = 1 - current_;
    glBindFramebuffer(GL_FRAMEBUFFER, pictures_[target].framebuffer);
    glViewport(0, 0, width_, height_);
    // With the depth test off OpenGL writes no depth either, so the triangle is not rejected and
    // the shared depth buffer stays as the camera left it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    GlProgram& program = *circleProgram_;
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pictures_[source].texture);
    program.Set("uSource", 0);
    program.Set("uRadius", radius);
    program.Set("uSize", Vector2{static_cast<float>(width_), static_cast<float>(height_)});
    glBindVertexArray(emptyVertexArray_);
    // The vertex numbers 0, 1 and 2 give the corners (0, 0), (2, 0) and (0, 2), which land at (-1,
    // -1), (3, -1) and (-1, 3). The screen's square from -1 to 1 lies inside that triangle.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    current_ = target;
}

// Reads the off-screen picture rather than the window, so it includes the interface and does not
// depend on what the window shows.
std::vector<std::uint8_t> GlRenderDevice::ReadPixels(int& width, int& height) const {
    width = height = 0;
    if (!picturesComplete_) return {};
    width = width_;
    height = height_;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictures_[current_].framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // OpenGL returns the bottom row first. With a height of 3, rows 0, 1 and 2 of the result come
    // from rows 2, 1 and 0.
    for (int y = 0; y < height_; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height_ - 1 - y) * row),
                    row, topDown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    return topDown;
}

}  // namespace deadeye
