/*
 * Loads a development asset bundle by file name in a coroutine and passes its main asset to the
 * request's callback. The address is the shared base URL followed directly by the asset name, and
 * the download object is disposed on both the failing and the finished path.
 */
#include "game/common/ResourcesManager.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/web/WWW.h"

namespace Vantor::Managers {

namespace {
// Null until the first read or an explicit set; setting null brings the default back on the next
// read.
managed::StaticRoot<System::String> s_baseUrl{managed::StaticImage::Game};
}

System::String* ResourcesManager::get_BaseUrl() {
    if (s_baseUrl.Get() == nullptr) {
        s_baseUrl = System::String::New("file://" + MorvaEngine::Application::get_streamingAssetsPath()->ToUTF8() +
                                        "/DevelopmentBundles/");
    }
    return s_baseUrl.Get();
}

void ResourcesManager::set_BaseUrl(System::String* value) { s_baseUrl = value; }

void ResourcesManager::RequestAssetAsync(AssetRequest* request) {
    // The coroutine is started by name, so this text must match the method bound below.
    StartCoroutine(MORVA_LITERAL("RequestAsset"), request);
}

managed::Enumerator ResourcesManager::RequestAsset(AssetRequest* request) {
    System::String* url = System::String::New(get_BaseUrl()->ToUTF8() + request->AssetName->ToUTF8());
    auto* www = managed::New<MorvaEngine::WWW>(url);
    Debug::Log(url);  // the game's debug log
    co_yield www;
    if (System::String* error = www->get_error(); error != nullptr && error->Length() > 0) {
        // Disposed here because the throw skips the Dispose at the end.
        www->Dispose();
        managed::ThrowNew<System::Exception>("WWW download had an error:%s", error->ToUTF8().c_str());
    }
    MorvaEngine::AssetBundle* bundle = www->get_assetBundle();
    // Without a bundle the request ends quietly and the callback is not called.
    if (bundle != nullptr) {
        if (AssetRequest::CallbackDelegate* callback = request->Callback.Get())
            callback->Invoke(bundle->get_mainAsset());
        // False frees the bundle but keeps the assets loaded from it, so the callback's receiver
        // can go on using the main asset.
        bundle->Unload(false);
    }
    www->Dispose();
}

MORVA_BIND(AssetRequest) {
    MORVA_FIELD(AssetName);
    MORVA_FIELD(Callback);
}
MORVA_BIND(AssetRequest::CallbackDelegate) {}

MORVA_BIND(ResourcesManager) {
    MORVA_METHOD(RequestAssetAsync).Params("request");
    MORVA_METHOD(RequestAsset).Params("request");
}

}  // namespace Vantor::Managers
