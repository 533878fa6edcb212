#include "framework/core/contexts/Context.h"

#include <atomic>
#include <mutex>

#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Array.h"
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

Context::Context() : id_(s_serial.fetch_add(1, std::memory_order_relaxed) + 1) {}

int32_t Context::LastSerial() { return s_serial.load(std::memory_order_relaxed); }

void Context::Execute() {
    managed::ThrowNew<System::NotImplementedException>("The method or operation is not implemented.");
}

bool Context::Equals(System::Object* that) {
    if (!that || !managed::GetObjectClass(that)->IsSubclassOf(managed::ClassOf<Context>())) return false;
    return static_cast<Context*>(that)->id_ == id_;
}

namespace {
managed::Class* s_queueDefinition = nullptr;
}

namespace detail {
managed::Class* ContextQueueDefinition() {
    RegisterContextClasses();
    return s_queueDefinition;
}

void LogExecutedContext(int32_t id) {
    auto* args = managed::Array<System::Object*>::New(1);
    args->Get()[0] = managed::Box<int32_t>(id);
    Logger::Get("Pinwale.ContextQueue")->Debug(System::String::New("Execute context: {0}"), args);
}

void ThrowNoExecutor() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
}  // namespace detail

void RegisterContextClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace managed;
        RegisterFrameworkCoreClasses();
        Image* image = GetGameImage();
        ClassBuilder<Context>(image, "Pinwale", "Context", TypeAttr::Public | TypeAttr::Abstract)
            .Method<&Context::get_Id>("get_Id")
            .Method<&Context::Equals>("Equals", MethodAttr::Public | MethodAttr::Virtual)
            .Method<&Context::GetHashCode>("GetHashCode", MethodAttr::Public | MethodAttr::Virtual)
            .Method<&Context::Execute>("Execute", MethodAttr::Public | MethodAttr::Virtual);
        RegisterGenericDefinition(image, "Pinwale", "IContextExecutor`1", 1);
        s_queueDefinition = RegisterGenericDefinition(image, "Pinwale", "ContextQueue`1", 1);
    });
}

}  // namespace Pinwale
