#pragma once
// The sun's shadow map: a square of depth seen from the sun over the part
// of the town around what the main camera looks at. The square moves with
// the camera in whole texels, so shadow edges stay put while it moves.

#include <epoxy/gl.h>

#include "frontend/RenderMath.h"
#include "platform/Math.h"

namespace busrun {

// Needs a current OpenGL 3.3 core context for its whole life.
class ShadowMap {
public:
    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // A map of texels x texels covering a square `reach` metres across.
    void resize(int texels, float reach);
    int texels() const { return texels_; }
    float reach() const { return reach_; }
    // Aims the map at `focus` (towardsSun of unit length): the world to the
    // map's clip space, which the depth pass draws with and the lit pass
    // reads the map by.
    void aim(Vec3 focus, Vec3 towardsSun);
    const Mat4& lightMatrix() const { return light_; }
    // Whether a sphere around centre falls into the map's square.
    bool covers(Vec3 centre, float radius) const;

    // Binds the map's framebuffer and viewport and clears its depth.
    void beginDepthPass() const;
    void bindTexture(GLenum unit) const;

private:
    GLuint framebuffer_ = 0, depth_ = 0;
    int texels_ = 0;
    float reach_ = 0;
    Vec3 right_, up_, along_;
    Vec3 centre_;  // in the sun's frame
    Mat4 light_ = Mat4::identity();
};

}  // namespace busrun
