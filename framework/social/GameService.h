#pragma once
// Pinwale.Social.GameService: sign-in to the device's game service, the player's identifier, the
// achievements screen and achievement reports. PlatformGameService (a behaviour kept across scenes)
// owns one platform implementation and a queue of report contexts that it works off from its
// Update, one report in flight at a time. The platform's completions are handed to the main thread
// and handled there in a following frame, so the report in flight and the callers' callbacks are
// only ever touched on the main thread.

#include <cstddef>
#include <cstdint>

#include "framework/core/contexts/Context.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale {
class ILogger;
}
namespace managed {
class Image;
}

namespace Pinwale::Social::GameService {

class GameServiceError : public System::Object {
    MORVA_CLASS("Pinwale.Social.GameService", GameServiceError, System::Object)
  public:
    explicit GameServiceError(System::String* message) : Message(message) {}
    static GameServiceError* FailedAuthentication(System::String* message);
    static GameServiceError* FailedReportAchievement(System::String* message);
    bool get_IsFailedAuthentication() const { return IsFailedAuthentication; }
    bool get_IsFailedReportAchievement() const { return IsFailedReportAchievement; }
    System::String* get_Message() const { return Message; }
    // "FailedAuthentication: {0}", "IsFailedReportAchievement: {0}" or the message alone.
    System::String* ToString() override;

  private:
    bool IsFailedAuthentication = false;
    bool IsFailedReportAchievement = false;
    System::String* Message = nullptr;
};

class ReportingAchievement : public System::Object {
    MORVA_CLASS("Pinwale.Social.GameService", ReportingAchievement, System::Object)
  public:
    explicit ReportingAchievement(System::String* achievementId) : AchievementId(achievementId) {}
    void SetReportNumSetp(int32_t before, int32_t after) {
        NumStepBefore = before;
        NumStepAfter = after;
    }
    void SetUnlockFlag(bool value) { UnlockFlag = value; }
    void SetRevealFlag(bool value) { RevealFlag = value; }

    System::String* AchievementId = nullptr;
    int32_t NumStepBefore = 0;
    int32_t NumStepAfter = 0;
    bool UnlockFlag = false;
    bool RevealFlag = false;
};

class SuccessAuthenticationDelegate : public managed::DelegateOf<void()> {
    MORVA_CLASS("Pinwale.Social.GameService", SuccessAuthenticationDelegate, System::MulticastDelegate)
};
class FailureAuthenticationDelegate : public managed::DelegateOf<void(GameServiceError*)> {
    MORVA_CLASS("Pinwale.Social.GameService", FailureAuthenticationDelegate, System::MulticastDelegate)
};
class SuccessReportAchievementDelegate : public managed::DelegateOf<void()> {
    MORVA_CLASS("Pinwale.Social.GameService", SuccessReportAchievementDelegate, System::MulticastDelegate)
};
class FailureReportAchievementDelegate : public managed::DelegateOf<void(GameServiceError*)> {
    MORVA_CLASS("Pinwale.Social.GameService", FailureReportAchievementDelegate, System::MulticastDelegate)
};
class FinishSignedOutDelegate : public managed::DelegateOf<void()> {
    MORVA_CLASS("Pinwale.Social.GameService", FinishSignedOutDelegate, System::MulticastDelegate)
};

// An achievement report. Never changed: the builders answer copies with the same Id.
class ReportAchievementContext : public Context {
    MORVA_CLASS("Pinwale.Social.GameService", ReportAchievementContext, Context)
  public:
    static ReportAchievementContext* CreateStepReportContext(System::String* achievementId, int32_t numStepBefore,
                                                             int32_t numStepAfter);
    static ReportAchievementContext* CreateUnlockContext(System::String* achievementId);
    static ReportAchievementContext* CreateRevealContext(System::String* achievementId);
    ReportAchievementContext* OnSuccessReport(SuccessReportAchievementDelegate* callback);
    ReportAchievementContext* OnFailureReport(FailureReportAchievementDelegate* callback);
    // Hands itself to the platform game service.
    void Execute() override;

    ReportingAchievement* get_ReportingAchievement() const { return reportingAchievement_; }
    SuccessReportAchievementDelegate* get_SuccessReport() const { return successReport_; }
    FailureReportAchievementDelegate* get_FailureReport() const { return failureReport_; }

    ReportAchievementContext(ReportingAchievement* achievement, SuccessReportAchievementDelegate* success,
                             FailureReportAchievementDelegate* failure);
    ReportAchievementContext(int32_t id, ReportingAchievement* achievement, SuccessReportAchievementDelegate* success,
                             FailureReportAchievementDelegate* failure);

  private:
    ReportingAchievement* reportingAchievement_;
    SuccessReportAchievementDelegate* successReport_;
    FailureReportAchievementDelegate* failureReport_;
};

class AbstractGameService : public System::Object, public IContextExecutor<ReportAchievementContext> {
    MORVA_CLASS("Pinwale.Social.GameService", AbstractGameService, System::Object)
  public:
    static constexpr const char* NotSignedInMessage = "Is not SignedIn";

    void add_successAuthentication(SuccessAuthenticationDelegate* value);
    void remove_successAuthentication(SuccessAuthenticationDelegate* value);
    void add_failureAuthentication(FailureAuthenticationDelegate* value);
    void remove_failureAuthentication(FailureAuthenticationDelegate* value);

    virtual void RegisterHandler() = 0;
    virtual void Dispose() = 0;
    virtual void Authenticate() = 0;
    virtual bool IsSignedIn() = 0;
    virtual System::String* PlayerIdentifier() = 0;
    virtual void ShowAchievements() = 0;
    virtual void UnlockAchievement(System::String* id) = 0;
    virtual void ReportAchievement(System::String* id, int32_t before, int32_t after) = 0;
    virtual void RevealAchievement(System::String* id) = 0;

    // The report queue's executor: free while no report is in flight.
    bool CanExecute(ReportAchievementContext* context) override;
    void Execute(ReportAchievementContext* context) override;

    // The platform's answers, on the main thread.
    void AuthenticationFinishedEvent(bool succeeded);
    void ReportAchievementFinishedEvent(bool succeeded);

    ReportAchievementContext* get_CurrentReportAchievementContext() const { return CurrentReportAchievementContext; }
    ILogger* get_Logger() const { return Logger; }

    void Finalize() { Dispose(); }

  protected:
    // Implementations call RegisterHandler() at the end of their own constructors (the base's
    // constructor cannot reach an implementation's override).
    AbstractGameService(ILogger* logger, SuccessAuthenticationDelegate* success,
                        FailureAuthenticationDelegate* failure);

    void OnSuccessReportAchievement();
    void OnFailureReportAchievement(System::String* message);
    // Hands a platform completion to the main thread, where it runs in the dispatcher's next Update.
    void HandOver(void (AbstractGameService::*answer)(bool), bool succeeded);

    SuccessAuthenticationDelegate* successAuthentication = nullptr;
    FailureAuthenticationDelegate* failureAuthentication = nullptr;
    ILogger* Logger = nullptr;
    ReportAchievementContext* CurrentReportAchievementContext = nullptr;
};

// Over the engine's social API (Game Center).
class GameServiceIos : public AbstractGameService {
    MORVA_CLASS("Pinwale.Social.GameService", GameServiceIos, AbstractGameService)
  public:
    GameServiceIos(SuccessAuthenticationDelegate* success, FailureAuthenticationDelegate* failure,
                   bool showAchievementBanner);
    void RegisterHandler() override {}
    void Dispose() override {}
    void Authenticate() override;
    bool IsSignedIn() override;
    System::String* PlayerIdentifier() override;
    void ShowAchievements() override;
    void UnlockAchievement(System::String* id) override;
    void ReportAchievement(System::String* id, int32_t before, int32_t after) override;
    void RevealAchievement(System::String* id) override;

  private:
    void ReportProgress(System::String* id, double progress);
};

// Never signs in: no authentication callback fires and reports fail with "Is not SignedIn".
class GameServiceAndroid : public AbstractGameService {
    MORVA_CLASS("Pinwale.Social.GameService", GameServiceAndroid, AbstractGameService)
  public:
    GameServiceAndroid(SuccessAuthenticationDelegate* success, FailureAuthenticationDelegate* failure);
    void RegisterHandler() override {}
    void Dispose() override {}
    void Authenticate() override {}
    bool IsSignedIn() override { return false; }
    System::String* PlayerIdentifier() override;
    void ShowAchievements() override {}
    void UnlockAchievement(System::String*) override {}
    void ReportAchievement(System::String*, int32_t, int32_t) override {}
    void RevealAchievement(System::String*) override {}
};

class PlatformGameService : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Pinwale.Social.GameService", PlatformGameService, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* GameObjectName = "PlatformGameService";
    static constexpr const char* NotInitializedMessage = "PlatformGameService has not been initialized yet.";

    // The live instance, made on a new game object when there is none.
    static PlatformGameService* get_Instance();

    // Once: a second call is logged and ignored.
    void Initialize(SuccessAuthenticationDelegate* successAuthentication,
                    FailureAuthenticationDelegate* failureAuthentication, bool showAchievementBanner);
    // Before Initialize these three log an error and raise InvalidOperationException.
    void Authenticate();
    System::String* PlayerIdentifier();
    void ShowAchievements();
    // False before Initialize and without an implementation.
    bool IsSignedIn();
    // Queues the report; before Initialize it is logged and dropped. Without an implementation it
    // fails with "Is not SignedIn".
    void ReportAchievement(ReportAchievementContext* context);

    bool get_IsInitialized() const { return IsInitialized; }
    AbstractGameService* get_GameService() const { return gameService; }
    int32_t QueuedReportCount() const;

    // Engine messages.
    void Awake();
    void Update();
    void OnDestroy();

  private:
    void RequireInitialized();

    ILogger* logger = nullptr;
    AbstractGameService* gameService = nullptr;
    ContextQueue<ReportAchievementContext>* achievementReportQueue = nullptr;
    bool IsInitialized = false;
};

struct GameServiceClasses {
    static constexpr size_t kClassCount = 12;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale::Social::GameService
