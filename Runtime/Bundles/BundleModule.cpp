#include "Runtime/Bundles/BundleModule.h"

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Textures/Texture.h"

void RegisterBundleModule() {
    RegisterAssetBundleClass();
    RegisterTextureClasses();
    GetPlayerSeams().updateWebStreams = &UpdateAllWebStreams;
}
