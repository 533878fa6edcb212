/*
 * Runs the league's top screen, from loading the banner and the player's league summary to playing
 * the weekly result. The scene's tasks create the view model, command and view; the command writes
 * the server's answer into the view model, whose bindings drive the view's labels, graph and
 * badge. When the tasks are done the scene sets the banner and asks the view to play a result not
 * yet shown. Meanwhile a repeating check watches the in-game clock and turns the screen to its
 * summary look when that period begins. Bindings must be in place before the command is asked for
 * data.
 */
#include "game/menus/team-battle/Top/TeamBattleTop.h"

#include <charconv>
#include <cmath>
#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/api/TeamBattleApi.h"
#include "game/common/AppTime.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/WebViewPopup.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/masterdata/records/MTeamBattleVictoriesPoint.h"
#include "game/masterdata/store/MConstant.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/commands/PanelCommands.h"
#include "game/menus/character-theater/commands/ScreenCommands.h"
#include "game/menus/character-theater/commands/SoundCommands.h"
#include "game/menus/team-battle/TeamBattleCharacterInfo.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "game/model/CharacterModel.h"
#include "game/model/PresentModels.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::TeamBattle::Top {

using Model::LeagueRankChangeState;
using Model::TeamBattleIndexResponse;
using Model::Orvels::MTeamBattleLeague;
using Model::Orvels::MTeamBattleVictoriesPoint;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using ::Vantor::I18n;
namespace Theater = ::Vantor::Menus::CharacterTheater;
using IdList = System::Collections::Generic::List<int32_t>;
using PrefsManager = ::Vantor::Common::PlayerPrefsManager;

namespace {

System::String* Text(const char* s) { return System::String::New(s); }
System::String* Text(const std::string& s) { return System::String::New(s); }

System::String* Message(const char* key, std::initializer_list<std::pair<const char*, System::String*>> values = {}) {
    // Stays null when there are no values, so plain messages create no dictionary.
    TextPair* args = nullptr;
    if (values.size() > 0) {
        args = managed::New<TextPair>();
        for (const auto& [k, v] : values) args->set_Item(Text(k), v);
    }
    return I18n::GetMessage(Text(key), args);
}

System::String* Number(int64_t v) { return Text(std::to_string(v)); }

void SetActive(UIWidget* w, bool on) {
    if (w) w->get_gameObject()->SetActive(on);
}

// The theater id a constant holds; 0 for none, and for a value that is no decimal integer (an error).
int32_t TheaterConstant(const char* key) {
    auto* row = ::Vantor::Model::Orvels::MConstant::LoadById(key);
    // A missing row or value is an ordinary "none" and logs nothing, unlike a malformed value
    // below.
    if (!row || !row->get_Value()) return 0;
    const std::string text = row->get_Value()->ToUTF8();
    int32_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The end test demands that the whole text was read: "12a" stops after 12 and is refused, as
    // are an empty text, a leading space and a number too large for 32 bits.
    if (ec != std::errc() || end != text.data() + text.size()) {
        MorvaEngine::Debug::LogError(Text(std::string("the constant ") + key + " is no theater id: " + text));
        return 0;
    }
    return id;
}

// The default is true, so a flag that was never stored counts as "still to be shown". The callers
// store false just before they play the tutorial.
bool PrefTrue(const char* key) { return PrefsManager::GetBool(Text(key), true); }

}  // namespace

// ---- view model and command ----

TeamBattleTopViewModel::TeamBattleTopViewModel()
    : BattleIndex(managed::New<Pinwale::BindableObject<TeamBattleIndexResponse*>>()),
      EventBannerTexture(managed::New<Pinwale::BindableObject<MorvaEngine::Texture2D*>>()),
      EventBannerMessage(managed::New<Pinwale::BindableObject<System::String*>>()) {}

TeamBattleTopCommand::TeamBattleTopCommand(TeamBattleTopViewModel* model) : viewModel(model) {}

// Fetches the summary and reports the end through `finished` on success and on failure alike,
// because the scene's task waits for that call. After a failure the view model and indexResponse
// keep what they had, so `finished` alone doesn't mean that an index exists.
void TeamBattleTopCommand::GetIndex(System::Action* finished) {
    TeamBattleTopCommand* self = this;
    managed::New<::Vantor::Common::Api::TeamBattleApi>()->RequestIndex(
        managed::NewDelegate<::Vantor::Common::Api::TeamBattleApi::Callback<TeamBattleIndexResponse>>(
            [self, finished](TeamBattleIndexResponse* index) {
                self->viewModel->BattleIndex->set_Value(index);
                // Kept beside the view model's value so that GotoRanking and GotoPrepare can pass
                // it on to the next scene.
                self->indexResponse = index;
                if (finished) finished->Invoke();
            }),
        managed::NewDelegate<::Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [finished](::Vantor::Common::HTTPResponseWrapper*) {
                if (finished) finished->Invoke();
            }));
}

void TeamBattleTopCommand::GetOpeningTerm() {
    // The period shown runs from one battle start to the next summary. With an end hour of 5 and a
    // start hour of 12, a Wednesday shows last Monday 12:00 to next Monday 4:59. During the
    // summary period both dates fall back a week, so the text shows the term that has just ended.
    const auto start = TeamBattleCommon::get_NextBattleStartTime().AddDays(-7);
    // One second less makes the end inclusive: 5:00:00 becomes 4:59:59 and is printed as 4:59.
    const auto end = TeamBattleCommon::get_NextSummaryTime().AddSeconds(-1);
    viewModel->EventBannerMessage->set_Value(
        Message("ui_teambattle_league_opening-time_message",
                {{"start_time", System::String::NewUtf16(start.ToString(u"M/d H:mm"))},
                 {"end_time", System::String::NewUtf16(end.ToString(u"M/d H:mm"))}}));
}

namespace {
// Puts the index into the target scene's own parameter object under the key "index" before the
// change of scene. The index is null until a request has succeeded, so the receiving scene can be
// given a null one.
void GoWithIndex(::Vantor::Common::Scenes scene, TeamBattleIndexResponse* index) {
    auto* scenes = ::Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(scene);
    parameter->Set("index", index);
    scenes->NextScene(scene, parameter, nullptr, true);
}
}  // namespace

void TeamBattleTopCommand::GotoRanking() {
    GoWithIndex(::Vantor::Common::Scenes::TeamBattleRanking, indexResponse.Get());
}
void TeamBattleTopCommand::GotoPrepare() {
    GoWithIndex(::Vantor::Common::Scenes::TeamBattlePrepare, indexResponse.Get());
}

// ---- view ----

void TeamBattleTopView::Initialize(TeamBattleTopViewModel* model, TeamBattleTopCommand* commandIn) {
    viewModel = model;
    command = commandIn;
    TeamBattleTopView* self = this;
    using IndexValue = Pinwale::BindableObject<TeamBattleIndexResponse*>;
    using TextValue = Pinwale::BindableObject<System::String*>;
    using TextureValue = Pinwale::BindableObject<MorvaEngine::Texture2D*>;
    // The three bindings come before GetOpeningTerm below and before the scene's GetIndex call, so
    // the handlers are there when the values are set.
    model->BattleIndex->Bind(managed::NewDelegate<IndexValue::Handler>(
        [self](System::Object*, IndexValue::Args* e) { self->OnIndex(e->get_NewValue()); }));
    model->EventBannerMessage->Bind(
        managed::NewDelegate<TextValue::Handler>([self](System::Object*, TextValue::Args* e) {
            if (self->eventBannerMessageLabel) self->eventBannerMessageLabel->set_text(e->get_NewValue());
        }));
    model->EventBannerTexture->Bind(
        managed::NewDelegate<TextureValue::Handler>([self](System::Object*, TextureValue::Args* e) {
            if (self->eventBannerTexture) self->eventBannerTexture->set_mainTexture(e->get_NewValue());
        }));
    // Shows the player's name and thumbnail while the request is under way; OnIndex fills in the
    // rest.
    if (characterInfo) characterInfo->Initialize(static_cast<TeamBattleIndexResponse*>(nullptr), nullptr);
    command->GetOpeningTerm();
    // The summary period has a tutorial and a stored flag of its own, apart from the one
    // CheckSummary plays during the battle term. The flag is cleared before playing, so a tutorial
    // that is cut short doesn't come back on the next visit.
    if (TeamBattleCommon::get_IsSummaryTime() && PrefTrue("first_view_tutorial_teambattle_top_closed")) {
        PrefsManager::SetBool(Text("first_view_tutorial_teambattle_top_closed"), false);
        if (characterTheater) characterTheater->Play(9007, true, false, nullptr);
    }
    // Starts at once and repeats four times a second, so a screen left open notices when the
    // summary period begins. The method is named by a string here and in CancelInvoke; a new name
    // has to be changed in both and in the binding.
    InvokeRepeating(MORVA_LITERAL("CheckSummary"), 0.0f, 0.25f);
}

// Fills the screen from one summary. The bonus texts, the zone message and the graph are each
// worked out by a helper; a missing league row leaves the graph and the badge alone, while the
// marker is still placed from the rate.
void TeamBattleTopView::OnIndex(TeamBattleIndexResponse* response) {
    if (response == nullptr) return;
    if (auto* header = ::Vantor::Menus::Common::MenuHeaderManager::GetController())
        header->SetBp(response->FreeBattleCount,
                      TeamBattleCommon::NextDay(::Vantor::Common::AppTime::get_InGameTimeNow()));
    if (characterInfo)
        characterInfo->Initialize(
            response, managed::NewDelegate<TeamBattleCharacterInfo::ClickHandler>([](Model::CharacterModel* c) {
                if (c == nullptr) return;
                auto* scenes = ::Vantor::Common::SceneManager::get_Instance();
                Model::SceneParameter* parameter = scenes->GetParameter(::Vantor::Common::Scenes::CharacterDetail);
                parameter->Set("parentScene", ::Vantor::Common::Scenes::TeamBattle);
                parameter->Set("select_chr_model", c->get_Id());
                auto* teams = ::Vantor::Common::User::get_Teams();
                const int32_t at = c->get_TeamIndex();
                // The character's team index is checked against the player's teams first; a
                // negative or too large index, or no team list, passes a null team to the detail
                // scene.
                parameter->Set("select_team_model", teams && at >= 0 && at < teams->Count()
                                                        ? (*teams)[at]
                                                        : static_cast<Model::TeamModel*>(nullptr));
                scenes->NextScene(::Vantor::Common::Scenes::CharacterDetail, parameter, nullptr, true);
            }));
    // Both keys are in the result even when no bonus applies, as empty strings, so the label texts
    // below need no case of their own.
    TextPair* bonus = GetWinningBonusMessage(response);
    System::String* caption = nullptr;
    System::String* detail = nullptr;
    bonus->TryGetValue(Text("caption"), &caption);
    bonus->TryGetValue(Text("detail"), &detail);
    if (winningCountLabel)
        winningCountLabel->set_text(System::String::Concat(
            Message("ui_teambattle_playerinfo_successive_value",
                    {{"value", managed::corlib::FormatString(u"{0:n0}", response->WinningCount)}}),
            caption));
    if (winningBonusMessageLabel) winningBonusMessageLabel->set_text(detail);
    if (leaguePositionLabel) leaguePositionLabel->set_text(GetZoneMessage(response));
    MTeamBattleLeague* league = response->get_MLeague();
    if (league) LayoutGraph(league);
    LayoutCurrentPosition(response->LeagueRate);
    if (leagueBadgeSprite && league) {
        // CheckSummary hides the badge through its alpha, so showing it means putting the alpha
        // back.
        leagueBadgeSprite->set_alpha(1.0f);
        std::string name = league->get_ImagePath1() ? league->get_ImagePath1()->ToUTF8() : std::string();
        // Turns the league image's name into the badge's: "img_league_2" becomes "img_ico_2_m".
        // The search goes on 3 characters further, just past the inserted "ico".
        for (size_t at = name.find("league"); at != std::string::npos; at = name.find("league", at + 3))
            name.replace(at, 6, "ico");
        leagueBadgeSprite->set_spriteName(Text(name + "_m"));
    }
}

// Finds the bonus the current winning streak has earned (caption) and the next one to reach
// (detail). With rows of 3 wins for 10 points and 5 wins for 20, no wins gives a detail of 3 and
// 10 and no caption; 3 wins give a detail of 5 and 20 and a caption of 10; from 5 wins on, the
// upper-limit message and a caption of 20. A null response counts as no wins.
TextPair* TeamBattleTopView::GetWinningBonusMessage(TeamBattleIndexResponse* response) {
    auto* rows = managed::New<System::Collections::Generic::List<MTeamBattleVictoriesPoint*>>();
    if (auto* sequence = MTeamBattleVictoriesPoint::LoadAll(MORVA_LITERAL("victory_type = 'successive'"))) {
        System::Collections::IEnumerator* e = sequence->GetEnumerator();
        while (e->MoveNext()) rows->Add(managed::Cast<MTeamBattleVictoriesPoint*>(e->get_Current()));
    }
    // By count, ascending (stable for equal counts).
    for (int32_t i = 1; i < rows->Count(); ++i)
        for (int32_t k = i; k > 0 && (*rows)[k - 1]->get_VictoryCount() > (*rows)[k]->get_VictoryCount(); --k) {
            MTeamBattleVictoriesPoint* t = (*rows)[k - 1];
            (*rows)[k - 1] = (*rows)[k];
            (*rows)[k] = t;
        }
    auto* out = managed::New<TextPair>();
    out->set_Item(Text("caption"), System::String::Empty());
    out->set_Item(Text("detail"), System::String::Empty());
    const int32_t n = response ? response->WinningCount : 0;
    // With no rows both texts stay empty; this return also protects the access to row 0 below.
    if (rows->Count() == 0) return out;
    auto detail = [&](const char* key, MTeamBattleVictoriesPoint* row) {
        out->set_Item(Text("detail"),
                      Message(key, {{"max", Number(row->get_VictoryCount())}, {"value", Number(row->get_AddPoint())}}));
    };
    auto caption = [&](MTeamBattleVictoriesPoint* row) {
        out->set_Item(Text("caption"), Message("ui_teambattle_playerinfo_successive_value_bonus",
                                               {{"value", Number(row->get_AddPoint())}}));
    };
    // Below the first step nothing has been earned yet, so the caption stays empty.
    if (n < (*rows)[0]->get_VictoryCount()) {
        detail("ui_teambattle_bonus_winning_message", (*rows)[0]);
        return out;
    }
    // Needs the ascending order made above: the first row beyond the streak is the next goal, and
    // the row before it is the one already earned. A streak equal to a row's count has earned that
    // row.
    for (int32_t i = 1; i < rows->Count(); ++i)
        if ((*rows)[i]->get_VictoryCount() > n) {
            detail("ui_teambattle_bonus_winning_message", (*rows)[i]);
            caption((*rows)[i - 1]);
            return out;
        }
    MTeamBattleVictoriesPoint* last = (*rows)[rows->Count() - 1];
    detail("ui_teambattle_bonus_winning_upper", last);
    caption(last);
    return out;
}

// The rate counts from the top, so a small one is good. With an upgrade rate of 20 and a downgrade
// rate of 30, a rate of 20 is in the promotion zone, 70 remains (30 is not below 30) and 71 is in
// the demotion zone.
System::String* TeamBattleTopView::GetZoneMessage(TeamBattleIndexResponse* response) {
    MTeamBattleLeague* league = response ? response->get_MLeague() : nullptr;
    const int32_t up = league ? league->get_UpgradeRate() : 0;
    const int32_t down = league ? league->get_DowngradeRate() : 0;
    const int32_t rate = response ? response->LeagueRate : 0;
    // The test for at least 1 keeps a rate of 0 out of the promotion zone in a league that
    // promotes nobody, and also when there is no response or league.
    if (up >= 1 && rate <= up) return Message("ui_teambattle_league_promotion_zone");
    if (100 - rate < down) return Message("ui_teambattle_league_demotion_zone");
    return Message("ui_teambattle_league_remain_zone");
}

// Divides the graph's width among the three zones by the league's rates. Each part is rounded up
// by itself, so the sum can exceed graphSize: for 333 with 30 down and 20 up the parts are 100,
// 167 and 67, which is 334.
void TeamBattleTopView::LayoutGraph(MTeamBattleLeague* league) {
    const int32_t upRate = league->get_UpgradeRate();
    const int32_t downRate = league->get_DowngradeRate();
    const int32_t down = int32_t(std::ceil(double(graphSize) * downRate / 100.0));
    const int32_t stay = int32_t(std::ceil(double(graphSize) * (100 - downRate - upRate) / 100.0));
    const int32_t up = int32_t(std::ceil(double(graphSize) * upRate / 100.0));
    auto bar = [](UISprite* sprite, int32_t width) {
        if (!sprite) return;
        // A zone without width has its bar switched off and keeps its old width.
        sprite->get_gameObject()->SetActive(width >= 1);
        if (width >= 1) sprite->set_width(width);
    };
    bar(graphDownSprite.Get(), down);
    bar(graphStaySprite.Get(), stay);
    bar(graphUpSprite.Get(), up);
    auto label = [](UILabel* l, int32_t width, float x) {
        if (!l) return;
        l->set_width(width);
        Vector3 p = l->get_transform()->get_localPosition();
        p.x = x;
        l->get_transform()->set_localPosition(p);
    };
    // The outer labels give up labelOffset of their bar's width. With an offset of 10, a down bar
    // of 100 gets a label 90 wide at x 10, and an up bar of 67 one 57 wide at x 57; the stay label
    // sits at the middle of its bar.
    label(graphDownLabel.Get(), down - labelOffset, float(labelOffset));
    label(graphStayLabel.Get(), stay, stay * 0.5f);
    label(graphUpLabel.Get(), up - labelOffset, float(up - labelOffset));
    // Comes last, when the widths and switches of the bars are final.
    if (graphTable) graphTable->Reposition();
}

// Places the marker along the graph, with rate 100 at the table's own x and rate 0 a full
// graphSize to the right. With the table at -150, a size of 300 and a rate of 20, x is -150 + 240
// = 90. The result is built on the table's local position, so marker and table must share one
// parent space.
void TeamBattleTopView::LayoutCurrentPosition(int32_t leagueRate) {
    if (!graphCurrentPositionSprite || !graphTable) return;
    MorvaEngine::Transform* marker = graphCurrentPositionSprite->get_transform();
    Vector3 p = marker->get_localPosition();
    p.x = float(
        std::ceil(graphTable->get_transform()->get_localPosition().x + double(graphSize) * (100 - leagueRate) / 100.0));
    marker->set_localPosition(p);
}

// Lists the theaters of the weekly result in playing order, the reward before the change of
// league. A constant that yields 0 adds nothing, so the list can be empty even for a result not
// yet shown.
IdList* TeamBattleTopView::BattleResultTheaterIds(TeamBattleIndexResponse* response) {
    auto* ids = managed::New<IdList>();
    if (response == nullptr || response->IsAlreadyShowRankChange) return ids;
    if (response->RankingPresents && response->RankingPresents->Count() > 0)
        if (int32_t id = TheaterConstant("team_battle.reward_theater_id")) ids->Add(id);
    // Any state other than Down or Stay takes the rank-up theater.
    const char* key = response->LeagueRankChange == LeagueRankChangeState::Down   ? "team_battle.rank_down_theater_id"
                      : response->LeagueRankChange == LeagueRankChangeState::Stay ? "team_battle.rank_stay_theater_id"
                                                                                  : "team_battle.rank_up_theater_id";
    if (int32_t id = TheaterConstant(key)) ids->Add(id);
    return ids;
}

void TeamBattleTopView::CheckBattleResult() {
    TeamBattleIndexResponse* index = viewModel->BattleIndex->get_Value();
    if (index != nullptr && !index->IsAlreadyShowRankChange) ShowBattleResult();
}

// Prepares the theater with the texts and effects of this result, then plays it or queues it
// behind a running one. The hooks are registered before the start so that they are in place when
// the rows are played. The conditions of CheckBattleResult are tested again because this method is
// bound and can be called by itself.
void TeamBattleTopView::ShowBattleResult() {
    TeamBattleIndexResponse* response = viewModel->BattleIndex->get_Value();
    if (response == nullptr || response->IsAlreadyShowRankChange || !characterTheater) return;
    Theater::CharacterTheaterController* theater = characterTheater.Get();
    using Row = Theater::CharacterTheaterController::Row;
    if (response->LeagueRankChange != LeagueRankChangeState::Stay) {
        const int32_t f = response->LeagueId;
        auto leagueName = [](int32_t n) {
            return I18n::GetMessage(Text("team-battle_league-" + std::to_string(n) + "_name"), nullptr);
        };
        // The name numbers run against the league ids: id 2 has name 2, id 1 has name 3 and id 3
        // has name 1. After moving up to id 2 the previous name is 5 - 2 = 3; after moving down to
        // it, 3 - 2 = 1.
        System::String* current = leagueName(4 - f);
        System::String* previous = leagueName(response->LeagueRankChange == LeagueRankChangeState::Up ? 5 - f : 3 - f);
        theater->RegisterTextParamHook(
            Text("rank_changed"),
            managed::NewDelegate<Theater::CharacterTheaterController::TextParamHook>([current, previous](Row*) {
                auto* map = managed::New<Theater::CharacterTheaterController::TextMap>();
                map->set_Item(Text("old_rank"), previous);
                map->set_Item(Text("current_rank"), current);
                return map;
            }));
    }
    // The rewards are collected once here; the hooks below capture the finished list and text and
    // don't go back to the response.
    if (response->RankingPresents && response->RankingPresents->Count() > 0) {
        auto* things = managed::New<Theater::ThumbnailEffect::ThingList>();
        std::string rewards;
        for (int32_t i = 0; i < response->RankingPresents->Count(); ++i) {
            auto* present = (*response->RankingPresents)[i];
            things->Add(present->ToPresent());
            System::String* text = present->get_Text();
            if (i > 0) rewards += ", ";
            if (text) rewards += text->ToUTF8();
        }
        // This hook and the text hook below share the name "thumbnail" but are registered
        // separately, one for effects and one for the text's values.
        theater->RegisterEffectHook(
            Text("thumbnail"), managed::NewDelegate<Theater::CharacterTheaterController::EffectHook>([things](Row*) {
                auto* effects = managed::New<Theater::CharacterTheaterController::EffectList>();
                effects->Add(managed::New<Theater::ThumbnailEffect>(Theater::ExecutionOrder::ShakeCameraBeforeTalk, 250,
                                                                    210, 8, things, true, -1));
                // Ends what the effect above began: one is ordered before the talk, the other
                // after it. The rank-up effect below is paired in the same way.
                effects->Add(
                    managed::New<Theater::ThumbnailDisposeEffect>(Theater::ExecutionOrder::ShakeCameraAfterTalk));
                return effects;
            }));
        System::String* rankingNum = Number(response->RankingNum);
        System::String* reward = Text(rewards);
        theater->RegisterTextParamHook(
            Text("thumbnail"),
            managed::NewDelegate<Theater::CharacterTheaterController::TextParamHook>([rankingNum, reward](Row*) {
                auto* map = managed::New<Theater::CharacterTheaterController::TextMap>();
                map->set_Item(Text("ranking_num"), rankingNum);
                map->set_Item(Text("reward"), reward);
                return map;
            }));
    }
    if (response->LeagueRankChange == LeagueRankChangeState::Up) {
        const int32_t offset = MTeamBattleLeague::GetRankOffset(response->LeagueId);
        theater->RegisterEffectHook(
            Text("rank_up"), managed::NewDelegate<Theater::CharacterTheaterController::EffectHook>([offset](Row*) {
                auto* effects = managed::New<Theater::CharacterTheaterController::EffectList>();
                effects->Add(managed::New<Theater::RankUpEffect>(Theater::ExecutionOrder::ShakeCameraBeforeTalk, 8,
                                                                 offset, 0.5f, 1.0f));
                effects->Add(managed::New<Theater::RankUpDisposeEffect>(Theater::ExecutionOrder::ShakeCameraAfterTalk));
                effects->Add(managed::New<Theater::FlashEffect>(Theater::FlashType::ForRankUp,
                                                                Theater::FlashTiming::BeforeTalking, 0.15f));
                return effects;
            }));
    }
    IdList* ids = BattleResultTheaterIds(response);
    // Without theaters nothing starts, and the header stays visible.
    if (ids->Count() == 0) return;
    auto* start = managed::NewDelegate<System::Action>([theater, ids] {
        // The start may run long after this method, when another theater ends, and the view's
        // theater can be gone by then.
        if (!managed::IsAlive(theater)) return;
        HideHeaderWhilePlaying(theater);
        theater->Play(ids, false, true, nullptr);
    });
    // A theater already running (the first visit's tutorial) would refuse a second: the result follows its end.
    if (Theater::CharacterTheaterController* running = Theater::CharacterTheaterController::get_Playing()) {
        managed::Ref<System::Action> before = running->OnFinished;
        // Takes the running theater's handler over for one call and keeps the old one in `before`,
        // which may be null.
        running->OnFinished = managed::NewDelegate<System::Action>([running, before, start] {
            // Once: the running theater's own handler is back before anything plays again.
            if (managed::IsAlive(running)) running->OnFinished = before.Get();
            if (before) before->Invoke();
            // Must follow the restoring above. The start sets OnFinished on the view's own
            // theater, which may be the very one that just ended; restoring later would wipe out
            // the handler that brings the header back.
            start->Invoke();
        });
        return;
    }
    start->Invoke();
}

// The header is found by name, which finds only objects switched on: the theater's end switches on the object it
// switched off (looked up again, the header was never found and stayed hidden after the weekly result).
void TeamBattleTopView::HideHeaderWhilePlaying(Theater::CharacterTheaterController* theater) {
    auto* header = ::Vantor::Menus::Common::MenuHeaderManager::GetController();
    // With no header to hide, the theater's OnFinished stays as it was.
    if (header == nullptr || !managed::IsAlive(theater)) return;
    MorvaEngine::GameObject* object = header->get_gameObject();
    object->SetActive(false);
    // This replaces the theater's handler and doesn't chain to it, so it has to be set before
    // Play, as ShowBattleResult does. The header may be destroyed while the theater plays, hence
    // the test inside.
    theater->OnFinished = managed::NewDelegate<System::Action>([object] {
        if (managed::IsAlive(object)) object->SetActive(true);
    });
}

// Runs on the timer started in Initialize. Outside the summary period it plays the first-visit
// tutorial at most once and leaves the timer going. Inside it, the summary look is applied on each
// run, with the same result each time, until the popup has been opened.
void TeamBattleTopView::CheckSummary() {
    if (!TeamBattleCommon::get_IsSummaryTime()) {
        // The member is tested first, so once the tutorial has been shown the stored flag is no
        // longer read on each tick.
        if (!isShowedFirstViewTutorial && PrefTrue("first_view_tutorial_teambattle_top")) {
            PrefsManager::SetBool(Text("first_view_tutorial_teambattle_top"), false);
            isShowedFirstViewTutorial = true;
            if (characterTheater) characterTheater->Play(9004, true, false, nullptr);
        }
        return;
    }
    if (characterInfo) characterInfo->SetSummaryMode();
    if (leaguePositionLabel) leaguePositionLabel->set_text(Text("-"));
    SetActive(graphSprite.Get(), false);
    for (GameObject* button :
         {prepareButton.Get(), rewardButton.Get(), medalExchangeButton.Get(), rankingButton.Get()}) {
        if (!managed::IsAlive(button)) continue;
        if (auto* box = button->GetComponent<MorvaEngine::BoxCollider>()) box->set_enabled(false);
        // The child is found by its name in the layout; a button without a "Disable" child just
        // loses its collider.
        if (MorvaEngine::Transform* disable = button->get_transform()->Find(MORVA_LITERAL("Disable")))
            disable->get_gameObject()->SetActive(true);
    }
    if (winningCountLabel) winningCountLabel->set_text(System::String::Empty());
    if (winningBonusMessageLabel) winningBonusMessageLabel->set_text(System::String::Empty());
    if (leagueBadgeSprite) leagueBadgeSprite->set_alpha(0.0f);
    // The popup waits for a tutorial or result still playing. The timer isn't cancelled yet, so
    // the popup opens within about a quarter of a second after the theater ends.
    if (characterTheater && characterTheater->get_IsPlaying()) return;
    TeamBattleCommon::ShowSummaryModePopup();
    // Stops the check, otherwise the popup would be opened again on the next tick.
    CancelInvoke(MORVA_LITERAL("CheckSummary"));
}

// Tells the player that the battle term is over and leaves them on this screen, unlike the shared
// summary popup, whose button goes home.
void TeamBattleTopView::ShowEndOfBattlePopup() {
    ::Vantor::Common::CommonPopup::get_Instance()->Open(Message("ui_teambattle_endofbattle_popupmessage"),
                                                        ::Vantor::Common::ButtonSoundType::Default);
}

// Tests the clock itself, because a tap can arrive after the period has begun but before the next
// tick of CheckSummary has disabled the button.
void TeamBattleTopView::OnClickGoToBattlePrepare() {
    if (TeamBattleCommon::get_IsSummaryTime())
        ShowEndOfBattlePopup();
    else
        command->GotoPrepare();
}

void TeamBattleTopView::OnClickGoToRanking() {
    if (TeamBattleCommon::get_IsSummaryTime())
        ShowEndOfBattlePopup();
    else
        command->GotoRanking();
}

// Not tied to the summary period here; without an index the page is opened for league 0.
void TeamBattleTopView::OnClickGoToReward() {
    TeamBattleIndexResponse* index = viewModel->BattleIndex->get_Value();
    ::Vantor::Common::WebViewPopup::get_Instance()->OpenTeamBattleReward(index ? index->LeagueId : 0);
}
void TeamBattleTopView::OnClickCampaignDetail() {
    ::Vantor::Common::WebViewPopup::get_Instance()->OpenTeamBattleHelp();
}
void TeamBattleTopView::OnClickGoToMedalExchange() {
    ::Vantor::Common::WebViewPopup::get_Instance()->OpenMedalExchange();
}

// ---- scene ----

TeamBattleTopScene::TeamBattleTopScene()
    : images(managed::New<System::Collections::Generic::Dictionary<System::String*, MorvaEngine::Texture2D*>>()) {}

// Each of the two tasks must end in its own CompleteTask call: the banner's when its image
// arrives, the other when the index request has finished either way.
void TeamBattleTopScene::RegisteringTaskPhase() {
    TeamBattleTopScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->GetEventBanner(); }));
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void TeamBattleTopScene::GetEventBanner() {
    TeamBattleTopScene* self = this;
    ::Vantor::Common::RawImageLoader::LoadAsync(Text(BannerPath),
                                                managed::NewDelegate<::Vantor::Common::RawImageLoader::Callback>(
                                                    [self](System::String*, MorvaEngine::Texture2D* texture) {
                                                        // Stored here and not put straight into the view
                                                        // model, which Initialize creates in the other task
                                                        // and which may not exist yet. OnCompletedTasks
                                                        // brings the two together.
                                                        self->images->set_Item(Text(BannerPath), texture);
                                                        self->CompleteTask();
                                                    }));
}

void TeamBattleTopScene::Initialize() {
    viewModel = managed::New<TeamBattleTopViewModel>();
    command = managed::New<TeamBattleTopCommand>(viewModel.Get());
    ::Vantor::Common::SceneManager::get_Instance()->ForceChangeBackButtonScene(::Vantor::Common::Scenes::MyPage);
    // The view binds itself to the view model here, before GetIndex asks for the data, so the
    // answer reaches OnIndex.
    view->Initialize(viewModel.Get(), command.Get());
    TeamBattleTopScene* self = this;
    command->GetIndex(managed::NewDelegate<System::Action>([self] { self->CompleteTask(); }));
}

// By now both the banner and the index request are finished, so the banner can be shown and the
// weekly result checked. The base class is told last.
void TeamBattleTopScene::OnCompletedTasks(bool success) {
    MorvaEngine::Texture2D* banner = nullptr;
    // An image that was not stored leaves `banner` null, and the null is passed on to the view
    // model.
    images->TryGetValue(Text(BannerPath), &banner);
    if (viewModel) viewModel->EventBannerTexture->set_Value(banner);
    if (view) view->CheckBattleResult();
    ::Vantor::Common::BaseScene::OnCompletedTasks(success);
}

}  // namespace Vantor::Menus::TeamBattle::Top

using namespace Vantor::Menus::TeamBattle::Top;

MORVA_BIND(TeamBattleTopViewModel) {
    MORVA_FIELD(BattleIndex);
    MORVA_FIELD(EventBannerTexture);
    MORVA_FIELD(EventBannerMessage);
}
MORVA_BIND(TeamBattleTopCommand) {
    MORVA_FIELD(viewModel);
    MORVA_FIELD(indexResponse);
    MORVA_METHOD(GetIndex);
    MORVA_METHOD(GetOpeningTerm);
    MORVA_METHOD(GotoRanking);
    MORVA_METHOD(GotoPrepare);
}
// The fields listed are the layout's widgets, buttons, sizes and theater. The view model, the
// command and the tutorial flag are left out, as they are set while the screen runs.
MORVA_BIND(TeamBattleTopView) {
    MORVA_FIELD(graphSize);
    MORVA_FIELD(labelOffset);
    MORVA_FIELD(characterInfo);
    MORVA_FIELD(leagueBadgeSprite);
    MORVA_FIELD(winningCountLabel);
    MORVA_FIELD(winningBonusMessageLabel);
    MORVA_FIELD(leaguePositionLabel);
    MORVA_FIELD(graphSprite);
    MORVA_FIELD(graphTable);
    MORVA_FIELD(graphDownSprite);
    MORVA_FIELD(graphDownLabel);
    MORVA_FIELD(graphStaySprite);
    MORVA_FIELD(graphStayLabel);
    MORVA_FIELD(graphUpSprite);
    MORVA_FIELD(graphUpLabel);
    MORVA_FIELD(graphCurrentPositionSprite);
    MORVA_FIELD(eventBannerTexture);
    MORVA_FIELD(eventBannerMessageLabel);
    MORVA_FIELD(prepareButton);
    MORVA_FIELD(rewardButton);
    MORVA_FIELD(medalExchangeButton);
    MORVA_FIELD(rankingButton);
    MORVA_FIELD(characterTheater);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickGoToBattlePrepare);
    MORVA_METHOD(OnClickGoToRanking);
    MORVA_METHOD(OnClickGoToReward);
    MORVA_METHOD(OnClickCampaignDetail);
    MORVA_METHOD(OnClickGoToMedalExchange);
    MORVA_METHOD(CheckBattleResult);
    MORVA_METHOD(ShowBattleResult);
    MORVA_METHOD(CheckSummary);
}
// Of the scene's members just the view is bound; Initialize creates the view model and command,
// and the constructor the image table.
MORVA_BIND(TeamBattleTopScene) {
    MORVA_FIELD(view);
    MORVA_METHOD(GetEventBanner);
    MORVA_METHOD(Initialize);
}
