#pragma once
// The story campaign played through from a fresh start as a player would:
// the consent gate, the first menu, Play, the level grid, the bus choice,
// the briefing, the engine, then the autopilot drives each level through
// its stops to the complete screen, and Next leads on (through the menu
// when Next goes there). One line per level and a summary are printed.
//
// Exit status 0 when all 30 levels were completed and the coins add up.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "platform/Ref.h"

namespace busrun {

class GameManagerU;
class Runtime;

struct CampaignLevel {
    int level = 0;
    double seconds = 0;    // game time from the briefing's OK to the outcome
    float fuelLeft = 0;
    int coins = 0;         // the wallet after the level
    int fines = 0;         // speed cameras met above the fine speed with money to pay
    int refuelStops = 0;
    double countdownLeft = -1;  // timed levels: seconds left on the clock
    std::string outcome;   // "complete", "failed", "timeout" (the campaign's own limit)
    bool coinsAddUp = false;
};

class CampaignRunner {
public:
    static constexpr int kLevels = 30;
    static constexpr double kLevelTimeLimit = 1200;  // game seconds before a level counts as stuck

    // Levels first to last; the ones before count as completed. With a bus
    // (0 on), the player owns that bus and chooses it for every level.
    CampaignRunner(Runtime& runtime, std::ostream& out, std::ostream& err, int first = 1, int last = kLevels,
                   int bus = -1);

    int run();
    const std::vector<CampaignLevel>& levels() const { return levels_; }
    double simulatedSeconds() const { return simulated_; }

private:
    void start();
    void closePopups();
    void enterFromMenu(int level);
    void waitForLevel(const Ref<GameManagerU>& before);
    CampaignLevel play(int level);
    bool goOn(int level);
    bool shown(const std::string& path);
    std::string text(const std::vector<std::string>& expr);
    void step(double seconds);

    Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    ScenarioRunner runner_;
    int first_, last_;
    int bus_;
    std::vector<CampaignLevel> levels_;
    double simulated_ = 0;
};

}  // namespace busrun
