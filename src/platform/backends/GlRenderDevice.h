// The window's render device: draws gathered frames with OpenGL 3.3 core.
//
// Cameras draw, lowest depth first, into an off-screen picture; a camera that clears only
// depth draws over the picture of the cameras below it. A camera's full-screen effects
// then run on the picture so far, each blitting it through a material into a second
// picture that becomes the current one. The interface is drawn on top and the result is
// copied to the window (and kept for screenshots). Each camera draws its solid meshes, then
// its see-through ones, then its line strips and particles, blended.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace deadeye {

class GlProgram;
class ImguiInterfacePainter;
class Material;
class Mesh;
struct CameraView;
struct EffectVertex;
struct SceneLighting;

class GlRenderDevice : public RenderDevice {
public:
    // Needs the window's GL context current. Null, with the reason, when the shaders do not
    // build; fontFolder holds the interface fonts.
    static std::unique_ptr<GlRenderDevice> Create(const std::string& fontFolder, std::string& error);
    ~GlRenderDevice() override;

    // Draws nothing for a frame larger than the maximum or whose pictures the driver could
    // not make (it logs that once per size).
    void Draw(const RenderFrame& frame) override;

    // The largest picture the driver draws (textures, depth buffers and viewports).
    int maxWidth() const { return maxWidth_; }
    int maxHeight() const { return maxHeight_; }

    // The last finished frame as RGBA bytes, top row first; empty when none was drawn.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;

    // Draws the current picture through a material's shader into the other picture, which
    // becomes the current one. Without a material, or with a shader the device has not, the
    // picture passes on unchanged.
    void BlitThrough(const Material* material);

private:
    GlRenderDevice() = default;
    struct Picture {
        unsigned framebuffer = 0;
        unsigned texture = 0;
    };
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned buffers[2] = {0, 0};
        int indexCount = 0;
    };
    bool BuildPrograms(std::string& error);
    // Whether pictures of this size are ready to draw into.
    bool EnsurePictures(int width, int height);
    void ReleasePictures();
    const GpuMesh& Upload(const Mesh& mesh);
    void DrawCamera(const CameraView& view, const SceneLighting& lighting);
    void CreateEffectBuffer();
    // Blended, unlit triangles of line strips or particle quads, three corners each.
    void DrawEffects(const std::vector<EffectVertex>& vertices);
    bool HasEffectShader(const std::string& shaderName);

    std::unique_ptr<GlProgram> meshProgram_, effectProgram_, circleProgram_;
    std::unique_ptr<ImguiInterfacePainter> painter_;
    std::map<const Mesh*, GpuMesh> meshes_;
    Picture pictures_[2];
    unsigned depthBuffer_ = 0;
    unsigned emptyVertexArray_ = 0;  // full-screen passes make their corners in the shader
    unsigned effectVertexArray_ = 0, effectBuffer_ = 0;  // refilled for each camera's effects
    int current_ = 0;
    int width_ = 0, height_ = 0;
    int maxWidth_ = 0, maxHeight_ = 0;
    bool picturesComplete_ = false;  // the pictures of width_ x height_ can be drawn into
    std::vector<std::string> unknownShaders_;  // logged once each
};

}  // namespace deadeye
