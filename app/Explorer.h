#pragma once
// The explorer: a restless player let loose on a fresh install. From the
// start-up scene it presses whatever button a click would reach, now and
// then presses the back key or waits a few seconds, stocks and empties the
// simulated ad networks, watches rewarded videos to the end or closes them
// early, and in a level lets the autopilot drive or drives at random; after
// Yes on the quit question it starts the game again on the same data. The
// choices come from a seed, so a run is the same every time.
//
// After every press it checks what a player would call broken:
//   crash       an exception escapes the game;
//   log error   the game logged a runtime error: an exception it caught
//               ("A routine failed: ", "<Operation> failed: " of the ad
//               facade, "Oneee: "), a piece it needs that is missing
//               ("<Class>: no ...") or saved settings it cannot write
//               ("Saved settings: could not" / "cannot"). Ad networks that
//               fail to fill or show are ordinary play, not errors;
//   stuck       nothing is clickable, no ad is up, nothing becomes
//               clickable within 10 s of game time and the back key does
//               not change the screen;
//   time scale  game time runs slow (time scale below 1) for more than
//               10 s while no popup (a Modal), no ad and no level screen
//               that stops the game is up; in a level the game may stop
//               time only while a screen other than the bare driving
//               screen offers buttons or the level says it is paused;
//   levels      the saved progress "levels" went down;
//   mode        a level entered from the level grid runs in another mode
//               than the story, one entered from a bet stake in another
//               than the bet mode.
// A violation is shrunk: the recorded presses are cut down (delta
// debugging, each try a replay from a fresh install) to a short list that
// still breaks the same rule, printed as scenario commands.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace busrun {

struct GameOptions;
class Runtime;

class Explorer {
public:
    static constexpr int kDefaultPresses = 300;
    // How long a screen may take to offer a button again, or game time to
    // run at full speed again.
    static constexpr double kPatienceSeconds = 10;
    // Replays the shrinking may spend.
    static constexpr int kMaxReplays = 200;

    struct Step {
        enum class Kind { Tap, Back, Wait, WatchAd, CloseAd, Stock, Autopilot, Drive };
        Kind kind = Kind::Wait;
        // Tap: the button's path; Stock: the ads words ("rewarded none");
        // Autopilot: "on" or "off"; Drive: the drive words.
        std::string what;
        long long frames = 0;  // run after the press
        // The step as scenario commands.
        std::string script() const;
    };
    // Steps from the lines script() wrote (a press list the explorer
    // printed); throws std::invalid_argument at a line it does not know.
    static std::vector<Step> parse(std::istream& lines);

    struct Violation {
        std::string rule;    // "crash", "log error", "stuck", "time scale", "levels", "mode"
        std::string detail;
        std::size_t step = 0;  // index of the performed step after which it showed
    };

    struct Outcome {
        std::vector<Step> performed;  // the steps that could be taken, in order
        std::optional<Violation> violation;
    };

    // Installs the game in a fresh data folder and puts its first screen
    // up.
    using Install = std::function<void(Runtime&, const std::filesystem::path& dataFolder)>;
    static Install gameInstall(const GameOptions& options);
    // What a seasoned player's install holds, as scenario lines.
    static std::vector<std::string> seasonedSaves();
    // Lines printed before a press list, to set up its install.
    void setPreamble(std::vector<std::string> lines) { preamble_ = std::move(lines); }

    // Fresh installs go into new folders under workFolder, removed after
    // each run.
    Explorer(Install install, std::filesystem::path workFolder, std::ostream& out);

    // Presses from the seed until the count is reached or a rule breaks.
    Outcome explore(unsigned seed, int presses);
    // The steps again from a fresh install; a step that cannot be taken
    // (its button is not clickable, no ad is up) is passed over.
    Outcome replay(const std::vector<Step>& steps);
    // A short list of the steps that still breaks the violation's rule.
    std::vector<Step> shrink(const std::vector<Step>& steps, const Violation& violation);
    int replaysSpent() const { return replays_; }
    // Where each step of the first run is written as it is taken (with
    // --log); nullptr for nowhere.
    void traceTo(std::ostream* trace) { trace_ = trace; }
    // A rule not to report (while its fault is being mended), so the run
    // goes on to what lies behind it.
    void ignore(const std::string& rule) { ignored_.push_back(rule); }

    // Explores one seed and prints the outcome; on a violation the seed, the
    // rule and the shrunk press list. 0 without a violation, else 1.
    int run(unsigned seed, int presses);

    // The command line's --explore: seeds first..first+count-1, each from a
    // fresh install (in the data folder given, else a temporary one); with
    // --replay FILE, the press list in the file instead, each step traced.
    static int main(const GameOptions& options, std::ostream& out, std::ostream& err);

private:
    class Session;
    Outcome play(const std::vector<Step>* script, unsigned seed, int presses);

    Install install_;
    std::filesystem::path work_;
    std::ostream& out_;
    int installs_ = 0;
    int replays_ = 0;
    std::ostream* trace_ = nullptr;
    std::vector<std::string> ignored_;
    std::vector<std::string> preamble_;
};

}  // namespace busrun
