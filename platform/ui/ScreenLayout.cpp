#include "platform/ui/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/sdk/SdkServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace busrun {

namespace {

// Below this alpha a "panel" is decoration only and lets clicks through.
constexpr float kBlockingAlpha = 0.05f;
// From this alpha on a full image hides what lies beneath it.
constexpr float kOpaqueAlpha = 0.9f;
// Below this alpha nothing is seen of an element.
constexpr float kSeenAlpha = 0.01f;
// A visible element shows at least this share of its rect.
constexpr float kVisibleShare = 0.5f;
// Points sampled across a rect, per side, to measure how much of it shows.
constexpr int kSamplesPerSide = 8;
// The 3D check looks at no more than this many shapes of an object.
constexpr std::size_t kMaxShapesLooked = 64;

// A rect the size of the whole reference screen means "the whole screen":
// it stretches to its parent, so on a wider window a full-screen panel
// still covers it and its children anchor to the window's real edges.
bool coversReferenceScreen(const UiRect& r) {
    return r.width >= ScreenLayout::kReferenceWidth && r.height >= ScreenLayout::kReferenceHeight;
}

ScreenRect placeIn(const UiRect& r, const ScreenRect& parent, float scale) {
    if (coversReferenceScreen(r)) return parent;
    // Anchors count from the bottom-left; the offset moves the centre, up is +y.
    const float anchorX = parent.minX + r.anchorX * parent.width();
    const float anchorY = parent.maxY - r.anchorY * parent.height();
    const float cx = anchorX + r.offsetX * scale;
    const float cy = anchorY - r.offsetY * scale;
    const float hw = r.width * scale / 2, hh = r.height * scale / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

bool covers(const ScreenRect& outer, const ScreenRect& inner) {
    return outer.minX <= inner.minX && outer.maxX >= inner.maxX && outer.minY <= inner.minY && outer.maxY >= inner.maxY;
}

const Modal* popupOf(const Object& o) {
    const Modal* m = o.get<Modal>();
    return m && m->enabled() ? m : nullptr;
}

bool overlayOf(const Object& o) {
    const Overlay* m = o.get<Overlay>();
    return m && m->enabled();
}

bool isUnder(const Object& o, const Object& ancestor) {
    for (const Object* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// Whether the screen pass paints anything for the object itself.
bool drawsSomething(const Object& o) {
    if (const Image* img = o.get<Image>(); img && img->color.a > kSeenAlpha) {
        // An empty ring is not drawn at all.
        if (img->fillMethod != Image::FillMethod::Radial || img->fillAmount() > 0) return true;
    }
    if (const Text* t = o.get<Text>(); t && !t->text.empty() && t->color.a > kSeenAlpha && t->fontSize > 0) return true;
    if (const Button* b = o.get<Button>(); b && !b->label.empty()) return true;
    return o.get<Dropdown>() || o.get<Scrollbar>();
}

bool hidesBeneath(const Object& o) {
    const Image* img = o.get<Image>();
    return img && img->fillAmount() >= 1 && img->color.a >= kOpaqueAlpha && img->sprite != Image::kCabFrameSprite;
}

// Lays out the loaded scenes: popups wait until everything else is placed.
class Collector {
public:
    Collector(std::vector<ScreenElement>& out, std::vector<float>& dims, const ScreenRect& screen, float scale)
        : out_(out), dims_(dims), screen_(screen), scale_(scale) {}

    void collectScenes(const Runtime& runtime) {
        for (Scene* scene : runtime.loadedScenes())
            for (const auto& root : scene->roots()) collect(*root, screen_, false);
        // Popups found while placing a popup come after it, in the order met.
        for (std::size_t i = 0; i < popups_.size(); ++i) {
            const Pending p = popups_[i];
            layer_ = static_cast<int>(i) + 1;
            dims_.push_back(popupOf(*p.root)->dim);
            collect(*p.root, p.parent, true);
        }
        // Notices on top share the topmost layer: no veil of their own.
        onTop_ = true;
        for (const Pending& p : overlays_) collect(*p.root, p.parent, true);
    }

private:
    struct Pending {
        Object* root;
        ScreenRect parent;
    };

    void collect(Object& o, const ScreenRect& parent, bool popupRoot) {
        if (!o.activeSelf() || o.destroyPending()) return;
        if (!popupRoot && overlayOf(o)) {
            overlays_.push_back({&o, parent});
            return;
        }
        if (!popupRoot && popupOf(o)) {
            popups_.push_back({&o, parent});
            return;
        }
        ScreenRect rect = parent;
        if (const UiRect* r = o.get<UiRect>()) {
            rect = placeIn(*r, parent, scale_);
            out_.push_back({&o, rect, covers(rect, screen_), layer_, onTop_});
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), rect, false);
    }

    std::vector<ScreenElement>& out_;
    std::vector<float>& dims_;
    std::vector<Pending> popups_;
    std::vector<Pending> overlays_;
    ScreenRect screen_;
    float scale_;
    int layer_ = 0;
    bool onTop_ = false;
};

}  // namespace

ScreenLayout::ScreenLayout(const Runtime& runtime, float width, float height) : screen_{0, 0, width, height} {
    if (const SdkServices* sdk = runtime.sdkIfMade()) {
        if (sdk->mediation.bannerShown())
            screen_.minY = MediationNetwork::kBannerReferenceHeight * height / kReferenceHeight;
        underAd_ = sdk->fullScreen.taken();
    }
    scale_ = std::min(screen_.width() / kReferenceWidth, screen_.height() / kReferenceHeight);
    Collector(elements_, dims_, screen_, scale_).collectScenes(runtime);
    for (const ScreenElement& e : elements_) topLayer_ = std::max(topLayer_, e.layer);
}

std::vector<std::size_t> ScreenLayout::layerStarts() const {
    std::vector<std::size_t> starts;
    int layer = 0;
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i].layer != layer) {
            layer = elements_[i].layer;
            starts.push_back(i);
        }
    return starts;
}

float ScreenLayout::layerDim(int layer) const {
    if (layer < 1 || layer > static_cast<int>(dims_.size())) return 0;
    return dims_[static_cast<std::size_t>(layer - 1)];
}

ScreenTarget ScreenLayout::targetOf(const Object& o) {
    if (o.get<Button>()) return ScreenTarget::Button;
    if (o.get<Dropdown>()) return ScreenTarget::Dropdown;
    if (o.get<Scrollbar>()) return ScreenTarget::Scrollbar;
    // A visible screen panel covers what lies under it.
    const Image* img = o.get<Image>();
    if (img && img->sprite == "panel" && img->color.a > kBlockingAlpha) return ScreenTarget::Blocker;
    return ScreenTarget::None;
}

int ScreenLayout::topmostTarget(float x, float y) const {
    if (underAd_ || !screen_.contains(x, y)) return -1;
    for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i) {
        const ScreenElement& e = elements_[static_cast<std::size_t>(i)];
        // Beneath an open popup nothing takes a click.
        if (e.layer < topLayer_) return -1;
        if (!e.onTop && e.rect.contains(x, y) && targetOf(*e.object) != ScreenTarget::None) return i;
    }
    return -1;
}

const ScreenElement* ScreenLayout::find(const Object& o) const {
    for (const ScreenElement& e : elements_)
        if (e.object == &o) return &e;
    return nullptr;
}

bool ScreenLayout::coveredAbove(std::size_t index, float x, float y) const {
    const Object& own = *elements_[index].object;
    for (std::size_t j = index + 1; j < elements_.size(); ++j) {
        const ScreenElement& e = elements_[j];
        // What lies on the element itself is part of what it shows.
        if (isUnder(*e.object, own)) continue;
        if (e.rect.contains(x, y) && hidesBeneath(*e.object)) return true;
    }
    return false;
}

bool ScreenLayout::coveredAnywhere(float x, float y) const {
    if (underAd_ || !screen_.contains(x, y)) return true;
    for (const ScreenElement& e : elements_)
        if (e.rect.contains(x, y) && hidesBeneath(*e.object)) return true;
    return false;
}

bool ScreenLayout::elementVisible(std::size_t index) const {
    if (underAd_) return false;
    const ScreenElement& e = elements_[index];
    if (!drawsSomething(*e.object) || e.rect.width() <= 0 || e.rect.height() <= 0) return false;
    int seen = 0;
    for (int i = 0; i < kSamplesPerSide; ++i)
        for (int j = 0; j < kSamplesPerSide; ++j) {
            const float x = e.rect.minX + e.rect.width() * (static_cast<float>(i) + 0.5f) / kSamplesPerSide;
            const float y = e.rect.minY + e.rect.height() * (static_cast<float>(j) + 0.5f) / kSamplesPerSide;
            if (screen_.contains(x, y) && !coveredAbove(index, x, y)) ++seen;
        }
    return static_cast<float>(seen) >= kVisibleShare * kSamplesPerSide * kSamplesPerSide;
}

bool ScreenLayout::visible(const Object& o) const {
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (isUnder(*elements_[i].object, o) && elementVisible(i)) return true;
    return false;
}

bool ScreenLayout::clickable(const Object& o) const {
    const Button* b = o.get<Button>();
    const ScreenElement* e = find(o);
    if (!b || !e || !b->pressable()) return false;
    if (!screen_.contains(e->rect.centerX(), e->rect.centerY())) return false;
    const int top = topmostTarget(e->rect.centerX(), e->rect.centerY());
    return top >= 0 && elements_[static_cast<std::size_t>(top)].object == &o;
}

std::vector<Object*> ScreenLayout::clickableButtons() const {
    std::vector<Object*> buttons;
    for (const ScreenElement& e : elements_)
        if (clickable(*e.object)) buttons.push_back(e.object);
    return buttons;
}

// ---- The 3D picture -------------------------------------------------------

namespace {

struct CameraOnScreen {
    const Camera* camera;
    ScreenRect viewport;  // window pixels, y down
};

std::vector<CameraOnScreen> drawingCameras(const Runtime& runtime, const ScreenRect& screen) {
    std::vector<CameraOnScreen> cameras;
    for (Component* c : runtime.componentsOfClass(Camera::kClassName)) {
        if (!c->enabled() || !c->object().activeInHierarchy() || c->object().destroyPending()) continue;
        const auto& cam = static_cast<const Camera&>(*c);
        const float w = screen.width(), h = screen.height();
        const ScreenRect vp{cam.viewportX * w, h - (cam.viewportY + cam.viewportHeight) * h,
                            (cam.viewportX + cam.viewportWidth) * w, h - cam.viewportY * h};
        if (vp.width() <= 0 || vp.height() <= 0) continue;
        cameras.push_back({&cam, vp});
    }
    // Drawn in depth order, later on top.
    std::stable_sort(cameras.begin(), cameras.end(), [](const CameraOnScreen& a, const CameraOnScreen& b) {
        return a.camera->depth < b.camera->depth;
    });
    return cameras;
}

// Where the camera shows the world point, in window pixels; false when it
// is outside the camera's view.
bool project(const CameraOnScreen& view, Vec3 point, float& x, float& y) {
    const Transform& t = view.camera->object().transform();
    const Vec3 local = t.rotation().inverse() * (point - t.position());
    const Camera& cam = *view.camera;
    if (local.z < cam.nearPlane || local.z > cam.farPlane) return false;
    const float aspect = view.viewport.width() / view.viewport.height();
    float halfHeight = cam.orthographicSize;
    if (!cam.orthographic) halfHeight = local.z * std::tan(cam.fieldOfView * kPi / 360);
    const float ndcX = local.x / (halfHeight * aspect);
    const float ndcY = local.y / halfHeight;
    if (std::fabs(ndcX) > 1 || std::fabs(ndcY) > 1) return false;
    x = view.viewport.minX + (ndcX + 1) / 2 * view.viewport.width();
    y = view.viewport.maxY - (ndcY + 1) / 2 * view.viewport.height();
    return true;
}

void shapePoints(const Object& o, std::vector<Vec3>& points) {
    if (!o.activeSelf() || points.size() >= kMaxShapesLooked) return;
    if (const Shape* s = o.get<Shape>(); s && s->enabled()) points.push_back(o.transform().position());
    for (std::size_t i = 0; i < o.childCount(); ++i) shapePoints(*o.child(i), points);
}

}  // namespace

bool visibleInWorld(const Runtime& runtime, const ScreenLayout& layout, const Object& o) {
    if (!o.activeInHierarchy() || o.destroyPending()) return false;
    std::vector<Vec3> points;
    shapePoints(o, points);
    if (points.empty()) points.push_back(o.transform().position());
    const std::vector<CameraOnScreen> cameras = drawingCameras(runtime, layout.screen());
    for (std::size_t c = 0; c < cameras.size(); ++c) {
        // A later camera over the whole window clears what this one drew.
        const bool paintedOver = std::any_of(cameras.begin() + static_cast<std::ptrdiff_t>(c) + 1, cameras.end(),
                                             [&](const CameraOnScreen& later) {
                                                 return covers(later.viewport, layout.screen());
                                             });
        if (paintedOver) continue;
        for (const Vec3& p : points) {
            float x = 0, y = 0;
            if (project(cameras[c], p, x, y) && !layout.coveredAnywhere(x, y)) return true;
        }
    }
    return false;
}

}  // namespace busrun
