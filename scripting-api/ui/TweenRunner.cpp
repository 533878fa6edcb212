#include "scripting-api/ui/TweenRunner.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Registration.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/ui/UiGenerics.h"
#include "scripting-api/ui/UiLog.h"

namespace MorvaEngine::UI::CoroutineTween {
MORVA_BIND(ITweenValue) {
    using namespace managed;
    b.AbstractMethod("TweenValue", 1);
    b.AbstractMethod("get_ignoreTimeScale", 0, &ClassOf<bool>);
    b.AbstractMethod("get_duration", 0, &ClassOf<float>);
    b.AbstractMethod("ValidTarget", 0, &ClassOf<bool>);
}
}  // namespace MorvaEngine::UI::CoroutineTween

namespace MorvaEngine::UI::CoroutineTween::detail {
namespace {
managed::Class* g_definition = nullptr;
}

float TweenDeltaTime(bool ignoreTimeScale) {
    return ignoreTimeScale ? MorvaEngine::Time::get_unscaledDeltaTime() : MorvaEngine::Time::get_deltaTime();
}

float Clamp01(float value) { return MorvaEngine::Mathf::Clamp01(value); }

bool ContainerConfigured(MorvaEngine::MonoBehaviour* container) {
    if (!managed::IsAlive(container)) {
        MorvaEngine::UI::detail::LogWarning("Coroutine container not configured... did you forget to call Init?");
        return false;
    }
    return true;
}

bool ContainerActive(MorvaEngine::MonoBehaviour* container) {
    return container->get_gameObject()->get_activeInHierarchy();
}

void StartOn(MorvaEngine::MonoBehaviour* container, System::Collections::IEnumerator* routine) {
    container->StartCoroutine(routine);
}

void StopOn(MorvaEngine::MonoBehaviour* container, System::Collections::IEnumerator* routine) {
    container->StopCoroutine(routine);
}

managed::Class* TweenRunnerDefinition() {
    if (g_definition == nullptr) managed::FatalUnregisteredClass("TweenRunner`1");
    return g_definition;
}

void RegisterTweenRunnerClasses() {
    using namespace managed;
    managed::Image* image = GetEngineImage();
    managed::ClassList<ITweenValue>::Register(image);
    g_definition = RegisterGenericDefinition(image, "MorvaEngine.UI.CoroutineTween", "TweenRunner`1", 1);
}
}  // namespace MorvaEngine::UI::CoroutineTween::detail
