#include <gtest/gtest.h>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Serialization/tests/SerializationTestSupport.h"

namespace {

// A level built in code, written, and read back: the fixture path later subsystems' tests take.
TEST(SceneFileTest, GameObjectHierarchyRoundTripsThroughALevelFile) {
    EnsureSerializationTestClasses();
    InstallSceneGraphClassesIntoRunningRegistry();
    TemporaryFolder folder("scene");
    CreatePathNamePersistentManager(2);
    SetBaseFolder(folder.Path());

    Morva::GameObject* root = Morva::CreateGameObjectWithTransform("Root");
    Morva::GameObject* child = Morva::CreateGameObjectWithTransform("Child");
    child->GetTransform()->SetParent(root->GetTransform(), false);
    child->GetTransform()->SetLocalPosition(Vector3f(1, 2, 3));
    SerializedFileWriter writer;
    for (Morva::GameObject* gameObject : {root, child}) {
        writer.AddObject(*gameObject);
        writer.AddObject(*gameObject->GetTransform());
    }
    ASSERT_TRUE(writer.WriteToFile(folder.File("level0"), SerializedFileWriteOptions()));
    EXPECT_EQ(root->GetTransform()->GetChildCount(), 1);
    DestroySingleObject(root);  // takes the child along

    PersistentManager& manager = *GetPersistentManager();
    std::vector<ManagerInFile> objects;
    manager.Lock();
    ASSERT_TRUE(manager.CollectObjectsInFile("level0", objects));
    manager.Unlock();
    ASSERT_EQ(objects.size(), 4u);
    size_t liveBefore = GetLiveObjectCount();
    for (const ManagerInFile& entry : objects) {
        Object* object = manager.ReadObjectThreaded(entry.instanceID);
        ASSERT_NE(object, nullptr);
    }
    manager.IntegrateAllThreadedObjects();
    EXPECT_EQ(GetLiveObjectCount(), liveBefore + 4);  // each object read once, repairs included

    Morva::GameObject* loadedRoot =
        dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(objects[0].instanceID));
    ASSERT_NE(loadedRoot, nullptr);
    EXPECT_STREQ(loadedRoot->GetName(), "Root");
    Transform* rootTransform = loadedRoot->GetTransform();
    ASSERT_NE(rootTransform, nullptr);
    ASSERT_EQ(rootTransform->GetChildCount(), 1);
    Transform* childTransform = rootTransform->GetChild(0);
    EXPECT_EQ(childTransform->GetParent(), rootTransform);
    EXPECT_EQ(childTransform->GetLocalPosition().y, 2.0f);
    EXPECT_STREQ(childTransform->GetGameObjectPtr()->GetName(), "Child");

    DestroySingleObject(loadedRoot);
    DestroyPersistentManager();
    ClearBaseFolder();
}

}  // namespace
