/*
 * Animates the small widgets of a result display: a slide, a scale change, a sprite fade, two
 * count-ups and an experience gauge. Apart from the fade and the gauge, a widget idles until its
 * start method sets isActive; Update then adds frame time over the duration to progress and
 * redraws from that. The gauge splits its work: Set stores the result, Start loads the level rows
 * and first labels, FixedUpdate moves the experience count, and Update turns that count into
 * level, remainder and bar. Set has to come before Start, which reads what it stored.
 */
#include "game/battle/result/ResultWidgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/battle/result/ResultGridItems.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterLevelTable.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Games::QuestBattle::Result {
namespace {
using MorvaEngine::Vector3;
using System::String;
using Vantor::Model::Orvels::MCharacterLevelTable;

namespace Widgets = ::Vantor::Common::Widgets;
float Dt() { return MorvaEngine::Time::get_deltaTime(); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Blend(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// The position at this moment becomes the base for every later offset, so call it while the object
// is at rest. Progress is left as it is: a reverse run needs it above 0 beforehand, or the clamp
// holds it there.
void UiFrameOut::StartFrameOut() {
    startPoint = get_transform()->get_localPosition();
    isActive = true;
}

void UiFrameOut::Update() {
    if (!isActive) return;
    // The duration is in seconds and must not be zero: a 0.02 s frame with a duration of 0.5
    // advances progress by 0.04.
    const float step = Dt() / duration;
    progress = Clamp01(isReverse ? progress - step : progress + step);
    const float c = curve->Evaluate(progress);
    // Offsets are taken from startPoint and not from the current position, so they do not pile up
    // over frames. With startPoint.x 100, RelativePoint.x -300 and a curve value of 0.5, x is -50.
    get_transform()->set_localPosition(Vector3{startPoint.x + RelativePoint.x * c, startPoint.y + RelativePoint.y * c,
                                               startPoint.z + RelativePoint.z * c});
}

// Applies the start scale at once, so the old scale is not seen before the first Update.
void UiScaleShift::StartFrameOut() {
    get_transform()->set_localScale(startLocalScale);
    isActive = true;
}

void UiScaleShift::Update() {
    if (!isActive) return;
    // Progress is not held at 1 here, so after the duration the curve's values beyond that point
    // decide the scale.
    progress += Dt() / duration;
    const float c = curve->Evaluate(progress);
    // The curve value weighs the two scales: from 2 to 1 at 0.25 gives 1.75, and a value above 1
    // overshoots the end scale.
    get_transform()->set_localScale(Vector3{startLocalScale.x * (1 - c) + endLocalScale.x * c,
                                            startLocalScale.y * (1 - c) + endLocalScale.y * c,
                                            startLocalScale.z * (1 - c) + endLocalScale.z * c});
}

void UiSpriteFade::Awake() { sr->set_color(startColor); }

// Has no start switch: the fade runs from the first Update, alpha included, and then keeps writing
// the end colour.
void UiSpriteFade::Update() {
    progress = Clamp01(progress + Dt() / duration);
    sr->set_color(
        MorvaEngine::Color{Blend(startColor.r, endColor.r, progress), Blend(startColor.g, endColor.g, progress),
                           Blend(startColor.b, endColor.b, progress), Blend(startColor.a, endColor.a, progress)});
}

void UiNumberCountup::SetStart(int32_t value) {
    endNum = value;
    isActive = true;
}

void UiNumberCountup::Update() {
    if (!isActive) return;
    progress = Clamp01(progress + Dt() / duratioin);
    // The cast drops the fraction, so counting from 0 to 10 still shows 9 at progress 0.99 and
    // reaches 10 only at the end.
    label->set_text(Widgets::Decimal(static_cast<int64_t>(Blend(float(startNum), float(endNum), progress))));
}

void UiTimeCountup::Awake() { label->set_text(String::New(kInvalidClearTime)); }

void UiTimeCountup::SetStart(int32_t seconds) {
    finishTime = seconds;
    isActive = true;
}

// The flag outranks isActive in Update, so a SetStart before or after this call does not bring the
// count back.
void UiTimeCountup::SetInvalidTime() {
    isInvalidTime = true;
    label->set_text(String::New(kInvalidClearTime));
}

String* UiTimeCountup::FormatClearTime(int32_t seconds) {
    // A time span's hours and minutes: days are dropped, a negative time keeps its sign on both parts.
    const int64_t s = seconds;
    // Hours are folded into the minutes: 3725 seconds gives 1 * 60 + 2 = 62 minutes and a rest of
    // 5, while 90000 seconds (25 hours) gives 60 and 0.
    const int64_t minutes = (s / 3600 % 24) * 60 + s / 60 % 60;
    const int64_t rest = s % 60;
    // Pads the absolute value and puts the sign in front afterwards, so -5 becomes "-05".
    auto two = [](int64_t v) {
        std::string text = std::to_string(v < 0 ? -v : v);
        if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
        return (v < 0 ? "-" : "") + text;
    };
    return String::New(two(minutes) + "\xEF\xBC\x9A" + two(rest));
}

void UiTimeCountup::Update() {
    if (!isActive || isInvalidTime) return;
    progress = Clamp01(progress + Dt() / duratioin);
    label->set_text(FormatClearTime(static_cast<int32_t>(Blend(float(startTime), float(finishTime), progress))));
}

// Update walks this list without a null check, so it starts out empty rather than null.
UiLevelUpGauge::UiLevelUpGauge() : characterLevelTables(managed::New<LevelRows>()) {}

void UiLevelUpGauge::Set(Vantor::Model::CharacterModel* character, CharacterResult result, System::Action* endAction) {
    charaId = character->get_MCharacterId();
    startExp = result.Before.Exp;
    currentCountExp = float(result.Before.Exp);
    beforeLv = result.Before.Level;
    endExp = result.After.Exp;
    // A level of 0 or less after the battle falls back to the one before it, so the thumbnail has
    // a level to show.
    thumbLevel = result.After.Level > 0 ? result.After.Level : result.Before.Level;
    maxLv = character->get_MaxLevel();
    EndCallback = endAction;
}

void UiLevelUpGauge::Start() {
    auto* rows = managed::New<LevelRows>();
    // Without level rows the list stays empty, and Update then ends the count by itself.
    if (auto* all = MCharacterLevelTable::get_Levels()) {
        managed::ForEach<MCharacterLevelTable*>(all->GetEnumerator(), [rows](MCharacterLevelTable* row) {
            rows->Add(row);
            return true;
        });
    }
    characterLevelTables = rows;
    if (thumb) {
        Vantor::Model::Orvels::MCharacter* master = Vantor::Model::Orvels::MCharacter::LoadFromPK(charaId);
        Vantor::Model::CharacterModel* shown = nullptr;
        if (master != nullptr) {
            shown = managed::New<Vantor::Model::CharacterModel>(master);
            shown->set_Level(thumbLevel);
        }
        thumb->Initialize(shown);
    }
    levelLabel->set_text(Widgets::Decimal(beforeLv));
    maxLevelLabel->set_text(String::New("/" + std::to_string(maxLv)));
    labelTable->Reposition();
}

void UiLevelUpGauge::FixedUpdate() {
    if (isFinish) return;
    // Each tick covers a 33rd of the gap plus a constant: 330 to go gives 10.5. Without the 0.5
    // the steps would shrink with the gap and the count would only creep towards its end. With no
    // gain the first tick already finishes.
    const float step = (float(endExp) - currentCountExp) / 33.0f + 0.5f;
    currentCountExp += step;
    if (currentCountExp >= float(endExp)) {
        currentCountExp = float(endExp);
        isFinish = true;
        if (System::Action* end = EndCallback.Get()) {
            // Cleared before the call, so the end is reported once and a callback set from inside
            // the handler is not wiped.
            EndCallback = nullptr;
            end->Invoke();
        }
    }
}

void UiLevelUpGauge::Update() {
    const int32_t shown = static_cast<int32_t>(currentCountExp);
    MCharacterLevelTable* row = nullptr;
    // The last match wins, so the rows must be in ascending order of total experience.
    for (MCharacterLevelTable* r : *characterLevelTables) {
        if (r != nullptr && r->get_TotalExp() <= shown) row = r;
    }
    int32_t level = beforeLv;
    int32_t remaining = 0;
    float ratio = 1.0f;
    MCharacterLevelTable* next = nullptr;
    // At the maximum level the level is capped, nothing remains and the bar stays full.
    if (row != nullptr && row->get_Level() >= maxLv) {
        level = maxLv;
    } else if (row != nullptr) {
        for (MCharacterLevelTable* r : *characterLevelTables) {
            if (r != nullptr && r->get_Level() == row->get_Level() + 1) {
                next = r;
                break;
            }
        }
        if (next != nullptr) {
            level = row->get_Level();
            // With level 5 at 1000, level 6 at 1500 and 1200 shown, 300 remain of a span of 500
            // and the ratio is 0.4. A span of zero counts as full, which avoids the division.
            remaining = next->get_TotalExp() - shown;
            const int32_t span = next->get_TotalExp() - row->get_TotalExp();
            ratio = span != 0 ? 1.0f - float(remaining) / float(span) : 1.0f;
        }
    }
    if (row == nullptr || (row->get_Level() < maxLv && next == nullptr)) {
        // Without the rows for the shown experience the gauge keeps the level it had, full, and its count ends.
        if (!isFinish) {
            currentCountExp = float(endExp);
            isFinish = true;
            // The end is still reported here, so whoever waits for the gauge is not left hanging;
            // isFinish keeps FixedUpdate from counting on.
            if (System::Action* end = EndCallback.Get()) {
                EndCallback = nullptr;
                end->Invoke();
            }
        }
    }
    if (level != beforeLv) levelLabel->set_text(Widgets::Decimal(level));
    if (remaining != beforeExp) nextExpLabel->set_text(Widgets::Decimal(remaining));
    // Plays once per Update in which the level rose, even if it jumped from 5 to 7. The original
    // stays as the template and a copy is shown.
    if (level > beforeLv && levelUpAnim) {
        MorvaEngine::Transform* original = levelUpAnim->get_transform();
        auto* clone = static_cast<MorvaEngine::GameObject*>(MorvaEngine::Object::Instantiate(levelUpAnim.Get()));
        MorvaEngine::Transform* t = clone->get_transform();
        t->set_parent(original->get_parent());
        // Scale and position are relative to the parent, so they are set after it.
        t->set_localScale(Vector3{1, 1, 1});
        t->set_localPosition(original->get_localPosition());
        clone->SetActive(true);
        if (auto* sound = Vantor::Common::SoundManager::get_Instance())
            sound->PlaySe(Vantor::Common::SeEvent::ResultRankupLogo, nullptr);
    }
    // Updated only after the comparisons above, which need the previously shown values; beforeExp
    // holds the last remainder, not a total.
    beforeLv = level;
    beforeExp = remaining;
    gaugeBar->get_transform()->set_localScale(Vector3{ratio, 1, 1});
    // The label texts may have changed width, so the table is laid out again.
    labelTable->Reposition();
}

// The bindings use the members' own identifiers, so renaming a member means changing its entry
// here too.
MORVA_BIND(UiFrameOut) {
    MORVA_FIELD(duration);
    MORVA_FIELD(progress);
    MORVA_FIELD(curve);
    MORVA_FIELD(startPoint);
    MORVA_FIELD(RelativePoint);
    MORVA_FIELD(isActive);
    MORVA_FIELD(isReverse);
    MORVA_METHOD(StartFrameOut);
    MORVA_METHOD(Update);
}

MORVA_BIND(UiScaleShift) {
    MORVA_FIELD(duration);
    MORVA_FIELD(progress);
    MORVA_FIELD(curve);
    MORVA_FIELD(startLocalScale);
    MORVA_FIELD(endLocalScale);
    MORVA_FIELD(isActive);
    MORVA_METHOD(StartFrameOut);
    MORVA_METHOD(Update);
}

MORVA_BIND(UiSpriteFade) {
    MORVA_FIELD(sr);
    MORVA_FIELD(startColor);
    MORVA_FIELD(endColor);
    MORVA_FIELD(duration);
    MORVA_FIELD(progress);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

MORVA_BIND(UiNumberCountup) {
    MORVA_FIELD(label);
    MORVA_FIELD(duratioin);
    MORVA_FIELD(progress);
    MORVA_FIELD(startNum);
    MORVA_FIELD(endNum);
    MORVA_FIELD(isActive);
    MORVA_METHOD(SetStart);
    MORVA_METHOD(Update);
}

MORVA_BIND(UiTimeCountup) {
    MORVA_FIELD(label);
    MORVA_FIELD(duratioin);
    MORVA_FIELD(progress);
    MORVA_FIELD(startTime);
    MORVA_FIELD(finishTime);
    MORVA_FIELD(isActive);
    MORVA_FIELD(isInvalidTime);
    MORVA_METHOD(Awake);
    MORVA_METHOD(SetStart);
    MORVA_METHOD(SetInvalidTime);
    MORVA_METHOD(Update);
}

MORVA_BIND(UiLevelUpGauge) {
    MORVA_FIELD(gaugeBar);
    MORVA_FIELD(labelTable);
    MORVA_FIELD(levelLabel);
    MORVA_FIELD(maxLevelLabel);
    MORVA_FIELD(nextExpLabel);
    MORVA_FIELD(thumb);
    MORVA_FIELD(levelUpAnim);
    MORVA_FIELD(charaId);
    MORVA_FIELD(startExp);
    MORVA_FIELD(endExp);
    MORVA_FIELD(isFinish);
    MORVA_FIELD(maxLv);
    MORVA_FIELD(currentCountExp);
    MORVA_FIELD(beforeLv);
    MORVA_FIELD(beforeExp);
    MORVA_FIELD(thumbLevel);
    MORVA_FIELD(duration);
    MORVA_FIELD(progress);
    MORVA_FIELD(EndCallback);
    MORVA_FIELD(characterLevelTables);
    MORVA_METHOD(Set);
    MORVA_METHOD(Start);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(Update);
}

// Only fields are bound for this type, with no start or per-frame method.
MORVA_BIND(UiResultItemInfo) {
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(itemGetFx);
    MORVA_FIELD(boxOpenFx);
    MORVA_FIELD(numberLabel);
    MORVA_FIELD(slider);
    MORVA_FIELD(model);
}

}  // namespace Vantor::Games::QuestBattle::Result
