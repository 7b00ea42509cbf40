/*
 * Puts the event's screens into the menu and the level: it loads a screen file, adds components to
 * the named objects and links the parts they use. In the menu the EventManager comes first, then
 * the screens, then its Refs to them. The button operations are bound last, because they forward
 * to components that must exist by then. The links with the daily rewards run both ways and are
 * found by object name in the scene. The level's popup is built on its own and hangs from the
 * GameManagerU.
 */
#include "scenes/EventScreensBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "level/GameManagerU.h"
#include "menu/DailyRewardExtraCoins.h"
#include "menu/DailyRewardManager.h"
#include "menu/EventManager.h"
#include "modes/GameModeController.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "promo/PromoPicture.h"
#include "scenes/Assets.h"
#include "scenes/GameModeSetup.h"
#include "scenes/LiveOpsSetup.h"
#include "scenes/MenuParts.h"
#include "scenes/ScreenLoader.h"
#include "scenes/StoreBuilder.h"

namespace busrun::scenes {

namespace {

constexpr const char* kMenuScreenFile = "event_menu.json";
constexpr const char* kLevelScreenFile = "event_level.json";
constexpr const char* kPrizeTemplate = "prize";
// The event picture of a document that names a file without a scheme is
// shipped with the remote documents.
constexpr const char* kPictureFolder = "remote";
// The entries of the remaining-prizes list, side by side about the middle.
constexpr float kEntryStep = 210;

// T needs an m_EventTitle, and the object at path a Title child with a Text. The component is
// returned so that the caller can link the parts peculiar to its screen.
template <class T>
T& screen(const ScreenLoader& screens, const std::string& path) {
    T& s = screens.at(path).add<T>();
    s.m_EventTitle = Ref<Text>(screens.get<Text>(path + "/Title"));
    return s;
}

PrizeUIElement& prizeElement(const ScreenLoader& screens, const std::string& path) {
    Object& o = screens.at(path);
    auto& prize = o.add<PrizeUIElement>();
    prize.m_Background = Ref<Image>(o.get<Image>());
    prize.m_Icon = Ref<Image>(screens.get<Image>(path + "/Icon"));
    prize.m_Value = Ref<Text>(screens.get<Text>(path + "/Value"));
    // A prize may come without an Arrow child; m_Arrow then stays unset.
    if (Object* arrow = o.findChild("Arrow")) prize.m_Arrow = Ref<Image>(arrow->get<Image>());
    return prize;
}

void showModeSelection(EventUIGameModeSelection& window) {
    // The look is chosen afresh at each opening.
    setActive(window.m_WindowWithEvent, false);
    setActive(window.m_WindowWithoutEvent, false);
    // Show runs while both looks are hidden and the window is activated only afterwards, so a look
    // left on by an earlier opening doesn't stay beside the new one.
    window.Show();
    window.object().setActive(true);
}

// The title sits inside the look with the event, not directly under the window, so screen() can't
// be used here.
EventUIGameModeSelection& buildModeSelection(const ScreenLoader& screens) {
    const std::string path = "ModeSelectionWindow";
    auto& window = screens.at(path).add<EventUIGameModeSelection>();
    window.m_EventTitle = Ref<Text>(screens.get<Text>(path + "/m_WindowWithEvent/Title"));
    window.m_WindowWithEvent = Ref<Object>(screens.at(path + "/m_WindowWithEvent"));
    window.m_WindowWithoutEvent = Ref<Object>(screens.at(path + "/m_WindowWithoutEvent"));
    window.m_ButtonEventReady = Ref<Object>(screens.at(path + "/m_WindowWithEvent/m_ButtonEventReady"));
    window.m_ButtonEventEnded = Ref<Object>(screens.at(path + "/m_WindowWithEvent/m_ButtonEventEnded"));
    return window;
}

EventUIProgresBar& buildProgressBar(const ScreenLoader& screens) {
    auto& bar = screen<EventUIProgresBar>(screens, "m_ProgresBar");
    bar.m_Image = Ref<Image>(screens.get<Image>("m_ProgresBar/EventImage"));
    bar.m_Fill = Ref<Image>(screens.get<Image>("m_ProgresBar/Bar/Fill"));
    // The array counts from 0 but the file's names from 1: k = 0 takes "m_ProgresBar/Step1".
    for (int k = 0; k < EventUIProgresBar::kSteps; ++k)
        bar.m_StepPrezes[static_cast<std::size_t>(k)] =
            Ref<PrizeUIElement>(prizeElement(screens, "m_ProgresBar/Step" + std::to_string(k + 1)));
    // The flag is read once, during the build; a later change to it doesn't reach the panel from
    // here.
    screens.at("m_ProgresBar/EventDebugPanel").setActive(eventDebug());
    return bar;
}

EventUIUnlockItems& buildRemainingPrizes(const std::shared_ptr<ScreenLoader>& screens) {
    auto& remaining = screen<EventUIUnlockItems>(*screens, "m_UnlockItems");
    remaining.m_Container = Ref<Object>(screens->at("m_UnlockItems/m_Container"));
    // Each call adds one entry to the container and shifts the others so that the row stays
    // centred. The component belongs to the entry, so the returned pointer is good only as long as
    // the entry lives.
    remaining.m_PrizeElement = [screens](Object& container) -> PrizeUIElement* {
        std::vector<Object*> entries;
        // Entries marked for destruction can still be among the children. Counting them would
        // leave gaps in the row and move its middle.
        for (std::size_t i = 0; i < container.childCount(); ++i)
            if (Object* c = container.child(i); c && !c->destroyPending()) entries.push_back(c);
        Object& entry = screens->place(kPrizeTemplate, container, "Prize" + std::to_string(entries.size() + 1));
        entries.push_back(&entry);
        // The new entry is already in the list, so size() - 1 can't wrap below zero. One entry
        // lands at 0, two at -105 and 105, three at -210, 0 and 210.
        const float first = -kEntryStep * static_cast<float>(entries.size() - 1) / 2;
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (auto* rect = entries[k]->get<UiRect>()) rect->offsetX = first + kEntryStep * static_cast<float>(k);
        auto& prize = entry.add<PrizeUIElement>();
        prize.m_Background = Ref<Image>(entry.get<Image>());
        if (Object* icon = entry.findChild("Icon")) prize.m_Icon = Ref<Image>(icon->get<Image>());
        if (Object* value = entry.findChild("Value")) prize.m_Value = Ref<Text>(value->get<Text>());
        return &prize;
    };
    return remaining;
}

// A missing object or component leaves its link unset without an error, so a wrong build order
// shows up only as a missing link.
void linkDailyRewards(Scene& menu, EventManager& events) {
    if (Object* daily = findInScene(menu, "DailyRewards"))
        if (auto* manager = daily->get<DailyRewardManager>()) events.m_DailyManager = Ref<DailyRewardManager>(manager);
    if (Object* extra = findInScene(menu, "dailyRewardExtraCoinsPanel"))
        if (auto* coins = extra->get<DailyRewardExtraCoins>()) coins->m_EventManager = Ref<EventManager>(events);
}

}  // namespace

// The manager and its window are looked up at the press, not at binding, so a button may be bound
// before the event's screens are built. If either is missing, the press does nothing.
ScreenOperations::Handler opensModeSelection() {
    return [](Button& b, const std::vector<std::string>&) {
        b.bind([] {
            EventManager* events = EventManager::instance.get();
            if (EventUIGameModeSelection* window = events ? events->m_ModeSelection.get() : nullptr) showModeSelection(*window);
        });
    };
}

void buildEventMenu(const MenuParts& parts) {
    Scene& menu = parts.scene;
    auto& events = menu.create("EventManager").add<EventManager>();
    const std::string pictures = (assets::folder() / kPictureFolder).string();
    // The folder is captured by value because the manager keeps this function after the build has
    // returned.
    events.pictureAddress = [pictures](const std::string& address) { return promo::fetchedAddress(address, pictures); };
    // The list entries are placed from the file's template long after the
    // build, so the loader stays with the screen that places them.
    auto screens = std::make_shared<ScreenLoader>(kMenuScreenFile, menu.create("EventCanvas"));

    EventUIGameModeSelection& modes = buildModeSelection(*screens);
    auto& start = screen<EventUIStart>(*screens, "m_Start");
    start.m_Image = Ref<Image>(screens->get<Image>("m_Start/EventImage"));
    start.m_Start = Ref<Button>(screens->get<Button>("m_Start/Start"));
    start.m_Close = Ref<Button>(screens->get<Button>("m_Start/Close"));
    auto& round = screen<EventUIExtraRoundPopup>(*screens, "m_RoundPopup");
    round.m_Image = Ref<Image>(screens->get<Image>("m_RoundPopup/EventImage"));
    round.m_AdsImg = Ref<Object>(screens->at("m_RoundPopup/m_AdsImg"));
    round.m_PayImg = Ref<Object>(screens->at("m_RoundPopup/m_PayImg"));
    EventUIProgresBar& bar = buildProgressBar(*screens);
    EventUIUnlockItems& remaining = buildRemainingPrizes(screens);
    auto& step = screen<EventUIStepCompleted>(*screens, "m_StepCompleted");
    step.m_Icon = Ref<Image>(screens->get<Image>("m_StepCompleted/Icon"));

    events.m_Start = Ref<EventUIStart>(start);
    events.m_ModeSelection = Ref<EventUIGameModeSelection>(modes);
    events.m_RoundPopup = Ref<EventUIExtraRoundPopup>(round);
    events.m_ProgresBar = Ref<EventUIProgresBar>(bar);
    events.m_StepCompleted = Ref<EventUIStepCompleted>(step);
    events.m_UnlockItems = Ref<EventUIUnlockItems>(remaining);
    // The canvas must already carry its GameModeController: the result is used without a null
    // check, here and by the two mode buttons below.
    auto& controller = *parts.canvas.get<GameModeController>();
    events.m_StartGameMode = Ref<GameModeController>(controller);
    linkDailyRewards(menu, events);

    ScreenOperations ops;
    // The reference to modes serves only while the button is being bound. The press itself holds a
    // Ref and checks it, so it does nothing once the window is gone.
    ops.on("CloseModeSelection", [&modes](Button& b, const std::vector<std::string>&) {
        b.bind([window = Ref<EventUIGameModeSelection>(modes)] {
            if (EventUIGameModeSelection* w = window.get()) w->object().setActive(false);
        });
    });
    ops.on("StoryMode", selectsMode(controller, GameMode::STORY_MODE));
    ops.on("BetMode", selectsMode(controller, GameMode::BET_MODE));
    ops.forward(events, {"ShowRoundPopup", "GetPoints", "GetPointsDebug"});
    ops.forward(start, {"StartEvent"});
    ops.forward(round, {"ClickPlay"});
    ops.forward(bar, {"Continue"});
    // Each screen's own close.
    ops.on("CloseWindow", [](Button& b, const std::vector<std::string>&) {
        // One operation name serves several screens: the walk up from the button finds the nearest
        // ancestor with an EventUIBase. It happens at binding, so the screens need their
        // components by then. A button outside such a screen stays unbound.
        Object* s = b.object().parent();
        while (s && !s->get<EventUIBase>()) s = s->parent();
        if (!s) return;
        b.bind([screen = Ref<EventUIBase>(s->get<EventUIBase>())] {
            if (EventUIBase* w = screen.get()) w->CloseWindow();
        });
    });
    screens->bind(ops);
}

// Needs gm.GamePlayPanel to be set already, since the popup goes on that panel's parent; without
// one it throws a ContentError.
void buildEventLevelPopup(GameManagerU& gm) {
    Object* canvas = gm.GamePlayPanel ? gm.GamePlayPanel->parent() : nullptr;
    if (!canvas) throw assets::ContentError("the event's popup needs the level's canvas");
    // A local loader is enough here, unlike in the menu, as nothing is placed from its templates
    // after the build.
    ScreenLoader screens(kLevelScreenFile, *canvas);
    auto& popup = screen<EventUILevelComplete>(screens, "collectButton");
    gm.collectButton = Ref<EventUILevelComplete>(popup);
    ScreenOperations ops;
    ops.forward(popup, {"ClickCollect"});
    ops.forward(gm, {"CollectEventItem"});
    screens.bind(ops);
}

}  // namespace busrun::scenes
