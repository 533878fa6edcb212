/*
 * Builds and animates the area map from the quest state and the stage tables. A platform's
 * Initialize looks up the stage row and the player's progress for the current difficulty, picks
 * the look from them and decides whether taps are accepted. A road's Initialize then reads that
 * platform's playable and clear flags, so the platform has to be initialised first. Opening a new
 * stage has two independent steps, each ending in a callback: SetLineActive lets Update fill the
 * road with moving dots, and StageOpen shows the platform's effects. The strip of area markers
 * shares no state with either and is rebuilt from three area numbers on each update.
 */
#include "game/menus/quest-stage-select/QuestStageSelectMapParts.h"

#include <string>

#include "framework/async/ReadyOperations.h"
#include "game/common/GridChildren.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/UIParts.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::QuestStageSelect {
namespace {
using Model::Orvels::MMainQuest;
using Model::Orvels::StageType;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using System::String;

namespace Widgets = ::Vantor::Common::Widgets;

// Destroyed at once out of the grid, so a reposition right after sees only the new children.
void DestroyChildren(Transform* parent) { Vantor::Common::DestroyChildren(parent); }

// Null when the prefab reference is empty or destroyed, so callers test the result before using
// it.
GameObject* Copy(GameObject* prefab) {
    if (!managed::IsAlive(prefab)) return nullptr;
    return managed::As<GameObject*>(MorvaEngine::Object::Instantiate(prefab));
}

// Does nothing without a live grid or a child. The scale is set after the child has joined the
// grid, because a change of parent can alter the local scale.
void AddToGrid(UIGrid* grid, GameObject* child) {
    if (!managed::IsAlive(grid) || child == nullptr) return;
    grid->AddChild(child->get_transform());
    child->get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
}

// Gives 0 for a difficulty outside the three levels. Initialize loads a row only for ids above 0,
// so such a platform ends up with no stage row.
int32_t StageIdOf(MMainQuest* quest, int32_t difficulty) {
    switch (MMainQuest::Level(difficulty)) {
        case MMainQuest::Level::Normal:
            return quest->get_MQuestStageIdNormal();
        case MMainQuest::Level::Hard:
            return quest->get_MQuestStageIdHard();
        case MMainQuest::Level::Nightmare:
            return quest->get_MQuestStageIdNightmare();
    }
    return 0;
}

// Linear search by quest id; the first match wins. Null covers both a missing response and a quest
// without a progress entry, and callers treat the two alike.
Model::QuestProgressModel* ProgressOf(Model::AllQuestStateResponse* state, MMainQuest* quest) {
    if (state == nullptr || state->mainQuestStateResponse == nullptr || quest == nullptr) return nullptr;
    auto* progresses = state->mainQuestStateResponse->get_Progresses();
    for (int32_t i = 0; progresses != nullptr && i < progresses->get_Count(); ++i) {
        Model::QuestProgressModel* entry = progresses->get_Item(i);
        if (entry != nullptr && entry->get_QuestId() == quest->get_Id()) return entry;
    }
    return nullptr;
}

// A missing or short list reads as "not cleared". Only the upper bound is checked, so the index
// must not be negative; the callers pass 0 to 2.
bool Entry(Model::BaseQuestProgressModel::BoolList* flags, int32_t index) {
    return flags != nullptr && index < flags->get_Count() && flags->get_Item(index);
}
}  // namespace

// --- QuestStageSelectPlatform ---

void QuestStageSelectPlatform::set_IsMission1Finished(bool value) {
    // The flag is stored even when no star sprite is assigned, so the getter stays right on a
    // platform without stars.
    isMission1Finished = value;
    if (mission1StarSprite) Widgets::Show(mission1StarSprite->get_gameObject(), value);
}
void QuestStageSelectPlatform::set_IsMission2Finished(bool value) {
    isMission2Finished = value;
    if (mission2StarSprite) Widgets::Show(mission2StarSprite->get_gameObject(), value);
}
void QuestStageSelectPlatform::set_IsMission3Finished(bool value) {
    isMission3Finished = value;
    if (mission3StarSprite) Widgets::Show(mission3StarSprite->get_gameObject(), value);
}

// One colour goes to the stand, the digits and the element and boss icons. The digits are found as
// children of the grid at the time of the call, so digits created later are not tinted until the
// next call. The glow sprite and its tween are switched off for either value.
void QuestStageSelectPlatform::set_IsEnablePlatform(bool value) {
    isEnablePlatform = value;
    const MorvaEngine::Color color =
        (value ? Common::UIParts::get_EnableColor() : Common::UIParts::get_DisableColor()).ToColor();
    if (platformSprite) platformSprite->set_color(color);
    if (platformNumberGrid) {
        Transform* digits = platformNumberGrid->get_transform();
        for (int32_t i = 0; i < digits->get_childCount(); ++i) {
            if (UISprite* digit = digits->GetChild(i)->get_gameObject()->GetComponent<UISprite>())
                digit->set_color(color);
        }
    }
    Widgets::Tint(elementSprite.Get(), color);
    Widgets::Tint(bossIconSprite.Get(), color);
    Widgets::Tint(bossMidIconSprite.Get(), color);
    Widgets::Alpha(effectSprite.Get(), 0.0f);
    if (effect) effect->set_enabled(false);
}

// Gives 0 until a stage has been stored by Initialize. This is the number painted on the stand,
// unlike platformNumber, which is the position in the area.
int32_t QuestStageSelectPlatform::get_DisplayPlatformNumber() const {
    return mMainQuest.Get() != nullptr ? mMainQuest.Get()->get_StoryNumber() : 0;
}

// Replaces the old digits, so it can be called repeatedly. 105 gives the sprites number_1,
// number_0 and number_5; 7 gives only number_7; 1234 gives 2, 3 and 4. A negative number shows a
// single 0.
void QuestStageSelectPlatform::CreatePlatformNumber(int32_t number) {
    if (!platformNumberGrid) return;
    DestroyChildren(platformNumberGrid->get_transform());
    std::string digits;
    // The thresholds test the whole number, not the digit, so inner zeros are kept: for 105 the
    // tens digit is 0 but still gets its sprite.
    if (number >= 100) digits += char('0' + number / 100 % 10);
    if (number >= 10) digits += char('0' + number / 10 % 10);
    digits += char('0' + (number < 0 ? 0 : number % 10));
    for (char digit : digits) {
        GameObject* copy = Copy(platformNumberPrefab.Get());
        if (copy == nullptr) break;
        Widgets::SpriteName(copy->GetComponent<UISprite>(), std::string("number_") + digit);
        AddToGrid(platformNumberGrid.Get(), copy);
    }
    // The grid lays its children out only on request, so this has to follow the last AddToGrid.
    platformNumberGrid->Reposition();
}

// Works in two passes: it first gathers the number, row, progress and mission stars, then hides
// every kind-specific part and lets the stage type bring back what it needs. Whether the platform
// can be played is settled last, because it also depends on the previous stage.
void QuestStageSelectPlatform::Initialize(int32_t platformIndex, int32_t allIndex, MMainQuest* stage,
                                          MMainQuest* previousStage, Model::AllQuestStateResponse* questState,
                                          ClickCallback* clicked, bool isNewStageOpening) {
    // The early return leaves the stage, callback and numbers of an earlier call in place; taps
    // are blocked only by the disabled flag.
    if (stage == nullptr || questState == nullptr) {
        set_IsEnablePlatform(false);
        set_IsMission1Finished(false);
        set_IsMission2Finished(false);
        set_IsMission3Finished(false);
        Widgets::Alpha(clearSprite.Get(), 0.0f);
        return;
    }
    // Counted from 1, and this is the value the click callback receives: index 0 reports 1.
    platformNumber = platformIndex + 1;
    allPlatformIndex = allIndex;
    mMainQuest = stage;
    onClicked = clicked;
    // The digits must exist before set_IsEnablePlatform runs, since that call tints the grid's
    // current children.
    CreatePlatformNumber(stage->get_StoryNumber());

    const int32_t difficulty = Model::CurrentMainQuest::get_CurrentDifficulty();
    const int32_t stageId = StageIdOf(stage, difficulty);
    // Without a row the whole switch on the stage type is skipped: the stand keeps its sprite,
    // stageType keeps its value and no new-stage effect is chosen.
    mQuestStage = stageId > 0 ? Model::Orvels::MQuestStage::LoadFromPK(stageId) : nullptr;

    progress = ProgressOf(questState, stage);
    if (Model::QuestProgressModel* mine = progress.Get()) {
        // The three stars read the list by position, entry 0 being the first mission; entries that
        // are absent count as unfinished.
        Model::BaseQuestProgressModel::BoolList* missions = mine->GetClearedStageMissions();
        set_IsMission1Finished(Entry(missions, 0));
        set_IsMission2Finished(Entry(missions, 1));
        set_IsMission3Finished(Entry(missions, 2));
        isClear = mine->HasCleared(difficulty);
        // An interim value: it drives the choice of clear and normal sprites below and is
        // overwritten with the playable result at the end.
        set_IsEnablePlatform(isClear);
    } else {
        set_IsMission1Finished(false);
        set_IsMission2Finished(false);
        set_IsMission3Finished(false);
        isClear = false;
    }
    // The index over all areas decides here, not the index within the area, so the first stage of
    // a later area can still depend on the stage before it.
    Model::QuestProgressModel* previous =
        allPlatformIndex > 0 && previousStage != nullptr ? ProgressOf(questState, previousStage) : nullptr;

    // Hiding everything first means each case below only has to show its own icons, and nothing
    // lingers from a stage kind shown earlier.
    for (UIWidget* widget :
         {static_cast<UIWidget*>(bossIconSprite.Get()), static_cast<UIWidget*>(bossMidIconSprite.Get()),
          static_cast<UIWidget*>(theaterSnapShotBaseSprite.Get()), static_cast<UIWidget*>(theaterSnapShotTexture.Get()),
          static_cast<UIWidget*>(secretIconSprite.Get()), static_cast<UIWidget*>(lockIconSprite.Get()),
          static_cast<UIWidget*>(elementSprite.Get()), static_cast<UIWidget*>(clearSprite.Get())})
        Widgets::Alpha(widget, 0.0f);

    const bool cleared = isEnablePlatform;
    GameObject* clearedEffect = nullptr;
    GameObject* newEffect = nullptr;
    if (Model::Orvels::MQuestStage* row = mQuestStage.Get()) {
        stageType = Model::Orvels::QuestStageType::GetStageType(row->get_StageType());
        // Element 3, for example, selects the sprite ch_element_3_m.
        Widgets::SpriteName(elementSprite.Get(), "ch_element_" + std::to_string(row->get_StageElement()) + "_m");
        Widgets::Alpha(elementSprite.Get(), 1.0f);
        switch (stageType) {
            case StageType::OnlyTheater: {
                Widgets::SpriteName(platformSprite.Get(), "story_stand");
                // The stars are cleared again because this kind shows none, whatever the progress
                // entry said above.
                set_IsMission1Finished(false);
                set_IsMission2Finished(false);
                set_IsMission3Finished(false);
                if (clearSprite) {
                    Transform* mark = clearSprite->get_transform();
                    Vector3 at = mark->get_localPosition();
                    at.y += 20.0f;
                    mark->set_localPosition(at);
                }
                Widgets::Alpha(elementSprite.Get(), 0.0f);
                // Pads to at least three digits: story 7 loads QuestDetail/007_s and story 42
                // loads QuestDetail/042_s, while 1234 stays as it is.
                std::string story = std::to_string(stage->get_StoryNumber());
                if (story.size() < 3) story.insert(0, 3 - story.size(), '0');
                QuestStageSelectPlatform* self = this;
                Common::RawImageLoader::LoadAsync(String::New("QuestDetail/" + story + "_s"),
                                                  managed::NewDelegate<Common::RawImageLoader::Callback>(
                                                      [self](String*, MorvaEngine::Texture2D* texture) {
                                                          // The picture arrives through a callback, and the
                                                          // platform may have been destroyed by then, so it is
                                                          // checked before its textures are touched.
                                                          if (!managed::IsAlive(self)) return;
                                                          if (self->photoTexture1)
                                                              self->photoTexture1->set_mainTexture(texture);
                                                          if (self->photoTexture2)
                                                              self->photoTexture2->set_mainTexture(texture);
                                                      }));
                clearedEffect = clearedTheaterStageEffect.Get();
                newEffect = newTheaterStageEffect.Get();
                break;
            }
            case StageType::OnlyAction:
                Widgets::SpriteName(platformSprite.Get(), cleared ? "action_stand_clear" : "action_stand");
                clearedEffect = clearedActionStageEffect.Get();
                newEffect = newActionStageEffect.Get();
                break;
            // Boss stands look the same before and after clearing, and clearedEffect stays null
            // for them; only the clear mark tells the two states apart. Medium and large bosses
            // differ in the icon they show.
            case StageType::MixBossMedium:
                Widgets::SpriteName(platformSprite.Get(), "stage_stand_boss");
                Widgets::Alpha(bossMidIconSprite.Get(), 1.0f);
                newEffect = newStageEffect.Get();
                break;
            case StageType::MixBossLarge:
                Widgets::SpriteName(platformSprite.Get(), "stage_stand_boss");
                Widgets::Alpha(bossIconSprite.Get(), 1.0f);
                newEffect = newStageEffect.Get();
                break;
            // A secret stage shows its lock until it is cleared, even if it is already playable.
            // It has no stars and borrows the effects of the action stages.
            case StageType::SecretStory:
                Widgets::SpriteName(platformSprite.Get(), cleared ? "secret_stand_clear" : "secret_stand");
                Widgets::Alpha(secretIconSprite.Get(), 1.0f);
                if (!cleared) Widgets::Alpha(lockIconSprite.Get(), 1.0f);
                set_IsMission1Finished(false);
                set_IsMission2Finished(false);
                set_IsMission3Finished(false);
                clearedEffect = clearedActionStageEffect.Get();
                newEffect = newActionStageEffect.Get();
                break;
            default:
                Widgets::SpriteName(platformSprite.Get(), cleared ? "stage_stand_clear" : "stage_stand");
                clearedEffect = clearedStageEffect.Get();
                newEffect = newStageEffect.Get();
                break;
        }
    }
    Widgets::Alpha(clearSprite.Get(), cleared ? 1.0f : 0.0f);
    if (cleared) Widgets::Show(clearedEffect, true);

    // The very first stage of area 1 has no predecessor and is therefore open from the start. Any
    // other uncleared stage needs the previous one cleared on the same difficulty: clearing it on
    // Normal does not open this one on Hard.
    const bool firstOfSection = stage->get_AreaNumber() == 1 && platformIndex == 0;
    const bool playable = cleared || firstOfSection || (previous != nullptr && previous->HasCleared(difficulty));
    // Replaces the interim value, so a stage that is open but not yet cleared changes from the
    // grey tint to the white one and starts to accept taps.
    set_IsEnablePlatform(playable);
    // While a new stage is being opened, the effect is held back, because StageOpen shows it
    // together with the opening effect.
    if (playable && !isClear && !isNewStageOpening) Widgets::Show(newEffect, true);
}

// A tap on a platform that is not playable, or that has no callback, is dropped silently.
void QuestStageSelectPlatform::OnPlatformClick() {
    if (isEnablePlatform && onClicked.Get() != nullptr) onClicked->Invoke(platformNumber);
}

// The kind is compared as the row's raw text, and kinds without a branch of their own share the
// plain stage effects. Without a stage row nothing is shown or played, but the callback still
// comes, so a waiting opening sequence does not get stuck.
void QuestStageSelectPlatform::StageOpen(System::Action* callback) {
    if (Model::Orvels::MQuestStage* row = mQuestStage.Get()) {
        const std::string type = row->get_StageType() != nullptr ? row->get_StageType()->ToUTF8() : std::string();
        if (type == "mix_boss_large") {
            Widgets::Show(openBossStageEffect.Get(), true);
            Widgets::Show(newStageEffect.Get(), true);
            Widgets::PlaySe(Common::SeEvent::SelectBossSign);
        } else if (type == "only_action") {
            Widgets::Show(openActionStageEffect.Get(), true);
            Widgets::Show(newActionStageEffect.Get(), true);
            Widgets::PlaySe(Common::SeEvent::SelectStageAppear);
        } else if (type == "only_theater") {
            Widgets::Show(openTheaterStageEffect.Get(), true);
            Widgets::Show(newTheaterStageEffect.Get(), true);
            Widgets::PlaySe(Common::SeEvent::SelectStageAppear);
        } else {
            Widgets::Show(openStageEffect.Get(), true);
            Widgets::Show(newStageEffect.Get(), true);
            Widgets::PlaySe(Common::SeEvent::SelectStageAppear);
        }
    }
    // The delayed delegate holds only the callback, not the platform, so it does not touch the
    // platform when it fires. A null callback is allowed.
    MorvaOps::MorvaAsync::InvokeAfterDelay::Call(managed::NewDelegate<System::Action>([callback] {
                                                     if (callback != nullptr) callback->Invoke();
                                                 }),
                                                 2.0f);
}

void QuestStageSelectPlatform::DisableAllEffects() {
    for (GameObject* object : {openBossStageEffect.Get(), newStageEffect.Get(), openActionStageEffect.Get(),
                               newActionStageEffect.Get(), openTheaterStageEffect.Get(), newTheaterStageEffect.Get()})
        Widgets::Show(object, false);
}

// --- QuestPlatformRoadView ---

void QuestPlatformRoadView::Initialize(int32_t length, QuestStageSelectPlatform* platform, bool isNewStageOpening) {
    if (roadSprite) roadSprite->set_width(length);
    // The clip window is centred halfway along the road, as long as the road and one dot spacing
    // high. For a length of 120 the centre is at x 60 and the size is 120 by 30.
    if (roadPanel)
        roadPanel->set_baseClipRegion(MorvaEngine::Vector4{length * 0.5f, 0.0f, float(length), float(LineSpace)});
    // The list is created before the early returns, so a road that gets no dots has an empty list
    // and SetLineActive finishes at once.
    lines = managed::New<TransformList>();
    if (!managed::IsAlive(platform)) return;
    // During an opening only roads to cleared platforms show their dots immediately. The others
    // are built with hidden dots, which appear after SetLineActive.
    isLineActive = isNewStageOpening ? platform->get_IsClear() : true;
    if (!platform->get_IsEnablePlatform()) return;
    const bool cleared = platform->get_IsClear();
    // Yields about one dot more than fits on the road, so the flow has no gap when a dot wraps. A
    // length of 120 gives n = 5 and five dots, at x 135, 105, 75, 45 and 15, the farthest first. A
    // length of 100 gives n = 4.33 and also five dots, the last at about -5.
    float n = float(length + LineSpace) / float(LineSpace);
    while (n > 0.0f) {
        GameObject* dot = Copy(cleared ? blueLine.Get() : yellowLine.Get());
        if (dot == nullptr) break;
        dot->SetActive(isLineActive);
        Transform* t = dot->get_transform();
        t->set_parent(linesContainer.Get());
        // The road sprite may be turned towards the next platform, and the dots have to point the
        // same way.
        if (roadSprite) t->set_rotation(roadSprite->get_transform()->get_rotation());
        n -= 1.0f;
        t->set_localPosition(Vector3{n * LineSpace + offset.x, offset.y, offset.z});
        t->set_localScale(Vector3{0.8f, 0.8f, 0.8f});
        lines->Add(t);
    }
}

// Only records the request and plays the sound; the dots themselves are switched on one by one in
// Update. A second call before the first has finished replaces the earlier callback.
void QuestPlatformRoadView::SetLineActive(System::Action* action) {
    isLineActive = true;
    callback = action;
    Widgets::PlaySe(Common::SeEvent::StagePath);
    if (lines.Get() == nullptr || lines->get_Count() == 0) {
        // Nothing will ever appear on a road without dots: it counts as open at once.
        callback = nullptr;
        if (action != nullptr) action->Invoke();
    }
}

// Moves every dot along the road and sends those past the end back to the start, so a few dots
// look like an endless flow. The same wrap is what reveals hidden dots during an opening.
void QuestPlatformRoadView::Update() {
    Transform* self = get_transform();
    // Nothing moves, and a pending callback does not fire, while this object's first child is
    // inactive.
    if (self->get_childCount() == 0 || !self->GetChild(0)->get_gameObject()->get_activeSelf()) return;
    TransformList* dots = lines.Get();
    if (dots == nullptr || dots->get_Count() == 0) return;
    const int32_t count = dots->get_Count();
    const auto activeDots = [dots, count] {
        int32_t active = 0;
        for (int32_t i = 0; i < count; ++i)
            if (dots->get_Item(i)->get_gameObject()->get_activeSelf()) ++active;
        return active;
    };
    // The road counts as opening while at least three dots are hidden: with five dots, while two
    // or fewer are active. With fewer than three dots this is never true.
    isOpeningLine = activeDots() <= count - 3;
    // 30 units per second in normal flow and 300 while opening. Scaling by the frame time keeps
    // the speed independent of the frame rate.
    const float step = MorvaEngine::Time::get_deltaTime() * (isOpeningLine ? LineSpeed * 10.0f : float(LineSpeed));
    // The rest position of the farthest dot: with five dots, 4 * 30 + 15 = 135.
    const float end = (count - 1) * float(LineSpace) + offset.x;
    for (int32_t i = 0; i < count; ++i) {
        Transform* dot = dots->get_Item(i);
        Vector3 at = dot->get_localPosition();
        at.x += step;
        if (at.x > end) {
            // Steps back by the full length of the chain rather than to a fixed start, which keeps
            // the overshoot and so the even spacing. With five dots, one at 136 goes to -14.
            at.x -= count * float(LineSpace);
            GameObject* object = dot->get_gameObject();
            // Hidden dots travel too but become visible only here, at the start of the road, so
            // the line appears to grow towards the platform. Until isLineActive is set they wrap
            // unseen.
            if (!object->get_activeSelf() && isLineActive) object->SetActive(true);
            if (callback.Get() != nullptr) {
                // Counted again because the dot just switched on may be the one that completes the
                // opening. With five dots the callback runs when the third becomes active, not the
                // fifth.
                isOpeningLine = activeDots() <= count - 3;
                if (!isOpeningLine) {
                    System::Action* action = callback.Get();
                    // Cleared before the call so that it runs only once, and so that a new
                    // callback set from inside the action is not wiped afterwards.
                    callback = nullptr;
                    action->Invoke();
                }
            }
        }
        dot->set_localPosition(at);
    }
}

// --- ProgressMapPosView ---

void ProgressMapPosView::set_MapPosType(ProgressMapPosType value) {
    mapPosType = value;
    // The "off" sprite serves NotOpen and any value without a case. The selected variants share
    // the sprite of their plain type and differ only in the stay effect.
    const char* name = "progress_off";
    bool stay = false;
    switch (value) {
        case ProgressMapPosType::Opened:
            name = "progress_on";
            break;
        case ProgressMapPosType::Newest:
            name = "progress_stay";
            break;
        case ProgressMapPosType::OpenAndSelected:
            name = "progress_on";
            stay = true;
            break;
        case ProgressMapPosType::NewestAndSelected:
            name = "progress_stay";
            stay = true;
            break;
        default:
            break;
    }
    Widgets::SpriteName(sprite.Get(), name);
    Widgets::Show(stayEffect.Get(), stay);
}

void ProgressMapPosView::SetSpriteDepth(int32_t depth) {
    if (sprite) sprite->set_depth(depth);
}

// --- QuestStageProgressMapView ---

UISprite* QuestStageProgressMapView::CreateProgressMapRoad() {
    // Null when the prefab is missing or has no UISprite; the strip is then built without that
    // piece of road.
    GameObject* copy = Copy(progressMapRoadPrefab.Get());
    return copy != nullptr ? copy->GetComponent<UISprite>() : nullptr;
}

ProgressMapPosView* QuestStageProgressMapView::CreateProgressMapPos() {
    GameObject* copy = Copy(progressMapPosPrefab.Get());
    return copy != nullptr ? copy->GetComponent<ProgressMapPosView>() : nullptr;
}

// Shows one page of areas. With 5 per page, maxArea 12 and currentArea 7, page is 6 / 5 = 1 and
// first is 6, so areas 6 to 10 are drawn with both arrows lit.
void QuestStageProgressMapView::UpdateProgressMap(int32_t maxArea, int32_t openedArea, int32_t currentArea) {
    if (progressMapRoadGrid) DestroyChildren(progressMapRoadGrid->get_transform());
    if (progressMapPosGrid) DestroyChildren(progressMapPosGrid->get_transform());
    // A setting of zero or less counts as one per page, which also keeps the division below from
    // dividing by zero.
    const int32_t perPage = maxDisplayProgressNum > 0 ? maxDisplayProgressNum : 1;
    const int32_t page = currentArea < 1 ? 0 : (currentArea - 1) / perPage;
    const int32_t first = page * perPage + 1;
    ProgressMapPosView* startMarker = nullptr;
    ProgressMapPosView* goalMarker = nullptr;
    for (int32_t area = first, i = 0; area <= page * perPage + perPage && area <= maxArea; ++area, ++i) {
        // Roads join neighbouring markers, so the first marker on a page has none before it: five
        // markers get four roads.
        if (i >= 1) {
            if (UISprite* road = CreateProgressMapRoad()) {
                road->set_depth(i + 15);
                AddToGrid(progressMapRoadGrid.Get(), road->get_gameObject());
            }
        }
        ProgressMapPosView* marker = CreateProgressMapPos();
        if (marker == nullptr) continue;
        // Markers start at depth 30 and roads at 16, so on a page of five the roads (16 to 19)
        // stay beneath the markers (30 to 34).
        marker->SetSpriteDepth(i + 30);
        AddToGrid(progressMapPosGrid.Get(), marker->get_gameObject());
        ProgressMapPosType type = area > openedArea    ? ProgressMapPosType::NotOpen
                                  : area == openedArea ? ProgressMapPosType::Newest
                                                       : ProgressMapPosType::Opened;
        // The selected variant replaces the plain type, so the current area gets the stay effect
        // as well as its sprite.
        if (area == currentArea)
            type = area == openedArea ? ProgressMapPosType::NewestAndSelected : ProgressMapPosType::OpenAndSelected;
        marker->set_MapPosType(type);
        // Start and goal are remembered only if their area is on this page. On a middle page both
        // stay null and neither text is shown.
        if (area == 1) startMarker = marker;
        if (area == maxArea) goalMarker = marker;
    }
    // Both grids must be laid out before the marks are placed, because the code below reads the
    // markers' final positions.
    if (progressMapRoadGrid) progressMapRoadGrid->Reposition();
    if (progressMapPosGrid) progressMapPosGrid->Reposition();
    for (UISprite* mark : {textStartSprite.Get(), textGoalSprite.Get(), arrowLeftSprite.Get(), arrowRightSprite.Get()})
        Widgets::Alpha(mark, 0.0f);
    // Places a text 30 units below its marker and makes it visible. The marker's x is relative to
    // the grid, so the grid's own x is added: a marker at 80 in a grid at -160 puts the text at
    // -80.
    const auto under = [this](UISprite* mark, ProgressMapPosView* marker) {
        if (!managed::IsAlive(mark) || marker == nullptr) return;
        const Vector3 at = marker->get_transform()->get_localPosition();
        const Vector3 grid = progressMapPosGrid ? progressMapPosGrid->get_transform()->get_localPosition() : Vector3{};
        mark->get_transform()->set_localPosition(Vector3{at.x + grid.x, at.y - 30.0f, at.z});
        mark->set_alpha(1.0f);
    };
    under(textStartSprite.Get(), startMarker);
    under(textGoalSprite.Get(), goalMarker);
    Widgets::Alpha(arrowLeftSprite.Get(), page > 0 ? 1.0f : 0.0f);
    // The sum is the first area of the next page: on page 1 with 5 per page it is 11, so the arrow
    // shows from maxArea 11 upwards.
    Widgets::Alpha(arrowRightSprite.Get(), page * perPage + perPage + 1 <= maxArea ? 1.0f : 0.0f);
}

// The bindings name the members directly, so renaming a field or method means changing its entry
// here as well. The private state is reached through the property accessors, which means a bound
// write to IsEnablePlatform also retints the platform.
MORVA_BIND(QuestStageSelectPlatform) {
    MORVA_FIELD(platformSprite);
    MORVA_FIELD(platformNumberGrid);
    MORVA_FIELD(effectSprite);
    MORVA_FIELD(effect);
    MORVA_FIELD(mission1StarSprite);
    MORVA_FIELD(mission2StarSprite);
    MORVA_FIELD(mission3StarSprite);
    MORVA_FIELD(clearSprite);
    MORVA_FIELD(elementSprite);
    MORVA_FIELD(bossIconSprite);
    MORVA_FIELD(bossMidIconSprite);
    MORVA_FIELD(secretIconSprite);
    MORVA_FIELD(lockIconSprite);
    MORVA_FIELD(theaterSnapShotBaseSprite);
    MORVA_FIELD(theaterSnapShotTexture);
    MORVA_FIELD(platformNumberPrefab);
    MORVA_FIELD(clearedStageEffect);
    MORVA_FIELD(newStageEffect);
    MORVA_FIELD(openStageEffect);
    MORVA_FIELD(openBossStageEffect);
    MORVA_FIELD(openActionStageEffect);
    MORVA_FIELD(newActionStageEffect);
    MORVA_FIELD(clearedActionStageEffect);
    MORVA_FIELD(openTheaterStageEffect);
    MORVA_FIELD(newTheaterStageEffect);
    MORVA_FIELD(clearedTheaterStageEffect);
    MORVA_FIELD(photoTexture1);
    MORVA_FIELD(photoTexture2);
    MORVA_FIELD(mMainQuest);
    MORVA_FIELD(mQuestStage);
    MORVA_FIELD(progress);
    MORVA_FIELD(onClicked);
    // The names are listed in the order of the C++ parameters and must be kept in step with the
    // signature.
    MORVA_METHOD(Initialize)
        .Params("platformIndex, allPlatformIndex, stage, previousStage, questState, clicked, isNewStageOpening");
    MORVA_METHOD(OnPlatformClick);
    MORVA_METHOD(StageOpen).Params("callback");
    MORVA_METHOD(DisableAllEffects);
    MORVA_METHOD(CreatePlatformNumber).Params("number");
    MORVA_PROPERTY(IsMission1Finished);
    MORVA_PROPERTY(IsMission2Finished);
    MORVA_PROPERTY(IsMission3Finished);
    MORVA_PROPERTY(IsEnablePlatform);
    MORVA_PROPERTY(StageType);
    MORVA_PROPERTY(AllPlatformIndex);
    MORVA_PROPERTY(PlatformNumber);
    MORVA_PROPERTY(IsClear);
    MORVA_GETTER(DisplayPlatformNumber);
}

MORVA_BIND(QuestPlatformRoadView) {
    MORVA_FIELD(roadSprite);
    MORVA_FIELD(roadPanel);
    MORVA_FIELD(linesContainer);
    MORVA_FIELD(blueLine);
    MORVA_FIELD(yellowLine);
    MORVA_FIELD(lines);
    MORVA_FIELD(offset);
    MORVA_FIELD(isLineActive);
    MORVA_FIELD(callback);
    MORVA_METHOD(Initialize).Params("length, platform, isNewStageOpening");
    MORVA_METHOD(SetLineActive).Params("callback");
    // Bound for reading only, since Update recomputes the value as the dots move.
    MORVA_GETTER(isOpeningLine);
    MORVA_METHOD(Update);
}

MORVA_BIND(ProgressMapPosView) {
    MORVA_FIELD(sprite);
    MORVA_FIELD(stayEffect);
    MORVA_PROPERTY(MapPosType);
    MORVA_METHOD(SetSpriteDepth).Params("depth");
}

MORVA_BIND(QuestStageProgressMapView) {
    MORVA_FIELD(progressMapRoadPrefab);
    MORVA_FIELD(progressMapPosPrefab);
    MORVA_FIELD(progressMapRoadGrid);
    MORVA_FIELD(progressMapPosGrid);
    MORVA_FIELD(arrowLeftSprite);
    MORVA_FIELD(arrowRightSprite);
    MORVA_FIELD(textStartSprite);
    MORVA_FIELD(textGoalSprite);
    MORVA_FIELD(maxDisplayProgressNum);
    MORVA_METHOD(UpdateProgressMap).Params("maxArea, openedArea, currentArea");
    MORVA_METHOD(CreateProgressMapRoad);
    MORVA_METHOD(CreateProgressMapPos);
}

}  // namespace Vantor::Menus::QuestStageSelect
