#pragma once
// The game's own web pages that scenes link to.

namespace busrun::scenes {

inline constexpr const char* kPrivacyPolicyUrl = "https://busrun.example/privacy";

}  // namespace busrun::scenes
