// Renderers as scripts see them: the renderer getters of components and game objects, the enable
// and shadow flags, sorting and lightmap index in their stored widths, placement and bounds, and
// the material slots with the renderer's own copies.
#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Material.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/tests/ScriptingLog.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace RendererApiSuite {
using MMaterial = MorvaEngine::Material;
using MRenderer = MorvaEngine::Renderer;

using scriptingtest::ScriptingLog;

// Sets up the scripting world and cleans up after tests that build game objects and materials.
// Objects are remembered by instance ID rather than by pointer, so a test may destroy one itself
// and the later lookup simply finds nothing.
class RendererApiTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }
    // Works in two passes. Game objects go first, and before each is destroyed its slots are
    // searched for materials with a non-zero owner, meaning copies made for a renderer. Their IDs
    // join the list of test materials, because the slots can no longer be read once the object is
    // gone. The second pass destroys the materials.
    void TearDown() override {
        for (int32_t id : objects_) {
            auto* go = dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(id));
            if (go == nullptr) continue;
            // The renderer's own copies go with it.
            if (auto* renderer = static_cast<Morva::Renderer*>(go->FindComponentOfClass(Morva::Renderer::kClassID)))
                for (const PPtr<Morva::Material>& slot : renderer->GetMaterialArray())
                    if (Morva::Material* m = slot.Get(); m != nullptr && m->GetInstanceOwnerID() != 0)
                        materials_.push_back(m->GetInstanceID());
            DestroyObjectImmediate(go, true);
        }
        // An ID whose material is already destroyed, such as "Gone" in the shared slot test,
        // resolves to null and is skipped, so an ID listed twice would do no harm either.
        for (int32_t id : materials_)
            if (Morva::Object* m = FindObjectFromInstanceID(id)) DestroySingleObject(m);
        // Processes the updates and removals still queued for the destroyed renderers, so they do
        // not carry over into the next test.
        Morva::Renderer::UpdateRenderersOnList();
        GetRendererScene().ApplyPendingRemovals();
    }
    // The trailing nullptr ends the variable list of component class names and must not be
    // dropped. The object's ID is recorded for TearDown.
    Morva::GameObject& NewObject(bool withRenderer = true) {
        Morva::GameObject* go = withRenderer ? CreateGameObject("R", "Transform", "MeshRenderer", nullptr)
                                             : CreateGameObject("Plain", "Transform", nullptr);
        objects_.push_back(go->GetInstanceID());
        return *go;
    }
    // Looks up by the Renderer base class, so it finds a MeshRenderer as well as a SpriteRenderer.
    // The result is dereferenced unchecked: do not call it for an object made with withRenderer
    // false.
    static Morva::Renderer& NativeOf(Morva::GameObject& go) {
        return *static_cast<Morva::Renderer*>(go.FindComponentOfClass(Morva::Renderer::kClassID));
    }
    static MRenderer* ManagedOf(Morva::GameObject& go) {
        return static_cast<MRenderer*>(GetScriptingWrapper(&NativeOf(go)));
    }
    // The material is registered for TearDown at once, so tests that put it in a slot need not
    // destroy it themselves.
    Morva::Material* NewMaterial(const char* name) {
        Morva::Material* m = Morva::Material::CreateMaterialFromCode(4);
        m->SetName(name);
        materials_.push_back(m->GetInstanceID());
        return m;
    }
    static MMaterial* Wrap(Morva::Material* m) { return static_cast<MMaterial*>(GetScriptingWrapper(m)); }
    // Reads the stored IDs without resolving them to materials. An empty slot shows up as 0.
    static std::vector<int32_t> SlotIDs(const Morva::Renderer& r) {
        std::vector<int32_t> ids;
        for (const PPtr<Morva::Material>& slot : r.GetMaterialArray()) ids.push_back(slot.GetInstanceID());
        return ids;
    }
    // Null elements are kept in place, which lets a test pass an array with gaps.
    static managed::Array<MMaterial*>* ArrayOf(std::vector<MMaterial*> elements) {
        auto* array = managed::Array<MMaterial*>::New(static_cast<int32_t>(elements.size()));
        for (size_t i = 0; i < elements.size(); ++i) (*array)[static_cast<int32_t>(i)] = elements[i];
        return array;
    }
    std::vector<int32_t> objects_;
    std::vector<int32_t> materials_;
};

TEST_F(RendererApiTest, RendererGettersFindTheMeshRendererAsItsScriptClass) {
    Morva::GameObject& go = NewObject();
    auto* managedGo = static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(&go));
    MRenderer* renderer = managedGo->get_renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer, GetScriptingWrapper(&NativeOf(go)));
    // The getter is declared to return the base Renderer, but the wrapper must have the concrete
    // script class MeshRenderer.
    EXPECT_EQ(renderer->GetClass(), managed::ClassOf<MorvaEngine::MeshRenderer>());
    EXPECT_EQ(managedGo->get_transform()->get_renderer(), renderer);
    // The getter also works on the renderer itself and leads back to the same wrapper.
    EXPECT_EQ(renderer->get_renderer(), renderer);

    // A missing renderer is a normal result: both the game object and its transform return null
    // rather than raise.
    Morva::GameObject& plain = NewObject(false);
    auto* plainGo = static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(&plain));
    EXPECT_EQ(plainGo->get_renderer(), nullptr);
    EXPECT_EQ(plainGo->get_transform()->get_renderer(), nullptr);
}

TEST_F(RendererApiTest, FlagsSortingAndLightmapIndexInTheirStoredWidths) {
    Morva::GameObject& go = NewObject();
    Morva::Renderer& native = NativeOf(go);
    MRenderer* renderer = ManagedOf(go);
    EXPECT_TRUE(renderer->get_enabled());
    // Flags are written through the managed setter and read on the native side, so a setter and
    // getter that agreed only with each other would not pass.
    renderer->set_enabled(false);
    EXPECT_FALSE(native.GetEnabled());
    EXPECT_FALSE(renderer->get_enabled());
    renderer->set_enabled(true);
    EXPECT_TRUE(native.GetEnabled());
    renderer->set_receiveShadows(false);
    EXPECT_FALSE(native.GetReceiveShadows());
    renderer->set_receiveShadows(true);
    EXPECT_TRUE(native.GetReceiveShadows());
    EXPECT_FALSE(renderer->get_isPartOfStaticBatch());
    EXPECT_EQ(renderer->get_sortingLayerID(), 0);

    // The order is kept in 16 signed bits and wraps silently: 40000 - 65536 = -25536, 65536
    // becomes 0 and -65535 + 65536 = 1. The limits 32767 and -32768 come back unchanged.
    const struct {
        int32_t set, read;
    } orders[] = {{40000, -25536}, {-1, -1}, {32767, 32767}, {-32768, -32768}, {65536, 0}, {-65535, 1}};
    for (const auto& c : orders) {
        renderer->set_sortingOrder(c.set);
        EXPECT_EQ(renderer->get_sortingOrder(), c.read) << c.set;
    }

    // The index is stored as 0 to 255. Out-of-range values such as 300, 256 and -5 end up as 255
    // with a message, not wrapped: 300 would otherwise become 44. The exception is -1, which also
    // becomes 255 but without a message.
    const struct {
        int32_t set;
        int stored;
        bool reported;
    } lightmaps[] = {{3, 3, false},    {255, 255, false}, {0, 0, false},   {-1, 255, false},
                     {300, 255, true}, {7, 7, false},     {-5, 255, true}, {256, 255, true}};
    for (const auto& c : lightmaps) {
        // A new log for each case, so the comparison sees only the messages of this one call.
        ScriptingLog log;
        renderer->set_lightmapIndex(c.set);
        EXPECT_EQ(native.GetLightmapIndex(), c.stored) << c.set;
        EXPECT_EQ(log.messages, c.reported ? std::vector<std::string>{"Lightmap index must be less than 256"}
                                           : std::vector<std::string>{})
            << c.set;
    }
}

TEST_F(RendererApiTest, OnlyMeshRenderersReportAStaticBatch) {
    Morva::GameObject& mesh = NewObject();
    MRenderer* meshRenderer = ManagedOf(mesh);
    EXPECT_FALSE(meshRenderer->get_isPartOfStaticBatch());
    // Assigning a subset index is what makes the renderer count as batched, even when the index is
    // 0.
    NativeOf(mesh).SetSubsetIndex(0, 0);
    EXPECT_TRUE(meshRenderer->get_isPartOfStaticBatch());

    // Another renderer kind with subset indices: the Renderer members serve it, the batch query says no.
    Morva::GameObject* sprite = CreateGameObject("S", "Transform", "SpriteRenderer", nullptr);
    objects_.push_back(sprite->GetInstanceID());
    Morva::Renderer& native = NativeOf(*sprite);
    // Gives the sprite renderer a slot 0 for the subset index set next.
    native.SetMaterialCount(1);
    native.SetSubsetIndex(0, 0);
    // Establishes that the native renderer does report a batch. The false from the script getter
    // below therefore comes from the renderer's kind and not from missing batch data.
    ASSERT_TRUE(native.IsPartOfStaticBatch());
    MRenderer* spriteRenderer = ManagedOf(*sprite);
    EXPECT_FALSE(spriteRenderer->get_isPartOfStaticBatch());
    spriteRenderer->set_sortingOrder(5);
    EXPECT_EQ(native.GetSortingOrder(), 5);
}

TEST_F(RendererApiTest, PlacementAndBoundsFollowTheGameObject) {
    Morva::GameObject& go = NewObject();
    go.GetTransform()->SetPosition(Vector3f(1, 2, 3));
    MRenderer* renderer = ManagedOf(go);
    const MorvaEngine::Matrix4x4 m = renderer->get_localToWorldMatrix();
    const Matrix4x4f expected = NativeOf(go).GetLocalToWorldMatrix();
    // Exact float comparison is fine here, as both sides come from the same matrix and no
    // arithmetic is done in between.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], expected.m_Data[i]) << i;
    // Elements 12 to 14 hold the translation, which shows the column-major layout: the position
    // (1, 2, 3) lies in the fourth column.
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    // Without a mesh the renderer's box is the point at the game object's position.
    const MorvaEngine::Bounds b = renderer->get_bounds();
    EXPECT_EQ((std::vector<float>{b.m_Center.x, b.m_Center.y, b.m_Center.z}), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ((std::vector<float>{b.m_Extents.x, b.m_Extents.y, b.m_Extents.z}), (std::vector<float>{0, 0, 0}));
}

TEST_F(RendererApiTest, SharedMaterialSlotsAreSetAndReadWithoutCopies) {
    Morva::GameObject& go = NewObject();
    Morva::Renderer& native = NativeOf(go);
    MRenderer* renderer = ManagedOf(go);
    // With no slots at all, the single getter gives null, whereas the array getter gives an empty
    // array and not null.
    native.SetMaterialCount(0);
    EXPECT_EQ(renderer->get_sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->get_sharedMaterials()->Length(), 0);

    Morva::Material* a = NewMaterial("A");
    Morva::Material* b = NewMaterial("B");
    Morva::Material* gone = NewMaterial("Gone");
    // The wrapper has to be fetched while the material is alive. Afterwards it is a non-null
    // managed object without a native one, the case to be tested.
    MMaterial* goneWrapper = Wrap(gone);
    DestroySingleObject(gone);
    // Null and a destroyed material are stored alike, as ID 0, and keep their positions: four
    // elements give four slots with 1 and 2 empty. Reading them back gives null for both.
    renderer->set_sharedMaterials(ArrayOf({Wrap(a), nullptr, goneWrapper, Wrap(b)}));
    EXPECT_EQ(SlotIDs(native), (std::vector<int32_t>{a->GetInstanceID(), 0, 0, b->GetInstanceID()}));
    managed::Array<MMaterial*>* shared = renderer->get_sharedMaterials();
    ASSERT_EQ(shared->Length(), 4);
    EXPECT_EQ((*shared)[0], Wrap(a));
    EXPECT_EQ((*shared)[1], nullptr);
    EXPECT_EQ((*shared)[2], nullptr);
    EXPECT_EQ((*shared)[3], Wrap(b));
    EXPECT_EQ(renderer->get_sharedMaterial(), Wrap(a));

    // material set replaces slot 0 only; the other slots stay.
    renderer->set_material(Wrap(b));
    EXPECT_EQ(SlotIDs(native), (std::vector<int32_t>{b->GetInstanceID(), 0, 0, b->GetInstanceID()}));
    // Null clears slot 0 but does not remove it; the renderer still has four slots.
    renderer->set_material(nullptr);
    EXPECT_EQ(SlotIDs(native), (std::vector<int32_t>{0, 0, 0, b->GetInstanceID()}));
    EXPECT_EQ(renderer->get_sharedMaterial(), nullptr);

    // materials set to null refuses and leaves the slots; sharedMaterials set to null empties them.
    System::Exception* ex = managed::CatchManaged([&] { renderer->set_materials(nullptr); });
    ASSERT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "material array is null");
    EXPECT_EQ(native.GetMaterialCount(), 4);
    renderer->set_sharedMaterials(nullptr);
    EXPECT_EQ(native.GetMaterialCount(), 0);

    // material set on a renderer without slots creates the one slot.
    renderer->set_material(Wrap(a));
    EXPECT_EQ(SlotIDs(native), (std::vector<int32_t>{a->GetInstanceID()}));
    // The whole list is replaced and grows from one slot to two. Setting stores the given
    // materials themselves; copies are made only when get_material or get_materials reads.
    renderer->set_materials(ArrayOf({Wrap(b), Wrap(a)}));
    EXPECT_EQ(SlotIDs(native), (std::vector<int32_t>{b->GetInstanceID(), a->GetInstanceID()}));
}

TEST_F(RendererApiTest, MaterialReadsMakeOneCopyPerSlotForTheRenderer) {
    Morva::GameObject& go = NewObject();
    Morva::Renderer& native = NativeOf(go);
    MRenderer* renderer = ManagedOf(go);
    Morva::Material* a = NewMaterial("Stone");
    Morva::Material* b = NewMaterial("Moss");
    renderer->set_sharedMaterials(ArrayOf({Wrap(a), Wrap(b), nullptr}));

    // The first read copies "Stone" and puts the copy into slot 0. That is why get_sharedMaterial,
    // which itself never copies, returns the copy from then on.
    MMaterial* first = renderer->get_material();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, Wrap(a));
    EXPECT_EQ(renderer->get_material(), first);  // the copy is kept in the slot and returned again
    EXPECT_EQ(renderer->get_sharedMaterial(), first);
    auto* copy = static_cast<Morva::Material*>(GetCachedPtrFromScriptingWrapper(first));
    EXPECT_EQ(std::string(copy->GetName()), "Stone (Instance)");
    // The owner ID ties the copy to this renderer. TearDown recognises copies by it, and it marks
    // the slot as already copied for later reads.
    EXPECT_EQ(copy->GetInstanceOwnerID(), native.GetInstanceID());
    EXPECT_EQ(native.GetMaterialCount(), 3);

    // Slot 0 already holds its copy and is returned as it is; only slots 1 and 2 get new ones. The
    // second call further down must return the same copy again.
    managed::Array<MMaterial*>* all = renderer->get_materials();
    ASSERT_EQ(all->Length(), 3);
    EXPECT_EQ((*all)[0], first);
    ASSERT_NE((*all)[1], nullptr);
    auto* second = static_cast<Morva::Material*>(GetCachedPtrFromScriptingWrapper((*all)[1]));
    EXPECT_EQ(std::string(second->GetName()), "Moss (Instance)");
    EXPECT_EQ(SlotIDs(native)[1], second->GetInstanceID());
    // The empty slot receives a copy of the default material.
    ASSERT_NE((*all)[2], nullptr);
    EXPECT_EQ(SlotIDs(native)[2], GetInstanceIDFromScriptingWrapper((*all)[2]));
    EXPECT_EQ((*renderer->get_materials())[1], (*all)[1]);
    // The sources are untouched.
    EXPECT_EQ(std::string(a->GetName()), "Stone");
    // Owner 0 means the source still belongs to no renderer, so other renderers can go on sharing
    // it.
    EXPECT_EQ(a->GetInstanceOwnerID(), 0);
}

TEST_F(RendererApiTest, MaterialOfARendererWithoutSlotsIsACopyOfTheDefault) {
    Morva::GameObject& go = NewObject();
    Morva::Renderer& native = NativeOf(go);
    // Without slots the two getters differ: the shared one returns null and leaves the renderer as
    // it is, while get_material adds a slot to hold its copy.
    native.SetMaterialCount(0);
    MRenderer* renderer = ManagedOf(go);
    EXPECT_EQ(renderer->get_sharedMaterial(), nullptr);
    MMaterial* copy = renderer->get_material();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(native.GetMaterialCount(), 1);
    EXPECT_EQ(SlotIDs(native)[0], GetInstanceIDFromScriptingWrapper(copy));
    auto* nativeCopy = static_cast<Morva::Material*>(GetCachedPtrFromScriptingWrapper(copy));
    const std::string name = nativeCopy->GetName();
    // Only the ending is compared, because the default material's name is not the point here. The
    // suffix has 11 characters including the leading space; on a shorter name substr would throw
    // std::out_of_range.
    EXPECT_EQ(name.substr(name.size() - 11), " (Instance)");
    EXPECT_EQ(nativeCopy->GetInstanceOwnerID(), native.GetInstanceID());
}

TEST_F(RendererApiTest, NullAndDestroyedReceiversRaise) {
    Morva::GameObject& go = NewObject();
    MRenderer* renderer = ManagedOf(go);
    auto* managedGo = static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(&go));
    // Both wrappers were fetched beforehand, since ManagedOf needs a live object. From here on
    // they have no native object, and TearDown finds nothing under the recorded ID.
    DestroyObjectImmediate(&go, true);
    // These cover getters, setters and the lookup from the game object. For set_materials(nullptr)
    // the exception type is the same as for a null array on a live renderer, so the type alone
    // does not tell the two apart.
    const std::vector<std::function<void()>> calls = {
        [&] { renderer->get_enabled(); },
        [&] { renderer->set_sortingOrder(1); },
        [&] { renderer->get_material(); },
        [&] { renderer->set_materials(nullptr); },
        [&] { renderer->get_sharedMaterials(); },
        [&] { renderer->get_bounds(); },
        [&] { renderer->get_localToWorldMatrix(); },
        [&] { managedGo->get_renderer(); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        // The index in the failure message is the position in the list above and identifies the
        // call that did not raise.
        System::Exception* ex = managed::CatchManaged(calls[i]);
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr) << i;
    }
    // The managed MeshFilter exists as a script type for component lookups.
    EXPECT_NE(managed::ClassOf<MorvaEngine::MeshFilter>(), nullptr);
}

}  // namespace RendererApiSuite
