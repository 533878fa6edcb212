/*
 * Signs the player in and reports achievements through the platform's game service, one report at
 * a time. A caller builds a ReportAchievementContext, attaches callbacks and executes it;
 * PlatformGameService queues it, and its Update lets the queue pass it to the service. The service
 * keeps it as the current report until the platform answers. Answers are posted to the main
 * thread, where the report is cleared before its callback runs. Initialize has to come first,
 * because it chooses the service for the platform and creates the queue.
 */
#include "framework/social/GameService.h"

#include "framework/core/logging/Logger.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/social/GameCenterPlatform.h"
#include "scripting-api/social/Social.h"

namespace Pinwale::Social::GameService {
namespace {
// The component that get_Instance hands out. OnDestroy clears it, and get_Instance replaces it
// when its engine object is gone.
managed::StaticRoot<PlatformGameService> s_platformGameServiceInstance{managed::StaticImage::Game};

System::String* Text(const char* text) { return System::String::New(text); }

// Packs the arguments for a format text, so that the first fills {0}, the second {1} and so on.
// The elements are object pointers, so callers box numbers and flags themselves.
template <class... A>
managed::Array<System::Object*>* FormatArgs(A... args) {
    auto* array = managed::Array<System::Object*>::New(int32_t(sizeof...(A)));
    // The comma fold runs from left to right, which keeps the index in step with the order of the
    // arguments.
    int32_t i = 0;
    ((array->Get()[i++] = args), ...);
    return array;
}
}  // namespace

// --- GameServiceError -----------------------------------------------------------------------------

GameServiceError* GameServiceError::FailedAuthentication(System::String* message) {
    // The flag is what tells the kinds of error apart; each of the two creators sets just its own.
    auto* error = managed::New<GameServiceError>(message);
    error->IsFailedAuthentication = true;
    return error;
}

GameServiceError* GameServiceError::FailedReportAchievement(System::String* message) {
    auto* error = managed::New<GameServiceError>(message);
    error->IsFailedReportAchievement = true;
    return error;
}

// Puts a prefix for the kind of error before the message: an authentication error with "no
// network" reads "FailedAuthentication: no network". An error with neither flag gives the bare
// message.
System::String* GameServiceError::ToString() {
    // A null message counts as empty text, so ToString works on an error made without one.
    const std::string message = Message != nullptr ? Message->ToUTF8() : std::string();
    if (IsFailedAuthentication) return System::String::New("FailedAuthentication: " + message);
    if (IsFailedReportAchievement) return System::String::New("IsFailedReportAchievement: " + message);
    return System::String::New(message);
}

// --- ReportAchievementContext ---------------------------------------------------------------------

ReportAchievementContext::ReportAchievementContext(ReportingAchievement* achievement,
                                                   SuccessReportAchievementDelegate* success,
                                                   FailureReportAchievementDelegate* failure)
    : reportingAchievement_(achievement), successReport_(success), failureReport_(failure) {}

// Takes an existing id, so that the copies made by OnSuccessReport and OnFailureReport keep the
// identity of the context they come from.
ReportAchievementContext::ReportAchievementContext(int32_t id, ReportingAchievement* achievement,
                                                   SuccessReportAchievementDelegate* success,
                                                   FailureReportAchievementDelegate* failure)
    : Context(id), reportingAchievement_(achievement), successReport_(success), failureReport_(failure) {}

// Leaves the unlock and reveal flags alone, which makes AbstractGameService::Execute fall through
// to its step report. The context has no callbacks yet.
ReportAchievementContext* ReportAchievementContext::CreateStepReportContext(System::String* achievementId,
                                                                            int32_t numStepBefore,
                                                                            int32_t numStepAfter) {
    auto* achievement = managed::New<ReportingAchievement>(achievementId);
    achievement->SetReportNumSetp(numStepBefore, numStepAfter);
    return managed::New<ReportAchievementContext>(achievement, nullptr, nullptr);
}

// The step counts are not set here, because Execute checks the unlock flag before it would use
// them.
ReportAchievementContext* ReportAchievementContext::CreateUnlockContext(System::String* achievementId) {
    auto* achievement = managed::New<ReportingAchievement>(achievementId);
    achievement->SetUnlockFlag(true);
    return managed::New<ReportAchievementContext>(achievement, nullptr, nullptr);
}

ReportAchievementContext* ReportAchievementContext::CreateRevealContext(System::String* achievementId) {
    auto* achievement = managed::New<ReportingAchievement>(achievementId);
    achievement->SetRevealFlag(true);
    return managed::New<ReportAchievementContext>(achievement, nullptr, nullptr);
}

// Returns a new context and leaves this one unchanged, so the caller must go on with the result,
// as in CreateUnlockContext(id)->OnSuccessReport(s)->OnFailureReport(f)->Execute(). The callback
// replaces an earlier one instead of being added to it, and the achievement object is shared by
// both contexts.
ReportAchievementContext* ReportAchievementContext::OnSuccessReport(SuccessReportAchievementDelegate* callback) {
    return managed::New<ReportAchievementContext>(get_Id(), reportingAchievement_, callback, failureReport_);
}

// Keeps the success callback already attached, so the two calls can come in either order.
ReportAchievementContext* ReportAchievementContext::OnFailureReport(FailureReportAchievementDelegate* callback) {
    return managed::New<ReportAchievementContext>(get_Id(), reportingAchievement_, successReport_, callback);
}

// Hands the context to PlatformGameService and does not wait for the platform. get_Instance
// creates the component if needed but does not initialize it; without an earlier Initialize the
// report is logged as an error and dropped.
void ReportAchievementContext::Execute() { PlatformGameService::get_Instance()->ReportAchievement(this); }

// --- AbstractGameService --------------------------------------------------------------------------

AbstractGameService::AbstractGameService(ILogger* logger, SuccessAuthenticationDelegate* success,
                                         FailureAuthenticationDelegate* failure)
    : successAuthentication(success), failureAuthentication(failure), Logger(logger) {}

// Combine adds the handler to those already present, so several listeners can wait for the same
// answer; the constructor's handler is simply the first of them.
void AbstractGameService::add_successAuthentication(SuccessAuthenticationDelegate* value) {
    successAuthentication = managed::Combine(successAuthentication, value);
}
void AbstractGameService::remove_successAuthentication(SuccessAuthenticationDelegate* value) {
    successAuthentication = managed::Remove(successAuthentication, value);
}
void AbstractGameService::add_failureAuthentication(FailureAuthenticationDelegate* value) {
    failureAuthentication = managed::Combine(failureAuthentication, value);
}
void AbstractGameService::remove_failureAuthentication(FailureAuthenticationDelegate* value) {
    failureAuthentication = managed::Remove(failureAuthentication, value);
}

// False from the start of a report until its answer arrives, whichever context is asked about.
// This keeps a single report in flight, which matters because the platform's answer carries only a
// success flag and is matched to whatever report is current.
bool AbstractGameService::CanExecute(ReportAchievementContext*) { return CurrentReportAchievementContext == nullptr; }

// Starts one report: checks it, makes it the current one, and sends it on as a reveal, an unlock
// or a step report. A null context or a missing id throws before the field is set, so a rejected
// report does not leave the service busy.
void AbstractGameService::Execute(ReportAchievementContext* context) {
    if (context == nullptr)
        managed::ThrowNew<System::ArgumentNullException>(
            "Argument cannot be null.\nParameter name: Expected context was not null");
    ReportingAchievement* achievement = context->get_ReportingAchievement();
    if (achievement == nullptr || achievement->AchievementId == nullptr)
        managed::ThrowNew<System::ArgumentException>("Expected AchievementId was not null");
    Logger->Debug(
        Text("Execute ReportContext:{0}; {1}: from:{2}, to:{3}, unlock:{4}, reveal:{5}"),
        FormatArgs(managed::Box<int32_t>(context->get_Id()), achievement->AchievementId,
                   managed::Box<int32_t>(achievement->NumStepBefore), managed::Box<int32_t>(achievement->NumStepAfter),
                   managed::Box<bool>(achievement->UnlockFlag), managed::Box<bool>(achievement->RevealFlag)));
    // Set before the sign-in check, because OnFailureReportAchievement finds the callback through
    // this field.
    CurrentReportAchievementContext = context;
    if (!IsSignedIn()) {
        // No platform call is made here, so the failure callback runs inside Execute and the
        // service is free again on return.
        OnFailureReportAchievement(Text(NotSignedInMessage));
        return;
    }
    // Reveal wins over unlock, and unlock over steps, when more than one is set.
    if (achievement->RevealFlag) {
        RevealAchievement(achievement->AchievementId);
    } else if (achievement->UnlockFlag) {
        UnlockAchievement(achievement->AchievementId);
    } else {
        ReportAchievement(achievement->AchievementId, achievement->NumStepBefore, achievement->NumStepAfter);
    }
}

// Runs on the main thread after HandOver. A success calls the success handlers without arguments;
// a failure passes them an error with the same text that was logged. Missing handlers are skipped.
void AbstractGameService::AuthenticationFinishedEvent(bool succeeded) {
    if (succeeded) {
        Logger->Debug(Text("AuthenticationFinishedEvent : Succeeded"));
        if (successAuthentication != nullptr) successAuthentication->Invoke();
        return;
    }
    System::String* message = Text("AuthenticationFinishedEvent : Failed");
    Logger->Debug(message);
    if (failureAuthentication != nullptr)
        failureAuthentication->Invoke(GameServiceError::FailedAuthentication(message));
}

// Ends the current report with the platform's answer; both paths free the service for the next
// one.
void AbstractGameService::ReportAchievementFinishedEvent(bool succeeded) {
    if (succeeded) {
        Logger->Debug(Text("ReportAchievementFinishedEvent : Succeeded"));
        OnSuccessReportAchievement();
    } else {
        OnFailureReportAchievement(Text("ReportAchievementFinishedEvent : Failed"));
    }
}

// Clearing the report in flight before the callback lets the queue start the next one next frame.
void AbstractGameService::OnSuccessReportAchievement() {
    Logger->Debug(Text("OnSuccessReportAchievement"));
    // The local pointer keeps the context reachable for its callback once the field is cleared.
    ReportAchievementContext* context = CurrentReportAchievementContext;
    CurrentReportAchievementContext = nullptr;
    if (context != nullptr && context->get_SuccessReport() != nullptr) context->get_SuccessReport()->Invoke();
}

// Reached from the platform's answer and directly from Execute when nobody is signed in. The
// message must not be null, since it is read for the log.
void AbstractGameService::OnFailureReportAchievement(System::String* message) {
    Logger->Debug(System::String::New("OnFailureReportAchievement:" + message->ToUTF8()));
    ReportAchievementContext* context = CurrentReportAchievementContext;
    // Cleared before the callback, as on the success path, so that a callback already finds
    // CanExecute true.
    CurrentReportAchievementContext = nullptr;
    if (context != nullptr && context->get_FailureReport() != nullptr)
        context->get_FailureReport()->Invoke(GameServiceError::FailedReportAchievement(message));
}

// Posts one of the two finished events to the main thread, because the platform's completion need
// not arrive there. The member pointer says which one: a successful sign-in posts
// AuthenticationFinishedEvent with true. The caller continues at once, and the event runs when the
// dispatcher reaches it.
void AbstractGameService::HandOver(void (AbstractGameService::*answer)(bool), bool succeeded) {
    AbstractGameService* self = this;
    MainThreadDispatcher::Post(
        managed::NewDelegate<System::Action>([self, answer, succeeded] { (self->*answer)(succeeded); }));
}

// --- GameServiceIos -------------------------------------------------------------------------------

GameServiceIos::GameServiceIos(SuccessAuthenticationDelegate* success, FailureAuthenticationDelegate* failure,
                               bool showAchievementBanner)
    : AbstractGameService(Pinwale::Logger::Get<GameServiceIos>(), success, failure) {
    // A virtual call made in a constructor does not reach overrides of a further derived class.
    RegisterHandler();
    MorvaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ShowDefaultAchievementCompletionBanner(
        showAchievementBanner);
}

// Only starts the sign-in; the result comes later through the authentication handlers.
void GameServiceIos::Authenticate() {
    GameServiceIos* self = this;
    MorvaEngine::Social::get_localUser()->Authenticate(managed::NewDelegate<MorvaEngine::SocialPlatforms::BoolCallback>(
        [self](bool succeeded) { self->HandOver(&AbstractGameService::AuthenticationFinishedEvent, succeeded); }));
}

// Asks the platform's local user every time instead of keeping a flag, so a change of sign-in
// state shows at the next call.
bool GameServiceIos::IsSignedIn() { return MorvaEngine::Social::get_localUser()->get_authenticated(); }

System::String* GameServiceIos::PlayerIdentifier() { return MorvaEngine::Social::get_localUser()->get_id(); }

void GameServiceIos::ShowAchievements() { MorvaEngine::Social::ShowAchievementsUI(); }

// An unlock is a report of full progress, 100.0.
void GameServiceIos::UnlockAchievement(System::String* id) { ReportProgress(id, 100.0); }

// Only the value after the step reaches the platform: going from 20 to 45 sends 45.0, and the 20
// appears just in the log.
void GameServiceIos::ReportAchievement(System::String* id, int32_t before, int32_t after) {
    Logger->Debug(Text("ReportAchievement:{0} before:{1} after:{2}"),
                  FormatArgs(id, managed::Box<int32_t>(before), managed::Box<int32_t>(after)));
    ReportProgress(id, double(after));
}

// Reporting 0.0 makes a hidden achievement visible without advancing it.
void GameServiceIos::RevealAchievement(System::String* id) { ReportProgress(id, 0.0); }

// The common end of unlock, step and reveal reports. The completion goes through HandOver, so the
// current report is cleared on the main thread.
void GameServiceIos::ReportProgress(System::String* id, double progress) {
    GameServiceIos* self = this;
    MorvaEngine::Social::ReportProgress(
        id, progress, managed::NewDelegate<MorvaEngine::SocialPlatforms::BoolCallback>([self](bool succeeded) {
            self->HandOver(&AbstractGameService::ReportAchievementFinishedEvent, succeeded);
        }));
}

// --- GameServiceAndroid ---------------------------------------------------------------------------

GameServiceAndroid::GameServiceAndroid(SuccessAuthenticationDelegate* success, FailureAuthenticationDelegate* failure)
    : AbstractGameService(Pinwale::Logger::Get<GameServiceAndroid>(), success, failure) {
    RegisterHandler();
}

// This service offers no player id, so callers get an empty text even for a signed-in player.
System::String* GameServiceAndroid::PlayerIdentifier() { return System::String::Empty(); }

// --- PlatformGameService --------------------------------------------------------------------------

PlatformGameService* PlatformGameService::get_Instance() {
    PlatformGameService* current = s_platformGameServiceInstance.Get();
    // A managed reference can stay non-null after its engine object has been destroyed, so the
    // null check alone is not enough.
    if (current != nullptr && managed::IsAlive(current)) return current;
    auto* gameObject = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("PlatformGameService"));
    PlatformGameService* service = gameObject->AddComponent<PlatformGameService>();
    // A component made here still needs Initialize before sign-in or reports work.
    s_platformGameServiceInstance = service;
    return service;
}

void PlatformGameService::Awake() {
    // Keeps the component, and with it the queue and the report in flight, across scene loads.
    MorvaEngine::Object::DontDestroyOnLoad(this);
    // The logger is needed before Initialize, since the calls made too early are reported through
    // it.
    logger = Pinwale::Logger::Get<PlatformGameService>();
    IsInitialized = false;
    gameService = nullptr;
    achievementReportQueue = nullptr;
}

// Chooses the platform's service and builds the queue over it. A second call is only logged: its
// callbacks and banner choice are ignored, and the first service stays.
void PlatformGameService::Initialize(SuccessAuthenticationDelegate* successAuthentication,
                                     FailureAuthenticationDelegate* failureAuthentication, bool showAchievementBanner) {
    if (IsInitialized) {
        logger->Debug(Text("Already initialized"));
        return;
    }
    logger->Debug(Text("Initialize PlatformGameService"));
    // The platform's completions come back through the dispatcher: it must exist on this thread.
    MainThreadDispatcher::Initialize();
    switch (MorvaEngine::Application::get_platform()) {
        case MorvaEngine::RuntimePlatform::IPhonePlayer:
            gameService =
                managed::New<GameServiceIos>(successAuthentication, failureAuthentication, showAchievementBanner);
            break;
        case MorvaEngine::RuntimePlatform::Android:
            gameService = managed::New<GameServiceAndroid>(successAuthentication, failureAuthentication);
            break;
        default:
            // On other platforms there is no service, yet the component still counts as
            // initialized: sign-in does nothing, IsSignedIn is false and reports fail at once.
            gameService = nullptr;
            break;
    }
    // Created even without a service; ReportAchievement and Update both check the service before
    // they touch the queue.
    achievementReportQueue = managed::New<ContextQueue<ReportAchievementContext>>(gameService);
    // Set last, so an exception further up leaves the component uninitialized and Initialize can
    // be tried again.
    IsInitialized = true;
}

// Logs and throws when Initialize has not run. ReportAchievement and IsSignedIn do without it and
// handle that case themselves.
void PlatformGameService::RequireInitialized() {
    if (IsInitialized) return;
    logger->Error(Text(NotInitializedMessage));
    // The message goes in as an argument, so a percent sign in it would not be read as a format.
    managed::ThrowNew<System::InvalidOperationException>("%s", NotInitializedMessage);
}

void PlatformGameService::Authenticate() {
    RequireInitialized();
    // Without a service this returns quietly and neither authentication handler runs.
    if (gameService != nullptr) gameService->Authenticate();
}

// May be asked at any time: before Initialize the service is null, which gives false instead of an
// exception.
bool PlatformGameService::IsSignedIn() { return gameService != nullptr && gameService->IsSignedIn(); }

// Gives an empty text and a warning when there is no service or nobody is signed in, so callers
// have to treat an empty id as "no player".
System::String* PlatformGameService::PlayerIdentifier() {
    RequireInitialized();
    if (gameService != nullptr && gameService->IsSignedIn()) return gameService->PlayerIdentifier();
    logger->Warn(Text("PlayerIdentifier is empty: Not SignedIn"));
    return System::String::Empty();
}

void PlatformGameService::ShowAchievements() {
    RequireInitialized();
    if (gameService != nullptr) gameService->ShowAchievements();
}

// Queues a report for Update to send. Calling too early is logged and does not throw, and the
// context's failure callback does not run in that case.
void PlatformGameService::ReportAchievement(ReportAchievementContext* context) {
    if (!IsInitialized) {
        logger->Error(Text(NotInitializedMessage));
        return;
    }
    // With no service nothing would ever process the queue, so the report fails here, within the
    // call, with the not-signed-in message.
    if (gameService == nullptr) {
        if (context != nullptr && context->get_FailureReport() != nullptr)
            context->get_FailureReport()->Invoke(
                GameServiceError::FailedReportAchievement(Text(AbstractGameService::NotSignedInMessage)));
        return;
    }
    achievementReportQueue->Enqueue(context);
}

// The queue does not exist before Initialize, which counts as zero waiting reports.
int32_t PlatformGameService::QueuedReportCount() const {
    return achievementReportQueue != nullptr ? achievementReportQueue->get_Count() : 0;
}

// Gives the queue its turn once per frame; queued reports start from here and not from
// ReportAchievement.
void PlatformGameService::Update() {
    if (IsInitialized && gameService != nullptr) achievementReportQueue->ProcessQueue();
}

void PlatformGameService::OnDestroy() {
    if (IsInitialized && gameService != nullptr) gameService->Dispose();
    // Cleared only if it still points here: get_Instance may already have stored a successor,
    // which must not be lost.
    if (s_platformGameServiceInstance.Get() == this) s_platformGameServiceInstance = nullptr;
}

// --- Registration ---------------------------------------------------------------------------------

MORVA_BIND(GameServiceError) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_FIELD(IsFailedAuthentication, FieldAttr::Private);
    MORVA_FIELD(IsFailedReportAchievement, FieldAttr::Private);
    MORVA_FIELD(Message, FieldAttr::Private);
    MORVA_METHOD(FailedAuthentication, kStatic).Params("message");
    MORVA_METHOD(FailedReportAchievement, kStatic).Params("message");
    MORVA_GETTER(IsFailedAuthentication);
    MORVA_GETTER(IsFailedReportAchievement);
    MORVA_GETTER(Message);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(ReportingAchievement) {
    MORVA_FIELD(AchievementId);
    MORVA_FIELD(NumStepBefore);
    MORVA_FIELD(NumStepAfter);
    MORVA_FIELD(UnlockFlag);
    MORVA_FIELD(RevealFlag);
    MORVA_METHOD(SetReportNumSetp).Params("before, after");
    MORVA_METHOD(SetUnlockFlag).Params("value");
    MORVA_METHOD(SetRevealFlag).Params("value");
}

MORVA_BIND(SuccessAuthenticationDelegate) {}
MORVA_BIND(FailureAuthenticationDelegate) {}
MORVA_BIND(SuccessReportAchievementDelegate) {}
MORVA_BIND(FailureReportAchievementDelegate) {}
MORVA_BIND(FinishSignedOutDelegate) {}

MORVA_BIND(ReportAchievementContext) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(CreateStepReportContext, kStatic).Params("achievementId, numStepBefore, numStepAfter");
    MORVA_METHOD(CreateUnlockContext, kStatic).Params("achievementId");
    MORVA_METHOD(CreateRevealContext, kStatic).Params("achievementId");
    MORVA_METHOD(OnSuccessReport).Params("callback");
    MORVA_METHOD(OnFailureReport).Params("callback");
    MORVA_METHOD(Execute, kVirtualMethod);
    MORVA_GETTER(ReportingAchievement);
    MORVA_GETTER(SuccessReport);
    MORVA_GETTER(FailureReport);
}

MORVA_BIND(AbstractGameService) {
    using namespace managed;
    // The class is marked abstract to match its abstract methods below; the platform services are
    // its concrete forms.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    MORVA_FIELD(successAuthentication, FieldAttr::Family);
    MORVA_FIELD(failureAuthentication, FieldAttr::Family);
    MORVA_FIELD(Logger, FieldAttr::Family);
    MORVA_FIELD(CurrentReportAchievementContext, FieldAttr::Family);
    MORVA_METHOD(add_successAuthentication).Params("value");
    MORVA_METHOD(remove_successAuthentication).Params("value");
    MORVA_METHOD(add_failureAuthentication).Params("value");
    MORVA_METHOD(remove_failureAuthentication).Params("value");
    MORVA_METHOD(RegisterHandler, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(Dispose, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(Authenticate, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(IsSignedIn, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(PlayerIdentifier, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(ShowAchievements, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(UnlockAchievement, kVirtualMethod | MethodAttr::Abstract).Params("id");
    MORVA_METHOD(ReportAchievement, kVirtualMethod | MethodAttr::Abstract).Params("id, before, after");
    MORVA_METHOD(RevealAchievement, kVirtualMethod | MethodAttr::Abstract).Params("id");
    MORVA_METHOD(CanExecute, kVirtualMethod).Params("context");
    MORVA_METHOD(Execute, kVirtualMethod).Params("context");
    MORVA_METHOD(AuthenticationFinishedEvent).Params("succeeded");
    MORVA_METHOD(ReportAchievementFinishedEvent).Params("succeeded");
}

// The platform services bind no members of their own; their virtual methods are bound on
// AbstractGameService.
MORVA_BIND(GameServiceIos) {}
MORVA_BIND(GameServiceAndroid) {}

MORVA_BIND(PlatformGameService) {
    using namespace managed;
    MORVA_FIELD(logger, FieldAttr::Private);
    MORVA_FIELD(gameService, FieldAttr::Private);
    MORVA_FIELD(achievementReportQueue, FieldAttr::Private);
    MORVA_FIELD(IsInitialized, FieldAttr::Private);
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(Initialize).Params("successAuthentication, failureAuthentication, showAchievementBanner");
    MORVA_METHOD(Authenticate);
    MORVA_METHOD(IsSignedIn);
    MORVA_METHOD(PlayerIdentifier);
    MORVA_METHOD(ShowAchievements);
    MORVA_METHOD(ReportAchievement).Params("context");
    // Nothing in the class calls these three: the engine finds them by name, so they have to be
    // bound although they are private.
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
}

// Bases stand before the classes derived from them, so AbstractGameService comes before the two
// platform services.
void GameServiceClasses::Register(managed::Image* image) {
    using List = managed::ClassList<GameServiceError, ReportingAchievement, SuccessAuthenticationDelegate,
                                    FailureAuthenticationDelegate, SuccessReportAchievementDelegate,
                                    FailureReportAchievementDelegate, FinishSignedOutDelegate, ReportAchievementContext,
                                    AbstractGameService, GameServiceIos, GameServiceAndroid, PlatformGameService>;
    // Adding a class to the list without raising kClassCount stops the build here.
    static_assert(List::kCount == kClassCount, "GameService.h counts its classes");
    List::Register(image);
}

}  // namespace Pinwale::Social::GameService
