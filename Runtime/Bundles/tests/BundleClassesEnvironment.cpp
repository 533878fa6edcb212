#include <gtest/gtest.h>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"

namespace {

// The bundle classes (and the scene graph the lookups walk) join the class registry before any
// suite brings the object model up.
class BundleClassesEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        RegisterAssetBundleClass();
        RegisterSceneGraphClasses();
    }
};

::testing::Environment* const gBundleClasses = ::testing::AddGlobalTestEnvironment(new BundleClassesEnvironment);

}  // namespace
