/*
 * Holds a scene back until its pictures are ready, and lets go of those no longer needed. Two
 * commands wait by yielding once per frame, one on the model's cache state and one on a flag set
 * by a callback. The third hands the slots to the resource model and ends at once.
 */
#include "game/menus/character-theater/commands/ResourceCommands.h"

#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"

namespace Vantor::Menus::CharacterTheater {

// Only watches the row's cache state and starts nothing, so the caching has to be under way
// already.
managed::Enumerator WaitForDynamicCachingEffect::Execute(Resource* resource) {
    isExecuting = true;
    while (resource->GetCacheState(theater) != Resource::CacheState::Completed) co_yield nullptr;
    isCompleted = true;
}

managed::Enumerator StandingTextureDynamicLoadEffect::Execute(Resource* resource) {
    isExecuting = true;
    // Set by the callback, which runs inside the call when no picture is missing.
    auto* loaded = managed::Array<bool>::New(1);
    // The one-element array gives callback and coroutine a shared flag on the managed heap. It
    // must begin as false; if the callback has already run when the call returns, the loop below
    // doesn't cost a frame.
    resource->CacheStandingTexture(theater, managed::NewDelegate<System::Action>([loaded] { (*loaded)[0] = true; }));
    while (!(*loaded)[0]) co_yield nullptr;
    isCompleted = true;
}

// The container is passed along so that the model can tell which pictures the slots still use.
managed::Enumerator StandingTextureDisposeEffect::Execute(Resource* resource) {
    isExecuting = true;
    // What a shown slot still shows stays; every other standing picture goes.
    resource->RemoveUnusedStandingTextureCache(CharacterPositionContainerView::get_Instance());
    isCompleted = true;
    // Nothing is awaited, so this statement is what makes the function a coroutine.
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

// Only the method is bound, since this command keeps no data of its own.
MORVA_BIND(StandingTextureDisposeEffect) {
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

}  // namespace Vantor::Menus::CharacterTheater
