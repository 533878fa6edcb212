/*
 * Hands out context ids from one atomic counter, compares contexts by id, and registers the
 * generic definitions behind the executor and queue templates. Register has to run before a
 * ContextQueue class is resolved, because the resolver closes the definition stored here.
 */
#include "framework/core/contexts/Context.h"

#include <atomic>
#include <mutex>

#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {
// Contexts are made on service threads too; a plain counter could hand out one id twice.
std::atomic<int32_t> s_serial{0};
}  // namespace

// fetch_add returns the previous value, so the first context gets 0 + 1 = 1. Relaxed order is
// enough: only uniqueness matters.
Context::Context() : id_(s_serial.fetch_add(1, std::memory_order_relaxed) + 1) {}

// Contexts built with an explicit id do not move this number.
int32_t Context::LastSerial() { return s_serial.load(std::memory_order_relaxed); }

void Context::Execute() {
    managed::ThrowNew<System::NotImplementedException>("The method or operation is not implemented.");
}

// The class check comes before the cast, so null and unrelated objects compare unequal.
bool Context::Equals(System::Object* that) {
    if (!that || !managed::GetObjectClass(that)->IsSubclassOf(managed::ClassOf<Context>())) return false;
    return static_cast<Context*>(that)->id_ == id_;
}

namespace {
// Null until ContextDefinitions::Register fills it.
managed::Class* s_queueDefinition = nullptr;
}

namespace detail {
managed::Class* ContextQueueDefinition() { return s_queueDefinition; }

void LogExecutedContext(int32_t id) {
    auto* args = managed::Array<System::Object*>::New(1);
    // Boxed because the argument array holds objects; it fills {0}.
    args->Get()[0] = managed::Box<int32_t>(id);
    Logger::Get("Pinwale.ContextQueue")->Debug(System::String::New("Execute context: {0}"), args);
}

void ThrowNoExecutor() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
}  // namespace detail

MORVA_BIND(Context) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    MORVA_METHOD(get_Id);
    MORVA_METHOD(Equals, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(GetHashCode, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(Execute, MethodAttr::Public | MethodAttr::Virtual);
}

void ContextDefinitions::Register(managed::Image* image) {
    using namespace managed;
    RegisterGenericDefinition(image, "Pinwale", "IContextExecutor`1", 1);
    // Only this definition is kept, for closing over each T.
    s_queueDefinition = RegisterGenericDefinition(image, "Pinwale", "ContextQueue`1", 1);
}

}  // namespace Pinwale
