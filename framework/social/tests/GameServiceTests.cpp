// Game services over the Game Center stand-in: the report queue (one report in flight, the next
// after the answer), not signed in, the flags' dispatch, contexts, identifiers, initialisation
// guards, authentication, and platform completions made on another thread handled on the main one.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/core/threading/MainThreadDispatcher.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "framework/services/tests/ServicesWorld.h"
#include "framework/social/GameService.h"
#include "platform/ios/GameCenter.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/social/GameCenterPlatform.h"

namespace gameservicetest {
namespace {

using namespace Pinwale::Social::GameService;
using networktest::LogCapture;

System::String* Text(const char* s) { return System::String::New(s); }

// Each test starts signed out, with Game Center available and sign-in set to succeed. Callbacks
// append text lines to log_, and the tests compare the whole list, so a missing, repeated or
// misplaced callback shows up as a difference.
class GameServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frames_.Start();
        ios::ResetGameCenter();
        ios::SetGameCenterAvailable(true);
        ios::GameCenterPlayer player;
        player.playerID = "G:1001";
        player.alias = "Sample";
        // The false leaves the player known but signed out: IsSignedIn() stays false until a
        // sign-in runs, and only then does PlayerIdentifier() answer "G:1001".
        ios::SetGameCenterLocalPlayer(player, false);
        ios::SetGameCenterSignInSucceeds(true);
        MorvaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetStatics();
        log_.clear();
        // The test body runs on the same thread as SetUp, so this id stands for the main thread
        // when the callbacks compare theirs with it.
        mainThread_ = std::this_thread::get_id();
    }
    void TearDown() override {
        // The service is kept across scenes, so it has to be destroyed here. Otherwise the next
        // test's get_Instance() would find it already initialized and that test's Initialize would
        // be ignored. Existing() does the lookup because get_Instance() would make a service in
        // tests that never used one.
        if (PlatformGameService* service = Existing()) MorvaEngine::Object::DestroyImmediate(service->get_gameObject());
        Pinwale::MainThreadDispatcher::Destroy();
        ios::SetGameCenterCompletionsDeferred(false);
        ios::ResetGameCenter();
        frames_.Frame(0.0);
        frames_.Stop();
    }
    static PlatformGameService* Existing() {
        auto* objects = MorvaEngine::Object::FindObjectsOfType<PlatformGameService>();
        return objects->Length() > 0 ? objects->Get()[0] : nullptr;
    }
    // A frame as the player runs it: behaviours, then one queued Game Center answer.
    void Frame() {
        frames_.Frame(0.02);
        // Pumping after the behaviours means an answer that arrives here is only handed over now;
        // its handler runs in a later frame's dispatcher Update. A report therefore needs at least
        // two calls: one whose Update starts it and whose pump answers it, and one that handles
        // the answer.
        ios::PumpGameCenterCallbacks();
    }
    // Signs in on the platform directly instead of through the service, so it also works before a
    // service exists. The loop drains the queued answers, which leaves none behind to use up a
    // later Frame()'s single pump.
    void SignIn() {
        ios::GameCenterAuthenticate();
        while (ios::PumpGameCenterCallbacks()) {
        }
    }
    // Expects a service that has not been initialized yet; on any other, Initialize would be
    // ignored and the earlier settings would stay.
    PlatformGameService* Initialized() {
        PlatformGameService* service = PlatformGameService::get_Instance();
        service->Initialize(nullptr, nullptr, true);
        return service;
    }
    // Answers a copy that carries the callbacks; the context passed in stays without them, so
    // callers must use the result. A callback that runs on another thread adds " off the main
    // thread" to its line, which makes every exact comparison of the log fail.
    ReportAchievementContext* WithCallbacks(ReportAchievementContext* context, const char* name) {
        // The lambdas run in later frames, after this function has returned, so they capture the
        // pointer, the tag and the thread id by value. The log itself belongs to the fixture and
        // outlives them.
        std::vector<std::string>* log = &log_;
        std::string tag = name;
        const std::thread::id main = mainThread_;
        return context
            ->OnSuccessReport(managed::NewDelegate<SuccessReportAchievementDelegate>([log, tag, main] {
                log->push_back("success " + tag + (std::this_thread::get_id() == main ? "" : " off the main thread"));
            }))
            ->OnFailureReport(
                managed::NewDelegate<FailureReportAchievementDelegate>([log, tag, main](GameServiceError* error) {
                    log->push_back("failure " + tag + " " + error->ToString()->ToUTF8() +
                                   (std::this_thread::get_id() == main ? "" : " off the main thread"));
                }));
    }
    std::vector<std::string> Stored() {
        std::vector<std::string> out;
        for (const ios::GameCenterAchievement& a : ios::GetGameCenterAchievements())
            out.push_back(a.identifier + "=" + std::to_string(int(a.percentComplete)));
        return out;
    }

    servicestest::EngineFrames frames_;
    std::vector<std::string> log_;
    std::thread::id mainThread_;
};

TEST_F(GameServiceTest, ReportsRunOneAtATimeAndTheNextStartsAfterTheAnswer) {
    SignIn();
    PlatformGameService* service = Initialized();
    EXPECT_TRUE(ios::GetGameCenterShowsCompletionBanner());
    std::vector<std::string>* log = &log_;
    // The success callback set here is replaced below by one that also counts the stored
    // achievements, so plain "success A" never appears in the log.
    ReportAchievementContext* first = WithCallbacks(ReportAchievementContext::CreateUnlockContext(Text("first")), "A");
    ReportAchievementContext* second =
        WithCallbacks(ReportAchievementContext::CreateStepReportContext(Text("second"), 3, 40), "B");
    // What the platform has stored when the first answer arrives.
    first = first->OnSuccessReport(managed::NewDelegate<SuccessReportAchievementDelegate>(
        [log, this] { log->push_back("success A with " + std::to_string(Stored().size()) + " stored"); }));
    first->Execute();
    second->Execute();
    // Execute only queues. No frame has run yet, so neither report has left the queue.
    EXPECT_EQ(service->QueuedReportCount(), 2);
    // The frame limit turns a lost answer into a failed comparison instead of an endless loop.
    for (int i = 0; i < 8 && log_.size() < 2; ++i) Frame();
    // "1 stored" is the proof of order: when the first answer is handled, the second report has
    // not reached the platform. The step report then stores its after value, 40, not the
    // difference of 37.
    EXPECT_EQ(log_, (std::vector<std::string>{"success A with 1 stored", "success B"}));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"first=100", "second=40"}));
    EXPECT_EQ(service->get_GameService()->get_CurrentReportAchievementContext(), nullptr);
}

TEST_F(GameServiceTest, NotSignedInFailsAtOnceAndFreesTheQueue) {
    LogCapture capture;
    Initialized();
    WithCallbacks(ReportAchievementContext::CreateUnlockContext(Text("one")), "1")->Execute();
    WithCallbacks(ReportAchievementContext::CreateRevealContext(Text("two")), "2")->Execute();
    Frame();
    // The refusal needs no platform answer, so the first report starts and fails within one frame.
    // The second is still queued, because one Update starts one report; it fails in the next
    // frame, which shows that the failure freed the slot.
    EXPECT_EQ(log_, (std::vector<std::string>{"failure 1 IsFailedReportAchievement: Is not SignedIn"}));
    Frame();
    EXPECT_EQ(log_.back(), "failure 2 IsFailedReportAchievement: Is not SignedIn");
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(capture.Count("Execute ReportContext:"), 2u);
    EXPECT_EQ(capture.Count("OnFailureReportAchievement:Is not SignedIn"), 2u);
}

TEST_F(GameServiceTest, FlagsChooseRevealThenUnlockThenProgress) {
    SignIn();
    Initialized();
    // Built by hand so that one achievement carries both flags. Reveal is tested first, so it is
    // stored as "both=0"; if unlock came first it would be "both=100".
    auto* both = managed::New<ReportingAchievement>(Text("both"));
    both->SetUnlockFlag(true);
    both->SetRevealFlag(true);
    WithCallbacks(managed::New<ReportAchievementContext>(both, nullptr, nullptr), "both")->Execute();
    WithCallbacks(ReportAchievementContext::CreateUnlockContext(Text("unlock")), "unlock")->Execute();
    WithCallbacks(ReportAchievementContext::CreateStepReportContext(Text("steps"), 1, 7), "steps")->Execute();
    for (int i = 0; i < 12 && log_.size() < 3; ++i) Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"success both", "success unlock", "success steps"}));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"both=0", "unlock=100", "steps=7"}));
}

TEST_F(GameServiceTest, PlatformFailureReachesTheFailureCallback) {
    SignIn();
    Initialized();
    ios::SetGameCenterReportsFail(true);
    // The player is signed in, so the report gets past the sign-in check and the failure comes
    // from the platform's answer. The expected text tells the two apart: it names
    // ReportAchievementFinishedEvent, not "Is not SignedIn".
    WithCallbacks(ReportAchievementContext::CreateUnlockContext(Text("x")), "x")->Execute();
    for (int i = 0; i < 6 && log_.empty(); ++i) Frame();
    EXPECT_EQ(
        log_,
        (std::vector<std::string>{"failure x IsFailedReportAchievement: ReportAchievementFinishedEvent : Failed"}));
}

TEST_F(GameServiceTest, CompletionsMadeOnAnotherThreadAreHandledOnTheMainThread) {
    SignIn();
    PlatformGameService* service = Initialized();
    // Switched on after the sign-in and before the frame that starts the report, so that the
    // report's completion is held back until the other thread runs it.
    ios::SetGameCenterCompletionsDeferred(true);
    WithCallbacks(ReportAchievementContext::CreateUnlockContext(Text("late")), "late")->Execute();
    Frame();
    EXPECT_NE(service->get_GameService()->get_CurrentReportAchievementContext(), nullptr);
    std::thread platform([] { EXPECT_GE(ios::RunGameCenterCompletions(), 1); });
    // The join comes before the checks, so the completion has certainly been made by then and
    // nothing else touches log_ while it is read. The report still counts as in flight, because
    // the completion was only handed over; the frames below handle it.
    platform.join();
    EXPECT_TRUE(log_.empty());  // nothing ran on the platform's thread
    EXPECT_NE(service->get_GameService()->get_CurrentReportAchievementContext(), nullptr);
    for (int i = 0; i < 6 && log_.empty(); ++i) Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"success late"}));
}

TEST_F(GameServiceTest, BuildersCopyWithTheSameIdAndLeaveTheOriginal) {
    ReportAchievementContext* plain = ReportAchievementContext::CreateStepReportContext(Text("id"), 2, 5);
    ReportAchievementContext* other = ReportAchievementContext::CreateStepReportContext(Text("id"), 2, 5);
    // Equal arguments do not make equal contexts: each factory call takes a new Id, and only the
    // builders' copies keep one.
    EXPECT_NE(plain->get_Id(), other->get_Id());
    ReportAchievementContext* withSuccess =
        plain->OnSuccessReport(managed::NewDelegate<SuccessReportAchievementDelegate>([] {}));
    EXPECT_NE(withSuccess, plain);
    EXPECT_EQ(withSuccess->get_Id(), plain->get_Id());
    EXPECT_TRUE(withSuccess->Equals(plain));
    // Copies share one ReportingAchievement by pointer, so calling its setters after building
    // would change the original and all its copies.
    EXPECT_EQ(withSuccess->get_ReportingAchievement(), plain->get_ReportingAchievement());
    EXPECT_EQ(plain->get_SuccessReport(), nullptr);
    ReportAchievementContext* both =
        withSuccess->OnFailureReport(managed::NewDelegate<FailureReportAchievementDelegate>([](GameServiceError*) {}));
    EXPECT_EQ(both->get_SuccessReport(), withSuccess->get_SuccessReport());
    EXPECT_EQ(both->get_Id(), plain->get_Id());
    EXPECT_EQ(withSuccess->get_FailureReport(), nullptr);
    EXPECT_EQ(plain->get_ReportingAchievement()->NumStepAfter, 5);
}

TEST_F(GameServiceTest, PlayerIdentifierIsEmptyWhileSignedOut) {
    LogCapture capture;
    PlatformGameService* service = Initialized();
    EXPECT_FALSE(service->IsSignedIn());
    System::String* id = service->PlayerIdentifier();
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->ToUTF8(), "");
    EXPECT_EQ(capture.Count("PlayerIdentifier is empty: Not SignedIn"), 1u);
    SignIn();
    // The same service sees a sign-in made behind its back, so the signed-in state and the
    // identifier are asked for on each call and must not be cached.
    EXPECT_TRUE(service->IsSignedIn());
    EXPECT_EQ(service->PlayerIdentifier()->ToUTF8(), "G:1001");
}

TEST_F(GameServiceTest, UseBeforeInitializeIsRefusedAndASecondInitializeIsIgnored) {
    LogCapture capture;
    PlatformGameService* service = PlatformGameService::get_Instance();
    EXPECT_EQ(PlatformGameService::get_Instance(), service);
    EXPECT_EQ(service->get_gameObject()->get_name()->ToUTF8(), "PlatformGameService");
    EXPECT_FALSE(service->IsSignedIn());
    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and the braced list needs a single one.
    for (auto call :
         {+[](PlatformGameService* s) { s->Authenticate(); }, +[](PlatformGameService* s) { s->PlayerIdentifier(); },
          +[](PlatformGameService* s) { s->ShowAchievements(); }}) {
        System::Exception* e = managed::CatchManaged([&] { call(service); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(managed::GetObjectClass(e), managed::ClassOf<System::InvalidOperationException>());
    }
    service->ReportAchievement(ReportAchievementContext::CreateUnlockContext(Text("dropped")));
    // Three refused calls and the dropped report make 4. IsSignedIn() before Initialize answers
    // false without logging, and ReportAchievement logs without raising.
    EXPECT_EQ(capture.Count("PlatformGameService has not been initialized yet."), 4u);
    EXPECT_EQ(service->QueuedReportCount(), 0);

    std::vector<std::string>* log = &log_;
    service->Initialize(managed::NewDelegate<SuccessAuthenticationDelegate>([log] { log->push_back("first success"); }),
                        managed::NewDelegate<FailureAuthenticationDelegate>(
                            [log](GameServiceError*) { log->push_back("first failure"); }),
                        true);
    AbstractGameService* implementation = service->get_GameService();
    // The arguments differ from the first call's, so anything taken over would show: "second
    // success" in the log, a new implementation, or the completion banner switched off.
    service->Initialize(
        managed::NewDelegate<SuccessAuthenticationDelegate>([log] { log->push_back("second success"); }), nullptr,
        false);
    EXPECT_EQ(service->get_GameService(), implementation);
    EXPECT_EQ(capture.Count("Already initialized"), 1u);
    EXPECT_TRUE(ios::GetGameCenterShowsCompletionBanner());
    service->Authenticate();
    for (int i = 0; i < 4 && log_.empty(); ++i) Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"first success"}));
    EXPECT_EQ(capture.Count("AuthenticationFinishedEvent : Succeeded"), 1u);
    service->ShowAchievements();
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(ios::GetGameCenterScreens().empty());
    EXPECT_EQ(ios::GetGameCenterScreens().back().kind, "achievements");
}

TEST_F(GameServiceTest, FailedSignInReportsAFailedAuthentication) {
    ios::SetGameCenterSignInSucceeds(false);
    PlatformGameService* service = PlatformGameService::get_Instance();
    std::vector<std::string>* log = &log_;
    service->Initialize(nullptr, managed::NewDelegate<FailureAuthenticationDelegate>([log](GameServiceError* error) {
                            log->push_back(error->ToString()->ToUTF8() +
                                           (error->get_IsFailedAuthentication() ? " (authentication)" : ""));
                        }),
                        false);
    EXPECT_FALSE(ios::GetGameCenterShowsCompletionBanner());
    service->Authenticate();
    for (int i = 0; i < 4 && log_.empty(); ++i) Frame();
    EXPECT_EQ(
        log_,
        (std::vector<std::string>{"FailedAuthentication: AuthenticationFinishedEvent : Failed (authentication)"}));
}

TEST_F(GameServiceTest, ExecutingWithoutAContextOrAchievementIsRefused) {
    PlatformGameService* service = Initialized();
    AbstractGameService* implementation = service->get_GameService();
    // Calls the executor directly, past the queue, so the exception reaches the test.
    System::Exception* e = managed::CatchManaged([&] { implementation->Execute(nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(managed::GetObjectClass(e), managed::ClassOf<System::ArgumentNullException>());
    // Searched for rather than compared whole, so the exception may add text of its own around the
    // message.
    EXPECT_NE(e->get_Message()->ToUTF8().find("Expected context was not null"), std::string::npos);
    e = managed::CatchManaged(
        [&] { implementation->Execute(managed::New<ReportAchievementContext>(nullptr, nullptr, nullptr)); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->get_Message()->ToUTF8(), "Expected AchievementId was not null");
    // Both refusals must come before the context is stored as the one in flight. A context left
    // there would never be answered, and CanExecute would hold back every later report.
    EXPECT_EQ(implementation->get_CurrentReportAchievementContext(), nullptr);
}

TEST(GameServiceErrorTest, TextsNameTheKind) {
    // There is no fixture here, so the test sets up the world it needs before making managed
    // objects.
    servicestest::EnsureServicesWorld();
    EXPECT_EQ(GameServiceError::FailedAuthentication(Text("m"))->ToString()->ToUTF8(), "FailedAuthentication: m");
    EXPECT_EQ(GameServiceError::FailedReportAchievement(Text("m"))->ToString()->ToUTF8(),
              "IsFailedReportAchievement: m");
    // The public constructor sets neither flag, so the text is the bare message without a prefix.
    GameServiceError* plain = managed::New<GameServiceError>(Text("plain"));
    EXPECT_EQ(plain->ToString()->ToUTF8(), "plain");
    EXPECT_FALSE(plain->get_IsFailedAuthentication() || plain->get_IsFailedReportAchievement());
}

}  // namespace
}  // namespace gameservicetest
