#pragma once
// Durations of the battle as explicit counters their owners advance each frame with the frame time, so
// pausing the owner pauses them: counting up or down, integer or float, calling back when the end is
// reached; the event variants also fire timed events on the way. And the weighted lottery of the
// automatic battle's choices.
#include <cstdint>
#include <memory>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Generic.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace managed::corlib {
class Random;
}

namespace Vantor::Games::Common {

MORVA_GENERIC_DEFINITION("Vantor.Games.Common", CounterDefinition, "Counter`1", System::Object);

namespace detail {
// The members of a closed Counter`1, listed in Counters.cpp for the two closed types the battle uses (int, float).
template <class T>
void BindCounter(managed::Class* k);
}  // namespace detail

template <class T>
class Counter : public System::Object {
  public:
    using MorvaSelf = Counter;
    using CompletedAction = Pinwale::Action<T>;
    static void Bind(managed::Binder<Counter>& b);

    virtual void Update() { Update(increment); }
    virtual void Update(T step) {
        if (isPause || isStop) return;
        count = Increment(step);
        if (IsEnd()) Complete();
    }
    virtual void Start(CompletedAction* completed) { Start(start, end, increment, completed); }
    virtual void Start(T step, CompletedAction* completed) { Start(start, end, step, completed); }
    // A null listener keeps the one stored before.
    virtual void Start(T startValue, T endValue, T step, CompletedAction* completed) {
        count = startValue;
        start = startValue;
        end = endValue;
        increment = step;
        isPause = false;
        isStop = false;
        if (completed != nullptr) onCompleted = completed;
    }
    // Back to the start value, stopped; the listener stays.
    virtual void Stop() {
        count = start;
        isPause = false;
        isStop = true;
    }
    virtual void Resume() { isPause = false; }
    virtual void Pause() { isPause = true; }
    virtual T Increment(T step) = 0;
    virtual bool IsEnd() = 0;

    T get_CurrentValue() const { return count; }
    T get_IncrementValue() const { return increment; }
    T get_StartValue() const { return start; }
    T get_EndValue() const { return end; }
    bool get_IsPause() const { return isPause; }
    bool get_IsStop() const { return isStop; }
    void ClearOnCompleted() { onCompleted = nullptr; }

  protected:
    // The listener hears the end value, not the count that passed it; then the counter stops.
    void Complete() {
        if (onCompleted != nullptr) onCompleted->Invoke(end);
        Stop();
    }

    bool isPause = false;
    bool isStop = true;
    T count{};
    T increment{};
    T start{};
    T end{};
    managed::Ptr<CompletedAction> onCompleted;
};

class IntegerCounter : public Counter<int32_t> {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common", IntegerCounter, Counter<int32_t>)
  public:
    int32_t Increment(int32_t step) override { return count + step; }
    bool IsEnd() override { return count >= end; }
};

class FloatCounter : public Counter<float> {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common", FloatCounter, Counter<float>)
  public:
    float Increment(float step) override { return count + step; }
    bool IsEnd() override { return count >= end; }
};

class IntegerTimer : public Counter<int32_t> {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common", IntegerTimer, Counter<int32_t>)
  public:
    int32_t Increment(int32_t step) override { return count - step; }
    bool IsEnd() override { return count <= end; }
};

class FloatTimer : public Counter<float> {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common", FloatTimer, Counter<float>)
  public:
    float Increment(float step) override { return count - step; }
    bool IsEnd() override { return count <= end; }
};

// A counting-up counter that also fires events at set values on the way.
class EventCounter : public FloatCounter {
    MORVA_CLASS("Vantor.Games.Common", EventCounter, FloatCounter)
  public:
    class EventInfo : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Games.Common", EventInfo, "EventCounter/EventInfo", System::Object)
      public:
        EventInfo() = default;
        EventInfo(float triggerTime, Pinwale::Action<float>* onEvent) : TriggerTime(triggerTime), OnEvent(onEvent) {}
        float TriggerTime = 0;
        managed::Ptr<Pinwale::Action<float>> OnEvent;
    };

    EventCounter();
    void AddEvent(float triggerTime, Pinwale::Action<float>* onEvent);
    void AddEvent(EventInfo* info);
    void ClearEventList() { eventList->Clear(); }
    using FloatCounter::Update;
    void Update(float step) override;

    managed::Ptr<managed::List<EventInfo*>> eventList;
};

// A counting-down timer that also fires events at set values on the way.
class EventTimer : public FloatTimer {
    MORVA_CLASS("Vantor.Games.Common", EventTimer, FloatTimer)
  public:
    class EventInfo : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Games.Common", EventInfo, "EventTimer/EventInfo", System::Object)
      public:
        EventInfo() = default;
        EventInfo(float triggerTime, Pinwale::Action<float>* onEvent) : TriggerTime(triggerTime), OnEvent(onEvent) {}
        float TriggerTime = 0;
        managed::Ptr<Pinwale::Action<float>> OnEvent;
    };

    EventTimer();
    void AddEvent(float triggerTime, Pinwale::Action<float>* onEvent);
    void AddEvent(EventInfo* info);
    void ClearEventList() { eventList->Clear(); }
    using FloatTimer::Update;
    void Update(float step) override;

    managed::Ptr<managed::List<EventInfo*>> eventList;
};

// An empty marker class of the battle's shared namespace.
class ElementAttribute : public System::Object {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common", ElementAttribute, System::Object)
};

class LotteryWeight : public System::Object {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common", LotteryWeight, System::Object)
  public:
    // One of the items, each with the chance of its weight over the total; the default value when
    // no item has weight. The weight function is asked twice per item, as the draw walks the items again.
    template <class T, class Items, class Weight>
    static T Check(Items&& items, Weight&& weight) {
        int32_t total = 0;
        for (auto&& item : items) total += weight(item);
        const int32_t draw = Next(total);
        int32_t sum = 0;
        for (auto&& item : items) {
            sum += weight(item);
            if (draw < sum) return item;
        }
        return T{};
    }

    // The generator, made on first use and seeded from the corlib clock.
    static managed::corlib::Random& Randomize();
    // Replaces the generator (a seeded or scripted one); null makes a clock-seeded one again on next use.
    static void SetRandomize(std::unique_ptr<managed::corlib::Random> random);

  private:
    static int32_t Next(int32_t total);
};

}  // namespace Vantor::Games::Common

namespace managed {
template <class T>
struct ClassResolver<Vantor::Games::Common::Counter<T>> {
    static Class* Get() {
        return CloseGeneric<Vantor::Games::Common::Counter<T>, T>(ClassOf<Vantor::Games::Common::CounterDefinition>(),
                                                                  &Vantor::Games::Common::detail::BindCounter<T>);
    }
};
}  // namespace managed
