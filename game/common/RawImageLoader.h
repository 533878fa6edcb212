#pragma once
// Vantor.Common.RawImageLoader: pictures held on the asset host as raw images, reached through the resource
// manager under their stored name (the image path + ".pb"); the caller's callback gets the path it asked for.

#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace MorvaEngine {
class Texture2D;
}

namespace Vantor::Common {

class RawImageLoader : public System::Object {
    MORVA_CLASS("Vantor.Common", RawImageLoader, System::Object)
  public:
    using Callback = Pinwale::Action<System::String*, MorvaEngine::Texture2D*>;

    static void LoadAsync(System::String* imagePath, Callback* callback);
    static void LoadAsync(System::String* imagePath, Callback* callback, Pellings::CategoryEnum category);
    // The texture delivered before the request returned (a cached or synchronous load), else null.
    static MorvaEngine::Texture2D* Load(System::String* imagePath);
    // A null callback still queues the load.
    static void LoadRequest(System::String* imagePath, Pellings::CategoryEnum category, Pellings::PriorityEnum priority,
                            Pellings::LifeTimeEnum lifeTime, Callback* callback);
};

// Pictures of the current language: "Localize/<language>/" + path, through the raw-image loader.
class LocalizeImageLoader : public System::Object {
    MORVA_CLASS("Vantor.Common", LocalizeImageLoader, System::Object)
  public:
    static constexpr const char* LocalizeDirectoryFormat = "Localize/{0}/";

    static void LoadAsync(System::String* path, RawImageLoader::Callback* onLoaded);
};

}  // namespace Vantor::Common
