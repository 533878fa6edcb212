/*
 * Wraps a message text in a managed object through a static factory, and binds the text as a
 * property along with that factory for managed callers.
 */
#include "game/common/InitializeFailureMessage.h"

#include "platform/managed/Binding.h"

namespace Vantor::Menus::Initialize {

InitializeFailureMessage* InitializeFailureMessage::CreateSimpleErrorMessage(System::String* message) {
    return managed::New<InitializeFailureMessage>(message);
}

MORVA_BIND(InitializeFailureMessage) {
    using namespace managed;
    MORVA_PROPERTY(Message);
    MORVA_METHOD(CreateSimpleErrorMessage, MethodAttr::Public | MethodAttr::Static).Params("message");
}

}  // namespace Vantor::Menus::Initialize
