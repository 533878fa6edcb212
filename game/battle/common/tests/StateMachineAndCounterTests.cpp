// The battle's state machine guards, the holders beside it, the counters and timers with their events,
// and the weighted lottery over a scripted generator.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/StateMachine.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Random.h"
#include "testsupport/GameWorld.h"

namespace battlestatetest {
namespace {
using namespace Vantor::Games::Common;

// The numbers show up in the expectations: log lines print them, so "enter 1" is Idle, and the
// lookup error for Attack reads "no state 3". ActorMachine has states for Idle and Run alone; None
// and Attack serve as the two kinds of failed lookup.
enum class Mode : int32_t { None = 0, Idle = 1, Run = 2, Attack = 3 };
MORVA_ENUM("BattleStateTests", Mode, None, Idle, Run, Attack)

// Owns the machine and records what its states were asked and told.
class Actor : public System::Object {
    MORVA_MEMBERLESS_CLASS("BattleStateTests", Actor, System::Object)
  public:
    std::vector<std::string> log;
};

// A state whose three guards answer from public flags that a test can flip between calls. The
// flags start out permitting everything, so a test sets just the refusals it needs.
class ProbeState : public State<Actor*, Mode> {
    MORVA_MEMBERLESS_CLASS("BattleStateTests", ProbeState, State<Actor*, Mode>)
  public:
    ProbeState(Actor* owner, Mode type) : State(owner), type_(type) {}
    Mode get_StateType() override { return type_; }
    void Enter() override { Note("enter"); }
    void Update() override { Note("update"); }
    void Exit() override { Note("exit"); }
    bool CanEnter() override { return Ask("can-enter", canEnter); }
    bool CanExit() override { return Ask("can-exit", canExit); }
    bool CanReEnter() override { return Ask("can-reenter", canReEnter); }

    bool canEnter = true;
    bool canExit = true;
    bool canReEnter = true;

  private:
    // Builds lines such as "enter 1" or "can-exit 2". Both states write to the one log on their
    // owner, so it also shows the order of calls across states.
    void Note(const char* what) { Owner->log.push_back(std::string(what) + " " + std::to_string(int(type_))); }
    // The question is logged before the answer is returned, so a refusing guard still leaves its
    // line, and a missing line means the guard was not asked.
    bool Ask(const char* what, bool answer) {
        Note(what);
        return answer;
    }
    Mode type_;
};

class ActorMachine : public StateMachine<Actor*, Mode> {
    MORVA_MEMBERLESS_CLASS("BattleStateTests", ActorMachine, StateMachine<Actor*, Mode>)
  public:
    explicit ActorMachine(Actor* owner) : StateMachine(owner) {
        // Each state is built once and handed out again on every lookup, which lets the tests
        // compare CurrentState and PreviousState with these fields by pointer.
        idle = managed::New<ProbeState>(owner, Mode::Idle);
        run = managed::New<ProbeState>(owner, Mode::Run);
    }
    // Lookup has three outcomes: a state for Idle or Run, null for None, and a managed
    // ArgumentException for anything else. ChangeState meets the last two differently, so keep
    // them apart.
    StateOf* GetState(Mode type) override {
        if (type == Mode::Idle) return idle.Get();
        if (type == Mode::Run) return run.Get();
        if (type == Mode::None) return nullptr;
        managed::ThrowNew<System::ArgumentException>("no state %d", int(type));
    }
    managed::Ptr<ProbeState> idle;
    managed::Ptr<ProbeState> run;
};

// A machine that keeps the base lookup.
class BareMachine : public StateMachine<Actor*, Mode> {
    MORVA_MEMBERLESS_CLASS("BattleStateTests", BareMachine, StateMachine<Actor*, Mode>)
  public:
    using StateMachine::StateMachine;
};

// A reference type with value equality: two separate labels with the same text are equal. That
// shows whether a holder compares its value through Equals or merely by pointer.
class Label : public System::Object {
    MORVA_MEMBERLESS_CLASS("BattleStateTests", Label, System::Object)
  public:
    explicit Label(const char* text) : text_(text) {}
    System::String* ToString() override { return System::String::New(text_); }
    bool Equals(System::Object* other) override {
        // The cast gives null both for a null argument and for an object of another class, so
        // either one compares as unequal instead of failing.
        auto* label = dynamic_cast<Label*>(other);
        return label != nullptr && label->text_ == text_;
    }
    // Equal texts have equal lengths, so equal labels hash alike, as Equals requires. Different
    // texts of one length collide, which is allowed: "row" and "run" both give 3.
    int32_t GetHashCode() override { return int32_t(text_.size()); }

  private:
    std::string text_;
};

// Initialising this constant runs the lambda during static initialisation, before any test starts.
// The value itself is not read; it exists so that the registration call has somewhere to run.
[[maybe_unused]] const bool g_registered = [] {
    gametest::RegisterGameWorldClasses([](managed::Image* image) {
        managed::ClassList<Mode, Actor, ProbeState, ActorMachine, BareMachine, Label>::Register(image);
    });
    return true;
}();

// Turns a managed exception into "full class name: message", for example
// "System.ArgumentException: no state 3". An empty string means that fn finished without throwing.
std::string Thrown(std::function<void()> fn) {
    System::Exception* e = managed::CatchManaged(fn);
    if (e == nullptr) return "";
    return e->GetClass()->GetFullName() + ": " + e->get_Message()->ToUTF8();
}

class BattleStateTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        // The base fixture goes first, before any managed object is created. The owner must then
        // exist before the machine, whose constructor passes it on to both states.
        GameWorldTest::SetUp();
        owner.Reset(managed::New<Actor>());
        machine.Reset(managed::New<ActorMachine>(owner.Get()));
    }
    // Returns the log and leaves it empty in one step, so each expectation covers only the calls
    // made since the previous TakeLog.
    std::vector<std::string> TakeLog() { return std::exchange(owner->log, {}); }

    managed::Handle<Actor> owner;
    managed::Handle<ActorMachine> machine;
};

using Log = std::vector<std::string>;

TEST_F(BattleStateTest, ChangeStateAsksTheGuardsInOrderAndARefusalExitsNothing) {
    EXPECT_TRUE(machine->Setup(Mode::Idle));
    // With no current state there is nothing to leave, so Setup asks the target's CanEnter and
    // enters it, with no exit line.
    EXPECT_EQ(TakeLog(), (Log{"can-enter 1", "enter 1"}));
    EXPECT_EQ(machine->get_CurrentStateType(), Mode::Idle);
    EXPECT_EQ(machine->PreviousState.Get(), nullptr);

    struct Case {
        const char* name;
        Mode next;
        bool force;
        bool idleCanExit, runCanEnter, idleCanReEnter;
        bool result;
        Log log;
    };
    // Flags that should not matter are set to refuse. The first case re-enters Idle although
    // CanExit and Run's CanEnter would both say no, and the fourth shows that force leaves CanExit
    // unasked, not just overruled. The last has both guards asked and still no "exit 1", so
    // nothing is torn down before the target agrees.
    const Case cases[] = {
        {"re-entry asks only CanReEnter",
         Mode::Idle,
         false,
         false,
         false,
         true,
         true,
         {"can-reenter 1", "exit 1", "enter 1"}},
        {"forced re-entry still refused", Mode::Idle, true, true, true, false, false, {"can-reenter 1"}},
        {"current refuses exit", Mode::Run, false, false, true, true, false, {"can-exit 1"}},
        {"forcing skips only CanExit", Mode::Run, true, false, false, true, false, {"can-enter 2"}},
        {"target refuses entry", Mode::Run, false, true, false, true, false, {"can-exit 1", "can-enter 2"}},
    };
    // The cases share one machine. Each ends with Idle current and no previous state, even the
    // successful re-entry, so the next one starts from the same position.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three flags are written on every pass, so no answer carries over from the case
        // before.
        machine->idle->canExit = c.idleCanExit;
        machine->idle->canReEnter = c.idleCanReEnter;
        machine->run->canEnter = c.runCanEnter;
        EXPECT_EQ(machine->ChangeState(c.next, c.force), c.result);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(machine->CurrentState.Get(), machine->idle.Get());
        EXPECT_EQ(machine->PreviousState.Get(), nullptr);
    }

    // CanExit refuses here, yet the forced change succeeds: Exit still runs, and only the question
    // is left out of the log.
    machine->idle->canExit = false;
    machine->run->canEnter = true;
    EXPECT_TRUE(machine->ChangeState(Mode::Run, true));
    EXPECT_EQ(TakeLog(), (Log{"can-enter 2", "exit 1", "enter 2"}));
    EXPECT_EQ(machine->PreviousState.Get(), machine->idle.Get());
    EXPECT_EQ(machine->get_PreviousStateType(), Mode::Idle);

    // A re-entry leaves the previous state alone.
    EXPECT_TRUE(machine->ChangeState(Mode::Run, false));
    // Run was already current, so the second change is a re-entry. Had it been recorded as an
    // ordinary change, the previous state would now be Run.
    EXPECT_EQ(machine->PreviousState.Get(), machine->idle.Get());
    // Discards the lines of the re-entry so that the next check sees Update's line alone.
    TakeLog();
    machine->Update();
    EXPECT_EQ(TakeLog(), (Log{"update 2"}));
}

TEST_F(BattleStateTest, UnknownStatesFailLoudlyAndLeaveTheMachineAsItWas) {
    machine->Update();  // before Setup: nothing
    EXPECT_TRUE(TakeLog().empty());
    ASSERT_TRUE(machine->Setup(Mode::Idle));
    TakeLog();
    // Not forced, so Idle's CanExit is asked before the lookup of Attack throws. This call is the
    // source of the single "can-exit 1" line checked below.
    EXPECT_EQ(Thrown([&] { machine->ChangeState(Mode::Attack, false); }), "System.ArgumentException: no state 3");
    // The lookup of None returns null, and using that null state raises the exception. Being
    // forced, the call skips CanExit and adds no line to the log.
    EXPECT_EQ(Thrown([&] { machine->ChangeState(Mode::None, true); }),
              "System.NullReferenceException: Object reference not set to an instance of an object");
    EXPECT_EQ(TakeLog(), (Log{"can-exit 1"}));
    EXPECT_EQ(machine->CurrentState.Get(), machine->idle.Get());

    auto* bare = managed::New<BareMachine>(owner.Get());
    // The base GetState throws its own exception when a machine does not override it, and Setup
    // lets it through before any current state is set.
    EXPECT_EQ(Thrown([&] { bare->Setup(Mode::Idle); }), "System.Exception: ステートを定義してください");
    EXPECT_EQ(bare->CurrentState.Get(), nullptr);
}

TEST_F(BattleStateTest, HoldersKeepTheirValuesAndPairsCompareByBothMembers) {
    auto* cache = managed::New<CacheBeforeState<Label*, int32_t>>();
    EXPECT_EQ(cache->Current, nullptr);
    EXPECT_EQ(cache->Before, 0);
    auto* label = managed::New<Label>("row");
    auto* set = managed::New<CacheBeforeState<Label*, int32_t>>(label, 7);
    EXPECT_EQ(set->Current, label);
    EXPECT_EQ(set->Before, 7);

    auto* a = managed::New<ValueIndexPair<Label*>>(label, 2);
    // Another Label object with the same text, so the pair is equal to the first only if the
    // values are compared through Label::Equals. The matching hash codes likewise depend on Label
    // hashing by text.
    auto* same = managed::New<ValueIndexPair<Label*>>(managed::New<Label>("row"), 2);
    auto* otherIndex = managed::New<ValueIndexPair<Label*>>(label, 3);
    auto* empty = managed::New<ValueIndexPair<Label*>>(nullptr, 0);
    EXPECT_TRUE(a->Equals(same));
    EXPECT_EQ(a->GetHashCode(), same->GetHashCode());
    EXPECT_FALSE(a->Equals(otherIndex));
    // Here the value on the other side is null and the index differs too; the comparison has to
    // answer false without failing. The next line does the same with an object that is not a pair.
    EXPECT_FALSE(a->Equals(empty));
    EXPECT_FALSE(a->Equals(label));
    EXPECT_EQ(a->ToString()->ToUTF8(), "{ value = row, index = 2 }");
    // A null value prints as nothing, leaving the space and the comma in place.
    EXPECT_EQ(empty->ToString()->ToUTF8(), "{ value = , index = 0 }");
    EXPECT_EQ(managed::New<ValueIndexPair<int32_t>>(42, 1)->ToString()->ToUTF8(), "{ value = 42, index = 1 }");
}

// Records every completion and event as "<what> <value>".
struct Heard {
    std::vector<std::string> lines;
};

// Builds a listener that writes to heard through a plain pointer, so heard must outlive every
// counter call that can fire the delegate. The text behind what is also kept as a pointer; the
// tests pass literals.
template <class T>
Pinwale::Action<T>* Note(Heard* heard, const char* what) {
    return managed::NewDelegate<Pinwale::Action<T>>([heard, what](T value) {
        // to_string gives a float six decimals, so 0.75 becomes "0.750000" and is trimmed to
        // "0.75", while 2 goes from "2.000000" through "2." to "2". Integers have no point and are
        // skipped, or 10 would shrink to "1". Six decimals also hide small float errors in sums
        // such as 0.3 + 0.9.
        std::string text = std::to_string(value);
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
        }
        heard->lines.push_back(std::string(what) + " " + text);
    });
}

class CounterTest : public gametest::GameWorldTest {};

TEST_F(CounterTest, CountersCompleteOnTheEndValueAndStopBackAtTheStart) {
    Heard heard;
    auto* counter = managed::New<FloatCounter>();
    EXPECT_TRUE(counter->get_IsStop());
    // The arguments are start, end, step and listener. The step of 0 plays no part here, because
    // each Update passes its own amount.
    counter->Start(0.0f, 0.75f, 0.0f, Note<float>(&heard, "done"));
    counter->Update(0.3f);
    counter->Update(0.3f);
    EXPECT_FALSE(counter->get_IsStop());
    EXPECT_TRUE(heard.lines.empty());
    counter->Update(0.3f);  // 0.9 passes the end: the listener hears the end value
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"done 0.75"}));
    EXPECT_EQ(counter->get_CurrentValue(), 0.0f);
    EXPECT_TRUE(counter->get_IsStop());
    counter->Update(0.3f);  // stopped: nothing
    EXPECT_EQ(heard.lines.size(), 1u);

    // A restart keeps the bounds, the listener and (here) takes a new step for the step-less update.
    counter->Start(0.25f, nullptr);
    // The null listener in Start kept the earlier one. The count goes 0.25, 0.5, 0.75; these are
    // exact in binary, so the third update lands precisely on the end, and reaching it is enough
    // to complete.
    counter->Update();
    counter->Update();
    EXPECT_EQ(heard.lines.size(), 1u);
    counter->Update();
    EXPECT_EQ(heard.lines.size(), 2u);

    auto* timer = managed::New<FloatTimer>();
    // A timer runs down by its step: 5, 3, 1, then -1, which passes the end. The listener hears
    // the end value 0, and the timer returns to 5.
    timer->Start(5.0f, 0.0f, 2.0f, Note<float>(&heard, "timer"));
    timer->Update();
    timer->Update();
    EXPECT_EQ(timer->get_CurrentValue(), 1.0f);
    timer->Update();
    EXPECT_EQ(heard.lines.back(), "timer 0");
    EXPECT_EQ(timer->get_CurrentValue(), 5.0f);

    auto* ints = managed::New<IntegerTimer>();
    ints->Start(0, 0, 1, Note<int32_t>(&heard, "int"));  // already at the end: completes on the next update
    EXPECT_EQ(heard.lines.size(), 3u);
    // A paused counter ignores Update, so even a completion that is already due waits for Resume.
    ints->Pause();
    ints->Update();
    EXPECT_EQ(heard.lines.size(), 3u);
    ints->Resume();
    ints->Update();
    EXPECT_EQ(heard.lines.back(), "int 0");
    ints->Resume();  // a stopped counter stays stopped
    EXPECT_TRUE(ints->get_IsStop());

    auto* up = managed::New<IntegerCounter>();
    up->Start(1, 3, 1, Note<int32_t>(&heard, "up"));
    // Removes the listener but not the count: 1, 2, 3 still reaches the end on the second update,
    // stops and returns to 1, with no new line heard.
    up->ClearOnCompleted();
    up->Update();
    up->Update();
    EXPECT_TRUE(up->get_IsStop());
    EXPECT_EQ(up->get_CurrentValue(), 1);
    EXPECT_EQ(heard.lines.back(), "int 0");
}

// The closed counters carry their fields and virtual operations in the managed metadata, so a caller by name
// reaches the same counter C++ code does.
TEST_F(CounterTest, ClosedCountersListTheirFieldsAndOperationsInSlotOrder) {
    // Lists a class's field names, or its virtual methods as "name/parameter count", which tells
    // overloads such as Update/0 and Update/1 apart. The order is that of the metadata, and the
    // expectations compare it exactly, so adding, removing or reordering a member breaks them.
    auto names = [](managed::Class* k, bool fields) {
        std::vector<std::string> out;
        if (fields)
            for (managed::Field* f : k->GetFields()) out.push_back(f->GetName());
        else
            for (managed::Method* m : k->GetMethods())
                if (m->IsVirtual()) out.push_back(m->GetName() + "/" + std::to_string(m->GetParamCount()));
        return out;
    };
    const struct {
        managed::Class* derived;
        managed::Class* value;
    } closed[] = {{managed::ClassOf<IntegerCounter>(), managed::ClassOf<int32_t>()},
                  {managed::ClassOf<FloatTimer>(), managed::ClassOf<float>()}};
    for (const auto& c : closed) {
        // The fields and operations belong to the generic base, not to the derived class. Both
        // bases share the name "Counter`1" and are told apart by the type of their count field.
        managed::Class* counter = c.derived->GetParent();
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->GetName(), "Counter`1");
        EXPECT_EQ(names(counter, true),
                  (std::vector<std::string>{"isPause", "isStop", "count", "increment", "start", "end", "onCompleted"}));
        EXPECT_EQ(counter->FindField("count")->GetType(), c.value);
        EXPECT_EQ(names(counter, false),
                  (std::vector<std::string>{"Update/0", "Update/1", "Start/1", "Start/2", "Start/4", "Stop/0",
                                            "Resume/0", "Pause/0", "Increment/1", "IsEnd/0"}));
    }

    Heard heard;
    auto* counter = managed::New<FloatCounter>();
    float start = 0.0f, end = 0.5f, step = 0.25f;
    Pinwale::Action<float>* done = Note<float>(&heard, "done");
    // Value arguments are passed as the address of a local, while the delegate, being an object,
    // is passed as its own pointer. Mixing up the two forms would make the call read the wrong
    // memory.
    void* startArgs[] = {&start, &end, &step, done};
    void* updateArgs[] = {&step};
    System::Exception* failure = nullptr;
    // The parameter count picks the overload, since Start exists with one, two and four
    // parameters.
    managed::Invoke(managed::FindMethod(counter->GetClass(), "Start", 4), counter, startArgs, &failure);
    managed::Invoke(managed::FindMethod(counter->GetClass(), "Update", 1), counter, updateArgs, &failure);
    ASSERT_EQ(failure, nullptr);
    float count = 0.0f;
    counter->GetClass()->FindField("count")->GetValue(counter, &count);
    EXPECT_EQ(count, 0.25f);
    managed::Invoke(managed::FindMethod(counter->GetClass(), "Update", 1), counter, updateArgs, &failure);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"done 0.5"}));
    System::Object* isEnd =
        managed::Invoke(managed::FindMethod(counter->GetClass(), "IsEnd", 0), counter, nullptr, &failure);
    // The bool comes back boxed, so the result must be non-null before it is unboxed.
    ASSERT_NE(isEnd, nullptr);
    EXPECT_FALSE(managed::Unbox<bool>(isEnd));  // stopped back at the start

    for (managed::Class* k : {managed::ClassOf<EventCounter>(), managed::ClassOf<EventTimer>()}) {
        ASSERT_NE(k->FindField("eventList"), nullptr) << k->GetName();
        EXPECT_NE(managed::FindMethod(k, "AddEvent", 2), nullptr);
    }
    for (managed::Class* k : {managed::ClassOf<EventCounter::EventInfo>(), managed::ClassOf<EventTimer::EventInfo>()})
        EXPECT_EQ(names(k, true), (std::vector<std::string>{"TriggerTime", "OnEvent"})) << k->GetName();
}

TEST_F(CounterTest, EventsFireOnceInOrderBeforeTheCompletion) {
    Heard heard;
    auto* counter = managed::New<EventCounter>();
    // The events are added out of order on purpose of the check: by trigger time they should run
    // zero, a, b, c, then the one at 2.
    counter->AddEvent(0.5f, Note<float>(&heard, "b"));
    counter->AddEvent(0.0f, Note<float>(&heard, "zero"));
    counter->AddEvent(0.5f, Note<float>(&heard, "c"));  // after b: equal times keep their order
    counter->AddEvent(0.2f, Note<float>(&heard, "a"));
    counter->AddEvent(managed::New<EventCounter::EventInfo>(2.0f, nullptr));
    counter->Start(0.0f, 1.0f, 0.3f, Note<float>(&heard, "done"));
    EXPECT_TRUE(heard.lines.empty());  // nothing fires at Start

    counter->Pause();
    counter->Update();
    EXPECT_TRUE(heard.lines.empty());
    EXPECT_EQ(counter->get_CurrentValue(), 0.0f);
    counter->Resume();

    counter->Update();  // 0.3
    // Both events are due at 0.3, and each listener hears the current count, not its own trigger
    // time of 0 or 0.2.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"zero 0.3", "a 0.3"}));
    counter->Update(0.9f);  // 1.2: the two at 0.5, then the completion; the listener-less one at 2 stays
    // Events hear the count as it stands past the end, 1.2, whereas the completion hears the end
    // value 1.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"zero 0.3", "a 0.3", "b 1.2", "c 1.2", "done 1"}));
    EXPECT_EQ(counter->eventList->Count(), 1);
    // This overload takes only a listener, and null keeps the old one. Bounds and step stay as
    // they were, so "done 1" is heard again.
    counter->Start(nullptr);
    counter->Update(5.0f);  // the fired events are gone: only the completion
    EXPECT_EQ(heard.lines.back(), "done 1");
    EXPECT_EQ(heard.lines.size(), 6u);
    // The update to 5 passes the trigger time 2, so the event without a listener is removed as
    // well, silently.
    EXPECT_EQ(counter->eventList->Count(), 0);

    heard.lines.clear();
    auto* timer = managed::New<EventTimer>();
    timer->AddEvent(1.0f, Note<float>(&heard, "late"));
    timer->AddEvent(2.0f, Note<float>(&heard, "early"));
    timer->AddEvent(2.0f, Note<float>(&heard, "early2"));
    // Counting down turns the order round: a higher trigger time comes first. The step to 1.5
    // passes both events at 2, in the order they were added, but not the one at 1.
    timer->Start(3.0f, 0.0f, 1.5f, Note<float>(&heard, "done"));
    timer->Update();
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"early 1.5", "early2 1.5"}));
    // Drops the event still waiting at 1. The next update reaches 0 and would have passed it, but
    // only the completion is heard, making three lines.
    timer->ClearEventList();
    timer->Update();
    EXPECT_EQ(heard.lines.back(), "done 0");
    EXPECT_EQ(heard.lines.size(), 3u);
}

// Hands out the scripted draws in turn, each checked against the bound asked for.
class ScriptedRandom : public managed::corlib::Random {
  public:
    // The seed given to the base has no effect on the scripted draws, as Next with two bounds is
    // overridden below.
    explicit ScriptedRandom(std::vector<int32_t> draws) : Random(1), draws_(std::move(draws)) {}
    int32_t Next(int32_t minValue, int32_t maxValue) override {
        bounds.emplace_back(minValue, maxValue);
        // Asking for more draws than were scripted makes at() throw, so an unexpected extra draw
        // does not go unnoticed.
        return draws_.at(next_++);
    }
    std::vector<std::pair<int32_t, int32_t>> bounds;

  private:
    std::vector<int32_t> draws_;
    size_t next_ = 0;
};

TEST_F(CounterTest, LotteryPicksByWeightRanges) {
    using Item = std::pair<char, int32_t>;
    // The weights add up to 4, so a draw from 0 up to but not including 4 is split into ranges: 0
    // picks A, 1 to 3 pick C, and B with weight 0 has no range at all.
    const std::vector<Item> items{{'A', 1}, {'B', 0}, {'C', 3}};
    auto weight = [](const Item& item) { return item.second; };
    struct Case {
        int32_t draw;
        char picked;
    };
    for (const Case& c : {Case{0, 'A'}, Case{1, 'C'}, Case{2, 'C'}, Case{3, 'C'}}) {
        auto scripted = std::make_unique<ScriptedRandom>(std::vector<int32_t>{c.draw});
        // Taken before the move, because ownership then passes to LotteryWeight. The pointer is
        // used only within this pass, before the next SetRandomize.
        ScriptedRandom* random = scripted.get();
        LotteryWeight::SetRandomize(std::move(scripted));
        EXPECT_EQ(LotteryWeight::Check<Item>(items, weight).first, c.picked) << c.draw;
        EXPECT_EQ(random->bounds, (std::vector<std::pair<int32_t, int32_t>>{{0, 4}}));
    }
    LotteryWeight::SetRandomize(std::make_unique<ScriptedRandom>(std::vector<int32_t>{0, 0}));
    // With nothing to pick, the result is a default Item. A list whose weights add up to 0 gives
    // the same, even though a scripted draw of 0 is available.
    EXPECT_EQ(LotteryWeight::Check<Item>(std::vector<Item>{}, weight), Item{});
    EXPECT_EQ(LotteryWeight::Check<Item>(std::vector<Item>{{'B', 0}}, weight), Item{});

    // A seeded generator over many draws: B never, A about a quarter of the time.
    LotteryWeight::SetRandomize(std::make_unique<managed::corlib::Random>(7));
    int counts[3] = {};
    // Subtracting 'A' maps the picks A, B and C to the slots 0, 1 and 2.
    for (int i = 0; i < 4000; ++i) ++counts[LotteryWeight::Check<Item>(items, weight).first - 'A'];
    EXPECT_EQ(counts[1], 0);
    // A has weight 1 of 4, so 4000 draws should give about 1000. The standard deviation is roughly
    // 27, which leaves the margin of 120 wide, and the fixed seed makes the count repeatable.
    EXPECT_NEAR(counts[0], 1000, 120);
    // The generator is set through a static call rather than on an object of this test, so one
    // left in place would carry over to later tests in the same process.
    LotteryWeight::SetRandomize(nullptr);
}

}  // namespace
}  // namespace battlestatetest
