#pragma once
// The live-ops document as the game reads it:
//   {"Live_Ops_Event_Info": [{"Actual_event": "...", ...}, ...]}
// Members are read by name; a member that is missing, or is not text, reads
// as empty text. A document that cannot be read at all (not JSON, too large,
// too deep, no list) gives no list and a reason.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "modes/LiveOpsEvent.h"

namespace busrun {

struct LiveOpsEventsData {
    static constexpr const char* kListMember = "Live_Ops_Event_Info";
    static constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;
    static constexpr int kMaxDepth = 16;

    std::vector<LiveOpsEvent> Live_Ops_Event_Info;

    struct Read;
    static Read parse(const std::string& text);

    // The first event of that name; nullptr for none.
    const LiveOpsEvent* find(const std::string& name) const;

    nlohmann::json toJson() const;
};

struct LiveOpsEventsData::Read {
    std::optional<LiveOpsEventsData> data;
    std::string error;
};

}  // namespace busrun
