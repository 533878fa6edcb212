#include "scripting-api/ui/TweenRunner.h"

#include "platform/managed/Registration.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/ui/UiGenerics.h"
#include "scripting-api/ui/UiLog.h"

namespace MorvaEngine::UI::CoroutineTween::detail {
namespace {
managed::Class* g_definition = nullptr;
}

float TweenDeltaTime(bool ignoreTimeScale) {
    return ignoreTimeScale ? MorvaEngine::Time::get_unscaledDeltaTime() : MorvaEngine::Time::get_deltaTime();
}

float Clamp01(float value) { return MorvaEngine::Mathf::Clamp01(value); }

bool ContainerConfigured(MorvaEngine::MonoBehaviour* container) {
    if (MorvaEngine::Object::op_Equality(container, nullptr)) {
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
    MorvaEngine::UI::RegisterUiGenericClasses();
    if (g_definition == nullptr) managed::FatalUnregisteredClass("TweenRunner`1");
    return g_definition;
}

void RegisterTweenRunnerClasses() {
    using namespace managed;
    Image* image = GetEngineImage();
    InterfaceBuilder<ITweenValue>(image, "MorvaEngine.UI.CoroutineTween", "ITweenValue")
        .Method("TweenValue", 1)
        .Method("get_ignoreTimeScale", 0, &ClassOf<bool>)
        .Method("get_duration", 0, &ClassOf<float>)
        .Method("ValidTarget", 0, &ClassOf<bool>);
    g_definition = RegisterGenericDefinition(image, "MorvaEngine.UI.CoroutineTween", "TweenRunner`1", 1);
}
}  // namespace MorvaEngine::UI::CoroutineTween::detail
