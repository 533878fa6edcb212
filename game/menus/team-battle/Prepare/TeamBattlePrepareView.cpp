/*
 * Draws the preparation screen and reacts to its taps and timers. Initialize binds handlers to the
 * view model; the preparation answer then sets the free battle count, fills the team list and
 * builds the rival rows, and the team list's change event in turn opens a tab and draws its team.
 * Starting a battle goes through StartBattle for free and gold battles alike: it sends the play
 * request and, on success, plays an animation before changing the scene. Two repeating checks
 * watch the free battle reset and the league's summary time. Callbacks can outlive the screen, so
 * they test that the view is alive before they touch it.
 */
#include "game/menus/team-battle/Prepare/TeamBattlePrepareView.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/TeamBattleApi.h"
#include "game/common/AppTime.h"
#include "game/common/AspectCameras.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SoundManager.h"
#include "game/common/TransitionUtils.h"
#include "game/common/TweenUtils.h"
#include "game/common/UI/TabController.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MTeamBattle.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/quest-stage-select/prepare/PrepareListItems.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "game/menus/team-battle/Prepare/BattleTactics.h"
#include "game/menus/team-battle/Prepare/EnemyListItem.h"
#include "game/menus/team-battle/Prepare/TeamBattlePrepare.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::TeamBattle::Prepare {
namespace {
using MorvaEngine::GameObject;
using QuestStageSelect::Prepare::QuestItemItemModel;
using QuestStageSelect::Prepare::QuestItemItemView;
using System::String;
using Vantor::Common::ButtonSoundType;
using Vantor::Common::CommonPopup;
using Vantor::Common::PopupButton;
using Vantor::Common::QuantityConfirmPopup;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using TeamArgs = Pinwale::ListChangedEventArgs<Model::TeamModel*>;
using ItemArgs = Pinwale::ListChangedEventArgs<QuestItemItemModel*>;
using ResponseArgs = Pinwale::PropertyChangedEventArgs<Model::TeamBattlePrepareResponse*>;
using TextPair = System::Collections::Generic::Dictionary<String*, String*>;

// Builds the one-entry argument table that the message texts take for their placeholder.
TextPair* One(const char* name, String* value) {
    auto* args = managed::New<TextPair>();
    args->set_Item(String::New(name), value);
    return args;
}
// The format groups thousands and shows no decimals, so 12500 reads 12,500 with a comma as
// separator.
String* Grouped(int32_t value) { return managed::corlib::FormatString(u"{0:n0}", value); }

void DestroyChildren(MorvaEngine::Transform* parent) { Vantor::Common::DestroyChildren(parent); }

// Returns null when the grid is not alive or the prefab does not load, so callers skip that entry
// and go on with the next. The scale is set back to 1 after the parent is assigned, so the item
// ends up at the grid's own scale. Repositioning is left to the caller, who does it once after the
// last item.
GameObject* AddToGrid(const char* path, UIGrid* grid) {
    if (!managed::IsAlive(grid)) return nullptr;
    auto* item = Vantor::I18n::ResourcesLoad<GameObject>(String::New(path), grid->get_transform());
    if (item == nullptr) return nullptr;  // the load has reported the missing prefab
    item->SetActive(true);
    item->get_transform()->SetParent(grid->get_transform(), false);
    item->get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
    return item;
}

PopupButton* Button(const char* key, System::Action* action, ButtonSoundType sound) {
    return managed::New<PopupButton>(Vantor::I18n::GetMessage(key), action, sound);
}
System::Action* ClosePopup() {
    return managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); });
}
System::Action* CloseQuantityPopup() {
    return managed::NewDelegate<System::Action>([] { QuantityConfirmPopup::get_Instance()->Close(); });
}

// The default of true makes a missing key count as a first visit. The flag turns false in
// OnPrepareResponse, just before the introduction is played.
bool FirstVisit() {
    return Vantor::Common::PlayerPrefsManager::GetBool(String::New(TeamBattlePrepareView::FirstViewTutorialKey), true);
}
}  // namespace

void TeamBattlePrepareView::Awake() { logger = Pinwale::Logger::Get<TeamBattlePrepareView>(); }

// The handlers are attached before GetBuffItems runs, because its Edit is what makes
// CreateBuffItemView draw the tiles. Teams and the preparation answer come later, after the scene
// has sent its request.
void TeamBattlePrepareView::Initialize(TeamBattlePrepareViewModel* model, TeamBattlePrepareCommand* prepareCommand) {
    // The scene may call this before Awake has run, so the logger is fetched here if it is still
    // missing.
    if (!logger) logger = Pinwale::Logger::Get<TeamBattlePrepareView>();
    viewModel = model;
    command = prepareCommand;
    TeamBattlePrepareView* self = this;
    viewModel->Teams->Bind(managed::NewDelegate<TeamBattlePrepareViewModel::TeamBindableList::Handler>(
        [self](System::Object*, TeamArgs* e) {
            // OnDestroy does not detach these handlers, so each one checks that the view is alive.
            // Kinds other than Edit are ignored, since the command replaces whole lists through
            // Edit.
            if (!managed::IsAlive(self) || e == nullptr || e->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
            // A new team list opens on the team marked main, then the tabs without a team are
            // locked. With an empty list OnTabClicked returns early and UpdateTabLock locks every
            // tab.
            self->OnTabClicked(self->command->get_MainTeamIndex());
            self->UpdateTabLock();
        }));
    viewModel->BuffItems->Bind(managed::NewDelegate<TeamBattlePrepareViewModel::ItemBindableList::Handler>(
        [self](System::Object*, ItemArgs* e) {
            if (!managed::IsAlive(self) || e == nullptr || e->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
            self->CreateBuffItemView();
        }));
    viewModel->BattlePrepareResponse->Bind(
        managed::NewDelegate<Pinwale::BindableObject<Model::TeamBattlePrepareResponse*>::Handler>(
            [self](System::Object*, ResponseArgs* e) {
                // A null value carries nothing to draw and is ignored, so OnPrepareResponse can
                // use its argument without a test.
                if (managed::IsAlive(self) && e != nullptr && e->get_NewValue() != nullptr)
                    self->OnPrepareResponse(e->get_NewValue());
            }));
    command->GetBuffItems();
    // The method is found by its name, so the string has to match the bound method. It runs four
    // times a second with no initial delay, which also covers a screen opened while the summary is
    // already on.
    InvokeRepeating(MORVA_LITERAL("CheckHeldTime"), 0.0f, 0.25f);
}

// Labels at most three tabs, fewer when the controller has fewer. The numbers start at 1, so tab 0
// gets the team word followed by 1.
void TeamBattlePrepareView::Start() {
    if (!tab) return;
    for (int32_t i = 0; i < 3 && i < tab->get_TabCount(); ++i)
        tab->SetTabBtnText(i,
                           String::Concat(Vantor::I18n::GetMessage("common_team"), String::New(std::to_string(i + 1))));
}

// Stops both repeating checks by the same names they were started with.
void TeamBattlePrepareView::OnDestroy() {
    CancelInvoke(MORVA_LITERAL("CheckBp"));
    CancelInvoke(MORVA_LITERAL("CheckHeldTime"));
}

void TeamBattlePrepareView::PublishBp() {
    if (auto* header = Menus::Common::MenuHeaderManager::GetController()) header->SetBp(battlePoint, bpResetTime);
}

// The teams are fetched only now because filling them draws the team view, and that takes its
// power and tactic from this answer. The free battle count and reset time are set before CheckBp
// starts, since it compares exactly those two.
void TeamBattlePrepareView::OnPrepareResponse(Model::TeamBattlePrepareResponse* response) {
    battlePoint = response->FreeBattleCount;
    bpResetTime = TeamBattleCommon::NextDay(Vantor::Common::AppTime::get_InGameTimeNow());
    PublishBp();
    Vantor::Common::User::TeamList* held = User::get_Teams();
    // Teams already in memory are preferred; the server is asked only when none are held.
    if (held != nullptr && held->get_Count() > 0)
        command->GetTeamListFromMemory();
    else
        command->GetTeamListFromServer();
    TeamBattlePrepareView* self = this;
    RivalListInitialize(response->EnemyInfos, managed::NewDelegate<SelectAction>([self](EnemyListItem* row) {
                            if (managed::IsAlive(self)) self->OnClickGoToBattle(row);
                        }));
    InvokeRepeating(MORVA_LITERAL("CheckBp"), 0.0f, 0.5f);
    if (FirstVisit()) {
        // The flag is cleared before the theater starts, so the introduction is not offered again
        // on later visits. From here on CheckHeldTime no longer waits for the flag but for the
        // theater to stop playing.
        Vantor::Common::PlayerPrefsManager::SetBool(String::New(FirstViewTutorialKey), false);
        if (characterTheater) characterTheater->Play(FirstViewTheaterId, true, false, nullptr);
    }
}

// Tabs and teams share their index: with two teams and three tabs, tabs 0 and 1 are open and tab 2
// is locked.
void TeamBattlePrepareView::UpdateTabLock() {
    if (!tab) return;
    const int32_t teams = viewModel->Teams->get_Count();
    for (int32_t i = 0; i < tab->get_TabCount(); ++i) tab->SetTabBtnLock(i, i >= teams);
}

// Runs for a tap and also when the team list changes. A team without characters cannot be opened:
// the popup names it and the main team is shown in its place. With tab 2 tapped, its team empty
// and team 0 main, the message says 3 and tab 0 opens.
void TeamBattlePrepareView::OnTabClicked(int32_t index) {
    auto* teams = viewModel->Teams;
    if (index < 0 || index >= teams->get_Count()) return;
    Model::TeamModel* team = teams->get_Item(index);
    if (team == nullptr || team->get_Characters() == nullptr || team->get_Characters()->get_Count() == 0) {
        CommonPopup::get_Instance()->Open(
            String::Empty(),
            Vantor::I18n::GetMessage("ui_quest_prepare_not_select_empty_team",
                                     One("value", String::New(std::to_string(index + 1)))),
            Button("ui_close", ClosePopup(), ButtonSoundType::None), false);
        // The main team is not tested for characters again, so this cannot loop. CreateTeamView
        // copes with an empty team by leaving the grid without thumbnails.
        index = command->get_MainTeamIndex();
    }
    if (tab) tab->SwitchTab(index, true);
    CreateTeamView(index);
}

// Rebuilds everything that depends on the open tab: the thumbnails from the team list, the power
// and the tactic from the preparation answer. The two sources have separate lengths, so each is
// checked against the index by itself.
void TeamBattlePrepareView::CreateTeamView(int32_t teamIndex) {
    auto* teams = viewModel->Teams;
    if (teamIndex < 0 || teamIndex >= teams->get_Count()) return;
    if (teamCharactersGrid) {
        // The old thumbnails go first, otherwise the new team's would be added behind them.
        DestroyChildren(teamCharactersGrid->get_transform());
        Model::TeamModel* team = teams->get_Item(teamIndex);
        Model::TeamModel::CharacterList* characters = team != nullptr ? team->get_Characters() : nullptr;
        TeamBattlePrepareView* self = this;
        for (int32_t i = 0; characters != nullptr && i < characters->get_Count(); ++i) {
            GameObject* slot = AddToGrid(CharacterThumbnailPrefabPath, teamCharactersGrid.Get());
            auto* view = slot != nullptr ? slot->GetComponent<Vantor::Common::CharacterThumbnailView>() : nullptr;
            if (view == nullptr) continue;
            view->Initialize(characters->get_Item(i),
                             managed::NewDelegate<Vantor::Common::CharacterThumbnailView::ClickCallback>(
                                 [self](Model::CharacterModel* c) {
                                     if (managed::IsAlive(self)) self->OnTeamCharacterThumbnailClicked(c);
                                 }),
                             Vantor::Common::AbstractDragDropItem::ItemType::Item);
            view->VisibleLoupe(true);
        }
        teamCharactersGrid->Reposition();
    }
    // The team infos follow the tab positions; the server may send fewer than there are teams.
    Model::TeamBattlePrepareResponse* response = viewModel->BattlePrepareResponse->get_Value();
    // Stays null while there is no answer, when the answer has no infos, or when the tab lies
    // beyond them: with two infos, tab 2 gets none. The power then shows a dash and the tactics
    // button is disabled.
    Model::TeamBattleTeamInfoModel* info = nullptr;
    if (response != nullptr && response->TeamInfos != nullptr && teamIndex < response->TeamInfos->Length())
        info = (*response->TeamInfos)[teamIndex];
    if (playerBattlePowerLabel)
        playerBattlePowerLabel->set_text(info != nullptr ? Grouped(info->Power) : MORVA_LITERAL("-"));
    if (!battleTacticsButton) return;
    if (info == nullptr) {
        // The warning is kept for an answer that lacks this tab; having no answer yet is an
        // ordinary state.
        if (response != nullptr) logger->Warn(String::New("no league data for team tab " + std::to_string(teamIndex)));
        battleTacticsButton->Initialize(nullptr, teamIndex, nullptr, false);
        // The dash is written after Initialize so that it is the text that remains for a tab
        // without a tactic.
        if (battleTacticsButton->tacticsLabel) battleTacticsButton->tacticsLabel->set_text(MORVA_LITERAL("-"));
        return;
    }
    TeamBattlePrepareView* self = this;
    battleTacticsButton->Initialize(info->get_TeamTacticsMaster(), teamIndex,
                                    managed::NewDelegate<BattleTacticsButton::ClickAction>([self](int32_t index) {
                                        if (managed::IsAlive(self)) self->OpenTacticsPopup(index);
                                    }),
                                    true);
}

// Opens the popup for the team of the tapped tab. The conditions are checked again here rather
// than trusted from the button's set-up, because the answer's infos are indexed directly further
// down.
void TeamBattlePrepareView::OpenTacticsPopup(int32_t teamIndex) {
    Model::TeamBattlePrepareResponse* response = viewModel->BattlePrepareResponse->get_Value();
    if (response == nullptr || response->TeamInfos == nullptr || teamIndex < 0 ||
        teamIndex >= response->TeamInfos->Length() || !battleTacticsButton || !battleTacticsButton->IsEnabled ||
        !battleTacticsPopup)
        return;
    Model::TeamBattleTeamInfoModel* info = (*response->TeamInfos)[teamIndex];
    if (info == nullptr) return;
    battleTacticsPopup->get_gameObject()->SetActive(true);
    // The content is shrunk before the animation scales it up to 1, so it does not appear at full
    // size first. The completion method is passed by name together with this view's object, so
    // renaming it means changing the string and the binding too.
    if (GameObject* content = battleTacticsPopup->get_ContentObject()) {
        ::ExtensionTransform::SetLocalSmallestScale(content->get_transform());
        Vantor::Utils::TransitionUtils::PopupScaleIn(content, MorvaEngine::Vector3{1, 1, 1},
                                                     MORVA_LITERAL("OnCompletedTransition"), get_gameObject());
    }
    TeamBattlePrepareView* self = this;
    battleTacticsPopup->Initialize(
        info->get_TeamTacticsMaster(),
        managed::NewDelegate<BattleTacticsPopupView::EditedAction>([self, info](Model::Orvels::MTeamBattleOrder* row) {
            // Without a chosen row the button and the team's tactic stay as they are.
            if (row == nullptr) return;
            if (managed::IsAlive(self) && self->battleTacticsButton)
                self->battleTacticsButton->set_BattleTacticsSetting(row);
            // The tactic is written into the preparation answer's own info, which
            // RequestPlayBattle later copies into its order, so the choice needs no request here.
            // It also survives a tab change, since CreateTeamView reads the record back from the
            // same info.
            info->TeamTactics = row->get_Tactics();
        }));
}

// Replaces the tiles with one per item and gives them all the same callback for a changed
// selection.
void TeamBattlePrepareView::CreateBuffItemView() {
    if (!buffItemsGrid) return;
    DestroyChildren(buffItemsGrid->get_transform());
    auto* items = viewModel->BuffItems;
    // The total is summed afresh on each call instead of being adjusted, so it cannot drift from
    // the selection. Selected prices of 100 and 300 beside an unselected 200 give 400. The header
    // keeps the sum, and the rematch check subtracts it from the player's coins.
    auto* total = managed::NewDelegate<System::Action>([items] {
        int32_t sum = 0;
        for (int32_t i = 0; i < items->get_Count(); ++i)
            if (items->get_Item(i) != nullptr && items->get_Item(i)->get_IsSelected())
                sum += items->get_Item(i)->get_Price();
        if (auto* header = Menus::Common::MenuHeaderManager::GetController()) header->set_BuffItemTotalPurchase(sum);
    });
    for (int32_t i = 0; i < items->get_Count(); ++i) {
        GameObject* tile = AddToGrid(BuffItemPrefabPath, buffItemsGrid.Get());
        if (auto* view = tile != nullptr ? tile->GetComponent<QuestItemItemView>() : nullptr)
            view->Initialize(items->get_Item(i), total);
    }
    buffItemsGrid->Reposition();
}

// Serves both the first list and a rematch, so the old rows are removed before new ones are added.
// A null array counts as an empty one: no rows, and the label for an empty list is shown.
void TeamBattlePrepareView::RivalListInitialize(EnemyInfoArray* rivals, SelectAction* selected) {
    rivalInfos = rivals;
    if (rivalListGrid) DestroyChildren(rivalListGrid->get_transform());
    const int32_t count = rivals != nullptr ? rivals->Length() : 0;
    if (rivalNothingLabel) rivalNothingLabel->get_gameObject()->SetActive(count == 0);
    // Read once for all rows; the scene has put the texture into the view model before it
    // initialized this view.
    MorvaEngine::Texture2D* buttonTexture = viewModel->GotoBattleButtonTexture.Get();
    for (int32_t i = 0; i < count; ++i) {
        GameObject* row = AddToGrid(enemyListPrefabPath, rivalListGrid.Get());
        auto* item = row != nullptr ? row->GetComponent<EnemyListItem>() : nullptr;
        // A row whose prefab or component is missing is left out and the remaining rivals are
        // still listed.
        if (item == nullptr) continue;
        item->Initialize((*rivals)[i], buttonTexture,
                         managed::NewDelegate<EnemyListItem::ClickAction>([selected](EnemyListItem* r) {
                             if (selected != nullptr) selected->Invoke(r);
                         }));
    }
    // The grid is laid out before the scroll view is reset, because the reset depends on where the
    // rows ended up.
    if (rivalListGrid) rivalListGrid->Reposition();
    if (rivalListScrollView) rivalListScrollView->ResetPosition();
}

// Offers a new set of rivals for coins. Too few coins lead to the shop popup, enough coins to a
// confirmation, and the request is sent only from that confirmation's OK.
void TeamBattlePrepareView::RivalListRefreshButtonClicked() {
    Model::Orvels::MTeamBattle* battle = TeamBattleCommon::get_BattleInfo();
    Model::PlayerModel* player = User::get_Player();
    if (battle == nullptr || player == nullptr) {
        logger->Error(MORVA_LITERAL("no league row or player: no rematch"));
        return;
    }
    const int32_t price = battle->get_RematchingCoin();
    auto* header = Menus::Common::MenuHeaderManager::GetController();
    // Coins already planned for the selected buff items are not available for a rematch. With 50
    // coins, 30 planned and a price of 25, 20 are left and the shop is offered; at a price of 20
    // the rematch is allowed and leaves 0. Without a header nothing counts as planned.
    const int32_t available = player->get_Coin() - (header != nullptr ? header->get_BuffItemTotalPurchase() : 0);
    if (available < price) {
        auto* buy = managed::NewDelegate<System::Action>([] {
            CommonPopup::get_Instance()->Close();
            if (auto* headerCommand = Menus::Common::Command::MenuHeaderCommand::get_Instance())
                headerCommand->BuyCoinAsync(nullptr);
        });
        CommonPopup::get_Instance()->Open(Vantor::I18n::GetMessage("ui_common_purchase_confirm_caption"),
                                          Vantor::I18n::GetMessage("ui_teambattle_prepare_error_battle_reload",
                                                                   One("value", String::New(std::to_string(price)))),
                                          Button("ui_close", ClosePopup(), ButtonSoundType::None),
                                          Button("shop_coin_caption", buy, ButtonSoundType::None), false, false);
        return;
    }
    TeamBattlePrepareView* self = this;
    auto* rematch = managed::NewDelegate<System::Action>([self] {
        // The confirmation closes before the request goes out, so it does not stay open while the
        // answer is awaited.
        QuantityConfirmPopup::get_Instance()->Close();
        managed::New<Vantor::Common::Api::TeamBattleApi>()->RequestRematching(
            managed::NewDelegate<Vantor::Common::Api::TeamBattleApi::Callback<EnemyInfoArray>>(
                [self](EnemyInfoArray* rivals) {
                    // The player may have left the screen before the answer came; there is then no
                    // list to rebuild.
                    if (!managed::IsAlive(self)) return;
                    // The new rows get the same battle handler as the first list, so both lead to
                    // OnClickGoToBattle.
                    self->RivalListInitialize(rivals, managed::NewDelegate<SelectAction>([self](EnemyListItem* row) {
                                                  if (managed::IsAlive(self)) self->OnClickGoToBattle(row);
                                              }));
                    CommonPopup::get_Instance()->Open(
                        Vantor::I18n::GetMessage("ui_teambattle_prepare_chooseenemy_rematching_success"),
                        ButtonSoundType::Default);
                }),
            managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
                [self](Vantor::Common::HTTPResponseWrapper* error) {
                    if (!managed::IsAlive(self)) return;
                    // A failed rematch leaves the present rivals in place. The error object may be
                    // null, in which case 0 is logged.
                    self->logger->Warn(
                        String::New(">> error: " + std::to_string(error != nullptr ? error->get_ErrorCode() : 0)));
                }));
    });
    // The two amounts are the balance before and after the rematch. The second cannot be negative
    // because the price was checked against the first above.
    QuantityConfirmPopup::get_Instance()->Open(
        Vantor::I18n::GetMessage("ui_common_purchase_confirm_caption"),
        Vantor::I18n::GetMessage("ui_teambattle_prepare_chooseenemy_rematching_confirm", One("value", Grouped(price))),
        QuantityConfirmPopup::UseItemType::Coin, available, available - price,
        Button("ui_cancel", CloseQuantityPopup(), ButtonSoundType::No), Button("ui_ok", rematch, ButtonSoundType::Yes),
        false);
}

void TeamBattlePrepareView::OnClickGoToMyPage() {
    SceneManager::get_Instance()->NextScene(Scenes::MyPage, nullptr, nullptr, true);
}

// With a free battle left the fight starts without a question. Otherwise the player is asked to
// pay gold, or is sent to the gold shop when the gold does not cover the price.
void TeamBattlePrepareView::OnClickGoToBattle(EnemyListItem* rival) {
    selectedRivalInfo = rival;
    if (battlePoint > 0) {
        PlayGoToBattleEffect(rival);
        return;
    }
    // The tap sound belongs to the paid path only, because the free path has returned by now and
    // StartBattle plays a sound of its own.
    if (auto* sound = Vantor::Common::SoundManager::get_Instance())
        sound->PlaySe(Vantor::Common::SeEvent::UINormalTap, nullptr);
    Model::Orvels::MTeamBattle* battle = TeamBattleCommon::get_BattleInfo();
    Model::PlayerModel* player = User::get_Player();
    if (battle == nullptr || player == nullptr) {
        logger->Error(MORVA_LITERAL("no league row or player: no gold battle"));
        return;
    }
    const int32_t gold = player->get_Gold();
    const int32_t price = battle->get_AdditionalBattleGold();
    // Gold equal to the price is enough: 1000 against 1000 goes on to the confirmation and shows 0
    // as the remainder.
    if (gold < price) {
        auto* buy = managed::NewDelegate<System::Action>([] {
            CommonPopup::get_Instance()->Close();
            if (auto* headerCommand = Menus::Common::Command::MenuHeaderCommand::get_Instance())
                headerCommand->BuyGoldAsync(nullptr);
        });
        CommonPopup::get_Instance()->Open(
            Vantor::I18n::GetMessage("ui_common_purchase_confirm_caption"),
            Vantor::I18n::GetMessage("ui_teambattle_not-enough-gold", One("gold_value", Grouped(price))),
            Button("ui_cancel", ClosePopup(), ButtonSoundType::No),
            Button("ui_quest_prepare_goto-gold-purchase_button", buy, ButtonSoundType::Yes), false, false);
        return;
    }
    TeamBattlePrepareView* self = this;
    auto* go = managed::NewDelegate<System::Action>([self, rival] {
        QuantityConfirmPopup::get_Instance()->Close();
        // The row may have been replaced while the popup was open; StartBattle tests it and does
        // nothing if it is gone.
        if (managed::IsAlive(self)) self->PlayGoToBattleWithGold(rival);
    });
    // The confirm button is given DontPlaySeYes, and the start sound then comes from StartBattle.
    QuantityConfirmPopup::get_Instance()->Open(
        Vantor::I18n::GetMessage("ui_common_purchase_confirm_caption"),
        Vantor::I18n::GetMessage("ui_teambattle_prepare_purchase_confirm", One("value", Grouped(price))),
        QuantityConfirmPopup::UseItemType::Gold, gold, gold - price,
        Button("ui_cancel", CloseQuantityPopup(), ButtonSoundType::No),
        Button("ui_teambattle_prepare_gotobattle_caption", go, ButtonSoundType::DontPlaySeYes), false);
}

void TeamBattlePrepareView::PlayGoToBattleEffect(EnemyListItem* rival) { StartBattle(rival, false); }

void TeamBattlePrepareView::PlayGoToBattleWithGold(EnemyListItem* rival) { StartBattle(rival, true); }

// The common path of free and gold battles. The sound and the effect's position come at once,
// while the animation, the free battle count and the touch blocker wait for the play request to
// succeed, so a failed request leaves the player on a usable screen with the count unchanged.
void TeamBattlePrepareView::StartBattle(EnemyListItem* rival, bool additionalBattle) {
    if (!managed::IsAlive(rival)) return;
    if (auto* sound = Vantor::Common::SoundManager::get_Instance())
        sound->PlaySe(Vantor::Common::SeEvent::StageStart, nullptr);
    // The effect is moved to the chosen row now, while the row is known to be alive; by the time
    // of the answer it may not be.
    if (gotoBattleAnimationObject && rival->get_GoToBattleAnimationPosition() != nullptr)
        gotoBattleAnimationObject->get_transform()->set_position(
            rival->get_GoToBattleAnimationPosition()->get_position());
    // The open tab is the team that fights, since tab and team share their index. Without a tab
    // controller the main team is taken.
    const int32_t tabIndex = tab ? tab->GetCurrentTabIndex() : command->get_MainTeamIndex();
    TeamBattlePrepareView* self = this;
    EnemyListItem* row = rival;
    command->RequestPlayBattle(
        tabIndex, additionalBattle, managed::NewDelegate<System::Action>([self, row, additionalBattle] {
            if (!managed::IsAlive(self)) return;
            Vantor::Common::AnimatorFinishedEventBridge* animation =
                additionalBattle ? self->gotoBattleGoldAnimation.Get() : self->gotoBattleAnimation.Get();
            if (managed::IsAlive(animation)) {
                // The finish handler is set before the object is activated, so the end of the
                // animation cannot be missed. It switches the object off again and then changes
                // the scene.
                animation->Initialize(managed::NewDelegate<System::Action>([self, animation] {
                    if (managed::IsAlive(animation)) animation->get_gameObject()->SetActive(false);
                    if (managed::IsAlive(self)) self->GoToBattle();
                }));
                animation->get_gameObject()->SetActive(true);
            } else {
                // Without an animation the scene change is asked for at once, and the steps below
                // still run.
                self->GoToBattle();
            }
            // A free battle is taken off the local count, so 3 becomes 2, and the header is told
            // at once. A gold battle leaves the count alone. The test for more than zero keeps the
            // count from going negative.
            if (!additionalBattle && self->battlePoint > 0) {
                --self->battlePoint;
                self->bpResetTime = TeamBattleCommon::NextDay(Vantor::Common::AppTime::get_InGameTimeNow());
                self->PublishBp();
            }
            if (managed::IsAlive(row) && row->get_BpObject() != nullptr) row->get_BpObject()->SetActive(false);
            // Activated only after success, so that taps are held back while the animation leads
            // into the battle.
            if (self->touchBlocker) self->touchBlocker->get_gameObject()->SetActive(true);
        }),
        rival->get_EnemyInfo());
}

// The command decides whether the move is allowed; it ignores the call until a play request has
// been answered.
void TeamBattlePrepareView::GoToBattle() { command->PlayBattle(); }

// Refills the free battles once they are used up and the reset time has come. A count of 1 is not
// topped up here, as anything but 0 returns at once. The reset moment itself already counts as
// reached.
void TeamBattlePrepareView::CheckBp() {
    if (battlePoint != 0) return;
    // UTC ticks are compared so that a difference in time zone offset between the two values has
    // no effect.
    if (Vantor::Common::AppTime::get_InGameTimeNow().UtcTicks() < bpResetTime.UtcTicks()) return;
    // Without a league row the count stays 0 and the next run tries again.
    if (Model::Orvels::MTeamBattle* battle = TeamBattleCommon::get_BattleInfo())
        battlePoint = battle->get_DailyFreeBattleCount();
}

// During the summary time rivals can no longer be chosen, so their rows are removed on each run,
// including rows that arrive late. The popup itself waits for the introduction.
void TeamBattlePrepareView::CheckHeldTime() {
    if (!TeamBattleCommon::get_IsSummaryTime()) return;
    if (rivalListGrid) DestroyChildren(rivalListGrid->get_transform());
    // While the theater plays, or before the first visit has been marked as done, the check
    // returns early and comes back a quarter of a second later, so the popup does not cover the
    // introduction.
    if (characterTheater && characterTheater->get_IsPlaying()) return;
    if (FirstVisit()) return;
    TeamBattleCommon::ShowSummaryModePopup();
    // Ends the repetition once the popup has been shown; otherwise it would open again on each
    // run.
    CancelInvoke(MORVA_LITERAL("CheckHeldTime"));
}

// Opens the character's detail screen. The bag names this scene as the parent and carries the
// character by its id, not as an object.
void TeamBattlePrepareView::OnTeamCharacterThumbnailClicked(Model::CharacterModel* character) {
    if (character == nullptr) return;
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::CharacterDetail);
    parameter->Set<Scenes>("parentScene", Scenes::TeamBattlePrepare);
    parameter->Set<int32_t>("select_chr_model", character->get_Id());
    auto* teams = viewModel->Teams;
    // The index comes from the character and may lie outside the list, for example for one without
    // a team; null is then passed as the team.
    const int32_t teamIndex = character->get_TeamIndex();
    parameter->Set<Model::TeamModel*>(
        "select_team_model", teamIndex >= 0 && teamIndex < teams->get_Count() ? teams->get_Item(teamIndex) : nullptr);
    scenes->StoreParameter(Scenes::CharacterDetail, parameter);
    scenes->NextScene(Scenes::CharacterDetail, parameter, nullptr, true);
}

// CheckBp and CheckHeldTime are started by name through InvokeRepeating, and OnCompletedTransition
// is handed to the popup's transition by name, so their entries here must keep matching those
// strings.
MORVA_BIND(TeamBattlePrepareView) {
    MORVA_FIELD(touchBlocker);
    MORVA_FIELD(teamCharactersGrid);
    MORVA_FIELD(buffItemsGrid);
    MORVA_FIELD(tab);
    MORVA_FIELD(battleTacticsButton);
    MORVA_FIELD(rivalListScrollView);
    MORVA_FIELD(rivalListGrid);
    MORVA_FIELD(rivalNothingLabel);
    MORVA_FIELD(playerBattlePowerLabel);
    MORVA_FIELD(battleTacticsPopup);
    MORVA_FIELD(characterTheater);
    MORVA_FIELD(gotoBattleAnimationObject);
    MORVA_FIELD(gotoBattleAnimation);
    MORVA_FIELD(gotoBattleGoldAnimation);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(rivalInfos, managed::FieldAttr::Private);
    MORVA_FIELD(selectedRivalInfo, managed::FieldAttr::Private);
    MORVA_FIELD(logger, managed::FieldAttr::Private);
    MORVA_FIELD(battlePoint, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("viewModel, command");
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(OnTabClicked).Params("index");
    MORVA_METHOD(RivalListRefreshButtonClicked);
    MORVA_METHOD(OnClickGoToMyPage);
    MORVA_METHOD(OnCompletedTransition);
    MORVA_METHOD(OnClickGoToBattle).Params("rival");
    MORVA_METHOD(CheckHeldTime);
    MORVA_METHOD(CheckBp);
    MORVA_METHOD(CreateTeamView).Params("teamIndex");
    MORVA_METHOD(UpdateTabLock);
    MORVA_METHOD(PlayGoToBattleEffect).Params("rival");
    MORVA_METHOD(PlayGoToBattleWithGold).Params("rival");
    MORVA_METHOD(GoToBattle);
}

}  // namespace Vantor::Menus::TeamBattle::Prepare
