#include "frontend/ScreenTransitions.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/ui/ScreenLayout.h"

namespace busrun {

namespace {
// Starts fast and settles gently.
float easeOut(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

void ScreenTransitions::begin(const ScreenLayout& layout, double now) {
    const auto& elements = layout.elements();
    std::unordered_map<const Object*, double> shown;
    shown.reserve(elements.size());
    for (const ScreenElement& e : elements) {
        const auto before = shownAt_.find(e.object);
        shown[e.object] = before != shownAt_.end() ? before->second : now;
    }
    shownAt_ = std::move(shown);

    // An element is as far in as the least far of itself and what holds it.
    progress_.assign(elements.size(), 1);
    popup_.assign(elements.size(), false);
    if (!animated_) return;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        float p = 1;
        for (const Object* o = elements[i].object; o; o = o->parent()) {
            const auto at = shownAt_.find(o);
            if (at == shownAt_.end()) continue;
            p = std::min(p, static_cast<float>(std::clamp((now - at->second) / kFadeSeconds, 0.0, 1.0)));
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
    for (int i = from; i < dl.VtxBuffer.Size; ++i) {
        ImDrawVert& v = dl.VtxBuffer[i];
        const auto alpha = static_cast<float>((v.col >> IM_COL32_A_SHIFT) & 0xFF) * p;
        v.col = (v.col & ~IM_COL32_A_MASK) | (static_cast<ImU32>(alpha) << IM_COL32_A_SHIFT);
        v.pos.y += rise;
    }
}

}  // namespace busrun
