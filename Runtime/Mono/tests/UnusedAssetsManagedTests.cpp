#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/tests/BridgeTestSupport.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "platform/managed/StaticRoot.h"

using namespace bridgetest;

namespace {

managed::StaticRoot<MorvaEngine::Object> s_HeldAsset;

TEST(UnusedAssetsManagedTest, AnAssetHeldByAManagedStaticIsKept) {
    EnsureBridge();
    TextAsset* held = CreateObject<TextAsset>();
    TextAsset* wrappedOnly = CreateObject<TextAsset>();  // has a wrapper, but no script holds it
    TextAsset* orphan = CreateObject<TextAsset>();
    int32_t heldID = held->GetInstanceID(), wrappedID = wrappedOnly->GetInstanceID();
    int32_t orphanID = orphan->GetInstanceID();
    s_HeldAsset = static_cast<MorvaEngine::Object*>(GetScriptingWrapper(held));
    ASSERT_NE(GetScriptingWrapper(wrappedOnly), nullptr);

    UnloadUnusedAssets(true);
    EXPECT_EQ(FindObjectFromInstanceID(heldID), held);
    EXPECT_EQ(FindObjectFromInstanceID(wrappedID), nullptr);
    EXPECT_EQ(FindObjectFromInstanceID(orphanID), nullptr);
    EXPECT_EQ(UnloadUnusedAssets(true).unloadedCount, 0);

    s_HeldAsset = nullptr;
    UnloadUnusedAssets(true);
    EXPECT_EQ(FindObjectFromInstanceID(heldID), nullptr);
}

}  // namespace
