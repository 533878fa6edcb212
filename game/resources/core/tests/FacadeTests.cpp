// The facade without a manager, the manager's creation and the operations that wait for later parts.
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Unique.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "game/resources/core/tests/TestPlugins.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"

namespace resourcestest {
namespace {
using namespace Pellings;
using RM = Pellings::ResourceManager;

// Checks the static facade in both of its states: without a live manager, where calls must do no
// harm, and with one, where requests reach its gatherers and families.
class FacadeTest : public ResourcesTest {
  protected:
    // Every facade operation with a result answers empty; the others do nothing.
    void ExpectEmptyAnswers() {
        auto* object = managed::New<MorvaEngine::GameObject>(S("someone"));
        owned_.push_back(object->GetInstanceID());
        Texts calls;
        // Records the paths it is called with. It must stay unused: without a manager a request is
        // dropped silently, not answered with a failure.
        auto* callback = managed::NewDelegate<LoadCallback>(
            [&calls](System::Type*, System::String* path) { calls.push_back(U(path)); });
        // The calls share one catch, so the first exception ends the block and the operations
        // after it are not tried.
        System::Exception* error = managed::CatchManaged([&] {
            RM::AddLoadRequest(S("fx/a"), PriorityEnum::Synchronous, LifeTimeEnum::Short, callback);
            RM::AddLoadRequest<MorvaEngine::GameObject>(S("b"), S("a"), LifeTimeEnum::Short, callback);
            EXPECT_EQ(RM::Spawn(S("fx/a"), nullptr), nullptr);
            EXPECT_EQ(RM::Get<MorvaEngine::GameObject>(S("fx/a")), nullptr);
            EXPECT_FALSE(RM::Contains(S("fx/a")));
            EXPECT_FALSE(RM::IsPoolManaged(object));
            EXPECT_EQ(RM::LaunchCoroutine(nullptr), nullptr);
            RM::Unspawn(object);
            RM::Unspawn(Guid::NewGuid());
            RM::KillByCategory(CategoryEnum::QuestEffect);
            RM::KillByLifetime(LifeTimeEnum::OnLevelChange);
            RM::FormatFilesystem();
            RM::AddFamilly(managed::New<FamilyUnique>());
        });
        EXPECT_EQ(error, nullptr) << Message(error);
        EXPECT_TRUE(calls.empty());
    }
};

TEST_F(FacadeTest, WithoutALiveManagerEveryOperationAnswersEmpty) {
    ExpectEmptyAnswers();
    AddPrefab("fx/a");
    AssembleManager();
    // A synchronous request is complete when the call returns, so Contains can be asked at once,
    // without running a frame.
    RM::AddLoadRequest(S("fx/a"), PriorityEnum::Synchronous, LifeTimeEnum::Short);
    EXPECT_TRUE(RM::Contains(S("fx/a")));
    MorvaEngine::GameObject* owner = ResourceManagerImpl::get_Instance()->get_gameObject();
    // Destroys the engine object beneath the managed wrapper. The facade must go back to empty
    // answers although a manager once existed.
    DestroyObjectImmediate(static_cast<Morva::Object*>(GetCachedPtrFromScriptingWrapper(owner)));
    ExpectEmptyAnswers();
}

TEST_F(FacadeTest, EnsureCreationMakesOneManagerOrAdoptsTheNamedObject) {
    RM::EnsureCreation();
    ResourceManagerImpl* made = ResourceManagerImpl::get_Instance();
    ASSERT_TRUE(managed::IsAlive(made));
    EXPECT_EQ(U(made->get_gameObject()->get_name()), "ResourceManager");
    // With a live manager this changes nothing: the same instance is returned and the scene still
    // holds one component.
    RM::EnsureCreation();
    EXPECT_EQ(ResourceManagerImpl::get_Instance(), made);
    EXPECT_EQ(MorvaEngine::Object::FindObjectsOfType<ResourceManagerImpl>()->Length(), 1);
    // Destroyed at once rather than at the end of the frame, so that the next part starts with no
    // manager and no object of that name.
    DestroyObjectImmediate(static_cast<Morva::Object*>(GetCachedPtrFromScriptingWrapper(made->get_gameObject())));

    auto* existing = managed::New<MorvaEngine::GameObject>(S("ResourceManager"));
    owned_.push_back(existing->GetInstanceID());
    // The component is in place before EnsureCreation runs. It becomes the instance, and the count
    // of 1 shows that no second manager was made beside it.
    auto* component = existing->AddComponent<ResourceManagerImpl>();
    RM::EnsureCreation();
    EXPECT_EQ(ResourceManagerImpl::get_Instance(), component);
    EXPECT_EQ(MorvaEngine::Object::FindObjectsOfType<ResourceManagerImpl>()->Length(), 1);
}

TEST_F(FacadeTest, RequestFormsReachTheGatherersOfTheirPriority) {
    ResourceManagerImpl* rmi = AssembleManager();
    // In place of the plug-in's gatherers, which take the same paths (and ask for their bundle).
    rmi->gatherers->RemoveRange(3, rmi->gatherers->Count() - 3);
    // The first three gatherers stay and the recorder follows them as the fourth.
    rmi->AddGatherer(managed::New<RecordingGatherer>());
    RecordingGatherer::s_calls.clear();
    // This form takes no priority and goes to asynchronous gatherers. The two names are joined as
    // "chars|hero", and the recorder is asked about the path before it is told to acquire it.
    RM::AddLoadRequest<MorvaEngine::GameObject>(S("chars"), S("hero"), LifeTimeEnum::Short, nullptr);
    EXPECT_EQ(RecordingGatherer::s_calls, (Texts{"chars|hero", "acquire:chars|hero:0"}));
    RecordingGatherer::s_calls.clear();
    RM::AddLoadRequest(Paths({"rec/a", "rec/b"}), PriorityEnum::Synchronous, LifeTimeEnum::Short);
    EXPECT_TRUE(RecordingGatherer::s_calls.empty())
        << "an asynchronous gatherer is not asked for a synchronous request";

    // The first registered family of a class is found.
    System::Object* first = dynamic_cast<System::Object*>((*rmi->Famillies)[1]);
    // Adds a second family of a class already registered at index 1; the lookup must still return
    // the earlier one.
    rmi->AddFamilly(managed::New<FamilyUnique>());
    // FamilyUnique derives from both System::Object and IFamily, so pointers to the two bases of
    // one object can differ. Both sides are brought to System::Object* before they are compared.
    EXPECT_EQ(static_cast<System::Object*>(rmi->FindFamilly<FamilyUnique>()), first);
    // A class that was not registered gives null, not an exception.
    EXPECT_EQ(rmi->FindFamilly<NoFactoryFamily>(), nullptr);
}

}  // namespace
}  // namespace resourcestest
