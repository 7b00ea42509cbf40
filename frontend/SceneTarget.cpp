/*
 * Gives the scene an offscreen multisampled buffer and brings it to the window in two blits.
 * begin() remakes the buffers when the size changes and binds them; end() resolves and copies at
 * that stored size. A sample count of zero turns both into no-ops, so drawing goes to whichever
 * framebuffer is already bound.
 */
#include "frontend/SceneTarget.h"

namespace busrun {

namespace {

// samples 0: a plain one.
GLuint renderbuffer(GLint samples, GLenum format, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return buffer;
}

// Leaves the new framebuffer bound, which create() relies on for its status checks. A depth of 0
// means no depth attachment.
GLuint framebuffer(GLuint colour, GLuint depth) {
    GLuint buffer = 0;
    glGenFramebuffers(1, &buffer);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return buffer;
}

}  // namespace

// A single sample smooths nothing, so 1 becomes 0 and takes the direct path, while 4 stays 4.
SceneTarget::SceneTarget(int samples) : samples_(samples > 1 ? samples : 0) {}

SceneTarget::~SceneTarget() { release(); }

void SceneTarget::release() {
    // drawn_ stands for the whole set, as create() makes all five objects together; zeroing them
    // below makes a repeated call harmless.
    if (!drawn_) return;
    glDeleteFramebuffers(1, &drawn_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    if (resolved_) glDeleteFramebuffers(1, &resolved_);
    if (resolvedColour_) glDeleteRenderbuffers(1, &resolvedColour_);
    drawn_ = resolved_ = colour_ = depth_ = resolvedColour_ = 0;
}

void SceneTarget::create() {
    colour_ = renderbuffer(samples_, GL_RGBA8, width_, height_);
    depth_ = renderbuffer(samples_, GL_DEPTH_COMPONENT24, width_, height_);
    drawn_ = framebuffer(colour_, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    resolvedColour_ = renderbuffer(0, GL_RGBA8, width_, height_);
    resolved_ = framebuffer(resolvedColour_, 0);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A driver that cannot draw into these gets the plain window.
    if (complete) return;
    release();
    // Stays zero from here on: later begin() calls return before trying again, and samples()
    // reports 0.
    samples_ = 0;
}

void SceneTarget::begin(int width, int height) {
    if (samples_ == 0) return;
    // The stored size starts at 0 x 0, so the first call with a real size creates the buffers.
    if (width != width_ || height != height_) {
        release();
        width_ = width;
        height_ = height;
        create();
        // create() may just have given up and deleted drawn_.
        if (samples_ == 0) return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawn_);
}

void SceneTarget::end() const {
    if (samples_ == 0) return;
    // The scissor clips blits too, so a camera's leftover rect would cut the copy.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
    // Resolving needs source and destination rectangles of equal size. Only colour is copied; the
    // scene's depth never reaches the window.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace busrun
