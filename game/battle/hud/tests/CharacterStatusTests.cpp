// The quest character status: clamping setters and their events, healing, the bad status's ticks on the
// stepped clock, the buff's time, inflicting and resuming a bad status (hostile saves included), tints,
// copies and the integrity text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"

namespace battlecharacterstatustest {
namespace {
using namespace Vantor::Games::QuestBattle;
using Battle::StateEffectType;
using gametest::S;
using UI::CharacterBuffer;
using UI::CharacterStatus;
using UI::StateEffectSingle;
using Utils::GameCalculation;

// Each test gets a fresh status whose handlers write into this fixture: updated counts OnUpdated
// calls, and events keeps the gauge and heal events as text in the order they came. Set-up calls
// raise updates too, so a test clears these records just before the step it measures.
class CharacterStatusTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        Frame();  // the first frame's time is not the step asked for
        status = managed::New<CharacterStatus>();
        status->OnUpdated =
            managed::NewDelegate<CharacterStatus::UpdatedHandler>([this](CharacterStatus*) { ++updated; });
        // Both gauge handlers append to the one list, so a test can check which event came first
        // as well as how many came.
        status->OnExGaugeEmpty = managed::NewDelegate<System::Action>([this] { events.push_back("empty"); });
        status->OnExGaugeFull = managed::NewDelegate<System::Action>([this] { events.push_back("full"); });
        // The text keeps the points passed to the handler, so a heal cut short by the maximum can
        // be told from the HP really gained.
        status->OnHeal = managed::NewDelegate<CharacterStatus::HealHandler>([this](int32_t points, bool soul) {
            events.push_back("heal " + std::to_string(points) + (soul ? " soul" : ""));
        });
    }
    void TearDown() override {
        // The draw function is set on the class, not on the status, so one left by a test would
        // still be there for the next.
        GameCalculation::SetRandomForTests(nullptr);
        GameWorldTest::TearDown();
    }
    // Frames of a quarter second, each followed by the status's frame.
    std::vector<int32_t> Ticks(int frames) {
        // Entry i holds the damage reported at (i + 1) x 0.25 s. The clock moves before the status
        // is updated, so each update sees the quarter second just passed.
        std::vector<int32_t> damage;
        for (int i = 0; i < frames; ++i) {
            Frame(0.25);
            damage.push_back(status->UpdateStateEffects());
        }
        return damage;
    }

    CharacterStatus* status = nullptr;
    int updated = 0;
    std::vector<std::string> events;
};

TEST_F(CharacterStatusTest, SettersClampAndRaiseOneUpdateEach) {
    // The maxima come first because the HP and EXP setters clamp against them.
    status->set_HPMax(100);
    status->set_EXMax(50);
    status->set_EXPMax(1000);
    // The three maximum setters have each raised an update by now.
    updated = 0;
    struct Case {
        const char* name;
        void (CharacterStatus::*set)(int32_t);
        int32_t (CharacterStatus::*get)() const;
        int32_t value, expected;
    };
    // The rows share one status, so their order matters: the HP and EXP rows need the maxima of
    // 100 and 1000 set above, and later rows replace those with 9999 and 99999. The negative row
    // leaves the HP maximum at -3, as only the upper cap applies to it.
    const Case cases[] = {
        {"HP below 0", &CharacterStatus::set_HP, &CharacterStatus::get_HP, -5, 0},
        {"HP above max", &CharacterStatus::set_HP, &CharacterStatus::get_HP, 101, 100},
        {"EXP above max", &CharacterStatus::set_EXP, &CharacterStatus::get_EXP, 5000, 1000},
        {"EXP below 0", &CharacterStatus::set_EXP, &CharacterStatus::get_EXP, -1, 0},
        {"HP max capped", &CharacterStatus::set_HPMax, &CharacterStatus::get_HPMax, 20000, 9999},
        {"EX max capped", &CharacterStatus::set_EXMax, &CharacterStatus::get_EXMax, 5000, 999},
        {"EXP max capped", &CharacterStatus::set_EXPMax, &CharacterStatus::get_EXPMax, 200000, 99999},
        {"a negative max is kept", &CharacterStatus::set_HPMax, &CharacterStatus::get_HPMax, -3, -3},
        {"level", &CharacterStatus::set_Level, &CharacterStatus::get_Level, 42, 42},
    };
    // Called through a local: g++ 12's vptr check of `(member->*pmf)()` in a derived class's member checks the
    // member's object as the fixture.
    CharacterStatus* self = status;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        updated = 0;
        (self->*c.set)(c.value);
        EXPECT_EQ((self->*c.get)(), c.expected);
        // A clamped value raises a single update, the same as one stored unchanged.
        EXPECT_EQ(updated, 1);
    }
    // A raised maximum does not re-clamp the HP; a lowered one leaves it above until the next set.
    status->set_HPMax(100);
    status->set_HP(100);
    status->set_HPMax(50);
    EXPECT_EQ(status->get_HP(), 100);
}

// The gauge events look at the value passed in, not the one stored. With a maximum of 50, setting
// 60 stores 50 but raises no "full", and setting -4 stores 0 but raises no "empty".
TEST_F(CharacterStatusTest, GaugeEventsFireOnExactValuesBeforeClamping) {
    struct Case {
        int32_t exMax, value, stored;
        std::vector<std::string> events;
    };
    // With a maximum of 0, a value of 0 is both empty and full, so both events come, "empty"
    // first.
    const Case cases[] = {
        {50, 50, 50, {"full"}},       {50, 60, 50, {}}, {50, 0, 0, {"empty"}},
        {0, 0, 0, {"empty", "full"}}, {50, -4, 0, {}},  {50, 20, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.exMax << " set " << c.value);
        // The maximum is set before the records are cleared, so only what set_EX raises is
        // compared.
        status->set_EXMax(c.exMax);
        events.clear();
        updated = 0;
        status->set_EX(c.value);
        EXPECT_EQ(status->get_EX(), c.stored);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(updated, 1);
    }
}

TEST_F(CharacterStatusTest, HealSkipsTheDeadAndClampsTheLiving) {
    status->set_HPMax(500);
    status->set_HP(0);
    updated = 0;
    // At 0 HP the heal does nothing at all: no points, no update and no heal event.
    status->Heal(100, false);
    EXPECT_EQ(status->get_HP(), 0);
    EXPECT_EQ(updated, 0);
    EXPECT_TRUE(events.empty());

    // Unlike Heal, the plain setter does bring a status back from 0 HP.
    status->set_HP(450);
    status->Heal(120, true);
    EXPECT_EQ(status->get_HP(), 500);
    // 450 + 120 is cut to 500, yet the event reports the 120 points asked for and not the 50
    // gained.
    EXPECT_EQ(events, std::vector<std::string>{"heal 120 soul"});

    status->set_HP(1);
    status->RecoveryHp();
    EXPECT_EQ(status->get_HP(), 500);
}

TEST_F(CharacterStatusTest, AnimationSpeedFollowsTheBadStatus) {
    const std::pair<StateEffectType, float> cases[] = {{StateEffectType::none, 1.0f}, {StateEffectType::Spd, 0.5f},
                                                       {StateEffectType::Frz, 0.0f},  {StateEffectType::Par, 0.0f},
                                                       {StateEffectType::Brn, 1.0f},  {StateEffectType::Cnf, 1.0f}};
    for (const auto& [type, rate] : cases) {
        // The type is written straight into the state, which skips the draw and the resistance, so
        // only the mapping from type to speed is tested.
        status->StateEffect->StateType = type;
        EXPECT_EQ(status->GetAnimationSpeedRate(), rate) << int(type);
    }
}

TEST_F(CharacterStatusTest, BurnTicksAtEachWholeSecondAndNeverKills) {
    // The tick comes from the maximum, not the current HP: 50 of 1000 is one twentieth. It is then
    // held to HP - 1, so 30 HP loses 29 and 1 HP loses nothing.
    status->IsPlayerSide = true;
    status->set_HPMax(1000);
    struct Case {
        int32_t hp;
        int32_t tick;
    };
    for (const Case& c : {Case{1000, 50}, Case{30, 29}, Case{1, 0}}) {
        SCOPED_TRACE(c.hp);
        status->set_HP(c.hp);
        status->StateEffect->StateType = StateEffectType::Brn;
        // 1.6 s leaves room for just one whole second, so one tick falls before the status ends.
        status->StateEffect->EffectTime = 1.6f;
        status->StateEffect->Progress = 0;
        // The fourth quarter step brings the progress to 1.0, and the tick comes there and not on
        // the steps before it.
        EXPECT_EQ(Ticks(4), (std::vector<int32_t>{0, 0, 0, c.tick}));
        EXPECT_EQ(status->get_HP(), c.hp - c.tick);
        EXPECT_EQ(status->StateEffect->StateType, StateEffectType::Brn);
        Ticks(3);  // 1.75 passes the time: the status ends
        EXPECT_EQ(status->StateEffect->StateType, StateEffectType::none);
        EXPECT_EQ(status->StateEffect->Progress, 0.0f);
    }
    // With no bad status running, an update reports no damage.
    EXPECT_EQ(status->UpdateStateEffects(), 0);
}

TEST_F(CharacterStatusTest, BuffIsReplacedWholeAndEndsStrictlyAfterItsTime) {
    CharacterBuffer* buff = status->Buff.Get();
    EXPECT_FALSE(buff->TimeUpdate());
    // The figures are percentages added to a rate of 1, and the time is in milliseconds: 20, 0, 50
    // and 1000 become 1.2, 1.0, 1.5 and 1.0 s.
    buff->BuffStart(managed::New<Battle::BuffInAttack>(20, 0, 50, 1000));
    EXPECT_FLOAT_EQ(buff->atk, 1.2f);
    EXPECT_FLOAT_EQ(buff->def, 1.0f);
    EXPECT_FLOAT_EQ(buff->cri, 1.5f);
    EXPECT_FLOAT_EQ(buff->EffectTime, 1.0f);
    Frame(0.25);
    buff->TimeUpdate();
    Frame(0.25);
    buff->TimeUpdate();
    buff->BuffStart(managed::New<Battle::BuffInAttack>(0, 30, 0, 1000));  // halfway: replaced, time restarts
    // The first buff's 20 % attack is gone, not added to the new one, although half its time was
    // left.
    EXPECT_FLOAT_EQ(buff->atk, 1.0f);
    EXPECT_FLOAT_EQ(buff->def, 1.3f);
    EXPECT_EQ(buff->Progress, 0.0f);
    for (int i = 0; i < 4; ++i) {
        Frame(0.25);
        EXPECT_FALSE(buff->TimeUpdate()) << "step " << i;  // 1.0 equals the time: still running
    }
    Frame(0.25);
    // The progress is now 1.25, past the time of 1.0. TimeUpdate returns true on the step that
    // ends the buff, and the rates go back to 1.
    EXPECT_TRUE(buff->TimeUpdate());
    EXPECT_FALSE(buff->isActive);
    EXPECT_FLOAT_EQ(buff->def, 1.0f);
    EXPECT_EQ(buff->EffectTime, 0.0f);
}

TEST_F(CharacterStatusTest, BadStatusIsShortenedByResistanceAndBlocksAnother) {
    auto* head = managed::New<MorvaEngine::GameObject>(S("head"))->get_transform();
    auto* chest = managed::New<MorvaEngine::GameObject>(S("chest"))->get_transform();
    auto* base = managed::New<MorvaEngine::GameObject>(S("base"))->get_transform();
    status->StEnhance->sum->badStTimeRatePsn = 0.5f;
    // A fixed draw takes chance out of the result: at a rate of 100, even a draw of 1.0 inflicts
    // the status.
    GameCalculation::SetRandomForTests([](float, float) { return 1.0f; });

    // Two attacks that can inflict nothing: one without a bad status, and one whose status name
    // matches no known type.
    Battle::Attack none{};
    EXPECT_FALSE(status->CheckChangeBadStatus(none, base, head, chest));
    none.SetBadStatus(S("unknown"), 100, 1000);
    EXPECT_FALSE(status->CheckChangeBadStatus(none, base, head, chest));

    Battle::Attack poison{};
    poison.SetBadStatus(S("Psn"), 100, 10000);
    EXPECT_TRUE(status->CheckChangeBadStatus(poison, base, head, chest));
    StateEffectSingle* state = status->StateEffect.Get();
    EXPECT_EQ(state->StateType, StateEffectType::Psn);
    // 10000 ms is 10 s, and the poison time rate of 0.5 halves it.
    EXPECT_FLOAT_EQ(state->EffectTime, 5.0f);
    // Poison hangs its effect on the head; the frozen status resumed in the next test uses the
    // chest.
    EXPECT_EQ(state->ParentTrn.Get(), head);
    EXPECT_TRUE(state->IsHeadTrn);
    EXPECT_FALSE(state->IsFinishFx);

    Battle::Attack freeze{};
    freeze.SetBadStatus(S("Frz"), 100, 3000);
    // The draw would succeed here, so the refusal comes from the poison still running. The running
    // status keeps its place and is not replaced.
    EXPECT_FALSE(status->CheckChangeBadStatus(freeze, base, head, chest));
    EXPECT_EQ(state->StateType, StateEffectType::Psn);

    // A failed draw inflicts nothing.
    state->Finish();
    // The poison has been finished first; otherwise it would block the freeze and the draw would
    // not be what is tested. A draw of 0.6 misses a rate of 50 %.
    Battle::Attack likely{};
    likely.SetBadStatus(S("Frz"), 50, 3000);
    GameCalculation::SetRandomForTests([](float, float) { return 0.6f; });
    EXPECT_FALSE(status->CheckChangeBadStatus(likely, base, head, chest));
    EXPECT_EQ(state->StateType, StateEffectType::none);
}

TEST_F(CharacterStatusTest, SavedStatusResumesAndHostileSavesResumeNothing) {
    auto* head = managed::New<MorvaEngine::GameObject>(S("head"))->get_transform();
    auto* chest = managed::New<MorvaEngine::GameObject>(S("chest"))->get_transform();
    using Saved = StateEffectSingle::SavedData;
    // A null argument leaves its key out altogether, which is how the row with the missing time is
    // made.
    auto save = [](System::Object* type, System::Object* time, System::Object* progress) {
        auto* d = managed::New<Saved>();
        if (type) d->set_Item(S("state_type"), type);
        if (time) d->set_Item(S("effect_time"), time);
        if (progress) d->set_Item(S("progress"), progress);
        return d;
    };
    StateEffectSingle* state = status->StateEffect.Get();
    // The type is saved as its number, here 2 for Frz. Of the 6.0 s, 2.5 have passed, so 3.5
    // remain.
    state->Resume(save(managed::Box(int32_t(2)), managed::Box(6.0f), managed::Box(2.5f)), head, chest);
    EXPECT_EQ(state->StateType, StateEffectType::Frz);
    EXPECT_FLOAT_EQ(state->EffectTime - state->Progress, 3.5f);
    EXPECT_EQ(state->ParentTrn.Get(), chest);
    // A resumed status starts with this flag set, while a freshly inflicted one has it clear.
    EXPECT_TRUE(state->IsFinishFx);
    EXPECT_FLOAT_EQ(state->FxScale, 1.0f);

    // What it saves reads back the same.
    auto* again = managed::New<StateEffectSingle>(2.0f);
    // The scale belongs to the constructor and not to the saved data: it stays 2.0 although the
    // state that was saved had 1.0.
    again->Resume(state->ToDictionary(), head, chest);
    EXPECT_EQ(again->StateType, StateEffectType::Frz);
    EXPECT_FLOAT_EQ(again->EffectTime, 6.0f);
    EXPECT_FLOAT_EQ(again->Progress, 2.5f);
    EXPECT_FLOAT_EQ(again->FxScale, 2.0f);

    // NaN fails every ordered comparison, so a check that only asks whether a time is too small or
    // too large would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Hostile {
        const char* name;
        Saved* data;
    };
    const Hostile hostile[] = {
        {"type 9", save(managed::Box(int32_t(9)), managed::Box(6.0f), managed::Box(1.0f))},
        {"type -1", save(managed::Box(int32_t(-1)), managed::Box(6.0f), managed::Box(1.0f))},
        {"type text", save(S("Frz"), managed::Box(6.0f), managed::Box(1.0f))},
        {"time NaN", save(managed::Box(int32_t(4)), managed::Box(nan), managed::Box(1.0f))},
        {"progress infinite", save(managed::Box(int32_t(4)), managed::Box(6.0f), managed::Box(inf))},
        {"missing time", save(managed::Box(int32_t(4)), nullptr, managed::Box(1.0f))},
        {"nothing saved", nullptr},
    };
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.name);
        // A new state for each row shows that a refused save leaves the type and time at their
        // starting values, with nothing half written.
        auto* fresh = managed::New<StateEffectSingle>();
        // Empties the log, so the last line read below belongs to this Resume.
        TakeEngineLog();
        fresh->Resume(h.data, head, chest);
        EXPECT_EQ(fresh->StateType, StateEffectType::none);
        EXPECT_EQ(fresh->EffectTime, 0.0f);
        const std::vector<std::string> log = TakeEngineLog();
        // This must stop the test, because back() on an empty vector is undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find("saved bad status not resumed"), std::string::npos) << log.back();
    }
}

TEST_F(CharacterStatusTest, TintsByStatus) {
    auto* state = status->StateEffect.Get();
    auto rgb = [&](StateEffectType type) {
        state->StateType = type;
        const MorvaEngine::Color c = state->GetBadStatusColor();
        EXPECT_EQ(c.a, 1.0f);
        return std::vector<float>{c.r, c.g, c.b};
    };
    EXPECT_EQ(rgb(StateEffectType::Frz), (std::vector<float>{0.3f, 0.6f, 1.0f}));
    EXPECT_EQ(rgb(StateEffectType::Rcv), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(rgb(StateEffectType::none), (std::vector<float>{0, 0, 0}));
    // The others move between their two colours over time.
    for (StateEffectType type : {StateEffectType::Cnf, StateEffectType::Par, StateEffectType::Brn, StateEffectType::Psn,
                                 StateEffectType::Spd}) {
        // These tints depend on the clock, so only their range is checked. The lower bound is
        // below 0 because a component may dip under it.
        const std::vector<float> c = rgb(type);
        for (float v : c) {
            EXPECT_GE(v, -0.2f);
            EXPECT_LE(v, 0.5f);
        }
    }
}

TEST_F(CharacterStatusTest, EffectObjectsArePlacedAndScaled) {
    auto* node = managed::New<MorvaEngine::GameObject>(S("node"))->get_transform();
    node->set_position({1, 2, 3});
    auto* fx = managed::New<MorvaEngine::GameObject>(S("fx"));
    fx->get_transform()->set_localScale({2, 2, 2});
    auto* state = managed::New<StateEffectSingle>(1.5f);
    // The node stands at height 2 with no scale of its own, and half of the scale 2 lifts the
    // effect to 3. The constructor's 1.5 times 2 gives the local scale of 3.
    state->SetNodeScale(fx, node, 2.0f, true);
    const MorvaEngine::Vector3 p = fx->get_transform()->get_position();
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);  // raised by half the scale
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    EXPECT_FLOAT_EQ(fx->get_transform()->get_localScale().x, 3.0f);
    EXPECT_EQ(fx->get_transform()->get_parent(), node);
}

TEST_F(CharacterStatusTest, CloneSharesTheObjectsAndTheHashFollowsTheFigures) {
    status->set_HPMax(800);
    status->set_HP(640);
    status->Attack = 120;
    // The copy is shallow: figures such as the HP become its own, while the buff, the bad status
    // and the handlers are the same objects. A buff started on one therefore acts on both, and a
    // setter on the copy calls the original's OnUpdated.
    CharacterStatus* copy = status->Clone();
    EXPECT_NE(copy, status);
    EXPECT_EQ(copy->get_HP(), 640);
    EXPECT_EQ(copy->Buff.Get(), status->Buff.Get());
    EXPECT_EQ(copy->StateEffect.Get(), status->StateEffect.Get());
    EXPECT_EQ(copy->OnUpdated, status->OnUpdated);

    const std::string hash = copy->GetHashCodeText()->ToUTF8();
    EXPECT_EQ(hash.size(), 64u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Two separate objects give the same text, so it depends on the figures and not on which
    // object holds them.
    EXPECT_EQ(hash, status->GetHashCodeText()->ToUTF8());
    copy->set_HP(639);
    EXPECT_NE(copy->GetHashCodeText()->ToUTF8(), hash);
    // The HP goes back to 640 first, so the next difference can only come from the defence.
    copy->set_HP(640);
    copy->Defence = 1;
    EXPECT_NE(copy->GetHashCodeText()->ToUTF8(), hash);
}

}  // namespace
}  // namespace battlecharacterstatustest
