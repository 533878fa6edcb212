/*
 * Reports achievement unlocks, reveals and step progress to the platform game service while the
 * player is marked signed in. The component forwards to a command object, and both hold the same
 * view model, so a sign-in state or a selected id stored by one call is what the next report
 * reads. A caller therefore sets the sign-in state, selects an id and then unlocks. Answers come
 * back through delegates and end in the log.
 */
#include "game/common/AchievementService.h"

#include "framework/core/logging/Logger.h"
#include "framework/social/GameService.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"

namespace Vantor::Common {
namespace {
using namespace Pinwale::Social::GameService;

// A null id adds nothing in .NET's Concat, so the log line is then the bare prefix.
System::String* WithId(const char* prefix, System::String* id) {
    return System::String::Concat(System::String::New(prefix), id);
}
}  // namespace

// Keeps a running total as a before and after pair. From 0 and 0, steps of 3 give 0 and 3, and a
// further 2 give 3 and 5. The old After must be copied before the addition, or both would hold the
// new total.
void AchievementViewModel::SetAchievementStep(int32_t steps) {
    ReportAchievementStepBefore = ReportAchievementStepAfter;
    ReportAchievementStepAfter += steps;
}

AchievementCommands::AchievementCommands(AchievementViewModel* model)
    : logger(Pinwale::Logger::Get<AchievementCommands>()), viewModel(model) {}

void AchievementCommands::UpdateLogInState(bool signedIn) { viewModel->IsSignedIn = signedIn; }

// Replaces the id only; the step counts in the view model stay as they are.
void AchievementCommands::SelectAchievement(System::String* achievementId) { viewModel->AchievementId = achievementId; }

void AchievementCommands::UnlockAchievement() {
    // Signed out, the call ends here without a log line, a context or an error, so the caller
    // can't tell that nothing was sent.
    if (!viewModel->IsSignedIn) return;
    logger->Debug(WithId("unlock:", viewModel->AchievementId));
    Report(ReportAchievementContext::CreateUnlockContext(viewModel->AchievementId));
}

void AchievementCommands::RevealAchievement() {
    if (!viewModel->IsSignedIn) return;
    Report(ReportAchievementContext::CreateRevealContext(viewModel->AchievementId));
}

void AchievementCommands::ReportAchievement(int32_t steps) {
    if (!viewModel->IsSignedIn) return;
    // Must come before the context is built, because the context takes both counts from the view
    // model. The counts have then moved whatever the platform answers.
    viewModel->SetAchievementStep(steps);
    Report(ReportAchievementContext::CreateStepReportContext(
        viewModel->AchievementId, viewModel->ReportAchievementStepBefore, viewModel->ReportAchievementStepAfter));
}

void AchievementCommands::ShowAchievements() {
    if (!viewModel->IsSignedIn) return;
    PlatformGameService::get_Instance()->ShowAchievements();
}

// Attaches both handlers before Execute, so the report starts with its answers already routed to
// the two methods below. Each On call returns the context to chain the next one.
void AchievementCommands::Report(ReportAchievementContext* context) {
    context
        ->OnSuccessReport(
            managed::NewDelegate<SuccessReportAchievementDelegate>([self = this] { self->SuccessReportAchievement(); }))
        ->OnFailureReport(managed::NewDelegate<FailureReportAchievementDelegate>(
            [self = this](GameServiceError* error) { self->FailureReportAchievement(error); }))
        ->Execute();
}

void AchievementCommands::SuccessReportAchievement() { logger->Debug(MORVA_LITERAL("SuccessReportAchievement")); }

void AchievementCommands::FailureReportAchievement(GameServiceError* error) {
    // The error may be null; the message is then passed on as null instead of being read from it.
    logger->Warn(WithId("FailureReportAchievement : ", error != nullptr ? error->get_Message() : nullptr));
}

// Builds what the forwarding methods below rely on: they use commands without a null check, so
// Awake has to run before any of them. The view model comes first because the commands keep the
// pointer given to their constructor.
void AchievementService::Awake() {
    logger = Pinwale::Logger::Get<AchievementService>();
    viewModel = managed::New<AchievementViewModel>();
    commands = managed::New<AchievementCommands>(viewModel);
    IsInitialized = false;
}

// Only raises the flag, once; a repeated call logs and changes nothing. Reports depend on the
// sign-in state and not on this flag.
void AchievementService::Initialize() {
    if (IsInitialized) {
        logger->Debug(MORVA_LITERAL("Already initialized"));
        return;
    }
    logger->Debug(MORVA_LITERAL("Initialize AchievementService"));
    IsInitialized = true;
}

void AchievementService::UpdateLogInState(bool signedIn) { commands->UpdateLogInState(signedIn); }

void AchievementService::SelectAchievement(System::String* achievementId) {
    commands->SelectAchievement(achievementId);
}

void AchievementService::UnlockAchievement(System::String*) { commands->UnlockAchievement(); }

void AchievementService::ShowAchievements() { commands->ShowAchievements(); }

MORVA_BIND(AchievementViewModel) {
    MORVA_FIELD(IsSignedIn);
    MORVA_FIELD(payerId);
    MORVA_FIELD(AchievementId);
    MORVA_FIELD(ReportAchievementStepBefore);
    MORVA_FIELD(ReportAchievementStepAfter);
    MORVA_METHOD(SetAchievementStep).Params("steps");
}

MORVA_BIND(AchievementCommands) {
    using namespace managed;
    MORVA_FIELD(logger, FieldAttr::Private);
    MORVA_FIELD(viewModel, FieldAttr::Private);
    MORVA_METHOD(UpdateLogInState).Params("isSignedIn");
    MORVA_METHOD(SelectAchievement).Params("achievementId");
    MORVA_METHOD(UnlockAchievement);
    MORVA_METHOD(RevealAchievement);
    MORVA_METHOD(ReportAchievement).Params("steps");
    MORVA_METHOD(ShowAchievements);
    MORVA_METHOD(SuccessReportAchievement);
    MORVA_METHOD(FailureReportAchievement).Params("error");
}

MORVA_BIND(AchievementService) {
    using namespace managed;
    MORVA_FIELD(commands, FieldAttr::Private);
    MORVA_FIELD(logger, FieldAttr::Private);
    MORVA_FIELD(viewModel, FieldAttr::Private);
    MORVA_FIELD(IsInitialized, FieldAttr::Private);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(UpdateLogInState).Params("isSignedIn");
    MORVA_METHOD(SelectAchievement).Params("achievementId");
    MORVA_METHOD(UnlockAchievement).Params("achievementId");
    MORVA_METHOD(ShowAchievements);
}

}  // namespace Vantor::Common
