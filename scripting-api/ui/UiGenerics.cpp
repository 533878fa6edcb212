#include "scripting-api/ui/UiGenerics.h"

#include <mutex>

#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "scripting-api/ui/EventSystemHandler.h"
#include "scripting-api/ui/IndexedSet.h"
#include "scripting-api/ui/ObjectPool.h"
#include "scripting-api/ui/TweenRunner.h"

namespace MorvaEngine::UI {
namespace {
managed::Class* g_objectPool = nullptr;
managed::Class* g_indexedSet = nullptr;

void RegisterOnce() {
    using namespace managed;
    managed::Image* image = GetEngineImage();
    g_objectPool = RegisterGenericDefinition(image, "MorvaEngine.UI", "ObjectPool`1", 1);
    g_indexedSet = RegisterGenericDefinition(image, "MorvaEngine.UI.Collections", "IndexedSet`1", 1);
    CoroutineTween::detail::RegisterTweenRunnerClasses();
    EventSystems::RegisterEventSystemHandlerClasses();
}

managed::Class* Checked(managed::Class* definition) {
    if (definition == nullptr) managed::FatalUnregisteredClass("canvas UI generic definition");
    return definition;
}
}  // namespace

namespace detail {
managed::Class* ObjectPoolDefinition() { return Checked(g_objectPool); }
}  // namespace detail

namespace Collections::detail {
managed::Class* IndexedSetDefinition() { return Checked(g_indexedSet); }
void ThrowRandomInsertion() {
    managed::ThrowNew<System::NotSupportedException>(
        "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
}
void ThrowNoEnumerator() {
    managed::ThrowNew<System::NotImplementedException>("The method or operation is not implemented.");
}
}  // namespace Collections::detail

void RegisterUiGenericClasses() { RegisterOnce(); }

}  // namespace MorvaEngine::UI
