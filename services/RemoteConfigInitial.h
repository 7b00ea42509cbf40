#pragma once
// The remote values and the push messages of the game: a long-lived service
// of the start-up scene. It brings up the remote configuration and push
// messaging services, registers the defaults, fetches the current values
// once per start, activates them and raises FetchCompleated; it subscribes
// the device to the messaging topic and logs every message, which has no
// effect on play. Everything answers on the main thread.

#include <set>
#include <string>

#include "platform/Event.h"
#include "platform/Reflect.h"
#include "platform/sdk/PushMessage.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/ServiceTask.h"

namespace busrun {

class PushMessaging;

class RemoteConfigInitial : public Behaviour<RemoteConfigInitial> {
public:
    static constexpr const char* kClassName = "RemoteConfigInitial";
    static constexpr const char* kNoCampaign = "QXRXXX";
    // A registration token is a credential: the log shows only its end.
    static constexpr std::size_t kTokenCharactersShown = 6;

    static inline Ref<RemoteConfigInitial> Instance;

    std::string _topic = "TestTopic";
    RemoteConfigService::DependencyStatus dependencyStatus = RemoteConfigService::DependencyStatus::UnavailableOther;
    std::string _flag = "QXR417_insterstitial_drive";
    std::string _flagCurrentCampain = "QXR417_current_campaign";
    std::string _flagXpromoCampains = "QXR417_xpromo_campaigns";
    std::string _flagCurrentCampaignIconKey = "QXR417_current_campaign_icon";
    std::string _flagCampaignsIconKey = "QXR417_xpromo_campaigns_icon";
    std::string _flagLiveOpsEventInfo = "QXR417_Live_Ops_Event_Info";
    std::string _flagLiveOpsEventName = "QXR417_Live_Ops_Event_Name";
    Event<> FetchCompleated;

    // Scene data: the tracking links of the two campaigns of the default
    // documents, in the order of the documents.
    std::string firstCampaignLink;
    std::string secondCampaignLink;

    bool InterstitialInDriveActive() const;
    std::string CurrentCampain() const;
    std::string CurrentCampainsData() const;
    std::string CurrentCampainIcon() const;
    std::string CurrentCampainsIconData() const;
    std::string LiveOpsEventData() const;
    std::string CurrentLiveOpsEventName() const;

    void FetchDataAsync();
    void ShowFetchData();

    // The default documents of the two campaign lists.
    std::string defaultPopupCampaigns() const;
    std::string defaultIconCampaigns() const;

    void awake() override;
    void onDestroy() override;
    unsigned framePhases() const override { return 0; }

    static void describe(Describe<RemoteConfigInitial>& d);

private:
    void CalledAfterSomeTime(RemoteConfigService::DependencyStatus status);
    void registerDefaults();
    void FetchComplete(const ServiceTask& task);
    void FetchCompleted();
    void InitializeMessaging();
    void GetTokenAsync();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const PushMessage& message);
    bool LogTaskCompletion(const ServiceTask& task, const std::string& operation);

    RemoteConfigService& config() const;
    PushMessaging& messaging() const;
    std::string localTimeText(DateTime utc) const;
    // Sets aside the activated documents the game cannot read, each logged.
    void setAsideUnreadableDocuments();
    // The text of a document key, or its default when it was set aside.
    std::string document(const std::string& key, const std::string& fallback) const;
    void log(const std::string& line) const;

    // The document keys whose activated value is over the cap or no JSON.
    std::set<std::string> setAside_;
    int tokenListener_ = 0;
    int messageListener_ = 0;
};

}  // namespace busrun
