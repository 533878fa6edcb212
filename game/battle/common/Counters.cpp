/*
 * Fires timed events for the counters and holds the random source of the weighted draw. Adding an
 * event files it in firing order, so an update walks only the front of the list until it meets one
 * not yet due. An update moves the count, fires and drops the due events, then tests for the end.
 * The rest registers members with the managed type system.
 */
#include "game/battle/common/Counters.h"

#include "platform/managed/Binding.h"
#include "platform/managed/corlib/Random.h"

namespace Vantor::Games::Common {
namespace {
std::unique_ptr<managed::corlib::Random> s_lotteryRandom;

// Keeps the list ordered with `before(a, b)` true when a goes first; a new event goes after every
// event it does not precede, so equal times keep the order they were added in.
template <class Info, class Before>
void InsertInOrder(managed::List<Info*>* list, Info* info, Before before) {
    // The search runs from the back. In a counting-up list of 1, 3, 3, a new 3 stops at once and
    // lands last, while a new 2 passes both 3s and goes to index 1.
    int32_t at = list->Count();
    while (at > 0 && before(info->TriggerTime, (*list)[at - 1]->TriggerTime)) --at;
    list->Insert(at, info);
}

// Fires the due events at the front in order, then drops every due event: one never fires twice.
template <class Info, class Due>
void FireDueEvents(managed::List<Info*>* list, float count, Due due) {
    // `count` is a copy, so a callback that stops the counter does not change what is due in this
    // pass.
    for (int32_t i = 0; i < list->Count(); ++i) {
        Info* info = (*list)[i];
        if (!due(count, info->TriggerTime)) break;
        // An event without a callback is passed over here and still dropped below.
        if (info->OnEvent != nullptr) info->OnEvent->Invoke(count);
    }
    list->RemoveAll([&](Info* info) { return due(count, info->TriggerTime); });
}
}  // namespace

EventCounter::EventCounter() : eventList(managed::New<managed::List<EventInfo*>>()) {}

void EventCounter::AddEvent(float triggerTime, Pinwale::Action<float>* onEvent) {
    AddEvent(managed::New<EventInfo>(triggerTime, onEvent));
}

void EventCounter::AddEvent(EventInfo* info) {
    InsertInOrder(eventList.Get(), info, [](float a, float b) { return a < b; });
}

void EventCounter::Update(float step) {
    // A new counter begins stopped, so nothing counts or fires before Start.
    if (isPause || isStop) return;
    count = Increment(step);
    // A large step can pass several events: going from 1 to 4 fires those at 2 and 3, in that
    // order, and hands both callbacks 4.
    FireDueEvents(eventList.Get(), count, [](float value, float trigger) { return value >= trigger; });
    // Tested after the events, so one set at the end value fires before the completion listener.
    if (IsEnd()) Complete();
}

EventTimer::EventTimer() : eventList(managed::New<managed::List<EventInfo*>>()) {}

void EventTimer::AddEvent(float triggerTime, Pinwale::Action<float>* onEvent) {
    AddEvent(managed::New<EventInfo>(triggerTime, onEvent));
}

void EventTimer::AddEvent(EventInfo* info) {
    // Descending, since a timer running from 10 to 0 reaches 7 before 3.
    InsertInOrder(eventList.Get(), info, [](float a, float b) { return a > b; });
}

void EventTimer::Update(float step) {
    if (isPause || isStop) return;
    count = Increment(step);
    FireDueEvents(eventList.Get(), count, [](float value, float trigger) { return value <= trigger; });
    if (IsEnd()) Complete();
}

managed::corlib::Random& LotteryWeight::Randomize() {
    if (!s_lotteryRandom) s_lotteryRandom = std::make_unique<managed::corlib::Random>();
    return *s_lotteryRandom;
}

// The previous generator is destroyed here, so a reference kept from Randomize must not outlive
// this call.
void LotteryWeight::SetRandomize(std::unique_ptr<managed::corlib::Random> random) {
    s_lotteryRandom = std::move(random);
}

// The upper bound is excluded. Weights 2, 3 and 5 draw from 0 to 9; a 4 is not below the first
// sum, 2, but is below the second, 5, so Check returns the second item.
int32_t LotteryWeight::Next(int32_t total) { return Randomize().Next(0, total); }

// The virtual operations in their slot order, the last two abstract.
template <class T>
void Counter<T>::Bind(managed::Binder<Counter>& b) {
    using namespace managed;
    constexpr uint32_t kAbstract = kVirtualMethod | MethodAttr::Abstract;
    MORVA_FIELD(isPause, FieldAttr::Family);
    MORVA_FIELD(isStop, FieldAttr::Family);
    MORVA_FIELD(count, FieldAttr::Family);
    MORVA_FIELD(increment, FieldAttr::Family);
    MORVA_FIELD(start, FieldAttr::Family);
    MORVA_FIELD(end, FieldAttr::Family);
    MORVA_FIELD(onCompleted, FieldAttr::Family);
    MORVA_OVERLOAD(Update, (void()), kVirtualMethod);
    MORVA_OVERLOAD(Update, (void(T)), kVirtualMethod).Params("increment");
    MORVA_OVERLOAD(Start, (void(CompletedAction*)), kVirtualMethod).Params("onCompleted");
    MORVA_OVERLOAD(Start, (void(T, CompletedAction*)), kVirtualMethod).Params("increment, onCompleted");
    MORVA_OVERLOAD(Start, (void(T, T, T, CompletedAction*)), kVirtualMethod)
        .Params("start, end, increment, onCompleted");
    MORVA_METHOD(Stop, kVirtualMethod);
    MORVA_METHOD(Resume, kVirtualMethod);
    MORVA_METHOD(Pause, kVirtualMethod);
    MORVA_METHOD(Increment, kAbstract).Params("increment");
    MORVA_METHOD(IsEnd, kAbstract);
    MORVA_GETTER(CurrentValue);
    MORVA_GETTER(IncrementValue);
    MORVA_GETTER(StartValue);
    MORVA_GETTER(EndValue);
    MORVA_GETTER(IsPause);
    MORVA_GETTER(IsStop);
    MORVA_METHOD(ClearOnCompleted);
}

namespace detail {
template <class T>
void BindCounter(managed::Class* k) {
    managed::BindClosed<Counter<T>>(k);
}
// The header uses BindCounter without its body, so a counter of another type needs its own line
// here to link.
template void BindCounter<int32_t>(managed::Class* k);
template void BindCounter<float>(managed::Class* k);
}  // namespace detail

MORVA_BIND(EventCounter) {
    MORVA_FIELD(eventList);
    MORVA_OVERLOAD(AddEvent, (void(float, Pinwale::Action<float>*))).Params("triggerTime, onEvent");
    MORVA_OVERLOAD(AddEvent, (void(EventInfo*))).Params("info");
    MORVA_METHOD(ClearEventList);
    MORVA_OVERLOAD(Update, (void(float)), managed::kVirtualMethod).Params("increment");
}

MORVA_BIND(EventCounter::EventInfo) {
    MORVA_FIELD(TriggerTime);
    MORVA_FIELD(OnEvent);
}

MORVA_BIND(EventTimer) {
    MORVA_FIELD(eventList);
    MORVA_OVERLOAD(AddEvent, (void(float, Pinwale::Action<float>*))).Params("triggerTime, onEvent");
    MORVA_OVERLOAD(AddEvent, (void(EventInfo*))).Params("info");
    MORVA_METHOD(ClearEventList);
    MORVA_OVERLOAD(Update, (void(float)), managed::kVirtualMethod).Params("increment");
}

// A separate type from the counter's EventInfo; the list helpers take both because they are
// templates using just these two fields.
MORVA_BIND(EventTimer::EventInfo) {
    MORVA_FIELD(TriggerTime);
    MORVA_FIELD(OnEvent);
}

}  // namespace Vantor::Games::Common
