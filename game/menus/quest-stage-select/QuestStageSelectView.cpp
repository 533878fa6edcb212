/*
 * Builds and drives the map on which the player picks a main quest stage: a strip of platforms and
 * roads, one screen width per area, with the team leader's model walking between them. The scene
 * creates the view model and command, initializes the view, then asks for the quest state; its
 * answer makes the view build the map. Loading ends when five named steps have been reported back
 * to the scene, in whatever order they finish, and after that the view plays a stage's unlock or
 * opens the next stage. Section, area, stage and difficulty live in the shared CurrentMainQuest,
 * while scene parameters carry requests between screens.
 */
#include "game/menus/quest-stage-select/QuestStageSelectView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/async/ReadyOperations.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/common/RendererWarmUp.h"
#include "game/common/AspectCameras.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterMenu.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MMainQuestSection.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/quest-stage-select/QuestStageSelectMapParts.h"
#include "game/model/CharacterModel.h"
#include "game/model/CurrentQuest.h"
#include "game/model/PlayerModel.h"
#include "game/model/QuestStage.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/TeamModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/anim/UITweener.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIButton.h"

namespace Vantor::Menus::QuestStageSelect {
namespace {
using Model::AllQuestStateResponse;
using Model::CurrentMainQuest;
using Model::Orvels::MMainQuest;
using Model::Orvels::StageType;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

namespace Widgets = ::Vantor::Common::Widgets;
// Code that changes the parameter it gets from here hands it back through Store once its edits are
// done, so the two calls go together in the methods below.
Model::SceneParameter* ParameterOf(Scenes scene) { return SceneManager::get_Instance()->GetParameter(scene); }
void Store(Scenes scene, Model::SceneParameter* parameter) {
    SceneManager::get_Instance()->StoreParameter(scene, parameter);
}
bool IsEmpty(String* text) { return text == nullptr || text->Length() == 0; }

// A difficulty missing from the map counts the same as one stored as false, and a null map makes
// every difficulty unplayable. That lets the callers ask before the quest state has filled
// playableDifficulty.
bool Playable(PlayableMap* map, Level level) {
    bool value = false;
    return map != nullptr && map->TryGetValue(level, &value) && value;
}

// The first team flagged as main wins. A null list ends the loop before it starts and null entries
// are skipped, so the caller has just one null result to handle.
Model::TeamModel* MainTeam() {
    Common::User::TeamList* teams = Common::User::get_Teams();
    for (int32_t i = 0; teams != nullptr && i < teams->get_Count(); ++i) {
        Model::TeamModel* team = teams->get_Item(i);
        if (team != nullptr && team->get_IsMain()) return team;
    }
    return nullptr;
}

// The main team's first character, whose model stands on the map; null without one.
Model::CharacterModel* MainLeader() {
    Model::TeamModel* team = MainTeam();
    Model::TeamModel::CharacterList* members = team != nullptr ? team->get_Characters() : nullptr;
    return members != nullptr && members->get_Count() > 0 ? members->get_Item(0) : nullptr;
}

void OpenClosePopup(String* title, String* message) {
    auto* close = managed::New<Common::PopupButton>(
        I18n::GetMessage("ui_close"),
        managed::NewDelegate<System::Action>([] { Common::CommonPopup::get_Instance()->Close(); }),
        Common::ButtonSoundType::Default);
    Common::CommonPopup::get_Instance()->Open(title, message, close, false);
}

using Texts = System::Collections::Generic::Dictionary<String*, String*>;
}  // namespace

// --- QuestPosition ---

QuestPosition QuestPosition::Parse(const std::u16string_view& text, int32_t defaultSection) {
    // Reads "section-area-stage", so "2-3-5" gives section 2, area 3, stage 5 and valid set. The
    // parts are collected aside and copied out only after all three have been read, so a text that
    // fails halfway leaves no mixture behind: the result then carries defaultSection and is not
    // marked valid.
    QuestPosition out;
    out.section = defaultSection;
    int32_t parts[3] = {0, 0, 0};
    int32_t index = 0;
    int64_t value = 0;
    bool digits = false;
    // The loop runs one step past the end and treats that step as a closing dash, so the last
    // number is stored by the same branch as the other two.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char16_t c = end ? u'-' : text[i];
        if (c == u'-') {
            // A dash must close a number of at least 1, and there is room for three. This turns
            // away "1--2" (no digits between the dashes), "0-1-1" (a zero) and "1-2-3-4", where
            // the fourth number closes with index already at 3.
            if (!digits || index >= 3 || value < 1) return out;
            parts[index++] = int32_t(value);
            value = 0;
            digits = false;
            continue;
        }
        if (c < u'0' || c > u'9') return out;
        value = value * 10 + (c - u'0');
        // Checked after each digit, so value is at most INT32_MAX before the next multiplication
        // by ten. The 64-bit sum therefore cannot overflow however long the digits run, and the
        // cast to int32_t above loses nothing.
        if (value > INT32_MAX) return out;
        digits = true;
    }
    // Text that ends early, such as "1-2", arrives here with index 2 and is refused.
    if (index != 3) return out;
    out.section = parts[0];
    out.area = parts[1];
    out.stage = parts[2];
    out.valid = true;
    return out;
}

QuestPosition QuestPosition::Parse(String* text, int32_t defaultSection) {
    // Null is read as empty text: the first pass is then already the closing dash, finds no digits
    // and returns the position that is not valid.
    if (text == nullptr) return Parse(std::u16string_view(), defaultSection);
    return Parse(text->View(), defaultSection);
}

// --- QuestStageSelectView: rules ---

int32_t QuestStageSelectView::PlatformX(int32_t width, int32_t area, int32_t index, int32_t count) {
    // Platforms are centred in equal slots across the usable width of their area, and each area
    // lies one full width to the right of the one before. If width is 1000 and the correction
    // leaves 800 usable, four platforms get a step of 200 and stand at -300, -100, 100 and 300 in
    // area 1, and at 700 to 1300 in area 2.
    const int32_t usable = width - AvailableWidthCorrect;
    // An area without stages would otherwise divide by zero.
    const int32_t step = count != 0 ? usable / count : 0;
    return width * (area - 1) + index * step - usable / 2 + step / 2;
}

// Steps round normal, hard, nightmare and back to normal, passing over what is not playable; at
// hard with nightmare closed and normal open, the answer is normal. From normal only hard is
// tried, so nightmare is reached by way of hard. Getting the current level back means there is
// nowhere to go, and the toggle button relies on that to show its popup.
Level QuestStageSelectView::NextDifficulty(Level current, PlayableMap* playable) {
    switch (current) {
        case Level::Normal:
            return Playable(playable, Level::Hard) ? Level::Hard : Level::Normal;
        case Level::Hard:
            if (Playable(playable, Level::Nightmare)) return Level::Nightmare;
            return Playable(playable, Level::Normal) ? Level::Normal : Level::Hard;
        case Level::Nightmare:
            if (Playable(playable, Level::Normal)) return Level::Normal;
            return Playable(playable, Level::Hard) ? Level::Hard : Level::Nightmare;
    }
    return current;
}

bool QuestStageSelectView::IsOtherDifficultyReachable(Level current, PlayableMap* playable) {
    return NextDifficulty(current, playable) != current;
}

// Turns a stage number within an area into its number across the section by adding the quests of
// all lower areas. With five quests in area 1, area 2 stage 3 becomes 8. The result counts from 1
// when the stage does, so callers subtract 1 to index allPlatforms; a stage given from 0 yields
// the index directly. Areas beyond maxAreaNo give -1, so maxAreaNo has to be set before this is of
// use.
int32_t QuestStageSelectView::GetSelectAllPlatformNumber(int32_t area, int32_t stage) {
    if (area > maxAreaNo) return -1;
    int32_t before = 0;
    QuestList* quests = allMainQuests.Get();
    for (int32_t i = 0; quests != nullptr && i < quests->get_Count(); ++i)
        if (quests->get_Item(i)->get_AreaNumber() < area) ++before;
    return stage + before;
}

// Each call fills a new list, in the order of allMainQuests and empty when nothing matches. The
// caller may sort its copy, as QuestStateSuccess does, without disturbing the section's own order,
// on which the platform numbers depend.
QuestStageSelectView::QuestList* QuestStageSelectView::FindQuestsByArea(int32_t area) {
    auto* found = managed::New<QuestList>();
    QuestList* quests = allMainQuests.Get();
    for (int32_t i = 0; quests != nullptr && i < quests->get_Count(); ++i)
        if (quests->get_Item(i)->get_AreaNumber() == area) found->Add(quests->get_Item(i));
    return found;
}

// The argument is the area to be entered, not the current one: standing in area 2, callers pass 3.
// The last listed quest of area 2 must then have a progress entry that is cleared on the current
// difficulty, and the section must reach area 3. Without that quest, the quest state or an entry,
// the area counts as closed.
bool QuestStageSelectView::HasNextArea(int32_t area) {
    MMainQuest* last = nullptr;
    QuestList* quests = allMainQuests.Get();
    for (int32_t i = 0; quests != nullptr && i < quests->get_Count(); ++i)
        if (quests->get_Item(i)->get_AreaNumber() == area - 1) last = quests->get_Item(i);
    if (last == nullptr || questState.Get() == nullptr || questState->mainQuestStateResponse == nullptr) return false;
    auto* progresses = questState->mainQuestStateResponse->get_Progresses();
    for (int32_t i = 0; progresses != nullptr && i < progresses->get_Count(); ++i) {
        Model::QuestProgressModel* entry = progresses->get_Item(i);
        if (entry == nullptr || entry->get_QuestId() != last->get_Id()) continue;
        return entry->HasCleared(CurrentMainQuest::get_CurrentDifficulty()) && maxAreaNo >= area;
    }
    return false;
}

// The state has no field of its own; it is read from the first collider object's active flag. The
// setter switches both colliders together, so reading one of them is enough.
bool QuestStageSelectView::get_DisableTap() {
    return managed::IsAlive(disableColliderObj.Get()) && disableColliderObj->get_activeSelf();
}

void QuestStageSelectView::set_DisableTap(bool value) {
    Widgets::Show(disableColliderObj.Get(), value);
    Widgets::Show(disableBgColliderObj.Get(), value);
}

// The step name has to match, letter for letter, an entry of the list that the scene fills in its
// Initialize. A step that no path reports would keep the scene's loading task open, which is why
// the failure paths below call this as well.
void QuestStageSelectView::End(const char* step) {
    if (endCallback.Get() != nullptr) endCallback->Invoke(String::New(step));
}

// --- A. Start ---

void QuestStageSelectView::Initialize(QuestStageSelectViewModel* model, QuestStageSelectCommand* questCommand,
                                      EndCallback* callback) {
    // Prepares everything that does not need the server's answer, and decides from the scene
    // parameters which area, stage and difficulty the map will open on. The callback has to be
    // stored first, since the last line already reports a step through it.
    viewModel = model;
    command = questCommand;
    endCallback = callback;
    // The leader's model is made once the quest state has come; its voices are read meanwhile.
    if (Model::CharacterModel* leader = MainLeader()) ReadLeaderVoiceBanksAhead(leader);
    // Made here because the map building later adds to both lists without creating them.
    allPlatforms = managed::New<PlatformList>();
    allRoads = managed::New<RoadList>();
    QuestStageSelectView* self = this;
    if (model != nullptr) {
        using CountHandler = Pinwale::BindableObject<int32_t>::Handler;
        // The badge follows the model's count: CompletedAction sets the value, and this handler
        // redraws from it. The handler can run after the view is gone, hence the check that self
        // is still alive, which the other delayed callbacks in this class make too.
        model->PresentCount->Bind(
            managed::NewDelegate<CountHandler>([self](System::Object*, Pinwale::BindableObject<int32_t>::Args* e) {
                if (!managed::IsAlive(self)) return;
                if (self->presentBoxBadge) self->presentBoxBadge->get_gameObject()->SetActive(false);
                self->SetPresentBoxBadge(e->get_NewValue());
            }));
    }
    set_DisableTap(false);

    const std::pair<const char*, UITexture*> pictures[] = {
        {"text_team2", teamEditDescriptionTexture.Get()},
        {"text_gacha2", gachaDescriptionTexture.Get()},
        {"text_worldmap", sectionDescriptionTexture.Get()},
        {"text_event", eventDescriptionTexture.Get()},
        {"text_event_guerrilla", eventGuerrillaDescriptionTexture.Get()}};
    for (const auto& picture : pictures) {
        UITexture* texture = picture.second;  // named: a lambda cannot capture a structured binding everywhere
        if (!managed::IsAlive(texture)) continue;
        Common::LocalizeImageLoader::LoadAsync(
            String::New(picture.first),
            managed::NewDelegate<Common::RawImageLoader::Callback>([texture](String*, MorvaEngine::Texture2D* loaded) {
                if (managed::IsAlive(texture)) texture->set_mainTexture(loaded);
            }));
    }

    Model::SceneParameter* parameter = ParameterOf(Scenes::QuestStageSelect);
    questState = parameter->Get<AllQuestStateResponse*>("quest_state", nullptr);
    IsEventQuestOpen = parameter->Get<bool>("event_quest_open", false);
    const int32_t eventId = parameter->Get<int32_t>("event_quest_open_event_id", 0);
    const int32_t eventType = parameter->Get<int32_t>("event_quest_open_event_quest_type", 0);
    // These three are requests for one visit. They are taken out after reading, so that coming
    // back to the map does not open the event screen a second time.
    for (const char* key : {"event_quest_open", "event_quest_open_event_id", "event_quest_open_event_quest_type"})
        parameter->Remove(String::New(key));
    // The event to open is handed on through the event screen's own parameter. The view merely
    // records the wish in IsEventQuestOpen; the scene changes the screen once loading has
    // completed.
    if (IsEventQuestOpen && eventId > 0) {
        Model::SceneParameter* events = ParameterOf(Scenes::EventQuestSelect);
        events->Set<Model::QuestType>("event_quest_open_event_quest_type", Model::QuestType(eventType));
        events->Set<int32_t>("event_quest_open_event_id", eventId);
        Store(Scenes::EventQuestSelect, events);
    }
    // The difficulty has to be settled before the last position is read below, because positions
    // are saved separately for each section and difficulty.
    if (parameter->Contains(MORVA_LITERAL("main_difficulty")))
        CurrentMainQuest::set_CurrentDifficulty(int32_t(parameter->Get<Level>("main_difficulty", Level::Normal)));

    const int32_t section = CurrentMainQuest::get_CurrentSection();
    const QuestPosition last = QuestPosition::Parse(
        Common::PlayerPrefsManager::GetQuestLastPosition(section, CurrentMainQuest::get_CurrentDifficulty()), section);
    // Where the player last stood on this section and difficulty. The stage is not checked against
    // the area here; QuestStateSuccess clamps it once the quests are known.
    CurrentMainQuest::set_CurrentArea(last.area);
    CurrentMainQuest::set_CurrentStage(last.stage);

    nextStage = parameter->Get<String*>("next_stage", nullptr);
    parameter->Remove(MORVA_LITERAL("next_stage"));
    newQuestOpenString = parameter->Get<String*>("new_quest_pos", nullptr);
    // A position that does not read counts as none: nothing is opened or selected on a guess.
    const QuestPosition next = QuestPosition::Parse(nextStage.Get(), section);
    if (!next.valid) nextStage = nullptr;
    const QuestPosition opened = QuestPosition::Parse(newQuestOpenString.Get(), section);
    if (!IsEmpty(newQuestOpenString.Get()) && !opened.valid) {
        parameter->Remove(MORVA_LITERAL("new_quest_pos"));
        newQuestOpenString = nullptr;
    }
    // With no stage to unlock, a next stage in another section moves the map there, area and stage
    // included. If it lies in the current section, only the section is set and the saved area
    // stays, so that OpenNextStage can slide from there to the target. When there is a stage to
    // unlock, the map stays in the current section.
    if (IsEmpty(newQuestOpenString.Get())) {
        if (!IsEmpty(nextStage.Get())) {
            if (next.section != CurrentMainQuest::get_CurrentSection()) {
                CurrentMainQuest::set_CurrentArea(next.area);
                CurrentMainQuest::set_CurrentStage(next.stage);
            }
            CurrentMainQuest::set_CurrentSection(next.section);
        }
        IsNewQuestOpen = false;
    } else {
        newQuestOpenSection = opened.section;
        newQuestOpenArea = opened.area;
        newQuestOpenStage = opened.stage;
        // False when the stage lies in another section. The section number itself is kept, and
        // CompletedAction tests it so that such an unlock still goes on to the world map.
        IsNewQuestOpen = newQuestOpenSection == CurrentMainQuest::get_CurrentSection();
        parameter->Remove(MORVA_LITERAL("new_quest_pos"));
    }

    if (title) {
        Model::Orvels::MMainQuestSection* row =
            model != nullptr ? model->GetMainQuestSectionById(CurrentMainQuest::get_CurrentSection()) : nullptr;
        title->set_text(row != nullptr && row->get_Name() != nullptr ? I18n::GetMessage(row->get_Name(), nullptr)
                                                                     : String::Empty());
    }
    if (difficultyIconSprite) {
        const Vector3 at = difficultyIconSprite->get_transform()->get_localPosition();
        // This resting place is what SetDifficultySprites works from each time, so it has to be
        // read before the icon is first shifted.
        difficultyIconPos = Vector3{at.x, at.y, 0.0f};
    }
    // The arrows' tweens move them, so the starting places are kept here and UpdateArrows can put
    // them back before each replay.
    if (leftArrow) leftArrowStartPos = leftArrow->get_transform()->get_localPosition();
    if (rightArrow) rightArrowStartPos = rightArrow->get_transform()->get_localPosition();

    parameter->Set<String*>("quest_type", MORVA_LITERAL("Main"));
    Store(Scenes::QuestStageSelect, parameter);
    SceneManager::get_Instance()->ForceChangeBackButtonScene(Scenes::MyPage);
    End("QuestStageSelectViewInitialize");
}

// --- B. The quest state ---

void QuestStageSelectView::QuestStateSuccess(AllQuestStateResponse* state) {
    // Builds the map from the server's answer. Two things run side by side here: the leader's
    // bundle loads with a callback, while the quests, the platforms and the event buttons are set
    // up straight away. The leader is placed by whichever of the two finishes last.
    questState = state;
    questStateArrived = true;
    QuestStageSelectView* self = this;

    Model::CharacterModel* leader = MainLeader();
    if (leader == nullptr || leader->get_Resource3dId() == nullptr) {
        ReleaseVoiceBanksAhead();
        // No leader to wait for: both of its steps end now.
        End("TeamInitialize");
        End("InstantiateCharacter");
    } else {
        Common::AssetBundleLoader::CacheAssetBundle<String>(
            String::Concat(MORVA_LITERAL("_Settings/"), leader->get_Resource3dId()),
            Pellings::LifeTimeEnum::OnLevelChange,
            managed::NewDelegate<Common::AssetBundleLoader::CacheCallback>([self, leader](String*, bool loaded) {
                if (!managed::IsAlive(self)) return;
                // The team step ends whether or not the bundle loaded. After a success the
                // character step stays open until the model has been made, and
                // InstantiateCharacter reports it.
                self->End("TeamInitialize");
                if (!loaded) {
                    self->ReleaseVoiceBanksAhead();
                    OpenClosePopup(I18n::GetMessage("ui_error"), I18n::GetMessage("error_asset_bundle_load_failed"));
                    // The map stays usable without the leader.
                    self->End("InstantiateCharacter");
                    return;
                }
                // The bundle's answer may come before or after the map is built, and the leader
                // needs platforms to stand on. If the map is ready it is placed now; otherwise
                // pendingLeader waits and the code after GenerateSectionMap picks it up.
                self->pendingLeader = leader;
                if (self->mapBuilt) self->PlaceLeaderOnMap();
            }));
    }

    allMainQuests = viewModel.Get() != nullptr ? viewModel->GetMainQuestByParentSectionId(
                                                     CurrentMainQuest::get_CurrentSection(), MORVA_LITERAL("Main"))
                                               : managed::New<QuestList>();
    QuestList* area = FindQuestsByArea(CurrentMainQuest::get_CurrentArea());
    area->Sort([](MMainQuest* a, MMainQuest* b) { return a->get_StoryNumber() - b->get_StoryNumber(); });
    currentQuests = area;
    const int32_t count = area->get_Count();
    // A saved stage outside the area is pulled back in: 7 in an area of five becomes 5, and 0
    // becomes 1. The upper bound is kept at 1 or more because std::clamp requires it not to lie
    // below the lower one; in an empty area the stage is 1 and no quest is selected.
    CurrentMainQuest::set_CurrentStage(std::clamp(CurrentMainQuest::get_CurrentStage(), 1, std::max(count, 1)));
    currentQuest = count > 0 ? area->get_Item(CurrentMainQuest::get_CurrentStage() - 1) : nullptr;
    QuestList* quests = allMainQuests.Get();
    // Taken from the last row, so it relies on the section's quests being listed by rising area.
    // It must be set before GenerateSectionMap, which loops up to it and numbers platforms with
    // its help.
    maxAreaNo = quests->get_Count() > 0 ? quests->get_Item(quests->get_Count() - 1)->get_AreaNumber() : 0;
    // The distance between the two anchors is the width of one area on the strip, in the units of
    // local positions. A missing anchor counts as standing at 0.
    availableWidth = (rightAnchor ? int32_t(rightAnchor->get_localPosition().x) : 0) -
                     (leftAnchor ? int32_t(leftAnchor->get_localPosition().x) : 0);

    // The stage rows are copied into a list once, so that each tap can look up a stage's type by
    // id without loading the table again.
    auto* stages = managed::New<StageRowList>();
    managed::ForEach<Model::Orvels::MQuestStage*>(Model::Orvels::MQuestStage::LoadAll(String::Empty())->GetEnumerator(),
                                                  [stages](Model::Orvels::MQuestStage* row) {
                                                      stages->Add(row);
                                                      return true;
                                                  });
    allQuestStages = stages;
    // When the state or the command is missing, an empty map stands in, and the difficulty button
    // then shows its lock.
    playableDifficulty = command.Get() != nullptr && state != nullptr && state->mainQuestStateResponse != nullptr
                             ? command->GetPlayableDifficulty(state->mainQuestStateResponse->get_Progresses(),
                                                              CurrentMainQuest::get_CurrentSection())
                             : managed::New<PlayableMap>();

    // The order matters: building the map reads the quests, maxAreaNo, availableWidth,
    // playableDifficulty and questState set above. mapBuilt turns true only afterwards, so a
    // bundle answer cannot place the leader among platforms that do not exist yet.
    GenerateSectionMap();
    mapBuilt = true;
    if (pendingLeader.Get() != nullptr) PlaceLeaderOnMap();

    Managers::TutorialManager* tutorial = Managers::TutorialManager::get_Instance();
    // During the tutorial everything is disabled first and then only the section's second
    // platform, index 1, is enabled again with an arrow pointing at it. A section with fewer than
    // two platforms skips the step and leaves the buttons alone.
    if (tutorial != nullptr && tutorial->get_IsTutorial() && allPlatforms->get_Count() > 1) {
        tutorial->DisableAllButton();
        QuestStageSelectPlatform* second = allPlatforms->get_Item(1);
        // The platform's own button takes its click (the one the tutorial disabled with all the others); a plain
        // widget button beside it is enabled too.
        if (auto* button = second->get_gameObject()->GetComponent<Vantor::Common::ButtonController>())
            button->set_Enable(true);
        if (auto* button = second->get_gameObject()->GetComponent<UIButton>()) button->set_isEnabled(true);
        tutorial->CreateDownLeftArrow(second->get_transform());
    }

    Model::EventQuestCurrentStateResponse* events = state != nullptr ? state->eventQuestStateResponse : nullptr;
    const auto any = [](Model::EventQuestCurrentStateResponse::IntList* ids) {
        return ids != nullptr && ids->get_Count() > 0;
    };
    // Guerrilla events take precedence: if one is open together with a weekly or limited event,
    // its button and caption show and the ordinary ones are hidden. With none of the three open,
    // the whole container is hidden.
    const bool guerrilla = events != nullptr && any(events->get_GuerrillaOpenedQuestIds());
    const bool open =
        guerrilla ||
        (events != nullptr && (any(events->get_WeeklyOpenedQuestIds()) || any(events->get_LimitedOpenedQuestIds())));
    if (open) {
        if (eventGuerrillaDescriptionTexture) eventGuerrillaDescriptionTexture->set_alpha(guerrilla ? 1.0f : 0.0f);
        if (eventDescriptionTexture) eventDescriptionTexture->set_alpha(guerrilla ? 0.0f : 1.0f);
        Widgets::Show(eventButton.Get(), !guerrilla);
        Widgets::Show(guerrillaButton.Get(), guerrilla);
        Widgets::Show(eventButtonContainer.Get(), true);
    } else {
        if (eventGuerrillaDescriptionTexture) eventGuerrillaDescriptionTexture->set_alpha(0.0f);
        if (eventDescriptionTexture) eventDescriptionTexture->set_alpha(0.0f);
        Widgets::Show(eventButtonContainer.Get(), false);
    }
    End("OtherInitialize");
}

// --- C. The map ---

void QuestStageSelectView::GenerateSectionMap() {
    // Areas are built in rising order, which makes a platform's place in allPlatforms its section
    // number minus one. Roads come second, because each is measured between two finished
    // platforms.
    for (int32_t area = 1; area <= maxAreaNo; ++area) InitPlatforms(FindQuestsByArea(area)->get_Count(), area);
    InitAllRoads();
    QuestList* quests = allMainQuests.Get();
    // Searches backwards for the furthest enabled platform and takes the area of the quest with
    // the same index. If none is enabled, openedAreaNo keeps the value it had.
    for (int32_t i = allPlatforms->get_Count() - 1; i >= 0; --i) {
        if (!allPlatforms->get_Item(i)->get_IsEnablePlatform()) continue;
        if (quests != nullptr && i < quests->get_Count()) openedAreaNo = quests->get_Item(i)->get_AreaNumber();
        break;
    }
    if (progressMapView)
        progressMapView->UpdateProgressMap(maxAreaNo, openedAreaNo, CurrentMainQuest::get_CurrentArea());
    SetMapPanelDirectPosition();
    SetDifficultySprites();
    UpdateArrows(CurrentMainQuest::get_CurrentArea() != 1);
}

// Both tweens are stopped first, then each arrow that will show is put back at its starting place
// and its tween replayed, so the two do not carry on from wherever an earlier run left them. The
// caller decides about the left arrow; the right one shows only when the following area may be
// entered.
void QuestStageSelectView::UpdateArrows(bool leftShown) {
    if (leftArrowTween) leftArrowTween->set_enabled(false);
    if (rightArrowTween) rightArrowTween->set_enabled(false);
    const bool rightShown = HasNextArea(CurrentMainQuest::get_CurrentArea() + 1);
    if (leftShown && leftArrow) {
        leftArrow->get_transform()->set_localPosition(leftArrowStartPos);
        if (leftArrowTween) {
            leftArrowTween->ResetToBeginning();
            leftArrowTween->PlayForward();
        }
    }
    if (rightShown && rightArrow) {
        rightArrow->get_transform()->set_localPosition(rightArrowStartPos);
        if (rightArrowTween) {
            rightArrowTween->ResetToBeginning();
            rightArrowTween->PlayForward();
        }
    }
    Widgets::Show(leftArrow.Get(), leftShown);
    Widgets::Show(rightArrow.Get(), rightShown);
}

void QuestStageSelectView::InitPlatforms(int32_t count, int32_t area) {
    QuestList* quests = allMainQuests.Get();
    QuestStageSelectView* self = this;
    // A platform's number counts within its own area, and the view reads it in the current one: a tap on a
    // neighbouring area's platform (in sight at the screen's edge) slides the strip there first, as a next stage
    // in another area does, rather than opening the current area's stage of that number.
    auto* clicked = managed::NewDelegate<QuestStageSelectPlatform::ClickCallback>([self, area](int32_t n) {
        if (!managed::IsAlive(self)) return;
        if (area == CurrentMainQuest::get_CurrentArea()) return self->PlatformHasBeenClicked(n);
        self->MoveArea(area, managed::NewDelegate<System::Action>([self, area, n] {
                           if (managed::IsAlive(self) && area == CurrentMainQuest::get_CurrentArea())
                               self->PlatformHasBeenClicked(n);
                       }));
    });
    for (int32_t i = 0; i < count; ++i) {
        if (!platformPrefab) return;
        auto* go = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(platformPrefab.Get()));
        if (go == nullptr) return;
        Transform* t = go->get_transform();
        t->set_parent(platformsContainer.Get());
        // Scale and position are local, so they are set once the platform hangs under its
        // container and are measured against it.
        t->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
        // Every second platform is shifted by PlatformYDistance, which gives the path its zigzag.
        // The parity restarts with each area, since i counts within the area.
        t->set_localPosition(Vector3{float(PlatformX(availableWidth, area, i, count)),
                                     float(i % 2 == 0 ? BaseOffsetY : BaseOffsetY + PlatformYDistance), 0.0f});
        // Named by its place in the section ("Platform6"), so a play or a look at the tree finds one stage's.
        go->set_name(String::New("Platform" + std::to_string(GetSelectAllPlatformNumber(area, i + 1))));
        go->SetActive(true);
        MMainQuest* stage = nullptr;
        MMainQuest* previous = nullptr;
        // The quest is found by area and stage number. The row before it in the section goes along
        // as its predecessor, even when that row belongs to the area before; the section's first
        // quest has none.
        for (int32_t k = 0; quests != nullptr && k < quests->get_Count(); ++k) {
            MMainQuest* row = quests->get_Item(k);
            if (row->get_AreaNumber() != area || row->get_StageNumber() != i + 1) continue;
            stage = row;
            previous = k > 0 ? quests->get_Item(k - 1) : nullptr;
            break;
        }
        auto* platform = go->GetComponent<QuestStageSelectPlatform>();
        if (platform == nullptr) continue;
        // Both numbers passed here count from 0: the place within the area, and the index across
        // the section. With five quests in area 1, the first platform of area 2 gets 0 and 5
        // although its object is named Platform6.
        platform->Initialize(i, GetSelectAllPlatformNumber(area, i), stage, previous, questState.Get(), clicked,
                             IsNewQuestOpen);
        allPlatforms->Add(platform);
    }
}

void QuestStageSelectView::InitAllRoads() {
    // One road fewer than platforms: road k runs from platform k to platform k + 1. OpenStage
    // relies on this when it takes road k - 1 as the one leading to platform k.
    for (int32_t k = 0; k + 1 < allPlatforms->get_Count(); ++k) {
        if (!roadPrefab) return;
        auto* go = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(roadPrefab.Get()));
        if (go == nullptr) return;
        Transform* t = go->get_transform();
        t->set_parent(roadsContainer.Get());
        t->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
        const Vector3 from = allPlatforms->get_Item(k)->get_transform()->get_localPosition();
        const Vector3 to = allPlatforms->get_Item(k + 1)->get_transform()->get_localPosition();
        // The road starts at the nearer platform, is turned towards the next and is told its
        // length. For a step of 200 across and 40 up, the angle is about 11.3 degrees and the
        // length 203, the fraction being cut off. The factor turns radians into degrees.
        t->set_localPosition(from);
        const float dx = to.x - from.x, dy = to.y - from.y;
        t->set_localEulerAngles(Vector3{0.0f, 0.0f, std::atan2(dy, dx) * 57.29578f});
        go->SetActive(true);
        auto* road = go->GetComponent<QuestPlatformRoadView>();
        if (road == nullptr) continue;
        road->Initialize(int32_t(std::sqrt(dx * dx + dy * dy)), allPlatforms->get_Item(k + 1), IsNewQuestOpen);
        allRoads->Add(road);
    }
}

// Puts the strip in place without sliding. It undoes the offset that PlatformX adds for the area:
// with a width of 1000, area 3 starts at 2000 and the panel moves to -2000.
void QuestStageSelectView::SetMapPanelDirectPosition() {
    if (!mapPanelContainer) return;
    Transform* t = mapPanelContainer->get_transform();
    Vector3 at = t->get_localPosition();
    at.x = float(availableWidth * (1 - CurrentMainQuest::get_CurrentArea()));
    t->set_localPosition(at);
}

// --- E. Areas ---

void QuestStageSelectView::LeftArrowPressed() { MoveArea(CurrentMainQuest::get_CurrentArea() - 1); }
void QuestStageSelectView::RightArrowPressed() { MoveArea(CurrentMainQuest::get_CurrentArea() + 1); }

// Remembers where and when the touch began; BackgroundRelease compares against both. Real time is
// used, so a change of the game's time scale does not alter what counts as a flick.
void QuestStageSelectView::BackgroundPress() {
    mousePositionOrigin = MorvaEngine::Input::get_mousePosition();
    flickStartTime = MorvaEngine::Time::get_realtimeSinceStartup();
}

void QuestStageSelectView::BackgroundRelease() {
    mousePosition = MorvaEngine::Input::get_mousePosition();
    // Only a quick drag counts as a flick; a slower one falls through to the reset below. Dragging
    // left brings in the area on the right, and dragging right the one on the left.
    if (MorvaEngine::Time::get_realtimeSinceStartup() - flickStartTime <= FlickOkTime) {
        const float dx = mousePosition.x - mousePositionOrigin.x;
        const int32_t area = CurrentMainQuest::get_CurrentArea();
        if (dx < -FlickDistance) {
            // The area is tested before the call because MoveArea plays its sound at once, whether
            // or not the move is accepted. A flick towards a closed area thus stays silent.
            if (HasNextArea(area + 1)) MoveArea(area + 1);
        } else if (dx > FlickDistance) {
            if (area - 1 >= 1) MoveArea(area - 1);
        }
    }
    mousePosition = Vector3{};
    mousePositionOrigin = Vector3{};
    flickStartTime = 0.0f;
}

// Slides the strip to another area. The shared area, quests and stage change immediately, whereas
// the selected quest, the arrows and the leader's destination follow in RefreshDisplay when the
// slide ends. Code that needs the finished state goes into onDone.
void QuestStageSelectView::MoveArea(int32_t target, System::Action* onDone) {
    Widgets::PlaySe(Common::SeEvent::StageCursor);
    const int32_t from = CurrentMainQuest::get_CurrentArea();
    // Moving back needs only an area above 0, since areas already passed are open. Moving forward
    // also needs HasNextArea to agree.
    const bool accepted = target != from && target <= maxAreaNo &&
                          ((target < from && target > 0) || (target > from && HasNextArea(target)));
    const int32_t to = accepted ? target : from;
    if (characterMenuController) {
        // Off to the side of travel while the strip slides.
        characterMenuController->OnMoveStopped = nullptr;
        Transform* leader = characterMenuController->get_transform();
        const Vector3 at = leader->get_position();
        MorvaEngine::Camera* main = MorvaEngine::Camera::get_main();
        const float size = managed::IsAlive(main) ? main->get_orthographicSize() : 1.0f;
        const float sign = target > from ? 1.0f : target < from ? -1.0f : 0.0f;
        // The sideways place is twice the camera's orthographic size from the world's centre, to
        // the right when moving to a higher area and to the left when moving to a lower one.
        // Position and destination are set alike, so the leader is not left with a walk back to
        // its old platform.
        const Vector3 aside{sign * size * 2.0f, at.y, at.z};
        leader->set_position(aside);
        characterMenuController->PositionDestination = aside;
    }
    prevAreaNo = from;
    CurrentMainQuest::set_CurrentArea(to);
    currentQuests = FindQuestsByArea(to);
    // Going forward enters the new area at its first stage, going back enters at its last. A
    // caller who wants another stage has to select it in onDone, after this has been set.
    CurrentMainQuest::set_CurrentStage(from < to ? 1 : currentQuests->get_Count());
    // Without a panel there is nothing to slide, so the closing steps run at once, in the same
    // order as after the tween.
    if (!mapPanelContainer) {
        RefreshDisplay();
        if (onDone != nullptr) onDone->Invoke();
        return;
    }
    Vector3 end = mapPanelContainer->get_transform()->get_localPosition();
    end.x = float(availableWidth * (1 - to));
    TweenPosition* slide = TweenPosition::Begin(mapPanelContainer.Get(), 0.3f, end);
    QuestStageSelectView* self = this;
    EventDelegate::Set(slide->onFinished, managed::NewDelegate<EventDelegate::Callback>([self, onDone] {
                           if (!managed::IsAlive(self)) return;
                           // The display is refreshed before onDone runs. RefreshDisplay sets
                           // currentQuest, and PlatformHasBeenClicked, which callers pass in
                           // onDone, reads it to find where the leader's walk begins.
                           self->RefreshDisplay();
                           if (onDone != nullptr) onDone->Invoke();
                       }));
}

// Brings the screen in line with the area and stage that MoveArea stored. The finished tween is
// removed from the panel, and the leader, which was set aside for the slide, is sent to the
// selected stage's platform.
void QuestStageSelectView::RefreshDisplay() {
    if (mapPanelContainer)
        if (auto* tween = mapPanelContainer->GetComponent<TweenPosition>()) MorvaEngine::Object::Destroy(tween);
    QuestList* area = currentQuests.Get();
    const int32_t stage = CurrentMainQuest::get_CurrentStage();
    // An empty area makes the stage 0, which fails this test and leaves no quest selected instead
    // of reading outside the list.
    currentQuest = area != nullptr && stage >= 1 && stage <= area->get_Count() ? area->get_Item(stage - 1) : nullptr;
    if (characterMenuController) {
        characterMenuController->OnMoveStopped = nullptr;
        characterMenuController->PositionDestination =
            GetPlatformPosition(GetSelectAllPlatformNumber(CurrentMainQuest::get_CurrentArea(), stage) - 1);
    }
    if (progressMapView)
        progressMapView->UpdateProgressMap(maxAreaNo, openedAreaNo, CurrentMainQuest::get_CurrentArea());
    SetDifficultySprites();
    UpdateArrows(CurrentMainQuest::get_CurrentArea() > 1);
}

// --- F. Difficulty ---

void QuestStageSelectView::SetDifficultySprites() {
    // Any level other than hard or nightmare is drawn as normal, including a stored number that
    // matches none of them.
    const Level current = Level(CurrentMainQuest::get_CurrentDifficulty());
    const char* button = current == Level::Hard        ? "bt_modeswitch_hard"
                         : current == Level::Nightmare ? "bt_modeswitch_veryhard"
                                                       : "bt_modeswitch_normal";
    const char* label = current == Level::Hard        ? "ui_quest_difficulty_hard"
                        : current == Level::Nightmare ? "ui_quest_difficulty_veryhard"
                                                      : "ui_quest_difficulty_normal";
    // Normal reaches only hard; hard and nightmare reach either other one.
    bool reachable = false;
    switch (current) {
        case Level::Hard:
            reachable = Playable(playableDifficulty.Get(), Level::Nightmare) ||
                        Playable(playableDifficulty.Get(), Level::Normal);
            break;
        case Level::Nightmare:
            reachable =
                Playable(playableDifficulty.Get(), Level::Normal) || Playable(playableDifficulty.Get(), Level::Hard);
            break;
        default:
            reachable = Playable(playableDifficulty.Get(), Level::Hard);
            break;
    }
    if (difficultyChangeButtonSprite) difficultyChangeButtonSprite->set_spriteName(String::New(button));
    if (difficultyNameLabel) difficultyNameLabel->set_text(I18n::GetMessage(label));
    if (difficultyIconSprite) {
        difficultyIconSprite->set_spriteName(reachable ? MORVA_LITERAL("ico_change") : MORVA_LITERAL("ico_lock_s"));
        // The shift of 12 is added to the place remembered at the start, not to the icon's present
        // one. Repeated calls therefore do not push the icon further to the right.
        difficultyIconSprite->get_transform()->set_localPosition(
            reachable ? Vector3{difficultyIconPos.x + 12.0f, difficultyIconPos.y, 0.0f} : difficultyIconPos);
        difficultyIconSprite->MakePixelPerfect();
    }
}

void QuestStageSelectView::OnDifficultyChangeToggleButtonClick() {
    const Level current = Level(CurrentMainQuest::get_CurrentDifficulty());
    const Level next = NextDifficulty(current, playableDifficulty.Get());
    // With nowhere to go, a popup explains what has to be done first. At normal it names normal
    // and hard, at hard it names hard and nightmare; at nightmare both names are empty.
    if (next == current) {
        auto* names = managed::New<Texts>();
        const char* now = current == Level::Normal ? "ui_quest_difficulty_normal"
                          : current == Level::Hard ? "ui_quest_difficulty_hard"
                                                   : nullptr;
        const char* then = current == Level::Normal ? "ui_quest_difficulty_hard"
                           : current == Level::Hard ? "ui_quest_difficulty_veryhard"
                                                    : nullptr;
        names->set_Item(MORVA_LITERAL("now"), now != nullptr ? I18n::GetMessage(now) : String::Empty());
        names->set_Item(MORVA_LITERAL("next"), then != nullptr ? I18n::GetMessage(then) : String::Empty());
        OpenClosePopup(I18n::GetMessage("ui_quest_difficulty_open_condition"),
                       I18n::GetMessage("ui_quest_difficulty_open_condition_message", names));
        return;
    }
    const int32_t section = CurrentMainQuest::get_CurrentSection();
    const QuestPosition last =
        QuestPosition::Parse(Common::PlayerPrefsManager::GetQuestLastPosition(section, int32_t(next)), section);
    // The scene is loaded afresh for the new difficulty. The shared position already points at the
    // place saved for it, and main_difficulty travels in the parameter so that Initialize picks
    // the same difficulty and reads the same position again.
    CurrentMainQuest::set_CurrentArea(last.area);
    CurrentMainQuest::set_CurrentStage(last.stage);
    CurrentMainQuest::set_CurrentDifficulty(int32_t(next));
    Model::SceneParameter* parameter = ParameterOf(Scenes::QuestStageSelect);
    parameter->Set<Level>("main_difficulty", next);
    Store(Scenes::QuestStageSelect, parameter);
    SceneManager::get_Instance()->ForceChangeScene(Scenes::QuestStageSelect);
}

// --- G. A platform tapped ---

Model::QuestStage* QuestStageSelectView::StageModelOf(MMainQuest* quest) {
    return quest != nullptr ? quest->GetStageQuestByLevel(Level(CurrentMainQuest::get_CurrentDifficulty())) : nullptr;
}

// Selects stage n of the current area, counting from 1, and opens it. A number outside the area is
// ignored. It is also called without a tap, by OpenNextStage, so it depends on currentQuests
// holding the right area by then.
void QuestStageSelectView::PlatformHasBeenClicked(int32_t n) {
    QuestList* area = currentQuests.Get();
    if (area == nullptr || n < 1 || n > area->get_Count()) return;
    // The old place has to be worked out before currentQuest is replaced, as the leader walks from
    // there. If the old quest is not in this area's list, IndexOf gives -1 and the position
    // becomes 0.
    const int32_t position = currentQuest.Get() != nullptr ? area->IndexOf(currentQuest.Get()) + 1 : 0;
    const int32_t oldIndex = GetSelectAllPlatformNumber(CurrentMainQuest::get_CurrentArea(), position);
    currentQuest = area->get_Item(n - 1);
    const int32_t newIndex = GetSelectAllPlatformNumber(CurrentMainQuest::get_CurrentArea(), n);
    Model::QuestStage* stage = StageModelOf(currentQuest.Get());
    if (stage == nullptr) return;
    mission_first = stage->get_StageMission1();
    mission_second = stage->get_StageMission2();
    mission_third = stage->get_StageMission3();
    CurrentMainQuest::set_CurrentStage(n);
    // Saved for the current difficulty, so the next visit to this section opens the map on this
    // stage.
    Common::PlayerPrefsManager::SetQuestLastPositions(CurrentMainQuest::get_CurrentSection(),
                                                      CurrentMainQuest::get_CurrentArea(), n,
                                                      CurrentMainQuest::get_CurrentDifficulty());
    Model::Orvels::MQuestStage* row = nullptr;
    // The stage type sits in the table row, so the row is looked up by the stage's id. If there is
    // none, the type is derived from a null text.
    for (int32_t i = 0; allQuestStages.Get() != nullptr && i < allQuestStages->get_Count(); ++i)
        if (allQuestStages->get_Item(i)->get_Id() == stage->get_Id()) row = allQuestStages->get_Item(i);
    const StageType kind = Model::Orvels::QuestStageType::GetStageType(row != nullptr ? row->get_StageType() : nullptr);
    // These are copied into locals so that the popup's button below acts on the stage that was
    // tapped, even if the view's selection has changed by the time it is pressed.
    AllQuestStateResponse* state = questState.Get();
    MMainQuest* quest = currentQuest.Get();
    QuestStageSelectCommand* questCommand = command.Get();
    if (kind != StageType::OnlyTheater) {
        if (questCommand != nullptr)
            questCommand->GotoQuestDetail(state, quest, stage, mission_first.Get(), mission_second.Get(),
                                          mission_third.Get());
    } else {
        // A stage with nothing but theater asks for confirmation only when it has been cleared
        // before. The first time it starts directly.
        const bool cleared = newIndex >= 1 && newIndex <= allPlatforms->get_Count() &&
                             allPlatforms->get_Item(newIndex - 1)->get_IsClear();
        if (cleared) {
            auto* cancel = managed::New<Common::PopupButton>(
                I18n::GetMessage("ui_cancel"),
                managed::NewDelegate<System::Action>([] { Common::CommonPopup::get_Instance()->Close(); }),
                Common::ButtonSoundType::No);
            auto* ok = managed::New<Common::PopupButton>(
                I18n::GetMessage("ui_ok"), managed::NewDelegate<System::Action>([questCommand, state, quest, stage] {
                    Common::CommonPopup::get_Instance()->Close();
                    if (questCommand != nullptr) questCommand->GotoTheaterOnlyQuest(state, quest, stage);
                }),
                Common::ButtonSoundType::Yes);
            Common::CommonPopup::get_Instance()->Open(I18n::GetMessage("ui_confirm_title"),
                                                      I18n::GetMessage("ui_quest_select_confirm_play_only_theater"),
                                                      cancel, ok, false, false);
        } else if (questCommand != nullptr) {
            questCommand->GotoTheaterOnlyQuest(state, quest, stage);
        }
    }
    QuestStageSelectView* self = this;
    // The marker and the walk are put off by two frames, so they run after the change of screen
    // has been requested. The marker takes an index from 0, hence the minus one, while
    // MoveCharacter counts platforms from 1.
    MorvaOps::MorvaAsync::InvokeAfterFrame::Call(managed::NewDelegate<System::Action>([self, oldIndex, newIndex] {
                                                     if (!managed::IsAlive(self)) return;
                                                     self->SetSelectedStageEffect(newIndex - 1);
                                                     self->MoveCharacter(oldIndex, newIndex);
                                                 }),
                                                 2);
}

// --- H. The leader ---

Model::Orvels::StageType QuestStageSelectView::KindOf(QuestStageSelectPlatform* platform) {
    // Without a platform the answer is a type that none of the special cases below match, so the
    // ordinary offsets apply.
    return platform != nullptr ? platform->get_StageType() : StageType::MixBossSmall;
}

// Gives the world position at which the leader stands on a platform. The index counts from 0 and
// is clamped to the list, so -1 means the first platform; with no platforms at all the result is
// the origin.
Vector3 QuestStageSelectView::GetPlatformPosition(int32_t index) {
    const int32_t count = allPlatforms.Get() != nullptr ? allPlatforms->get_Count() : 0;
    if (count == 0) return Vector3{};
    QuestStageSelectPlatform* platform = allPlatforms->get_Item(std::clamp(index, 0, count - 1));
    Vector3 at = platform->get_transform()->get_position();
    // Platforms are seen by the UI camera and the leader by another one. Going through screen
    // coordinates finds the point that lies over the platform in the leader's camera; if either
    // camera is missing, the platform's own position is used.
    if (cameraUI && cameraCharacter) at = cameraCharacter->ScreenToWorldPoint(cameraUI->WorldToScreenPoint(at));
    const StageType kind = KindOf(platform);
    // The lift depends on the kind of platform. Note the axes: CharacterPosDiffX and its two
    // variants are added to y, while CharacterPosDiffY is added to x.
    const float up = kind == StageType::OnlyTheater                                    ? CharacterPosDiffXTheater
                     : kind == StageType::OnlyAction || kind == StageType::SecretStory ? CharacterPosDiffXAction
                                                                                       : CharacterPosDiffX;
    return Vector3{at.x + CharacterPosDiffY, at.y + up, at.z};
}

// Unlike the leader's position, this needs no conversion between cameras, since the effect is
// placed directly from the platform's world position. The offsets here are subtracted, not added,
// and the index is clamped in the same way.
void QuestStageSelectView::SetSelectedStageEffect(int32_t index) {
    const int32_t count = allPlatforms.Get() != nullptr ? allPlatforms->get_Count() : 0;
    if (count == 0 || !selectedStageEffect) return;
    QuestStageSelectPlatform* platform = allPlatforms->get_Item(std::clamp(index, 0, count - 1));
    const StageType kind = KindOf(platform);
    const Vector3 diff = kind == StageType::OnlyTheater ? StageSelectEffectDiffTheater
                         : kind == StageType::OnlyAction || kind == StageType::SecretStory ? StageSelectEffectDiffAction
                                                                                           : StageSelectEffectDiff;
    const Vector3 at = platform->get_transform()->get_position();
    selectedStageEffect->get_transform()->set_position(Vector3{at.x - diff.x, at.y - diff.y, at.z - diff.z});
    selectedStageEffect->Play();
}

// Called from the bundle's answer or from the map building, whichever comes last. The pending
// leader is cleared before the model is made, so a later call does not place it twice. The voice
// banks read ahead are let go only after the model exists.
void QuestStageSelectView::PlaceLeaderOnMap() {
    Model::CharacterModel* leader = pendingLeader.Get();
    pendingLeader = nullptr;
    if (leader != nullptr) InstantiateCharacter(leader);
    ReleaseVoiceBanksAhead();
}

// Any earlier request is let go first, so the field holds the banks of one request at a time.
void QuestStageSelectView::ReadLeaderVoiceBanksAhead(Model::CharacterModel* leader) {
    ReleaseVoiceBanksAhead();
    auto* characters = managed::New<System::Collections::Generic::List<Model::CharacterModel*>>();
    characters->Add(leader);
    voiceBanksAhead = Common::CharacterMenuController::ReadVoiceBanksAhead(characters);
}

// Clears the field before cancelling, which makes further calls do nothing. Several paths end
// here: the leader placed, no leader, a failed bundle and the view's destruction.
void QuestStageSelectView::ReleaseVoiceBanksAhead() {
    System::Collections::Generic::List<String*>* banks = voiceBanksAhead.Get();
    if (banks == nullptr) return;
    voiceBanksAhead = nullptr;
    Common::SoundManager::get_Instance()->CancelBanksAheadNotLoaded(banks);
}

// Covers leaving the screen while the leader is still loading, when the banks would otherwise stay
// requested.
void QuestStageSelectView::OnDestroy() { ReleaseVoiceBanksAhead(); }

void QuestStageSelectView::InstantiateCharacter(Model::CharacterModel* character) {
    GameObject* model = Common::CharacterMesh::InstantiateCharacter(characterContainer.Get(), character, true, true);
    if (model != nullptr) {
        characterInstance = model;
        model->get_transform()->set_localScale(Vector3{CharacterScale, CharacterScale, CharacterScale});
        characterMenuController = model->GetComponent<Common::CharacterMenuController>();
        // Counts from 1 across the section; both uses below subtract 1 for the platform's index.
        const int32_t index =
            GetSelectAllPlatformNumber(CurrentMainQuest::get_CurrentArea(), CurrentMainQuest::get_CurrentStage());
        if (characterMenuController) {
            characterMenuController->set_CharacterModel(character);
            characterMenuController->OnMoveStopped = nullptr;
            const Vector3 at = GetPlatformPosition(index - 1);
            characterMenuController->get_transform()->set_position(at);
            // The destination equals the starting place, so the leader appears on its platform
            // without walking there.
            characterMenuController->PositionDestination = at;
        }
        SetSelectedStageEffect(index - 1);
        StartCoroutine(ShowLeaderOnceDrawn());
    }
    // Reported even when no model could be made, because the loading would otherwise wait for this
    // step without end.
    End("InstantiateCharacter");
}

// The model's first draw would build the driver's code for its materials in the frame its bundle's answer made it,
// beside that frame's own work (50-60 ms of code on a software rasteriser whose shader cache is empty, where the map
// has already faded in): the model waits hidden a frame, in which the warm-up draws it off-screen after the present,
// and shows once those draws are made. A device that draws nothing off-screen shows it at once.
managed::Enumerator QuestStageSelectView::ShowLeaderOnceDrawn() {
    managed::Ref<GameObject> model = characterInstance.Get();
    if (!MorvaEngine::SystemInfo::get_supportsRenderTextures() || !model) co_return;
    // Only renderers that are enabled now are switched off and remembered. Those the model keeps
    // disabled are left out and are not turned on by mistake at the end.
    auto* hidden = managed::New<System::Collections::Generic::List<MorvaEngine::Renderer*>>();
    for (MorvaEngine::Renderer* renderer : *model->GetComponentsInChildren<MorvaEngine::Renderer>(true)) {
        if (renderer == nullptr || !renderer->get_enabled()) continue;
        renderer->set_enabled(false);
        hidden->Add(renderer);
    }
    co_yield nullptr;
    int64_t mark = 0;
    // The model may have been destroyed during the frame's wait, so it is checked again. The mark
    // is set only when there was something to warm up, and the loop below waits until the draws up
    // to it have been made.
    if (model) {
        Games::Common::BackgroundWarmUps background;
        if (Games::Common::WarmUpUnseenRenderersOf(model.Get()) > 0) mark = background.Mark();
    }
    while (!Games::Common::WarmUpDrawsMade(mark)) co_yield nullptr;
    for (int32_t i = 0, n = hidden->get_Count(); i < n; ++i)
        if (MorvaEngine::Renderer* renderer = hidden->get_Item(i); managed::IsAlive(renderer))
            renderer->set_enabled(true);
}

// Walks the leader one platform at a time, so it follows the path instead of cutting across. From
// 2 to 5 it heads for platform 3, and each stop starts the next leg with from raised by one until
// 5 is reached. Equal numbers or a missing leader do nothing.
void QuestStageSelectView::MoveCharacter(int32_t from, int32_t to) {
    const int32_t step = to > from ? 1 : to < from ? -1 : 0;
    if (step == 0 || !characterMenuController) return;
    characterMenuController->PositionDestination = GetPlatformPosition(from + step - 1);
    QuestStageSelectView* self = this;
    characterMenuController->OnMoveStopped = managed::NewDelegate<System::Action>([self, from, step, to] {
        if (!managed::IsAlive(self) || !self->characterMenuController) return;
        // Cleared before the next leg starts, because that call installs its own handler, which
        // clearing afterwards would wipe out.
        self->characterMenuController->OnMoveStopped = nullptr;
        if (from + step != to) self->MoveCharacter(from + step, to);
    });
}

// Places the leader without a walk; the number counts from 1 across the section. Setting the
// destination as well keeps an older one from pulling it away again.
void QuestStageSelectView::MoveCharacterToPlatform(int32_t number) {
    if (!characterMenuController) return;
    const Vector3 at = GetPlatformPosition(number - 1);
    characterMenuController->get_transform()->set_position(at);
    characterMenuController->PositionDestination = at;
}

// The id of the stage behind the selected quest at the current difficulty, with 0 for no quest or
// an unknown difficulty.
int32_t QuestStageSelectView::GetQuestId() {
    MMainQuest* quest = currentQuest.Get();
    if (quest == nullptr) return 0;
    switch (Level(CurrentMainQuest::get_CurrentDifficulty())) {
        case Level::Normal:
            return quest->get_MQuestStageIdNormal();
        case Level::Hard:
            return quest->get_MQuestStageIdHard();
        case Level::Nightmare:
            return quest->get_MQuestStageIdNightmare();
    }
    return 0;
}

// Ends the three steps that wait for the quest state and the leader, so the loading can finish and
// the popup can be seen.
void QuestStageSelectView::TeamError(String* code) {
    End("InstantiateCharacter");
    End("TeamInitialize");
    End("OtherInitialize");
    OpenClosePopup(MORVA_LITERAL("Cannot Get Teams"),
                   String::Concat(MORVA_LITERAL("ErrorCode: "), code != nullptr ? code : String::Empty()));
}

managed::Enumerator QuestStageSelectView::ForceDestroy(GameObject* target, float delay) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(delay);
    // The object may have been destroyed by other code during the delay.
    if (managed::IsAlive(target)) MorvaEngine::Object::Destroy(target);
}

// --- I. After set-up ---

void QuestStageSelectView::CompletedAction() {
    Model::PlayerModel* player = Common::User::get_Player();
    if (viewModel.Get() != nullptr)
        viewModel->PresentCount->set_Value(player != nullptr ? player->get_PresentCount() : 0);
    // Without the quest state there is no map to open a stage on or select one of.
    if (!questStateArrived) return;
    // The second test catches a stage unlocked in another section, for which IsNewQuestOpen is
    // false. An unlock comes before a next stage; OpenNextStage follows on from it.
    if (IsNewQuestOpen || newQuestOpenSection > 0) {
        NewStageOpenDirection();
    } else if (!IsEmpty(nextStage.Get())) {
        OpenNextStage();
    }
}

void QuestStageSelectView::NewStageOpenDirection() {
    // Taps stay blocked for the whole sequence. OpenNextStage lifts the block at its end, and so
    // does the way to the world map.
    set_DisableTap(true);
    QuestList* area = currentQuests.Get();
    // The boss effect belongs to the end of an area: it plays only if the current stage is the
    // area's last and one of its blocks has a boss. In the other cases the unlock starts right
    // away.
    const bool lastOfArea =
        area != nullptr && area->get_Count() > 0 &&
        CurrentMainQuest::get_CurrentStage() == area->get_Item(area->get_Count() - 1)->get_StageNumber();
    if (!lastOfArea) return OpenStage();
    Model::QuestStage* stage = StageModelOf(currentQuest.Get());
    Model::Orvels::MBoss* boss = nullptr;
    if (stage != nullptr && stage->get_Blocks() != nullptr) {
        for (int32_t i = 0; i < stage->get_Blocks()->get_Count(); ++i) {
            Model::Orvels::MQuestBlock* block = stage->get_Blocks()->get_Item(i);
            auto* bosses = block != nullptr ? block->GetAllSpawnedBosses() : nullptr;
            // Later blocks overwrite earlier ones, so the boss named in the effect is the last one
            // of the last block that has any.
            if (bosses != nullptr && bosses->get_Count() > 0) boss = bosses->get_Item(bosses->get_Count() - 1);
        }
    }
    if (boss == nullptr || !bossStageClearEffect) return OpenStage();
    QuestStageSelectView* self = this;
    auto* effect = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(bossStageClearEffect.Get()));
    if (effect == nullptr) return OpenStage();
    effect->get_transform()->set_parent(effectContainer.Get());
    effect->get_transform()->set_localPosition(Vector3{});
    effect->get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    effect->SetActive(true);
    if (UILabel* label = effect->GetComponentInChildren<UILabel>())
        label->set_text(String::Concat(I18n::GetMessage(boss->get_Name(), nullptr), String::New(" 撃破")));
    Widgets::PlaySe(Common::SeEvent::FifthStoryRelease);
    Common::AnimatorFinishedEventBridge* bridge = effect->GetComponentInChildren<Common::AnimatorFinishedEventBridge>();
    if (bridge == nullptr) bridge = effect->AddComponent<Common::AnimatorFinishedEventBridge>();
    // The unlock goes on from the end of the effect's animation. The bridge is added if the prefab
    // has none, since without its signal the sequence would stop here with taps still blocked.
    bridge->Initialize(managed::NewDelegate<System::Action>([self] {
        if (managed::IsAlive(self)) self->OpenStage();
    }));
    MorvaOps::MorvaAsync::InvokeAfterDelay::Call(
        managed::NewDelegate<System::Action>([self] {
            if (!managed::IsAlive(self) || !self->bossStageClearFlashEffect) return;
            auto* flash =
                managed::As<GameObject*>(MorvaEngine::Object::Instantiate(self->bossStageClearFlashEffect.Get()));
            if (flash == nullptr) return;
            flash->get_transform()->set_parent(self->effectContainer.Get());
            // The screen's width in units where its height is 640. At 1920 by 1080 that is about
            // 1138, which puts the flash at about -399, or 170 in from the left edge.
            const float width =
                float(MorvaEngine::Screen::get_width()) * (640.0f / float(MorvaEngine::Screen::get_height()));
            flash->get_transform()->set_localPosition(Vector3{width * -0.5f + 170.0f, 180.0f, 0.0f});
            flash->get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
            flash->SetActive(true);
            Widgets::PlaySe(Common::SeEvent::LightArrow);
        }),
        0.3f);
}

// Unlocks the new stage on this map, or passes it to the world map when it belongs to another
// section. On this map the chain is road, platform, then OpenNextStage, each started by the
// callback of the one before.
void QuestStageSelectView::OpenStage() {
    if (IsNewQuestOpen || newQuestOpenSection < 1) {
        const int32_t k = GetSelectAllPlatformNumber(newQuestOpenArea, newQuestOpenStage) - 1;
        // If the stage has no platform here, the unlock is skipped, but the chain still continues
        // so that taps are allowed again.
        if (k < 0 || k >= allPlatforms->get_Count()) return OpenNextStage();
        QuestStageSelectPlatform* platform = allPlatforms->get_Item(k);
        platform->DisableAllEffects();
        QuestStageSelectView* self = this;
        auto* next = managed::NewDelegate<System::Action>([self] {
            if (managed::IsAlive(self)) self->OpenNextStage();
        });
        // The first platform has no road leading to it and opens directly. For any other, road k -
        // 1 is drawn first: index 5 waits for the road between platforms 4 and 5.
        if (k == 0 || k - 1 >= allRoads->get_Count()) {
            platform->StageOpen(next);
        } else {
            allRoads->get_Item(k - 1)->SetLineActive(managed::NewDelegate<System::Action>([platform, next] {
                if (managed::IsAlive(platform)) platform->StageOpen(next);
            }));
        }
        return;
    }
    // The new stage is in another section: the world map plays its unlock.
    Model::SceneParameter* parameter = ParameterOf(Scenes::QuestWorldMapPopup);
    // Stored before the call below, which fetches the same scene's parameter and adds the quest
    // state, quest and difficulty to it.
    parameter->Set<int32_t>("new_section_id", newQuestOpenSection);
    Store(Scenes::QuestWorldMapPopup, parameter);
    OnWorldMapSelectButtonClicked();
}

// The last link of the sequence after loading. Without a next stage it just allows taps again;
// otherwise it selects that stage, sliding to its area first if needed. Initialize has already
// dropped texts that do not read, so the position is valid here.
void QuestStageSelectView::OpenNextStage() {
    if (IsEmpty(nextStage.Get())) {
        set_DisableTap(false);
        return;
    }
    const QuestPosition next = QuestPosition::Parse(nextStage.Get(), CurrentMainQuest::get_CurrentSection());
    CurrentMainQuest::set_CurrentStage(next.stage);
    QuestStageSelectView* self = this;
    // Kept in a local because MoveArea overwrites the shared stage with the first or last of the
    // area it enters. The callback then selects the wanted stage by this number.
    const int32_t stage = next.stage;
    if (next.area == CurrentMainQuest::get_CurrentArea()) {
        PlatformHasBeenClicked(stage);
        set_DisableTap(false);
        return;
    }
    MoveArea(next.area, managed::NewDelegate<System::Action>([self, stage] {
                 if (!managed::IsAlive(self)) return;
                 self->PlatformHasBeenClicked(stage);
                 self->set_DisableTap(false);
             }));
}

// --- J. Other buttons ---

void QuestStageSelectView::OnWorldMapSelectButtonClicked() {
    // The popup gets the state, quest and difficulty through its own parameter, refreshed on each
    // opening.
    Model::SceneParameter* parameter = ParameterOf(Scenes::QuestWorldMapPopup);
    parameter->Set<AllQuestStateResponse*>("quest_state", questState.Get());
    parameter->Set<MMainQuest*>("current_quest", currentQuest.Get());
    parameter->Set<Level>("main_difficulty", Level(CurrentMainQuest::get_CurrentDifficulty()));
    Store(Scenes::QuestWorldMapPopup, parameter);
    SceneManager::get_Instance()->NextScene(Scenes::QuestWorldMapPopup, nullptr, nullptr, true);
    // Needed when OpenStage comes this way, since NewStageOpenDirection has blocked taps by then.
    // After an ordinary press it changes nothing.
    set_DisableTap(false);
}

void QuestStageSelectView::OnEventQuestSelectButtonClicked() {
    SceneManager::get_Instance()->NextScene(Scenes::EventQuestSelect, nullptr, nullptr, true);
}
void QuestStageSelectView::OnClickTeamEdit() {
    SceneManager::get_Instance()->NextScene(Scenes::TeamEdit, nullptr, nullptr, true);
}
void QuestStageSelectView::OnClickGacha() {
    SceneManager::get_Instance()->NextScene(Scenes::Shop, nullptr, nullptr, true);
}

void QuestStageSelectView::SetPresentBoxBadge(int32_t count) {
    if (!presentBoxBadge) return;
    GameObject* badge = presentBoxBadge->get_gameObject();
    Transform* countLabel = presentBoxBadge->get_transform()->Find(MORVA_LITERAL("Count"));
    UILabel* label = countLabel != nullptr ? countLabel->get_gameObject()->GetComponent<UILabel>() : nullptr;
    // Nothing to collect hides both the badge and its count. The label is optional throughout:
    // without it the badge is still shown and sized.
    if (count <= 0) {
        badge->SetActive(false);
        if (label != nullptr) label->get_gameObject()->SetActive(false);
        return;
    }
    badge->SetActive(true);
    if (label != nullptr) label->get_gameObject()->SetActive(true);
    // One, two or three places ("99+": more than the badge counts), the badge growing to the left from its right edge
    // with its count at its middle.
    const int32_t places = count <= 9 ? 1 : count <= 99 ? 2 : 3;
    const float width = places == 1 ? 40.0f : places == 2 ? 48.0f : 56.0f;
    const Vector3 at = presentBoxBadge->get_transform()->get_localPosition();
    // Setting the rectangle moves the widget; the badge keeps its place.
    presentBoxBadge->SetRect(at.x, at.y, width, 40.0f);
    presentBoxBadge->get_transform()->set_localPosition(at);
    if (label == nullptr) return;
    label->set_width(int32_t(width));
    // Half the width to the left of the right edge is the badge's middle: -20 for one digit, -24
    // for two and -28 for "99+".
    label->get_transform()->set_localPosition(Vector3{-width / 2, 0.0f, 0.0f});
    label->set_text(places == 3 ? MORVA_LITERAL("99+") : String::New(std::to_string(count)));
}

// --- QuestStageSelectScene ---

// The world map popup opens from here: with its prefab loaded with the level, the warm-up draws its memory
// picture and widgets, which would otherwise build their driver code in the popup's opening frame. Nothing shows the
// popup's meshes with the level, so theirs is built on the driver's warm-up thread where the device has one (its
// memory picture's shader about 33 ms of the level's frame on a device whose shader cache is empty); the level's own
// warm-up then finds them drawn.
void QuestStageSelectScene::LoadBeforeWarmUp() {
    SceneManager::LoadPopupScenePrefab(Scenes::QuestWorldMapPopup);
    // A named local, so that it is still there while the warm-up on the next line runs.
    Games::Common::BackgroundWarmUps background;
    Games::Common::WarmUpUnseenRenderers();
}

// The whole set-up is registered as one task. It stays open after Initialize returns and is closed
// by LoadEndCallback once the last step has been reported.
void QuestStageSelectScene::RegisteringTaskPhase() {
    QuestStageSelectScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void QuestStageSelectScene::Initialize() {
    viewModel = managed::New<QuestStageSelectViewModel>();
    command = managed::New<QuestStageSelectCommand>(viewModel.Get());
    auto* steps = managed::New<StringList>();
    for (const char* step :
         {"Initialize", "QuestStageSelectViewInitialize", "OtherInitialize", "TeamInitialize", "InstantiateCharacter"})
        steps->Add(String::New(step));
    // The list has to be complete before the view is initialized, because the view reports its
    // first step from within that call.
    loadingList = steps;
    QuestStageSelectScene* self = this;
    questStageSelectView->Initialize(viewModel.Get(), command.Get(),
                                     managed::NewDelegate<QuestStageSelectView::EndCallback>([self](String* name) {
                                         if (managed::IsAlive(self)) self->LoadEndCallback(name);
                                     }));
    RegisterCompletedAction(managed::NewDelegate<System::Action>([self] {
        if (!managed::IsAlive(self) || !self->questStageSelectView) return;
        // The view finishes its own start first; a requested event screen opens on top of that.
        self->questStageSelectView->CompletedAction();
        if (self->questStageSelectView->IsEventQuestOpen)
            SceneManager::get_Instance()->NextScene(Scenes::EventQuestSelect, nullptr, nullptr, true);
    }));
    viewModel->GetQuestAsync(
        managed::NewDelegate<QuestStageSelectViewModel::StateCallback>([self](AllQuestStateResponse* state) {
            if (managed::IsAlive(self)) self->QuestStateSuccess(state);
        }),
        managed::NewDelegate<QuestStageSelectViewModel::ErrorCallback>([self](String* code) {
            if (managed::IsAlive(self)) self->QuestStateError(code);
        }));
    // Reported last on purpose of order: even if the quest state arrives at once, this entry keeps
    // the list from running empty before everything above is registered.
    LoadEndCallback(MORVA_LITERAL("Initialize"));
}

// Strikes a finished step off the list and closes the task when none is left. Steps may arrive in
// any order, and a name that is no longer listed changes nothing. taskCompleted makes sure that a
// late report does not complete the task again.
void QuestStageSelectScene::LoadEndCallback(String* name) {
    StringList* steps = loadingList.Get();
    if (steps == nullptr || name == nullptr) return;
    steps->Remove(name);
    if (steps->get_Count() != 0 || taskCompleted) return;
    taskCompleted = true;
    CompleteTask();
}

// Shares the quest state with the three screens that need it and then lets the view build its map.
// The playable difficulties and mission rates are worked out for every section, not just the
// current one, because the world map shows them all.
void QuestStageSelectScene::QuestStateSuccess(AllQuestStateResponse* state) {
    auto* playable = managed::New<System::Collections::Generic::Dictionary<int32_t, PlayableMap*>>();
    auto* rates = managed::New<System::Collections::Generic::Dictionary<int32_t, RateMap*>>();
    Model::MainQuestCurrentStateResponse* main = state != nullptr ? state->mainQuestStateResponse : nullptr;
    managed::ForEach<Model::Orvels::MMainQuestSection*>(
        Model::Orvels::MMainQuestSection::LoadAll(String::Empty())->GetEnumerator(),
        [&](Model::Orvels::MMainQuestSection* section) {
            // A missing state passes null progress on, so the maps are still filled with one entry
            // for each section.
            PlayableMap* map =
                command->GetPlayableDifficulty(main != nullptr ? main->get_Progresses() : nullptr, section->get_Id());
            playable->set_Item(section->get_Id(), map);
            rates->set_Item(section->get_Id(),
                            command->GetPlayableDifficultyMissionCompleteRate(main, section->get_Id(), map));
            return true;
        });
    for (Scenes scene : {Scenes::QuestStageSelect, Scenes::EventQuestSelect, Scenes::QuestWorldMapPopup}) {
        Model::SceneParameter* parameter = ParameterOf(scene);
        parameter->Set<AllQuestStateResponse*>("quest_state", state);
        if (scene == Scenes::QuestWorldMapPopup) {
            parameter->Remove(MORVA_LITERAL("main_playable_difficulty_dict"));
            parameter->Set("main_playable_difficulty_dict", playable);
            parameter->Remove(MORVA_LITERAL("main_playable_difficulty_progress_dict"));
            parameter->Set("main_playable_difficulty_progress_dict", rates);
        }
        Store(scene, parameter);
    }
    // Comes after the parameters are stored, so the other screens' data is in place before the map
    // can be used.
    if (questStageSelectView) questStageSelectView->QuestStateSuccess(state);
}

// The view is not told about the failure, so the three steps it would have reported are ended
// here. Its questStateArrived stays false, and CompletedAction then stops after updating the
// present badge.
void QuestStageSelectScene::QuestStateError(String* code) {
    LoadEndCallback(MORVA_LITERAL("InstantiateCharacter"));
    LoadEndCallback(MORVA_LITERAL("TeamInitialize"));
    LoadEndCallback(MORVA_LITERAL("OtherInitialize"));
    auto* close = managed::New<Common::PopupButton>(
        I18n::GetMessage("ui_close"),
        managed::NewDelegate<System::Action>([] { Common::CommonPopup::get_Instance()->Close(); }),
        Common::ButtonSoundType::Default);
    Common::CommonPopup::get_Instance()->Open(
        MORVA_LITERAL("Cannot Get Quest"),
        String::Concat(MORVA_LITERAL("ErrorCode: "), code != nullptr ? code : String::Empty()), close, false);
}

// Makes the view's fields and methods known to the managed runtime by name. A member that is
// renamed in the class has to be renamed here too, or the build fails.
MORVA_BIND(QuestStageSelectView) {
    MORVA_FIELD(characterContainer);
    MORVA_FIELD(mapPanelContainer);
    MORVA_FIELD(platformsContainer);
    MORVA_FIELD(roadsContainer);
    MORVA_FIELD(leftAnchor);
    MORVA_FIELD(rightAnchor);
    MORVA_FIELD(leftArrow);
    MORVA_FIELD(rightArrow);
    MORVA_FIELD(leftArrowTween);
    MORVA_FIELD(rightArrowTween);
    MORVA_FIELD(cameraUI);
    MORVA_FIELD(cameraCharacter);
    MORVA_FIELD(title);
    MORVA_FIELD(difficultyIconSprite);
    MORVA_FIELD(difficultyChangeButtonSprite);
    MORVA_FIELD(difficultyNameLabel);
    MORVA_FIELD(teamEditDescriptionTexture);
    MORVA_FIELD(gachaDescriptionTexture);
    MORVA_FIELD(eventDescriptionTexture);
    MORVA_FIELD(eventGuerrillaDescriptionTexture);
    MORVA_FIELD(sectionDescriptionTexture);
    MORVA_FIELD(eventButtonContainer);
    MORVA_FIELD(eventButton);
    MORVA_FIELD(guerrillaButton);
    MORVA_FIELD(disableColliderObj);
    MORVA_FIELD(disableBgColliderObj);
    MORVA_FIELD(platformPrefab);
    MORVA_FIELD(roadPrefab);
    MORVA_FIELD(progressMapView);
    MORVA_FIELD(effectContainer);
    MORVA_FIELD(selectedStageEffect);
    MORVA_FIELD(bossStageClearEffect);
    MORVA_FIELD(bossStageClearFlashEffect);
    MORVA_FIELD(presentBoxBadge);
    MORVA_FIELD(allPlatforms);
    MORVA_FIELD(allRoads);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(characterInstance);
    MORVA_FIELD(characterMenuController);
    MORVA_FIELD(allMainQuests);
    MORVA_FIELD(allQuestStages);
    MORVA_FIELD(currentQuests);
    MORVA_FIELD(currentQuest);
    MORVA_FIELD(questState);
    MORVA_FIELD(nextStage);
    MORVA_FIELD(mission_first);
    MORVA_FIELD(mission_second);
    MORVA_FIELD(mission_third);
    MORVA_FIELD(mousePosition);
    MORVA_FIELD(mousePositionOrigin);
    MORVA_FIELD(flickStartTime);
    MORVA_FIELD(maxAreaNo);
    MORVA_FIELD(openedAreaNo);
    MORVA_FIELD(prevAreaNo);
    MORVA_FIELD(availableWidth);
    MORVA_FIELD(difficultyIconPos);
    MORVA_FIELD(leftArrowStartPos);
    MORVA_FIELD(rightArrowStartPos);
    MORVA_FIELD(newQuestOpenString);
    MORVA_FIELD(newQuestOpenSection);
    MORVA_FIELD(newQuestOpenArea);
    MORVA_FIELD(newQuestOpenStage);
    MORVA_FIELD(playableDifficulty);
    MORVA_FIELD(endCallback);
    MORVA_FIELD(IsNewQuestOpen);
    MORVA_FIELD(IsEventQuestOpen);
    // The parameter names are plain text, separated by commas in the order of the arguments. They
    // need not equal the C++ names: here model, questCommand and callback are listed as viewModel,
    // command and endCallback.
    MORVA_METHOD(Initialize).Params("viewModel, command, endCallback");
    MORVA_METHOD(QuestStateSuccess).Params("state");
    MORVA_METHOD(OnDestroy, managed::MethodAttr::Private);
    MORVA_METHOD(CompletedAction);
    MORVA_METHOD(LeftArrowPressed);
    MORVA_METHOD(RightArrowPressed);
    MORVA_METHOD(BackgroundPress);
    MORVA_METHOD(BackgroundRelease);
    MORVA_METHOD(OnDifficultyChangeToggleButtonClick);
    MORVA_METHOD(OnWorldMapSelectButtonClicked);
    MORVA_METHOD(OnEventQuestSelectButtonClicked);
    MORVA_METHOD(OnClickTeamEdit);
    MORVA_METHOD(OnClickGacha);
    MORVA_METHOD(PlatformHasBeenClicked).Params("stageNumber");
    MORVA_METHOD(GetSelectAllPlatformNumber).Params("area, stage");
    MORVA_METHOD(GetPlatformPosition).Params("index");
    MORVA_METHOD(FindQuestsByArea).Params("area");
    MORVA_METHOD(HasNextArea).Params("area");
    MORVA_METHOD(HasPrevArea).Params("area");
    MORVA_METHOD(RefreshDisplay);
    MORVA_METHOD(SetDifficultySprites);
    MORVA_METHOD(SetSelectedStageEffect).Params("index");
    MORVA_METHOD(MoveCharacter).Params("fromIndex, toIndex");
    MORVA_METHOD(MoveCharacterToPlatform).Params("number");
    MORVA_METHOD(OpenStage);
    MORVA_METHOD(OpenNextStage);
    MORVA_METHOD(NewStageOpenDirection);
    MORVA_METHOD(GetQuestId);
    MORVA_METHOD(TeamError).Params("code");
    MORVA_METHOD(ForceDestroy).Params("target, delay");
    MORVA_METHOD(SetPresentBoxBadge).Params("count");
    MORVA_PROPERTY(DisableTap);
}

MORVA_BIND(QuestStageSelectScene) {
    using namespace managed;
    // Used for the two set-up hooks below, which are registered as virtual, unlike the methods
    // after them.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(questStageSelectView);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(loadingList);
    MORVA_METHOD(LoadBeforeWarmUp, kProtectedVirtual);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(LoadEndCallback).Params("name");
    MORVA_METHOD(OnUpdate);
}

}  // namespace Vantor::Menus::QuestStageSelect
