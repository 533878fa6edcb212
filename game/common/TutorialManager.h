#pragma once
// Vantor.Managers.TutorialManager: the current step of a new player's guided first play, the step changes
// the screens report, and the tutorial's own server calls, each answered by a scene change. Steps are
// numbered as the server stores the player's tutorial status, so an interrupted play resumes where the
// server last recorded it. Also the tutorial's utilities for screens: disabling buttons or colliders,
// guide arrows, a story scene of the theater, the first quest's guest character.
// Vantor.Common.UiTutorialCover: the dark translucent cover laid behind a highlighted element.
// Main thread only.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Model {
class CharacterModel;
class QuestBattleFinishResponse;
class QuestBattlePlayResponse;
namespace Orvels {
class MBoss;
class MEnemy;
}  // namespace Orvels
}  // namespace Vantor::Model
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
namespace Vantor::Menus::Shop {
class ShopItemViewModel;
}
namespace Vantor::Menus::TeamEdit {
class TeamEditViewModel;
}
class UIPanel;

namespace Vantor::Managers {

enum class TutorialStep : int32_t {
    None = 0,
    Initialize = 1,
    Signup = 2,
    Quest1_1 = 10,
    MyPageToGacha = 20,
    Shop = 21,
    GachaAnimation = 22,
    GachaGet = 23,
    MyPageToTeamEdit = 30,
    TeamEdit = 31,
    MyPageToDataDownload = 40,
    DataDownload = 41,
    MyPageToQuest1_2 = 42,
    StageSelect = 43,
    Quest1_2 = 50,
    MyPageToTutorialEnd = 60,
    TutorialEnd = 70,
};
MORVA_ENUM_NAMED("Vantor.Managers", TutorialStep, "TutorialManager/TutorialStep", None, Initialize, Signup, Quest1_1,
                 MyPageToGacha, Shop, GachaAnimation, GachaGet, MyPageToTeamEdit, TeamEdit, MyPageToDataDownload,
                 DataDownload, MyPageToQuest1_2, StageSelect, Quest1_2, MyPageToTutorialEnd, TutorialEnd)

class TutorialManager : public System::Object {
    MORVA_CLASS("Vantor.Managers", TutorialManager, System::Object)
  public:
    static constexpr const char* GuideArrowPrefabPath = "Tutorial/MenuGuideArrow";
    static constexpr int32_t GuestCharacterId = 10001;
    using EnemyList = System::Collections::Generic::List<Model::Orvels::MEnemy*>;
    using BossList = System::Collections::Generic::List<Model::Orvels::MBoss*>;
    using FinishedCallback = Pinwale::Action<Model::QuestBattleFinishResponse*>;

    static TutorialManager* get_Instance();
    // The current player's user type is 0 (none: false).
    bool get_IsTutorial();
    // "TUTORIAL_DL" while the tutorial runs, else "TOP_DL".
    System::String* get_DownloadTag();
    TutorialStep get_CurrentStep() const { return currentStep; }
    void set_CurrentStep(TutorialStep value) { currentStep = value; }

    void EndInitialize();
    void EndSignup();
    // The quest battle's result during the tutorial. Once answered the step moves on (the first quest
    // to the gacha, the second to the end) and onFinished gets the answer, or my page opens; a failed
    // finish restarts at the intro at normal speed, the step left for the server's status to resume.
    void EndQuest(int32_t playLogId, FinishedCallback* onFinished, EnemyList* defeatedEnemies, BossList* defeatedBosses,
                  float clearTime);
    void EndMyPageToGacha();
    // The tutorial's free draw: the draw infos become the shop item's result, a failure its failure message;
    // the step stays.
    void EndShop(Menus::Shop::ShopItemViewModel* shopItemViewModel, int32_t gachaId);
    void EndShopToCharacterDetail();
    void EndGacha();
    void EndMyPageToTeamEdit();
    // The tutorial's team save with the screen's teams; the step moves on once it is sent, and its answer
    // signals the screen's leave (UpdateTeamsSuccess) after the player's teams are replaced.
    void EndTeamEdit(Menus::TeamEdit::TeamEditViewModel* teamEditViewModel);
    void EndMyPageToQuest1_2();
    void EndStageSelectPrepare();
    // The finish request; once answered the tutorial has ended and the game restarts at the intro, the
    // title told so.
    void EndMyPageToTutorialEnd();
    // The server's debug skip; once answered the same restart.
    void SkipTutorial();
    static void FinishTutorial();

    void DisableAllButton();
    void DisableAllCollider();
    MorvaEngine::GameObject* CreateGuideArrow(MorvaEngine::Transform* parent, MorvaEngine::Vector3 from,
                                              MorvaEngine::Vector3 to, MorvaEngine::Vector3 rotation);
    MorvaEngine::GameObject* CreateDownLeftArrow(MorvaEngine::Transform* parent);
    MorvaEngine::GameObject* CreateDownRightArrow(MorvaEngine::Transform* parent, float x);
    MorvaEngine::GameObject* CreateUpLeftArrow(MorvaEngine::Transform* parent);
    MorvaEngine::GameObject* CreateUpRightArrow(MorvaEngine::Transform* parent);
    // Plays the story scene on the theater, its base depth raised by `depth`; when it finishes the theater
    // closes and `onClose` runs (required: null raises ArgumentNullException).
    void DisplayTutorialCharacterTheater(Menus::CharacterTheater::CharacterTheaterController* theater,
                                         int32_t theaterId, int32_t depth, System::Action* onClose);

    // Tests: a new manager on next use.
    static void ResetForTests();

  private:
    void ResumeTutorial();
    void PlayQuest();
    void StartQuest(Model::QuestBattlePlayResponse* response);
    void FinishQuest(int32_t playLogId, FinishedCallback* onFinished, EnemyList* defeatedEnemies,
                     BossList* defeatedBosses, float clearTime);
    void PrepareStageSelect();
    // The first quest's guest: master character 10001 at level 1 in the main team (none without the row).
    Model::CharacterModel* CreateTutorialICG();

    TutorialStep currentStep = TutorialStep::None;
};

}  // namespace Vantor::Managers

namespace Vantor::Common {

class UiTutorialCover : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", UiTutorialCover, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void Start();
    UIPanel* get_Panel() const { return panel.Get(); }

  private:
    managed::Ref<UIPanel> panel;
};

}  // namespace Vantor::Common
