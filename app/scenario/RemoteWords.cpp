// The words of the remote values and the push messages: what the source
// answers the next fetch, how that fetch ends, the messages it sends, and
// what the game's side reads back.

#include <fstream>
#include <iterator>

#include "app/ScenarioRunner.h"
#include "app/scenario/ScenarioWords.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun::scenario {

using nlohmann::json;

namespace {

using Outcome = ScriptedConfigSource::Outcome;
using FetchStatus = RemoteConfigService::FetchStatus;
using FailureReason = RemoteConfigService::FailureReason;

// A throttled source may ask for a pause of at most a day.
constexpr long long kMaxThrottleSeconds = 24 * 60 * 60;

// Throws on every path, so callers need no return after it. The message ends with the usages of
// the whole family, which makes family the first word of the command ("remote"), not its full
// name.
[[noreturn]] void wrong(const std::string& family, const std::string& what) {
    throw ScriptError(what + " (" + familyUsage(family) + ")");
}

// This and push hand out references into the runtime's services, so what a handler changes there
// stays in force for the commands and frames that follow.
RemoteConfigService& config(const Command& c) { return c.runtime().sdk().remoteConfig; }
PushMessaging& push(const Command& c) { return c.runtime().sdk().push; }

// The rest of the line from word i on; a JSON string in double quotes is
// the text it stands for.
std::string textFrom(const Command& c, std::size_t i) {
    const std::string rest = c.rest(i);
    // With these flags a text that is not JSON gives a discarded value instead of an exception. So
    // "a\nb" in quotes becomes two lines, while 12 parses as a number, not a string, and stays the
    // text 12; "a" b is no single JSON value and keeps its quotes.
    const json j = json::parse(rest, nullptr, false);
    return !j.is_discarded() && j.is_string() ? j.get<std::string>() : rest;
}

// A second value for the same KEY replaces the first.
void value(const Command& c) { config(c).script().values[c.arg(0)] = textFrom(c, 1); }

void valueFile(const Command& c) {
    // Everything after KEY is the file name, so a name with spaces needs no quotes.
    const std::filesystem::path file = c.runner.scriptFile(c.rest(1));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError("cannot read " + file.string());
    // Binary mode and the stream buffer iterator keep every byte, white space and a final line end
    // included. Unlike remote value, nothing is decoded as a JSON string here.
    config(c).script().values[c.arg(0)] = std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an outcome that holds until another remote fetch changes it. A refused argument throws
// before either throttleSeconds or outcome is written, so the earlier setting stays whole.
void fetch(const Command& c) {
    static const std::pair<const char*, Outcome> outcomes[] = {
        {"ok", Outcome::Ok},           {"fails", Outcome::Fails},       {"throttled", Outcome::Throttled},
        {"pending", Outcome::Pending}, {"canceled", Outcome::Canceled},
    };
    const std::string& how = c.arg(0);
    for (const auto& [word, outcome] : outcomes) {
        if (how != word) continue;
        const bool throttled = outcome == Outcome::Throttled;
        // The table admits one or two arguments for all outcomes; this narrows it to exactly two
        // for throttled and one for the others. "throttled 30" compares true with true and passes,
        // "ok 30" compares false with true and is refused, and so is a bare "throttled".
        if (throttled != (c.argCount() == 2)) wrong("remote", "remote fetch " + how + (throttled ? " wants SECONDS" : " takes no SECONDS"));
        ScriptedConfigSource& script = config(c).script();
        if (throttled) {
            const long long seconds = wholeNumber(c.arg(1), "SECONDS");
            // The range check comes before the cast to int below; the largest value let through is
            // 86400.
            if (seconds < 0 || seconds > kMaxThrottleSeconds)
                throw ScriptError("SECONDS must be from 0 to " + std::to_string(kMaxThrottleSeconds));
            script.throttleSeconds = static_cast<int>(seconds);
        }
        // Outcomes other than throttled leave throttleSeconds as it was.
        script.outcome = outcome;
        return;
    }
    // Reached only when no word of the list matched, since a match either returns or throws.
    wrong("remote", "remote fetch wants ok, fails, throttled, pending or canceled, got " + how);
}

// No command in this table sets the flag back.
void unavailable(const Command& c) { config(c).forceUnavailable = true; }

void send(const Command& c) {
    std::string error;
    // The text is taken from the raw line, so JSON with spaces between its parts arrives in one
    // piece. A message that cannot be parsed comes back empty with the reason in error, and
    // nothing is sent.
    std::optional<PushMessage> message = parsePushMessage(c.rest(0), error);
    if (!message) throw ScriptError("push send: " + error);
    push(c).sendScripted(std::move(*message));
}

void token(const Command& c) { push(c).issueScriptedToken(textFrom(c, 0)); }

// The overload for expressions, which are given the runner and not a Command. It is const so that
// reading a value cannot set up the script or change the service.
const RemoteConfigService& config(ScenarioRunner& r) { return r.runtime().sdk().remoteConfig; }

// These words are what scripts compare with and what the help of remote.status lists, so a renamed
// one breaks scripts. Failure leaves the switch for the last return, which also gives a result for
// a value outside the enumerators.
const char* name(FetchStatus status) {
    switch (status) {
        case FetchStatus::Success: return "success";
        case FetchStatus::Pending: return "pending";
        case FetchStatus::Failure: break;
    }
    return "failure";
}

// Built like the status overload: Invalid takes the return after the switch.
const char* name(FailureReason reason) {
    switch (reason) {
        case FailureReason::Throttled: return "throttled";
        case FailureReason::Error: return "error";
        case FailureReason::Invalid: break;
    }
    return "invalid";
}

// Reads what the service holds about its last fetch. The unused string is there because each
// function in the expression table has the same signature.
json status(ScenarioRunner& r, const std::string&) {
    const RemoteConfigService::FetchInfo& info = config(r).info();
    return {{"fetch", name(info.lastFetchStatus)},
            {"reason", name(info.failureReason)},
            {"throttledUntil", info.throttledEndTime.iso()},
            {"fetchTime", info.fetchTime.iso()}};
}

// The keys notification and channelId are left out, not set to null, when the message has none. A
// script that compares a whole message must expect them missing.
json messageJson(const PushMessage& m) {
    json j = {{"from", m.from}, {"messageId", m.messageId}, {"link", m.link}, {"data", m.data}};
    if (m.notification) {
        j["notification"] = {{"title", m.notification->title}, {"body", m.notification->body}};
        if (m.notification->channelId) j["notification"]["channelId"] = *m.notification->channelId;
    }
    return j;
}

json messages(ScenarioRunner& r, const std::string&) {
    // Starting from an array makes the answer [] before the first message; a plain json would be
    // null.
    json all = json::array();
    for (const PushMessage& m : r.runtime().sdk().push.delivered()) all.push_back(messageJson(m));
    return all;
}

json outboxSize(ScenarioRunner& r, const std::string&) {
    // The outbox can be null, and then the count is 0.
    const EventOutbox* outbox = r.runtime().sdk().outbox.get();
    return outbox ? outbox->size() : 0;
}

}  // namespace

// The table is built on the first call and the same one is returned afterwards. Handlers read
// arg(i) without a bounds check, so a row's least count must cover each argument its function
// reads unasked: value needs 2, for KEY and at least one word of text.
const std::vector<CommandWord>& remoteCommands() {
    static const std::vector<CommandWord> table = {
        {"remote value", "remote value KEY TEXT",
         "the remote source's value of KEY for the fetches from now on (a JSON string in double quotes, or else the "
         "rest of the line); from the first remote value, value-file or fetch on, fetches ask the script instead of "
         "assets/remote/ or a services address",
         2, kAnyCount, value},
        {"remote value-file", "remote value-file KEY FILE",
         "the same with the text of a file (a relative FILE starts from the script's folder)", 2, kAnyCount,
         valueFile},
        {"remote fetch", "remote fetch ok|fails|throttled SECONDS|pending|canceled",
         "how the fetches from now on end: with the values, a connection error, throttled for SECONDS, never, or "
         "canceled",
         1, 2, fetch},
        {"remote unavailable", "remote unavailable", "the remote services' dependency check answers unavailable", 0,
         0, unavailable},
        {"push send", "push send JSON",
         "the push source sends a message (as its message stream would: messageId, from, link, notification, data); "
         "it arrives a frame later",
         1, kAnyCount, send},
        {"push token", "push token TEXT",
         "the registration token the push source issues; when one was issued already, a refreshed token a frame "
         "later",
         1, kAnyCount, token},
    };
    return table;
}

// "remote.status" is found by its full word, while "remote.KEY" is a pattern that
// findKeyedExpression matches for other names. Its lambda then gets the part after the dot as key,
// which is why the row takes no separate argument.
const std::vector<ExpressionWord>& remoteExpressions() {
    static const std::vector<ExpressionWord> table = {
        {"remote.status", "remote.status",
         "the last fetch: {\"fetch\": success|failure|pending, \"reason\": invalid|throttled|error, "
         "\"throttledUntil\", \"fetchTime\"} (UTC)",
         false, status},
        {"remote.KEY", "remote.KEY", "the text the remote values answer for KEY now: the activated value, else the "
         "default, else empty", false,
         [](ScenarioRunner& r, const std::string& key) { return json(config(r).stringValue(key)); }},
        {"push.messages", "push.messages", "every push message handed to the game, oldest first", false, messages},
        {"outbox.size", "outbox.size",
         "the analytics and attribution events in the outbox waiting for the services server to acknowledge them "
         "(0 without a services address: then there is no outbox)",
         false, outboxSize},
    };
    return table;
}

}  // namespace busrun::scenario
