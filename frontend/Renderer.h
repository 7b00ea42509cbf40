#pragma once
// Draws the 3D scene with OpenGL 3.3 core: every active object with a Shape,
// seen from every enabled Camera in depth order, each into its viewport,
// lit by a sun and ambient light. Reads the scene; changes nothing in it.

#include <memory>

namespace busrun {

class Runtime;

class Renderer {
public:
    // Needs a current OpenGL 3.3 core context.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame into the default framebuffer of the given size.
    void draw(const Runtime& runtime, int width, int height);
    // The graphics quality preset in use (0 the lowest): lower presets see
    // less far, the distance fading into the sky sooner.
    void setQualityLevel(int level);
    // false: no shadows at any quality.
    void allowShadows(bool allowed);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace busrun
