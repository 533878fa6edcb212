/*
 * Fills the quest stage detail screen from the parameter another scene stored for it, and hands
 * the player's choice on to the preparation screen. The scene registers one set-up task and passes
 * its completion to the view as a callback. The view fills labels, stars and the enemy grid at
 * once, then starts loading the quest picture. A shared latch, setUpEnded, lets either the
 * picture's arrival or a timed wait end the set-up, whichever comes first. Texts live in the
 * labels themselves and are read back from there when the prepare button stores them for the next
 * scene.
 */
#include "game/menus/quest-stage-select/stage-detail/QuestStageDetail.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/TransitionUtils.h"
#include "game/common/TutorialManager.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/menus/quest-stage-select/event-select/EventQuestItemModel.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestStage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GcAllocator.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::QuestStageDetail {
namespace {
using Model::Orvels::MEnemy;
using QuestStageSelect::EventSelect::EventQuestItemModel;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

// Turns a message key into its localized text. A quest or event without a key gives an empty
// string, so the title and description are blanked and no lookup is made with null.
String* DetailText(String* key) { return key != nullptr ? Vantor::I18n::GetMessage(key, nullptr) : String::Empty(); }

// The result is never null: a missing label and a label without text both read as an empty string.
// The getters below and the parameters stored for the next scene rely on that.
String* LabelText(UILabel* label) {
    String* text = label != nullptr ? label->get_text() : nullptr;
    return text != nullptr ? text : String::Empty();
}

// A missing label is skipped and a null text becomes an empty one, so callers can pass optional
// widgets and optional values without checks of their own.
void SetLabelText(UILabel* label, String* text) {
    if (label != nullptr) label->set_text(text != nullptr ? text : String::Empty());
}

// Indexed by the cleared flag in SetStar, so the order matters: 0 is not cleared, 1 is cleared.
const char* const kMissionIcons[] = {"star_off", "star_on"};
}  // namespace

// --- EnemyComparer ---

bool EnemyComparer::Equals(MEnemy* const& a, MEnemy* const& b) {
    // Covers the same object and two nulls in one test; after it, one null can only mean a
    // difference.
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    // Two records count as the same enemy when resource and element match, even if their ids
    // differ. The grid therefore shows one thumbnail per look and element, not one per id.
    return String::Equals(a->get_ResourceId(), b->get_ResourceId()) &&
           a->get_CharacterElementType() == b->get_CharacterElementType();
}

// Hashes the resource alone, though Equals also compares the element. Equal enemies still get
// equal hashes, which is the rule to keep; two elements of one resource merely share a hash. Null
// enemies and null resources give 0.
int32_t EnemyComparer::GetHashCode(MEnemy* const& enemy) {
    String* resource = enemy != nullptr ? enemy->get_ResourceId() : nullptr;
    return resource != nullptr ? resource->GetHashCode() : 0;
}

// --- QuestStageDetailView ---

void QuestStageDetailView::Start() {
    if (textScrollview) textScrollview->ResetPosition();
}

// Orders by id, then by element. Returns -1, 0 or 1 through comparisons, not by subtracting, so
// distant values can't overflow. Both arguments must be non-null; DistinctEnemies drops nulls
// before sorting.
int32_t QuestStageDetailView::SortEnemies(MEnemy* a, MEnemy* b) {
    if (a->get_Id() != b->get_Id()) return a->get_Id() < b->get_Id() ? -1 : 1;
    const auto ea = static_cast<int32_t>(a->get_CharacterElementType());
    const auto eb = static_cast<int32_t>(b->get_CharacterElementType());
    if (ea != eb) return ea < eb ? -1 : 1;
    return 0;
}

// Gathers the enemies of all blocks into one list and reduces it through DistinctEnemies. A null
// stage, a null block list, a null block or a block without a list adds nothing, so the worst case
// is an empty list, never null. ShowEnemies depends on this because it reads the count unchecked.
QuestStageDetailView::EnemyList* QuestStageDetailView::StageEnemies(Model::QuestStage* stage) {
    auto* all = managed::New<EnemyList>();
    Model::QuestStage::BlockList* blocks = stage != nullptr ? stage->get_Blocks() : nullptr;
    for (int32_t b = 0; blocks != nullptr && b < blocks->get_Count(); ++b) {
        Model::Orvels::MQuestBlock* block = blocks->get_Item(b);
        if (EnemyList* spawned = block != nullptr ? block->GetAllSpawnedEnemies() : nullptr) all->AddRange(spawned);
    }
    return DistinctEnemies(all);
}

// Drops nulls and repeats first, then sorts what is left into a new list; the input list is not
// changed. With ids 7, 3 and 7, where both sevens match in resource and element, kept holds 7 and
// 3, the index order becomes 1, 0 and the result is 3, 7.
QuestStageDetailView::EnemyList* QuestStageDetailView::DistinctEnemies(EnemyList* enemies) {
    auto* comparer = managed::New<EnemyComparer>();
    // In memory the collector scans, as is the sort below (by position: a stable sort's scratch buffer is malloc'd).
    std::vector<MEnemy*, managed::GcAllocator<MEnemy*>> kept;
    for (int32_t i = 0; enemies != nullptr && i < enemies->get_Count(); ++i) {
        MEnemy* enemy = enemies->get_Item(i);
        if (enemy == nullptr) continue;
        // A linear search per enemy, so the cost grows with the square of the count. The first of
        // several equal enemies is the one kept: if ids 9 and 4 match in resource and element and
        // 9 comes first, 9 stays and is also the id it is sorted by.
        const bool seen =
            std::any_of(kept.begin(), kept.end(), [&](MEnemy* other) { return comparer->Equals(other, enemy); });
        if (!seen) kept.push_back(enemy);
    }
    // Sorts positions, not pointers. These are plain numbers, so this vector and the sort's
    // scratch memory need no scanning, while kept holds the enemies where the collector can see
    // them.
    std::vector<size_t> order(kept.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&kept](size_t a, size_t b) { return SortEnemies(kept[a], kept[b]) < 0; });
    auto* result = managed::New<EnemyList>();
    for (size_t i : order) result->Add(kept[i]);
    return result;
}

// Adds one thumbnail per enemy to the grid, in list order. The list itself must not be null,
// though it may be empty; without a grid nothing is created.
void QuestStageDetailView::ShowEnemies(EnemyList* enemies) {
    if (!gridEnemies) return;
    for (int32_t i = 0; i < enemies->get_Count(); ++i) {
        auto* thumbnail = Vantor::I18n::ResourcesLoad<MorvaEngine::GameObject>(MORVA_LITERAL(CommonThumbnailPrefabPath),
                                                                               gridEnemies->get_transform());
        if (thumbnail == nullptr) continue;  // the load has reported the missing prefab
        thumbnail->SetActive(true);
        if (auto* view = thumbnail->GetComponent<Vantor::Common::CommonThumbnailView>()) {
            view->Initialize(enemies->get_Item(i));
            view->CorrectDepth(25);
        }
        // Passing false keeps the thumbnail's local placement instead of its world placement; the
        // scale is then set to one, whatever the prefab carried.
        thumbnail->get_transform()->SetParent(gridEnemies->get_transform(), false);
        thumbnail->get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
    }
    // The grid is laid out only once all thumbnails are in it, and the scroll view is reset after
    // that, since its start position depends on the laid-out content. Contents that fit the panel
    // can't be dragged.
    gridEnemies->Reposition();
    if (enemiesScrollview) {
        enemiesScrollview->ResetPosition();
        enemiesScrollview->disableDragIfFits = true;
    }
}

// Reads the scene's parameter, fills the widgets and calls complete once the picture is there or
// the wait for it is over. Most values have a default, so an absent entry leaves an empty text or
// an unlit star and does not stop the set-up.
void QuestStageDetailView::Initialize(System::Action* complete) {
    // All three stars start unlit, because the list of cleared missions read further down may be
    // absent and would then leave them untouched.
    set_Mission1Complete(false);
    set_Mission2Complete(false);
    set_Mission3Complete(false);
    auto* tutorial = Managers::TutorialManager::get_Instance();
    // In the tutorial the arrow points at the prepare button, so its collider is switched on to
    // let it take the press.
    if (tutorial->get_IsTutorial() && questPrepareButton) {
        if (auto* collider = questPrepareButton->GetComponent<MorvaEngine::Collider>()) collider->set_enabled(true);
        tutorial->CreateDownRightArrow(questPrepareButton->get_transform(), 0.0f);
    }
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageDetail);
    currentQuest = parameter->Get<Model::Orvels::MMainQuest*>("current_quest", nullptr);
    currentEventQuest = parameter->Get<EventQuestItemModel*>("event_current_quest", nullptr);
    SetLabelText(progression.Get(), parameter->Get<String*>("progression", String::Empty()));
    set_Mission1Text(parameter->Get<String*>("mission1", String::Empty()));
    set_Mission2Text(parameter->Get<String*>("mission2", String::Empty()));
    set_Mission3Text(parameter->Get<String*>("mission3", String::Empty()));
    // An absent quest type means the main quest. The type selects the layout below and is passed
    // on unchanged by QuestPrepareButtonClicked.
    questType = parameter->Get<String*>("quest_type", MORVA_LITERAL("Main"));

    if (auto* stage = parameter->Get<Model::QuestStage*>("questStage", nullptr)) {
        ShowEnemies(StageEnemies(stage));
        // The element comes from the stage's master data row: element 3 gives the sprite name
        // ch_element_3_m. The name is kept in a field even without a sprite to show it, because
        // the preparation screen receives it too. With no row it isn't set here.
        if (auto* row = Model::Orvels::MQuestStage::LoadFromPK(stage->get_Id())) {
            questElementName = String::New("ch_element_" + std::to_string(row->get_StageElement()) + "_m");
            if (attrSprite) attrSprite->set_spriteName(questElementName.Get());
        }
    } else {
        // Logged, not fatal: the enemy grid and element are skipped, while the texts, the picture
        // and the end of the set-up still follow.
        Pinwale::Logger::Get<QuestStageDetailView>()->Error(MORVA_LITERAL("questData is null"));
    }

    set_ClearTime(parameter->Get<String*>("clear_time", String::Empty()));
    if (auto* flags = parameter->Get<System::Collections::Generic::List<bool>*>("cleared_stage_missions", nullptr)) {
        // The list may hold fewer than three entries. With two, the third index fails the count
        // check and that mission counts as not cleared.
        auto flag = [flags](int32_t i) { return i < flags->get_Count() && flags->get_Item(i); };
        set_Mission1Complete(flag(0));
        set_Mission2Complete(flag(1));
        set_Mission3Complete(flag(2));
    }

    QuestStageDetailView* self = this;
    // Must be cleared before a load starts, because ready can run inside LoadMainVisual, and the
    // check after each load reads this flag.
    setUpEnded = false;
    // Shared by the picture's callback and the timed wait, so it can be called twice. It may also
    // run after the view is gone: complete is then still invoked, and only the view's own fields
    // are left alone.
    auto* ready = managed::NewDelegate<System::Action>([self, complete] {
        // Once: the visual arriving after the wait for it ended the set-up only shows itself.
        if (managed::IsAlive(self)) {
            if (self->setUpEnded) return;
            self->setUpEnded = true;
        }
        if (complete != nullptr) complete->Invoke();
        // Liveness is tested again because complete runs code outside this view, which could have
        // destroyed it. The panel fades in only after the set-up has been reported as done.
        if (managed::IsAlive(self) && self->progress)
            Vantor::Utils::TransitionUtils::QuestProgressPanelFadeIn(self->progress->get_gameObject(),
                                                                     MorvaEngine::Vector3{-80.0f, 0.0f, 0.0f});
    });
    // A null type becomes an empty string, matches none of the kinds and ends in the last branch.
    const std::string type = questType.Get() != nullptr ? questType->ToUTF8() : std::string();
    if (type == "Main") {
        if (eventVisualsObj) eventVisualsObj->SetActive(false);
        set_Difficulty(parameter->Get<Level>("main_difficulty", Level::Normal));
        set_Title(currentQuest.Get() != nullptr ? DetailText(currentQuest->get_Title()) : String::Empty());
        set_QuestTextContent(currentQuest.Get() != nullptr ? DetailText(currentQuest->get_Description())
                                                           : String::Empty());
        LoadMainVisual(currentQuest.Get(), ready);
        // If ready already ran during the call above, there is nothing left to wait for and no
        // coroutine is started.
        if (!setUpEnded) StartCoroutine(EndSetUpWithoutVisual(ready));
    } else if (type == "Guerrilla" || type == "Weekly" || type == "Limited") {
        if (mainVisualsObj) mainVisualsObj->SetActive(false);
        set_Difficulty(parameter->Get<Level>("event_difficulty", Level::Normal));
        EventQuestItemModel* item = currentEventQuest.Get();
        set_Title(item != nullptr ? DetailText(item->Title.Get()) : String::Empty());
        set_QuestTextContent(item != nullptr ? DetailText(item->Description.Get()) : String::Empty());
        if (item != nullptr && eventHoldingPeriodLabel) {
            // Joined in this order: caption, start date, space, joining word, space, end date. No
            // space is added between the caption and the start date. A null part counts as empty,
            // so a missing date shortens the line but doesn't break it.
            String* parts[] = {Vantor::I18n::GetMessage("ui_event_quest_holding_period"),
                               item->get_StartDateString(),
                               MORVA_LITERAL(" "),
                               Vantor::I18n::GetMessage("ui_among"),
                               MORVA_LITERAL(" "),
                               item->get_EndDateString()};
            String* period = String::Empty();
            for (String* part : parts) period = String::Concat(period, part != nullptr ? part : String::Empty());
            eventHoldingPeriodLabel->set_text(period);
        }
        LoadMainVisual(item, ready);
        if (!setUpEnded) StartCoroutine(EndSetUpWithoutVisual(ready));
    } else {
        // No layout for an unknown kind; the set-up still ends.
        ready->Invoke();
    }
}

// The texture path ends in the story number, padded to at least three digits: 7 gives 007, 42
// gives 042, and 1234 stays as it is. Without a quest the number is 0, so 000 is requested.
void QuestStageDetailView::LoadMainVisual(Model::Orvels::MMainQuest* mainQuest, System::Action* done) {
    std::string digits = std::to_string(mainQuest != nullptr ? mainQuest->get_StoryNumber() : 0);
    // The size test comes first because the subtraction is unsigned; with four digits it would
    // wrap to a huge count.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    QuestStageDetailView* self = this;
    Vantor::Common::RawImageLoader::LoadAsync(String::New(std::string(MainVisualTexturePath) + digits),
                                              managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                  [self, done](String*, MorvaEngine::Texture2D* t) {
                                                      // The view may have been destroyed while the texture
                                                      // loaded, so it is tested before its widget is
                                                      // touched. done is invoked either way, as the set-up
                                                      // waits for it.
                                                      if (managed::IsAlive(self) && self->mainVisual)
                                                          self->mainVisual->set_mainTexture(t);
                                                      if (done != nullptr) done->Invoke();
                                                  }));
}

void QuestStageDetailView::LoadMainVisual(EventQuestItemModel* eventItem, System::Action* done) {
    // With no event there is no path to load. done is called before returning, which sets
    // setUpEnded, so Initialize starts no timed wait.
    if (eventItem == nullptr) {
        if (done != nullptr) done->Invoke();
        return;
    }
    QuestStageDetailView* self = this;
    Vantor::Common::RawImageLoader::LoadAsync(eventItem->get_DetailImagePath(),
                                              managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                  [self, done](String*, MorvaEngine::Texture2D* t) {
                                                      if (managed::IsAlive(self) && self->eventVisual)
                                                          self->eventVisual->set_mainTexture(t);
                                                      if (done != nullptr) done->Invoke();
                                                  }));
}

// The fallback for a picture that doesn't arrive in time; without it the scene's task would stay
// open until the load called back. The load itself is not cancelled, so a late picture is still
// put into its widget, while its call to ready returns at the latch.
managed::Enumerator QuestStageDetailView::EndSetUpWithoutVisual(System::Action* ready) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(VisualWaitSeconds);
    // ready has its own guard against a second run; this test is here so that the warning is
    // logged only when the picture really was late.
    if (setUpEnded) co_return;
    Pinwale::Logger::Get<QuestStageDetailView>()->Warn(
        MORVA_LITERAL("the quest visual did not arrive; the set-up ends without it"));
    ready->Invoke();
}

// The fade is given the method name AlphaUpdate and this view's game object, so the literal has to
// keep matching the method and its binding below. BackScene is called straight away, without
// waiting for the fade.
void QuestStageDetailView::CloseButtonClicked() {
    if (progress)
        Vantor::Utils::TransitionUtils::QuestProgressPanelFadeOut(progress->get_gameObject(),
                                                                  MorvaEngine::Vector3{-45.0f, 0.0f, 0.0f},
                                                                  MORVA_LITERAL("AlphaUpdate"), get_gameObject());
    SceneManager::get_Instance()->BackScene();
}

// Stores the choice for the preparation screen. The values go into the stage select's parameter,
// not into one for the scene being opened, and must be stored before NextScene.
void QuestStageDetailView::QuestPrepareButtonClicked() {
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::QuestStageSelect);
    // Both quests and both difficulties are written whatever the kind; quest_type tells the reader
    // which pair applies, and the quest of the other kind may be null. The difficulties come from
    // the current quest state, not from this view's difficulty field.
    parameter->Set<Model::Orvels::MMainQuest*>("current_quest", currentQuest.Get());
    parameter->Set<EventQuestItemModel*>("event_current_quest", currentEventQuest.Get());
    parameter->Set<Level>("main_difficulty", Level(Model::CurrentMainQuest::get_CurrentDifficulty()));
    parameter->Set<Level>("event_difficulty", Level(Model::CurrentEventQuest::get_CurrentEventDifficulty()));
    parameter->Set<String*>("quest_type", questType.Get());
    parameter->Set<String*>("quest_title", LabelText(title.Get()));
    // The name is null when no stage or no master data row was found; an empty string is stored in
    // that case.
    parameter->Set<String*>("quest_stage_element_sprite_name",
                            questElementName.Get() != nullptr ? questElementName.Get() : String::Empty());
    // The cleared state is taken from the fields because a star widget may be missing and holds
    // only a sprite name. The texts are read from the labels, which are their only store here.
    parameter->Set<bool>("stage_mission1_clear_flg", isMission1Cleared);
    parameter->Set<bool>("stage_mission2_clear_flg", isMission2Cleared);
    parameter->Set<bool>("stage_mission3_clear_flg", isMission3Cleared);
    parameter->Set<String*>("stage_mission1_text", LabelText(mission1Text.Get()));
    parameter->Set<String*>("stage_mission2_text", LabelText(mission2Text.Get()));
    parameter->Set<String*>("stage_mission3_text", LabelText(mission3Text.Get()));
    parameter->Set<String*>("quest_progression", LabelText(progression.Get()));
    scenes->StoreParameter(Scenes::QuestStageSelect, parameter);
    scenes->NextScene(Scenes::QuestSelectPrepare, nullptr, nullptr, true);
}

// Reached by name from the fade-out started in CloseButtonClicked, as well as by a direct call.
void QuestStageDetailView::AlphaUpdate(float alpha) {
    if (progress) progress->set_alpha(alpha);
}

// The text properties have no field behind them: the label is the store. If the label is missing,
// a set value is dropped and the getter returns an empty string.
String* QuestStageDetailView::get_Title() { return LabelText(title.Get()); }
void QuestStageDetailView::set_Title(String* value) { SetLabelText(title.Get(), value); }
String* QuestStageDetailView::get_QuestTextContent() { return LabelText(questTextContent.Get()); }
void QuestStageDetailView::set_QuestTextContent(String* value) {
    SetLabelText(questTextContent.Get(), value);
    // A new text can have another length, so the scroll position is reset after it is set, and
    // text that fits can't be dragged.
    if (textScrollview) {
        textScrollview->ResetPosition();
        textScrollview->disableDragIfFits = true;
    }
}
String* QuestStageDetailView::get_ClearTime() { return LabelText(clearTime.Get()); }
void QuestStageDetailView::set_ClearTime(String* value) { SetLabelText(clearTime.Get(), value); }
String* QuestStageDetailView::get_Mission1Text() { return LabelText(mission1Text.Get()); }
void QuestStageDetailView::set_Mission1Text(String* value) { SetLabelText(mission1Text.Get(), value); }
String* QuestStageDetailView::get_Mission2Text() { return LabelText(mission2Text.Get()); }
void QuestStageDetailView::set_Mission2Text(String* value) { SetLabelText(mission2Text.Get(), value); }
String* QuestStageDetailView::get_Mission3Text() { return LabelText(mission3Text.Get()); }
void QuestStageDetailView::set_Mission3Text(String* value) { SetLabelText(mission3Text.Get(), value); }

void QuestStageDetailView::set_Difficulty(Level value) {
    // Stored before the sprite is checked, so the value is kept even when there is no sprite to
    // show it.
    difficulty = value;
    if (!difficultySprite) return;
    // Anything other than Nightmare or Hard falls back to the normal sprite.
    const char* name = value == Level::Nightmare ? "mode_veryhard" : value == Level::Hard ? "mode_hard" : "mode_normal";
    difficultySprite->set_spriteName(String::New(name));
}

void QuestStageDetailView::SetStar(UISprite* star, bool cleared) {
    if (star != nullptr) star->set_spriteName(String::New(kMissionIcons[cleared ? 1 : 0]));
}

// The flag is the real state and the star only displays it: the flag is set even if the star is
// missing, and is what the prepare button passes on. The other two setters work the same way.
void QuestStageDetailView::set_Mission1Complete(bool value) {
    isMission1Cleared = value;
    SetStar(mission1Star.Get(), value);
}
void QuestStageDetailView::set_Mission2Complete(bool value) {
    isMission2Cleared = value;
    SetStar(mission2Star.Get(), value);
}
void QuestStageDetailView::set_Mission3Complete(bool value) {
    isMission3Cleared = value;
    SetStar(mission3Star.Get(), value);
}

// --- QuestStageDetailScene ---

void QuestStageDetailScene::RegisteringTaskPhase() {
    // The set-up runs as a registered task, which stays open until CompleteTask is called; the
    // view's set-up can therefore end long after Initialize has returned.
    QuestStageDetailScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void QuestStageDetailScene::Initialize() {
    QuestStageDetailScene* self = this;
    auto* complete = managed::NewDelegate<System::Action>([self] { self->CompleteTask(); });
    // Without a view nobody would call back, so the task is completed here at once. Otherwise the
    // view takes over the callback and invokes it from its ready delegate.
    if (!view) {
        complete->Invoke();
        return;
    }
    view->Initialize(complete);
}

// Registers the view's members under their own names. A renamed member must be renamed here as
// well, AlphaUpdate above all, since it is also named in a string literal.
MORVA_BIND(QuestStageDetailView) {
    MORVA_FIELD(title);
    MORVA_FIELD(setUpEnded, managed::FieldAttr::Private);
    MORVA_METHOD(EndSetUpWithoutVisual).Params("ready");
    MORVA_FIELD(progress);
    MORVA_FIELD(progression);
    MORVA_FIELD(difficultySprite);
    MORVA_FIELD(mainVisual);
    MORVA_FIELD(questTextContent);
    MORVA_FIELD(clearTime);
    MORVA_FIELD(mission1Star);
    MORVA_FIELD(mission1Text);
    MORVA_FIELD(mission2Star);
    MORVA_FIELD(mission2Text);
    MORVA_FIELD(mission3Star);
    MORVA_FIELD(mission3Text);
    MORVA_FIELD(gridEnemies);
    MORVA_FIELD(textScrollview);
    MORVA_FIELD(questPrepareButton);
    MORVA_FIELD(attrSprite);
    MORVA_FIELD(enemiesScrollview);
    MORVA_FIELD(mainVisualsObj);
    MORVA_FIELD(eventVisualsObj);
    MORVA_FIELD(eventVisual);
    MORVA_FIELD(eventHoldingPeriodLabel);
    MORVA_FIELD(currentQuest);
    MORVA_FIELD(currentEventQuest);
    MORVA_FIELD(difficulty);
    MORVA_FIELD(questType);
    MORVA_FIELD(isMission1Cleared);
    MORVA_FIELD(isMission2Cleared);
    MORVA_FIELD(isMission3Cleared);
    MORVA_FIELD(questElementName);
    MORVA_METHOD(Start);
    MORVA_METHOD(Initialize).Params("complete");
    // The name alone is ambiguous between the two loaders, so each binding spells out its
    // signature.
    MORVA_OVERLOAD(LoadMainVisual, (void(Model::Orvels::MMainQuest*, System::Action*))).Params("mainQuest, done");
    MORVA_OVERLOAD(LoadMainVisual, (void(EventQuestItemModel*, System::Action*))).Params("eventItem, done");
    MORVA_METHOD(SortEnemies).Params("a, b");
    MORVA_METHOD(CloseButtonClicked);
    MORVA_METHOD(QuestPrepareButtonClicked);
    MORVA_METHOD(AlphaUpdate).Params("alpha");
    MORVA_PROPERTY(Title);
    MORVA_PROPERTY(QuestTextContent);
    MORVA_PROPERTY(ClearTime);
    MORVA_PROPERTY(Mission1Text);
    MORVA_PROPERTY(Mission2Text);
    MORVA_PROPERTY(Mission3Text);
    MORVA_PROPERTY(Difficulty);
    MORVA_PROPERTY(Mission1Complete);
    MORVA_PROPERTY(Mission2Complete);
    MORVA_PROPERTY(Mission3Complete);
}

MORVA_BIND(QuestStageDetailScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::QuestStageDetail
