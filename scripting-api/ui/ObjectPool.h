#pragma once
// MorvaEngine.UI.ObjectPool`1: reusable objects made lazily with T's parameterless constructor and
// never destroyed by the pool. T is a pointer to a managed class (ObjectPool<List<Component*>*>).

#include <cstdint>
#include <type_traits>

#include "platform/managed/corlib/Collections.h"
#include "scripting-api/events/MorvaAction.h"
#include "scripting-api/ui/UiLog.h"

namespace MorvaEngine::UI {

namespace detail {
inline constexpr const char* kAlreadyReleased =
    "Internal error. Trying to destroy object that is already released to pool.";
managed::Class* ObjectPoolDefinition();
}  // namespace detail

template <class T>
class ObjectPool : public System::Object {
    static_assert(std::is_pointer_v<T>, "pooled elements are references");
    using Element = std::remove_pointer_t<T>;

  public:
    ObjectPool() = default;
    ObjectPool(Events::MorvaAction<T>* actionOnGet, Events::MorvaAction<T>* actionOnRelease)
        : m_ActionOnGet(actionOnGet), m_ActionOnRelease(actionOnRelease) {}

    int32_t get_countAll() const { return countAll; }
    int32_t get_countActive() const { return countAll - get_countInactive(); }
    int32_t get_countInactive() const { return m_Stack->Count(); }

    T Get() {
        T element;
        if (m_Stack->Count() == 0) {
            element = managed::New<Element>();
            ++countAll;
        } else {
            element = m_Stack->Pop();
        }
        if (m_ActionOnGet != nullptr) m_ActionOnGet->Invoke(element);
        return element;
    }

    // An element already in the pool is reported and refused: pushed twice, it would be handed
    // out to two owners at once.
    void Release(T element) {
        if (IsPooled(element)) {
            detail::LogError(detail::kAlreadyReleased);
            return;
        }
        if (m_ActionOnRelease != nullptr) m_ActionOnRelease->Invoke(element);
        m_Stack->Push(element);
    }

    managed::Stack<T>* m_Stack = managed::New<managed::Stack<T>>();
    Events::MorvaAction<T>* m_ActionOnGet = nullptr;
    Events::MorvaAction<T>* m_ActionOnRelease = nullptr;
    int32_t countAll = 0;

  private:
    bool IsPooled(T element) {
        for (T& pooled : *m_Stack) {
            if (pooled == element) return true;
        }
        return false;
    }
};

}  // namespace MorvaEngine::UI

namespace managed {
template <class T>
struct ClassResolver<MorvaEngine::UI::ObjectPool<T>> {
    using P = MorvaEngine::UI::ObjectPool<T>;
    static Class* Get() {
        Class*& slot = ClassSlot<P>::value;
        if (!slot) {
            Class* element = ClassOf<T>();
            if (!element) FatalUnregisteredClass(__PRETTY_FUNCTION__);
            slot = GetOrCreateClosedGeneric(
                MorvaEngine::UI::detail::ObjectPoolDefinition(), {element}, sizeof(P),
                [](void* mem) { ::new (mem) P(); }, nullptr);
        }
        return slot;
    }
};
}  // namespace managed
