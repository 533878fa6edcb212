#pragma once
// Vantor.Managers.ResourcesManager and AssetRequest: a development aid that loads an asset bundle from a
// local folder of development bundles by file name and hands its main asset to the request's callback. The
// folder is a developer setting (a file URL); no screen of the game asks for it.

#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Object;
}

namespace Vantor::Managers {

class AssetRequest : public System::Object {
    MORVA_CLASS("Vantor.Managers", AssetRequest, System::Object)
  public:
    // Takes the bundle's main asset.
    class CallbackDelegate : public managed::DelegateOf<void(MorvaEngine::Object*)> {
        MORVA_CLASS_NAMED("Vantor.Managers", CallbackDelegate, "AssetRequest/CallbackDelegate",
                          System::MulticastDelegate)
    };

    AssetRequest(System::String* assetName, CallbackDelegate* callback) : AssetName(assetName), Callback(callback) {}

    managed::Ptr<System::String> AssetName;  // the bundle's file name
    managed::Ptr<CallbackDelegate> Callback;
};

class ResourcesManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Managers", ResourcesManager, MorvaEngine::MonoBehaviour)
  public:
    void RequestAssetAsync(AssetRequest* request);
    // Downloads the base address + the bundle's name; a failed download ends the coroutine with
    // "WWW download had an error:" and the error, and the callback is not called.
    managed::Enumerator RequestAsset(AssetRequest* request);

    // The development bundles' folder as a file URL ending in "/": by default "DevelopmentBundles/" in the
    // application's streaming assets; developers point it elsewhere.
    static System::String* get_BaseUrl();
    static void set_BaseUrl(System::String* value);
};

}  // namespace Vantor::Managers
