/*
 * Gives each saved value one spelling, so that writers and readers meet on the same entry. The
 * constants are whole keys or family prefixes, and the functions at the end build the numbered and
 * per-campaign keys. The text is what a save holds: changing it leaves a value stored under the
 * old text unread. A key that must count as lasting also has to be listed in LastingKeys.cpp.
 */
#pragma once
// Every key the game keeps between runs, by the name it is saved under.
// Families are a prefix plus a decimal number (and for events a suffix):
// playerLock(3) is "PlayerLock3", eventStarted("Winter") is
// "Event_Winter_started".

#include <string>

namespace busrun::keys {

// Wallet and story progress.
inline constexpr const char* TotalCash = "TotalCash";
// A count of completed levels; saved::levelsCompleted() reads it within 0 to 30.
inline constexpr const char* Levels = "levels";
inline constexpr const char* CurrentLevel = "CurrentLevel";
inline constexpr const char* UnlockLevelPrefix = "UnlockLevel";
inline constexpr const char* IsLevelSelection1 = "isLevelSelection1";
inline constexpr const char* IsLevelSelection = "isLevelSelection";

// Buses.
inline constexpr const char* PlayerLockPrefix = "PlayerLock";
// A key of its own, not a member of the PlayerLock family: what follows the prefix is not a
// number.
inline constexpr const char* PlayerLocksssss = "PlayerLocksssss";
// An index that starts at 0; saved::selectedBus() checks it against the number of buses.
inline constexpr const char* SelectedPlayer = "SelectedPlayer";
inline constexpr const char* Ind = "Ind";

// Ads and offer flags.
inline constexpr const char* RemoveAds = "RemoveAds";
inline constexpr const char* AdsUnlock = "AdsUnlock";
inline constexpr const char* BoughtThroughCoinsRemoveAds = "boughtthroughcoinsremoveads";
inline constexpr const char* BoughtThroughCoinsUnlockAllLevels = "boughtthroughcoinsunlockalllevels";
inline constexpr const char* BoughtThroughCoinsUnlockAllBuses = "boughtthroughcoinsunlockallbuses";
inline constexpr const char* LevelsUnlock = "levelsUnlock";
inline constexpr const char* UnlockAll = "unlockall";
inline constexpr const char* BoughtUnlockEverything = "boughtunlockeverything";
inline constexpr const char* BoughtTenThousandCoins = "boughttenthousandcoins";
// Differs from the key above by its last letter only; the two are stored apart, and both are
// lasting.
inline constexpr const char* BoughtTenThousandCoinss = "boughttenthousandcoinss";
inline constexpr const char* EverythingCoin = "everythingcoin";
inline constexpr const char* IsFirstTime = "ISFirstTime";
inline constexpr const char* FirstCardBuy = "FirstCardBuy";
inline constexpr const char* ConsentValue = "ConsentValue";
// 1 once consent is recorded; with any other value PrivacyManager::start() waits on the privacy
// panel.
inline constexpr const char* PrivacyAccepted = "PrivacyAccepted";

// Settings.
inline constexpr const char* Sound = "sound";
inline constexpr const char* Music = "music";
inline constexpr const char* TiltMode = "tiltMode";
inline constexpr const char* SteerMode = "SteerMode";
inline constexpr const char* ButtonMode = "ButtonMode";
inline constexpr const char* GearValue = "gearValue";
inline constexpr const char* SetText = "SetText";
inline constexpr const char* GameId = "GameId";
// This installation's id, sent with the events to the services server.
inline constexpr const char* InstallationId = "InstallationId";

// Rewarded-video reward number, daily rewards and the timed lock.
inline constexpr const char* RewardNo = "RewardNo";
inline constexpr const char* BonusIndex = "BonusIndex";
inline constexpr const char* FirstTimeDailyReward = "FirstTimeDailyReward";
inline constexpr const char* FirstTimeDailyRewardEver = "FirstTimeDailyRewardEver";
inline constexpr const char* DateInitialized = "DateInitialized";
inline constexpr const char* DateOfNextLockout = "DateOfNextLockout";

// Events.
inline constexpr const char* FirstSesion = "FIRST_SESION";
inline constexpr const char* FirstTryOfDay = "FIRST_TRY_OF_DAY";
inline constexpr const char* SecondTryOfDay = "SECOND_TRY_OF_DAY";
// Counts as lasting, unlike the other keys of this group.
inline constexpr const char* ProgressPoints = "PROGRESS_POINTS";
inline constexpr const char* ShowRemainItemsToBuy = "ShowRemainItemsToBuy";
inline constexpr const char* LastPlayToEventGame = "LAST_PLAY_TO_EVENT_GAME";

// No padding: bus 12 gives PlayerLock12. keys::lasting() knows the key by its digits, so the minus
// sign of a negative number would fail its test.
inline std::string playerLock(int bus) { return PlayerLockPrefix + std::to_string(bus); }
inline std::string unlockLevel(int level) { return UnlockLevelPrefix + std::to_string(level); }
// The campaign goes in as it stands, so eventEnded() needs exactly the same text to make the
// matching key.
inline std::string eventStarted(const std::string& campaign) { return "Event_" + campaign + "_started"; }
inline std::string eventEnded(const std::string& campaign) { return "Event_" + campaign + "_ended"; }

}  // namespace busrun::keys
