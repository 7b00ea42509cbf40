/*
 * Answers whether the current live-ops event is running and draws the points it gives. The remote
 * config supplies the event's name and the event list; when a list arrives, the point range and
 * dates of the named event are read, so the name has to be known first. Date questions compare the
 * local clock with the stored dates, while the started and ended flags are kept in the settings
 * under keys made from the event's name. The drawn points are held in memory until they are reset.
 */
#include "modes/LiveOpsEventsManager.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "platform/LongLived.h"
#include "platform/Runtime.h"
#include "services/RemoteConfigInitial.h"
#include "state/SavedKeys.h"

namespace busrun {
namespace {

constexpr const char* kReadWarning = "Failed to retrieve value from: ";
constexpr char kDateSeparator = '/';
constexpr char kDateDash = '-';
// "dd/MM/yyyy"
constexpr std::size_t kDateLength = 10;
// Positions of the first digit of the month and of the year; each separator sits one place before.
constexpr std::size_t kMonthAt = 3;
constexpr std::size_t kYearAt = 6;

// The caller must make sure that from + count stays within the text, as it is not checked here.
// "07" gives 7; a sign, a space or a letter gives nothing.
std::optional<int> digits(const std::string& text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The whole text has to be the number: "12" gives 12, while "12a", " 12", "+12", empty text and
// values beyond int give nothing.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end) return std::nullopt;
    return value;
}

// A uniform whole number from lo to hi, both included, for any two ints.
int drawInclusive(Random& random, int lo, int hi) {
    // The generator leaves the upper end out, so 5 to 10 is drawn as range(5, 11).
    if (hi < INT_MAX) return random.range(lo, hi + 1);
    // Here hi + 1 would overflow, so the range is drawn one lower and the result moved up: 1 to
    // INT_MAX becomes range(0, INT_MAX) plus 1.
    if (lo > INT_MIN) return random.range(lo - 1, hi) + 1;
    // The whole int range: its last value is the one left out.
    return random.range(lo, hi);
}

}  // namespace

void LiveOpsEventsManager::awake() { keepFirst(instance, *this); }

void LiveOpsEventsManager::onDestroy() {
    if (!instance.is(this)) return;
    // Both listeners capture this, so they are dropped before the manager goes away. A surplus
    // copy returned above and never subscribed, because start() stops for it as well.
    nameListener_.reset();
    dataListener_.reset();
    instance.reset();
}

void LiveOpsEventsManager::start() {
    if (!instance.is(this)) return;
    if (RemoteConfigInitial* remote = RemoteConfigInitial::Instance.get()) {
        Ref<RemoteConfigInitial> config(remote);
        // The name is subscribed ahead of the list, since SetLiveOpsEventsData reads range and
        // dates only for an event already named. The config is held as a Ref and tested when the
        // fetch completes, as it may be gone by then.
        nameListener_ = remote->FetchCompleated.subscribe([this, config] {
            if (m_Debug) currentEvent = kDebugEvent;
            else if (config) currentEvent = config->CurrentLiveOpsEventName();
        });
        dataListener_ = remote->FetchCompleated.subscribe([this, config] {
            if (config) SetLiveOpsEventsData(config->LiveOpsEventData());
        });
    }
    runtime().settings().setInt(keys::FirstSesion, 1);
}

void LiveOpsEventsManager::log(const std::string& line) const { runtime().log().line(line); }

// Looked up again on every call. The result points into the stored list, so it must not be kept
// across SetLiveOpsEventsData, which replaces that list.
const LiveOpsEvent* LiveOpsEventsManager::GetCurrentCampain() const {
    if (currentEvent.empty() || !hasList_) return nullptr;
    return liveOpsEventsData.find(currentEvent);
}

std::optional<DateTime> LiveOpsEventsManager::ReadEventDate(const std::string& text) {
    // The length is tested first, which makes the fixed positions read here and in digits() valid.
    if (text.size() != kDateLength || text[kMonthAt - 1] != kDateSeparator || text[kYearAt - 1] != kDateSeparator)
        return std::nullopt;
    const auto day = digits(text, 0, 2);
    const auto month = digits(text, kMonthAt, 2);
    const auto year = digits(text, kYearAt, 4);
    if (!day || !month || !year) return std::nullopt;
    const DateTime midnight = DateTime::fromCivil(*year, *month, *day);
    // Converting back catches dates that do not exist: 31/02/2024 cannot return as the same day,
    // month and year, so it is refused.
    const DateTime::Civil back = midnight.civil();
    if (back.year != *year || back.month != *month || back.day != *day) return std::nullopt;
    return midnight;
}

// The date counts as past from just after its own midnight, not at the end of the day. A start
// date of 10/05/2024 therefore opens the event early on the 10th, and an end date of 10/05/2024
// closes it then, leaving the 9th as the last full day.
bool LiveOpsEventsManager::isPast(const std::string& date, bool unreadable) const {
    const auto midnight = ReadEventDate(date);
    if (!midnight) return unreadable;
    return runtime().clock().localNow() > *midnight;
}

bool LiveOpsEventsManager::ShouldEventBegin() const {
    const LiveOpsEvent* event = GetCurrentCampain();
    if (!event || event->Event_start_date.empty()) return false;
    // A start date that cannot be read never begins.
    return isPast(event->Event_start_date, false);
}

bool LiveOpsEventsManager::DidEventEnd() const {
    const LiveOpsEvent* event = GetCurrentCampain();
    // No current event counts as ended, whereas an event with an empty end date never ends.
    if (!event) return true;
    if (event->Event_end_date.empty()) return false;
    // An end date that cannot be read closes the event rather than leaving
    // it open for ever.
    return isPast(event->Event_end_date, true);
}

// This and endedKey() use the current event without a null test, so callers check
// GetCurrentCampain() first.
std::string LiveOpsEventsManager::startedKey() const { return keys::eventStarted(GetCurrentCampain()->Actual_event); }
std::string LiveOpsEventsManager::endedKey() const { return keys::eventEnded(GetCurrentCampain()->Actual_event); }
int LiveOpsEventsManager::savedFlag(const std::string& key) const { return runtime().settings().getInt(key, 0); }

bool LiveOpsEventsManager::EventHasStarted() const { return GetCurrentCampain() && savedFlag(startedKey()) == 1; }
bool LiveOpsEventsManager::EventHasEnded() const { return GetCurrentCampain() && savedFlag(endedKey()) == 1; }

// Saves the started flag once per event name; no window is opened here.
void LiveOpsEventsManager::ShowStartedPopup() {
    if (!GetCurrentCampain() || savedFlag(startedKey()) == 1) return;
    runtime().settings().setInt(startedKey(), 1);
}

// Does not ask whether the event ever started: an event without the started flag is marked ended
// too. The controller makes that check before it calls.
void LiveOpsEventsManager::EndEvent() {
    if (!GetCurrentCampain()) return;
    if (savedFlag(startedKey()) == 1 && savedFlag(endedKey()) == 1) return;
    runtime().settings().setInt(endedKey(), 1);
}

void LiveOpsEventsManager::CollectEvent() {
    // A range written the wrong way round draws from between its two ends.
    const int lo = std::min(m_MinValue, m_MaxValue);
    const int hi = std::max(m_MinValue, m_MaxValue);
    // Kept in 64 bits because the debug factor can carry the product past int; the clamp then
    // brings it back into range.
    long long points = drawInclusive(runtime().random(), lo, hi);
    if (m_Debug) points *= kDebugPointsFactor;
    points_ = static_cast<int>(std::clamp<long long>(points, INT_MIN, INT_MAX));
    isEventCollect_ = true;
}

void LiveOpsEventsManager::ResetResult() {
    points_ = 0;
    isEventCollect_ = false;
}

void LiveOpsEventsManager::SetLiveOpsEventsData(const std::string& eventsData) {
    LiveOpsEventsData::Read read = LiveOpsEventsData::parse(eventsData);
    // A refused document changes nothing, so an earlier list and its point range stay in use.
    if (!read.data) {
        log("LiveOpsEventsManager: the event list is ignored: " + read.error);
        return;
    }
    liveOpsEventsData = std::move(*read.data);
    hasList_ = true;
    if (currentEvent.empty()) return;
    // Walks the list itself because ReadData edits the event in place and find() returns a const
    // pointer. Stopping at the first match picks the same event as find().
    for (LiveOpsEvent& event : liveOpsEventsData.Live_Ops_Event_Info) {
        if (event.Actual_event != currentEvent) continue;
        ReadData(event);
        return;
    }
}

void LiveOpsEventsManager::SetCurrentEventName(const std::string& currentEventName) {
    // In debug mode the given name is ignored and the debug event stays current.
    currentEvent = m_Debug ? kDebugEvent : currentEventName;
}

void LiveOpsEventsManager::ReadData(LiveOpsEvent& event) {
    // A value that is not a whole number is logged and leaves the previous bound standing; each
    // bound is judged separately.
    if (const auto min = wholeNumber(event.Event_currency_reward_value1)) m_MinValue = *min;
    else log(kReadWarning + event.Event_currency_reward_value1);
    if (const auto max = wholeNumber(event.Event_currency_reward_value2)) m_MaxValue = *max;
    else log(kReadWarning + event.Event_currency_reward_value2);
    // Set before the separators are replaced and the dates checked, so the debug dates go through
    // the same steps as the server's.
    if (m_Debug) {
        event.Event_start_date = kDebugStartDate;
        event.Event_end_date = kDebugEndDate;
    }
    // Dates may come with dashes: "05-03-2024" is stored as "05/03/2024", the only form
    // ReadEventDate accepts.
    std::replace(event.Event_start_date.begin(), event.Event_start_date.end(), kDateDash, kDateSeparator);
    std::replace(event.Event_end_date.begin(), event.Event_end_date.end(), kDateDash, kDateSeparator);
    // Said once here, not at every question the dates answer.
    for (const std::string* date : {&event.Event_start_date, &event.Event_end_date})
        if (!date->empty() && !ReadEventDate(*date))
            log("LiveOpsEventsManager: the event date \"" + *date + "\" is not dd/MM/yyyy");
}

nlohmann::json LiveOpsEventsManager::currentCampainJson() const {
    const LiveOpsEvent* event = GetCurrentCampain();
    // Returned as JSON null when there is no current event.
    if (!event) return nullptr;
    // A temporary list of one lets toJson() write the members, and the single entry is then taken
    // out again.
    LiveOpsEventsData one;
    one.Live_Ops_Event_Info.push_back(*event);
    return one.toJson()[LiveOpsEventsData::kListMember][0];
}

void LiveOpsEventsManager::describe(Describe<LiveOpsEventsManager>& d) {
    d.field("instance", &instance)
        .field("m_Debug", &LiveOpsEventsManager::m_Debug)
        .field("m_MinValue", &LiveOpsEventsManager::m_MinValue)
        .field("m_MaxValue", &LiveOpsEventsManager::m_MaxValue)
        .field("currentEvent", &LiveOpsEventsManager::currentEvent)
        .property("liveOpsEventsData", &LiveOpsEventsManager::eventsJson)
        .field("isEventActive", &LiveOpsEventsManager::isEventActive)
        .property("Points", &LiveOpsEventsManager::Points)
        .property("IsEventCollect", &LiveOpsEventsManager::IsEventCollect)
        .property("GetCurrentCampain", &LiveOpsEventsManager::currentCampainJson)
        .operation("ShouldEventBegin", &LiveOpsEventsManager::ShouldEventBegin)
        .operation("DidEventEnd", &LiveOpsEventsManager::DidEventEnd)
        .operation("EventHasStarted", &LiveOpsEventsManager::EventHasStarted)
        .operation("EventHasEnded", &LiveOpsEventsManager::EventHasEnded)
        .operation("ShowStartedPopup", &LiveOpsEventsManager::ShowStartedPopup)
        .operation("EndEvent", &LiveOpsEventsManager::EndEvent)
        .operation("CollectEvent", &LiveOpsEventsManager::CollectEvent)
        .operation("ResetResult", &LiveOpsEventsManager::ResetResult)
        .operation("SetLiveOpsEventsData", &LiveOpsEventsManager::SetLiveOpsEventsData)
        .operation("SetCurrentEventName", &LiveOpsEventsManager::SetCurrentEventName)
        .operation("SetPoints", &LiveOpsEventsManager::SetPoints)
        .operation("SetIsEventCollect", &LiveOpsEventsManager::SetIsEventCollect);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(LiveOpsEventsManager)
