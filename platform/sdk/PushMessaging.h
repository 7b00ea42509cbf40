#pragma once
// The push messaging service: a registration token issued by the services
// source, topic subscriptions, the notification permission, and the
// messages the source sends while the game runs, over a server-sent-events
// stream that reconnects with a growing pause when it drops. Tokens and
// messages reach their listeners on the main thread.
//
// The embedded default has no sender: a local token, subscriptions that
// succeed, and no message ever; the log says so once.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/WebRequests.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/PushMessage.h"
#include "platform/sdk/ServerSentEvents.h"
#include "platform/sdk/ServiceTask.h"
#include "platform/sdk/ServicesSource.h"

namespace busrun {

class Log;

class PushMessaging {
public:
    enum class Permission { NotAsked, Granted, Denied };
    using TokenListener = std::function<void(const std::string& token)>;
    using MessageListener = std::function<void(const PushMessage&)>;
    using TokenDone = std::function<void(const ServiceTask&, const std::string& token)>;

    static constexpr const char* kRegisterCall = "/v1/push/register";
    static constexpr const char* kSubscribeCall = "/v1/push/subscribe";
    static constexpr const char* kStreamCall = "/v1/push/stream";
    static constexpr const char* kMessageEvent = "message";

    PushMessaging(WebRequests& web, MainThreadQueue& queue, Log* log);
    PushMessaging(const PushMessaging&) = delete;
    PushMessaging& operator=(const PushMessaging&) = delete;
    ~PushMessaging();

    void setSource(ServicesSource source) { source_ = std::move(source); }

    // Seconds. The pause before reconnecting starts at initialBackoff and
    // doubles up to maxBackoff; a stream that delivered anything starts it over.
    double initialBackoff = 1;
    double maxBackoff = 30;
    double connectTimeout = 10;
    double totalTimeout = 30;
    double streamIdleTimeout = 60;

    // Listeners; the number they answer takes them off again.
    int addTokenListener(TokenListener listener);
    int addMessageListener(MessageListener listener);
    void removeListener(int id);

    void getToken(TokenDone done);
    void subscribe(const std::string& topic, std::function<void(ServiceTask)> done);
    void requestPermission(std::function<void(ServiceTask)> done);

    Permission permission() const { return permission_; }
    const std::string& token() const { return token_; }
    bool streamConnected() const { return streamConnected_; }
    int streamConnections() const { return streamConnections_; }

    // Real time, for the reconnection pauses.
    void update(double realSeconds);

    // Hands a message to the listeners as if the source had sent it.
    void deliver(const PushMessage& message);
    // Every message handed to the listeners, oldest first.
    const std::vector<PushMessage>& delivered() const { return delivered_; }

    // A test run's control of the source: the token it issues (at once, as
    // a refreshed token, when one was issued already) and a message it
    // sends, which arrives a frame later.
    void issueScriptedToken(const std::string& token);
    void sendScripted(PushMessage message);

private:
    enum class Registration { None, Asked, Done };
    struct PendingSubscription {
        std::string topic;
        std::function<void(ServiceTask)> done;
    };

    void ensureRegistered();
    void registrationAnswered(const WebResponse& response);
    void issueToken(const std::string& token);
    void sendSubscription(PendingSubscription subscription);
    void openStream();
    void streamBytes(const std::string& bytes);
    void streamEnded(const WebResponse& response);
    void retryLater(const std::string& why);
    void log(const std::string& line) const;

    WebRequests& web_;
    MainThreadQueue& queue_;
    Log* log_;
    ServicesSource source_;
    Registration registration_ = Registration::None;
    std::string token_;
    std::string scriptedToken_;
    std::vector<PushMessage> delivered_;
    Permission permission_ = Permission::NotAsked;
    std::vector<TokenDone> tokenWaiters_;
    std::vector<PendingSubscription> subscriptionsWaiting_;
    std::vector<std::pair<int, TokenListener>> tokenListeners_;
    std::vector<std::pair<int, MessageListener>> messageListeners_;
    int lastListener_ = 0;
    std::vector<WebRequests::RequestId> requests_;
    std::optional<WebRequests::RequestId> stream_;
    ServerSentEvents events_;
    bool streamConnected_ = false;
    int streamConnections_ = 0;
    bool saidNoSender_ = false;
    double now_ = 0;
    double backoff_ = 0;
    std::optional<double> retryAt_;
};

}  // namespace busrun
