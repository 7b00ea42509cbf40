/*
 * Answers the console's HTTP calls on top of the shared ServerContext. install binds each path to
 * a handler, which reads the request, refuses input that does not fit with a status and usually
 * the field at fault, and otherwise answers JSON. The handlers keep no state between calls:
 * values, history, messages and event counts come from the store, pictures from the picture
 * folder, open streams from the hub. A new value is checked before it is stored, whereas stored
 * documents that cannot be used are read as empty lists. A push is stored first and then sent, in
 * the event form DeviceCalls defines.
 */
#include "server/AdminCalls.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "server/DeviceCalls.h"
#include "server/HttpAnswers.h"
#include "server/UtcTime.h"

namespace busrun::liveops {
namespace {

using Json = nlohmann::json;
using http::textMember;
constexpr std::int64_t kSecondsPerDay = 86400;

// A campaign or event document's list, as stored; [] when unreadable.
Json listOf(const std::optional<std::string>& text, const char* member) {
    // A value that was never set counts as an empty list, so callers can loop over the result
    // without a check of their own.
    if (!text) return Json::array();
    const Json document = ValueValidator::readDocument(*text, ValueValidator::kMaxValueBytes);
    // The order matters: contains needs an object to look in, and reading a missing key of a const
    // document with [] is undefined in nlohmann::json.
    if (!document.is_object() || !document.contains(member) || !document[member].is_array()) return Json::array();
    return document[member];
}

// Flattens an entry so that each member is text: 3 becomes "3", true becomes "true", and a nested
// object becomes its JSON. An entry that is no object gives {} and is not dropped, so a campaign
// list keeps its length and order.
Json textsOnly(const Json& entry) {
    Json record = Json::object();
    if (!entry.is_object()) return record;
    for (const auto& [k, v] : entry.items()) record[k] = v.is_string() ? v.get<std::string>() : v.dump();
    return record;
}

}  // namespace

const char* AdminCalls::eventState(const std::string& start, const std::string& end, std::int64_t now) {
    // The game: an event begins once its start day's midnight has passed
    // (never, when the start cannot be read) and ends once its end day's
    // midnight has passed (at once, when the end cannot be read).
    const auto from = utc::readGameDate(start);
    // Both bounds are strict. With a start at 1000 and an end at 2000, 1000 is still planned, 1001
    // and 2000 are running and 2001 is past. The start is tested first, so an event whose end lies
    // before its start is still planned until the start has passed.
    if (!from || now <= *from) return "planned";
    const auto to = utc::readGameDate(end);
    if (!to || now > *to) return "past";
    return "running";
}

// The handlers capture this, so this object and its context must outlive the server's use of them.
// In the patterns [^/]+ takes exactly one path segment, which becomes matches[1]; a path ending in
// /history therefore cannot be taken for a key.
void AdminCalls::install(httplib::Server& server) {
    server.Get("/admin/whoami", [](const httplib::Request&, httplib::Response& r) { http::answer(r, {{"ok", true}}); });
    server.Get("/admin/values", [this](const httplib::Request&, httplib::Response& r) { values(r); });
    server.Get(R"(/admin/values/([^/]+)/history)", [this](const httplib::Request& q, httplib::Response& r) { history(q, r); });
    server.Put(R"(/admin/values/([^/]+))", [this](const httplib::Request& q, httplib::Response& r) { putValue(q, r); });
    server.Delete(R"(/admin/values/([^/]+))", [this](const httplib::Request& q, httplib::Response& r) { deleteValue(q, r); });
    server.Get("/admin/calendar", [this](const httplib::Request& q, httplib::Response& r) { calendar(q, r); });
    server.Get("/admin/campaigns", [this](const httplib::Request&, httplib::Response& r) { campaigns(r); });
    server.Get("/admin/pictures", [this](const httplib::Request&, httplib::Response& r) { pictures(r); });
    server.Get("/admin/store", [this](const httplib::Request&, httplib::Response& r) { store(r); });
    server.Put(R"(/admin/pictures/([^/]+))", [this](const httplib::Request& q, httplib::Response& r) { putPicture(q, r); });
    server.Post("/admin/push", [this](const httplib::Request& q, httplib::Response& r) { push(q, r); });
    server.Get("/admin/stats/events", [this](const httplib::Request& q, httplib::Response& r) { eventStats(q, r); });
    server.Get("/admin/stats/funnel", [this](const httplib::Request&, httplib::Response& r) { funnel(r); });
}

void AdminCalls::values(httplib::Response& r) {
    Json all = Json::object();
    for (const auto& [key, v] : c_.store.values()) all[key] = {{"value", v.value}, {"updated", v.updated}};
    http::answer(r, {{"values", all}});
}

void AdminCalls::putValue(const httplib::Request& q, httplib::Response& r) {
    const std::string key = q.matches[1];
    if (!ValueValidator::isKey(key)) return http::refuse(r, 400, "a key is 1 to 128 letters, digits, '_', '-' or '.'", "key");
    // objectBody is given the response as well, so when it yields nothing the handler just returns
    // and adds no answer of its own. push and the device calls do the same.
    const auto body = http::objectBody(q, r, ServerOptions::kMaxValueBody);
    if (!body) return;
    const auto value = body->find("value");
    // An explicit null is treated like a missing value; otherwise dump would turn it into the text
    // "null" and that would go on to be stored.
    if (value == body->end() || value->is_null()) return http::refuse(r, 400, "the body needs a value", "value");
    // The protocol carries text; a document given as JSON is kept as its text.
    const std::string text = value->is_string() ? value->get<std::string>() : value->dump();
    // The check sees the same text that is stored, after the conversion above. The number 5 and
    // the string "5" both arrive here as 5.
    if (const ValueCheck check = c_.validator.check(key, text); !check.ok()) return http::refuse(r, 400, check.error, check.field);
    c_.store.setValue(key, text, utc::iso(utc::now()));
    std::cout << "value " << key << " saved (" << text.size() << " bytes)" << std::endl;
    http::answer(r, {{"ok", true}});
}

void AdminCalls::deleteValue(const httplib::Request& q, httplib::Response& r) {
    const std::string key = q.matches[1];
    // The result of removeValue decides the answer, so deleting a key that holds no value is a 404
    // and not a silent success.
    if (!c_.store.removeValue(key, utc::iso(utc::now()))) return http::refuse(r, 404, "no value has that key", "key");
    http::answer(r, {{"ok", true}});
}

void AdminCalls::history(const httplib::Request& q, httplib::Response& r) {
    Json list = Json::array();
    // An entry without a value is sent as null, which keeps it apart from an entry whose value was
    // an empty text.
    for (const auto& h : c_.store.history(q.matches[1]))
        list.push_back({{"value", h.value ? Json(*h.value) : Json(nullptr)}, {"at", h.at}});
    http::answer(r, {{"history", list}});
}

void AdminCalls::calendar(const httplib::Request& q, httplib::Response& r) {
    std::int64_t now = utc::now();
    // The caller may ask for the calendar as of another moment; without the parameter the server's
    // clock counts. An unreadable time is refused, so it never falls back to the present
    // unnoticed.
    if (q.has_param("now")) {
        const auto given = utc::readIso(q.get_param_value("now"));
        if (!given) return http::refuse(r, 400, "now is YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS", "now");
        now = *given;
    }
    const std::string current = c_.store.value(ValueValidator::kEventName).value_or("");
    Json events = Json::array();
    for (const Json& e : listOf(c_.store.value(ValueValidator::kEventDocument), ValueValidator::kEventList)) {
        if (!e.is_object()) continue;
        const std::string name = textMember(e, "Actual_event"), start = textMember(e, "Event_start_date"), end = textMember(e, "Event_end_date");
        // The state is worked out from the dates as stored, and slashed changes only what is
        // shown. The test for an empty name matters because current is "" when no event is set,
        // and nameless entries would otherwise all be marked current.
        events.push_back({{"name", name},
                          {"title", textMember(e, "Event_title")},
                          {"start", utc::slashed(start)},
                          {"end", utc::slashed(end)},
                          {"state", eventState(start, end, now)},
                          {"current", !name.empty() && name == current}});
    }
    http::answer(r, {{"events", events}});
}

void AdminCalls::campaigns(httplib::Response& r) {
    Json popup = Json::array(), icon = Json::array();
    for (const Json& c : listOf(c_.store.value(ValueValidator::kPopupCampaigns), ValueValidator::kPopupList)) popup.push_back(textsOnly(c));
    for (const Json& c : listOf(c_.store.value(ValueValidator::kIconCampaigns), ValueValidator::kIconList)) icon.push_back(textsOnly(c));
    http::answer(r, {{"popup", popup},
                     {"icon", icon},
                     {"current_popup", c_.store.value(ValueValidator::kCurrentPopup).value_or("")},
                     {"current_icon", c_.store.value(ValueValidator::kCurrentIcon).value_or("")}});
}

void AdminCalls::pictures(httplib::Response& r) {
    Json list = Json::array();
    for (const std::string& name : c_.pictures.names()) list.push_back({{"name", name}, {"url", "/pictures/" + name}});
    http::answer(r, {{"pictures", list}});
}

void AdminCalls::store(httplib::Response& r) {
    Json buses = Json::array();
    // The bus names come from the validator, the same object putValue checks new values with, and
    // not from the store.
    for (const std::string& name : c_.validator.busNames()) buses.push_back({{"name", name}});
    http::answer(r, {{"buses", buses}});
}

void AdminCalls::putPicture(const httplib::Request& q, httplib::Response& r) {
    const std::string name = q.matches[1];
    // The size is tested before the folder sees the data, so an oversized body gets its own
    // status, 413.
    if (q.body.size() > ServerOptions::kMaxPictureBody) return http::refuse(r, 413, "a picture is at most 8 MB");
    // store returns the reason for a refusal, and an empty text means the picture was kept. The
    // field to blame is found afterwards: a bad name is blamed first, and anything else falls on
    // the body.
    if (const std::string why = c_.pictures.store(name, q.body); !why.empty())
        return http::refuse(r, 400, why, PictureFolder::isName(name) ? "body" : "name");
    std::cout << "picture " << name << " saved (" << q.body.size() << " bytes)" << std::endl;
    http::answer(r, {{"ok", true}, {"url", "/pictures/" + name}});
}

void AdminCalls::push(const httplib::Request& q, httplib::Response& r) {
    const auto body = http::objectBody(q, r, ServerOptions::kMaxValueBody);
    if (!body) return;
    const std::string topic = textMember(*body, "topic");
    // The limit is the one subscribe applies, so a push cannot name a topic too long for a device
    // to have joined.
    if (topic.empty() || topic.size() > DeviceCalls::kMaxTopic) return http::refuse(r, 400, "a push needs a topic", "topic");
    for (const char* member : {"title", "body", "link"})
        if (body->contains(member) && !(*body)[member].is_string()) return http::refuse(r, 400, "this member is text", member);
    Json data = Json::object();
    if (body->contains("data")) {
        const Json& given = (*body)["data"];
        if (!given.is_object()) return http::refuse(r, 400, "data is an object of texts", "data");
        // Data values reach the game as text: {"level": 3} is sent as {"level": "3"}, and nested
        // values as their JSON.
        for (const auto& [k, v] : given.items()) data[k] = v.is_string() ? v.get<std::string>() : v.dump();
    }
    const std::string title = textMember(*body, "title"), text = textMember(*body, "body"), link = textMember(*body, "link");
    const std::string at = utc::iso(utc::now());
    Json message = {{"from", "/topics/" + topic}};
    // The notification part is left out when title and text are both empty, which leaves a message
    // that carries only its link or data.
    if (!title.empty() || !text.empty()) message["notification"] = {{"title", title}, {"body", text}, {"channelId", "default"}};
    if (!link.empty()) message["link"] = link;
    if (!data.empty()) message["data"] = data;
    const std::string messageId = OperatorToken::randomHex(8);
    message["messageId"] = "m-" + messageId;
    // Storing comes before sending because the stored id is needed as the event's id. A game that
    // reconnects names the last id it had, and DeviceCalls resends later messages from the store,
    // so a push that reaches no stream now can still be delivered.
    const std::int64_t id = c_.store.addMessage(topic, message.dump(), at);
    const int reached = c_.hub.send(c_.store.tokensOf(topic), DeviceCalls::streamEvent(id, message.dump()));
    std::cout << "push to " << topic << " reached " << reached << " stream(s)" << std::endl;
    http::answer(r, {{"reached", reached}, {"id", std::to_string(id)}});
}

void AdminCalls::eventStats(const httplib::Request& q, httplib::Response& r) {
    int days = kDefaultStatsDays;
    if (q.has_param("days")) {
        const std::string given = q.get_param_value("days");
        const auto [p, ec] = std::from_chars(given.data(), given.data() + given.size(), days);
        // from_chars alone would accept "7d" as 7, so the end pointer must also be at the end of
        // the text. Empty, signed with + or overflowing input fails through ec.
        if (ec != std::errc() || p != given.data() + given.size() || days < 1 || days > kMaxStatsDays)
            return http::refuse(r, 400, "days is a whole number from 1 to 3660", "days");
    }
    // Today is one of the days asked for, hence days - 1: 1 gives today, and 30 goes back 29 days.
    const std::string firstDay = utc::day(utc::now() - (days - 1) * kSecondsPerDay);
    Json byName = Json::array(), byDay = Json::array();
    for (const auto& c : c_.store.eventsByName(firstDay)) byName.push_back({{"name", c.name}, {"count", c.count}});
    for (const auto& c : c_.store.eventsByDay(firstDay)) byDay.push_back({{"day", c.name}, {"count", c.count}});
    http::answer(r, {{"by_name", byName}, {"by_day", byDay}});
}

void AdminCalls::funnel(httplib::Response& r) {
    std::vector<std::pair<int, long long>> levels;
    const std::string prefix = kLevelEventPrefix;
    for (const auto& c : c_.store.devicesPerName(prefix)) {
        int level = 0;
        // Skipping the prefix by its length relies on devicesPerName returning only names that
        // begin with it.
        const char* first = c.name.data() + prefix.size();
        const char* last = c.name.data() + c.name.size();
        const auto [p, ec] = std::from_chars(first, last, level);
        // Only a whole positive number after the prefix counts: complete_level_12 gives level 12,
        // while complete_level_12_b and complete_level_0 are left out.
        if (ec == std::errc() && p == last && first != last && level > 0) levels.emplace_back(level, c.count);
    }
    // Sorting the parsed numbers puts level 2 before level 10, which the order of the names as
    // text would not.
    std::sort(levels.begin(), levels.end());
    Json list = Json::array();
    for (const auto& [level, players] : levels) list.push_back({{"level", level}, {"players", players}});
    http::answer(r, {{"levels", list}});
}

}  // namespace busrun::liveops
