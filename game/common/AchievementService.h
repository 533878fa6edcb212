#pragma once
// Achievements reported to the platform game service: a view model with the selected achievement and
// the step counts, the commands that report it, and the component on the Game object that owns both.
// Reports are made only while the title screen has marked the player signed in. Main thread only.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
}
namespace Pinwale {
class ILogger;
}
namespace Pinwale::Social::GameService {
class GameServiceError;
class ReportAchievementContext;
}  // namespace Pinwale::Social::GameService

namespace Vantor::Common {

class AchievementViewModel : public System::Object {
    MORVA_CLASS("Vantor.Common", AchievementViewModel, System::Object)
  public:
    // Before = the last After, then After grows by the steps.
    void SetAchievementStep(int32_t steps);

    bool IsSignedIn = false;
    System::String* payerId = nullptr;
    System::String* AchievementId = nullptr;
    int32_t ReportAchievementStepBefore = 0;
    int32_t ReportAchievementStepAfter = 0;
};

class AchievementCommands : public System::Object {
    MORVA_CLASS("Vantor.Common", AchievementCommands, System::Object)
  public:
    explicit AchievementCommands(AchievementViewModel* model);

    void UpdateLogInState(bool signedIn);
    void SelectAchievement(System::String* achievementId);
    // These four do nothing while signed out.
    void UnlockAchievement();
    void RevealAchievement();
    void ReportAchievement(int32_t steps);
    void ShowAchievements();
    // The platform's answers to a report: logged only.
    void SuccessReportAchievement();
    void FailureReportAchievement(Pinwale::Social::GameService::GameServiceError* error);

  private:
    void Report(Pinwale::Social::GameService::ReportAchievementContext* context);

    Pinwale::ILogger* logger = nullptr;
    AchievementViewModel* viewModel = nullptr;
};

class AchievementService : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", AchievementService, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void Initialize();
    void UpdateLogInState(bool signedIn);
    void SelectAchievement(System::String* achievementId);
    // Unlocks the selected achievement; callers select the same id first.
    void UnlockAchievement(System::String* achievementId);
    void ShowAchievements();

    AchievementViewModel* get_ViewModel() const { return viewModel; }
    bool get_IsInitialized() const { return IsInitialized; }

  private:
    AchievementCommands* commands = nullptr;
    Pinwale::ILogger* logger = nullptr;
    AchievementViewModel* viewModel = nullptr;
    bool IsInitialized = false;
};

}  // namespace Vantor::Common
