/*
 * Turns picture paths into texture requests to the resource manager and delivers the finished
 * texture through a callback or as a return value. LoadAsync and Load first activate the resource
 * manager bridge, then go through LoadRequest, which works out the stored name and looks the
 * texture up once the request completes. The localized loader only puts a language folder in front
 * of the path and then follows the same asynchronous route.
 */
#include "game/common/RawImageLoader.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "game/common/I18n.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Common {

void RawImageLoader::LoadAsync(System::String* imagePath, Callback* callback) {
    LoadAsync(imagePath, callback, Pellings::CategoryEnum::Default);
}

void RawImageLoader::LoadAsync(System::String* imagePath, Callback* callback, Pellings::CategoryEnum category) {
    ResourceManagerBridge::Activate();
    LoadRequest(imagePath, category, Pellings::PriorityEnum::Asynchronous, Pellings::LifeTimeEnum::Immediate, callback);
}

MorvaEngine::Texture2D* RawImageLoader::Load(System::String* imagePath) {
    ResourceManagerBridge::Activate();
    // A one-element box the store closure writes through: its captures live in collected memory.
    auto* stored = managed::Array<MorvaEngine::Texture2D*>::New(1);
    auto* store = managed::NewDelegate<Callback>(
        [stored](System::String*, MorvaEngine::Texture2D* texture) { (*stored)[0] = texture; });
    LoadRequest(imagePath, Pellings::CategoryEnum::Default, Pellings::PriorityEnum::Synchronous,
                Pellings::LifeTimeEnum::Immediate, store);
    // Nothing waits here. A completion that runs later still writes the box, but by then the
    // caller has already been given null.
    return (*stored)[0];
}

// Unlike LoadAsync and Load, this does not activate the bridge, which is left to the caller.
void RawImageLoader::LoadRequest(System::String* imagePath, Pellings::CategoryEnum category,
                                 Pellings::PriorityEnum priority, Pellings::LifeTimeEnum lifeTime, Callback* callback) {
    // For example "banner/a" is requested as "banner/a.pb", while the callback still reports
    // "banner/a".
    System::String* storedName = System::String::Concat(imagePath, MORVA_LITERAL(".pb"));
    auto* done = managed::NewDelegate<Pellings::LoadCallback>(
        [imagePath, storedName, category, callback](System::Type*, System::String*) {
            // The category is used only for this lookup; the load request below does not carry it.
            // The texture is found by the captured name, so the completion's own arguments are
            // ignored.
            auto* texture = Pellings::ResourceManager::Get<MorvaEngine::Texture2D>(storedName, category);
            if (callback != nullptr) callback->Invoke(imagePath, texture);
        });
    Pellings::ResourceManager::AddLoadRequest<MorvaEngine::Texture2D>(storedName, priority, lifeTime, done);
}

void LocalizeImageLoader::LoadAsync(System::String* path, RawImageLoader::Callback* onLoaded) {
    // With the language string "en", the path "a" becomes "Localize/en/a". The callback receives
    // that longer path, not the one passed in here.
    System::String* folder =
        System::String::NewUtf16(u"Localize/" + std::u16string(I18n::get_CurrentLanguageString()->View()) + u"/");
    RawImageLoader::LoadAsync(System::String::Concat(folder, path), onLoaded);
}

}  // namespace Vantor::Common

MORVA_BIND(Vantor::Common::RawImageLoader) {
    using Vantor::Common::RawImageLoader;
    MORVA_OVERLOAD(LoadAsync, (void(System::String*, RawImageLoader::Callback*)));
    MORVA_OVERLOAD(LoadAsync, (void(System::String*, RawImageLoader::Callback*, Pellings::CategoryEnum)));
    MORVA_METHOD(Load);
    MORVA_METHOD(LoadRequest);
}

MORVA_BIND(Vantor::Common::LocalizeImageLoader) { MORVA_METHOD(LoadAsync); }
