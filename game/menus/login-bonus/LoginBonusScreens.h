#pragma once
// The two login-bonus calendars the home page opens after the day's bonus request: a grid of day cells
// filled from the master rows (the beginner table, or the month's rows of the normal table), the days
// already received marked, today's cell stamped, then the screen closes: the beginner one on a held
// touch, the normal one after the theater that announces today's reward.
#include <cstdint>
#include <string>

#include "game/common/BaseScene.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class GameObject;
class Texture;
}  // namespace MorvaEngine
namespace System {
class Action;
class String;
}  // namespace System
namespace Pinwale {
template <class T>
class BindableList;
template <class T>
class BindableObject;
template <class... A>
class Action;
}  // namespace Pinwale
namespace Vantor::Model {
class LoginBonusItemModel;
class ReceiveItemModel;
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
class MCharacter;
class MItem;
}  // namespace Vantor::Model::Orvels
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
class UIGrid;
class UILabel;
class UISprite;
class UITexture;

namespace Vantor::Menus::LoginBonus {

using ItemList = Pinwale::BindableList<Model::LoginBonusItemModel*>;

// A master row's first content as a day item: names, resource ids and rarity by content type. A missing
// character or item record leaves them unset.
Model::LoginBonusItemModel* MakeDayItem(System::String* contentType, int32_t contentId, int32_t amount,
                                        int32_t needLoginCount, Model::Orvels::MCharacter* character,
                                        Model::Orvels::MItem* item);
// Thousands separators ("{0:#,0}").
std::string GroupedAmount(int32_t amount);

class LoginBonusBeginnerViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.LoginBonus", LoginBonusBeginnerViewModel, System::Object)
  public:
    LoginBonusBeginnerViewModel();
    ItemList* get_Items() const { return items; }
    Pinwale::BindableObject<int32_t>* get_BeginnerLoginDay() const { return beginnerLoginDay; }

  private:
    ItemList* items = nullptr;
    Pinwale::BindableObject<int32_t>* beginnerLoginDay = nullptr;
};

class LoginBonusNormalViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.LoginBonus", LoginBonusNormalViewModel, System::Object)
  public:
    LoginBonusNormalViewModel();
    ItemList* get_Items() const { return items; }
    Pinwale::BindableObject<int32_t>* get_NormalLoginDay() const { return normalLoginDay; }

  private:
    ItemList* items = nullptr;
    Pinwale::BindableObject<int32_t>* normalLoginDay = nullptr;
};

// The screens send no request: the commands only hold their view model.
class LoginBonusBeginnerCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.LoginBonus", LoginBonusBeginnerCommand, System::Object)
  public:
    explicit LoginBonusBeginnerCommand(LoginBonusBeginnerViewModel* model) : viewModel(model) {}
    explicit LoginBonusBeginnerCommand(managed::NoConstructorTag) {}
    managed::Ptr<LoginBonusBeginnerViewModel> viewModel;
};

class LoginBonusNormalCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.LoginBonus", LoginBonusNormalCommand, System::Object)
  public:
    explicit LoginBonusNormalCommand(LoginBonusNormalViewModel* model) : viewModel(model) {}
    explicit LoginBonusNormalCommand(managed::NoConstructorTag) {}
    managed::Ptr<LoginBonusNormalViewModel> viewModel;
};

class LoginBonusItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LoginBonus", LoginBonusItemView, MorvaEngine::MonoBehaviour)
  public:
    enum class AchievedState : int32_t { UnAchieved = 0, JustNow = 1, Achieved = 2 };

    managed::Ptr<System::Action> ActionCompleteStampFrameIn;
    managed::Ref<UITexture> thumbnail;
    managed::Ref<UITexture> bg;
    managed::Ref<UISprite> frame;
    managed::Ref<UILabel> number;
    managed::Ref<UILabel> name;
    managed::Ref<MorvaEngine::GameObject> stamp;
    managed::Ref<MorvaEngine::GameObject> stampAnim;
    managed::Ref<MorvaEngine::GameObject> kirakira;
    managed::Ref<MorvaEngine::GameObject> rarity;
    managed::Ref<UIGrid> rarityGrid;
    managed::Ref<UISprite> stampSprite;
    managed::Ptr<Model::LoginBonusItemModel> loginBonusItem;

    // Day index + 1 and the reward; without an item the cell is a surplus one ("login_3", no number).
    void Initialize(Model::LoginBonusItemModel* item, int32_t index);
    void SetItemView(AchievedState state);
    managed::Enumerator StartAnimation();
    void StampFrameIn();
    void VisibleStamp(bool visible);
    // The label under a reward by its content type.
    static std::string AmountText(Model::LoginBonusItemModel* item);

  private:
    void SetRarityStars(int32_t count);
};
MORVA_ENUM_NAMED("Vantor.Menus.LoginBonus", LoginBonusItemView::AchievedState, "LoginBonusItemView/AchievedState",
                 UnAchieved, JustNow, Achieved)

class LoginBonusBeginnerView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LoginBonus", LoginBonusBeginnerView, MorvaEngine::MonoBehaviour)
  public:
    enum class State : int32_t {
        Idle = 0,
        StampFrameInEntry = 1,
        StampFrameIn = 2,
        StampFrameInWait = 3,
        InputWait = 4
    };
    using TextureCallback = Pinwale::Action<MorvaEngine::Texture*>;

    managed::Ref<UITexture> banner;
    managed::Ref<UIGrid> itemsGrid;
    managed::Ref<UILabel> completeLabel;
    managed::Ptr<LoginBonusBeginnerViewModel> viewModel;
    managed::Ptr<LoginBonusBeginnerCommand> command;
    State state = State::Idle;
    int32_t frameCounter = 0;
    float timeOffset = 0.0f;

    void Initialize(LoginBonusBeginnerViewModel* model, LoginBonusBeginnerCommand* beginnerCommand);
    static void GetBanner(TextureCallback* callback);
    void Start();
    void Update();
    // The stamp has finished: the complete label at the last day, then the input wait.
    void OnStampFinished();

  private:
    void UpdateItemsView();
};
MORVA_ENUM_NAMED("Vantor.Menus.LoginBonus", LoginBonusBeginnerView::State, "LoginBonusBeginnerView/State", Idle,
                 StampFrameInEntry, StampFrameIn, StampFrameInWait, InputWait)

class LoginBonusNormalView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LoginBonus", LoginBonusNormalView, MorvaEngine::MonoBehaviour)
  public:
    enum class State : int32_t { Idle = 0, StampFrameInEntry = 1, StampFrameIn = 2, CharacterTheater = 3 };
    static constexpr int32_t CharacterTheaterId = 10000;
    static constexpr const char* ContentNameKeyCoin = "common_unit_coin";
    static constexpr const char* ContentNameKeyAp = "common_soulticket";
    static constexpr const char* ContentNameKeyGold = "common_gold";
    static constexpr const char* ContentNamekeyFreindPoint = "common_friendpoint";

    managed::Ref<UIGrid> itemsGrid;
    managed::Ref<MorvaEngine::GameObject> colliderMask;
    managed::Ref<MorvaEngine::GameObject> addColliderMask;
    managed::Ref<CharacterTheater::CharacterTheaterController> theater;
    managed::Ptr<LoginBonusNormalViewModel> viewModel;
    managed::Ptr<LoginBonusNormalCommand> command;
    State state = State::Idle;
    int32_t frameCounter = 0;

    void Initialize(LoginBonusNormalViewModel* model, LoginBonusNormalCommand* normalCommand);
    void Update();
    void OnClickClose();
    void ShowCharacterTheater();
    void SwitchMask();
    // The theater's text of today's reward: "1,000" + the coin name, a character's name, else name "×" amount.
    static std::string RewardText(Model::LoginBonusItemModel* item);
    static Model::ReceiveItemModel* MakeIObtainableThings(Model::LoginBonusItemModel* item);

  private:
    void UpdateItemsView();
    void OnTheaterFinished();
};
MORVA_ENUM_NAMED("Vantor.Menus.LoginBonus", LoginBonusNormalView::State, "LoginBonusNormalView/State", Idle,
                 StampFrameInEntry, StampFrameIn, CharacterTheater)

class LoginBonusBeginnerScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.LoginBonus", LoginBonusBeginnerScene, Vantor::Common::BasePopupScene)
  public:
    managed::Ref<LoginBonusBeginnerView> loginBonusBeginnerView;
    managed::Ptr<LoginBonusBeginnerViewModel> beginnerViewModel;
    managed::Ptr<LoginBonusBeginnerCommand> beginnerCommand;

  protected:
    void RegisteringTaskPhase() override;

  private:
    void Initialize();
};

class LoginBonusNormalScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.LoginBonus", LoginBonusNormalScene, Vantor::Common::BasePopupScene)
  public:
    managed::Ref<LoginBonusNormalView> loginBonusView;
    managed::Ptr<LoginBonusNormalViewModel> viewModel;
    managed::Ptr<LoginBonusNormalCommand> command;

  protected:
    void RegisteringTaskPhase() override;

  private:
    void Initialize();
};

}  // namespace Vantor::Menus::LoginBonus
