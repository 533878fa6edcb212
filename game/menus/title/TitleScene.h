#pragma once
// The title screen and its start-up: a queue of steps run one per SimpleThread delivery (never inside the
// caller's stack), the start tap with the user-policy consent, and the move on to the tutorial, a resumed
// quest or the home page. A failed step shows the retry popup, which restarts from the intro.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
class TextAsset;
}  // namespace MorvaEngine
namespace System {
class Type;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace System::Collections::Generic {
template <class T>
class Queue;
}
namespace Vantor::Menus::Initialize {
class InitializeFailureMessage;
}
namespace Vantor::Model {
class QuestBattlePlayResponse;
class SceneParameter;
}  // namespace Vantor::Model
class UILabel;

namespace Vantor::Menus::Title {

// The client's common code, never the menus' own Common namespace.
namespace Common = ::Vantor::Common;

class DownloadCommand;
class DownloadView;
class LoginCommand;

class PlayerIdView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Title", PlayerIdView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> playerIdLabel;

    void Awake() { Initialize(); }
    // "ID:12 345 678" from the stored player id, then the development path as "(path)" when one is set.
    void Initialize();
};

class VersionNoView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Title", VersionNoView, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
};

class TitleView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Title", TitleView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::GameObject> gameStart;
    managed::Ref<MorvaEngine::GameObject> dataLink;
    managed::Ref<MorvaEngine::GameObject> dataRecovery;
    managed::Ref<PlayerIdView> playerIdView;

    void Awake();
    void ShowStart();
    void UpdatePlayerId();
};

class TitleCommand : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Title", TitleCommand, MorvaEngine::MonoBehaviour)
  public:
    using FailureMessage = Initialize::InitializeFailureMessage;
    using StepQueue = System::Collections::Generic::Queue<System::Action*>;

    managed::Ptr<LoginCommand> loginCommand;
    managed::Ptr<DownloadCommand> downloadCmd;
    managed::Ptr<System::String> publicKey;
    managed::Ref<TitleView> titleView;
    managed::Ref<DownloadView> downloadView;

    // A new object carrying the command, so the command can run coroutines.
    static TitleCommand* Create(TitleView* view, DownloadView* download, System::String* key);

    void Execute();
    // Every step ends here once: the next step from SimpleThread's next delivery, GameStart on an empty
    // queue, or the retry popup.
    void Next(bool ok, FailureMessage* message);
    void Wait();
    void ClickStartGame();
    void OnCompleteUserPolicy(Model::SceneParameter* parameter);
    void GameStart();
    static void ResumeQuest();
    // Whether the device signs up before it logs in: no common key is stored, or one that no stored device id names
    // (a reinstall without the key store's copy), which is dropped here.
    static bool PrepareSignUp();
    // The saved play answer and interface values of an interrupted quest: the answer, with the stage select's
    // values copied into `stageSelect`, or null when either does not parse or a value is missing.
    static Model::QuestBattlePlayResponse* ParseResumeData(System::String* param, System::String* uiParam,
                                                           Model::SceneParameter* stageSelect);
    // Copies uiParams[key] into target converted to `type`; false (nothing copied) when uiParams is not a
    // string-keyed object, lacks the key or the value does not convert.
    static bool SetSceneParameter(System::Object* uiParams, Model::SceneParameter* target, System::String* key,
                                  System::Type* type);

    bool get_IsReady() const { return isReady; }
    void set_IsReady(bool value) { isReady = value; }
    // Tests and diagnostics: the names of the queued steps, first first.
    std::vector<std::string> PendingSteps() const { return {stepNames.begin(), stepNames.end()}; }

    // The steps.
    void Login();
    void UpdateMaster();
    void DBCache();
    void Init();
    void CompleteInit(bool ok, FailureMessage* message);
    void ConnectChat();
    void CheckAsset();
    void Download();
    void OptionSettings();
    void CreateUser();
    void InitClientPlugin();
    void ResumeBillingService();
    void CheckMaster();
    void SendAdEvent();
    void LoginGameService();
    void UpdateFacebookFriend();
    void SetBattleNotification();

  private:
    using StepMethod = void (TitleCommand::*)();
    void Enqueue(StepMethod step, const char* name);
    System::Action* NextAction();
    Pinwale::Action<bool, FailureMessage*>* NextCallback();
    void ShowRetryPopup(FailureMessage* message);

    managed::Ptr<StepQueue> processes;
    std::deque<std::string> stepNames;
    bool isReady = false;
};

class TitleScene : public Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.Title", TitleScene, Common::BaseScene)
  public:
    managed::Ref<MorvaEngine::GameObject> debugButton;
    managed::Ref<MorvaEngine::TextAsset> publicKey;
    managed::Ref<TitleView> titleView;
    managed::Ref<DownloadView> downloadView;
    managed::Ref<MorvaEngine::GameObject> menuBgPrefab;
    managed::Ref<MorvaEngine::GameObject> effect;

    void Awake();
    void Initialize();
    void StartTitleCommand();
    void OnClickBackground();
    void OnClickDataLink();
    void OnClickDataRecovery();
    void OnClickOpeningMovie();
    void OnClickDebugMenue();
    TitleCommand* get_Command() const { return command.Get(); }
    // Draws off-screen the next of what the title's first frame draws its widgets with that nothing drew yet (its
    // labels in the engine's built-in font, then its widgets without a texture; UIWarmUp::WarmUpWidgetPairing), for
    // the screen before it: the opening movie calls it a frame apiece while it stands under the intro's curtain, so
    // that on a device whose shader cache is empty the title's level load no longer builds that driver code in its
    // own frame. Returns 1 when it drew one, 0 once both are drawn.
    static int32_t WarmUpAhead();

  protected:
    void RegisteringTaskPhase() override;
    void PlayBGM() override;
    void OnUpdate() override;

  private:
    void InitializeMenuBgManager();
    void InitializeCrashReporting();

    managed::Ref<TitleCommand> command;
    bool isTutorialEnd = false;
    int32_t stillFrames = 0;
};

}  // namespace Vantor::Menus::Title
