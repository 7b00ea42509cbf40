/*
 * Turns event points into a fill length and pays the prize steps those points reach. Initialize
 * sets thresholds, points and prizes at once, without animation; UpdatePoints then adds points,
 * grows the fill from its present length and pays afterwards. The new total is stored before the
 * growth begins, so the payout depends on m_CurrentPoints and not on the drawn length. Initialize
 * has to come first, because the thresholds start at 0 and every step would count as reached.
 */
#include "modes/EventUIProgresBar.h"

#include <algorithm>
#include <climits>

#include "platform/Object.h"
#include "platform/Tween.h"

namespace busrun {

// Linear within each segment. With thresholds 100, 200 and 300, 150 points give 0.2 + 0.335 * 50 /
// 100 = 0.3675, and 250 give 0.535 + 0.365 * 50 / 100 = 0.7175. Just under 300 the fill nears 0.9,
// and at 300 it jumps to 1.
float EventUIProgresBar::FillLength(int p, int s1, int s2, int s3) {
    const float points = static_cast<float>(p);
    if (p >= s3) return kFull;
    if (p <= s1) {
        // Reached with zero or negative points and a first threshold of 0 or less, where the
        // division below could be by zero.
        if (s1 <= 0) return kFirstSegment;
        return kFirstSegment * points / static_cast<float>(s1);
    }
    // Past s1 and not past s2 means s2 > s1; past s2 and short of s3 means
    // s3 > s2: neither width below is zero.
    if (p <= s2)
        return kFirstSegment + kSecondSegment * (points - static_cast<float>(s1)) / (static_cast<float>(s2) - static_cast<float>(s1));
    return kFirstSegment + kSecondSegment +
           kThirdSegment * (points - static_cast<float>(s2)) / (static_cast<float>(s3) - static_cast<float>(s2));
}

float EventUIProgresBar::lengthFor(int points) const {
    return FillLength(points, threshold(0), threshold(1), threshold(2));
}

void EventUIProgresBar::applyLength(float length) {
    m_CurrentLength = length;
    if (Image* fill = m_Fill.get()) fill->setFillAmount(length);
}

void EventUIProgresBar::Initialize(int maxLengh, int currentPoints, int etap1, int etap2, int etap3,
                                   const std::vector<Prize>& prizes) {
    m_MaxPoints = maxLengh;
    m_EtapReward = {etap1, etap2, etap3};
    m_CurrentPoints = currentPoints;
    applyLength(lengthFor(currentPoints));
    for (std::size_t i = 0; i < prizes.size() && i < m_StepPrezes.size(); ++i)
        if (PrizeUIElement* step = m_StepPrezes[i].get()) step->SetPrize(prizes[i]);
    // Steps already reached on opening only lose their fade; OnPrizeRewarded is not raised for
    // them here.
    for (std::size_t i = 0; i < m_StepPrezes.size(); ++i)
        if (PrizeUIElement* step = m_StepPrezes[i].get(); step && currentPoints >= threshold(i)) step->SetFade(false);
}

Tween& EventUIProgresBar::tween() {
    if (Tween* t = object().get<Tween>()) return *t;
    return object().add<Tween>();
}

void EventUIProgresBar::UpdatePoints(int points) {
    // Added in 64 bits so the sum cannot overflow, then clamped: 2147483640 plus 10 is stored as
    // 2147483647.
    const long long total = static_cast<long long>(m_CurrentPoints) + points;
    m_CurrentPoints = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
    tween().play(m_CurrentLength, lengthFor(m_CurrentPoints), kGrowSeconds, [this](float length) { applyLength(length); },
                 [this] { payReachedSteps(); });
}

void EventUIProgresBar::payReachedSteps() {
    for (std::size_t i = 0; i < m_StepPrezes.size(); ++i) {
        PrizeUIElement* step = m_StepPrezes[i].get();
        if (!step || step->IsPrizeFinish()) continue;
        // Stops at the first unpaid step out of reach, so no later step is paid before it. With
        // thresholds 100, 200 and 300 and 250 points, steps 1 and 2 pay and the third ends the
        // loop.
        if (threshold(i) > m_CurrentPoints) return;
        m_RewardCompleted = true;
        step->SetFade(false);
        // Subscribers get the step counted from 1, not the list index.
        if (OnPrizeRewarded.hasSubscribers()) OnPrizeRewarded.raise(static_cast<int>(i) + 1, step->Prize());
    }
}

std::vector<Prize> EventUIProgresBar::GetUnfinishedPrizes() const {
    std::vector<Prize> prizes;
    for (const auto& ref : m_StepPrezes)
        if (const PrizeUIElement* step = ref.get(); step && !step->IsPrizeFinish()) prizes.push_back(step->Prize());
    return prizes;
}

std::vector<std::string> EventUIProgresBar::unfinishedValues() const {
    std::vector<std::string> values;
    for (const Prize& prize : GetUnfinishedPrizes()) values.push_back(prize.Value);
    return values;
}

void EventUIProgresBar::SetEventImage(std::shared_ptr<const Picture> image) {
    Image* shown = m_Image.get();
    if (!shown) return;
    // Without a picture the image turns fully transparent and keeps the picture it had.
    shown->color.a = image ? 1.0f : 0.0f;
    if (image) shown->picture = std::move(image);
}

void EventUIProgresBar::Continue() {
    if (OnClickContinue.hasSubscribers()) OnClickContinue.raise();
}

void EventUIProgresBar::CloseWindow() {
    if (Tween* t = object().get<Tween>()) t->finish();
    EventUIBase::CloseWindow();
}

float EventUIProgresBar::fillAmount() const {
    const Image* fill = m_Fill.get();
    return fill ? fill->fillAmount() : 0.0f;
}

void EventUIProgresBar::describe(Describe<EventUIProgresBar>& d) {
    describeScreen(d);
    d.field("m_EtapReward", &EventUIProgresBar::m_EtapReward)
        .field("m_RewardCompleted", &EventUIProgresBar::m_RewardCompleted)
        .field("m_CurrentPoints", &EventUIProgresBar::m_CurrentPoints)
        .field("m_MaxPoints", &EventUIProgresBar::m_MaxPoints)
        .field("m_CurrentLength", &EventUIProgresBar::m_CurrentLength)
        .field("m_Fill", &EventUIProgresBar::m_Fill)
        .field("m_StepPrezes", &EventUIProgresBar::m_StepPrezes)
        .field("m_Image", &EventUIProgresBar::m_Image)
        .property("GetUnfinishedPrizes", &EventUIProgresBar::unfinishedValues)
        .property("fillAmount", &EventUIProgresBar::fillAmount)
        .operation("UpdatePoints", &EventUIProgresBar::updatePointsNumber)
        .operation("Continue", &EventUIProgresBar::Continue);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(EventUIProgresBar)
