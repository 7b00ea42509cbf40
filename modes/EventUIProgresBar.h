#pragma once
// The event's progress bar: the points so far as a fill across three prize
// steps. New points grow the fill over one second; once it has grown, each
// step the points have reached pays its prize, in step order.
//
// The fill bar grows from its left edge: its image is filled by the fill
// length, 0 to 1 of the bar.

#include <memory>
#include <vector>

#include "modes/EventUIBase.h"
#include "modes/Prize.h"
#include "modes/PrizeUIElement.h"
#include "platform/ui/Image.h"

namespace busrun {

class Tween;

class EventUIProgresBar : public Behaviour<EventUIProgresBar, EventUIBase> {
public:
    static constexpr const char* kClassName = "EventUIProgresBar";
    static constexpr int kSteps = 3;
    // The share of the bar each step's segment takes, and the fill just
    // below the last step (the last segment ends short of the full bar).
    static constexpr float kFirstSegment = 0.2f;
    static constexpr float kSecondSegment = 0.335f;
    static constexpr float kThirdSegment = 0.365f;
    static constexpr float kFull = 1.0f;
    static constexpr float kGrowSeconds = 1.0f;

    Event<> OnClickContinue;
    Event<int, Prize> OnPrizeRewarded;
    std::vector<int> m_EtapReward = std::vector<int>(kSteps, 0);
    bool m_RewardCompleted = false;
    int m_CurrentPoints = 0;
    int m_MaxPoints = 0;
    float m_CurrentLength = 0;
    Ref<Image> m_Fill;
    std::vector<Ref<PrizeUIElement>> m_StepPrezes = std::vector<Ref<PrizeUIElement>>(kSteps);
    Ref<Image> m_Image;

    // The fill length for points p with step thresholds s1, s2, s3, in
    // single precision. A step whose segment has no width (a threshold not
    // above the one before) counts as reached, so no threshold divides.
    static float FillLength(int p, int s1, int s2, int s3);

    void Initialize(int maxLengh, int currentPoints, int etap1, int etap2, int etap3, const std::vector<Prize>& prizes);
    void UpdatePoints(int points);
    std::vector<Prize> GetUnfinishedPrizes() const;
    void SetEventImage(std::shared_ptr<const Picture> image);
    void Continue();
    // A bar closed while it grows pays what its points reached first.
    void CloseWindow() override;

    unsigned framePhases() const override { return 0; }
    static void describe(Describe<EventUIProgresBar>& d);

private:
    float lengthFor(int points) const;
    int threshold(std::size_t step) const { return step < m_EtapReward.size() ? m_EtapReward[step] : 0; }
    void applyLength(float length);
    void payReachedSteps();
    Tween& tween();
    std::vector<std::string> unfinishedValues() const;
    float fillAmount() const;
    void updatePointsNumber(int points) { UpdatePoints(points); }
};

}  // namespace busrun
