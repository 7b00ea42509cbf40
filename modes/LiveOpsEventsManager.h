#pragma once
// The seasonal event as the server schedules it: a long-lived service (the
// first copy stays, a later one removes itself) that keeps the event list
// and the current event's name from the remote values for the whole run,
// and answers the event's questions: which event is current, whether it has
// begun or ended, whether this device has seen it start or end, and how many
// points the last finished event level earned.

#include <optional>
#include <string>

#include "modes/LiveOpsEvent.h"
#include "modes/LiveOpsEventsData.h"
#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class LiveOpsEventsManager : public Behaviour<LiveOpsEventsManager> {
public:
    static constexpr const char* kClassName = "LiveOpsEventsManager";
    // The event the test switch always makes current, and its dates.
    static constexpr const char* kDebugEvent = "Christmas";
    static constexpr const char* kDebugStartDate = "15/05/2023";
    static constexpr const char* kDebugEndDate = "20/06/2023";
    static constexpr int kDebugPointsFactor = 10;

    static inline Ref<LiveOpsEventsManager> instance;

    // The test switch: on unless the scene turns it off.
    bool m_Debug = true;
    int m_MinValue = 0;
    int m_MaxValue = 0;
    std::string currentEvent;
    LiveOpsEventsData liveOpsEventsData;
    bool isEventActive = false;

    int Points() const { return points_; }
    void SetPoints(int points) { points_ = points; }
    bool IsEventCollect() const { return isEventCollect_; }
    void SetIsEventCollect(bool collect) { isEventCollect_ = collect; }

    // The first event of the list named currentEvent; nullptr for none.
    const LiveOpsEvent* GetCurrentCampain() const;
    bool ShouldEventBegin() const;
    bool DidEventEnd() const;
    bool EventHasStarted() const;
    bool EventHasEnded() const;
    void ShowStartedPopup();
    void EndEvent();
    void CollectEvent();
    void ResetResult();
    void SetLiveOpsEventsData(const std::string& eventsData);
    void SetCurrentEventName(const std::string& currentEventName);

    // An event date, "dd/MM/yyyy", as the local midnight that begins it;
    // nullopt for text of any other form or an impossible date.
    static std::optional<DateTime> ReadEventDate(const std::string& text);

    void awake() override;
    void start() override;
    void onDestroy() override;
    unsigned framePhases() const override { return 0; }

    static void describe(Describe<LiveOpsEventsManager>& d);

private:
    void ReadData(LiveOpsEvent& event);
    // Local now is past the midnight that begins the date; a date that
    // cannot be read answers unreadable.
    bool isPast(const std::string& date, bool unreadable) const;
    std::string startedKey() const;
    std::string endedKey() const;
    int savedFlag(const std::string& key) const;
    nlohmann::json eventsJson() const { return liveOpsEventsData.toJson(); }
    nlohmann::json currentCampainJson() const;
    void log(const std::string& line) const;

    int points_ = 0;
    bool isEventCollect_ = false;
    bool hasList_ = false;
    Subscription nameListener_;
    Subscription dataListener_;
};

}  // namespace busrun
