/*
 * Drives the ranking screen from a view model: the view binds to three of its values, and each
 * change leads to OnIndex, OnList or OnPage, which read the model again instead of using the event
 * arguments. Tabs and buttons never fill rows themselves; they send a request through the command,
 * and rows are rebuilt when the bound list reports an edit. currentLeagueId ties these paths
 * together: above 0 it selects a weekly league ranking, otherwise the total ranking. A timer
 * started by Initialize polls for the summary period alongside this.
 */
#include "game/menus/team-battle/Ranking/TeamBattleRankingView.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/FriendApis.h"
#include "game/common/AppTime.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/team-battle/Ranking/TeamBattleRanking.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "game/model/CharacterModel.h"
#include "game/model/FriendModels.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace Assets::Vantor::Scripts::Menus::TeamBattle::Ranking::Tab {

// The marker starts hidden on each tab, so OnIndex only has to switch it on for the player's own
// league.
void TeamBattleRankingTabButton::Awake() {
    if (youAreHereObject) youAreHereObject->SetActive(false);
}

void TeamBattleRankingTabButton::set_IsYouAreHere(bool value) {
    isYouAreHere = value;
    if (youAreHereObject) youAreHereObject->SetActive(value);
}

// Changes only the toggle. The sprite follows when TabSelectionChanged is called, which reads the
// toggle's state back.
void TeamBattleRankingTabButton::Select() {
    if (toggle) toggle->set_value(true);
}

// Serves both directions: the same handler gives tab_on to the tab gaining the selection and
// tab_off to the one losing it.
void TeamBattleRankingTabButton::TabSelectionChanged() {
    if (tabSprite && toggle) tabSprite->set_spriteName(System::String::New(toggle->get_value() ? tabOn : tabOff));
}

// Reports the tab's league without changing the toggle. While no delegate is set, a click does
// nothing.
void TeamBattleRankingTabButton::OnTabClicked() {
    if (TabClicked) TabClicked->Invoke(leagueId);
}

}  // namespace Assets::Vantor::Scripts::Menus::TeamBattle::Ranking::Tab

namespace Vantor::Menus::TeamBattle::Ranking {

using Model::CharacterModel;
using Model::TeamBattleRankingPlayerInfoModel;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using ::Vantor::I18n;

namespace {

System::String* Text(const char* s) { return System::String::New(s); }

// An unset preference counts as true, so a player who has never stored the flag is treated as a
// first-time viewer. OnPage clears it, and CheckSummary holds back while it is still true.
bool FirstView() {
    return ::Vantor::Common::PlayerPrefsManager::GetBool(
        Text(::Vantor::Common::PlayerPrefsManager::PrefsFirstViewTutorialTeamBattleRanking), true);
}
}  // namespace

// ---- row ----

void RankingListItem::ChangeViewMine(bool mine) {
    if (listBaseSprite) listBaseSprite->set_spriteName(Text(mine ? meListBaseSpriteName : anotherListBaseSpriteName));
}

// Fills one row from a player record, which must not be null. PlayerId, Rank and the league are
// kept on the row because ShowEnemyDetail needs them later, when a thumbnail is clicked.
void RankingListItem::Initialize(TeamBattleRankingPlayerInfoModel* player, int32_t rankingLeagueId) {
    Characters = player->get_Characters();
    PlayerId = player->PlayerId;
    Rank = player->Rank;
    RankingLeagueId = rankingLeagueId;
    // One delegate serves all the slots, so a click on any leader leads to the same player's
    // details.
    RankingListItem* self = this;
    auto* clicked = managed::NewDelegate<::Vantor::Common::CharacterThumbnailView::ClickCallback>(
        [self](CharacterModel* c) { self->ShowEnemyDetail(c); });
    // More leader characters than slots: the first ones are shown.
    const int32_t slots = thumbnail ? thumbnail->Length() : 0;
    // A missing character array counts as zero leaders, which switches off each slot. With 5 slots
    // and 3 leaders, slots 0 to 2 are filled and slots 3 and 4 are deactivated.
    const int32_t count = Characters ? Characters->Length() : 0;
    for (int32_t i = 0; i < slots; ++i) {
        ::Vantor::Common::CharacterThumbnailHolder* holder = (*thumbnail)[i];
        if (!holder) continue;
        // A slot no leader fills shows nothing (not the prefab's empty frame).
        holder->get_gameObject()->SetActive(i < count);
        if (i >= count) continue;
        holder->Initialize((*Characters)[i], clicked);
        if (UIWidget* widget = holder->get_ThumbnailWidget()) widget->set_depth(5);
        // A leader comes as its master id alone: it has no level to show, and "Lv.0" is none a player can have.
        CharacterModel* shown = (*Characters)[i];
        if (::Vantor::Common::CharacterThumbnailView* view = holder->get_Thumbnail();
            view != nullptr && (shown == nullptr || shown->get_Level() < 1))
            view->VisibleLevel(false);
    }
    ::Vantor::Model::PlayerModel* me = ::Vantor::Common::User::get_Player();
    // Must run before the rank text below, which reads isMe. It also picks the row's background
    // through ChangeViewMine. With no local player loaded, the row counts as another player's.
    set_IsMe(me != nullptr && player->PlayerId == me->get_Id());
    if (rank) {
        // Only the player's own row can show the out-of-range text. Any other row goes through the
        // ordinal message, whatever its rank.
        if (player->Rank < 1 && isMe) {
            rank->set_text(I18n::GetMessage(Text("ui_teambattle_ranking_out-of-range"), nullptr));
        } else {
            auto* values = managed::New<managed::Dictionary<System::String*, System::String*>>();
            values->set_Item(Text("rank"), I18n::Ordinalize(player->Rank));
            rank->set_text(I18n::GetMessage(Text("ui_teambattle_ranking_unit"), values));
        }
    }
    // A computer player's name is a localisation key and has to be looked up; a real player's name
    // is shown as it is.
    if (userNameLabel)
        userNameLabel->set_text(player->IsNpc ? I18n::GetMessage(player->PlayerName, nullptr) : player->PlayerName);
    // N0 means grouped digits without decimals: a score of 12345 reads 12,345 where the comma is
    // the group separator.
    if (winningPointValueLabel)
        winningPointValueLabel->set_text(managed::corlib::FormatString(u"{0:N0}", player->Score));
    // The grey seat is the default for every rank outside 1 to 3. Rank 4 keeps it, and so does
    // rank 0 of a player who is out of range.
    const char* seat = rankOtherSpriteName;
    Color colour{125 / 255.0f, 125 / 255.0f, 144 / 255.0f, 1.0f};
    if (player->Rank == 1) {
        seat = rank1SpriteName;
        colour = Color{1.0f, 202 / 255.0f, 74 / 255.0f, 1.0f};
    } else if (player->Rank == 2) {
        seat = rank2SpriteName;
        colour = Color{175 / 255.0f, 175 / 255.0f, 223 / 255.0f, 1.0f};
    } else if (player->Rank == 3) {
        seat = rank3SpriteName;
        colour = Color{168 / 255.0f, 124 / 255.0f, 120 / 255.0f, 1.0f};
    }
    // Both side sprites share one image name, while the tint goes to the separate rankingSprite.
    if (rankLeftSprite) rankLeftSprite->set_spriteName(Text(seat));
    if (rankRightSprite) rankRightSprite->set_spriteName(Text(seat));
    if (rankingSprite) rankingSprite->set_color(colour);
}

// The clicked character is ignored: the request is for the row's player. The player's own row
// opens nothing.
void RankingListItem::ShowEnemyDetail(CharacterModel*) {
    if (isMe) return;
    // League and rank are copied so that the callback does not touch the row. OnList may destroy
    // the row before the answer arrives, for instance after a tab change.
    const int32_t leagueId = RankingLeagueId;
    const int32_t rankHere = Rank;
    auto* shown = managed::NewDelegate<::Vantor::Common::Api::FriendApi::DetailCallback>(
        [leagueId, rankHere](::Vantor::Menus::Friend::FriendTeamInfoResponse* answer) {
            // Without an answer the player simply stays on the ranking screen.
            if (answer == nullptr) return;
            auto* scenes = ::Vantor::Common::SceneManager::get_Instance();
            Model::SceneParameter* bag = scenes->GetParameter(::Vantor::Common::Scenes::OtherMenuStatus);
            bag->Set("team", answer->Team);
            // An answer may come without a team; the characters entry is then set to null instead
            // of reading through it.
            bag->Set("characters", answer->Team != nullptr ? answer->Team->get_Characters() : nullptr);
            bag->Set("friend", answer->Friend);
            bag->Set("profile", answer->Profile);
            bag->Set("leagueId", leagueId);
            bag->Set("rank", rankHere);
            // The parameters have to be stored before the scene change, since the next scene is
            // given them through the manager and not through NextScene's arguments.
            scenes->StoreParameter(::Vantor::Common::Scenes::OtherMenuStatus, bag);
            scenes->NextScene(::Vantor::Common::Scenes::OtherMenuStatus, nullptr, nullptr, true);
        });
    managed::New<::Vantor::Common::Api::FriendApi>()->DetailFriend(PlayerId, shown, nullptr);
}

// ---- view ----

void TeamBattleRankingView::Initialize(TeamBattleRankingViewModel* model, TeamBattleRankingCommand* commandIn) {
    viewModel = model;
    command = commandIn;
    TeamBattleRankingView* self = this;
    using IndexValue = Pinwale::BindableObject<Model::TeamBattleIndexResponse*>;
    using PageValue = Pinwale::BindableObject<Model::TeamBattleRankingResponse*>;
    using RowList = Pinwale::BindableList<TeamBattleRankingPlayerInfoModel*>;
    model->IndexResponse->Bind(
        managed::NewDelegate<IndexValue::Handler>([self](System::Object*, IndexValue::Args*) { self->OnIndex(); }));
    model->CurrentRankingList->Bind(managed::NewDelegate<RowList::Handler>([self](System::Object*, RowList::Args* e) {
        // Only an Edit event rebuilds the rows; list events of other kinds are ignored.
        if (e->get_Kind() == Pinwale::ListChangedEventKind::Edit) self->OnList();
    }));
    model->RankingResponse->Bind(
        managed::NewDelegate<PageValue::Handler>([self](System::Object*, PageValue::Args*) { self->OnPage(); }));
    // The first check comes after 0.25 seconds and then repeats at that interval until
    // CheckSummary cancels it. The method is named by a string, so renaming it means changing the
    // literal here and in CancelInvoke.
    InvokeRepeating(MORVA_LITERAL("CheckSummary"), 0.25f, 0.25f);
    if (emptyTextureShadow) emptyTextureShadow->set_mainTexture(model->EmptyPlaceHolderTexture.Get());
    if (emptyTexture) {
        emptyTexture->set_mainTexture(model->EmptyPlaceHolderTexture.Get());
        // Starts the endless swing, which from here on keeps itself going through Swing.
        RotateNoImage(emptyTexture->get_gameObject());
    }
    // The empty group stays hidden until OnList meets a list without rows, so it does not show
    // while the first page is still loading.
    if (emptyObject) emptyObject->SetActive(false);
}

// Takes the player's own league from the index answer and makes it the current one. Nothing
// happens while the value is still null.
void TeamBattleRankingView::OnIndex() {
    Model::TeamBattleIndexResponse* index = viewModel->IndexResponse->get_Value();
    if (index == nullptr) return;
    if (auto* header = ::Vantor::Menus::Common::MenuHeaderManager::GetController())
        header->SetBp(index->FreeBattleCount,
                      TeamBattleCommon::NextDay(::Vantor::Common::AppTime::get_InGameTimeNow()));
    // Set before the tab is selected below: should selecting raise a click for this league,
    // ChangeRankingPage finds it already current and sends no second request.
    currentLeagueId = index->LeagueId;
    if (!tabButtons) return;
    TeamBattleRankingView* self = this;
    auto* clicked =
        managed::NewDelegate<TabButton::Clicked>([self](int32_t leagueId) { self->ChangeRankingPage(leagueId); });
    for (int32_t i = 0; i < tabButtons->Length(); ++i) {
        TabButton* tab = (*tabButtons)[i];
        if (!tab) continue;
        tab->TabClicked = clicked;
        // If no tab carries the player's league, none is marked or selected, but the tabs still
        // receive their click handler.
        if (tab->leagueId == index->LeagueId) {
            tab->set_IsYouAreHere(true);
            tab->Select();
        }
    }
}

// Rebuilds the whole grid on each edit. Old rows go first, even when the new list is empty, so
// rows of the previous league never remain below the empty group.
void TeamBattleRankingView::OnList() {
    MorvaEngine::Transform* grid = rankingGrid->get_transform();
    Vantor::Common::DestroyChildren(grid);
    auto* rows = viewModel->CurrentRankingList;
    if (rows->get_Count() == 0) {
        if (emptyObject) emptyObject->SetActive(true);
        return;
    }
    if (emptyObject) emptyObject->SetActive(false);
    // Every thumbnail's raw-image row in one query.
    auto* paths = managed::New<managed::List<System::String*>>();
    // Null character arrays and null entries are skipped, but each list entry itself must be a
    // valid player record.
    for (int32_t i = 0; i < rows->get_Count(); ++i) {
        auto* characters = rows->get_Item(i)->get_Characters();
        for (int32_t k = 0; characters && k < characters->Length(); ++k)
            if ((*characters)[k])
                paths->Add(::Vantor::Common::CharacterImage::GetThumbnailPath((*characters)[k]->get_Resource2dId()));
    }
    ::Vantor::Model::Orvels::MRawImage::LoadByPaths(paths);
    // The league comes from the page answer, not from currentLeagueId, which may already name a
    // tab whose answer is still on its way. Without a page the rows get 0.
    Model::TeamBattleRankingResponse* page = viewModel->RankingResponse->get_Value();
    const int32_t pageLeague = page ? page->RankingLeagueId : 0;
    float myY = 0.0f;
    for (int32_t i = 0; i < rows->get_Count(); ++i) {
        GameObject* row = I18n::ResourcesLoad<GameObject>(Text(rankingListItemPath));
        if (!row) continue;
        auto* item = row->GetComponent<RankingListItem>();
        // Filling the row decides get_IsMe, which the position check below depends on.
        if (item) item->Initialize(rows->get_Item(i), pageLeague);
        rankingGrid->AddChild(row->get_transform());
        // Joining a new parent can change the local scale to preserve the world scale, so it is
        // put back to 1.
        row->get_transform()->set_localScale(Vector3{1, 1, 1});
        // Read only after AddChild, because the position is relative to the grid. If the player is
        // not on this page, myY stays 0 and the list rests at its top.
        if (item && item->get_IsMe()) myY = row->get_transform()->get_localPosition().y;
    }
    // Comes before the shift below, which a later reset would undo.
    rankingScrollView->ResetPosition();
    if (viewModel->ScrollToMe) {
        // Moving the list and its clip window by opposite amounts brings the row into view while
        // the window stays in place on screen. For a row at y = -300, the list moves to +300 and
        // the clip offset becomes -300.
        rankingScrollView->get_transform()->set_localPosition(Vector3{0, -myY, 0});
        if (rankingPanel) rankingPanel->set_clipOffset(MorvaEngine::Vector2{0, myY});
        rankingScrollView->Scroll(0.1f);
    }
}

// The button to the player's own page shows on the total ranking, or when the page's two league
// ids match. A page of league 2 with LeagueId 3 hides it, and so does a missing page unless the
// total ranking is current.
void TeamBattleRankingView::OnPage() {
    Model::TeamBattleRankingResponse* page = viewModel->RankingResponse->get_Value();
    if (selfRankingButton)
        selfRankingButton->SetActive(currentLeagueId == 0 || (page && page->RankingLeagueId == page->LeagueId));
    // The flag is cleared before the theater starts, so a later page does not play it again. It is
    // cleared even when no theater is assigned.
    if (FirstView()) {
        ::Vantor::Common::PlayerPrefsManager::SetBool(
            Text(::Vantor::Common::PlayerPrefsManager::PrefsFirstViewTutorialTeamBattleRanking), false);
        if (characterTheater) characterTheater->Play(9006, true, false, nullptr);
    }
}

// Runs on the timer and gives up early, to be tried again 0.25 seconds later, until all conditions
// hold. The popup thus waits for the first page and for the end of the tutorial theater.
void TeamBattleRankingView::CheckSummary() {
    if (!TeamBattleCommon::get_IsSummaryTime()) return;
    if (characterTheater && characterTheater->get_IsPlaying()) return;
    if (FirstView()) return;
    TeamBattleCommon::ShowSummaryModePopup();
    // Ends the polling, so the popup appears once per Initialize call.
    CancelInvoke(MORVA_LITERAL("CheckSummary"));
}

// Turns the target at once, then uses a half-second tween as a delay before calling the method
// named by next on this view's object. That method receives the target again, which keeps the
// swing running. A destroyed target ends the chain.
void TeamBattleRankingView::Swing(GameObject* target, float degrees, const char* next) {
    if (!managed::IsAlive(target)) return;
    target->get_transform()->Rotate(Vector3{0, 0, degrees});
    TweenKit::Tween::ValueTo(
        target, TweenKit::MakeHash("from", 0.0f, "to", 100.0f, "time", 0.5f, "onupdate", "UpdateHandler", "oncomplete",
                                   next, "oncompletetarget", get_gameObject(), "oncompleteparams", target));
}

// The two methods call each other by name: +20 degrees, half a second later -20, then +20 again,
// so the picture alternates between two angles and does not drift.
void TeamBattleRankingView::RotateNoImage(GameObject* target) { Swing(target, 20.0f, "RotateTo"); }
void TeamBattleRankingView::RotateTo(GameObject* target) { Swing(target, -20.0f, "RotateNoImage"); }

// Asks for the page holding the player. The weekly request passes league 0 here, not the current
// league as OnClickRankingMoveToTop does.
void TeamBattleRankingView::OnClickRankingMoveToMe() {
    if (currentLeagueId <= 0)
        command->RequestTotalRankingPage(true, nullptr);
    else
        command->RequestWeeklyRankingPage(true, 0, nullptr);
}

// Passes the current league along, so the first page belongs to the tab that is open.
void TeamBattleRankingView::OnClickRankingMoveToTop() {
    if (currentLeagueId <= 0)
        command->RequestTotalRankingPage(false, nullptr);
    else
        command->RequestWeeklyRankingPage(false, currentLeagueId, nullptr);
}

// Handles a tab click. Clicking the tab already open sends nothing.
void TeamBattleRankingView::ChangeRankingPage(int32_t leagueId) {
    if (leagueId == currentLeagueId) return;
    // Changed before the answer arrives, so OnPage and the two move buttons already work with the
    // new league.
    currentLeagueId = leagueId;
    if (leagueId > 0) {
        Model::TeamBattleIndexResponse* index = viewModel->IndexResponse->get_Value();
        // Only the player's own league opens at the player's page; another league opens at its
        // first page. With own league 4, tab 4 passes true and tab 5 passes false. Without an
        // index answer it is false.
        command->RequestWeeklyRankingPage(index != nullptr && leagueId == index->LeagueId, leagueId, nullptr);
    } else {
        command->RequestTotalRankingPage(true, nullptr);
    }
}

}  // namespace Vantor::Menus::TeamBattle::Ranking

using Assets::Vantor::Scripts::Menus::TeamBattle::Ranking::Tab::TeamBattleRankingTabButton;
using Vantor::Menus::TeamBattle::Ranking::RankingListItem;
using Vantor::Menus::TeamBattle::Ranking::TeamBattleRankingView;

MORVA_BIND(TeamBattleRankingTabButton) {
    MORVA_FIELD(isYouAreHere, managed::FieldAttr::Private);
    MORVA_FIELD(leagueId);
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(youAreHereObject);
    MORVA_FIELD(tabSprite);
    MORVA_FIELD(toggle);
    MORVA_FIELD(TabClicked);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Select);
    MORVA_METHOD(TabSelectionChanged);
    MORVA_METHOD(OnTabClicked);
    MORVA_PROPERTY(IsYouAreHere);
}
MORVA_BIND(RankingListItem) {
    MORVA_FIELD(isMe, managed::FieldAttr::Private);
    MORVA_FIELD(listBaseSprite);
    MORVA_FIELD(rankingSprite);
    MORVA_FIELD(rankLeftSprite);
    MORVA_FIELD(rankRightSprite);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(rank);
    MORVA_FIELD(userNameLabel);
    MORVA_FIELD(winningPointValueLabel);
    MORVA_FIELD(Characters);
    MORVA_FIELD(PlayerId);
    // Only the one-argument form is bound here; a row filled through it carries league 0 into the
    // profile screen.
    MORVA_OVERLOAD(Initialize, (void(Vantor::Model::TeamBattleRankingPlayerInfoModel*)));
    MORVA_METHOD(ChangeViewMine);
    MORVA_METHOD(ShowEnemyDetail);
    MORVA_PROPERTY(IsMe);
}
MORVA_BIND(TeamBattleRankingView) {
    MORVA_FIELD(currentLeagueId, managed::FieldAttr::Private);
    MORVA_FIELD(rankingScrollView);
    MORVA_FIELD(rankingGrid);
    MORVA_FIELD(rankingPanel);
    MORVA_FIELD(selfRankingButton);
    MORVA_FIELD(tabButtons);
    MORVA_FIELD(characterTheater);
    MORVA_FIELD(emptyObject);
    MORVA_FIELD(emptyTexture);
    MORVA_FIELD(emptyTextureShadow);
    MORVA_FIELD(emptyLabel);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickRankingMoveToMe);
    MORVA_METHOD(OnClickRankingMoveToTop);
    MORVA_METHOD(ChangeRankingPage);
    // CheckSummary, RotateNoImage and RotateTo are also started through string names in this view,
    // so these entries and the strings have to change together.
    MORVA_METHOD(CheckSummary);
    MORVA_METHOD(RotateNoImage);
    MORVA_METHOD(RotateTo);
}
