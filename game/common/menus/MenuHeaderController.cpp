/*
 * Lays out the header bar of the menu screens and keeps its numbers current. Start caches the
 * gauge roots and calls Initialize, which finds the child labels and sprites, moves the widgets
 * far off screen, brings back those that the scene or tutorial step needs, and fills them from the
 * player. Two running offsets, one per side, carry the position from one aligned widget to the
 * next, so the order of the align calls is the order on screen. Two half-second ticks then advance
 * the ap and bp displays. Each click handler runs an action set from outside, or its own default
 * when there is none.
 */
#include "game/common/menus/MenuHeaderController.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/Ad.h"
#include "game/common/AppTime.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/TutorialManager.h"
#include "game/common/UI/DepthManager.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/common/menus/OneLinerChatHandler.h"
#include "game/masterdata/records/MTeamBattle.h"
#include "game/masterdata/store/MConstant.h"
#include "game/menus/chat/ChatController.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "platform/managed/corlib/NumberParse.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/anim/TweenRotation.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Menus::Common {

using Managers::TutorialManager;
using Managers::TutorialStep;
using MorvaEngine::Component;
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using Vantor::Common::SceneManager;
using Vantor::Common::User;
using namespace managed::corlib;

int32_t MenuHeaderController::WidgetAlignOffset = 6;
// A negative interval pulls the next widget back over the previous one's width: on the left, a
// widget 100 wide at 6 puts the next at 6 + 100 - 15 = 91.
int32_t MenuHeaderController::WidgetAlignInterval = -15;
int32_t MenuHeaderController::WidgetAlignLongInterval = 14;

namespace {

using Scenes = Vantor::Common::Scenes;
using SceneTitleMap = System::Collections::Generic::Dictionary<Vantor::Common::Scenes, System::String*>;
// Filled once per run on the first layout; titles keep the language of that moment.
managed::StaticRoot<SceneTitleMap> s_sceneTitleDict{managed::StaticImage::Game};

struct SceneTitle {
    Vantor::Common::Scenes scene;
    const char* key;
};
// A scene that is not listed here gets an empty title. Scenes may share a key, as the three detail
// scenes do.
constexpr SceneTitle kSceneTitles[] = {
    {Scenes::Shop, "shop"},
    {Scenes::Friend, "common_friend"},
    {Scenes::Mission, "common_mission"},
    {Scenes::TeamEdit, "ui_teamedit_title"},
    {Scenes::PresentBox, "common_presentbox"},
    {Scenes::OtherMenu, "ui_othermenu_title"},
    {Scenes::CharacterPowerup, "common_chara_powerup"},
    {Scenes::QuestStageSelect, "quest"},
    {Scenes::QuestSelectPrepare, "quest_prepare"},
    {Scenes::QuestWorldMapPopup, "ui_world_map_story_select"},
    {Scenes::CharacterDetail, "character_detail"},
    {Scenes::CharacterLink, "character_link"},
    {Scenes::SoulTree, "common_soul_powerup"},
    {Scenes::TeamBattle, "ui_teambattle_top"},
    {Scenes::TeamBattleRanking, "ui_teambattle_ranking"},
    {Scenes::TeamBattlePrepare, "ui_teambattle_prepare"},
    {Scenes::CharacterDetailIntroduction, "character_detail"},
    {Scenes::OtherMenuHistory, "ui_othermenu_history"},
    {Scenes::OtherMenuStatus, "ui_othermenu_status"},
    {Scenes::OtherMenuDetail, "character_detail"},
    {Scenes::OtherMenuBook, "common_character_book"},
    {Scenes::EventQuestSelect, "common_event_quest"},
    {Scenes::ItemBox, "common_itembox"},
    {Scenes::CharaGachaResult, "common_gacha_result"},
};

// A master constant holding a decimal integer; 0 when the constant is missing or not a number.
int32_t HeaderConstant(const char* id) {
    Vantor::Model::Orvels::MConstant* constant = Vantor::Model::Orvels::MConstant::LoadById(id);
    int32_t value = 0;
    // The three failures are tested in this order because each test needs the one before it to
    // have passed. The explicit return of 0 means that nothing depends on what a failed parse
    // leaves in value.
    if (constant == nullptr || constant->get_Value() == nullptr ||
        !TryParseInt32(constant->get_Value()->View(), value)) {
        return 0;
    }
    return value;
}

// Returns null for a dead parent, a missing child or a child without the component. The Set
// helpers below skip such a result, so a header object may lack some of these children.
template <class C>
C* ChildComponent(Component* parent, const char* name) {
    if (!managed::IsAlive(parent)) return nullptr;
    Transform* child = parent->get_transform()->FindChild(System::String::New(name));
    return child != nullptr ? child->GetComponent<C>() : nullptr;
}
template <class C>
C* ChildComponent(GameObject* parent, const char* name) {
    return managed::IsAlive(parent) ? ChildComponent<C>(parent->get_transform(), name) : nullptr;
}
GameObject* ChildObject(Component* parent, const char* name) {
    if (!managed::IsAlive(parent)) return nullptr;
    Transform* child = parent->get_transform()->FindChild(System::String::New(name));
    return child != nullptr ? child->get_gameObject() : nullptr;
}

// The sprites "<prefix>0" .. "<prefix>(child count - 1)" under the object; a missing one stays null.
managed::Array<UISprite*>* NumberedSprites(GameObject* parent, const char* prefix) {
    // An empty array instead of null lets the gauge loops run zero times for a missing gauge.
    if (!managed::IsAlive(parent)) return managed::Array<UISprite*>::New(0);
    const int32_t count = parent->get_transform()->get_childCount();
    // The slot index equals the number in the sprite's name, and the length counts every child,
    // whatever its name. Three children named Gauge_0, Gauge_2 and Frame give length 3 with slots
    // 1 and 2 as Gauge_2's neighbours: slot 1 is null, slot 2 is filled. Users of the array must
    // therefore test each slot.
    auto* sprites = managed::Array<UISprite*>::New(count);
    for (int32_t i = 0; i < count; ++i)
        sprites->Get()[i] = ChildComponent<UISprite>(parent, (prefix + std::to_string(i)).c_str());
    return sprites;
}

void SetActive(Component* c, bool active) {
    if (managed::IsAlive(c)) c->get_gameObject()->SetActive(active);
}
void SetActive(GameObject* go, bool active) {
    if (managed::IsAlive(go)) go->SetActive(active);
}
void SetEnabled(MorvaEngine::Behaviour* b, bool enabled) {
    if (managed::IsAlive(b)) b->set_enabled(enabled);
}
void SetText(UILabel* label, System::String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}
// The align methods choose their gaps by object name, so renaming a widget's object changes the
// spacing around it.
bool NameIs(Component* c, const char* name) { return c->get_gameObject()->get_name()->EqualsUtf8(name); }

void RunAction(System::Action* action) { action->Invoke(); }

void NextScene(Vantor::Common::Scenes scene) { SceneManager::get_Instance()->NextScene(scene, nullptr, nullptr, true); }

}  // namespace

void MenuHeaderController::Ctor() {
    // With -1 stored, the first ApProcess tick that yields a non-negative unit time counts as a
    // change and draws it.
    apBeforeUnitRestTime = -1;
    command = managed::New<Command::MenuHeaderCommand>();
}

// Caches the ticker's label before Start runs, because Initialize resets the ticker through it.
// Without the info object the label is not looked up, and the ticker methods return early on an
// empty label.
void MenuHeaderController::Awake() {
    if (!info) return;
    infoBarValue = info->get_transform()->FindChild(MORVA_LITERAL("Value"));
    infoBarLabel = infoBarValue ? infoBarValue->GetComponent<UILabel>() : nullptr;
}

void MenuHeaderController::Start() {
    // These three must be set before Initialize is called: its LookUpChildren step searches under
    // them, while Initialize itself assigns them only later.
    currentAp = ap.Get();
    currentCoin = coin.Get();
    currentGold = gold.Get();
    logger = Pinwale::Logger::Get<MenuHeaderController>();
    Initialize(SceneManager::get_Instance()->get_CurrentScene());
    refreshApMax = HeaderConstant("player.refresh_ap_max");
    refreshApInterval = HeaderConstant("player.refresh_ap_interval");
    // Initialize may already have drawn the ap state through UpdateView, before the maximum was
    // read above. This call decides again between full, overflowing and recovering, now with the
    // loaded maximum.
    SetApTime(0);
    // The player can be null here; the log lines then keep their heading and print an empty value.
    Model::PlayerModel* player = User::get_Player();
    const auto line = [this](const char* head, const std::u16string& value) {
        logger->Debug(System::String::New(std::string(head) + System::String::NewUtf16(value)->ToUTF8()));
    };
    logger->Debug(MORVA_LITERAL("== ap status (Start()) =="));
    line(" Ap:", player ? managed::corlib::ToString(player->get_Ap()) : u"");
    line(" ServerRestTime:", player ? managed::corlib::ToString(player->get_ApRestSecond()) : u"");
    line(" StartupTimeOfs:", player ? managed::corlib::ToString(double(player->get_UpdateAppTime())) : u"");
    line(" Interval:", managed::corlib::ToString(refreshApInterval));
    line(" ApMax:", managed::corlib::ToString(refreshApMax));
    // The engine finds both methods by name, so these strings must match the names bound at the
    // end and those cancelled in OnDestroy. Ticking twice a second lets a change of the shown
    // second appear within about half a second.
    InvokeRepeating(MORVA_LITERAL("ApProcess"), 0.0f, 0.5f);
    InvokeRepeating(MORVA_LITERAL("BpProcess"), 0.0f, 0.5f);
}

void MenuHeaderController::OnDestroy() {
    CancelInvoke(MORVA_LITERAL("ApProcess"));
    CancelInvoke(MORVA_LITERAL("BpProcess"));
}

// Can run again for another scene: it starts from fresh offsets, finds the children anew and lays
// everything out again. The lookups must come before UpdateView, which writes through the labels
// and sprites they find.
void MenuHeaderController::Initialize(Scenes scene) {
    Show();
    currentScene = scene;
    // The align methods only ever add to these offsets, so without this reset a second layout
    // would continue where the first one ended. The right side counts from the right anchor into
    // negative x.
    leftAlignOffset = WidgetAlignOffset;
    rightAlignOffset = -WidgetAlignOffset;
    LookUpChildren();
    // Set before LayoutWidgets because the world map popup's layout replaces this depth with its
    // own.
    SetDepth(Vantor::Common::UI::DepthManager::DepthMenuHeader);
    get_transform()->set_localPosition(Vector3{0.0f, 284.0f, 0.0f});
    LayoutWidgets();
    currentAp = ap.Get();
    currentCoin = coin.Get();
    currentGold = gold.Get();
    if (!TutorialManager::get_Instance()->get_IsTutorial() && info) {
        // The empty text puts the ticker's label into its starting pose and hides it until a
        // message arrives. During the tutorial neither the reset nor the chat handler is set up.
        ResetInfoBar(System::String::Empty());
        // The chat controller keeps the first handler of a name, so laying out again adds nothing.
        Chat::AddOneLinerChatHandler();
    }
    FillSceneTitles();
    System::String* text = nullptr;
    if (!s_sceneTitleDict->TryGetValue(currentScene, &text)) text = System::String::Empty();
    SetTitle(text);
    UpdateView(User::get_Player(), User::get_Teams());
}

// Dropping the whole map makes the next layout build the titles again, in the language active by
// then.
void MenuHeaderController::ResetForTests() { s_sceneTitleDict = nullptr; }

void MenuHeaderController::FillSceneTitles() {
    if (s_sceneTitleDict.Get() == nullptr) s_sceneTitleDict = managed::New<SceneTitleMap>();
    // A filled map is kept as it is, so the messages are looked up on the first layout and not on
    // later ones.
    if (s_sceneTitleDict->get_Count() > 0) return;
    for (const SceneTitle& entry : kSceneTitles)
        s_sceneTitleDict->set_Item(entry.scene, I18n::GetMessage(System::String::New(entry.key), nullptr));
}

// Parents are found before the children searched under them: the gauge objects before their
// numbered sprites, and the overflow object before its label. Anything missing is stored as null
// and skipped when it is written.
void MenuHeaderController::LookUpChildren() {
    apGaugeObject = ChildObject(currentAp.Get(), "ApGauge");
    apGaugeSprites = NumberedSprites(apGaugeObject.Get(), "Gauge_");
    apGaugeTimeLabel = ChildComponent<UILabel>(currentAp.Get(), "Value");
    apGaugeRestLabel = ChildComponent<UILabel>(currentAp.Get(), "RestValue");
    apGaugeValueBg = ChildComponent<UISprite>(currentAp.Get(), "ActiveBg");
    // Since currentAp is taken from ap, this is the same "Value" label as apGaugeTimeLabel. Both
    // overloads of SetApTime therefore write to one label, and the later call wins.
    apLabel = ChildComponent<UILabel>(ap.Get(), "Value");
    apSprite = ChildComponent<UISprite>(ap.Get(), "ActiveBg");
    bpGaugeObject = ChildObject(bp.Get(), "BpGauge");
    bpGaugeSprites = NumberedSprites(bpGaugeObject.Get(), "Bp_");
    bpOverflowObj = ChildObject(bp.Get(), "Overflow");
    bpOverflowChildLabel = ChildComponent<UILabel>(bpOverflowObj.Get(), "OverflowValue");
    bpLabel = ChildComponent<UILabel>(bp.Get(), "Value");
    currentCoinLabel = ChildComponent<UILabel>(currentCoin.Get(), "Value");
    friendPointLabel = ChildComponent<UILabel>(friend_.Get(), "Value");
    friendPointMaxLabel = ChildComponent<UILabel>(friend_.Get(), "TotalValue");
    currentGoldLabel = ChildComponent<UILabel>(currentGold.Get(), "Value");
    playerNameLabel = ChildComponent<UILabel>(playerName.Get(), "Value");
}

// Visibility goes through the panel's alpha, so a hidden header keeps its active state and its
// widget positions. Initialize calls this first, which makes a hidden header visible again at the
// next layout.
void MenuHeaderController::Show() {
    if (UIPanel* panel = GetComponent<UIPanel>()) panel->set_alpha(1.0f);
}

void MenuHeaderController::Hide() {
    if (UIPanel* panel = GetComponent<UIPanel>()) panel->set_alpha(0.0f);
}

void MenuHeaderController::SetDepth(int32_t depth) {
    if (UIPanel* panel = GetComponent<UIPanel>()) panel->set_depth(depth);
}

void MenuHeaderController::SetTitle(System::String* text) { SetText(title.Get(), text); }
void MenuHeaderController::SetCharacterName(System::String* text) { SetText(characterName.Get(), text); }
// Unlike the title and character name, which are labels themselves, this label is a child found by
// LookUpChildren, so a name set before that lookup has nowhere to go.
void MenuHeaderController::SetPlayerName(System::String* text) { SetText(playerNameLabel.Get(), text); }

void MenuHeaderController::MoveOut(Component* widget) {
    if (!managed::IsAlive(widget)) return;
    Transform* t = widget->get_transform();
    Vector3 p = t->get_localPosition();
    // Only x changes and the object stays active. Aligning the widget later overwrites the whole
    // local position, so the old x need not be remembered.
    p.x = 10000.0f;
    t->set_localPosition(p);
}

// Places the widget at the current offset and then moves the offset past it, so the gap added here
// lies after this widget. With Back 80 wide, Back sits at 6 and the title at 6 + 80 + 14 = 100; a
// title 200 wide would put the next widget at 100 + 200 - 15 = 285.
void MenuHeaderController::AlignLeft(UIWidget* widget) {
    if (!managed::IsAlive(widget)) return;
    widget->get_gameObject()->SetActive(true);
    Transform* t = widget->get_transform();
    // Reparenting without keeping the world position, then setting position and scale, makes the
    // result independent of where the widget was before.
    t->SetParent(leftAnchor->get_transform(), false);
    t->set_localPosition(Vector3{float(leftAlignOffset), 0.0f, 0.0f});
    t->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    leftAlignOffset += widget->get_width() + (NameIs(widget, "Back") ? WidgetAlignLongInterval : WidgetAlignInterval);
}

// Moves the offset first and places the widget afterwards, the reverse of AlignLeft, so the gap
// lies between this widget and the one placed before it. From -6, a my-page button 60 wide goes to
// -6 - (60 + 14) = -80, Gold 120 wide to -80 - 120 = -200, and Coin 120 wide to -200 - (120 - 15)
// = -305.
void MenuHeaderController::AlignRight(UIWidget* widget, bool extraGap) {
    if (!managed::IsAlive(widget)) return;
    int32_t gap = WidgetAlignLongInterval;
    if (NameIs(widget, "Coin") || NameIs(widget, "Ap")) {
        gap = WidgetAlignInterval;
    } else if (NameIs(widget, "Gold")) {
        // With extraGap, Gold uses -15 in place of 0, which puts it 15 units further right,
        // towards the widget placed before it.
        gap = extraGap ? WidgetAlignInterval : 0;
    }
    rightAlignOffset -= widget->get_width() + gap;
    widget->get_gameObject()->SetActive(true);
    Transform* t = widget->get_transform();
    t->SetParent(rightAnchor->get_transform(), false);
    t->set_localPosition(Vector3{float(rightAlignOffset), 0.0f, 0.0f});
    t->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
}

void MenuHeaderController::PlaceChat() {
    // When chat is left out it stays at its off-screen x and uses up no offset, so the next widget
    // takes the outermost place. The layouts call this before their other right-hand widgets for
    // that reason.
    if (!Vantor::Common::AppleReviewManager::InReview()) AlignRight(chat.Get());
}

// The one layout without a back button and title: the points and currencies fill the left side,
// and the player name is switched on after LayoutWidgets has switched it off.
void MenuHeaderController::LayoutMyPage() {
    AlignLeft(ap.Get());
    AlignLeft(coin.Get());
    AlignLeft(gold.Get());
    AlignLeft(friend_.Get());
    PlaceChat();
    AlignRight(otherMenuBtn.Get());
    AlignRight(presentBoxBtn.Get());
    SetActive(info.Get(), false);
    SetActive(playerName.Get(), true);
    layoutMode = LayoutMode::MyPage;
}

void MenuHeaderController::LayoutShop() {
    AlignLeft(back.Get());
    AlignLeft(title.Get());
    PlaceChat();
    AlignRight(myPage.Get());
    // The friend points stand between the my-page button and Gold here, and Gold is aligned with
    // its tighter gap.
    AlignRight(friend_.Get());
    AlignRight(gold.Get(), true);
    AlignRight(coin.Get());
    layoutMode = LayoutMode::Shop;
}

void MenuHeaderController::LayoutWithBackAndTitle(bool freeTitle) {
    AlignLeft(back.Get());
    AlignLeft(title.Get());
    // ResizeFreely lets the label's width follow its text. The layouts that ask for it place no
    // other widget after the title, on either side, so a long title moves nothing.
    if (freeTitle && title) title->set_overflowMethod(UILabel::Overflow::ResizeFreely);
}

// Fills the right side from the edge inwards: chat, a navigation button, Gold, Coin, and finally
// the points widget the caller passes, ap or bp.
void MenuHeaderController::LayoutStandardRight(UIWidget* last, bool presentInsteadOfMyPage) {
    PlaceChat();
    AlignRight(presentInsteadOfMyPage ? presentBoxBtn.Get() : myPage.Get());
    AlignRight(gold.Get());
    AlignRight(coin.Get());
    AlignRight(last);
}

// Every layout starts from the same state, with the anchors on and the listed widgets off screen,
// so a case below names only what it shows. The offsets are not reset here; Initialize does that
// before the call.
void MenuHeaderController::LayoutWidgets() {
    SetActive(leftAnchor.Get(), true);
    SetActive(rightAnchor.Get(), true);
    SetActive(playerName.Get(), false);
    SetActive(info.Get(), false);
    for (Component* widget :
         {static_cast<Component*>(back.Get()), static_cast<Component*>(title.Get()),
          static_cast<Component*>(characterName.Get()), static_cast<Component*>(ap.Get()),
          static_cast<Component*>(coin.Get()), static_cast<Component*>(gold.Get()), static_cast<Component*>(chat.Get()),
          static_cast<Component*>(friend_.Get()), static_cast<Component*>(presentBoxBtn.Get()),
          static_cast<Component*>(myPage.Get()), static_cast<Component*>(bp.Get())}) {
        MoveOut(widget);
    }
    // Only the my-page and shop layouts replace this value; the others leave the mode at Default.
    layoutMode = LayoutMode::Default;

    TutorialManager* tutorial = TutorialManager::get_Instance();
    // While the tutorial runs, its step alone picks the layout and the current scene is not
    // consulted. The return after the switch keeps a second layout from being added on top of the
    // first.
    if (tutorial->get_IsTutorial()) {
        switch (tutorial->get_CurrentStep()) {
            case TutorialStep::MyPageToGacha:
            case TutorialStep::MyPageToTeamEdit:
            case TutorialStep::MyPageToDataDownload:
            case TutorialStep::MyPageToQuest1_2:
            case TutorialStep::MyPageToTutorialEnd:
                LayoutMyPage();
                break;
            case TutorialStep::Shop:
                LayoutShop();
                break;
            case TutorialStep::GachaGet:
                LayoutWithBackAndTitle(true);
                break;
            case TutorialStep::TeamEdit:
            case TutorialStep::StageSelect:
                LayoutWithBackAndTitle(false);
                LayoutStandardRight(ap.Get(), false);
                break;
            default:
                break;  // every widget stays hidden
        }
        return;
    }

    // Scenes without a case of their own get back, title and the standard right side with ap.
    switch (currentScene) {
        case Scenes::MyPage:
            LayoutMyPage();
            break;
        case Scenes::Shop:
        case Scenes::CharaGachaResult:
            LayoutShop();
            break;
        case Scenes::Friend:
            LayoutWithBackAndTitle(false);
            PlaceChat();
            AlignRight(myPage.Get());
            AlignRight(gold.Get());
            AlignRight(coin.Get());
            AlignRight(ap.Get());
            break;
        case Scenes::CharacterDetail:
        case Scenes::OtherMenuDetail:
        case Scenes::OtherMenuStatus:
            LayoutWithBackAndTitle(true);
            break;
        case Scenes::TeamBattle:
        case Scenes::TeamBattleRanking:
        case Scenes::TeamBattlePrepare:
            LayoutWithBackAndTitle(false);
            // The team battle scenes show bp where the others show ap; BpProcess tests for the
            // same three scenes, so a scene added here needs adding there too.
            LayoutStandardRight(bp.Get(), false);
            break;
        case Scenes::QuestStageSelect:
            LayoutWithBackAndTitle(false);
            // The present box takes the place of the my-page button on this screen.
            LayoutStandardRight(ap.Get(), true);
            break;
        case Scenes::QuestWorldMapPopup:
            LayoutWithBackAndTitle(true);
            // Replaces the depth Initialize has just set; the next Initialize for another scene
            // puts the usual one back.
            SetDepth(250);
            break;
        default:
            LayoutWithBackAndTitle(false);
            LayoutStandardRight(ap.Get(), false);
            break;
    }
}

// Without an info bar nothing is refreshed, not even the numbers. The bar's enabled flag stores
// the player's notice option, which UpdateInfoBar reads later, and it is updated even when there
// is no player yet.
void MenuHeaderController::UpdateView(Model::PlayerModel* player, TeamList* teams) {
    if (!infoBar) return;
    infoBar->set_enabled(Vantor::Common::PlayerPrefsManager::GetBool(
        MORVA_LITERAL(Vantor::Common::PlayerPrefsManager::PrefsOptionNoticeDisplay), false));
    // With either argument missing, the texts and gauges keep what they last showed.
    if (player == nullptr || teams == nullptr) return;
    SetPlayerName(player->get_Name());
    SetAp(player->get_Ap());
    // Passing 0 settles the full and overflow displays at once. Below the maximum it only clears
    // the texts, and the countdown returns with the next ApProcess tick that sees a changed
    // second.
    SetApTime(0);
    SetFriendPoint(player->get_FriendPoint());
    SetCoin(player->get_Coin());
    SetGold(player->get_Gold());
    // Every answer that carries the player refreshes the header, so the present mark follows the box wherever the
    // presents came or went.
    SetPresentBoxBadge(player->get_PresentCount() > 0);
}

// Lights the first count sprites and leaves the rest almost transparent: a count of 3 with five
// sprites gives 0 to 2 full alpha and 3 and 4 alpha 0.01. A count above the number of sprites
// lights them all, and the surplus appears as text in SetApTime.
void MenuHeaderController::SetAp(int32_t count) {
    if (apGaugeSprites == nullptr) return;
    for (int32_t i = 0; i < apGaugeSprites->Length(); ++i) {
        if (UISprite* s = apGaugeSprites->Get()[i]; managed::IsAlive(s)) s->set_alpha(i < count ? 1.0f : 0.01f);
    }
}

// Chooses the display from the player's ap against the maximum, and uses seconds only below it.
// With a maximum of 5, ap 5 hides both texts, ap 7 shows "+2", and ap 3 with 125 seconds shows
// "2:05". Below the maximum with 0 seconds both texts are cleared and the enabled flags stay as
// they were.
void MenuHeaderController::SetApTime(int32_t seconds) {
    SetText(apGaugeRestLabel.Get(), System::String::Empty());
    SetText(apGaugeTimeLabel.Get(), System::String::Empty());
    Model::PlayerModel* player = User::get_Player();
    if (player == nullptr) return;
    const int32_t apNow = player->get_Ap();
    if (apNow == refreshApMax) {
        SetEnabled(apGaugeValueBg.Get(), false);
        SetEnabled(apGaugeRestLabel.Get(), false);
        SetEnabled(apGaugeTimeLabel.Get(), false);
    } else if (apNow > refreshApMax) {
        SetEnabled(apGaugeValueBg.Get(), true);
        SetEnabled(apGaugeRestLabel.Get(), true);
        SetEnabled(apGaugeTimeLabel.Get(), false);
        SetText(apGaugeRestLabel.Get(), FormatString(u"+{0}", apNow - refreshApMax));
    } else if (seconds > 0) {
        SetEnabled(apGaugeValueBg.Get(), true);
        SetEnabled(apGaugeTimeLabel.Get(), true);
        SetEnabled(apGaugeRestLabel.Get(), false);
        const TimeSpan span(0, 0, seconds);
        SetText(apGaugeTimeLabel.Get(), FormatString(u"{0:D}:{1:D2}", span.Minutes(), span.Seconds()));
    }
}

void MenuHeaderController::SetApTime(const DateTime& time) {
    // Takes only the minute and second of the time: 12:03:07 gives "03:07".
    SetText(apLabel.Get(), FormatString(u"{0:D2}:{1:D2}", time.Minute(), time.Second()));
    SetEnabled(apSprite.Get(), true);
}

// Shows the balance less the purchase total held in buffItemTotalPurchase, without touching the
// player's own value: 12000 coins with a total of 1500 appear as "10,500".
void MenuHeaderController::SetCoin(int32_t coinValue) {
    SetText(currentCoinLabel.Get(), FormatString(u"{0:#,0}", coinValue - buffItemTotalPurchase));
}

void MenuHeaderController::SetGold(int32_t goldValue) {
    SetText(currentGoldLabel.Get(), FormatString(u"{0:#,0}", goldValue));
}

void MenuHeaderController::SetFriendPoint(int32_t points) {
    SetText(friendPointLabel.Get(), FormatString(u"{0}", points));
    // The limit is read from the master constants at each call; if the constant is missing the
    // label reads "/0".
    SetText(friendPointMaxLabel.Get(), FormatString(u"/{0}", HeaderConstant("player.friend_point_max")));
}

void MenuHeaderController::SetPresentBoxBadge(bool visible) {
    if (presentBoxBadge) presentBoxBadge->get_gameObject()->SetActive(visible);
}

void MenuHeaderController::set_BuffItemTotalPurchase(int32_t value) {
    // Stored before the redraw because SetCoin subtracts it from the balance.
    buffItemTotalPurchase = value;
    Model::PlayerModel* player = User::get_Player();
    SetCoin(player != nullptr ? player->get_Coin() : 0);
}

// Works out the player's ap from the time left until it is full, writes it back to the player and
// redraws. It does nothing without a player, with no rest time recorded, or with ap already at or
// above the maximum, so an overflow is never cut down.
void MenuHeaderController::ApProcess() {
    Model::PlayerModel* player = User::get_Player();
    if (player == nullptr || player->get_ApRestSecond() == 0 || player->get_Ap() >= refreshApMax) return;
    const float rest = player->GetRestTime(refreshApMax);
    int32_t unit = player->GetUnitRestTime(refreshApMax, refreshApInterval);
    if (unit == apBeforeUnitRestTime) return;  // the shown second has not changed
    apBeforeUnitRestTime = unit;
    if (rest > 0.0f) {
        // Every whole interval left stands for one missing point, and the interval now running for
        // one more. With a maximum of 10, an interval of 180 and 400 left, whole is 2 and ap
        // becomes 10 - 1 - 2 = 7. The guard avoids dividing by an interval of 0, which is what a
        // missing constant gives.
        const int32_t whole = refreshApInterval > 0 ? int32_t(rest / float(refreshApInterval)) : 0;
        player->set_Ap(refreshApMax - 1 - whole);
    } else {
        // No time left means full, and the unit time is cleared so that no countdown is passed on.
        player->set_Ap(refreshApMax);
        unit = 0;
    }
    // The player's ap has to be written before this call, since SetApTime reads it from the player
    // to choose the display.
    SetApTime(unit);
    SetAp(player->get_Ap());
}

int32_t MenuHeaderController::DailyFreeBattleCount() {
    // The current team-battle record is the league's master row; without one no overflow is shown.
    Model::Orvels::MTeamBattle* info = Menus::TeamBattle::TeamBattleCommon::get_BattleInfo();
    return info != nullptr ? info->get_DailyFreeBattleCount() : INT32_MAX;
}

void MenuHeaderController::BpProcess() {
    // Only the team-battle layouts show the points, so only they read the league's state.
    if (currentScene != Scenes::TeamBattle && currentScene != Scenes::TeamBattleRanking &&
        currentScene != Scenes::TeamBattlePrepare)
        return;
    // Summary time comes before everything else: its text replaces the countdown, and no points
    // are refilled while it lasts.
    if (Menus::TeamBattle::TeamBattleCommon::get_IsSummaryTime()) {
        SetSummaryMode();
        return;
    }
    // The countdown is needed only when no points are left, so with points in hand the tick
    // changes nothing.
    if (bpCount > 0) return;
    managed::corlib::TimeSpan remaining = bpNextRecover - Vantor::Common::AppTime::get_InGameTimeNow();
    if (remaining < managed::corlib::TimeSpan()) {
        // Without a league row there is nothing to refill from: the points stay as shown.
        Model::Orvels::MTeamBattle* info = Menus::TeamBattle::TeamBattleCommon::get_BattleInfo();
        if (info == nullptr) return;
        // Once the recovery time has passed, the count returns to the daily free number locally.
        // The remaining time is set to zero so that no negative time is passed to the label.
        bpCount = info->get_DailyFreeBattleCount();
        bpNextRecover = managed::corlib::DateTimeOffset::MinValue();
        remaining = managed::corlib::TimeSpan();
    }
    // SetBpTime reads bpCount, so after a refill it blanks the label instead of showing 0:00:00.
    // SetBp receives the fields it stores into, which leaves them unchanged, and is called here to
    // redraw the gauge and the overflow.
    SetBpTime(remaining);
    SetBp(bpCount, bpNextRecover);
}

// Stores the count and recovery time that BpProcess works from, then redraws the gauge and the
// surplus. With 3 free battles a day, a count of 5 shows the overflow object with "+2", while a
// count of 3 or less hides it.
void MenuHeaderController::SetBp(int32_t count, const DateTimeOffset& nextRecover) {
    bpCount = count;
    bpNextRecover = nextRecover;
    if (bpGaugeSprites != nullptr) {
        for (int32_t i = 0; i < bpGaugeSprites->Length(); ++i) {
            if (UISprite* s = bpGaugeSprites->Get()[i]; managed::IsAlive(s)) s->set_alpha(i < count ? 1.0f : 0.0f);
        }
    }
    const int32_t freeCount = DailyFreeBattleCount();
    if (freeCount >= count) {
        SetActive(bpOverflowObj.Get(), false);
    } else {
        SetActive(bpOverflowObj.Get(), true);
        SetText(bpOverflowChildLabel.Get(), FormatString(u"{0:+#;-#;0}", count - freeCount));
    }
}

void MenuHeaderController::SetBpTime(const TimeSpan& remaining) {
    UILabel* label = ChildComponent<UILabel>(bp.Get(), "Value");
    if (label == nullptr) return;
    // Shows the time only when no points are left, so 1 hour, 2 minutes and 3 seconds read
    // "1:02:03"; with points the label is emptied. It is the same label that SetSummaryMode writes
    // its text to.
    label->set_text(bpCount <= 0 ? FormatString(u"{0:D1}:{1:D2}:{2:D2}", remaining.Hours(), remaining.Minutes(),
                                                remaining.Seconds())
                                 : System::String::Empty());
}

// Changes only what is drawn: the stored count and recovery time stay as they were. BpProcess
// calls it again on each tick during summary time.
void MenuHeaderController::SetSummaryMode() {
    SetText(bpLabel.Get(), I18n::GetMessage(MORVA_LITERAL("ui_teambattle_endofbattle_summary_text"), nullptr));
    if (bpGaugeSprites != nullptr) {
        for (int32_t i = 0; i < bpGaugeSprites->Length(); ++i) {
            if (UISprite* s = bpGaugeSprites->Get()[i]; managed::IsAlive(s)) s->set_alpha(0.0f);
        }
    }
    SetActive(bpOverflowObj.Get(), false);
}

// Click handlers.
void MenuHeaderController::OnClickAp() {
    // An action set from outside replaces the default completely, here and in the other click
    // handlers, so a screen that sets one must do all the work of the click itself.
    if (ActionClickAp != nullptr) return RunAction(ActionClickAp);
    command->BuyTicketAsync(nullptr);
}
void MenuHeaderController::OnClickGold() {
    if (ActionClickGold != nullptr) return RunAction(ActionClickGold);
    // The handler and command names differ: the gold handler calls BuyCoinAsync, and the gem
    // handler below calls BuyGoldAsync.
    command->BuyCoinAsync(nullptr);
}
void MenuHeaderController::OnClickGem() {
    if (ActionClickGem != nullptr) return RunAction(ActionClickGem);
    command->BuyGoldAsync(nullptr);
}
void MenuHeaderController::OnClickFriend() {
    if (ActionClickFriend != nullptr) return RunAction(ActionClickFriend);
    NextScene(Scenes::Friend);
}
void MenuHeaderController::OnClickChat() {
    if (ActionClickChat != nullptr) return RunAction(ActionClickChat);
    // The chat controller may not exist yet; the scene change goes ahead either way.
    if (Chat::ChatController* chatController = Chat::ChatController::get_Instance())
        chatController->set_AccessOriginScene(Scenes::Chat);
    NextScene(Scenes::Chat);
}
void MenuHeaderController::OnClickPresentBox() {
    if (ActionClickPresentBox != nullptr) return RunAction(ActionClickPresentBox);
    NextScene(Scenes::PresentBox);
}
void MenuHeaderController::OnClickOtherMenu() {
    if (ActionClickOtherMenu != nullptr) return RunAction(ActionClickOtherMenu);
    NextScene(Scenes::OtherMenuPopup);
}
void MenuHeaderController::OnClickMyPage() {
    if (ActionClickMyPage != nullptr) return RunAction(ActionClickMyPage);
    NextScene(Scenes::MyPage);
}
void MenuHeaderController::OnClickBack() {
    if (ActionClickBack != nullptr) return RunAction(ActionClickBack);
    // The target is left to the scene manager, unlike the other navigation defaults, which name a
    // fixed scene.
    SceneManager::get_Instance()->BackScene();
}

// The info-bar ticker.
void MenuHeaderController::UpdateInfoBar(Chat::ChatMessage* message) {
    // The enabled flag carries the notice option set in UpdateView, so messages are dropped while
    // the player has notices off.
    if (!infoBar || !infoBar->get_enabled() || message == nullptr) return;
    StartInfoBarAnimation(message->GetMessage(Chat::ChatMessageDisplaySceneType::OneLiner));
}

// Turns the label into view like a face of a drum. ResetInfoBar leaves it half a height up,
// rotated 90 degrees and transparent; three half-second tweens bring it to the centre, flat and
// opaque. As each one finishes, it sets up its opposite with a 3 second delay, ending half a
// height down at -90 degrees and alpha 0.
void MenuHeaderController::StartInfoBarAnimation(System::String* text) {
    if (!info) return;
    ResetInfoBar(text);
    if (!infoBarLabel) return;
    GameObject* go = infoBarLabel->get_gameObject();
    // Integer division, so a height of 31 gives 15. ResetInfoBar computes the same value for the
    // starting position, which keeps the way in and the way out symmetrical.
    const int32_t half = infoBarLabel->get_height() / 2;

    TweenAlpha* alphaIn = TweenAlpha::Begin(go, 0.5f, 1.0f);
    EventDelegate::Set(alphaIn->onFinished, managed::NewDelegate<EventDelegate::Callback>([go] {
                           TweenAlpha* out = TweenAlpha::Begin(go, 0.5f, 0.0f);
                           out->delay = 3.0f;
                           // The outgoing tween is left without a callback, so the sequence ends
                           // with it instead of starting over. The other two do the same.
                           out->onFinished->Clear();
                       }));
    MenuHeaderController* self = this;
    TweenRotation* rotateIn = TweenRotation::Begin(go, 0.5f, Quaternion::Euler(0.0f, 0.0f, 0.0f));
    EventDelegate::Set(rotateIn->onFinished, managed::NewDelegate<EventDelegate::Callback>([go, self] {
                           TweenRotation* out = TweenRotation::Begin(go, 1.5f, Quaternion::Euler(-90.0f, 0.0f, 0.0f));
                           out->delay = 3.0f;
                           out->onFinished->Clear();
                           // The callback runs half a second after it was set up, by which time
                           // the header may have been destroyed, so it is checked before the
                           // coroutine is started on it.
                           if (managed::IsAlive(self)) self->StartCoroutine(self->HideInfoBar());
                       }));
    TweenPosition* moveIn = TweenPosition::Begin(go, 0.5f, Vector3{0.0f, 0.0f, 0.0f});
    EventDelegate::Set(moveIn->onFinished, managed::NewDelegate<EventDelegate::Callback>([go, half] {
                           TweenPosition* out = TweenPosition::Begin(go, 1.0f, Vector3{0.0f, -float(half), 0.0f});
                           out->delay = 3.0f;
                           out->onFinished->Clear();
                       }));
}

void MenuHeaderController::ResetInfoBar(System::String* text) {
    if (!infoBarLabel) return;
    GameObject* go = infoBarLabel->get_gameObject();
    // A new line drops whatever the last one left pending.
    if (auto* t = go->GetComponent<TweenRotation>()) MorvaEngine::Object::DestroyImmediate(t);
    // The old tweens must be gone before the pose is set below, or they would go on moving the
    // label away from it. Immediate destruction also keeps the following Begin calls from meeting
    // a component that is only due to be removed.
    if (auto* t = go->GetComponent<TweenPosition>()) MorvaEngine::Object::DestroyImmediate(t);
    if (auto* t = go->GetComponent<TweenAlpha>()) MorvaEngine::Object::DestroyImmediate(t);
    // Null and an empty string both mean that there is nothing to show.
    const bool empty = text == nullptr || text->Length() == 0;
    if (info) {
        if (!empty) {
            info->SetActive(true);
        } else if (get_gameObject()->get_activeInHierarchy()) {
            // The engine can start a coroutine only on an active object, hence the check of the
            // hierarchy. When the header is inactive, the info object is left as it is.
            StartCoroutine(HideInfoBar());
        }
    }
    const int32_t half = infoBarLabel->get_height() / 2;
    Transform* t = infoBarLabel->get_transform();
    // Sets the pose from which StartInfoBarAnimation begins: above the centre, edge-on and
    // invisible. It is applied for an empty text too, so the label is ready for the next message.
    t->set_localPosition(Vector3{0.0f, float(half), 0.0f});
    t->set_localRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    infoBarLabel->set_alpha(0.0f);
    if (empty) {
        // Only the label's object is switched off; its old text stays until a new one is written.
        go->SetActive(false);
    } else {
        go->SetActive(true);
        infoBarLabel->set_text(text);
    }
}

managed::Enumerator MenuHeaderController::HideInfoBar() {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(2.0f);
    // The info object is tested after the wait because it may have been destroyed during those two
    // seconds.
    if (info) info->SetActive(false);
}

// Publishes the members to the managed side under the names used here. Methods that the engine
// calls by name, such as Awake, Start and the two ticks, are found through these entries, so
// renaming one means changing the strings that refer to it as well.
MORVA_BIND(MenuHeaderController) {
    using namespace managed;
    MORVA_STATIC_FIELD(WidgetAlignOffset);
    MORVA_STATIC_FIELD(WidgetAlignInterval);
    MORVA_STATIC_FIELD(WidgetAlignLongInterval);
    MORVA_CTOR();
    MORVA_FIELD(ActionClickAp);
    MORVA_FIELD(ActionClickGold);
    MORVA_FIELD(ActionClickGem);
    MORVA_FIELD(ActionClickChat);
    MORVA_FIELD(ActionClickFriend);
    MORVA_FIELD(ActionClickPresentBox);
    MORVA_FIELD(ActionClickOtherMenu);
    MORVA_FIELD(ActionClickMyPage);
    MORVA_FIELD(ActionClickBack);
    MORVA_FIELD(leftAnchor);
    MORVA_FIELD(rightAnchor);
    MORVA_FIELD(title);
    MORVA_FIELD(playerName);
    MORVA_FIELD(characterName);
    MORVA_FIELD(presentBoxBtn);
    MORVA_FIELD(otherMenuBtn);
    MORVA_FIELD(infoBar);
    MORVA_FIELD(info);
    MORVA_FIELD(back);
    MORVA_FIELD(ap);
    MORVA_FIELD(coin);
    MORVA_FIELD(gold);
    // The word friend is reserved in C++, so the member carries an underscore and is bound under
    // its plain name.
    MORVA_FIELD_AS(friend_, "friend");
    MORVA_FIELD(chat);
    MORVA_FIELD(myPage);
    MORVA_FIELD(bp);
    MORVA_FIELD(presentBoxBadge);
    MORVA_FIELD(container);
    MORVA_FIELD(leftAlignOffset, FieldAttr::Private);
    MORVA_FIELD(rightAlignOffset, FieldAttr::Private);
    MORVA_FIELD(currentScene, FieldAttr::Private);
    MORVA_FIELD(refreshApMax, FieldAttr::Private);
    MORVA_FIELD(refreshApInterval, FieldAttr::Private);
    MORVA_FIELD(apBeforeUnitRestTime, FieldAttr::Private);
    MORVA_FIELD(layoutMode, FieldAttr::Private);
    MORVA_FIELD(bpCount, FieldAttr::Private);
    MORVA_FIELD(buffItemTotalPurchase, FieldAttr::Private);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
    MORVA_METHOD(Initialize).Params("scene");
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(SetDepth).Params("depth");
    MORVA_METHOD(SetTitle).Params("text");
    MORVA_METHOD(SetCharacterName).Params("text");
    MORVA_METHOD(SetPlayerName).Params("text");
    MORVA_METHOD(UpdateView).Params("player, teams");
    MORVA_METHOD(SetAp).Params("count");
    // Only the overload that takes seconds is bound; the one that takes a DateTime can be called
    // from C++ alone.
    MORVA_OVERLOAD(SetApTime, (void(int32_t))).Params("seconds");
    MORVA_METHOD(SetCoin).Params("coin");
    MORVA_METHOD(SetGold).Params("gold");
    MORVA_METHOD(SetFriendPoint).Params("points");
    MORVA_METHOD(SetSummaryMode);
    MORVA_METHOD(SetPresentBoxBadge).Params("visible");
    MORVA_PROPERTY(BuffItemTotalPurchase);
    MORVA_METHOD(ApProcess);
    MORVA_METHOD(BpProcess);
    MORVA_METHOD(OnClickAp);
    MORVA_METHOD(OnClickGold);
    MORVA_METHOD(OnClickGem);
    MORVA_METHOD(OnClickChat);
    MORVA_METHOD(OnClickFriend);
    MORVA_METHOD(OnClickPresentBox);
    MORVA_METHOD(OnClickOtherMenu);
    MORVA_METHOD(OnClickMyPage);
    MORVA_METHOD(OnClickBack);
    MORVA_METHOD(UpdateInfoBar).Params("message");
    MORVA_METHOD(HideInfoBar, MethodAttr::Private);
}

}  // namespace Vantor::Menus::Common
