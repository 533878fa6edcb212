#include "framework/async/Operations.h"

#include "framework/async/AsyncOperationScript.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"

namespace MorvaOps {
namespace {
managed::Class* s_opsDefinitions[11] = {};
}

namespace detail {
managed::Class* OpsDefinition(OpsGeneric which) {
    managed::Class* k = s_opsDefinitions[static_cast<int>(which)];
    if (k == nullptr) managed::FatalUnregisteredClass("MorvaOps generic definition");
    return k;
}

void ThrowNullResultArgument(bool outputs) {
    managed::ThrowNew<System::ArgumentException>(outputs ? "outputs was null" : "errors was null");
}

void ThrowNullReference() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
}  // namespace detail

MORVA_BIND(OperationErrors) {
    MORVA_FIELD(ExceptionError);
    MORVA_FIELD(ExceptionCause);
}

MORVA_BIND(OperationProgress) { MORVA_FIELD(Value); }

void OpsGenericDefinitions::Register(managed::Image* image) {
    using namespace managed;
    using detail::OpsGeneric;
    auto slot = [](OpsGeneric which) -> Class*& { return s_opsDefinitions[static_cast<int>(which)]; };
    Class* eventArgs = ClassOf<System::EventArgs>();
    Class* multicast = ClassOf<System::MulticastDelegate>();
    slot(OpsGeneric::SuccessEventArgs) =
        RegisterGenericDefinition(image, "MorvaOps", "SuccessEventArgs`1", 1, eventArgs);
    slot(OpsGeneric::ErrorEventArgs) = RegisterGenericDefinition(image, "MorvaOps", "ErrorEventArgs`1", 1, eventArgs);
    slot(OpsGeneric::ProgressEventArgs) =
        RegisterGenericDefinition(image, "MorvaOps", "ProgressEventArgs`1", 1, eventArgs);
    slot(OpsGeneric::SuccessEventHandler) =
        RegisterGenericDefinition(image, "MorvaOps", "SuccessEventHandler`1", 1, multicast);
    slot(OpsGeneric::ErrorEventHandler) =
        RegisterGenericDefinition(image, "MorvaOps", "ErrorEventHandler`1", 1, multicast);
    slot(OpsGeneric::ProgressEventHandler) =
        RegisterGenericDefinition(image, "MorvaOps", "ProgressEventHandler`1", 1, multicast);
    RegisterGenericDefinition(image, "MorvaOps", "IOperationScript`2", 2);
    RegisterGenericDefinition(image, "MorvaOps.MorvaAsync", "IAsyncOperationScript`3", 3);
    slot(OpsGeneric::OperationScript) = RegisterGenericDefinition(image, "MorvaOps", "OperationScript`2", 2);
    slot(OpsGeneric::OperationScriptResult) =
        RegisterGenericDefinition(image, "MorvaOps", "OperationScript`2/Result", 2);
    Class* async = RegisterGenericDefinition(image, "MorvaOps.MorvaAsync", "AsyncOperationScript`3", 3);
    slot(OpsGeneric::AsyncOperationScript) = async;
    slot(OpsGeneric::AsyncOperationScriptResult) =
        RegisterGenericDefinition(image, "MorvaOps.MorvaAsync", "AsyncOperationScript`3/Result", 3);
    slot(OpsGeneric::AsyncOperationCollective) =
        RegisterGenericDefinition(image, "MorvaOps.MorvaAsync", "AsyncOperationCollective`3", 3, async);
}

}  // namespace MorvaOps
