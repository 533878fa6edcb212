#pragma once
// The one state machine every battle actor uses: state objects made once per machine, one of them
// current, and a single change operation that asks the states whether they may be left, entered or
// re-entered. Concrete machines close StateMachine over their owner and state-type enumeration and
// map each type to its state object in GetState. Also the small generic holders the battle character
// keeps beside it: a watched value with its previous reading, and a row paired with its position.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/managed/Box.h"
#include "platform/managed/Equality.h"
#include "platform/managed/Generic.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace managed {
class Image;
}
namespace System {
class String;
}

MORVA_GENERIC_DEFINITION("", StateMachineDefinition, "StateMachine`2", System::Object);
MORVA_GENERIC_DEFINITION("", StateDefinition, "State`2", System::Object);

namespace Vantor::Games::Common {
MORVA_GENERIC_DEFINITION("Vantor.Games.Common", CacheBeforeStateDefinition, "CacheBeforeState`2", System::Object);
MORVA_GENERIC_DEFINITION("Vantor.Games.Common", ValueIndexPairDefinition, "ValueIndexPair`2", System::Object);
}  // namespace Vantor::Games::Common

namespace Vantor::Games::Common::detail {
// The base GetState: a machine without states of its own.
[[noreturn]] void ThrowStatesUndefined();
// The change failed because GetState gave no object.
[[noreturn]] void ThrowNoStateObject();
System::String* ValueIndexPairText(System::Object* boxedValue, int32_t index);
}  // namespace Vantor::Games::Common::detail

template <class TOwner, class TStateType>
class State : public System::Object {
  public:
    explicit State(TOwner owner) : Owner(owner) {}

    // The state's identity; every concrete state overrides it.
    virtual TStateType get_StateType() { return TStateType{}; }
    virtual void Enter() = 0;
    virtual void Update() = 0;
    virtual void Exit() = 0;
    virtual bool CanEnter() = 0;
    virtual bool CanExit() = 0;
    virtual bool CanReEnter() = 0;

    TOwner Owner;
};

template <class TOwner, class TStateType>
class StateMachine : public System::Object {
  public:
    using StateOf = State<TOwner, TStateType>;

    explicit StateMachine(TOwner owner) : Owner(owner) {}

    TStateType get_CurrentStateType() { return CurrentState->get_StateType(); }
    TStateType get_PreviousStateType() { return PreviousState->get_StateType(); }

    virtual bool Setup(TStateType startStateType) { return ChangeState(startStateType, false); }

    virtual void Update() {
        if (CurrentState != nullptr) CurrentState->Update();
    }

    // Every concrete machine maps its state types to their objects here and throws for one it lacks.
    virtual StateOf* GetState(TStateType) { Vantor::Games::Common::detail::ThrowStatesUndefined(); }

    // A refused change exits nothing: the guards are all asked before the current state is left.
    virtual bool ChangeState(TStateType nextStateType, bool forceChange) {
        if (CurrentState != nullptr) {
            if (nextStateType == CurrentState->get_StateType()) {
                if (!CurrentState->CanReEnter()) return false;
                CurrentState->Exit();
                CurrentState->Enter();
                return true;
            }
            if (!forceChange && !CurrentState->CanExit()) return false;
        }
        StateOf* next = GetState(nextStateType);
        if (next == nullptr) Vantor::Games::Common::detail::ThrowNoStateObject();
        if (!next->CanEnter()) return false;
        if (CurrentState != nullptr) CurrentState->Exit();
        PreviousState = CurrentState;
        CurrentState = next;
        CurrentState->Enter();
        return true;
    }

    managed::Ptr<StateOf> CurrentState;
    managed::Ptr<StateOf> PreviousState;
    TOwner Owner;
};

namespace Vantor::Games::Common {

// A watched object or value with the reading taken on the previous update.
template <class TCurrent, class TBefore>
class CacheBeforeState : public System::Object {
  public:
    CacheBeforeState() = default;
    CacheBeforeState(TCurrent current, TBefore before) : Current(current), Before(before) {}

    TCurrent Current{};
    TBefore Before{};
};

// A row of a sequence with its zero-based position; equal when both members are.
template <class TValue>
class ValueIndexPair : public System::Object {
  public:
    ValueIndexPair(TValue value, int32_t index) : value_(value), index_(index) {}

    TValue get_value() const { return value_; }
    int32_t get_index() const { return index_; }

    bool Equals(System::Object* other) override {
        auto* pair = dynamic_cast<ValueIndexPair*>(other);
        if (pair == nullptr) return false;
        return managed::EqualityTraits<TValue>::Equal(value_, pair->value_) && index_ == pair->index_;
    }
    int32_t GetHashCode() override {
        return int32_t(uint32_t(managed::EqualityTraits<TValue>::Hash(value_)) * 0xA5555529u + uint32_t(index_));
    }
    System::String* ToString() override {
        if constexpr (std::is_pointer_v<TValue>) {
            return detail::ValueIndexPairText(value_, index_);
        } else {
            return detail::ValueIndexPairText(managed::Box(value_), index_);
        }
    }

  private:
    TValue value_;
    int32_t index_;
};

}  // namespace Vantor::Games::Common

namespace managed {
template <class TOwner, class TStateType>
struct ClassResolver<::State<TOwner, TStateType>> {
    static Class* Get() {
        return CloseGeneric<::State<TOwner, TStateType>, TOwner, TStateType>(ClassOf<::StateDefinition>());
    }
};
template <class TOwner, class TStateType>
struct ClassResolver<::StateMachine<TOwner, TStateType>> {
    static Class* Get() {
        return CloseGeneric<::StateMachine<TOwner, TStateType>, TOwner, TStateType>(
            ClassOf<::StateMachineDefinition>());
    }
};
template <class TCurrent, class TBefore>
struct ClassResolver<Vantor::Games::Common::CacheBeforeState<TCurrent, TBefore>> {
    static Class* Get() {
        return CloseGeneric<Vantor::Games::Common::CacheBeforeState<TCurrent, TBefore>, TCurrent, TBefore>(
            ClassOf<Vantor::Games::Common::CacheBeforeStateDefinition>());
    }
};
template <class TValue>
struct ClassResolver<Vantor::Games::Common::ValueIndexPair<TValue>> {
    static Class* Get() {
        return CloseGeneric<Vantor::Games::Common::ValueIndexPair<TValue>, TValue, int32_t>(
            ClassOf<Vantor::Games::Common::ValueIndexPairDefinition>());
    }
};
}  // namespace managed
