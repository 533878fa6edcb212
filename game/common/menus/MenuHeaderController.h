#pragma once
// Vantor.Menus.Common.MenuHeaderController: the bar across the top of every menu screen, on the object
// named "MenuHeader". For the screen shown it picks its widgets and lines them up from the left and
// right edges, shows the title and the player's name, AP with the time to the next point, coin, gold,
// friend points and the team-battle points with their refill time. Two half-second timers advance AP by
// the local clock between server answers and count the BP refill down. Its click handlers run the
// screen's override or the default action; its info bar flips in one-liner chat lines on my page.
// Main thread only.

#include <cstdint>

#include "game/common/Scenes.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Pinwale {
class ILogger;
}
namespace managed {
template <class T>
class Array;
}
namespace Vantor::Model {
class PlayerModel;
class TeamModel;
}  // namespace Vantor::Model
namespace Vantor::Menus::Chat {
class ChatMessage;
}
class UILabel;
class UISprite;
class UIWidget;

namespace Vantor::Menus::Common {
namespace Command {
class MenuHeaderCommand;
}

enum class MenuHeaderLayoutMode : int32_t { Default = 0, MyPage = 1, Shop = 2 };
MORVA_ENUM_NAMED("Vantor.Menus.Common", MenuHeaderLayoutMode, "MenuHeaderController/LayoutMode", Default, MyPage, Shop)

class MenuHeaderController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Common", MenuHeaderController, MorvaEngine::MonoBehaviour)
  public:
    using LayoutMode = MenuHeaderLayoutMode;
    using Scenes = Vantor::Common::Scenes;
    using TeamList = System::Collections::Generic::List<Model::TeamModel*>;

    static int32_t WidgetAlignOffset;        // 6
    static int32_t WidgetAlignInterval;      // -15: neighbours overlap
    static int32_t WidgetAlignLongInterval;  // 14

    MenuHeaderController() : MenuHeaderController(managed::NoConstructorTag{}) { Ctor(); }
    explicit MenuHeaderController(managed::NoConstructorTag) {}
    void Ctor();

    void Awake();
    void Start();
    void OnDestroy();

    // Lays the header out for the scene and refreshes every value.
    void Initialize(Scenes scene);
    void Show();
    void Hide();
    void SetDepth(int32_t depth);
    void SetTitle(System::String* text);
    void SetCharacterName(System::String* text);
    void SetPlayerName(System::String* text);
    // Nothing without the info bar; the values only with both a player and teams.
    void UpdateView(Model::PlayerModel* player, TeamList* teams);
    void SetAp(int32_t count);
    void SetApTime(int32_t seconds);
    void SetApTime(const managed::corlib::DateTime& time);
    void SetCoin(int32_t coin);
    void SetGold(int32_t gold);
    void SetFriendPoint(int32_t points);
    void SetBp(int32_t count, const managed::corlib::DateTimeOffset& nextRecover);
    void SetBpTime(const managed::corlib::TimeSpan& remaining);
    void SetSummaryMode();
    void SetPresentBoxBadge(bool visible);
    int32_t get_BuffItemTotalPurchase() const { return buffItemTotalPurchase; }
    // Shows the player's coin less what the screen's chosen buff items will cost.
    void set_BuffItemTotalPurchase(int32_t value);

    // The half-second timers (repeating invokes by name).
    void ApProcess();
    void BpProcess();

    // Click handlers: the screen's override when set, else the default action. Also reached by name.
    void OnClickAp();
    void OnClickGold();
    void OnClickGem();
    void OnClickChat();
    void OnClickFriend();
    void OnClickPresentBox();
    void OnClickOtherMenu();
    void OnClickMyPage();
    void OnClickBack();

    // The info-bar ticker: a chat line flips in; nothing when the bar is missing or switched off.
    void UpdateInfoBar(Menus::Chat::ChatMessage* message);
    void StartInfoBarAnimation(System::String* text);
    void ResetInfoBar(System::String* text);

    LayoutMode get_LayoutModeValue() const { return layoutMode; }
    Scenes get_CurrentScene() const { return currentScene; }
    Command::MenuHeaderCommand* get_Command() const { return command; }
    // Tests: the title table is filled again on the next layout.
    static void ResetForTests();

    System::Action* ActionClickAp = nullptr;
    System::Action* ActionClickGold = nullptr;
    System::Action* ActionClickGem = nullptr;
    System::Action* ActionClickChat = nullptr;
    System::Action* ActionClickFriend = nullptr;
    System::Action* ActionClickPresentBox = nullptr;
    System::Action* ActionClickOtherMenu = nullptr;
    System::Action* ActionClickMyPage = nullptr;
    System::Action* ActionClickBack = nullptr;

    managed::Ref<UIWidget> leftAnchor;
    managed::Ref<UIWidget> rightAnchor;
    managed::Ref<UILabel> title;
    managed::Ref<UIWidget> playerName;
    managed::Ref<UILabel> characterName;
    managed::Ref<UIWidget> presentBoxBtn;
    managed::Ref<UIWidget> otherMenuBtn;
    managed::Ref<UIWidget> infoBar;
    managed::Ref<MorvaEngine::GameObject> info;
    managed::Ref<UIWidget> back;
    managed::Ref<UIWidget> ap;
    managed::Ref<UIWidget> coin;
    managed::Ref<UIWidget> gold;
    managed::Ref<UIWidget> friend_;
    managed::Ref<UIWidget> chat;
    managed::Ref<UIWidget> myPage;
    managed::Ref<UIWidget> bp;
    managed::Ref<UISprite> presentBoxBadge;
    managed::Ref<MorvaEngine::GameObject> container;

  private:
    void LayoutWidgets();
    void LayoutMyPage();
    void LayoutShop();
    void LayoutWithBackAndTitle(bool freeTitle);
    void LayoutStandardRight(UIWidget* last, bool presentInsteadOfMyPage);
    void LookUpChildren();
    void AlignLeft(UIWidget* widget);
    void AlignRight(UIWidget* widget, bool extraGap = false);
    void PlaceChat();
    void MoveOut(MorvaEngine::Component* widget);
    void FillSceneTitles();
    managed::Enumerator HideInfoBar();
    int32_t DailyFreeBattleCount();

    int32_t leftAlignOffset = 0;
    int32_t rightAlignOffset = 0;
    Scenes currentScene = Scenes::None;
    int32_t refreshApMax = 0;
    int32_t refreshApInterval = 0;
    int32_t apBeforeUnitRestTime = -1;
    LayoutMode layoutMode = LayoutMode::Default;
    managed::Ref<UIWidget> currentAp;
    managed::Ref<UIWidget> currentCoin;
    managed::Ref<UIWidget> currentGold;
    managed::Ref<MorvaEngine::Transform> infoBarValue;
    managed::Ref<UILabel> infoBarLabel;
    managed::Ref<MorvaEngine::GameObject> apGaugeObject;
    managed::Array<UISprite*>* apGaugeSprites = nullptr;
    managed::Ref<UILabel> apGaugeTimeLabel;
    managed::Ref<UILabel> apGaugeRestLabel;
    managed::Ref<UISprite> apGaugeValueBg;
    managed::Ref<UILabel> apLabel;
    managed::Ref<UISprite> apSprite;
    managed::Ref<MorvaEngine::GameObject> bpGaugeObject;
    managed::Array<UISprite*>* bpGaugeSprites = nullptr;
    managed::Ref<MorvaEngine::GameObject> bpOverflowObj;
    managed::Ref<UILabel> bpOverflowChildLabel;
    managed::Ref<UILabel> bpLabel;
    managed::Ref<UILabel> currentCoinLabel;
    managed::Ref<UILabel> friendPointLabel;
    managed::Ref<UILabel> friendPointMaxLabel;
    managed::Ref<UILabel> currentGoldLabel;
    managed::Ref<UILabel> playerNameLabel;
    int32_t bpCount = 0;
    managed::corlib::DateTimeOffset bpNextRecover = managed::corlib::DateTimeOffset::MinValue();
    Pinwale::ILogger* logger = nullptr;
    Command::MenuHeaderCommand* command = nullptr;
    int32_t buffItemTotalPurchase = 0;
};

}  // namespace Vantor::Menus::Common
