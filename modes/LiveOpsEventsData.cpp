/*
 * Converts the live-ops document between JSON text and a list of events. Reading refuses a bad
 * document as a whole and gives a reason, while a bad member only leaves its own field empty. Both
 * directions walk the same member table, so each field is read and written under one name.
 */
#include "modes/LiveOpsEventsData.h"

#include <exception>
#include <utility>

namespace busrun {
namespace {

using Json = nlohmann::json;

struct Member {
    const char* name;
    std::string LiveOpsEvent::*text;
};

// A field added to LiveOpsEvent needs a row here too; without it the field is neither read nor
// written.
constexpr Member kMembers[] = {
    {"Actual_event", &LiveOpsEvent::Actual_event},
    {"Event_start_date", &LiveOpsEvent::Event_start_date},
    {"Event_end_date", &LiveOpsEvent::Event_end_date},
    {"Event_step1_gold_reward", &LiveOpsEvent::Event_step1_gold_reward},
    {"Event_step2_gold_reward", &LiveOpsEvent::Event_step2_gold_reward},
    {"Event_step3_skin_reward", &LiveOpsEvent::Event_step3_skin_reward},
    {"Step_1_needed_currency_event", &LiveOpsEvent::Step_1_needed_currency_event},
    {"Step_2_needed_currency_event", &LiveOpsEvent::Step_2_needed_currency_event},
    {"Step_3_needed_currency_event", &LiveOpsEvent::Step_3_needed_currency_event},
    {"Event_title", &LiveOpsEvent::Event_title},
    {"Event_currency_reward_value1", &LiveOpsEvent::Event_currency_reward_value1},
    {"Event_currency_reward_value2", &LiveOpsEvent::Event_currency_reward_value2},
    {"Event_skin_img", &LiveOpsEvent::Event_skin_img},
};

LiveOpsEvent eventOf(const Json& object) {
    LiveOpsEvent event;
    // An entry that is not an object becomes an event with empty fields, so the list keeps its
    // length and order.
    if (!object.is_object()) return event;
    for (const Member& m : kMembers) {
        const auto it = object.find(m.name);
        if (it != object.end() && it->is_string()) event.*m.text = it->get<std::string>();
    }
    return event;
}

LiveOpsEventsData::Read failed(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

// A checked read: the size is bounded before parsing, the depth while
// parsing, and nothing the JSON library throws gets past it.
LiveOpsEventsData::Read LiveOpsEventsData::parse(const std::string& text) {
    if (text.size() > kMaxDocumentBytes) return failed("the document is over " + std::to_string(kMaxDocumentBytes) + " bytes");
    bool tooDeep = false;
    // A depth of 16 passes and 17 sets the flag. From then on the callback refuses every value, so
    // the rest of the text is not kept.
    const Json::parser_callback_t depthCheck = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    Json document;
    try {
        // The false turns off exceptions for syntax errors, which come back as a discarded value
        // instead; the catch takes whatever else is thrown.
        document = Json::parse(text, depthCheck, false);
    } catch (const std::exception& e) {
        return failed(std::string("the document cannot be read: ") + e.what());
    }
    // Tested first, because a document the callback refused would otherwise be given one of the
    // reasons below.
    if (tooDeep) return failed("the document is nested deeper than " + std::to_string(kMaxDepth));
    if (document.is_discarded()) return failed("the document is not JSON");
    if (!document.is_object()) return failed("the document is not a JSON object");
    const auto list = document.find(kListMember);
    if (list == document.end() || !list->is_array())
        return failed(std::string("the document has no \"") + kListMember + "\" list");
    LiveOpsEventsData data;
    for (const Json& entry : *list) data.Live_Ops_Event_Info.push_back(eventOf(entry));
    return {std::move(data), {}};
}

// The match is exact, case included. The pointer leads into Live_Ops_Event_Info and is valid only
// until that list changes.
const LiveOpsEvent* LiveOpsEventsData::find(const std::string& name) const {
    for (const LiveOpsEvent& event : Live_Ops_Event_Info)
        if (event.Actual_event == name) return &event;
    return nullptr;
}

nlohmann::json LiveOpsEventsData::toJson() const {
    Json list = Json::array();
    for (const LiveOpsEvent& event : Live_Ops_Event_Info) {
        Json object = Json::object();
        for (const Member& m : kMembers) object[m.name] = event.*m.text;
        list.push_back(std::move(object));
    }
    // The inner braces are a name and its value, which the JSON library turns into an object with
    // one member.
    return {{kListMember, std::move(list)}};
}

}  // namespace busrun
