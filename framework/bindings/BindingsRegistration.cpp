#include "framework/bindings/BindingsRegistration.h"

#include <string>

#include "framework/bindings/BindableDictionary.h"
#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/bindings/BindablePlayerPrefs.h"
#include "framework/bindings/EventDispatcher.h"
#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {
managed::Class* g_definitions[static_cast<int>(detail::BindingsGeneric::Count)] = {};

managed::Class* DefinitionWithParent(managed::Image* image, const char* name, managed::Class* parent) {
    auto* k = new managed::Class(image, "Pinwale", name, managed::ClassKind::Reference, parent);
    k->SetGenericDefinition(true);
    k->SetTypeCode(managed::TypeCode::Class);
    managed::AddClassToImage(image, k);
    return k;
}
managed::Class* DelegateDefinition(managed::Image* image, const char* name) {
    return DefinitionWithParent(image, name, managed::ClassOf<System::MulticastDelegate>());
}
managed::Class* EventArgsDefinition(managed::Image* image, const char* name) {
    return DefinitionWithParent(image, name, managed::ClassOf<System::EventArgs>());
}
}  // namespace

namespace detail {
managed::Class* BindingsDefinition(BindingsGeneric which) {
    managed::Class* k = g_definitions[static_cast<int>(which)];
    if (k == nullptr)
        managed::FatalUnregisteredClass("Pinwale bindings: RegisterBindingsClasses was not called at start-up");
    return k;
}

bool IsTargetAlive(System::WeakReference* targetReference) {
    // managed::IsAlive also answers false for an engine object that has been destroyed.
    return managed::IsAlive(targetReference->get_Target());
}

bool IsMissingReference(System::Exception* ex) {
    for (managed::Class* k = ex ? ex->GetClass() : nullptr; k != nullptr; k = k->GetParent()) {
        if (k->GetName() == "MissingReferenceException" && k->GetNamespace() == "MorvaEngine") return true;
    }
    return false;
}

void LogSkippedHandlerFailure(managed::Class* dispatcherClass, System::Exception* ex) {
    ILogger* logger = Logger::GetByClass(dispatcherClass);
    logger->Debug(ex, managed::Array<System::Object*>::New(0));
}

void ThrowDispatchingChange() {
    managed::ThrowNew<System::InvalidOperationException>("A value cannot be changed while dispatching data.");
}
}  // namespace detail

void BindingsDefinitions::Register(managed::Image* image) {
    using namespace managed;
    using detail::BindingsGeneric;
    auto set = [](BindingsGeneric which, Class* k) { g_definitions[static_cast<int>(which)] = k; };
    set(BindingsGeneric::EventHandler, DelegateDefinition(image, "EventHandler`1"));
    set(BindingsGeneric::Reference, RegisterGenericDefinition(image, "Pinwale", "EventHandlerReference`1", 1));
    set(BindingsGeneric::HardReference, RegisterGenericDefinition(image, "Pinwale", "HardEventHandlerReference`1", 1));
    set(BindingsGeneric::WeakReference, RegisterGenericDefinition(image, "Pinwale", "WeakEventHandlerReference`1", 1));
    set(BindingsGeneric::Dispatcher, RegisterGenericDefinition(image, "Pinwale", "EventDispatcher`1", 1));
    set(BindingsGeneric::PropertyChangedEventArgs, EventArgsDefinition(image, "PropertyChangedEventArgs`1"));
    set(BindingsGeneric::BindableObject, RegisterGenericDefinition(image, "Pinwale", "BindableObject`1", 1));
    set(BindingsGeneric::ListChangedEventArgs, EventArgsDefinition(image, "ListChangedEventArgs`1"));
    Class* list = RegisterGenericDefinition(image, "Pinwale", "BindableList`1", 1);
    for (ClassGetter i : {&ClassOf<System::Collections::IList>, &ClassOf<System::Collections::ICollection>,
                          &ClassOf<System::Collections::IEnumerable>, &ClassOf<System::ICloneable>}) {
        list->AddInterface(i);
    }
    set(BindingsGeneric::BindableList, list);
    set(BindingsGeneric::DictionaryChangedEventArgs, EventArgsDefinition(image, "DictionaryChangedEventArgs`2"));
    Class* dictionary = RegisterGenericDefinition(image, "Pinwale", "BindableDictionary`2", 2);
    for (ClassGetter i : {&ClassOf<System::Collections::IDictionary>, &ClassOf<System::Collections::ICollection>,
                          &ClassOf<System::Collections::IEnumerable>}) {
        dictionary->AddInterface(i);
    }
    set(BindingsGeneric::BindableDictionary, dictionary);
}

namespace {
using BindingsClasses =
    managed::ClassList<BindableRules, PropertyChangedEventKind, ListChangedEventKind, DictionaryChangedEventKind,
                       BindingsDefinitions, PlayerPrefsValueType, PlayerPrefsChangedEventKind,
                       PlayerPrefsChangedEventArgs, BindablePlayerPrefs>;
bool s_registered = false;
}  // namespace

void RegisterBindingsClasses() {
    if (s_registered) return;
    s_registered = true;
    BindingsClasses::Register(managed::GetGameImage());
}

size_t BindingsClassCount() { return BindingsClasses::kCount; }

}  // namespace Pinwale

namespace Pinwale::detail {
void ThrowDeprecated() { managed::ThrowNew<System::InvalidOperationException>("deprecated"); }
void ThrowCloneNotOfType() { managed::ThrowNew<System::InvalidCastException>("clone is not of the value's type"); }
System::String* EmptyString() { return System::String::New(""); }
void ThrowMissingListOldValue() {
    managed::ThrowNew<System::InvalidOperationException>(
        "Missing OldValue. Did you set BindableList`1 OldValueEnabled to true?");
}
void ThrowStillEditting(const char* type) {
    managed::ThrowNew<System::InvalidOperationException>("Still Editting. type: %s", type);
}
void ThrowArgumentNull(const char* name) { managed::ThrowNew<System::ArgumentNullException>("%s", name); }
void ThrowMissingDictionaryOldValue() {
    managed::ThrowNew<System::InvalidOperationException>(
        "Missing OldValue. Did you set BindableDictionary`1 OldValueEnabled to true?");
}
void ThrowKeyNotFound() {
    managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>("The given key was not present.");
}
void ThrowEditorReturnedNothing() { managed::ThrowNew<System::InvalidOperationException>("return value of editor"); }
void ThrowUnexpectedEditType() { managed::ThrowNew<System::ArgumentException>("unexpected parameter"); }
void ThrowNullCallable() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
void ThrowInvalidArgument(const char* message) { managed::ThrowNew<System::ArgumentException>("%s", message); }
void ThrowArgumentNullUnnamed() { managed::ThrowNew<System::ArgumentNullException>("Argument cannot be null."); }
void ThrowNotOfType(managed::Class* type, const char* param) {
    managed::ThrowNew<System::ArgumentException>("not of type: %s\nParameter name: %s", type->GetFullName().c_str(),
                                                 param);
}
}  // namespace Pinwale::detail
