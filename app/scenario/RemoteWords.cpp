// The words of the remote configuration server: values it answers with,
// set before the game fetches them (before "boot").

#include <fstream>
#include <sstream>

#include "app/ScenarioRunner.h"
#include "app/scenario/ScenarioWords.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun::scenario {

using nlohmann::json;

namespace {

// The largest value file a script may hand the server.
constexpr std::size_t kMaxValueFileBytes = 1024 * 1024;

void serve(const Command& c, std::string value) {
    c.runtime().sdk().remoteConfig.setScriptedValue(c.arg(0), std::move(value));
}

void value(const Command& c) {
    // A JSON string literal stands for its text; anything else is the text
    // as written.
    const std::string text = c.rest(1);
    const json j = json::parse(text, nullptr, false);
    serve(c, !j.is_discarded() && j.is_string() ? j.get<std::string>() : text);
}

void valueFile(const Command& c) {
    std::filesystem::path file = c.rest(1);
    if (file.is_relative()) file = c.runner.scriptFolder() / file;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError("remote value-file: cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() > kMaxValueFileBytes) throw ScriptError("remote value-file: " + file.string() + " is over 1 MB");
    serve(c, text.str());
}

}  // namespace

const std::vector<CommandWord>& remoteCommands() {
    static const std::vector<CommandWord> table = {
        {"remote value", "remote value KEY TEXT",
         "the remote configuration server answers TEXT for KEY from its next fetch on (a JSON string literal stands "
         "for its text); set it before boot",
         2, kAnyCount, value},
        {"remote value-file", "remote value-file KEY FILE",
         "the same with the text of FILE (relative to the script's folder), for a JSON document", 2, 2, valueFile},
    };
    return table;
}

}  // namespace busrun::scenario
