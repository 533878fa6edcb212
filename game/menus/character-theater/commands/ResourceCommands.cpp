#include "game/menus/character-theater/commands/ResourceCommands.h"

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"

namespace Vantor::Menus::CharacterTheater {

namespace {
[[noreturn]] void ThrowWithoutResourceModel(const char* command) {
    ReportPendingHook(PendingHook::TheaterResourceOwner);
    managed::ThrowNew<System::NotImplementedException>(
        "%s needs the theater's resource model, which does not exist yet", command);
}
}  // namespace

managed::Enumerator WaitForDynamicCachingEffect::Execute(Resource*) {
    isExecuting = true;
    ThrowWithoutResourceModel("WaitForDynamicCachingEffect");
    co_return;
}

managed::Enumerator StandingTextureDynamicLoadEffect::Execute(Resource*) {
    isExecuting = true;
    ThrowWithoutResourceModel("StandingTextureDynamicLoadEffect");
    co_return;
}

managed::Enumerator StandingTextureDisposeEffect::Execute(Resource*) {
    isExecuting = true;
    ThrowWithoutResourceModel("StandingTextureDisposeEffect");
    co_return;
}

MORVA_BIND(WaitForDynamicCachingEffect) {
    MORVA_FIELD(theater, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(StandingTextureDynamicLoadEffect) {
    MORVA_FIELD(theater, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(StandingTextureDisposeEffect) {
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

}  // namespace Vantor::Menus::CharacterTheater
