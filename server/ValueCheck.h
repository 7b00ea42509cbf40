#pragma once
// What is wrong with a value, if anything: a reason and the member or
// path at fault (empty: the value as a whole).

#include <string>

namespace busrun::liveops {

struct ValueCheck {
    std::string error;
    std::string field;

    bool ok() const { return error.empty(); }
    static ValueCheck fine() { return {}; }
    static ValueCheck refused(std::string why, std::string at) { return {std::move(why), std::move(at)}; }
};

}  // namespace busrun::liveops
