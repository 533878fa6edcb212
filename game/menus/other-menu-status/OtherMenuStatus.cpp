/*
 * Drives the player status screen, for the player's own account or for another player handed over
 * by the opening scene. The scene builds a view model and a command and gives both to the view,
 * which binds to the model's values before choosing a mode and filling them. Editing the character
 * list leads to asset loading, then to the models, then to the callback that completes the scene's
 * task. Friend actions go from a confirmation popup through the command to the server, and the
 * answer returns through the model's Friend value, which redraws the buttons.
 */
#include "game/menus/other-menu-status/OtherMenuStatus.h"

#include <cmath>
#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/platform/Platform.h"
#include "game/api/FriendApis.h"
#include "game/api/JsonReader.h"
#include "game/api/PlayerApis.h"
#include "game/common/AchievementService.h"
#include "game/common/AppTime.h"
#include "game/common/CharacterMenu.h"
#include "game/common/CommonPopup.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/masterdata/store/MConstant.h"
#include "game/model/CharacterModel.h"
#include "game/model/FriendModels.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/TeamModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::OtherMenuStatus {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::Scenes;
using Texts = System::Collections::Generic::Dictionary<String*, String*>;
using StringBindable = Pinwale::BindableObject<String*>;
using FriendBindable = Pinwale::BindableObject<FriendRecord*>;
using CharacterBindableList = OtherMenuStatusViewModel::CharacterList;
using Status = OtherMenuStatusViewStatus;

// Looks up a message that has a single placeholder: name is the placeholder and value its text.
// Numbers are turned into text by the caller, so "num" with "12" fills the count messages.
String* Localized(const char* key, const char* name, const std::string& value) {
    auto* args = managed::New<Texts>();
    args->set_Item(String::Intern(name), String::New(value));
    return I18n::GetMessage(key, args);
}
namespace Widgets = ::Vantor::Common::Widgets;
// A label that is unset or already destroyed is skipped, so callers can pass scene references
// without testing them first.
void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}
// The trailing underscore keeps this helper apart from the Scenes enum imported above.
Vantor::Common::SceneManager* Scenes_() { return Vantor::Common::SceneManager::get_Instance(); }

// Grows the widget's height by `by`, keeping its width and its place.
void Grow(UIWidget* widget, int32_t by) {
    if (!managed::IsAlive(widget)) return;
    MorvaEngine::Transform* t = widget->get_transform();
    // SetRect takes a position along with the size, and the zeros passed to it would move the
    // widget. The local position is therefore saved first and put back afterwards. The growth is
    // added to the current height, so repeated calls add up.
    const Vector3 place = t->get_localPosition();
    widget->SetRect(0.0f, 0.0f, float(widget->get_width()), float(widget->get_height() + by));
    t->set_localPosition(place);
}
}  // namespace

// Maps the server's status word to the enum. For null or an unknown word it returns false and
// leaves status untouched, so callers may read status only after a true result. The match is
// exact, including case.
bool ParseFriendStatus(String* text, Status& status) {
    if (text == nullptr) return false;
    const std::string name = managed::ToUTF8(text);
    if (name == "friend")
        status = Status::friend_;
    else if (name == "send")
        status = Status::send;
    else if (name == "receive")
        status = Status::receive;
    else if (name == "none")
        status = Status::none;
    else
        return false;
    return true;
}

// --- view model and command ---------------------------------------------------------------------------

OtherMenuStatusViewModel::OtherMenuStatusViewModel()
    : CharacterModelList(managed::New<CharacterBindableList>()),
      Name(managed::New<StringBindable>(String::Empty())),
      Comment(managed::New<StringBindable>(String::Empty())),
      Friend(managed::New<FriendBindable>()),
      ProfileInfo(managed::New<Model::PlayerProfileResponse>()) {}

// The close button is built once and reused by the result popup of each friend action, so its
// caption is the one looked up at this moment.
void OtherMenuStatusCommand::Ctor(OtherMenuStatusViewModel* model) {
    viewModel = model;
    auto* close = managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); });
    closePopupButton = managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_close"), close,
                                                                 Vantor::Common::ButtonSoundType::None);
}

// Asks the server for the player's own profile. The request is asynchronous: done runs from the
// answer, not before this method returns, and may be null.
void OtherMenuStatusCommand::GetPlayerProfile(System::Action* done) {
    OtherMenuStatusCommand* self = this;
    managed::New<Vantor::Common::Api::PlayerProfileApi>()->PlayerProfile(
        managed::NewDelegate<Pinwale::Action<Model::PlayerProfileResponse*>>(
            [self, done](Model::PlayerProfileResponse* profile) {
                // Stored before done is invoked, because the callback passed by PlayerProfileView
                // reads ProfileInfo from the model instead of receiving the profile as an
                // argument.
                self->viewModel->ProfileInfo = profile;
                if (done) done->Invoke();
            }),
        nullptr);
}

// Builds the answer handler shared by the five friend actions below. They differ in the request
// they send and in the two message keys; parsing the answer, updating the model and showing the
// result are the same for all of them.
Pinwale::Action<String*>* OtherMenuStatusCommand::Answered(FriendRecord* record, const char* messageKey,
                                                           const char* captionKey) {
    OtherMenuStatusCommand* self = this;
    // The result names the player as held before the action, even when the answer renames them.
    String* name = record->get_PlayerName();
    return managed::NewDelegate<Pinwale::Action<String*>>([self, name, messageKey, captionKey](String* text) {
        auto* answer =
            Friend::FriendTeamInfoResponse::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(text));
        // Publishing the new record through the bindable reaches OnChangeFriend in the view, which
        // swaps the action button. After a demand is sent, for example, a record with status
        // "send" brings up the cancel button in place of the send button.
        self->viewModel->Friend->set_Value(answer->Friend);
        auto* args = managed::New<Texts>();
        args->set_Item(MORVA_LITERAL("name"), name != nullptr ? name : String::Empty());
        Vantor::Common::CommonPopup::get_Instance()->Open(
            I18n::GetMessage(captionKey), I18n::GetMessage(messageKey, args), self->closePopupButton.Get(), true);
    });
}

// Removing a friend and sending a demand address the other player, so both pass the player id. The
// three actions on an existing demand pass the record's own id instead; the two ids must not be
// swapped.
void OtherMenuStatusCommand::DoRemoveFriend(FriendRecord* record) {
    managed::New<Vantor::Common::Api::FriendApi>()->RemoveFriend(
        record->get_PlayerId(), Friend::ResponseType::Detail,
        Answered(record, "friend_remove_message", "ui_common_frined_remove_success_caption"), nullptr);
}
void OtherMenuStatusCommand::DoSendDemand(FriendRecord* record) {
    managed::New<Vantor::Common::Api::FriendApi>()->SendDemand(
        record->get_PlayerId(), Friend::ResponseType::Detail,
        Answered(record, "friend_demand_message", "ui_common_frined_demand_success_caption"), nullptr);
}
// Accepts a demand, named by the record's id. The Detail response type is used by all five
// actions, since Answered parses the reply as a full friend record.
void OtherMenuStatusCommand::DoAllowDemand(FriendRecord* record) {
    managed::New<Vantor::Common::Api::FriendApi>()->AllowDemand(
        record->get_Id(), Friend::ResponseType::Detail,
        Answered(record, "friend_allow_message", "ui_common_frined_allow_success_caption"), nullptr);
}
void OtherMenuStatusCommand::DoCancelDemand(FriendRecord* record) {
    managed::New<Vantor::Common::Api::FriendApi>()->CancelDemand(
        record->get_Id(), Friend::ResponseType::Detail,
        Answered(record, "friend_cancel_message", "ui_common_frined_cancel_success_caption"), nullptr);
}
// Turns down a demand received from the other player. This request takes the record id as decimal
// text, unlike allowing and cancelling, which pass the id itself.
void OtherMenuStatusCommand::DoRemoveDemand(FriendRecord* record) {
    managed::New<Vantor::Common::Api::FriendApi>()->RefuseDemand(
        Widgets::Decimal(record->get_Id()), Friend::ResponseType::Detail,
        Answered(record, "friend_remove_demand_message", "ui_common_frined_remove_demand_success_caption"), nullptr);
}

// --- list entries --------------------------------------------------------------------------------------

void PlayCountItemView::Initialize(int32_t characterId, int32_t count) {
    // An id or count below 1 means an empty entry: the text is cleared and the thumbnail hidden.
    // Both are set explicitly so that nothing from the layout or an earlier fill stays visible.
    if (characterId < 1 || count < 1) {
        SetText(countLabel.Get(), String::Empty());
        Widgets::Show(thumb.Get(), false);
        return;
    }
    SetText(countLabel.Get(), Localized("ui_count", "num", std::to_string(count)));
    Widgets::Show(thumb.Get(), true);
    if (!thumb) return;
    // The character record is loaded by its primary key and handed to the thumbnail component
    // somewhere below thumb. An entry without such a component still shows its count.
    if (auto* holder = thumb->GetComponentInChildren<Vantor::Common::CommonThumbnailView>()) {
        holder->Initialize(Model::Orvels::MCharacter::LoadFromPK(characterId));
        holder->CorrectDepth(10);
    }
}

// A rate of 0 is shown as a dash and 100 is wrapped in the label's colour tags, where [ffff00]
// starts yellow and [-] ends it. Other values are plain, so 45 gives "45%".
String* CompleteRateItemView::RateText(int32_t rate) {
    if (rate == 0) return MORVA_LITERAL("-");
    if (rate == 100) return String::New("[ffff00]" + std::to_string(rate) + "%[-]");
    return String::New(std::to_string(rate) + "%");
}

void CompleteRateItemView::Initialize(int32_t sectionId, int32_t rate) {
    SetText(chapterLabel.Get(), Localized("ui_status_quest_season", "num", std::to_string(sectionId)));
    SetText(rateLabel.Get(), RateText(rate));
}

// --- profile panel ---------------------------------------------------------------------------------------

void PlayerProfileView::Initialize(OtherMenuStatusCommand* command, OtherMenuStatusViewModel* model) {
    PlayerProfileView* self = this;
    // The profile arrives later, when the panel may already be gone with its scene, so the
    // callback tests the view before drawing. The team effects below need no server answer and are
    // shown at once.
    command->GetPlayerProfile(managed::NewDelegate<System::Action>([self, model] {
        if (managed::IsAlive(self)) self->DisplayProfileView(model->ProfileInfo);
    }));
    Model::TeamModel* main = nullptr;
    auto* teams = Vantor::Common::User::get_Teams();
    for (int32_t i = 0; teams != nullptr && i < teams->Count(); ++i)
        if ((*teams)[i] != nullptr && (*teams)[i]->get_IsMain()) main = (*teams)[i];  // the last main one
    // With no main team an empty model is passed, so the panel goes through the same drawing path
    // as for a team without effects.
    DisplayTeamEffect(main != nullptr ? main : managed::New<Model::TeamModel>());
}

// Fills the whole panel from one profile. It serves both modes: the player's own profile comes
// here from the server callback, another player's directly from the scene parameters. A null
// profile leaves the panel unchanged.
void PlayerProfileView::DisplayProfileView(Model::PlayerProfileResponse* profile) {
    if (profile == nullptr) return;
    SetText(characterCompleteRateLabel.Get(),
            String::New(std::to_string(profile->get_BookCount()) + "/" + std::to_string(profile->get_BookAllCount())));
    SetText(maxLevelMembersLabel.Get(), String::New(std::to_string(profile->get_BookMaxLevelCount()) + "/" +
                                                    std::to_string(profile->get_BookAllCount())));
    // Entries beyond the layout's items are dropped.
    auto fillCounts = [](GameObject* items, auto* list) {
        if (!managed::IsAlive(items) || list == nullptr) return;
        MorvaEngine::Transform* t = items->get_transform();
        // Entry i goes to child i and the loop stops at the shorter side. With five entries and
        // three children, two entries are dropped; with two entries, the third child keeps what it
        // shows. A child without the item component uses up its entry.
        for (int32_t i = 0; i < list->Count() && i < t->get_childCount(); ++i)
            if (auto* item = t->GetChild(i)->get_gameObject()->template GetComponent<PlayCountItemView>())
                item->Initialize((*list)[i].CharacterId, (*list)[i].Count);
    };
    fillCounts(playCountSally.Get(), profile->get_PlayCountSallyList());
    fillCounts(playCountLink.Get(), profile->get_PlayCountLinkList());
    // A section id of 0 stands for no progress: the chapter is then shown as 1 and the story as a
    // dash. Section 3 with quest 5 gives season 3, episode 5.
    auto progress = [](UILabel* chapter, UILabel* story, Model::PlayerProfileResponse::ProgressInfo info) {
        SetText(chapter,
                Localized("ui_status_quest_season", "num", std::to_string(info.SectionId == 0 ? 1 : info.SectionId)));
        SetText(story, info.SectionId == 0 ? MORVA_LITERAL("-")
                                           : Localized("ui_episode", "num", std::to_string(info.QuestId)));
    };
    progress(progressHardChapterLabel.Get(), progressHardStoryLabel.Get(), profile->get_ProgressInfoHard());
    progress(progressNormalChapterLabel.Get(), progressNormalStoryLabel.Get(), profile->get_ProgressInfoNormal());
    auto rates = [](UIGrid* grid, auto* list) {
        for (int32_t i = 0; list != nullptr && i < list->Count(); ++i) {
            // Each call adds one new item per entry under the grid and removes none, so the lists
            // are meant to be filled once for each opened panel.
            auto* go = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(CompleteRateItemPrefabPath),
                                                       managed::IsAlive(grid) ? grid->get_transform() : nullptr);
            if (go == nullptr) continue;  // the load has reported it
            if (auto* item = go->template GetComponent<CompleteRateItemView>())
                item->Initialize((*list)[i].SectionId, (*list)[i].Rate);
        }
        // The grid lays out its children after the last item is in; items added later would need
        // another Reposition.
        if (managed::IsAlive(grid)) grid->Reposition();
    };
    rates(completeRateHardGrid.Get(), profile->get_CompleteRateListHard());
    rates(completeRateNormalGrid.Get(), profile->get_CompleteRateListNormal());
    SetText(questClearCountLabel.Get(), Localized("ui_count", "num", std::to_string(profile->get_ClearedCount())));
    auto* normal = profile->get_CompleteRateListNormal();
    // The length of the normal list alone sets the window height, and the hard and normal windows
    // grow by the same amount. A missing list counts as zero entries.
    ResizeQuestWindow(normal != nullptr ? normal->Count() : 0);
    // A league id without a record leaves the league widgets as they are.
    if (auto* league = Model::Orvels::MTeamBattleLeague::LoadFromPK(profile->get_LeagueId())) {
        // The icon name is derived from the record's image path: "league" becomes "ico" and "_l"
        // is appended, so a path such as "league_3" would give the sprite "ico_3_l". Without a
        // path the current sprite stays.
        if (joinLeageIcon && league->get_ImagePath1() != nullptr)
            joinLeageIcon->set_spriteName(String::Concat(
                managed::StringOps::Replace(league->get_ImagePath1(), MORVA_LITERAL("league"), MORVA_LITERAL("ico")),
                MORVA_LITERAL("_l")));
        // The record's name is itself a message key. When it is empty, a fixed league name is
        // looked up instead, so the label does not end up blank.
        String* name = league->get_Name();
        SetText(joinLeageLabel.Get(), String::IsNullOrEmpty(name) ? I18n::GetMessage("team-battle_league-3_name")
                                                                  : I18n::GetMessage(name, nullptr));
    }
    // Rankings start at 1. Zero or less is shown as the out-of-ranking text and not as a number.
    SetText(leagueRankLabel.Get(), profile->get_PrevRanking() >= 1 ? Widgets::Decimal(profile->get_PrevRanking())
                                                                   : I18n::GetMessage("ui_status_out_of_ranking"));
    SetText(totalVictoriesLabel.Get(), Localized("ui_count", "num", std::to_string(profile->get_TotalVictories())));
    SetText(maxSuccessiveVictoriesLabel.Get(),
            Localized("ui_count", "num", std::to_string(profile->get_MaxSuccessiveVictories())));
    SetText(totalScoreLabel.Get(), Widgets::Decimal(profile->get_TotalScore()));
    SetText(totalLoginLabel.Get(), Localized("ui_days", "day", std::to_string(profile->get_TotalLoginCount())));
    SetText(totalCoinLabel.Get(), Widgets::Decimal(profile->get_TotalCoin()));
    SetText(totalExpLabel.Get(), Widgets::Decimal(profile->get_TotalExp()));
    SetText(friendCountLabel.Get(), Localized("ui_people", "num", std::to_string(profile->get_FriendCount())));
    SetText(maxDamageLabel.Get(), Widgets::Decimal(profile->get_MaxDamage()));
    SetText(maxComboLabel.Get(), Widgets::Decimal(profile->get_MaxCombo()));
}

// Adds one item per team effect to the grid, then adjusts the window. A null team, a null list and
// an empty list are treated alike as zero effects.
void PlayerProfileView::DisplayTeamEffect(Model::TeamModel* team) {
    auto* effects = team != nullptr ? team->get_TeamEffects() : nullptr;
    const int32_t count = effects != nullptr ? effects->Count() : 0;
    MorvaEngine::Transform* parent = teamEffectGrid ? teamEffectGrid->get_transform() : nullptr;
    // With zero effects the loop still runs once and adds a single item with blank text, so the
    // grid keeps one row. That branch must end before the effects list is indexed.
    for (int32_t i = 0; i < (count == 0 ? 1 : count); ++i) {
        auto* go = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(TeamEffectItemPrefabPath), parent);
        if (go == nullptr) continue;  // the load has reported it
        UILabel* label = go->GetComponentInChildren<UILabel>();
        if (!managed::IsAlive(label)) continue;
        if (count == 0) {
            label->set_text(String::Empty());
            continue;
        }
        Model::Orvels::MTeamEffect* effect = (*effects)[i];
        // The rarity condition is optional, so its value may be read only after get_HasValue.
        // Effects without it pass an empty text, which keeps the placeholder filled for messages
        // that use one.
        auto rarity = effect->get_ConditionRarity();
        auto* args = managed::New<Texts>();
        args->set_Item(MORVA_LITERAL("rarity"),
                       rarity.get_HasValue() ? Widgets::Decimal(rarity.get_Value()) : String::Empty());
        label->set_text(I18n::GetMessage(effect->get_EffectName(), args));
    }
    if (teamEffectGrid) teamEffectGrid->Reposition();
    // Comes after the items are in place and takes the real count, so the blank row shown for zero
    // effects adds no height.
    ResizeCharacterWindow(count);
}

// Called by the scene once the view has finished, so that the three tables are laid out against
// the final window heights. Each table is optional.
void PlayerProfileView::ResetPosition() {
    if (charaTable) charaTable->Reposition();
    if (questTable) questTable->Reposition();
    if (baseTable) baseTable->Reposition();
}

// The window as laid out has room for one effect line, so counts of 0 and 1 change nothing. Each
// further line adds 44 to the height: three effects add 88.
void PlayerProfileView::ResizeCharacterWindow(int32_t count) {
    if (count < 2) return;
    Grow(charaWindow.Get(), 44 * (count - 1));
    // The table must be laid out again after the growth, or the sections beside the window would
    // keep the positions that fitted its old height.
    if (charaTable) charaTable->Reposition();
}

// The layout already holds three rate rows. From the fourth on, each row adds 24 to all three
// windows: five rows add 48.
void PlayerProfileView::ResizeQuestWindow(int32_t count) {
    if (count < 4) return;
    for (UIWidget* window : {progressWindowHard.Get(), progressWindowNormal.Get(), questWindow.Get()})
        Grow(window, 24 * (count - 3));
    if (questTable) questTable->Reposition();
}

// --- the status view -------------------------------------------------------------------------------------

bool OtherMenuStatusView::DecideOtherPlayerMode() {
    // Tells whether the screen shows another player. Coming straight from the friend list or one
    // of the two team battle scenes is enough. Otherwise a stored scene_id naming the friend scene
    // decides, which covers arrivals where the previous scene is a different one.
    Vantor::Common::SceneManager* scenes = Scenes_();
    const Scenes previous = scenes->get_PreviousScene();
    if (previous == Scenes::Friend) return true;
    Model::SceneParameter* bag = scenes->GetParameter(Scenes::OtherMenuStatus);
    if (bag != nullptr && bag->Contains(MORVA_LITERAL("scene_id")) &&
        bag->Get<int32_t>("scene_id", -1) == int32_t(Scenes::Friend))
        return true;
    return previous == Scenes::TeamBattleRanking || previous == Scenes::TeamBattlePrepare;
}

String* OtherMenuStatusView::FormatLastLoginDate(int64_t seconds) {
    // The remainders are taken left to right: what is left of the day gives the hours, what is
    // left of the hour gives the minutes.
    const int64_t days = seconds / Vantor::Common::AppTime::DaySec;
    const int64_t hours = seconds % Vantor::Common::AppTime::DaySec / Vantor::Common::AppTime::HourSec;
    const int64_t minutes = seconds % Vantor::Common::AppTime::HourSec / Vantor::Common::AppTime::MinuteSec;
    String* text = String::Empty();
    // Days and hours are joined, and minutes appear only when both are zero. One day, two hours
    // and three minutes gives the day and hour texts; exactly one day gives the day text alone;
    // five minutes gives the minute text, as does zero.
    if (days >= 1) text = Localized("friend_day", "day", std::to_string(days));
    if (hours >= 1) text = String::Concat(text, Localized("friend_hour_ago", "hour", std::to_string(hours)));
    if (text->Length() == 0) text = Localized("friend_minute_ago", "minute", std::to_string(minutes));
    return text;
}

// From one full day on only whole days are shown, so a day and 23 hours reads as one day. Below
// that the remaining time is written as hours and minutes, such as "5:30".
String* OtherMenuStatusView::FormatAllowLimit(int64_t seconds) {
    if (seconds >= Vantor::Common::AppTime::DaySec)
        return Localized("friend_day", "day", std::to_string(seconds / Vantor::Common::AppTime::DaySec));
    return String::New(std::to_string(seconds / Vantor::Common::AppTime::HourSec) + ":" +
                       std::to_string(seconds % Vantor::Common::AppTime::HourSec / Vantor::Common::AppTime::MinuteSec));
}

// Computes the three standing places that CreateCharacters hands out. It must run before the
// character list is filled, since the models may be created as soon as that happens.
void OtherMenuStatusView::InitCirclePosition() {
    charactersBasePosition = managed::New<PositionList>();
    const float bases[3][2] = {{1.2f, -1.1f}, {1.8f, -1.9f}, {0.8f, -1.9f}};
    for (int32_t i = 0; i < 3; ++i) {
        // The slots lie on an ellipse at 90, 210 and 330 degrees, each around its own base point,
        // with radii 1.6 in x and 0.8 in z. Slot 0 comes to (1.2, 0, -0.3), slot 1 to about (0.41,
        // 0, -2.3) and slot 2 to about (2.19, 0, -2.3).
        const double a = (120.0 * i + 90.0) * 3.14159265358979323846 / 180.0;
        charactersBasePosition->Add(
            Vector3{bases[i][0] + 1.6f * float(std::cos(a)), 0.0f, bases[i][1] + 0.8f * float(std::sin(a))});
    }
}

void OtherMenuStatusView::Initialize(OtherMenuStatusCommand* statusCommand, OtherMenuStatusViewModel* model,
                                     PlayerProfileView* profileView, System::Action* onInit) {
    // The references, the callback and the empty model list are set before anything is bound,
    // because the handlers below use them as soon as a value changes.
    command = statusCommand;
    viewModel = model;
    initCallback = onInit;
    characters = managed::New<ModelList>();
    OtherMenuStatusView* self = this;
    // Binding comes before either mode is initialised. Both modes fill CharacterModelList, and
    // this handler is the step that leads from there to the models and to initCallback.
    model->CharacterModelList->Bind(managed::NewDelegate<CharacterBindableList::Handler>(
        [self](System::Object*, CharacterBindableList::Args*) { self->OnChangeCharaModel(); }));
    model->Name->Bind(managed::NewDelegate<StringBindable::Handler>(
        [self](System::Object*, StringBindable::Args* e) { self->OnChangeName(e->get_NewValue()); }));
    model->Comment->Bind(managed::NewDelegate<StringBindable::Handler>(
        [self](System::Object*, StringBindable::Args* e) { self->OnChangComment(e->get_NewValue()); }));
    model->Friend->Bind(managed::NewDelegate<FriendBindable::Handler>(
        [self](System::Object*, FriendBindable::Args* e) { self->OnChangeFriend(e->get_NewValue()); }));
    InitCirclePosition();
    if (DecideOtherPlayerMode()) {
        if (!InitializeOtherPlayer(profileView)) {
            // What the opener must hand over is missing: say so and leave.
            Scenes_()->BackScene();
        }
    } else {
        InitializeOwn(profileView);
    }
}

// Fills the screen from what the opening scene left in the parameter bag, without asking the
// server. Returns false when one of the four objects is missing, and the caller then goes back to
// the previous scene.
bool OtherMenuStatusView::InitializeOtherPlayer(PlayerProfileView* profileView) {
    isOtherPlayer = true;
    Vantor::Common::SceneManager* scenes = Scenes_();
    Model::SceneParameter* bag = scenes->GetParameter(Scenes::OtherMenuStatus);
    using CharacterList = System::Collections::Generic::List<Model::CharacterModel*>;
    auto* list = bag->Get<CharacterList*>("characters", nullptr);
    friend_ = bag->Get<FriendRecord*>("friend", nullptr);
    profileInfo = bag->Get<Model::PlayerProfileResponse*>("profile", nullptr);
    teamModel = bag->Get<Model::TeamModel*>("team", nullptr);
    // Checked before any widget is touched, so a failed start leaves the view as the layout has
    // it.
    if (list == nullptr || !friend_ || !profileInfo || !teamModel) {
        MorvaEngine::Debug::LogError(
            MORVA_LITERAL("OtherMenuStatus: another player's status needs \"characters\", \"friend\", \"profile\" "
                          "and \"team\""));
        return false;
    }
    // Starts loading the models. When the list holds no character, CreateCharacters can run within
    // this call, before the labels below are filled.
    viewModel->CharacterModelList->Edit(list);
    if (managed::IsAlive(profileView)) {
        profileView->DisplayProfileView(profileInfo.Get());
        profileView->DisplayTeamEffect(teamModel.Get());
    }
    // Another player's screen shows the login details and hides what only the owner may use:
    // editing the name, editing the comment and the achievements. InitializeOwn sets these the
    // other way round.
    Widgets::Show(loginInfo.Get(), true);
    Widgets::Show(editNameButton.Get(), false);
    Widgets::Show(editCommentButton.Get(), false);
    Widgets::Show(achievementBtn.Get(), false);
    if (lastLoginDate) lastLoginDate->get_gameObject()->SetActive(true);
    // Hidden first and shown again below only for status "friend", so an unknown status leaves no
    // icon.
    Widgets::Show(friendIcon.Get(), false);
    if (auto* header = Menus::Common::MenuHeaderManager::GetController())
        header->SetTitle(I18n::GetMessage("ui_othermenu_status_other"));
    Status status;
    if (ParseFriendStatus(friend_->get_Status(), status)) {
        if (status == Status::friend_) Widgets::Show(friendIcon.Get(), true);
        // At most one of the four buttons is shown: clear for a friend, cancel for a sent demand,
        // allow for a received one, send when there is no relation. An unknown status leaves the
        // buttons as they are.
        Widgets::Show(clearBtn.Get(), status == Status::friend_);
        Widgets::Show(cancelFriendBtn.Get(), status == Status::send);
        Widgets::Show(allowFriendBtn.Get(), status == Status::receive);
        Widgets::Show(sendFriendBtn.Get(), status == Status::none);
    }
    String* name = friend_->get_PlayerName();
    String* comment = friend_->get_PlayerComment();
    // For an NPC the name and comment fields hold message keys, so both go through the dictionary.
    // A real player's texts are shown as they were written.
    if (friend_->get_IsNpc()) {
        name = I18n::GetMessage(name, nullptr);
        comment = I18n::GetMessage(comment, nullptr);
    }
    SetText(nameLabel.Get(), name);
    SetText(commentLabel.Get(), comment);
    // Zero means that no time is known. The label then keeps its text, where formatting the zero
    // would claim a login zero minutes ago. The allow limit below follows the same rule.
    if (lastLoginDate && friend_->get_LastLogin() != 0)
        lastLoginDate->set_text(FormatLastLoginDate(friend_->get_LastLogin()));
    if (allowLimit && friend_->get_AllowLimit() != 0) allowLimit->set_text(FormatAllowLimit(friend_->get_AllowLimit()));
    // Taken out once the mode has been decided and the view filled, so that this entry does not
    // choose the mode again. The four objects stay in the bag, and a failed start returns before
    // this line.
    bag->Remove(MORVA_LITERAL("scene_id"));
    return true;
}

// Fills the screen from the signed-in player's data. The characters, name, comment and medals are
// at hand locally; the profile panel fetches its figures from the server.
void OtherMenuStatusView::InitializeOwn(PlayerProfileView* profileView) {
    isOtherPlayer = false;
    Model::TeamModel* main = nullptr;
    auto* teams = Vantor::Common::User::get_Teams();
    // Stops at the first main team, whereas PlayerProfileView::Initialize keeps the last one. The
    // two agree as long as a single team is marked as main.
    for (int32_t i = 0; teams != nullptr && i < teams->Count() && main == nullptr; ++i)
        if ((*teams)[i] != nullptr && (*teams)[i]->get_IsMain()) main = (*teams)[i];
    using CharacterList = System::Collections::Generic::List<Model::CharacterModel*>;
    // With no main team an empty list is edited in, so the same path through the bound handler is
    // used and LoadCharacters takes its branch for no characters.
    viewModel->CharacterModelList->Edit(
        main != nullptr && main->get_Characters() != nullptr ? main->get_Characters() : managed::New<CharacterList>());
    if (managed::IsAlive(profileView)) profileView->Initialize(command.Get(), viewModel.Get());

    if (achievementBtn) {
        UISprite* sprite = achievementBtn->GetComponent<UISprite>();
        if (Pinwale::Platform::IsAndroid()) {
            if (managed::IsAlive(sprite)) sprite->set_spriteName(MORVA_LITERAL("bt_achievement_android"));
            MorvaEngine::Transform* t = achievementBtn->get_transform();
            // On Android the button moves up by 20 and its caption texture down by 20. If the
            // texture hangs below the button, the two shifts cancel and the caption stays where it
            // was.
            t->set_localPosition(t->get_localPosition() + Vector3{0.0f, 20.0f, 0.0f});
            if (achievementTexture) {
                MorvaEngine::Transform* tt = achievementTexture->get_transform();
                tt->set_localPosition(tt->get_localPosition() - Vector3{0.0f, 20.0f, 0.0f});
            }
        } else if (managed::IsAlive(sprite)) {
            sprite->set_spriteName(MORVA_LITERAL("bt_achievement_other"));
        }
    }
    // The image arrives later, so the callback holds a checked reference and gives up when the
    // texture widget is gone or the load brought no image.
    managed::Ref<UITexture> texture(achievementTexture.Get());
    Vantor::Common::LocalizeImageLoader::LoadAsync(MORVA_LITERAL("text_achievement"),
                                                   managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                       [texture](String*, MorvaEngine::Texture2D* image) {
                                                           if (!texture || image == nullptr) return;
                                                           texture->set_mainTexture(image);
                                                           // Must follow set_mainTexture, since the widget's
                                                           // size is taken from the image just assigned.
                                                           texture->MakePixelPerfect();
                                                       }));
    Widgets::Show(loginInfo.Get(), false);
    Widgets::Show(medal.Get(), true);
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    SetText(nameLabel.Get(), player != nullptr ? player->get_Name() : String::Empty());
    // The medal's item id is a text value in the constants and is parsed here. When the constant
    // is missing or has no value, the id stays 0.
    int32_t medalId = 0;
    if (auto* constant = Model::Orvels::MConstant::LoadById("item.id.raremedal"); constant && constant->get_Value())
        managed::corlib::TryParseInt32(constant->get_Value()->View(), medalId);
    int32_t medals = 0;
    auto* items = Vantor::Common::User::get_Items();
    // The first item with that id gives the amount, and later ones are not added to it. When no
    // item matches, the label shows 0.
    for (int32_t i = 0; items != nullptr && i < items->Count(); ++i)
        if ((*items)[i] != nullptr && (*items)[i]->get_MItemId() == medalId) {
            medals = (*items)[i]->get_Amount();
            break;
        }
    SetText(medalValue.Get(), Widgets::Decimal(medals));
    if (lastLoginDate && player != nullptr && player->GetLoginPastSeconds() != 0)
        lastLoginDate->set_text(FormatLastLoginDate(player->GetLoginPastSeconds()));
    Widgets::Show(editNameButton.Get(), true);
    Widgets::Show(editCommentButton.Get(), true);
    Widgets::Show(achievementBtn.Get(), true);
    // None of the friend controls applies to the player's own screen, so all five are hidden
    // whatever the layout shows.
    for (GameObject* hidden :
         {friendIcon.Get(), allowFriendBtn.Get(), cancelFriendBtn.Get(), sendFriendBtn.Get(), clearBtn.Get()})
        Widgets::Show(hidden, false);
    SetText(commentLabel.Get(), player != nullptr ? player->get_Comment() : String::Empty());
}

void OtherMenuStatusView::OnChangeName(String* name) { SetText(nameLabel.Get(), name); }
void OtherMenuStatusView::OnChangComment(String* comment) { SetText(commentLabel.Get(), comment); }

// Runs when a friend action has been answered. The new record replaces friend_, so the next
// confirmation uses the new name and ids. All buttons are hidden first, then the one that fits the
// new status is shown.
void OtherMenuStatusView::OnChangeFriend(FriendRecord* record) {
    friend_ = record;
    for (GameObject* button : {allowFriendBtn.Get(), cancelFriendBtn.Get(), sendFriendBtn.Get(), clearBtn.Get()})
        Widgets::Show(button, false);
    Status status;
    if (record == nullptr || !ParseFriendStatus(record->get_Status(), status)) return;  // no action button
    Widgets::Show(clearBtn.Get(), status == Status::friend_);
    Widgets::Show(cancelFriendBtn.Get(), status == Status::send);
    Widgets::Show(allowFriendBtn.Get(), status == Status::receive);
    Widgets::Show(sendFriendBtn.Get(), status == Status::none);
}

void OtherMenuStatusView::OnChangeCharaModel() { LoadCharacters(); }

// Caches one settings bundle per distinct 3D id and creates the models once every request has
// reported back. Characters sharing an id share one request: the ids a, b, a lead to two.
void OtherMenuStatusView::LoadCharacters() {
    using StringList = System::Collections::Generic::List<String*>;
    auto* names = managed::New<StringList>();
    for (int32_t i = 0; i < viewModel->CharacterModelList->get_Count(); ++i) {
        Model::CharacterModel* character = viewModel->CharacterModelList->get_Item(i);
        String* id = character != nullptr ? character->get_Resource3dId() : nullptr;
        String* name = String::Concat(MORVA_LITERAL("_Settings/"), id != nullptr ? id : String::Empty());
        if (!names->Contains(name)) names->Add(name);
    }
    if (names->Count() == 0) {
        // No character: nothing to place the text boxes by, and nothing to wait for.
        CreateCharacters();
        return;
    }
    // The countdown works on a copy, filled completely before the first request. A callback that
    // arrives during the loop below can then neither shift names under the index nor bring the
    // count to zero while requests are still to be made.
    auto* pending = managed::New<StringList>();
    pending->AddRange(names);
    OtherMenuStatusView* self = this;
    for (int32_t i = 0; i < names->Count(); ++i) {
        String* name = (*names)[i];
        Vantor::Common::AssetBundleLoader::CacheAssetBundle<String>(
            name, Pellings::LifeTimeEnum{4},
            managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
                [self, pending, name](String*, bool) {
                    // Failures count as done too: the models are made regardless.
                    pending->Remove(name);
                    if (pending->Count() == 0 && managed::IsAlive(self)) self->CreateCharacters();
                }));
    }
}

// Makes the models, places them, lines up the text boxes with the first one and reports that the
// view is ready. It runs once per pass of LoadCharacters, after the last bundle has reported.
void OtherMenuStatusView::CreateCharacters() {
    for (int32_t i = 0; i < viewModel->CharacterModelList->get_Count(); ++i)
        InstantiateCharacter(viewModel->CharacterModelList->get_Item(i), i);
    // Places at most three models, one for each slot; further ones stay where they were
    // instantiated.
    for (int32_t i = 0; i < characters->Count() && i < 3; ++i) {
        GameObject* model = (*characters)[i];
        if (!managed::IsAlive(model)) continue;
        if (auto* controller = model->GetComponent<Vantor::Common::CharacterMenuController>()) {
            // The slot follows the character's index in the team, not its place in characters,
            // because null characters and failed models are left out of that list. If the first
            // character is missing, the second is at index 0 here but still gets slot 1.
            const Vector3 slot = charactersBasePosition->get_Item(controller->PositionInStack % 3);
            model->get_transform()->set_position(slot);
            // The destination is set to the same point as the position, so the controller has
            // nowhere left to move the model.
            controller->PositionDestination = slot;
        }
    }
    if (characters->Count() > 0 && managed::IsAlive((*characters)[0]) && cameraUI && camera3d) {
        // Converts the first model's place in the 3D scene into the UI camera's space, so that the
        // text boxes line up with the character on the screen.
        const Vector3 p = Utils::VectorUtils::Conv3DPosToUIPos(cameraUI.Get(), camera3d.Get(),
                                                               (*characters)[0]->get_transform()->get_position());
        const float y0 = bottomLeftAnchor ? bottomLeftAnchor->get_localPosition().y : 0.0f;
        const bool narrow = footer && footer->get_localScale().x < 1.0f;
        for (GameObject* box : {commentObj.Get(), loginInfo.Get()}) {
            if (!managed::IsAlive(box)) continue;
            MorvaEngine::Transform* t = box->get_transform();
            // The world position is set first and the local one read back, which turns the point
            // into the box's own parent space. Only then can the offsets below be applied.
            t->set_position(p);
            Vector3 local = t->get_localPosition();
            // The character decides the x position alone. The height is measured from the bottom
            // left anchor, 24 above it for the login box and 100 for the comment box. A footer
            // scaled below 1 marks a narrow screen and moves both boxes 20 to the right.
            if (narrow) local.x += 20.0f;
            local.y = y0 + (box == loginInfo.Get() ? 24.0f : 100.0f);
            t->set_localPosition(local);
        }
    }
    // The callback is cleared before it is invoked, so it runs once at most. A later change of the
    // character list creates models again without completing the scene's task a second time.
    if (initCallback) {
        System::Action* done = initCallback.Get();
        initCallback = nullptr;
        done->Invoke();
    }
}

// Creates one model and adds it to characters. A null character or a failed instantiation adds
// nothing, so positions in that list can differ from index.
void OtherMenuStatusView::InstantiateCharacter(Model::CharacterModel* character, int32_t index) {
    if (character == nullptr) return;
    GameObject* model = Vantor::Common::CharacterMesh::InstantiateCharacter(
        charactersContainer ? charactersContainer.Get() : get_transform(), character, true, true);
    if (model == nullptr) return;
    if (auto* controller = model->GetComponent<Vantor::Common::CharacterMenuController>()) {
        controller->set_CharacterModel(character);
        controller->SetIdleAndFaceMotions();
        // Keeps the original team index with the model; CreateCharacters picks the slot from it.
        controller->PositionInStack = index;
        controller->IsRotable = false;
        OtherMenuStatusView* self = this;
        controller->OnCharacterClicked = managed::NewDelegate<Vantor::Common::CharacterMenuController::ClickedAction>(
            [self](Vantor::Common::CharacterMenuController* clicked) {
                // The model's click can arrive after the view has been destroyed, hence the test
                // before the call is passed on.
                if (managed::IsAlive(self)) self->OnCharacterClicked(clicked);
            });
    }
    // Swaps in the shader that draws the shadow along with the model: black at 60 percent opacity,
    // offset by -0.5 in y. A model without a skinned renderer or material keeps its look.
    if (auto* skinned = model->GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>()) {
        if (MorvaEngine::Material* material = skinned->get_material()) {
            material->set_shader(MorvaEngine::Shader::Find(MORVA_LITERAL(ShadowShaderName)));
            material->SetFloat(MORVA_LITERAL("_ShadowOffsetY"), -0.5f);
            material->SetColor(MORVA_LITERAL("_ShadowColor"), MorvaEngine::Color{0.0f, 0.0f, 0.0f, 0.6f});
        }
    }
    // Outside the blocks above on purpose of order: a model without a menu controller or renderer
    // is listed too, and CreateCharacters merely skips placing one that has no controller.
    characters->Add(model);
}

void OtherMenuStatusView::OnCharacterClicked(Vantor::Common::CharacterMenuController* controller) {
    Vantor::Common::SceneManager* scenes = Scenes_();
    // Taps are ignored once another scene has become current or while a popup is open, since the
    // models can still receive clicks behind them.
    if (scenes->get_CurrentScene() != Scenes::OtherMenuStatus) return;
    if (Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup()) return;
    if (controller == nullptr || controller->get_CharacterModel() == nullptr) return;
    Model::CharacterModel* character = controller->get_CharacterModel();
    auto* teams = Vantor::Common::User::get_Teams();
    if (isOtherPlayer) {
        // Another player's character opens the simple detail scene, which gets the character
        // object itself. The player's own character below opens the full one, which gets the
        // character's id and the main team.
        Model::SceneParameter* bag = scenes->GetParameter(Scenes::CharacterDetailSimple);
        bag->Set("character", character);
        const int32_t index = character->get_TeamIndex();
        bag->Set("team", teams != nullptr && index >= 0 && index < teams->Count() ? (*teams)[index] : nullptr);
        scenes->StoreParameter(Scenes::CharacterDetailSimple, bag);
        scenes->NextScene(Scenes::CharacterDetailSimple, nullptr, nullptr, true);
        return;
    }
    Model::TeamModel* main = nullptr;
    for (int32_t i = 0; teams != nullptr && i < teams->Count() && main == nullptr; ++i)
        if ((*teams)[i] != nullptr && (*teams)[i]->get_IsMain()) main = (*teams)[i];
    Model::SceneParameter* bag = scenes->GetParameter(Scenes::CharacterDetail);
    // Tells the detail scene which scene it was opened from. The filled bag must be stored before
    // NextScene is called, so that the new scene finds it on opening.
    bag->Set("parentScene", int32_t(Scenes::OtherMenuStatus));
    bag->Set("select_chr_model", character->get_Id());
    bag->Set("select_team_model", main);
    scenes->StoreParameter(Scenes::CharacterDetail, bag);
    scenes->NextScene(Scenes::CharacterDetail, nullptr, nullptr, true);
}

// Asks before a friend action, with the other player's name in the message. The action is a
// pointer to one of the command's methods, so the five click handlers below differ only in message
// key and method.
void OtherMenuStatusView::Confirm(const char* messageKey, void (OtherMenuStatusCommand::*action)(FriendRecord*)) {
    if (!friend_) return;
    auto* args = managed::New<Texts>();
    String* name = friend_->get_PlayerName();
    args->set_Item(MORVA_LITERAL("name"), name != nullptr ? name : String::Empty());
    OtherMenuStatusView* self = this;
    auto* no = managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); });
    auto* yes = managed::NewDelegate<System::Action>([self, action] {
        // The record is read when "yes" is pressed, not when the popup opened, so the action works
        // on the current friend_. View, command and record are tested again because any of them
        // may have gone in the meantime.
        if (managed::IsAlive(self) && self->command && self->friend_)
            ((self->command.Get())->*action)(self->friend_.Get());
        // Closes the question whether or not the action was sent. The result is shown later in a
        // popup of its own, opened by the handler from Answered.
        Vantor::Common::CommonPopup::get_Instance()->Close();
    });
    Vantor::Common::CommonPopup::get_Instance()->Open(
        I18n::GetMessage("friend_confirm"), I18n::GetMessage(messageKey, args),
        managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_no"), no, Vantor::Common::ButtonSoundType::None),
        managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_yes"), yes,
                                                  Vantor::Common::ButtonSoundType::None),
        true, false);
}

void OtherMenuStatusView::OnClickFriendButton() {
    Confirm("friend_remove_query_message", &OtherMenuStatusCommand::DoRemoveFriend);
}
void OtherMenuStatusView::OnClickSendDemand() {
    Confirm("friend_demand_query_message", &OtherMenuStatusCommand::DoSendDemand);
}
void OtherMenuStatusView::OnClickAllowDemand() {
    Confirm("friend_allow_query_message", &OtherMenuStatusCommand::DoAllowDemand);
}
// Refuses a demand the other player has sent, while OnClickCancelDemand withdraws one sent by the
// player.
void OtherMenuStatusView::OnClickRemoveDemand() {
    Confirm("friend_remove_demand_query_message", &OtherMenuStatusCommand::DoRemoveDemand);
}
void OtherMenuStatusView::OnClickCancelDemand() {
    Confirm("friend_cancel_query_message", &OtherMenuStatusCommand::DoCancelDemand);
}

// Opens the name editor unless a time limit on name changes is still running, in which case a
// message is shown instead.
void OtherMenuStatusView::OnClickEditName() {
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    String* regulation = player != nullptr ? player->get_NameChangeTimeRegulation() : nullptr;
    Vantor::Common::AppTime::DateTimeOffset until;
    // Only a limit that can be read and lies ahead blocks the change. A limit two hours away
    // leaves 7200 seconds and blocks; one that is reached exactly now leaves 0 and does not. A
    // null, empty or unreadable limit opens the editor.
    if (!String::IsNullOrEmpty(regulation) && Vantor::Common::AppTime::TryParse(regulation, until) &&
        (until - Vantor::Common::AppTime::get_LocalTimeNow()).TotalSeconds() > 0) {
        auto* close =
            managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); });
        Vantor::Common::CommonPopup::get_Instance()->Open(
            String::Empty(), I18n::GetMessage("error_exception_player_name_update_limit_exceeded"),
            managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_ok"), close,
                                                      Vantor::Common::ButtonSoundType::Yes),
            true);
        return;
    }
    OtherMenuStatusView* self = this;
    Scenes_()->NextScene(
        Scenes::EditNamePopup, nullptr,
        managed::NewDelegate<Vantor::Common::SceneManager::ParameterAction>([self](Model::SceneParameter*) {
            // Runs with the editor's result. The name is taken from the player model, not from the
            // parameter, and setting it on the view model updates the label through OnChangeName.
            Model::PlayerModel* now = Vantor::Common::User::get_Player();
            if (managed::IsAlive(self) && now != nullptr) self->viewModel->Name->set_Value(now->get_Name());
        }),
        true);
}

// Works like the name editor but has no time limit; the comment returns to the label through
// OnChangComment.
void OtherMenuStatusView::OnClickEditComment() {
    OtherMenuStatusView* self = this;
    Scenes_()->NextScene(
        Scenes::EditCommentPopup, nullptr,
        managed::NewDelegate<Vantor::Common::SceneManager::ParameterAction>([self](Model::SceneParameter*) {
            Model::PlayerModel* now = Vantor::Common::User::get_Player();
            if (managed::IsAlive(self) && now != nullptr) self->viewModel->Comment->set_Value(now->get_Comment());
        }),
        true);
}

void OtherMenuStatusView::OnClickAchievement() { Vantor::Common::Game::get_AchievementService()->ShowAchievements(); }

// --- scene -----------------------------------------------------------------------------------------------

void OtherMenuStatusScene::RegisteringTaskPhase() {
    // Registers the set-up as a task of the scene's loading. The task stays open after Initialize
    // returns and is completed by OnViewInitFinished, once the models have been made.
    OtherMenuStatusScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void OtherMenuStatusScene::Initialize() {
    // The model comes first because the command keeps a reference to it, and both must exist
    // before the view binds to them.
    viewModel = managed::New<OtherMenuStatusViewModel>();
    command = managed::New<OtherMenuStatusCommand>(viewModel.Get());
    OtherMenuStatusScene* self = this;
    view->Initialize(command.Get(), viewModel.Get(), profileView.Get(), managed::NewDelegate<System::Action>([self] {
                         if (managed::IsAlive(self)) self->OnViewInitFinished();
                     }));
}

// The tables are laid out before the task is completed, so the scene does not count as ready with
// its sections still in their old places.
void OtherMenuStatusScene::OnViewInitFinished() {
    if (profileView) profileView->ResetPosition();
    CompleteTask();
}

// The blocks from here on register the members by name. A member added to a class needs an entry
// here to be known by name, and a renamed one changes the name it is found under.
MORVA_BIND(OtherMenuStatusViewModel) {
    MORVA_FIELD(CharacterModelList);
    MORVA_FIELD(Name);
    MORVA_FIELD(Comment);
    MORVA_FIELD(Friend);
    MORVA_FIELD(ProfileInfo);
}

MORVA_BIND(OtherMenuStatusCommand) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(closePopupButton);
    MORVA_METHOD(GetPlayerProfile).Params("done");
    // The bound parameter name is "friend", which C++ reserves as a keyword; the methods above
    // therefore call the same parameter record.
    MORVA_METHOD(DoRemoveFriend).Params("friend");
    MORVA_METHOD(DoSendDemand).Params("friend");
    MORVA_METHOD(DoAllowDemand).Params("friend");
    MORVA_METHOD(DoCancelDemand).Params("friend");
    MORVA_METHOD(DoRemoveDemand).Params("friend");
}

MORVA_BIND(PlayCountItemView) {
    MORVA_FIELD(countLabel);
    MORVA_FIELD(thumb);
    MORVA_METHOD(Initialize).Params("characterId, count");
}

MORVA_BIND(CompleteRateItemView) {
    MORVA_FIELD(chapterLabel);
    MORVA_FIELD(rateLabel);
    MORVA_METHOD(Initialize).Params("sectionId, rate");
}

MORVA_BIND(PlayerProfileView) {
    MORVA_FIELD(characterCompleteRateLabel);
    MORVA_FIELD(maxLevelMembersLabel);
    MORVA_FIELD(charaTable);
    MORVA_FIELD(questTable);
    MORVA_FIELD(baseTable);
    MORVA_FIELD(charaWindow);
    MORVA_FIELD(progressWindowHard);
    MORVA_FIELD(progressWindowNormal);
    MORVA_FIELD(questWindow);
    MORVA_FIELD(playCountSally);
    MORVA_FIELD(playCountLink);
    MORVA_FIELD(progressHardChapterLabel);
    MORVA_FIELD(progressHardStoryLabel);
    MORVA_FIELD(progressNormalChapterLabel);
    MORVA_FIELD(progressNormalStoryLabel);
    MORVA_FIELD(completeRateHardGrid);
    MORVA_FIELD(completeRateNormalGrid);
    MORVA_FIELD(questClearCountLabel);
    MORVA_FIELD(joinLeageIcon);
    MORVA_FIELD(joinLeageLabel);
    MORVA_FIELD(leagueRankLabel);
    MORVA_FIELD(totalVictoriesLabel);
    MORVA_FIELD(maxSuccessiveVictoriesLabel);
    MORVA_FIELD(totalScoreLabel);
    MORVA_FIELD(totalLoginLabel);
    MORVA_FIELD(totalCoinLabel);
    MORVA_FIELD(totalExpLabel);
    MORVA_FIELD(friendCountLabel);
    MORVA_FIELD(maxDamageLabel);
    MORVA_FIELD(maxComboLabel);
    MORVA_FIELD(teamEffectGrid);
    // The names are given as one comma-separated text in the order of the parameters. The second
    // is bound as viewModel although the definition calls it model.
    MORVA_METHOD(Initialize).Params("command, viewModel");
    MORVA_METHOD(DisplayProfileView).Params("profile");
    MORVA_METHOD(DisplayTeamEffect).Params("team");
    MORVA_METHOD(ResetPosition);
    MORVA_METHOD(ResizeCharacterWindow).Params("count");
    MORVA_METHOD(ResizeQuestWindow).Params("count");
}

MORVA_BIND(OtherMenuStatusView) {
    MORVA_FIELD(command);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(charactersContainer);
    MORVA_FIELD(cameraUI);
    MORVA_FIELD(camera3d);
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(commentLabel);
    MORVA_FIELD(commentObj);
    MORVA_FIELD(loginInfo);
    MORVA_FIELD(lastLoginDate);
    MORVA_FIELD(allowLimit);
    MORVA_FIELD(medal);
    MORVA_FIELD(medalValue);
    MORVA_FIELD(editNameButton);
    MORVA_FIELD(editCommentButton);
    MORVA_FIELD(achievementBtn);
    MORVA_FIELD(achievementTexture);
    MORVA_FIELD(friendIcon);
    MORVA_FIELD(allowFriendBtn);
    MORVA_FIELD(cancelFriendBtn);
    MORVA_FIELD(sendFriendBtn);
    MORVA_FIELD(clearBtn);
    MORVA_FIELD(bottomLeftAnchor);
    MORVA_FIELD(footer);
    MORVA_FIELD(isOtherPlayer);
    // The member has a trailing underscore because friend is a C++ keyword. The explicit name
    // binds it as "friend", so both spellings must be kept together.
    MORVA_FIELD_AS(friend_, "friend");
    MORVA_FIELD(profileInfo);
    MORVA_FIELD(teamModel);
    MORVA_FIELD(charactersBasePosition);
    MORVA_FIELD(characters);
    MORVA_FIELD(initCallback);
    // The mode helpers InitializeOwn and InitializeOtherPlayer are not listed among these methods;
    // Initialize calls them directly.
    MORVA_METHOD(Initialize).Params("command, viewModel, profileView, initCallback");
    MORVA_METHOD(InitCirclePosition);
    MORVA_METHOD(OnChangeCharaModel);
    MORVA_METHOD(OnChangeName).Params("name");
    MORVA_METHOD(OnChangComment).Params("comment");
    MORVA_METHOD(OnChangeFriend).Params("friend");
    MORVA_METHOD(LoadCharacters);
    MORVA_METHOD(CreateCharacters);
    MORVA_METHOD(InstantiateCharacter).Params("character, index");
    MORVA_METHOD(OnClickFriendButton);
    MORVA_METHOD(OnClickSendDemand);
    MORVA_METHOD(OnClickAllowDemand);
    MORVA_METHOD(OnClickRemoveDemand);
    MORVA_METHOD(OnClickCancelDemand);
    MORVA_METHOD(OnClickEditName);
    MORVA_METHOD(OnClickEditComment);
    MORVA_METHOD(OnClickAchievement);
}

MORVA_BIND(OtherMenuStatusScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_FIELD(profileView);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    // Registered with its own attributes because it overrides the base scene's virtual method,
    // unlike the two plain methods below.
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnViewInitFinished);
}

}  // namespace Vantor::Menus::OtherMenuStatus
