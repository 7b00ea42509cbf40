#include "frontend/ShadowMap.h"

#include <cmath>

namespace busrun {

namespace {

// Metres along the sun's rays the map holds in front of and behind the
// focus: enough for the tallest building between the sun and the street.
constexpr float kDepthReach = 150;

Vec3 normalized(Vec3 v) {
    const float len = v.length();
    return len > 0 ? v * (1.0f / len) : v;
}

float snapped(float value, float step) { return std::floor(value / step) * step; }

}  // namespace

ShadowMap::ShadowMap() {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &depth_);
}

ShadowMap::~ShadowMap() {
    glDeleteTextures(1, &depth_);
    glDeleteFramebuffers(1, &framebuffer_);
}

void ShadowMap::resize(int texels, float reach) {
    reach_ = reach;
    if (texels == texels_) return;
    texels_ = texels;
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels, texels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering of a compared depth texture gives each lookup a
    // blend of four comparisons: the soft part of the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::aim(Vec3 focus, Vec3 towardsSun) {
    along_ = towardsSun * -1.0f;
    right_ = normalized(cross(Vec3{0, 1, 0}, along_));
    up_ = cross(along_, right_);
    // The focus in the sun's frame, across the rays moved to a whole texel.
    const float texel = reach_ / static_cast<float>(texels_);
    centre_ = {snapped(dot(focus, right_), texel), snapped(dot(focus, up_), texel), dot(focus, along_)};
    const float half = reach_ * 0.5f;
    const Vec3 rows[3] = {right_ * (1.0f / half), up_ * (1.0f / half), along_ * (1.0f / kDepthReach)};
    const float offsets[3] = {-centre_.x / half, -centre_.y / half, -centre_.z / kDepthReach};
    light_ = Mat4::identity();
    for (int row = 0; row < 3; ++row) {
        light_.at(row, 0) = rows[row].x;
        light_.at(row, 1) = rows[row].y;
        light_.at(row, 2) = rows[row].z;
        light_.at(row, 3) = offsets[row];
    }
}

bool ShadowMap::covers(Vec3 centre, float radius) const {
    const float half = reach_ * 0.5f + radius;
    return std::abs(dot(centre, right_) - centre_.x) < half && std::abs(dot(centre, up_) - centre_.y) < half &&
           std::abs(dot(centre, along_) - centre_.z) < kDepthReach + radius;
}

void ShadowMap::beginDepthPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, texels_, texels_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::bindTexture(GLenum unit) const {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace busrun
