#pragma once
// Draws the 3D scene with OpenGL 3.3 core: every active object with a Shape,
// seen from every enabled Camera in depth order, each into its viewport,
// lit by a sun and ambient light. Reads the scene; changes nothing in it.

#include <memory>
#include <string>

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
    // The sun's shadows: as the quality preset and the renderer have them,
    // or always, or never.
    enum class Shadows { ByQuality, On, Off };
    void setShadows(Shadows choice);
    // Which renderer draws and what the preset does about it, for the log.
    std::string describe() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace busrun
