/*
 * Plays a quest through the game's own screens with simulated touches, from the home page to the
 * battle's result, and writes what each screen shows as progress lines. Update does the work once
 * a frame: stage_ names the screen being waited for, and a tap that succeeds moves it on to the
 * next. In battle the fight helpers report blocks, bosses, theaters and the EX, and some of them
 * change stage_ themselves, so their callers look at it again afterwards. The stages share waited_
 * as their settling counter, while the seen flags keep a line from being written on every frame.
 * The options eventQuests, timeBuffOnce and continueOnce choose which branches the route takes.
 */
#include "tools/sample-behaviours/QuestPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/hud/VirtualPad.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/InputController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/battle/result/QuestBattlePopups.h"
#include "game/battle/result/QuestResultViewController.h"
#include "game/common/ButtonController.h"
#include "game/common/CommonPopup.h"
#include "game/common/Loading.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/quest-stage-select/QuestStageSelectMapParts.h"
#include "game/menus/quest-stage-select/QuestStageSelectView.h"
#include "game/menus/quest-stage-select/QuestWorldMap.h"
#include "game/menus/quest-stage-select/event-select/EventQuestSelect.h"
#include "game/menus/quest-stage-select/event-select/EventQuestViews.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareScene.h"
#include "game/menus/quest-stage-select/stage-detail/QuestStageDetail.h"
#include "game/menus/time-buff-item/TimeBuffItemPopup.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestStage.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Sample {
namespace {

// The screen keeps taps away: a screen change's curtain, the loading indicator or a popup shows.
bool PopupOrLoadingShows() {
    return CurtainUp() || Vantor::Common::Loading::get_Instance()->get_IsShowing() ||
           Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup();
}
}  // namespace

void QuestFinger::Awake() {
    // Every step of the road is a level of its own: the finger goes along.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
}

// Each case either returns to look again on the next frame, or does its work, sets stage_ and
// returns, so two cases never act in the same frame. A tap that fails on the way ends the route in
// Stage::Done; only the EX tap in ReportEx is tried again.
void QuestFinger::Update() {
    using namespace Vantor::Menus;
    // This has to run before the popup check further down, which returns as long as a popup shows.
    // popupSeen_ is not cleared here, so only the first popup's message is written.
    if (auto* popup = FindScreen<Vantor::Common::CommonPopupComponent>();
        managed::IsAlive(popup) && Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup() && !popupSeen_) {
        popupSeen_ = true;
        SayProgress("Quest: a popup says \"" + Text(popup->dialogMessage.Get()) + "\"");
    }
    // RouteStopped is called on every frame once the route is over, whether it ended with
    // RouteFinished or with a failed step. It comes before the popup check, so a popup left on the
    // screen does not hold it back.
    if (stage_ == Stage::Done) return RouteStopped();
    if (PopupOrLoadingShows()) {
        // The settling time starts anew after a popup or a loading phase: with an interval of 30
        // and waited_ at 20, thirty more free frames must pass, not ten. The longer limits that
        // the Continue and Result stages build on waited_ start over too.
        waited_ = 0;
        return;
    }
    switch (stage_) {
        case Stage::Home: {
            auto* home = FindScreen<MyPage::MyPageScene>();
            // ++waited_ stands last in the condition, here and in the stages below, so it counts
            // only frames on which the screen is ready. With an interval of 30 the first 29 ready
            // frames return and the 30th taps. A frame that is not ready leaves the count as it
            // is.
            if (!managed::IsAlive(home) || !home->questButton || ++waited_ < interval) return;
            waited_ = 0;
            stage_ =
                Tap(home->questButton->get_transform(), "the home page's quest button") ? Stage::Select : Stage::Done;
            return;
        }
        case Stage::Select: {
            auto* select = FindScreen<QuestStageSelect::QuestStageSelectView>();
            // An empty platform list is waited on and not taken for a missing stage. Otherwise a
            // view whose platforms are not there yet would leave target null and end the route or
            // send it to the world map.
            if (!managed::IsAlive(select) || select->allPlatforms.Get() == nullptr ||
                select->allPlatforms->get_Count() == 0 || ++waited_ < interval)
                return;
            waited_ = 0;
            QuestStageSelect::QuestStageSelectPlatform* target = nullptr;
            int32_t open = 0;
            // Dead entries are skipped, yet they stay in the total written below, which comes from
            // get_Count. Whether a platform is open only feeds the number of open ones and does
            // not affect the choice of target. If two platforms carry the same stage id, the later
            // one in the list is taken.
            for (int32_t i = 0; i < select->allPlatforms->get_Count(); ++i) {
                QuestStageSelect::QuestStageSelectPlatform* platform = select->allPlatforms->get_Item(i);
                if (!managed::IsAlive(platform)) continue;
                if (platform->get_IsEnablePlatform()) ++open;
                if (platform->mQuestStage.Get() != nullptr && platform->mQuestStage->get_Id() == stageId)
                    target = platform;
            }
            SayProgress("Quest: the stage select shows \"" + Text(select->title.Get()) + "\", " +
                        std::to_string(select->allPlatforms->get_Count()) + " platforms, " + std::to_string(open) +
                        " open, difficulty \"" + Text(select->difficultyNameLabel.Get()) + "\"");
            // This branch returns before target is used, so on the event road stageId and chapter
            // have no say in where the finger goes.
            if (eventQuests) {
                // While a guerrilla quest runs its button stands in for the event button.
                MorvaEngine::GameObject* button =
                    select->guerrillaButton && select->guerrillaButton->get_activeInHierarchy()
                        ? select->guerrillaButton.Get()
                        : select->eventButton.Get();
                stage_ = managed::IsAlive(button) && Tap(button->get_transform(), "the stage select's event button")
                             ? Stage::Events
                             : Stage::Done;
                return;
            }
            // A stage that is missing from its own chapter is not looked for on the map.
            // worldMapTaken_ allows a single trip, so a chapter that still differs on the way back
            // ends at the message below and does not send the finger round again.
            if (target == nullptr && chapter != CurrentChapter() && !worldMapTaken_) {
                // The stage lies in another chapter: the world map takes the finger there.
                MorvaEngine::Transform* world = Pressable("OnWorldMapSelectButtonClicked");
                worldMapTaken_ = true;
                selectBeforeMap_ = select->GetInstanceID();
                stage_ = world != nullptr && Tap(world, "the stage select's world map button") ? Stage::WorldMap
                                                                                               : Stage::Done;
                return;
            }
            if (target == nullptr) {
                SayProgress("Quest: the stage select has no platform for stage " + std::to_string(stageId));
                stage_ = Stage::Done;
                return;
            }
            stage_ = Tap(target->get_transform(), ("the platform of stage " + std::to_string(stageId)).c_str())
                         ? Stage::Detail
                         : Stage::Done;
            return;
        }
        // The chapter road and the event road meet here: both Select and EventDifficulty lead to
        // this stage, so a change to it or to the stages after it affects both.
        case Stage::Detail: {
            auto* detail = FindScreen<QuestStageDetail::QuestStageDetailView>();
            if (!managed::IsAlive(detail) || !Shown(detail->questPrepareButton.Get()) || ++waited_ < interval) return;
            waited_ = 0;
            SayProgress("Quest: the stage detail shows \"" + Text(detail->title.Get()) + "\", " +
                        std::to_string(Children(detail->gridEnemies.Get())) + " enemy kinds, missions \"" +
                        Text(detail->mission1Text.Get()) + "\", \"" + Text(detail->mission2Text.Get()) + "\", \"" +
                        Text(detail->mission3Text.Get()) + "\"");
            stage_ = Tap(detail->questPrepareButton->get_transform(), "the stage detail's preparation button")
                         ? Stage::Prepare
                         : Stage::Done;
            return;
        }
        case Stage::Prepare: {
            auto* prepare = FindScreen<QuestStageSelect::Prepare::QuestStageSelectPrepareView>();
            // An empty team grid holds the stage, so the go button is not tapped before the team
            // is listed. The friends and buff items are not waited for and may be written as 0.
            if (!managed::IsAlive(prepare) || Children(prepare->teamCharactersGrid.Get()) == 0 ||
                !Shown(prepare->gotoQuestButton.Get()) || ++waited_ < interval)
                return;
            waited_ = 0;
            SayProgress("Quest: the preparation shows " + std::to_string(Children(prepare->teamCharactersGrid.Get())) +
                        " team members, " + std::to_string(Children(prepare->followableFriendsGrid.Get())) +
                        " friends, " + std::to_string(Children(prepare->buffItemsGrid.Get())) + " buff items");
            // With timeBuffOnce this stage is passed twice and does not lead into the battle: the
            // first pass opens the popup, the TimeBuff stage closes it again, and the second pass
            // finishes the route.
            if (timeBuffOnce) {
                if (timeBuffShown_) {
                    SayProgress("Quest: back at the preparation after the time-buff popup");
                    RouteFinished("back at the preparation after the time-buff popup");
                    stage_ = Stage::Done;
                    return;
                }
                stage_ = prepare->buyTimeBuffItemButton && Tap(prepare->buyTimeBuffItemButton->get_transform(),
                                                               "the preparation's time-buff button")
                             ? Stage::TimeBuff
                             : Stage::Done;
                return;
            }
            stage_ = Tap(prepare->gotoQuestButton->get_transform(), "the preparation's go button") ? Stage::Battle
                                                                                                   : Stage::Done;
            return;
        }
        case Stage::WorldMap: {
            // The chapter's card: the first tap brings it to the middle, a tap on the chosen card opens its stages.
            // The chapter's stage select, not the one under the map, which stays until its level has gone.
            auto* select = FindScreen<QuestStageSelect::QuestStageSelectView>();
            // Both tests are needed: the instance id alone would accept a new view that shows
            // another chapter, and the chapter alone would accept the old view while it is still
            // there.
            if (managed::IsAlive(select) && select->GetInstanceID() != selectBeforeMap_ &&
                CurrentChapter() == chapter) {
                SayProgress("Quest: the world map opens chapter " + std::to_string(chapter));
                stage_ = Stage::Select;
                return;
            }
            if (++waited_ < interval) return;
            waited_ = 0;
            QuestStageSelect::QuestWorldMap::QuestWorldMapItemView* card = nullptr;
            std::string cards;
            if (auto* all =
                    MorvaEngine::Object::FindObjectsOfType<QuestStageSelect::QuestWorldMap::QuestWorldMapItemView>()) {
                for (auto* item : *all) {
                    if (!managed::IsAlive(item) || item->Model.Get() == nullptr) continue;
                    cards += (cards.empty() ? "" : ", ") + std::to_string(item->Model->Id) +
                             (item->Model->IsPlayable ? " open" : " closed");
                    if (item->Model->Id == chapter) card = item;
                }
            }
            // Passes without the wanted card return before cardTaps_ is raised, so waiting for the
            // cards to appear does not use up taps.
            if (card == nullptr) return;
            // At most four taps are made, one per interval. Two are enough when the card first has
            // to come to the middle, and the rest leave room for taps that had no effect. The
            // fifth pass writes the cards it found, for example "1 open, 2 closed", and ends the
            // route.
            if (++cardTaps_ > 4) {
                SayProgress("Quest: the world map did not open chapter " + std::to_string(chapter) + " (cards " +
                            cards + ")");
                stage_ = Stage::Done;
                return;
            }
            if (cardTaps_ == 1) SayProgress("Quest: the world map shows chapters " + cards);
            if (!Tap(card->get_transform(), ("chapter " + std::to_string(chapter) + "'s card").c_str()))
                stage_ = Stage::Done;
            return;
        }
        case Stage::TimeBuff: {
            auto* popup = FindScreen<Vantor::Menus::TimeBuffItem::TimeBuffItemPopupView>();
            if (!managed::IsAlive(popup) || Children(popup->itemsGrid.Get()) == 0 || ++waited_ < interval) return;
            waited_ = 0;
            std::string boosts;
            MorvaEngine::Transform* grid = popup->itemsGrid->get_transform();
            // Children without an item view are left out of the text, while the number written
            // below comes from Children, so it can be higher than the count of boosts listed.
            for (int32_t i = 0; i < grid->get_childCount(); ++i) {
                auto* item =
                    grid->GetChild(i)->get_gameObject()->GetComponent<Vantor::Menus::TimeBuffItem::TimeBuffItemView>();
                if (item == nullptr) continue;
                boosts += std::string(boosts.empty() ? "" : ", ") + PlainText(item->descriptionLabel.Get()) + " (" +
                          PlainText(item->effectTimeLabel.Get()) + ", " + PlainText(item->buyButtonCaption.Get()) + ")";
            }
            SayProgress("Quest: the time-buff popup lists " + std::to_string(Children(popup->itemsGrid.Get())) +
                        " boosts: " + boosts);
            MorvaEngine::Transform* close = ButtonCalling("OnClickClose");
            // Closing the popup leads back to the Prepare stage, and this flag makes that stage
            // finish. Without it the two stages would open and close the popup in turns without
            // end.
            timeBuffShown_ = true;
            stage_ =
                close != nullptr && Tap(close, "the time-buff popup's close button") ? Stage::Prepare : Stage::Done;
            return;
        }
        case Stage::Battle: {
            auto* battle = Vantor::Games::QuestBattle::QuestBattleController::get_Instance();
            if (!managed::IsAlive(battle)) return;
            ReportTheater(battle);
            if (!battleSeen_) {
                battleSeen_ = true;
                SayProgress("Quest: the battle level has loaded for stage " + std::to_string(battle->stageId) +
                            ", play log " + std::to_string(battle->playLogId));
            }
            // The controller can exist before its blocks do. The loading line above is therefore
            // written first, and the start of the fight waits until there is a current block, a
            // sequence and at least one enemy.
            if (battle->actualBlock == nullptr || battle->questBlockSequence == nullptr) return;
            auto* enemies = Vantor::Managers::EnemiesManager::GetEnemies();
            const int32_t count = enemies != nullptr ? enemies->get_Count() : 0;
            if (count == 0 || ++waited_ < interval) return;
            SayProgress("Quest: the battle starts at block " +
                        std::to_string(battle->questBlockSequence->GetCurrentBlockIndex()) + " of " +
                        std::to_string(battle->questBlockSequence->GetCurrentStageBlockCount()) + " with " +
                        std::to_string(count) + " enemies");
            // The event road is the way into an event quest's battle: its work is done once the battle has begun.
            if (eventQuests) RouteFinished("the event quest's battle has begun");
            waited_ = 0;
            // The starting block counts as reported from here on. ReportFight writes a line when
            // the index differs from block_, so without this the first block could be announced a
            // second time.
            block_ = battle->questBlockSequence->GetCurrentBlockIndex();
            stage_ = Stage::Auto;
            return;
        }
        case Stage::Auto: {
            // Once the player has control, one tap on the top bar's auto button lets the party play by itself.
            auto* battle = Vantor::Games::QuestBattle::QuestBattleController::get_Instance();
            auto* hud = Vantor::Games::QuestBattle::UI::UIController::get_Instance();
            if (!managed::IsAlive(battle) || !managed::IsAlive(hud)) return;
            ReportTheater(battle);
            if (!battle->get_IsControllableOnQuest()) return;
            // continued_ lets the route past this point when it comes back to Auto. The Continue
            // stage sets it after the revival, and the Fall stage sets it when it gives up waiting
            // for a fall.
            if (continueOnce && !continued_) {
                SayProgress("Quest: auto play stays off and the party stands until it has fallen");
                stage_ = Stage::Fall;
                return;
            }
            auto* button = hud->OptionsUI ? hud->OptionsUI->AutoModeButton.Get() : nullptr;
            if (!Shown(button) || ++waited_ < interval) return;
            waited_ = 0;
            if (button->get_IsAutoMode()) {
                // Back from a continue with auto play still on: a tap would turn it off.
                SayProgress("Quest: auto play is still on");
                stage_ = Stage::Fight;
                return;
            }
            if (!Tap(button->get_transform(), "the battle's auto button")) {
                stage_ = Stage::Done;
                return;
            }
            SayProgress(std::string("Quest: auto play is ") + (button->get_IsAutoMode() ? "on" : "off"));
            stage_ = Stage::Fight;
            return;
        }
        case Stage::Fight: {
            auto* battle = Vantor::Games::QuestBattle::QuestBattleController::get_Instance();
            // The battle controller can go away while the fight is being watched. The result view
            // is then the sign to move on, and until it is found this stage keeps looking.
            if (!managed::IsAlive(battle)) {
                if (FindScreen<Vantor::Games::QuestBattle::Result::QuestResultViewController>() != nullptr)
                    stage_ = Stage::Result;
                return;
            }
            ReportFight(battle);
            // ReportFight may just have moved stage_ to Result, which TapContinue could overwrite
            // with Continue or Done, hence the second look at stage_. Without continueOnce a
            // continue popup gets no tap here.
            if (stage_ == Stage::Fight && continueOnce) TapContinue();
            return;
        }
        case Stage::Fall: {
            // The party stands; once the last member has fallen the continue popup offers to go on.
            auto* battle = Vantor::Games::QuestBattle::QuestBattleController::get_Instance();
            if (!managed::IsAlive(battle)) return;
            ReportFight(battle);
            // Once ReportFight has found the result view, the finger must neither walk nor tap any
            // more in this frame.
            if (stage_ != Stage::Fall) return;
            WalkIntoTheEnemies(battle);
            auto* popup = FindScreen<Vantor::Battle::QuestBattleContinue::QuestBattleContinueView>();
            // standing_ is raised last, so it counts only frames after the finger has let go of
            // the pad (walked_ is -1), with no popup up and no fall noted. The walk and the
            // popup's own delay are thus left out. With an interval of 30 the limit is passed on
            // frame 7201. fellAt_ still holds what TapContinue left there on an earlier frame.
            if (walked_ == -1 && popup == nullptr && fellAt_ < 0 && ++standing_ > interval * 240) {
                // Two minutes among the enemies without a fall: said, and the quest is played to its end.
                auto* controlled = battle->playablesManager->playable.Get();
                const int32_t hp = managed::IsAlive(controlled) && controlled->CharacterStatus
                                       ? controlled->CharacterStatus->get_HP()
                                       : -1;
                SayProgress("Quest: the party has not fallen after " + std::to_string(standing_) +
                            " frames among the enemies (the controlled character at HP " + std::to_string(hp) +
                            "); auto play takes over");
                continued_ = true;
                stage_ = Stage::Auto;
                return;
            }
            TapContinue();
            return;
        }
        case Stage::Continue: {
            // The continue's answer revives the party; the battle goes on 3 seconds later.
            auto* battle = Vantor::Games::QuestBattle::QuestBattleController::get_Instance();
            if (!managed::IsAlive(battle) || battle->playablesManager.Get() == nullptr) return;
            if (FindScreen<Vantor::Battle::QuestBattleContinue::QuestBattleContinueView>() != nullptr) return;
            auto* controlled = battle->playablesManager->playable.Get();
            if (!managed::IsAlive(controlled) || controlled->IsDead || !controlled->CharacterStatus) return;
            // Counting starts only when the popup has gone and the controlled character lives,
            // from the 0 that TapContinue left before its tap. With an interval of 30 this waits
            // for the 180th such frame.
            if (++waited_ < interval * 6) return;  // past the 3-second restart
            waited_ = 0;
            auto* enemies = Vantor::Managers::EnemiesManager::GetEnemies();
            SayProgress("Quest: the party is back, " + managed::ToUTF8(controlled->get_gameObject()->get_name()) +
                        " at HP " + std::to_string(controlled->CharacterStatus->get_HP()) + " of " +
                        std::to_string(controlled->CharacterStatus->get_HPMax()) +
                        ", and the battle goes on at block " +
                        std::to_string(battle->questBlockSequence->GetCurrentBlockIndex()) + " with " +
                        std::to_string(enemies != nullptr ? enemies->get_Count() : 0) + " enemies");
            continued_ = true;
            stage_ = Stage::Auto;
            return;
        }
        case Stage::Result: {
            auto* result = FindScreen<Vantor::Games::QuestBattle::Result::QuestResultViewController>();
            // After the first interval waited_ is not put back to 0 as in the other stages. It
            // runs on as the age of the result view and serves the two longer limits below.
            if (!managed::IsAlive(result) || ++waited_ < interval) return;
            // The clear time shows in the view's second phase and counts up: it is reported once it has stood still
            // for a settling interval (after sixty intervals, whatever it shows; the result's first phase alone takes
            // some twenty).
            const std::string clearTime = Text(result->UiClearTime.Get());
            // An empty text counts as a change on every frame, so a view without a clear time
            // never becomes steady and passes only by the long limit. With an interval of 30 the
            // same time must be read on 30 frames in a row, or waited_ must reach 1800.
            if (clearTime.empty() || clearTime != clearTime_) {
                clearTime_ = clearTime;
                steady_ = 0;
            }
            if (++steady_ < interval && waited_ < interval * 60) return;
            // allClear_ is read once, together with the report, and then kept, so the wait below
            // does not depend on AllClearAction staying set while the theater plays.
            if (!resultSeen_) {
                resultSeen_ = true;
                allClear_ = result->AllClearAction.Get() != nullptr;
                SayProgress("Quest: the result shows \"" + Text(result->UiStageTitle.Get()) + "\", clear time \"" +
                            clearTime + "\"" + (allClear_ ? ", the main story's end to come" : ""));
            }
            // The story's last stage cleared for the first time: its all-clear theater plays over the view, then
            // the view's buttons take taps.
            auto* battle = Vantor::Games::QuestBattle::QuestBattleController::get_Instance();
            if (allClear_ && managed::IsAlive(battle)) {
                ReportTheater(battle);
                // The wait passes through three states: before the theater both flags are false,
                // during it both are true, and after it only theaterPlayed_ is true, which ends
                // the wait. After 240 intervals, 7200 frames at an interval of 30, the route says
                // so and finishes all the same.
                if (theaterSeen_) theaterPlayed_ = true;
                if (!theaterPlayed_ || theaterSeen_) {
                    if (waited_ < interval * 240) return;
                    SayProgress("Quest: the all-clear theater has not played to its end after " +
                                std::to_string(waited_) + " frames");
                }
            }
            RouteFinished("the quest's result");
            stage_ = Stage::Done;
            return;
        }
        case Stage::Events: {
            auto* events = FindScreen<QuestStageSelect::EventSelect::EventQuestSelectView>();
            if (!managed::IsAlive(events) || Children(events->eventListGrid.Get()) == 0 || ++waited_ < interval) return;
            waited_ = 0;
            QuestStageSelect::EventSelect::EventQuestItemView* open = nullptr;
            std::string listed;
            MorvaEngine::Transform* grid = events->eventListGrid->get_transform();
            for (int32_t i = 0; i < grid->get_childCount(); ++i) {
                auto* item = grid->GetChild(i)->GetComponent<QuestStageSelect::EventSelect::EventQuestItemView>();
                if (!managed::IsAlive(item) || item->Model.Get() == nullptr) continue;
                const auto* model = item->Model.Get();
                // A quest that is both closed and coming soon is written as closed, and neither
                // kind is tapped. The loop runs on after the first open quest has been found, so
                // that the written list is complete.
                const char* state = model->IsClosed ? "closed" : model->IsComingSoon ? "announced" : "open";
                listed += (listed.empty() ? "" : ", ") + std::to_string(model->Id) + " " + state;
                if (open == nullptr && !model->IsClosed && !model->IsComingSoon) open = item;
            }
            SayProgress("Quest: the event quests are " + listed);
            stage_ = open != nullptr && Tap(open->get_transform(), "the first open event quest")
                         ? Stage::EventDifficulty
                         : Stage::Done;
            return;
        }
        case Stage::EventDifficulty: {
            auto* events = FindScreen<QuestStageSelect::EventSelect::EventQuestSelectView>();
            UIGrid* boxes =
                managed::IsAlive(events) && events->detailView ? events->detailView->difficultyGrid.Get() : nullptr;
            // A null boxes must count as having no children here, because the lines below use both
            // the grid and detailView without another check.
            if (Children(boxes) == 0 || ++waited_ < interval) return;
            waited_ = 0;
            QuestStageSelect::EventSelect::EventQuestDifficultyBoxView* playable = nullptr;
            MorvaEngine::Transform* grid = boxes->get_transform();
            for (int32_t i = 0; i < grid->get_childCount() && playable == nullptr; ++i) {
                auto* box =
                    grid->GetChild(i)->GetComponent<QuestStageSelect::EventSelect::EventQuestDifficultyBoxView>();
                if (managed::IsAlive(box) && box->isEnabled) playable = box;
            }
            SayProgress("Quest: the event quest's detail shows " + std::to_string(grid->get_childCount()) +
                        " difficulties, \"" + Text(events->detailView->descpriptionLabel.Get()) + "\"");
            stage_ = playable != nullptr && Tap(playable->get_transform(), "the event quest's first open difficulty")
                         ? Stage::Detail
                         : Stage::Done;
            return;
        }
        case Stage::Done:
            return;
    }
}

// Once the party has fallen, the continue popup (2.5 s after the fall): its price and the player's gold, then its
// continue button; a party that has fallen MaxContinues times is left to the popup.
void QuestFinger::TapContinue() {
    auto* popup = FindScreen<Vantor::Battle::QuestBattleContinue::QuestBattleContinueView>();
    MorvaEngine::Transform* button = ButtonCalling("ContinueEnterButtonClicked");
    auto* battle = Vantor::Games::QuestBattle::QuestBattleController::get_Instance();
    // Popup and button must both be there before anything is tapped. Until then this branch only
    // keeps track of the fall, which is why it has to be called on every frame of the fight and
    // not just once the popup is up.
    if (!managed::IsAlive(popup) || button == nullptr) {
        // The moment the last member falls, in game time (the popup's delay runs on it).
        auto* party =
            managed::IsAlive(battle) && battle->playablesManager ? battle->playablesManager->playables.Get() : nullptr;
        // A missing or empty party does not count as fallen, while a member whose object is gone
        // does. One living member clears fellAt_, so a revival starts the measurement anew. Later
        // frames of the same fall find fellAt_ already set and keep the first time.
        bool fallen = party != nullptr && party->Count() > 0;
        for (int32_t i = 0; fallen && i < party->Count(); ++i)
            fallen = !managed::IsAlive(party->get_Item(i)) || party->get_Item(i)->IsDead;
        if (!fallen) fellAt_ = -1.0f;
        if (fallen && fellAt_ < 0) fellAt_ = MorvaEngine::Time::get_time();
        return;
    }
    // Setting fellAt_ back to -1 writes this line once per fall. A fall noted at 100.0 and a popup
    // found at 102.5 give "2.5 s later".
    if (fellAt_ >= 0) {
        char delay[64];
        std::snprintf(delay, sizeof delay, "%.1f", MorvaEngine::Time::get_time() - fellAt_);
        SayProgress(std::string("Quest: the last member has fallen; the continue popup shows ") + delay + " s later");
        fellAt_ = -1.0f;
    }
    if (++waited_ < interval) return;
    waited_ = 0;
    // continues_ is raised just before each continue tap. With a MaxContinues of 2 the first two
    // falls are continued, and the popup of the third ends the route.
    if (continues_ >= MaxContinues) {
        SayProgress("Quest: the party has fallen again after " + std::to_string(continues_) +
                    " continues; the finger stops");
        stage_ = Stage::Done;
        return;
    }
    SayProgress("Quest: the party has fallen at block " +
                std::to_string(battle != nullptr && battle->questBlockSequence != nullptr
                                   ? battle->questBlockSequence->GetCurrentBlockIndex()
                                   : -1) +
                "; the continue popup says \"" + PlainText(popup->useItemValueLabel.Get()) + "\", \"" +
                PlainText(popup->haveItemValueLabel.Get()) + "\"");
    ++continues_;
    stage_ = Tap(button, "the continue popup's continue button") ? Stage::Continue : Stage::Done;
}

// The chapter the stage select shows (the device remembers the last one chosen on the world map).
int32_t QuestFinger::CurrentChapter() { return Vantor::Model::CurrentMainQuest::get_CurrentSection(); }

// What the battle shows while the party plays: each block change, the bosses' arrival, the finish
// and the result view once the battle's level has made it.
void QuestFinger::ReportFight(Vantor::Games::QuestBattle::QuestBattleController* battle) {
    using Vantor::Managers::BossManager;
    ReportTheater(battle);
    auto* sequence = battle->questBlockSequence;
    // Clearing bossesSeen_ with each new block lets the bosses of a later block be announced as
    // well. ReportEx reads the same flag, so its tap then waits for a boss in the current block.
    if (sequence != nullptr && sequence->GetCurrentBlockIndex() != block_) {
        block_ = sequence->GetCurrentBlockIndex();
        bossesSeen_ = false;
        auto* enemies = Vantor::Managers::EnemiesManager::GetEnemies();
        SayProgress("Quest: block " + std::to_string(block_) + " of " +
                    std::to_string(sequence->GetCurrentStageBlockCount()) + " starts with " +
                    std::to_string(enemies != nullptr ? enemies->get_Count() : 0) + " enemies");
    }
    auto* bosses = BossManager::get_bosses();
    const int32_t bossCount = bosses != nullptr ? bosses->get_Count() : 0;
    // A boss can be in the list while the player has no control yet. It stays unannounced until
    // control is there, and ReportEx holds its tap back for as long.
    if (!bossesSeen_ && bossCount > 0 && battle->get_IsControllableOnQuest()) {
        bossesSeen_ = true;
        std::string names;
        for (int32_t i = 0; i < bossCount; ++i) {
            auto* boss = bosses->get_Item(i);
            if (!managed::IsAlive(boss) || !boss->CharacterStatus) continue;
            names += (names.empty() ? "" : ", ") + managed::ToUTF8(boss->get_gameObject()->get_name()) + " (HP " +
                     std::to_string(boss->CharacterStatus->get_HP()) + ")";
        }
        SayProgress("Quest: the boss appears: " + names);
    }
    ReportEx(battle);
    auto* result = FindScreen<Vantor::Games::QuestBattle::Result::QuestResultViewController>();
    if (battle->IsFinishedQuest && !finishedSeen_) {
        finishedSeen_ = true;
        SayProgress("Quest: the quest is finished");
    }
    // TapContinue may have left frames in waited_, and the Result stage uses it as the view's age,
    // so it has to start from 0 here.
    if (managed::IsAlive(result)) {
        waited_ = 0;
        stage_ = Stage::Result;
    }
}

// Once the boss stands and the party holds a bomb, one tap on the EX button (auto play then runs the EX it reserves,
// or the controller at once); the EX's lock with its cut-in and the lock's release are reported.
void QuestFinger::ReportEx(Vantor::Games::QuestBattle::QuestBattleController* battle) {
    using Vantor::Managers::PlayablesManager;
    auto* hud = Vantor::Games::QuestBattle::UI::UIController::get_Instance();
    auto* attack = managed::IsAlive(hud) ? hud->AttackUI.Get() : nullptr;
    auto* button = managed::IsAlive(attack) ? attack->exAttackCharge.Get() : nullptr;
    PlayablesManager* party = PlayablesManager::get_Instance();
    auto* stock = party != nullptr ? party->get_BombStock() : nullptr;
    auto* playable = party != nullptr ? party->get_Playable() : nullptr;
    // The flags exTapped_, exStarted_ and exEnded_ are set in this order and not cleared here, so
    // one EX is tapped per route and locks after it are not reported.
    if (!exTapped_) {
        // exWaited_ is separate from waited_ because TapContinue counts with waited_ in the same
        // stages. It is not put back after a failed tap, so the next frame that meets the
        // conditions tries again without a new wait.
        if (!bossesSeen_ || !battle->get_IsControllableOnQuest() || battle->get_IsExLock() || !Shown(button) ||
            !button->get_IsEnabled() || stock == nullptr || !stock->CheckEnough(1) || ++exWaited_ < interval)
            return;
        // The tap may spend the bomb at once: the count is the one the finger saw.
        const int32_t bombs = stock->get_CurrentNum();
        exTapped_ = Tap(button->get_transform(), "the battle's EX button");
        if (exTapped_) SayProgress("Quest: the EX button is tapped with " + std::to_string(bombs) + " bomb(s)");
        return;
    }
    if (!exStarted_ && battle->get_IsExLock()) {
        exStarted_ = true;
        const bool cutIn = managed::IsAlive(playable) && playable->IsSkillCutInView;
        SayProgress("Quest: the EX starts for " +
                    (managed::IsAlive(playable) ? managed::ToUTF8(playable->get_gameObject()->get_name())
                                                : std::string("nobody")) +
                    (cutIn ? ", its cut-in shown" : ", without a cut-in") + ", " +
                    std::to_string(stock != nullptr ? stock->get_CurrentNum() : 0) + " bomb(s) left");
    } else if (exStarted_ && !exEnded_ && !battle->get_IsExLock()) {
        exEnded_ = true;
        SayProgress("Quest: the EX has ended");
    }
}

// The pad held up the screen (the way the field's blocks lead, away from the follow camera behind the party; the pad's
// direction points from the finger back to its base, turned to the view) until the first enemy stands within a few
// units of the controlled character, then let go: the woken group closes in and strikes, and the party does not strike
// back.
void QuestFinger::WalkIntoTheEnemies(Vantor::Games::QuestBattle::QuestBattleController* battle) {
    // walked_ holds both phase and count: 0 before the finger goes down, positive for the frames
    // it has been held, -1 for a walk that is over, and anything below -1 for a pause between two
    // tries.
    if (walked_ == -1) return;
    if (walked_ < -1) {
        ++walked_;
        // A pause that has counted up to -1 must not be read as a finished walk, so it becomes 0
        // at once and the next call puts the finger down again. A pause that begins at -30 lasts
        // 29 calls.
        if (walked_ == -1) walked_ = 0;
        return;
    }
    auto* controlled = battle->playablesManager ? battle->playablesManager->playable.Get() : nullptr;
    auto* enemies = Vantor::Managers::EnemiesManager::GetEnemies();
    if (!managed::IsAlive(controlled) || enemies == nullptr) return;
    // With no living, active enemy in the list this value stays, which keeps the finger walking;
    // it also still fits the int conversion in the report below.
    float nearest = 1e9f;
    const MorvaEngine::Vector3 at = controlled->get_transform()->get_position();
    for (int32_t i = 0; i < enemies->get_Count(); ++i) {
        auto* enemy = enemies->get_Item(i);
        if (!managed::IsAlive(enemy) || !enemy->get_gameObject()->get_activeInHierarchy()) continue;
        const MorvaEngine::Vector3 d = enemy->get_transform()->get_position() - at;
        // Only the distance along the ground counts, as d.y is left out: an offset of 3, 5, 2
        // gives the root of 13, about 3.6, which is inside the limit of 4.
        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    // The touch point follows the screen size, 576 and 540 on a screen of 1920 by 1080, while the
    // 80 added to y below is a fixed distance.
    const float x = float(MorvaEngine::Screen::get_width()) * 0.3f;
    const float y = float(MorvaEngine::Screen::get_height()) * 0.5f;
    // The frame limit ends a walk that reaches no enemy; its count starts over after each new try
    // of the pad. The finger is lifted only when walked_ is above 0, because at 0 no touch has
    // been put down.
    if (nearest < 4.0f || walked_ > 1800) {
        if (walked_ > 0) TouchAt(x, y + 80, ios::kTouchEnded);
        SayProgress("Quest: the finger lets go of the pad " + std::to_string(walked_) +
                    " frames later, the nearest enemy " + std::to_string(int(nearest)) +
                    " units away, the character at " + std::to_string(at.x) + ", " + std::to_string(at.z));
        SayProgress("Quest: the party stands among the enemies");
        walked_ = -1;
        return;
    }
    if (walked_ == 0) SayProgress("Quest: the finger holds the pad forward");
    // By this frame one Began and nine Moved touches have been sent, so the pad has had a chance
    // to show. What the ray hits goes only into the text; whether to try again depends on shown
    // alone.
    if (walked_ == 10) {
        // What took the touch: the pad, or a HUD collider over it.
        auto* input = battle->inputController.Get();
        std::string under = "nothing";
        MorvaEngine::RaycastHit hit{};
        if (input != nullptr && input->cameraUI &&
            MorvaEngine::Physics::Raycast(input->cameraUI->ScreenPointToRay(MorvaEngine::Vector3{x, y, 0}), &hit,
                                          100.0f, Vantor::Games::QuestBattle::InputController::UILayerMask))
            under = managed::ToUTF8(hit.get_transform()->get_name());
        const bool shown = input != nullptr && input->VirtualPad && input->VirtualPad->IsShown;
        SayProgress(std::string("Quest: the pad is ") + (shown ? "under the finger" : "not shown") +
                    ", the HUD collider there: " + under + ", the character at " + std::to_string(at.x) + ", " +
                    std::to_string(at.z));
        // Ten new tries are allowed. If the pad is still not shown after the last of them, the
        // finger stays down and the walk runs on to the limits above.
        if (!shown && padTries_ < 10) {
            // The touch came before the input took touches (the start cut-in still on): lifted, and put down again
            // a moment later.
            ++padTries_;
            TouchAt(x, y, ios::kTouchEnded);
            // The pause needs an interval of at least 2, since a value of -1 would be read as a
            // finished walk.
            walked_ = -interval;
            return;
        }
    }
    // The finger goes down at y and is held 80 higher from the next frame on, because the pad
    // takes its direction from the offset between finger and base; a touch that stayed on its
    // first point would give none.
    TouchAt(x, walked_ == 0 ? y : y + 80, walked_ == 0 ? ios::kTouchBegan : ios::kTouchMoved);
    ++walked_;
}

// A story theater the battle plays: where in the battle it comes (the stage's theaters come before the first block,
// before the boss and once the boss has fallen).
void QuestFinger::ReportTheater(Vantor::Games::QuestBattle::QuestBattleController* battle) {
    auto* theater = battle->characterTheater.Get();
    const bool playing = managed::IsAlive(theater) && theater->get_IsPlaying();
    // Only a change gets past this line, so the method can be called on every frame and writes one
    // line per start and end. The Result stage reads theaterSeen_ after the call to learn whether
    // the all-clear theater is still playing.
    if (playing == theaterSeen_) return;
    theaterSeen_ = playing;
    if (!playing) {
        SayProgress("Quest: the story theater has ended");
        return;
    }
    auto* bosses = Vantor::Managers::BossManager::get_bosses();
    const bool overResult = FindScreen<Vantor::Games::QuestBattle::Result::QuestResultViewController>() != nullptr;
    // The tests go from the latest point of the battle to the earliest, so a condition that still
    // holds from before, such as bosses left in the list after the win, cannot hide a later one.
    const char* when = overResult                                     ? "over the result view (the main story's end)"
                       : battle->IsFinishedQuest                      ? "after the win"
                       : bosses != nullptr && bosses->get_Count() > 0 ? "before the boss"
                                                                      : "before the battle";
    SayProgress(std::string("Quest: a story theater plays ") + when);
}

// The bound fields are the settings that pace the route and choose its branches; the counters and
// flags that Update changes along the way are not listed.
MORVA_BIND(QuestFinger) {
    MORVA_FIELD(interval);
    MORVA_FIELD(eventQuests);
    MORVA_FIELD(stageId);
    MORVA_FIELD(chapter);
    MORVA_FIELD(continueOnce);
    MORVA_FIELD(timeBuffOnce);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

}  // namespace Sample
