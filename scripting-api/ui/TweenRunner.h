#pragma once
// MorvaEngine.UI.CoroutineTween.TweenRunner`1: runs one tween at a time as a coroutine of a
// behaviour. T is a tween value (a value type implementing ITweenValue): it has
// TweenValue(float), get_ignoreTimeScale(), get_duration() and ValidTarget().

#include "platform/managed/Enumerator.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class MonoBehaviour;
}

namespace MorvaEngine::UI::CoroutineTween {

// Marker of the tween value interface, for registration (.Interface<ITweenValue>()).
struct ITweenValue {
    MORVA_INTERFACE("MorvaEngine.UI.CoroutineTween", ITweenValue)
};

namespace detail {
float TweenDeltaTime(bool ignoreTimeScale);  // Time.unscaledDeltaTime or Time.deltaTime
float Clamp01(float value);
// False, after the warning, when the container is null or destroyed.
bool ContainerConfigured(MorvaEngine::MonoBehaviour* container);
bool ContainerActive(MorvaEngine::MonoBehaviour* container);
void StartOn(MorvaEngine::MonoBehaviour* container, System::Collections::IEnumerator* routine);
void StopOn(MorvaEngine::MonoBehaviour* container, System::Collections::IEnumerator* routine);
managed::Class* TweenRunnerDefinition();
void RegisterTweenRunnerClasses();
}  // namespace detail

template <class T>
class TweenRunner : public System::Object {
  public:
    // Steps once per frame: TweenValue with the elapsed share of the duration (clamped), then
    // TweenValue(1) once the duration has passed. An invalid target ends it before any call.
    static managed::Enumerator Start(T tweenInfo) {
        if (!tweenInfo.ValidTarget()) co_return;
        float elapsedTime = 0.0f;
        while (elapsedTime < tweenInfo.get_duration()) {
            elapsedTime += detail::TweenDeltaTime(tweenInfo.get_ignoreTimeScale());
            float percentage = detail::Clamp01(elapsedTime / tweenInfo.get_duration());
            tweenInfo.TweenValue(percentage);
            co_yield nullptr;
        }
        tweenInfo.TweenValue(1.0f);
    }

    void Init(MorvaEngine::MonoBehaviour* coroutineContainer) { m_CoroutineContainer = coroutineContainer; }

    // Stops the running tween first; an inactive container jumps to the end value.
    void StartTween(T info) {
        MorvaEngine::MonoBehaviour* container = m_CoroutineContainer.Get();
        if (!detail::ContainerConfigured(container)) return;
        if (m_Tween != nullptr) {
            detail::StopOn(container, m_Tween);
            m_Tween = nullptr;
        }
        if (!detail::ContainerActive(container)) {
            info.TweenValue(1.0f);
            return;
        }
        m_Tween = Start(info);
        detail::StartOn(container, m_Tween);
    }

    managed::Ref<MorvaEngine::MonoBehaviour> m_CoroutineContainer;
    System::Collections::IEnumerator* m_Tween = nullptr;
};

}  // namespace MorvaEngine::UI::CoroutineTween

namespace managed {
template <class T>
struct ClassResolver<MorvaEngine::UI::CoroutineTween::TweenRunner<T>> {
    using R = MorvaEngine::UI::CoroutineTween::TweenRunner<T>;
    static Class* Get() {
        Class*& slot = ClassSlot<R>::value;
        if (!slot) {
            Class* value = ClassOf<T>();
            if (!value) FatalUnregisteredClass(__PRETTY_FUNCTION__);
            slot = GetOrCreateClosedGeneric(
                MorvaEngine::UI::CoroutineTween::detail::TweenRunnerDefinition(), {value}, sizeof(R),
                [](void* mem) { ::new (mem) R(); }, nullptr);
        }
        return slot;
    }
};
}  // namespace managed
