#include "scripting-api/ui/ExecuteEvents.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/ui/ComponentListPool.h"
#include "scripting-api/ui/ObjectPool.h"
#include "scripting-api/ui/UiGenerics.h"
#include "scripting-api/ui/UiLog.h"

namespace MorvaEngine::EventSystems {
namespace {
using managed::Class;
using TransformList = managed::List<MorvaEngine::Transform*>;
using HandlerPool = MorvaEngine::UI::ObjectPool<HandlerList*>;

managed::StaticRoot<HandlerPool> s_HandlerListPool{managed::StaticImage::Engine};
managed::StaticRoot<TransformList> s_InternalTransformList{managed::StaticImage::Engine};
Class* g_eventFunction = nullptr;

// Made on first use (and again after the engine image's statics were reset).
HandlerPool* HandlerListPool() {
    if (s_HandlerListPool.Get() == nullptr) {
        s_HandlerListPool = managed::New<HandlerPool>(
            nullptr, managed::NewDelegate<Events::MorvaAction<HandlerList*>>([](HandlerList* l) { l->Clear(); }));
    }
    return s_HandlerListPool.Get();
}

bool IsLive(MorvaEngine::Object* o) { return managed::IsAlive(o); }
}  // namespace

namespace detail {
HandlerList* GetHandlerList() { return HandlerListPool()->Get(); }
void ReleaseHandlerList(HandlerList* list) { HandlerListPool()->Release(list); }

void AppendHandlers(MorvaEngine::GameObject* go, HandlerList* results, bool (*accept)(MorvaEngine::Component*)) {
    if (results == nullptr) {
        managed::ThrowNew<System::ArgumentException>("Results array is null\nParameter name: results");
    }
    if (!IsLive(go) || !go->get_activeInHierarchy()) return;
    managed::List<MorvaEngine::Component*>* components = MorvaEngine::UI::ComponentListPool::Get();
    go->GetComponents<MorvaEngine::Component>(components);
    for (int32_t i = 0; i < components->Count(); ++i) {
        MorvaEngine::Component* component = (*components)[i];
        if (accept(component)) results->Add(component);
    }
    MorvaEngine::UI::ComponentListPool::Release(components);
}

bool MaySendToComponent(MorvaEngine::Component* component) {
    auto* behaviour = managed::As<MorvaEngine::Behaviour*>(component);
    if (MorvaEngine::Object::op_Inequality(behaviour, nullptr)) {
        return behaviour->get_enabled() && behaviour->get_isActiveAndEnabled();
    }
    return true;
}

void ReportConversionFailure(Class* expected, System::Object* handler) {
    std::string text = "Type " + (expected ? expected->GetName() : std::string()) + " expected " +
                       (handler ? handler->GetClass()->GetName() : std::string()) + " received.";
    auto* cast = managed::New<System::InvalidCastException>(System::String::New("Specified cast is not valid."));
    MorvaEngine::UI::detail::LogException(managed::New<System::Exception>(System::String::New(text), cast));
}

void ReportHandlerException(System::Exception* exception) { MorvaEngine::UI::detail::LogException(exception); }

void ThrowNullFunctor() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}

void ThrowInvalidEventData(BaseEventData* data, Class* expected) {
    System::Type* type = managed::GetType(data);  // a null event raises here
    managed::ThrowNew<System::ArgumentException>("Invalid type: %s passed to event expecting %s",
                                                 type->get_FullName()->ToUTF8().c_str(),
                                                 expected->GetFullName().c_str());
}

TransformList* InternalTransformList() {
    if (s_InternalTransformList.Get() == nullptr) s_InternalTransformList = managed::New<TransformList>(30);
    return s_InternalTransformList.Get();
}

MorvaEngine::GameObject* GameObjectOf(MorvaEngine::Transform* transform) { return transform->get_gameObject(); }
MorvaEngine::Transform* TransformOf(MorvaEngine::GameObject* go) { return IsLive(go) ? go->get_transform() : nullptr; }
MorvaEngine::Transform* LiveParent(MorvaEngine::Transform* transform) {
    MorvaEngine::Transform* parent = transform->get_parent();
    return IsLive(parent) ? parent : nullptr;
}

Class* EventFunctionDefinition() {
    if (g_eventFunction == nullptr) managed::FatalUnregisteredClass("ExecuteEvents/EventFunction`1");
    return g_eventFunction;
}
}  // namespace detail

void ExecuteEvents::GetEventChain(MorvaEngine::GameObject* root, TransformList* eventChain) {
    eventChain->Clear();
    for (MorvaEngine::Transform* t = detail::TransformOf(root); t != nullptr; t = detail::LiveParent(t)) {
        eventChain->Add(t);
    }
}

MORVA_BIND(IEventSystemHandler) {}

MORVA_BIND(BaseEventData) {
    using namespace managed;
    MORVA_FIELD(m_Used, FieldAttr::Private);
    MORVA_METHOD(Reset);
    MORVA_METHOD(Use);
    MORVA_GETTER(used);
}

MORVA_BIND(ExecuteEvents) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
}

void RegisterEventSystemHandlerClasses() {
    using namespace managed;
    managed::Image* image = GetEngineImage();
    managed::ClassList<IEventSystemHandler, BaseEventData, ExecuteEvents>::Register(image);
    auto* definition = new Class(image, "MorvaEngine.EventSystems", "ExecuteEvents/EventFunction`1",
                                 ClassKind::Reference, ClassOf<System::MulticastDelegate>());
    definition->SetGenericDefinition(true);
    definition->SetFlags(TypeAttr::Public | TypeAttr::Sealed);
    AddClassToImage(image, definition);
    g_eventFunction = definition;
}

}  // namespace MorvaEngine::EventSystems

namespace MorvaEngine::UI {
namespace {
using HandlerComponentList = managed::List<MorvaEngine::Component*>;
using ComponentPool = ObjectPool<HandlerComponentList*>;
managed::StaticRoot<ComponentPool> s_ComponentListPool{managed::StaticImage::Engine};

ComponentPool* Pool() {
    if (s_ComponentListPool.Get() == nullptr) {
        s_ComponentListPool =
            managed::New<ComponentPool>(nullptr, managed::NewDelegate<Events::MorvaAction<HandlerComponentList*>>(
                                                     [](HandlerComponentList* l) { l->Clear(); }));
    }
    return s_ComponentListPool.Get();
}
}  // namespace

HandlerComponentList* ComponentListPool::Get() { return Pool()->Get(); }
void ComponentListPool::Release(HandlerComponentList* toRelease) { Pool()->Release(toRelease); }
}  // namespace MorvaEngine::UI
