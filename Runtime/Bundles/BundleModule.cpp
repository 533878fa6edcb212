/*
 * Connects bundles to the player by registering their class and setting one callback.
 */
#include "Runtime/Bundles/BundleModule.h"

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Player/PlayerSeams.h"

void RegisterBundleModule() {
    RegisterAssetBundleClass();
    GetPlayerSeams().updateWebStreams = &UpdateAllWebStreams;
}
