/*
 * Draws a value as the width of a sprite, which Awake measures once and UpdateGauge scales by
 * value over maxValue. A caller sets a plain value with SetValue, shows a fixed experience total
 * with SetExpValue, or plays a fill: PrepareExpProgressAnimation comes first, then
 * StartExpProgressAnimation, and ForceCompleteExpProgressAnimation can cut it short. Update moves
 * the fill on as a state machine, handling one state per frame, with its position kept in prog.
 * Both experience paths look up levels in expMaxValueDict, which maps a level to the total
 * experience at which it begins.
 */
#include "game/common/UI/Gauge.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/masterdata/records/MCharacterLevelTable.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Common::UI {
namespace {
// Each level's bar fills in two thirds of a second, whatever its span.
constexpr float kGaugeFillRate = 1.5f;
}  // namespace

void Gauge::Awake() {
    currentValue = 0.0f;
    beforeValue = 0.0f;
    maxValue = 1.0f;
    // The sprite's width at this moment counts as the full bar, so nothing may shrink the sprite
    // before Awake has run.
    maxWidthValueSprite = static_cast<float>(valueSprite->get_width());
}

// Does not clamp; SetValue does that for its callers. The width is cut to whole units: a full
// width of 200 with value 50 of 120 gives 83. The experience code sets maxValue to 1 where a level
// has no span, because it is the divisor here.
void Gauge::UpdateGauge(float value) {
    const int32_t width = static_cast<int32_t>(maxWidthValueSprite * (value / maxValue));
    valueSprite->set_width(width);
    // The toolkit keeps a least width (2, or a sliced sprite's borders): drawn at 0 the bar showed a filled stub.
    valueSprite->get_gameObject()->SetActive(width > 0);
}

void Gauge::OnChangeValue(float value) {
    if (target && !System::String::IsNullOrEmpty(changeValueAction))
        target->SendMessage(changeValueAction, managed::Box(value));
}

// Clamps to 0..maxValue, so maxValue has to be set first: with a maximum of 200, 230 is stored as
// 200 and -5 as 0.
void Gauge::SetValue(float value) {
    beforeValue = currentValue;
    float shown = maxValue < value ? maxValue : (value >= 0.0f ? value : 0.0f);
    currentValue = shown;
    if (currentValue != beforeValue) {
        OnChangeValue(currentValue);
        // Listeners get the total experience reached, not the clamped value within the level that
        // OnChangeValue sends.
        if (ActionProgressChangeValue != nullptr && prog) ActionProgressChangeValue->Invoke(prog->TotalValue);
    }
    // Redrawn even when the value is unchanged, since maxValue may have moved: 50 of 100 and 50 of
    // 200 need different widths.
    UpdateGauge(currentValue);
}

void Gauge::CreateExpValueDict() {
    if (expMaxValueDict == nullptr) expMaxValueDict = managed::New<managed::Dictionary<int32_t, int32_t>>();
    // A filled dictionary is kept, so repeated SetExpValue calls do not load the table again.
    if (expMaxValueDict->get_Count() > 0) return;
    std::vector<std::pair<int32_t, int32_t>> rows;
    managed::ForEach<Model::Orvels::MCharacterLevelTable*>(
        Model::Orvels::MCharacterLevelTable::LoadAll(System::String::New(""))->GetEnumerator(),
        [&rows](Model::Orvels::MCharacterLevelTable* row) {
            rows.emplace_back(row->get_Level(), row->get_TotalExp());
        });
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [level, totalExp] : rows) expMaxValueDict->Add(level, totalExp);
}

bool Gauge::HasLevel(int32_t level) { return expMaxValueDict->ContainsKey(level); }

// A level the table does not hold raises KeyNotFoundException: the callers need it.
int32_t Gauge::TotalExp(int32_t level) { return expMaxValueDict->get_Item(level); }

// exp is a total, not the part within the level. If level 3 begins at 300 and level 4 at 500, an
// exp of 350 draws 50 of 200. A level without a successor shows a full bar. Only the drawing and
// maxValue change: currentValue stays and no listener is told.
void Gauge::SetExpValue(int32_t level, int32_t exp) {
    CreateExpValueDict();
    if (HasLevel(level) && HasLevel(level + 1)) {
        maxValue = static_cast<float>(TotalExp(level + 1) - TotalExp(level));
        UpdateGauge(static_cast<float>(exp - TotalExp(level)));
    } else {
        maxValue = 1.0f;
        UpdateGauge(1.0f);
    }
}

// Draws the starting position but leaves currentState as it is. Both experience arguments are
// totals, and startLevel must be in the table or TotalExp raises.
void Gauge::PrepareExpProgressAnimation(int32_t startLevel, int32_t startExp, int32_t endLevel, int32_t endExp) {
    // Emptied so that CreateExpValueDict reads the table again for this fill.
    if (expMaxValueDict != nullptr) expMaxValueDict->Clear();
    CreateExpValueDict();
    auto* progress = managed::New<Progress>();
    progress->Start = static_cast<float>(startExp);
    progress->End = static_cast<float>(endExp);
    progress->StartLevel = startLevel;
    progress->EndLevel = endLevel;
    progress->Value = static_cast<float>(startExp - TotalExp(startLevel));
    progress->TotalValue = static_cast<float>(startExp);
    prog = progress;
    if (HasLevel(startLevel + 1)) {
        prog->MaxValue = static_cast<float>(TotalExp(startLevel + 1) - TotalExp(startLevel));
        maxValue = prog->MaxValue;
        UpdateGauge(prog->Value);
    } else {
        // 0 marks a start level with nothing to fill, which makes StartExpProgressAnimation do
        // nothing.
        prog->MaxValue = 0.0f;
        maxValue = 1.0f;
        UpdateGauge(1.0f);
    }
}

void Gauge::StartExpProgressAnimation() {
    if (prog && prog->MaxValue != 0.0f) currentState = State::ExpProgressAnimMain;
}

// Sets only the final figures and the state; the next Update raises ActionProgressEnd and draws
// them. It needs a prepared fill, not a started one.
void Gauge::ForceCompleteExpProgressAnimation() {
    if (!prog) return;
    if (HasLevel(prog->EndLevel + 1)) {
        prog->MaxValue = static_cast<float>(TotalExp(prog->EndLevel + 1) - TotalExp(prog->EndLevel));
        prog->Value = prog->End - static_cast<float>(TotalExp(prog->EndLevel));
    } else {
        prog->MaxValue = 1.0f;
        prog->Value = 1.0f;
        prog->IsMaxLevel = true;
    }
    currentState = State::ExpProgressAnimEnd;
}

float Gauge::GetProgressLeftValue() { return prog ? prog->MaxValue - prog->Value : 0.0f; }

void Gauge::Update() {
    switch (currentState) {
        case State::ExpProgressAnimMain: {
            // The step scales with the level's span: a span of 200 at 0.02 s per frame adds 6.
            float step = prog->MaxValue * MorvaEngine::Time::get_deltaTime() * kGaugeFillRate;
            prog->Value += step;
            prog->TotalValue += step;
            if (prog->TotalValue >= prog->End) {
                currentState = State::ExpProgressAnimEnd;
                // Recomputed from the end total, which drops the last step's overshoot: an end of
                // 550 in a level that begins at 500 gives exactly 50.
                prog->Value = prog->End - static_cast<float>(TotalExp(prog->EndLevel));
                SetValue(prog->Value);
            } else if (prog->Value >= prog->MaxValue) {
                // Held at the full span so that the full bar is drawn this frame; the next Update
                // raises the level-up and empties it.
                prog->Value = prog->MaxValue;
                currentState = State::ExpProgressAnimMax;
                SetValue(prog->Value);
            } else {
                SetValue(prog->Value);
            }
            break;
        }
        case State::ExpProgressAnimMax: {
            prog->MaxCounter += 1;
            if (ActionProgressMax != nullptr) ActionProgressMax->Invoke(prog->Value);
            int32_t level = prog->StartLevel + prog->MaxCounter;
            if (HasLevel(level)) {
                if (HasLevel(level + 1)) {
                    prog->Value = 0.0f;
                    prog->MaxValue = static_cast<float>(TotalExp(level + 1) - TotalExp(level));
                } else {
                    // The table's last level has no span, so it shows as 1 of 1. Unless the end
                    // total is reached first, the next pass through Main returns here with a level
                    // the table lacks, and that ends the fill as max level.
                    prog->Value = 1.0f;
                    prog->MaxValue = 1.0f;
                }
                currentState = State::ExpProgressAnimMain;
            } else {
                prog->Value = 1.0f;
                prog->MaxValue = 1.0f;
                prog->IsMaxLevel = true;
                currentState = State::ExpProgressAnimEnd;
            }
            // Must precede SetValue, which would otherwise clamp against the previous level's
            // span.
            maxValue = prog->MaxValue;
            SetValue(prog->Value);
            break;
        }
        case State::ExpProgressAnimEnd:
            if (ActionProgressEnd != nullptr) ActionProgressEnd->Invoke(prog->IsMaxLevel);
            // After a forced completion maxValue still belongs to the level shown before, so it is
            // replaced before the final value is clamped and drawn.
            maxValue = prog->MaxValue;
            SetValue(prog->Value);
            currentState = State::Idle;
            break;
        case State::Idle:
            break;
    }
}

}  // namespace Vantor::Common::UI

using Vantor::Common::UI::Gauge;

MORVA_BIND(Gauge::Progress) {
    MORVA_FIELD(Start);
    MORVA_FIELD(End);
    MORVA_FIELD(StartLevel);
    MORVA_FIELD(EndLevel);
    MORVA_FIELD(Value);
    MORVA_FIELD(TotalValue);
    MORVA_FIELD(MaxValue);
    MORVA_FIELD(MaxCounter);
    MORVA_FIELD(IsMaxLevel);
}

MORVA_BIND(Gauge) {
    namespace FieldAttr = managed::FieldAttr;
    namespace MethodAttr = managed::MethodAttr;
    // The three the prefab sets.
    MORVA_FIELD(target, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(valueSprite, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(changeValueAction, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    // These carry no SerializeField: Awake, the setters and the animation calls fill them at run
    // time.
    MORVA_FIELD(currentValue, FieldAttr::Private);
    MORVA_FIELD(beforeValue, FieldAttr::Private);
    MORVA_FIELD(maxValue, FieldAttr::Private);
    MORVA_FIELD(maxWidthValueSprite, FieldAttr::Private);
    MORVA_FIELD(currentState, FieldAttr::Private);
    MORVA_FIELD(prog, FieldAttr::Private);
    MORVA_FIELD(expMaxValueDict, FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(SetMaxValue);
    MORVA_METHOD(SetValue);
    MORVA_METHOD(GetValue);
    MORVA_METHOD(SetExpValue);
    MORVA_METHOD(PrepareExpProgressAnimation);
    MORVA_METHOD(StartExpProgressAnimation);
    MORVA_METHOD(ForceCompleteExpProgressAnimation);
    MORVA_METHOD(GetProgressLeftValue);
    MORVA_METHOD(OnChangeValue, MethodAttr::Private);
    MORVA_METHOD(UpdateGauge, MethodAttr::Private);
    MORVA_METHOD(CreateExpValueDict, MethodAttr::Private);
    MORVA_PROPERTY(ActionProgressMax);
    MORVA_PROPERTY(ActionProgressEnd);
    MORVA_PROPERTY(ActionProgressChangeValue);
}
