/*
 * Plays a team battle's result as one queue of timed tasks: panel, score rows, separator, total,
 * ranking. Prepare stores the response, has the Register methods spawn rows and fill the queue,
 * then starts it at once or when the character theater has finished. The Register methods all run
 * before the queue starts, so they hide their widgets early and leave the drawing to callbacks.
 * The score steps share the header row getScoreDetail and count its number on from one step to the
 * next. The state field decides whether a tap skips the queue or leaves the screen.
 */
#include "game/menus/team-battle-result/TeamBattleResultView.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/UpdateTask.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MTeamBattle.h"
#include "game/masterdata/records/MTeamBattleLoseComment.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Games::TeamBattleResult {

using MorvaEngine::Color;
using MorvaEngine::Vector3;
using ::Vantor::I18n;
using ::Vantor::Common::UpdateTask;
using Callback = UpdateTask::Callback;
using TextMap = managed::Dictionary<System::String*, System::String*>;

namespace {
System::String* Text(const char* s) { return System::String::New(s); }
System::String* Text(const std::string& s) { return System::String::New(s); }
// The managed format "n0" groups the digits and drops the decimals: 1234.4f and 1234 both give
// "1,234" under an English culture. The float version serves the rolling numbers, the integer
// version the final ones.
System::String* N0(float v) { return managed::corlib::FormatString(u"{0:n0}", v); }
System::String* N0(int32_t v) { return managed::corlib::FormatString(u"{0:n0}", v); }
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
namespace Widgets = ::Vantor::Common::Widgets;
constexpr auto kStarFrame = ::Vantor::Common::SeEvent(72);
// Score roll tasks play kScoreStart as they start and kScoreStop as they complete; CompletedEffect
// plays kScoreStop once more at the end of the queue.
constexpr auto kScoreStart = ::Vantor::Common::SeEvent(75);
constexpr auto kScoreStop = ::Vantor::Common::SeEvent(76);

// Wraps a function of the progress as a task callback. Start and completed handlers get the same
// float but leave it unnamed, since they write fixed values.
template <class F>
Callback* Cb(F f) {
    // A call without a task counts as finished, so the function then sees progress 1.
    return managed::NewDelegate<Callback>([f](UpdateTask* task) { f(task ? task->get_Progress() : 1.0f); });
}
}  // namespace

// ---- score row ----

float BattleScoreDetail::get_Alpha() { return widget ? widget->get_alpha() : 0.0f; }
// The accessors of a row tolerate a missing widget or label: setters do nothing, getters return 0,
// null or a default Color. The row itself must still exist.
void BattleScoreDetail::set_Alpha(float value) {
    if (widget) widget->set_alpha(value);
}
System::String* BattleScoreDetail::get_CaptionText() { return captionLabel ? captionLabel->get_text() : nullptr; }
void BattleScoreDetail::set_CaptionText(System::String* value) {
    if (captionLabel) captionLabel->set_text(value);
}
System::String* BattleScoreDetail::get_ValueText() { return valueLabel ? valueLabel->get_text() : nullptr; }
void BattleScoreDetail::set_ValueText(System::String* value) {
    if (valueLabel) valueLabel->set_text(value);
}
Color BattleScoreDetail::get_CaptionTextColor() { return captionLabel ? captionLabel->get_color() : Color{}; }
void BattleScoreDetail::set_CaptionTextColor(Color value) {
    if (captionLabel) captionLabel->set_color(value);
}
Color BattleScoreDetail::get_ValueTextColor() { return valueLabel ? valueLabel->get_color() : Color{}; }
void BattleScoreDetail::set_ValueTextColor(Color value) {
    if (valueLabel) valueLabel->set_color(value);
}

// ---- derived values ----

int32_t TeamBattleResultView::get_BaseGainPoint() const { return response->GainPoint + response->WinningPoint; }
bool TeamBattleResultView::get_HasWinningBonusPoint() const { return response->WinningPoint > 0; }
// Rates are percentages, with 100 meaning no change: 150 multiplies by 1.5, while 100 or less
// counts as no bonus. The Register methods test the same limit before they add a row.
bool TeamBattleResultView::get_HasMatchingBonusPoint() const { return response->MatchingRate > 100; }
bool TeamBattleResultView::get_HasItemBonusPoint() const { return response->BuffRate > 100; }
// Picks the branch in Prepare: one bonus of any kind is enough for the step-by-step sequence.
bool TeamBattleResultView::get_HasBonusPoint() const {
    return get_HasWinningBonusPoint() || get_HasMatchingBonusPoint() || get_HasItemBonusPoint();
}

// ---- the queue ----

void TeamBattleResultView::Enqueue(float duration, System::Object* start, System::Object* update,
                                   System::Object* completed) {
    // The callbacks arrive as System::Object and are cast without a check, so pass only what Cb
    // returns, or null to leave a phase out. A task with three nulls is a plain pause.
    auto* task = managed::New<::Vantor::Common::UpdateScaledTimeTask>(duration);
    if (start) task->AddOnStart(static_cast<Callback*>(start));
    if (update) task->AddOnUpdate(static_cast<Callback*>(update));
    if (completed) task->AddOnCompleted(static_cast<Callback*>(completed));
    // Tasks are queued in call order, so the order of Enqueue calls is the order of the show.
    // taskManager must exist by now; Prepare creates it first.
    taskManager->EnqueueTask(task);
}

// The start and completed handlers write exactly 0 and 1, so the row ends fully opaque whatever
// progress the last update reported.
void TeamBattleResultView::EnqueueFadeIn(BattleScoreDetail* row) {
    Enqueue(FadeInTime, Cb([row](float) { row->set_Alpha(0.0f); }), Cb([row](float p) { row->set_Alpha(p); }),
            Cb([row](float) { row->set_Alpha(1.0f); }));
}

// The general row and the header count together from 0 to the points gained.
void TeamBattleResultView::EnqueueGeneralCountUp(BattleScoreDetail* row) {
    BattleScoreDetail* header = getScoreDetail.Get();
    // The gain is kept twice: as a float for the interpolation and as an integer for the last
    // text, because a float can't hold every integer above 16,777,216.
    const float gain = float(response->GainPoint);
    const int32_t gainInt = response->GainPoint;
    Enqueue(ScoreRollTime, Cb([row](float) {
                Widgets::PlaySe(kScoreStart);
                row->set_ValueText(Text("0"));
            }),
            Cb([row, header, gain](float p) {
                row->set_ValueText(N0(Lerp(0, gain, p)));
                header->set_ValueText(N0(Lerp(0, gain, p)));
            }),
            Cb([row, header, gainInt](float) {
                Widgets::PlaySe(kScoreStop);
                row->set_ValueText(N0(gainInt));
                header->set_ValueText(N0(gainInt));
            }));
}

// Rows are created while Prepare runs, long before their turn, so they start with alpha 0 and
// become visible only through a later fade task. Returns null if the prefab doesn't load or
// carries no BattleScoreDetail.
BattleScoreDetail* TeamBattleResultView::SpawnRow(const char* order, const char* captionKey, bool bonus) {
    MorvaEngine::GameObject* go = I18n::ResourcesLoad<MorvaEngine::GameObject>(Text(scoreDetailPrefabPath));
    if (!go) return nullptr;
    go->set_name(Text(order));
    go->get_transform()->set_parent(scoreDetailTable->get_transform());
    // Set after the parent, so the row ends at scale 1 whatever the change of parent did to its
    // local scale.
    go->get_transform()->set_localScale(Vector3{1, 1, 1});
    auto* row = go->GetComponent<BattleScoreDetail>();
    if (!row) return nullptr;
    row->set_CaptionText(I18n::GetMessage(captionKey));
    row->set_ValueText(Text("0"));
    row->set_CaptionTextColor(Color{1, 1, 1, 1});
    // Values of bonus rows are green, that of the general row is white.
    row->set_ValueTextColor(bonus ? Color{0, 1, 0, 1} : Color{1, 1, 1, 1});
    row->set_Alpha(0.0f);
    return row;
}

void TeamBattleResultView::Prepare(Model::TeamBattleFinishResponse* finished,
                                   ::Vantor::Menus::CharacterTheater::CharacterTheaterController* theater) {
    // Created once and kept if Prepare runs again. This and the response have to be in place
    // before the Register calls, which use both.
    if (!taskManager) taskManager = ::Vantor::Common::UpdateTaskManager::Create(get_transform());
    response = finished;
    characterTheater = theater;
    state = State::Initialize;
    if (tapScreenText) tapScreenText->get_gameObject()->SetActive(false);
    RegisterPanelTask();
    // Each branch brings in the header and the general row in its own way, so exactly one of them
    // may run. The winning, matching and item methods return at once if their bonus is absent, and
    // the calls can stand here without conditions.
    if (get_HasBonusPoint()) {
        RegisterAppearGetScoreTask();
        RegisterRegularScoreTask();
        RegisterWinningScoreTask();
        RegisterMatchingBonusTask();
        RegisterItemBonusTask();
    } else {
        RegisterNotBonusTask();
    }
    RegisterAppearSeparatorTask();
    RegisterTotalScoreTask();
    RegisterAppearRankingTask();
    // The rows exist only after the Register calls above, so the table is laid out here and not
    // earlier.
    if (scoreDetailTable) scoreDetailTable->Reposition();
    if (tapSceen)
        EventDelegate::Add(tapSceen->onClick, managed::New<EventDelegate>(this, MORVA_LITERAL("OnClickScreen")));
    // Without an advice message the queue starts right away. Otherwise it waits for the theater,
    // and the first task will also open the presents popup.
    if (response->AdviceMessageId <= 0) {
        StartEffect();
        return;
    }
    state = State::CharacterTheater;
    Model::Orvels::MTeamBattleLoseComment* advice = response->get_AdviceCharacterTheater();
    TeamBattleResultView* self = this;
    if (characterTheater && advice) {
        // Set before Play, so the callback is in place however soon the theater finishes.
        characterTheater->OnFinished = managed::NewDelegate<System::Action>([self] { self->StartEffect(); });
        characterTheater->Play(advice->get_CharacterTheaterId(), true, true, nullptr);
    } else {
        StartEffect();  // no theater to wait for
    }
}

// Hides the panel, the header and the ranking at once, since their fades come later in the queue,
// and fills in the texts that don't change. The header, total and ranking rows must be assigned;
// centerPanel may be missing.
void TeamBattleResultView::RegisterPanelTask() {
    if (centerPanel) centerPanel->set_alpha(0.0f);
    getScoreDetail->set_Alpha(0.0f);
    rankingDetail->set_Alpha(0.0f);
    getScoreDetail->set_CaptionText(I18n::GetMessage("ui_teambattle_result_get_score"));
    totalScoreDetail->set_CaptionText(I18n::GetMessage("ui_teambattle_result_total_score"));
    rankingDetail->set_CaptionText(I18n::GetMessage("ui_teambattle_result_current_ranking"));
    rankingDetail->set_ValueText(N0(response->NewRank));
    TeamBattleResultView* self = this;
    Enqueue(FadeInTime, Cb([self](float) {
                if (self->centerPanel) self->centerPanel->set_alpha(0.0f);
            }),
            Cb([self](float p) {
                if (self->centerPanel) self->centerPanel->set_alpha(p);
            }),
            Cb([self](float) {
                if (self->centerPanel) self->centerPanel->set_alpha(1.0f);
                // The same condition as the theater branch in Prepare, seen from the other side:
                // the popup opens once the theater is over and the panel has faded in, so it
                // doesn't cover either.
                if (self->response->AdviceMessageId >= 1) self->ShowSentToPresentBoxPopup();
            }));
}

// Used only in the bonus sequence: the header fades in alone at 0, and the rows then follow one by
// one.
void TeamBattleResultView::RegisterAppearGetScoreTask() {
    BattleScoreDetail* header = getScoreDetail.Get();
    Enqueue(FadeInTime, Cb([header](float) {
                header->set_Alpha(0.0f);
                header->set_ValueText(Text("0"));
            }),
            Cb([header](float p) { header->set_Alpha(p); }), Cb([header](float) { header->set_Alpha(1.0f); }));
}

// Queues a pause, the fade and the count to GainPoint. The header counts along, so it stands at
// GainPoint when the next step begins.
void TeamBattleResultView::RegisterRegularScoreTask() {
    BattleScoreDetail* row = SpawnRow("1", "ui_teambattle_result_score_general", false);
    Enqueue(ScoreWaitTime, nullptr, nullptr, nullptr);
    EnqueueFadeIn(row);
    EnqueueGeneralCountUp(row);
}

void TeamBattleResultView::RegisterWinningScoreTask() {
    if (response->WinningPoint <= 0) return;
    BattleScoreDetail* row = SpawnRow("2", "ui_teambattle_result_score_winning", true);
    BattleScoreDetail* header = getScoreDetail.Get();
    // Copied now, so the callbacks work on plain numbers and don't read the response while they
    // run.
    const int32_t gain = response->GainPoint, winning = response->WinningPoint, base = get_BaseGainPoint();
    EnqueueFadeIn(row);
    Enqueue(ScoreRollTime, Cb([row](float) {
                Widgets::PlaySe(kScoreStart);
                row->set_ValueText(Text("0"));
            }),
            Cb([row, header, gain, winning](float p) {
                const float v = Lerp(0, float(winning), p);
                row->set_ValueText(N0(v));
                // The row counts from 0 while the header goes on from GainPoint. With GainPoint
                // 100 and WinningPoint 50, halfway shows 25 in the row and 125 in the header, and
                // the end shows 50 and 150.
                header->set_ValueText(N0(float(gain) + v));
            }),
            Cb([row, header, winning, base](float) {
                Widgets::PlaySe(kScoreStop);
                row->set_ValueText(N0(winning));
                header->set_ValueText(N0(base));
            }));
}

void TeamBattleResultView::RegisterMatchingBonusTask() {
    if (response->MatchingRate <= 100) return;
    const float rate = float(response->MatchingRate) / 100.0f;
    const int32_t base = get_BaseGainPoint();
    // The cast cuts off the fraction: base 150 at MatchingRate 125 is 187.5 and becomes 187.
    const int32_t point = int32_t(float(base) * rate);
    BattleScoreDetail* row = SpawnRow("3", "ui_teambattle_result_score_matching_bonus", true);
    // Replaces the "0" from SpawnRow with the multiplier: MatchingRate 200 shows as "x2". This row
    // doesn't count; the roll below moves only the header, from the base to the multiplied points.
    if (row) row->set_ValueText(managed::corlib::FormatString(u"x{0:f0}", rate));
    BattleScoreDetail* header = getScoreDetail.Get();
    EnqueueFadeIn(row);
    Enqueue(ScoreRollTime, Cb([](float) { Widgets::PlaySe(kScoreStart); }),
            Cb([header, base, point](float p) { header->set_ValueText(N0(Lerp(float(base), float(point), p))); }),
            Cb([header, point](float) {
                Widgets::PlaySe(kScoreStop);
                header->set_ValueText(N0(point));
            }));
}

// Like the matching step, it shows a fixed multiplier in the row and rolls only the header.
// Without a matching bonus the roll starts at the base: base 200 at BuffRate 150 runs from 200 to
// 300.
void TeamBattleResultView::RegisterItemBonusTask() {
    if (response->BuffRate <= 100) return;
    const float rate = float(response->BuffRate) / 100.0f;
    BattleScoreDetail* row = SpawnRow("4", "ui_teambattle_result_score_item_bonus", true);
    if (row) row->set_ValueText(managed::corlib::FormatString(u"x{0:f0}", rate));
    EnqueueFadeIn(row);
    const int32_t base = get_BaseGainPoint();
    float start = float(base);
    float end = float(int32_t(float(base) * rate));
    // A matching bonus has already moved the header on, so the roll has to start from that product
    // and not from the base, or the number would jump back.
    if (response->MatchingRate > 100) {
        start = float(base) * (float(response->MatchingRate) / 100.0f);
        end = float(int32_t(float(base) * rate)) + start;
    }
    BattleScoreDetail* header = getScoreDetail.Get();
    Enqueue(ScoreRollTime, Cb([](float) { Widgets::PlaySe(kScoreStart); }),
            Cb([header, start, end](float p) { header->set_ValueText(N0(Lerp(start, end, p))); }),
            Cb([header, end](float) {
                Widgets::PlaySe(kScoreStop);
                header->set_ValueText(N0(end));
            }));
}

// The sequence without bonuses: after the pause, header and general row fade in together and then
// count to the same number, with no further rows to wait for.
void TeamBattleResultView::RegisterNotBonusTask() {
    BattleScoreDetail* row = SpawnRow("1", "ui_teambattle_result_score_general", false);
    BattleScoreDetail* header = getScoreDetail.Get();
    Enqueue(ScoreWaitTime, nullptr, nullptr, nullptr);
    Enqueue(FadeInTime, Cb([row, header](float) {
                header->set_Alpha(0.0f);
                row->set_Alpha(0.0f);
            }),
            Cb([row, header](float p) {
                header->set_Alpha(p);
                row->set_Alpha(p);
            }),
            Cb([row, header](float) {
                header->set_Alpha(1.0f);
                row->set_Alpha(1.0f);
            }));
    EnqueueGeneralCountUp(row);
}

void TeamBattleResultView::RegisterAppearSeparatorTask() {
    UIWidget* line = separator.Get();
    // Flattened to zero width now, because the line's own task comes after all the score tasks and
    // it would otherwise be visible until then. The task then widens it along x only.
    if (line) line->get_transform()->set_localScale(Vector3{0, 1, 1});
    Enqueue(FadeInTime, Cb([line](float) {
                if (line) line->get_transform()->set_localScale(Vector3{0, 1, 1});
                Widgets::PlaySe(kStarFrame);
            }),
            Cb([line](float p) {
                if (line) line->get_transform()->set_localScale(Vector3{p, 1, 1});
            }),
            Cb([line](float) {
                if (line) line->get_transform()->set_localScale(Vector3{1, 1, 1});
            }));
}

// Fades the total in with the old points, pauses, then rolls to the new ones: from 1,000 to 1,250,
// halfway shows 1,125. Both ends come from the response, so the total doesn't depend on the sums
// shown in the header.
void TeamBattleResultView::RegisterTotalScoreTask() {
    BattleScoreDetail* total = totalScoreDetail.Get();
    total->set_Alpha(0.0f);
    const int32_t before = response->BeforePoint, after = response->TotalPoint;
    Enqueue(FadeInTime, Cb([total, before](float) {
                total->set_Alpha(0.0f);
                total->set_ValueText(N0(before));
            }),
            Cb([total](float p) { total->set_Alpha(p); }), Cb([total](float) { total->set_Alpha(1.0f); }));
    Enqueue(ScoreWaitTime, nullptr, nullptr, nullptr);
    Enqueue(ScoreRollTime, Cb([](float) { Widgets::PlaySe(kScoreStart); }),
            Cb([total, before, after](float p) { total->set_ValueText(N0(Lerp(float(before), float(after), p))); }),
            Cb([total, after](float) {
                Widgets::PlaySe(kScoreStop);
                total->set_ValueText(N0(after));
            }));
}

// Only the fade happens here; the rank was written in RegisterPanelTask. Prepare registers this
// last, so its end is the end of the queue.
void TeamBattleResultView::RegisterAppearRankingTask() {
    BattleScoreDetail* ranking = rankingDetail.Get();
    Enqueue(FadeInTime, Cb([ranking](float) { ranking->set_Alpha(0.0f); }),
            Cb([ranking](float p) { ranking->set_Alpha(p); }), Cb([ranking](float) { ranking->set_Alpha(1.0f); }));
}

// Runs once the queue is full, either straight from Prepare or as the theater's OnFinished. The
// state changes before the start, so a tap from then on means skip.
void TeamBattleResultView::StartEffect() {
    state = State::Effect;
    TeamBattleResultView* self = this;
    // Combined with the handlers already there, so that none of them is lost.
    taskManager->set_OnCompleted(managed::Combine(
        taskManager->get_OnCompleted(), managed::NewDelegate<System::Action>([self] { self->CompletedEffect(); })));
    taskManager->StartTask();
}

void TeamBattleResultView::CompletedEffect() {
    Widgets::PlaySe(kScoreStop);
    state = State::TapScreen;
    if (tapScreenText) tapScreenText->get_gameObject()->SetActive(true);
}

// Only the Effect state keeps the player on the screen, where a tap skips the tasks. In every
// other state a tap moves on to TeamBattlePrepare.
void TeamBattleResultView::OnClickScreen() {
    if (state == State::Effect) {
        taskManager->SkipTaskAll();
        return;
    }
    ::Vantor::Common::SceneManager::get_Instance()->NextScene(::Vantor::Common::Scenes::TeamBattlePrepare, nullptr,
                                                              nullptr, false);
}

// Builds the popup text by filling the second message from numbered keys. The first present shown
// uses "product", "amount" and "unit", the next "product2" and so on. A null array gives a message
// without any values.
System::String* TeamBattleResultView::SentToPresentBoxText(managed::Array<PresentItem*>* presents) {
    auto* values = managed::New<TextMap>();
    int32_t n = 0;
    for (int32_t i = 0; presents && i < presents->Length(); ++i) {
        PresentItem* present = (*presents)[i];
        if (!present) continue;
        System::String* product = System::String::Empty();
        System::String* amount = Text("0");
        System::String* unit = I18n::GetMessage("common_unit_item");
        const int32_t count = present->hasAmount ? present->Amount : 0;
        const int32_t id = present->hasID ? present->ID : 0;
        // A nonzero id takes precedence and is looked up as an item; the kind matters only when
        // the id is absent or 0. An unknown item, or a present with neither id nor kind, is left
        // out.
        if (id != 0) {
            auto* item = Model::Orvels::MItem::LoadFromPK(id);
            if (!item) continue;
            product = I18n::GetMessage(item->get_Name(), nullptr);
            amount = N0(count);
        } else {
            std::string kind = present->Kind ? present->Kind->ToUTF8() : std::string();
            if (kind.empty()) continue;
            // Lower-cased so that "Gold" and "gold" match alike. The lambda takes unsigned char
            // because std::tolower is undefined for negative values.
            std::transform(kind.begin(), kind.end(), kind.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            if (kind == "ap") {
                product = I18n::GetMessage("common_ap");
                amount = N0(count);
                unit = I18n::GetMessage("common_unit_ticket");
            } else if (kind == "coin") {
                product = I18n::GetMessage("common_coin");
                amount = N0(count);
                unit = I18n::GetMessage("common_unit_coin");
            } else if (kind == "gold") {
                // Gold keeps the general item unit set above, unlike the two kinds before it.
                product = I18n::GetMessage("common_gold");
                amount = N0(count);
            }
        }
        // Counted only for presents that weren't skipped, so the numbers have no gaps: if the
        // second of three is empty, the third gets the suffix "2".
        ++n;
        const std::string suffix = n == 1 ? std::string() : std::to_string(n);
        values->set_Item(Text("product" + suffix), product);
        values->set_Item(Text("amount" + suffix), amount);
        values->set_Item(Text("unit" + suffix), unit);
    }
    return System::String::Concat(
        System::String::Concat(I18n::GetMessage("ui_teambattle_result_lose_present_popup_message"), Text("\n\n")),
        I18n::GetMessage(Text("ui_teambattle_result_lose_present_popup_message2"), values));
}

// Reads up to three presents from the current battle's record and opens the popup with them.
// Without a record it logs an error and returns, and the result queue goes on.
void TeamBattleResultView::ShowSentToPresentBoxPopup() {
    Model::Orvels::MTeamBattle* info = ::Vantor::Menus::TeamBattle::TeamBattleCommon::get_BattleInfo();
    if (!info) {
        MorvaEngine::Debug::LogError(Text("no league row: the presents of successive defeats are not shown"));
        return;
    }
    auto* presents = managed::Array<PresentItem*>::New(3);
    auto make = [](int32_t id, bool hasId, System::String* kind, int32_t amount, bool hasAmount) {
        auto* p = managed::New<PresentItem>();
        p->ID = id;
        p->hasID = hasId;
        p->Kind = kind;
        p->Amount = amount;
        p->hasAmount = hasAmount;
        return p;
    };
    (*presents)[0] = make(info->get_SuccessiveDefeatsContent1Id(), true, info->get_SuccessiveDefeatsContent1Type(),
                          info->get_SuccessiveDefeatsContent1Amount(), true);
    const auto id2 = info->get_SuccessiveDefeatsContent2Id(), amount2 = info->get_SuccessiveDefeatsContent2Amount();
    const auto id3 = info->get_SuccessiveDefeatsContent3Id(), amount3 = info->get_SuccessiveDefeatsContent3Amount();
    (*presents)[1] = make(id2.GetValueOrDefault(), id2.get_HasValue(), info->get_SuccessiveDefeatsContent2Type(),
                          amount2.GetValueOrDefault(), amount2.get_HasValue());
    (*presents)[2] = make(id3.GetValueOrDefault(), id3.get_HasValue(), info->get_SuccessiveDefeatsContent3Type(),
                          amount3.GetValueOrDefault(), amount3.get_HasValue());
    ::Vantor::Common::CommonPopup::get_Instance()->Open(SentToPresentBoxText(presents),
                                                        ::Vantor::Common::ButtonSoundType::Default);
}

}  // namespace Vantor::Games::TeamBattleResult

using namespace Vantor::Games::TeamBattleResult;

MORVA_BIND(BattleScoreDetail) {
    MORVA_FIELD(widget);
    MORVA_FIELD(captionLabel);
    MORVA_FIELD(valueLabel);
    MORVA_GETTER(Widget);
    MORVA_PROPERTY(Alpha);
    MORVA_PROPERTY(CaptionText);
    MORVA_PROPERTY(ValueText);
    MORVA_PROPERTY(CaptionTextColor);
    MORVA_PROPERTY(ValueTextColor);
}
// hasID and hasAmount aren't in this table; they are set and read by the C++ code above.
MORVA_BIND(TeamBattleResultView::PresentItem) {
    MORVA_FIELD(ID);
    MORVA_FIELD(Kind);
    MORVA_FIELD(Amount);
}
// Lists the widgets and the theater, but not the response, the state or the task manager, which
// Prepare sets at run time. A renamed member has to be renamed here as well.
MORVA_BIND(TeamBattleResultView) {
    MORVA_FIELD(characterTheater);
    MORVA_FIELD(centerPanel);
    MORVA_FIELD(getScoreDetail);
    MORVA_FIELD(totalScoreDetail);
    MORVA_FIELD(rankingDetail);
    MORVA_FIELD(scoreDetailTable);
    MORVA_FIELD(separator);
    MORVA_FIELD(tapScreenText);
    MORVA_FIELD(tapSceen);
    MORVA_METHOD(RegisterPanelTask);
    MORVA_METHOD(RegisterAppearGetScoreTask);
    MORVA_METHOD(RegisterRegularScoreTask);
    MORVA_METHOD(RegisterWinningScoreTask);
    MORVA_METHOD(RegisterMatchingBonusTask);
    MORVA_METHOD(RegisterItemBonusTask);
    MORVA_METHOD(RegisterNotBonusTask);
    MORVA_METHOD(RegisterAppearSeparatorTask);
    MORVA_METHOD(RegisterTotalScoreTask);
    MORVA_METHOD(RegisterAppearRankingTask);
    MORVA_METHOD(StartEffect);
    MORVA_METHOD(CompletedEffect);
    MORVA_METHOD(OnClickScreen);
    MORVA_METHOD(ShowSentToPresentBoxPopup);
}
