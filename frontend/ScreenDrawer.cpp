#include "frontend/ScreenDrawer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "frontend/Icons.h"
#include "frontend/Theme.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/ui/ScreenLayout.h"

namespace busrun {

namespace {

// Looks, in reference pixels unless said otherwise.
using theme::kCornerRounding;
using theme::kBorderThickness;
constexpr float kButtonLabelSize = 30;
constexpr float kButtonLabelMaxShare = 0.5f;  // of the button's height
constexpr float kGlyphShare = 0.32f;          // glyph size against a round button's diameter
constexpr float kTextShadowOffset = 2;
// Text at least this light (relative luminance, 0 to 1) casts a shadow.
constexpr float kShadowedTextLuminance = 0.5f;
constexpr float kLumaRed = 0.2126f, kLumaGreen = 0.7152f, kLumaBlue = 0.0722f;
constexpr float kEmptyFillAlpha = 0.25f;      // the unfilled part of a gauge, against its colour
constexpr float kHoverHighlightAlpha = 0.18f;
constexpr float kPressedShadeAlpha = 0.25f;
constexpr float kDisabledShadeAlpha = 0.45f;
constexpr float kScrollbarMinHandle = 24;
constexpr float kDropdownArrowSize = 14;
constexpr float kDropdownPadding = 14;
constexpr float kPopupFontScale = 2;          // ImGui widgets (the dropdown list) at twice the default font
constexpr float kIconShare = 0.62f;           // an icon against its button's shorter side
constexpr float kIconWithLabelAspect = 2.5f;  // a button this much wider than high shows its label beside the icon
constexpr float kSolidPanelAlpha = 0.5f;      // a panel this opaque has the theme's shadow and edge
// What is locked: its cover, with a padlock on it.
constexpr const char* kLockSprite = "lock";
constexpr float kWideLockAspect = 1.8f;
constexpr float kLockIconShare = 0.6f;
constexpr float kSmallLockIconShare = 0.24f;
// A screen that dims the whole window and gathers its content in the
// middle gets a card behind that content, if the content leaves this much
// of the window free.
constexpr float kCardMaxWidthShare = 0.75f;
constexpr float kCardMaxHeightShare = 0.9f;

const ImVec4 kButtonFace = theme::kPaper;
const ImVec4 kButtonBorder = theme::kEdge;
const ImVec4 kButtonLabel = theme::kInk;
const ImVec4 kDialFace{0.13f, 0.15f, 0.19f, 0.92f};
const ImVec4 kEngineOnRing = theme::kGo;
const ImVec4 kEngineOffRing = theme::kStop;
const ImVec4 kGearRing = theme::kGold;
const ImVec4 kCabFrame{0.10f, 0.10f, 0.12f, 0.80f};
const ImVec4 kTrack{0.10f, 0.12f, 0.16f, 0.75f};
const ImVec4 kHandle{0.85f, 0.90f, 1.00f, 1};
const ImVec4 kShadow = theme::kShadow;
const ImVec4 kSwitchOn{0.25f, 0.75f, 0.35f, 1};
const ImVec4 kSwitchOff{0.45f, 0.45f, 0.50f, 1};

// The cab's frame for the in-cab picture: shares of the screen it covers.
constexpr float kCabRoofShare = 0.06f;
constexpr float kCabPillarShare = 0.05f;
constexpr float kCabDashboardShare = 0.18f;

// A rect in window pixels, y down as ImGui has it.
struct PixelRect {
    ImVec2 min, max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    ImVec2 center() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
    bool contains(ImVec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

// One object on screen, in draw order.
struct Element {
    Object* object;
    PixelRect rect;
    bool fillsScreen;
};

// The scroll bar being dragged, kept between frames. The header holds no
// state, and only one pointer drags at a time, so one slot serves.
struct ScrollDrag {
    Ref<Component> bar;
    float grab = 0;  // where on the handle it was taken, in pixels from its start
};
ScrollDrag gScrollDrag;

ImU32 toU32(ImVec4 c) { return ImGui::ColorConvertFloat4ToU32(c); }
ImVec4 toVec4(Color c) { return {c.r, c.g, c.b, c.a}; }
ImVec4 tinted(ImVec4 base, Color tint) { return {base.x * tint.r, base.y * tint.g, base.z * tint.b, base.w * tint.a}; }
ImVec4 withAlpha(ImVec4 c, float alphaFactor) { return {c.x, c.y, c.z, c.w * alphaFactor}; }

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool isDashboardSprite(std::string_view sprite) { return startsWith(sprite, "engine_") || startsWith(sprite, "gear_"); }
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
// The picture of a switch's state: "sound_on", "music_off", ...
bool isSwitchSprite(std::string_view sprite) {
    return !isDashboardSprite(sprite) && (endsWith(sprite, "_on") || endsWith(sprite, "_off"));
}

void setUpStyleOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    // The font atlas is locked inside a frame, so a bigger font cannot be
    // loaded here: the window loads one; a small default one is scaled.
    constexpr float kReadablePixels = 20;
    if (ImGui::GetFontSize() < kReadablePixels) ImGui::GetIO().FontGlobalScale = kPopupFontScale;
    ImGuiStyle& style = ImGui::GetStyle();
    style.PopupRounding = kCornerRounding / 2;
    style.FrameRounding = kCornerRounding / 2;
    style.WindowRounding = kCornerRounding / 2;
    style.ItemSpacing.y = 8;
    style.WindowPadding = {10, 10};
}

// ---- Layout ---------------------------------------------------------------

PixelRect pixels(const ScreenRect& r) { return {{r.minX, r.minY}, {r.maxX, r.maxY}}; }

std::vector<Element> elementsOf(const ScreenLayout& layout) {
    std::vector<Element> elements;
    elements.reserve(layout.elements().size());
    for (const ScreenElement& e : layout.elements()) elements.push_back({e.object, pixels(e.rect), e.fillsScreen});
    return elements;
}

// ---- Shapes ---------------------------------------------------------------

float rounding(const Element& e, float scale) {
    if (e.fillsScreen) return 0;
    return std::min(kCornerRounding * scale, std::min(e.rect.width(), e.rect.height()) / 2);
}

float radiusOf(const PixelRect& r) { return std::min(r.width(), r.height()) / 2; }

// A pie from twelve o'clock, clockwise. Drawn in quarters at most so that
// every piece stays convex.
void fillPie(ImDrawList& dl, ImVec2 center, float radius, float fraction, ImU32 color) {
    constexpr float kStart = -kPi / 2;
    constexpr int kPieces = 4;
    const float sweep = 2 * kPi * fraction;
    // Anti-aliased fringes would show as faint seams between the pieces.
    const ImDrawListFlags saved = dl.Flags;
    dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (int i = 0; i < kPieces; ++i) {
        dl.PathLineTo(center);
        dl.PathArcTo(center, radius, kStart + sweep * i / kPieces, kStart + sweep * (i + 1) / kPieces);
        dl.PathFillConvex(color);
    }
    dl.Flags = saved;
}

// The filled part of a rect for a horizontal (from the left) or vertical
// (from the bottom) fill.
PixelRect filledPart(const PixelRect& r, Image::FillMethod method, float fraction) {
    PixelRect part = r;
    if (method == Image::FillMethod::Vertical)
        part.min.y = r.max.y - r.height() * fraction;
    else
        part.max.x = r.min.x + r.width() * fraction;
    return part;
}

void drawCabFrame(ImDrawList& dl, const PixelRect& r, ImU32 color) {
    const float roof = r.height() * kCabRoofShare;
    const float pillar = r.width() * kCabPillarShare;
    const float dash = r.height() * kCabDashboardShare;
    dl.AddRectFilled(r.min, {r.max.x, r.min.y + roof}, color);
    dl.AddRectFilled({r.min.x, r.min.y + roof}, {r.min.x + pillar, r.max.y - dash}, color);
    dl.AddRectFilled({r.max.x - pillar, r.min.y + roof}, {r.max.x, r.max.y - dash}, color);
    dl.AddRectFilled({r.min.x, r.max.y - dash}, r.max, color);
}

// ---- Text -----------------------------------------------------------------

std::string_view trimmedRight(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The text broken into lines that fit width: at its newlines, then at words.
std::vector<std::string_view> wrapLines(const ImFont& font, float size, std::string_view text, float width) {
    std::vector<std::string_view> lines;
    const float fontScale = size / font.FontSize;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        const char* begin = text.data() + start;
        const char* const end = text.data() + newline;
        if (begin == end) lines.emplace_back();
        while (begin < end) {
            const char* cut = font.CalcWordWrapPositionA(fontScale, begin, end, width);
            if (cut == begin) ++cut;  // a word wider than the line still moves on
            lines.push_back(trimmedRight({begin, static_cast<std::size_t>(cut - begin)}));
            begin = cut;
            while (begin < end && *begin == ' ') ++begin;
        }
        start = newline + 1;
    }
    return lines;
}

// Centred lines. Light text gets a drop shadow, so that it stays readable
// over the moving 3D picture; dark text sits on light buttons and panels,
// where a dark shadow would only blur it.
void drawCentredText(ImDrawList& dl, const PixelRect& r, std::string_view text, float size, ImVec4 color,
                     float scale) {
    if (text.empty() || size <= 0) return;
    ImFont& font = *ImGui::GetFont();
    const std::vector<std::string_view> lines = wrapLines(font, size, text, r.width());
    const float lineHeight = size;
    float y = r.center().y - lineHeight * static_cast<float>(lines.size()) / 2;
    const float luminance = kLumaRed * color.x + kLumaGreen * color.y + kLumaBlue * color.z;
    const bool shadowed = luminance >= kShadowedTextLuminance;
    const float shadow = kTextShadowOffset * scale;
    for (std::string_view line : lines) {
        const char* b = line.data();
        const char* e = b + line.size();
        const float w = font.CalcTextSizeA(size, FLT_MAX, 0, b, e).x;
        const ImVec2 pos{r.center().x - w / 2, y};
        if (shadowed) dl.AddText(&font, size, {pos.x + shadow, pos.y + shadow}, toU32(withAlpha(kShadow, color.w)), b, e);
        dl.AddText(&font, size, pos, toU32(color), b, e);
        y += lineHeight;
    }
}

// ---- Elements -------------------------------------------------------------

std::string dashboardGlyph(std::string_view sprite) {
    if (sprite == controls::EngineOnSprite) return "ON";
    if (sprite == controls::EngineOffSprite) return "OFF";
    if (sprite == controls::GearForwardSprite) return "D";
    if (sprite == controls::GearReverseSprite) return "R";
    const std::size_t cut = sprite.find('_');
    std::string glyph(sprite.substr(cut + 1, 1));
    for (char& c : glyph) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return glyph;
}

ImVec4 dashboardRing(std::string_view sprite) {
    if (sprite == controls::EngineOnSprite) return kEngineOnRing;
    if (sprite == controls::EngineOffSprite) return kEngineOffRing;
    return kGearRing;
}

void drawDashboardButton(ImDrawList& dl, const Element& e, const Image& img, float scale) {
    const ImVec2 c = e.rect.center();
    const float r = radiusOf(e.rect);
    dl.AddCircleFilled(c, r, toU32(tinted(kDialFace, img.color)));
    dl.AddCircle(c, r - kBorderThickness * scale, toU32(tinted(dashboardRing(img.sprite), img.color)), 0,
                 2 * kBorderThickness * scale);
    const PixelRect glyphBox{{c.x - r, c.y - r}, {c.x + r, c.y + r}};
    drawCentredText(dl, glyphBox, dashboardGlyph(img.sprite), 2 * r * kGlyphShare, {1, 1, 1, img.color.a}, scale);
}

bool iconBeside(const PixelRect& r) { return r.width() >= kIconWithLabelAspect * r.height(); }

// Where a button's icon goes: the whole button, or a square at its left
// end when its label is shown beside it.
PixelRect iconBox(const PixelRect& r) {
    if (!iconBeside(r)) return r;
    return {r.min, {r.min.x + r.height(), r.max.y}};
}

void drawIconSprite(ImDrawList& dl, const Element& e, const Image& img, float scale) {
    const PixelRect box = e.object->get<Button>() ? iconBox(e.rect) : e.rect;
    ImVec4 color = toVec4(img.color);
    if (e.object->get<Button>()) {
        const float round = rounding(e, scale);
        dl.AddRectFilled(e.rect.min, e.rect.max, toU32(tinted(kButtonFace, img.color)), round);
        dl.AddRect(e.rect.min, e.rect.max, toU32(tinted(kButtonBorder, img.color)), round, 0, kBorderThickness * scale);
        color = tinted(kButtonLabel, img.color);
    }
    const float side = std::min(box.width(), box.height()) * (e.object->get<Button>() ? kIconShare : 1.0f);
    drawIcon(dl, img.sprite, box.center(), side, toU32(color));
}

// A panel of the theme: its colour over a soft shadow, with a light edge.
void drawPanel(ImDrawList& dl, const Element& e, ImVec4 color, float round, float scale) {
    const float drop = theme::kPanelShadowOffset * scale;
    dl.AddRectFilled({e.rect.min.x + drop, e.rect.min.y + drop}, {e.rect.max.x + drop, e.rect.max.y + drop},
                     toU32(withAlpha(kShadow, color.w * 0.6f)), round);
    dl.AddRectFilled(e.rect.min, e.rect.max, toU32(color), round);
    dl.AddRect(e.rect.min, e.rect.max, toU32(withAlpha(theme::kCardEdge, color.w)), round, 0, scale * 1.5f);
}

// The padlock on what is locked: at the left of a wide lock, in the bottom
// middle of a square one (clear of a number in its middle).
void drawLockMark(ImDrawList& dl, const PixelRect& r, float alpha) {
    const ImU32 color = toU32(withAlpha(theme::kGold, alpha));
    if (r.width() >= kWideLockAspect * r.height()) {
        const float side = r.height() * kLockIconShare;
        drawIcon(dl, "padlock", {r.min.x + r.height() / 2, r.center().y}, side, color);
        return;
    }
    const float side = std::min(r.width(), r.height()) * kSmallLockIconShare;
    drawIcon(dl, "padlock", {r.center().x, r.max.y - side * 0.62f}, side, color);
}

// The picture of an image at full fill.
void drawSprite(ImDrawList& dl, const Element& e, const Image& img, float scale, PictureTextures& textures) {
    const float round = rounding(e, scale);
    if (const unsigned texture = textures.textureOf(img.picture)) {
        dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)), e.rect.min, e.rect.max, {0, 0}, {1, 1},
                    toU32(toVec4(img.color)));
    } else if (img.sprite == Image::kButtonSprite) {
        dl.AddRectFilled(e.rect.min, e.rect.max, toU32(tinted(kButtonFace, img.color)), round);
        dl.AddRect(e.rect.min, e.rect.max, toU32(tinted(kButtonBorder, img.color)), round, 0, kBorderThickness * scale);
    } else if (isIcon(img.sprite)) {
        drawIconSprite(dl, e, img, scale);
    } else if (isDashboardSprite(img.sprite)) {
        drawDashboardButton(dl, e, img, scale);
    } else if (isSwitchSprite(img.sprite)) {
        const bool on = endsWith(img.sprite, "_on");
        dl.AddRectFilled(e.rect.min, e.rect.max, toU32(tinted(on ? kSwitchOn : kSwitchOff, img.color)), round);
        drawCentredText(dl, e.rect, on ? "ON" : "OFF", e.rect.height() * kButtonLabelMaxShare, {1, 1, 1, img.color.a}, scale);
    } else if (img.sprite == Image::kCabFrameSprite) {
        // Until there are pictures, a dark frame keeps the road visible.
        drawCabFrame(dl, e.rect, toU32(tinted(kCabFrame, img.color)));
    } else if (img.sprite == kLockSprite) {
        dl.AddRectFilled(e.rect.min, e.rect.max, toU32(toVec4(img.color)), round);
        drawLockMark(dl, e.rect, img.color.a);
    } else if (img.sprite == Image::kPanelSprite && !e.fillsScreen && img.color.a > kSolidPanelAlpha) {
        drawPanel(dl, e, toVec4(img.color), round, scale);
    } else {
        dl.AddRectFilled(e.rect.min, e.rect.max, toU32(toVec4(img.color)), round);
    }
}

void drawImage(ImDrawList& dl, const Element& e, const Image& img, float scale, PictureTextures& textures) {
    const float fill = img.fillAmount();
    if (img.sprite == "speedometer") {  // the fill is where its needle points
        drawDial(dl, e.rect.center(), radiusOf(e.rect), fill, scale);
        return;
    }
    if (fill >= 1) {
        drawSprite(dl, e, img, scale, textures);
        return;
    }
    const ImVec4 color = toVec4(img.color);
    if (img.fillMethod == Image::FillMethod::Radial) {
        // A ring that has not begun to fill shows nothing over the road.
        if (fill <= 0) return;
        dl.AddCircleFilled(e.rect.center(), radiusOf(e.rect), toU32(withAlpha(color, kEmptyFillAlpha)));
        fillPie(dl, e.rect.center(), radiusOf(e.rect), fill, toU32(color));
        return;
    }
    const float round = rounding(e, scale);
    dl.AddRectFilled(e.rect.min, e.rect.max, toU32(withAlpha(color, kEmptyFillAlpha)), round);
    if (fill <= 0) return;
    // Clipping the whole shape keeps its rounded corners on the filled end.
    const PixelRect part = filledPart(e.rect, img.fillMethod, fill);
    dl.PushClipRect(part.min, part.max, true);
    drawSprite(dl, e, img, scale, textures);
    dl.PopClipRect();
}

bool hasOwnText(const Object& o) {
    if (o.get<Text>()) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (o.child(i)->get<Text>()) return true;
    return false;
}

// How a button reacts to the pointer: lighter when it would take the click,
// darker while held, greyed when it cannot be pressed.
void drawButtonState(ImDrawList& dl, const Element& e, const Button& b, bool hovered, float scale) {
    ImVec4 shade{0, 0, 0, 0};
    if (!b.pressable())
        shade = {0.2f, 0.2f, 0.2f, kDisabledShadeAlpha};
    else if (hovered && ImGui::IsMouseDown(ImGuiMouseButton_Left))
        shade = {0, 0, 0, kPressedShadeAlpha};
    else if (hovered)
        shade = {1, 1, 1, kHoverHighlightAlpha};
    if (shade.w <= 0) return;
    const Image* img = e.object->get<Image>();
    if (img && isDashboardSprite(img->sprite))
        dl.AddCircleFilled(e.rect.center(), radiusOf(e.rect), toU32(shade));
    else
        dl.AddRectFilled(e.rect.min, e.rect.max, toU32(shade), rounding(e, scale));
}

void drawButtonLabel(ImDrawList& dl, const Element& e, const Button& b, float scale) {
    if (b.label.empty() || hasOwnText(*e.object)) return;
    const Image* img = e.object->get<Image>();
    const bool icon = img && isIcon(img->sprite);
    // An icon says it alone unless the button has room for both.
    if (icon && !iconBeside(e.rect)) return;
    const ImVec4 color = img && (img->sprite == Image::kButtonSprite || icon) ? kButtonLabel : ImVec4{1, 1, 1, 1};
    const float size = std::min(kButtonLabelSize * scale, e.rect.height() * kButtonLabelMaxShare);
    const PixelRect box = icon ? PixelRect{{iconBox(e.rect).max.x, e.rect.min.y}, e.rect.max} : e.rect;
    drawCentredText(dl, box, b.label, size, color, scale);
}

void drawDropdownBox(ImDrawList& dl, const Element& e, const Dropdown& d, float scale) {
    if (!e.object->get<Image>()) {
        dl.AddRectFilled(e.rect.min, e.rect.max, toU32(kButtonFace), rounding(e, scale));
        dl.AddRect(e.rect.min, e.rect.max, toU32(kButtonBorder), rounding(e, scale), 0, kBorderThickness * scale);
    }
    const float arrow = kDropdownArrowSize * scale;
    const float pad = kDropdownPadding * scale;
    const ImVec2 tip{e.rect.max.x - pad - arrow / 2, e.rect.center().y + arrow / 3};
    dl.AddTriangleFilled({tip.x - arrow / 2, tip.y - arrow * 2 / 3}, {tip.x + arrow / 2, tip.y - arrow * 2 / 3}, tip,
                         toU32(kButtonBorder));
    const int v = d.value();
    if (v < 0 || v >= static_cast<int>(d.options.size())) return;
    const PixelRect textBox{e.rect.min, {e.rect.max.x - 2 * pad - arrow, e.rect.max.y}};
    const float size = std::min(kButtonLabelSize * scale, e.rect.height() * kButtonLabelMaxShare);
    drawCentredText(dl, textBox, d.options[static_cast<std::size_t>(v)], size, kButtonLabel, scale);
}

bool isHorizontal(const PixelRect& r) { return r.width() >= r.height(); }
float trackLength(const PixelRect& r) { return isHorizontal(r) ? r.width() : r.height(); }

float handleLength(const PixelRect& track, const Scrollbar& s, float scale) {
    return std::clamp(s.size * trackLength(track), kScrollbarMinHandle * scale, trackLength(track));
}

// Where the handle starts, in pixels along the track from its start (left,
// or bottom for a vertical bar, as values grow upwards there).
float handleStart(const PixelRect& track, const Scrollbar& s, float scale) {
    return s.value() * (trackLength(track) - handleLength(track, s, scale));
}

float alongTrack(const PixelRect& track, ImVec2 p) {
    return isHorizontal(track) ? p.x - track.min.x : track.max.y - p.y;
}

PixelRect handleRect(const PixelRect& track, const Scrollbar& s, float scale) {
    const float start = handleStart(track, s, scale);
    const float end = start + handleLength(track, s, scale);
    if (isHorizontal(track)) return {{track.min.x + start, track.min.y}, {track.min.x + end, track.max.y}};
    return {{track.min.x, track.max.y - end}, {track.max.x, track.max.y - start}};
}

void drawScrollbar(ImDrawList& dl, const Element& e, const Scrollbar& s, float scale) {
    const float round = std::min(e.rect.width(), e.rect.height()) / 2;
    dl.AddRectFilled(e.rect.min, e.rect.max, toU32(kTrack), round);
    const PixelRect h = handleRect(e.rect, s, scale);
    dl.AddRectFilled(h.min, h.max, toU32(kHandle), round);
}

// A live element shows how it would take the pointer; one fading away does not.
void drawElement(ImDrawList& dl, const Element& e, bool hovered, float scale, PictureTextures& textures,
                 bool live = true) {
    const Object& o = *e.object;
    if (const Image* img = o.get<Image>()) drawImage(dl, e, *img, scale, textures);
    if (const Dropdown* d = o.get<Dropdown>()) drawDropdownBox(dl, e, *d, scale);
    if (const Scrollbar* s = o.get<Scrollbar>()) drawScrollbar(dl, e, *s, scale);
    if (const Text* t = o.get<Text>())
        drawCentredText(dl, e.rect, t->text, theme::typeSize(t->fontSize) * scale, toVec4(t->color), scale);
    if (const Button* b = o.get<Button>()) {
        if (live) drawButtonState(dl, e, *b, hovered, scale);
        drawButtonLabel(dl, e, *b, scale);
    }
}

bool holds(const Object& holder, const Object& o) {
    for (const Object* p = o.parent(); p; p = p->parent())
        if (p == &holder) return true;
    return false;
}

// A whole-window screen that veils what is under it and gathers its texts
// and buttons in the middle: a card of the theme behind them.
void drawCard(ImDrawList& dl, const std::vector<Element>& elements, std::size_t screen, float w, float h, float scale) {
    const Element& s = elements[screen];
    const Image* img = s.object->get<Image>();
    if (!s.fillsScreen || !img || img->sprite != Image::kPanelSprite || img->color.a >= 1) return;
    PixelRect box{{w, h}, {0, 0}};
    bool any = false;
    for (std::size_t i = screen + 1; i < elements.size(); ++i) {
        const Object& o = *elements[i].object;
        if (!holds(*s.object, o)) continue;
        if (elements[i].fillsScreen) return;
        if (!o.get<Text>() && !o.get<Button>()) continue;
        box.min = {std::min(box.min.x, elements[i].rect.min.x), std::min(box.min.y, elements[i].rect.min.y)};
        box.max = {std::max(box.max.x, elements[i].rect.max.x), std::max(box.max.y, elements[i].rect.max.y)};
        any = true;
    }
    if (!any || box.width() > w * kCardMaxWidthShare || box.height() > h * kCardMaxHeightShare) return;
    const float pad = theme::kCardPadding * scale;
    const Element card{s.object, {{box.min.x - pad, box.min.y - pad}, {box.max.x + pad, box.max.y + pad}}, false};
    drawPanel(dl, card, theme::kCard, kCornerRounding * scale, scale);
}

// ---- Dropdown lists -------------------------------------------------------

constexpr const char* kOptionsPopup = "options";

void openOptions(Dropdown& d) {
    ImGui::PushID(&d);
    ImGui::OpenPopup(kOptionsPopup);
    ImGui::PopID();
}

// The list of an open dropdown, just under its box; choosing closes it.
void drawOptions(Dropdown& d, const PixelRect& box, float scale) {
    ImGui::PushID(&d);
    ImGui::SetNextWindowPos({box.min.x, box.max.y});
    ImGui::SetNextWindowSize({box.width(), 0});
    if (ImGui::BeginPopup(kOptionsPopup)) {
        ImGui::SetWindowFontScale(scale);
        for (std::size_t i = 0; i < d.options.size(); ++i) {
            const int index = static_cast<int>(i);
            if (ImGui::Selectable(d.options[i].c_str(), index == d.value())) d.setValue(index);
        }
        ImGui::EndPopup();
    }
    ImGui::PopID();
}

// ---- Pointer --------------------------------------------------------------

void startScrollDrag(Scrollbar& s, const PixelRect& track, ImVec2 pointer, float scale) {
    const float along = alongTrack(track, pointer);
    const float start = handleStart(track, s, scale);
    const float length = handleLength(track, s, scale);
    const bool onHandle = along >= start && along <= start + length;
    // Taken off the handle, the handle jumps so its middle is under the pointer.
    gScrollDrag = {Ref<Component>(s), onHandle ? along - start : length / 2};
}

void followScrollDrag(const std::vector<Element>& elements, ImVec2 pointer, float scale) {
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) gScrollDrag = {};
    Component* c = gScrollDrag.bar.get();
    if (!c) return;
    const auto it = std::find_if(elements.begin(), elements.end(),
                                 [c](const Element& e) { return e.object->get<Scrollbar>() == c; });
    if (it == elements.end()) {  // the bar left the screen
        gScrollDrag = {};
        return;
    }
    auto& s = static_cast<Scrollbar&>(*c);
    const float room = trackLength(it->rect) - handleLength(it->rect, s, scale);
    if (room <= 0) return;
    s.setValue((alongTrack(it->rect, pointer) - gScrollDrag.grab) / room);
}

// A click goes to the topmost target under the pointer, once, after the
// frame is drawn: pressing may switch panels, which must not happen while
// the element list is in use.
void handleClick(const Element* target, ImVec2 pointer, float scale) {
    if (!target) return;
    Object& o = *target->object;
    if (Button* b = o.get<Button>()) {
        if (b->pressable()) b->press();
    } else if (Dropdown* d = o.get<Dropdown>()) {
        openOptions(*d);
    } else if (Scrollbar* s = o.get<Scrollbar>()) {
        startScrollDrag(*s, target->rect, pointer, scale);
    }
}

// What the pointer holds down this frame: the button under it while the
// mouse (or a finger) is down, and the scroll bar being dragged.
void markHeld(const std::vector<Element>& elements, int top, bool pointerFree) {
    const bool down = pointerFree && ImGui::IsMouseDown(ImGuiMouseButton_Left);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Object& o = *elements[i].object;
        if (Button* b = o.get<Button>()) b->held = down && static_cast<int>(i) == top && b->pressable();
        if (Scrollbar* s = o.get<Scrollbar>()) s->held = gScrollDrag.bar.get() == s;
    }
}

constexpr ImGuiWindowFlags kScreenWindowFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoMove;

}  // namespace

void ScreenDrawer::draw(Runtime& runtime, int width, int height) {
    setUpStyleOnce();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    runtime.device().viewWidth = width;
    runtime.device().viewHeight = height;

    // A window that takes no input of its own: it only gives the screens a
    // draw list under any other ImGui window and a place for popups.
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({w, h});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin("##BusRunScreens", nullptr, kScreenWindowFlags);
    ImGui::PopStyleVar(2);

    // Sizes scale evenly so nothing is distorted; anchors follow the real
    // window, so a wider window keeps corner buttons in its corners.
    const ScreenLayout layout(runtime, w, h);
    const float scale = layout.scale();
    const std::vector<Element> elements = elementsOf(layout);
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // Another ImGui window (or an open dropdown list) has the pointer.
    const bool pointerFree = !ImGui::GetIO().WantCaptureMouse;
    const int top = pointerFree ? layout.topmostTarget(pointer.x, pointer.y) : -1;

    ImDrawList& dl = *ImGui::GetWindowDrawList();
    mapRoutes_.draw(dl, runtime, w, h, scale);
    transitions_.begin(layout, ImGui::GetTime());
    const std::vector<std::size_t> veils = layout.layerStarts();
    std::size_t nextVeil = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // An open popup dims everything drawn before it.
        while (nextVeil < veils.size() && veils[nextVeil] == i) {
            const float dim = layout.layerDim(layout.elements()[i].layer) * transitions_.progress(i);
            dl.AddRectFilled({0, 0}, {w, h}, toU32({0, 0, 0, dim}));
            ++nextVeil;
        }
        const int from = dl.VtxBuffer.Size;
        drawElement(dl, elements[i], static_cast<int>(i) == top, scale, textures_);
        drawCard(dl, elements, i, w, h, scale);
        transitions_.apply(dl, from, i, scale);
    }
    for (const ScreenTransitions::Ghost& g : transitions_.ghosts()) {
        Object* o = g.object.get();
        if (!o) continue;
        const int from = dl.VtxBuffer.Size;
        drawElement(dl, {o, pixels(g.rect), g.fillsScreen}, false, scale, textures_, false);
        transitions_.applyGhost(dl, from, g);
    }
    for (const Element& e : elements)
        if (Dropdown* d = e.object->get<Dropdown>()) drawOptions(*d, e.rect, scale);

    followScrollDrag(elements, pointer, scale);
    markHeld(elements, top, pointerFree);
    if (pointerFree && ImGui::IsMouseClicked(ImGuiMouseButton_Left))
        handleClick(top >= 0 ? &elements[static_cast<std::size_t>(top)] : nullptr, pointer, scale);
    ImGui::End();
    textures_.sweep();
}

}  // namespace busrun
