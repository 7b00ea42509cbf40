#pragma once
// The on-screen driving controls by the names of their objects, as the
// window's input finds them, and the pictures of the dashboard buttons'
// states, as the window draws them.

namespace busrun::controls {

inline constexpr const char* SteeringWheel = "SteeringWheel";
inline constexpr const char* PedalAccelerate = "PedalAccelerate";
inline constexpr const char* PedalBrake = "PedalBrake";
inline constexpr const char* SteerLeft = "SteerLeft";
inline constexpr const char* SteerRight = "SteerRight";
// The camera button of each view: from behind the bus, and from the cab.
inline constexpr const char* CameraButton = "CameraButton";
inline constexpr const char* CameraButtonInCab = "CameraButtonBUS";

// Sprites of the engine and gear buttons.
inline constexpr const char* EngineOnSprite = "engine_on";
inline constexpr const char* EngineOffSprite = "engine_off";
inline constexpr const char* GearForwardSprite = "gear_forward";
inline constexpr const char* GearReverseSprite = "gear_reverse";

}  // namespace busrun::controls
