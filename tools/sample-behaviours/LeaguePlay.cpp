/*
 * Drives the team battle league screens with one tap at a time and logs what each shows. Update
 * looks for the screen that is up, waits until its data is there and interval further calls have
 * passed, writes a progress line and taps on: top, ranking, top again, preparation, fight, result
 * and preparation once more. Within a finger, tapped_ ends the work after the tap that leaves the
 * screen, while prepareStep_ orders the smaller taps of the preparation. What must outlast a
 * finger is kept in the two file-level flags, which tell a first visit to a screen from a return.
 */
#include "tools/sample-behaviours/LeaguePlay.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/battle/teambattle/UI/CharacterThumbnailUI.h"
#include "game/battle/teambattle/UI/TeamBattleUI.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/Loading.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/quest-stage-select/prepare/PrepareListItems.h"
#include "game/menus/team-battle-result/TeamBattleResultView.h"
#include "game/menus/team-battle/Prepare/BattleTactics.h"
#include "game/menus/team-battle/Prepare/EnemyListItem.h"
#include "game/menus/team-battle/Prepare/TeamBattlePrepare.h"
#include "game/menus/team-battle/Prepare/TeamBattlePrepareView.h"
#include "game/menus/team-battle/Ranking/TeamBattleRanking.h"
#include "game/menus/team-battle/Ranking/TeamBattleRankingView.h"
#include "game/menus/team-battle/Top/TeamBattleTop.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace Sample {
namespace {
// One look at the ranking and one battle per run: each level has its own finger.
bool s_rankingSeen = false;
// Set just before the rival's battle button is tapped and read by the finger that later stands at
// the preparation, where it picks between setting up a fight and ending the route.
bool s_battleFought = false;

}  // namespace

namespace {
using QuestItemView = Vantor::Menus::QuestStageSelect::Prepare::QuestItemItemView;
}  // namespace

// Returns true only when a thumbnail was really tapped, and Update then ends its turn. In every
// other case, such as no battle on screen or no bomb in stock, it returns false and Update goes on
// to look for the other screens, so it can be called on any of them.
bool LeagueFinger::TapThumbnailWithBomb() {
    namespace core = Vantor::Games::TeamBattleCore;
    auto* battle = FindScreen<core::TeamBattleCoreController>();
    // Taps wait for the Battle state and stay out of a cut-in that is already playing.
    if (battle == nullptr || battle->get_CurrentSceneState() != core::SceneState::Battle ||
        battle->get_IsExSkillCutIn())
        return false;
    core::Character::Team* mine = battle->get_MyTeam();
    core::UI::UiController* hud = core::UI::UiController::get_Instance();
    core::UI::TeamBattleUI* ui = hud != nullptr ? hud->get_TeamBattleUi() : nullptr;
    if (mine == nullptr || ui == nullptr || ui->get_MyTeamUi() == nullptr || mine->get_BombStock() == nullptr)
        return false;
    const int32_t stock = mine->get_BombStock()->get_CurrentNum();
    if (stock < 1) return false;
    auto* characters = mine->get_Characters();
    auto* slots = ui->get_MyTeamUi()->get_Characters();
    // Fighter i belongs to slot i, so both lists are walked with one index and the shorter one
    // ends the loop. With fighter 0 dead and fighter 1 alive, slot 1 is tapped. A living fighter
    // whose slot has no thumbnail view yet is passed over for the next one.
    for (int32_t i = 0; i < characters->get_Count() && i < slots->get_Count(); ++i) {
        core::Character::Character* fighter = characters->get_Item(i);
        if (fighter == nullptr || fighter->get_IsDead()) continue;
        core::UI::CharacterThumbnailUI* thumb = slots->get_Item(i)->get_Thumbnail();
        Vantor::Common::CharacterThumbnailView* view =
            thumb != nullptr && thumb->thumbnailHolder ? thumb->thumbnailHolder->get_Thumbnail() : nullptr;
        if (view == nullptr) continue;
        SayProgress("League: the player's side holds " + std::to_string(stock) + " bomb(s); " +
                    managed::ToUTF8(fighter->get_gameObject()->get_name()) + "'s thumbnail fires its ex skill");
        // The result of the tap is kept, so the search ends for this finger once a tap has worked,
        // and a tap that failed is tried again on the next call.
        exSkillTapped_ = Tap(view->get_transform(), "a fighter's thumbnail");
        return exSkillTapped_;
    }
    return false;
}

// Called on every turn after the thumbnail tap until the cut-in is on screen. It then logs the
// bomb count once, to be compared with the count logged before the tap; exSkillSeen_ stops further
// calls.
void LeagueFinger::ReportExSkill() {
    namespace core = Vantor::Games::TeamBattleCore;
    auto* battle = FindScreen<core::TeamBattleCoreController>();
    if (battle == nullptr || !battle->get_IsExSkillCutIn() || battle->get_MyTeam() == nullptr) return;
    exSkillSeen_ = true;
    SayProgress("League: the ex skill's cut-in plays, the player's side holds " +
                std::to_string(battle->get_MyTeam()->get_BombStock()->get_CurrentNum()) + " bomb(s) now");
}

// The screens are tried in a fixed order and the first one found takes the turn. An early return
// means "not ready yet", and the next call starts again from the top.
void LeagueFinger::Update() {
    if (PlayDrives()) return;
    using namespace Vantor::Menus::TeamBattle;
    // The tap's own result goes into this latch: after a success the finger is finished, after a
    // failure the branch runs again on the next call, with the wait already served.
    if (tapped_) return;
    // A curtain, the set-up's loading indicator, a theater or a popup keep the screen from taps.
    if (TapsHeldBack()) {
        // The wait starts over, so a full interval passes after the screen is free again. A count
        // of 20 out of 30 is dropped when a curtain comes up.
        waited_ = 0;
        return;
    }
    // In the fight, the first bomb the player's side stocks goes into an ex skill: a tap on the thumbnail of its
    // first living fighter.
    if (!exSkillTapped_ && TapThumbnailWithBomb()) return;
    // There is no return here, as the report taps nothing and the same turn may still look for the
    // result.
    if (exSkillTapped_ && !exSkillSeen_) ReportExSkill();
    // The battle's result, once its counting has ended: what it shows, then the tap that leaves it.
    if (auto* result = FindScreen<Vantor::Games::TeamBattleResult::TeamBattleResultView>()) {
        using View = Vantor::Games::TeamBattleResult::TeamBattleResultView;
        // The counter stands last in the condition, so calls count only once the result is in its
        // TapScreen state and has something to tap. With an interval of 30, 29 such calls return
        // and the 30th goes on.
        if (result->get_CurrentState() != View::State::TapScreen || !result->tapSceen || ++waited_ < interval) return;
        // Gives "caption value" for one line of the result, or an empty string for a missing one;
        // the commas around it are added by the caller and stay.
        auto row = [](Vantor::Games::TeamBattleResult::BattleScoreDetail* detail) {
            return detail != nullptr
                       ? managed::ToUTF8(detail->get_CaptionText()) + " " + managed::ToUTF8(detail->get_ValueText())
                       : std::string();
        };
        std::string rows;
        if (result->scoreDetailTable) {
            MorvaEngine::Transform* table = result->scoreDetailTable->get_transform();
            for (int32_t i = 0; i < table->get_childCount(); ++i) {
                auto* detail = table->GetChild(i)
                                   ->get_gameObject()
                                   ->GetComponent<Vantor::Games::TeamBattleResult::BattleScoreDetail>();
                rows += ", " + row(detail);
            }
        }
        SayProgress("League: the result shows " + row(result->getScoreDetail.Get()) + rows + ", " +
                    row(result->totalScoreDetail.Get()) + ", " + row(result->rankingDetail.Get()));
        tapped_ = Tap(result->tapSceen->get_transform(), "the result's screen");
        return;
    }
    if (auto* top = FindScreen<Top::TeamBattleTopScene>()) {
        Top::TeamBattleTopView* view = top->view.Get();
        // The command is checked for being alive before its response is read; a null index then
        // means the answer is not in yet and the finger keeps waiting without counting.
        Vantor::Model::TeamBattleIndexResponse* index =
            managed::IsAlive(top->command.Get()) ? top->command->indexResponse.Get() : nullptr;
        if (!managed::IsAlive(view) || index == nullptr || !view->prepareButton || ++waited_ < interval) return;
        SayProgress(
            "League: the top shows league " + std::to_string(index->LeagueId) + ", rate " +
            std::to_string(index->LeagueRate) + ", rank " + std::to_string(index->Rank) + ", score " +
            std::to_string(index->Score) + ", " + std::to_string(index->FreeBattleCount) + " free battles, streak " +
            std::to_string(index->WinningCount) + ", zone \"" +
            (view->leaguePositionLabel ? managed::ToUTF8(view->leaguePositionLabel->get_text()) : std::string()) +
            "\"");
        // The first visit looks at the ranking first and comes back.
        if (!s_rankingSeen && view->rankingButton) {
            // The next finger that finds the top reads this flag and goes for the battle button
            // instead.
            s_rankingSeen = true;
            tapped_ = Tap(view->rankingButton->get_transform(), "the league top's ranking button");
            return;
        }
        tapped_ = Tap(view->prepareButton->get_transform(), "the league top's battle button");
        return;
    }
    if (auto* ranking = FindScreen<Ranking::TeamBattleRankingScene>()) {
        Ranking::TeamBattleRankingView* view = ranking->view.Get();
        if (!managed::IsAlive(view) || !view->rankingGrid) return;
        MorvaEngine::Transform* rows = view->rankingGrid->get_transform();
        // Rows can arrive after the screen itself, so an empty grid is waited for and does not use
        // up the interval.
        if (rows->get_childCount() == 0 || ++waited_ < interval) return;
        std::string shown;
        // Names at most the first five rows, while the count in the line covers them all: with 20
        // rows it says 20 players and lists five. A child without the row component is skipped but
        // still uses one of the five places.
        for (int32_t i = 0; i < rows->get_childCount() && i < 5; ++i) {
            auto* row = rows->GetChild(i)->get_gameObject()->GetComponent<Ranking::RankingListItem>();
            if (row == nullptr) continue;
            shown += (shown.empty() ? "" : ", ") +
                     (row->rank ? managed::ToUTF8(row->rank->get_text()) : std::string()) + " " +
                     (row->userNameLabel ? managed::ToUTF8(row->userNameLabel->get_text()) : std::string()) +
                     (row->get_IsMe() ? " (you)" : "");
        }
        SayProgress("League: the ranking of league " + std::to_string(view->get_CurrentLeagueId()) + " lists " +
                    std::to_string(rows->get_childCount()) + " players: " + shown);
        tapped_ = TapHeader(HeaderButton::Back);
        return;
    }
    if (auto* prepare = FindScreen<Prepare::TeamBattlePrepareScene>()) {
        Prepare::TeamBattlePrepareView* view = prepare->view.Get();
        Prepare::TeamBattlePrepareViewModel* model = prepare->get_ViewModel();
        Vantor::Model::TeamBattlePrepareResponse* answer =
            model != nullptr ? model->BattlePrepareResponse->get_Value() : nullptr;
        // Past this line the answer is not null, which also proves that model is not null; the
        // report below relies on that when it reads model->Teams.
        if (!managed::IsAlive(view) || answer == nullptr || !view->rivalListGrid) return;
        MorvaEngine::Transform* rows = view->rivalListGrid->get_transform();
        if (rows->get_childCount() == 0 || ++waited_ < interval) return;
        std::string rivals;
        for (int32_t i = 0; i < rows->get_childCount(); ++i) {
            auto* row = rows->GetChild(i)->get_gameObject()->GetComponent<Prepare::EnemyListItem>();
            if (row == nullptr || row->get_EnemyInfo() == nullptr) continue;
            Vantor::Model::TeamBattleEnemyInfoModel* info = row->get_EnemyInfo();
            // One entry reads like "Name (power 1200, score up, a player)": "score up" needs a
            // point rate above 1, and "a player" marks a rival that is not an NPC.
            rivals += (rivals.empty() ? "" : ", ") +
                      (row->playerNameLabel ? managed::ToUTF8(row->playerNameLabel->get_text())
                                            : managed::ToUTF8(info->PlayerName)) +
                      " (power " + std::to_string(info->Power) + (info->PointRate > 1.0f ? ", score up" : "") +
                      (info->IsNpc ? "" : ", a player") + ")";
        }
        // Back from the battle's result the road ends here.
        if (s_battleFought) {
            SayProgress("League: back at the preparation, " + std::to_string(view->get_BattlePoint()) +
                        " free battles, rivals " + rivals);
            // Only the league route ends the run here; on another route the finger just stops.
            if (SampleRoute() == "league") RouteFinished("back at the preparation after the team battle");
            // Nothing was tapped, but the latch keeps the closing line from being logged again on
            // every call.
            tapped_ = true;
            return;
        }
        // Logged once, since step 0 moves prepareStep_ on in the same call.
        if (prepareStep_ == 0)
            SayProgress("League: the preparation shows " + std::to_string(model->Teams->get_Count()) +
                        " teams, power \"" +
                        (view->playerBattlePowerLabel ? managed::ToUTF8(view->playerBattlePowerLabel->get_text())
                                                      : std::string()) +
                        "\", " + std::to_string(view->get_BattlePoint()) + " free battles, rivals " + rivals);
        // Every step waits a full interval of its own, which gives the screen time to answer the
        // tap before. With an interval of 30, steps 0 to 4 and the rival's tap take at least 180
        // counted calls.
        waited_ = 0;
        // The team's tactic (Guard through its popup) and a buff item first, one step a turn; then the rival.
        Prepare::BattleTacticsPopupView* popup = view->battleTacticsPopup.Get();
        switch (prepareStep_) {
            case 0:
                ++prepareStep_;
                // Without a button or a successful tap no popup will open, so steps 1 and 2, which
                // need it, are skipped.
                if (!view->battleTacticsButton ||
                    !Tap(view->battleTacticsButton->get_transform(), "the team's tactic button"))
                    prepareStep_ = 3;
                return;
            case 1:
                // The step does not advance until the popup's toggle is on screen; each look costs
                // another interval.
                if (!managed::IsAlive(popup) || !Shown(popup->hpToggle.Get())) return;
                ++prepareStep_;
                Tap(popup->hpToggle->get_transform(), "the tactics popup's Guard");
                return;
            case 2:
                ++prepareStep_;
                if (MorvaEngine::Transform* ok = popup->contentObj ? popup->contentObj->get_transform() : nullptr) {
                    // The OK button is found by the name of its click action among the popup's
                    // active children.
                    for (Vantor::Common::ButtonController* button :
                         *ok->get_gameObject()->GetComponentsInChildren<Vantor::Common::ButtonController>(false))
                        if (managed::ToUTF8(button->clickAction) == "OnClickOk" &&
                            Tap(button->get_transform(), "the tactics popup's OK"))
                            return;
                }
                return;
            case 3: {
                // Waits for the popup to close, so that the tactic's label is read after the
                // choice was confirmed. Coming straight from step 0 there is no popup to wait for.
                if (managed::IsAlive(popup) && Shown(popup->hpToggle.Get())) return;
                ++prepareStep_;
                SayProgress("League: the team's tactic is now \"" +
                            (view->battleTacticsButton && view->battleTacticsButton->tacticsLabel
                                 ? managed::ToUTF8(view->battleTacticsButton->tacticsLabel->get_text())
                                 : std::string()) +
                            "\"");
                MorvaEngine::Transform* items = view->buffItemsGrid ? view->buffItemsGrid->get_transform() : nullptr;
                if (items != nullptr && items->get_childCount() > 0)
                    Tap(items->GetChild(0)->Find(MORVA_LITERAL("Sprite")), "the first buff item");
                return;
            }
            case 4: {
                ++prepareStep_;
                MorvaEngine::Transform* items = view->buffItemsGrid ? view->buffItemsGrid->get_transform() : nullptr;
                // Reads the item's state one interval after the tap of step 3, so the line tells
                // whether that tap took effect.
                auto* item = items != nullptr && items->get_childCount() > 0
                                 ? items->GetChild(0)->get_gameObject()->GetComponent<QuestItemView>()
                                 : nullptr;
                if (item != nullptr)
                    SayProgress(
                        "League: the first buff item (\"" +
                        (item->itemNameLabel ? managed::ToUTF8(item->itemNameLabel->get_text()) : std::string()) +
                        "\") is " + (item->get_IsSelected() ? "chosen" : "not chosen"));
                return;
            }
            default:
                break;
        }
        s_battleFought = true;
        tapped_ = Tap(rows->GetChild(0)->Find(MORVA_LITERAL("Battle")), "the first rival's battle button");
    }
}

// Binds the one setting and the one method; the counters and flags that steer the finger are not
// listed.
MORVA_BIND(LeagueFinger) {
    MORVA_FIELD(interval);
    MORVA_METHOD(Update);
}

}  // namespace Sample
