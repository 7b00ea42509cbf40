#include "frontend/ScreenTransitions.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/ui/ScreenLayout.h"

namespace busrun {

namespace {
// Starts fast and settles gently.
float easeOut(float t) { return 1 - (1 - t) * (1 - t); }

// Scales the alpha of the vertices from `from` on, and moves them down.
void fadeVertices(ImDrawList& dl, int from, float alpha, float lower) {
    for (int i = from; i < dl.VtxBuffer.Size; ++i) {
        ImDrawVert& v = dl.VtxBuffer[i];
        const auto a = static_cast<float>((v.col >> IM_COL32_A_SHIFT) & 0xFF) * alpha;
        v.col = (v.col & ~IM_COL32_A_MASK) | (static_cast<ImU32>(a) << IM_COL32_A_SHIFT);
        v.pos.y += lower;
    }
}
}  // namespace

void ScreenTransitions::begin(const ScreenLayout& layout, double now) {
    now_ = now;
    const auto& elements = layout.elements();
    std::unordered_map<const Object*, Seen> seen;
    seen.reserve(elements.size());
    for (const ScreenElement& e : elements) {
        const auto before = seen_.find(e.object);
        const double shownAt = before != seen_.end() ? before->second.shownAt : now;
        seen[e.object] = {shownAt, Ref<Object>(e.object), e.rect, e.fillsScreen};
    }
    // What is gone since the last frame fades out where it was; what came
    // back, or is destroyed, or has faded away, is no ghost.
    std::erase_if(ghosts_, [&](const Ghost& g) {
        return !g.object.get() || seen.count(g.object.get()) || now - g.goneAt >= kFadeSeconds;
    });
    if (animated_)
        for (const auto& [key, was] : seen_)
            if (!seen.count(key) && was.object.get()) ghosts_.push_back({was.object, was.rect, was.fillsScreen, now});
    seen_ = std::move(seen);

    // An element is as far in as the least far of itself and what holds it.
    progress_.assign(elements.size(), 1);
    popup_.assign(elements.size(), false);
    if (!animated_) return;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        float p = 1;
        for (const Object* o = elements[i].object; o; o = o->parent()) {
            const auto at = seen_.find(o);
            if (at == seen_.end()) continue;
            p = std::min(p, static_cast<float>(std::clamp((now - at->second.shownAt) / kFadeSeconds, 0.0, 1.0)));
        }
        progress_[i] = easeOut(p);
        popup_[i] = elements[i].layer > 0;
    }
}

float ScreenTransitions::progress(std::size_t element) const {
    return element < progress_.size() ? progress_[element] : 1;
}

void ScreenTransitions::apply(ImDrawList& dl, int from, std::size_t element, float scale) const {
    const float p = progress(element);
    if (p >= 1) return;
    const float rise = popup_[element] ? (1 - p) * kPopupRisePixels * scale : 0;
    fadeVertices(dl, from, p, rise);
}

float ScreenTransitions::remaining(const Ghost& ghost) const {
    const double gone = std::clamp((now_ - ghost.goneAt) / kFadeSeconds, 0.0, 1.0);
    return 1 - easeOut(static_cast<float>(gone));
}

void ScreenTransitions::applyGhost(ImDrawList& dl, int from, const Ghost& ghost) const {
    fadeVertices(dl, from, remaining(ghost), 0);
}

}  // namespace busrun
