// What the renderer hands a full-screen effect: the camera's finished image and a way to
// draw it onto the next stage (the next effect, or the screen).
#pragma once

namespace deadeye {

class Material;

class ImageEffectPass {
public:
    virtual ~ImageEffectPass() = default;
    // Size of the image in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Draws the source image over the destination through material; null copies it as is.
    // An effect that never blits leaves the destination untouched.
    virtual void Blit(const Material* material) = 0;
};

}  // namespace deadeye
