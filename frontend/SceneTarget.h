#pragma once
// Where the 3D scene is drawn before the screens go over it. With samples
// it is an offscreen multisampled colour and depth buffer, resolved into
// the window at the end of the scene: smoothed edges without asking the
// window for them. With none the scene goes straight into the window.

#include <epoxy/gl.h>

namespace busrun {

// Needs a current OpenGL 3.3 core context for its whole life.
class SceneTarget {
public:
    explicit SceneTarget(int samples);
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    int samples() const { return samples_; }
    // Binds what the scene draws into, sized to the window.
    void begin(int width, int height);
    // Puts the scene into the window's back buffer and binds the window.
    void end() const;

private:
    void create();
    void release();

    int samples_ = 0;
    int width_ = 0, height_ = 0;
    GLuint drawn_ = 0, colour_ = 0, depth_ = 0;
    // A resolve must keep the format, so it goes to a plain buffer of the
    // same format first and from there to the window, whatever its format.
    GLuint resolved_ = 0, resolvedColour_ = 0;
};

}  // namespace busrun
