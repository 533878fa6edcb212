// Meshes as scripts build them (channels, triangles across submeshes, stored bounds, readable
// checks), mesh filters' own and shared meshes, and the sprite renderer's sprite and tint.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Object.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/tests/ScriptingLog.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace MeshApiSuite {
using MMesh = MorvaEngine::Mesh;
using MorvaEngine::Color;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using scriptingtest::ScriptingLog;

// Callers with a braced list have to name T, since it cannot be deduced from the braces.
template <class T>
managed::Array<T>* ArrayOf(const std::vector<T>& values) {
    auto* array = managed::Array<T>::New(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) (*array)[static_cast<int32_t>(i)] = values[i];
    return array;
}
// A null array gives an empty vector, so a test that must tell null from empty has to look at the
// array itself.
template <class T>
std::vector<T> VectorOf(managed::Array<T>* array) {
    std::vector<T> out;
    for (int32_t i = 0; array != nullptr && i < array->Length(); ++i) out.push_back((*array)[i]);
    return out;
}
// Turns points into plain floats, x, y, z in turn, so that vectors compare with ==. A bounds box
// goes through it as two points, centre then extents.
std::vector<float> Flat(const std::vector<Vector3>& v) {
    std::vector<float> out;
    for (const Vector3& p : v) out.insert(out.end(), {p.x, p.y, p.z});
    return out;
}

class MeshApiTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }
    void TearDown() override {
        // IDs are kept and not pointers, because a test may destroy an object itself; the lookup
        // then finds nothing and both branches are passed over.
        for (int32_t id : objects_) {
            Morva::Object* o = FindObjectFromInstanceID(id);
            // A game object goes through DestroyObjectImmediate, while a mesh or sprite stands
            // alone and is destroyed singly.
            if (auto* go = dynamic_object_cast<Morva::GameObject>(o))
                DestroyObjectImmediate(go, true);
            else if (o != nullptr)
                DestroySingleObject(o);
        }
    }
    MMesh* NewMesh() {
        MMesh* mesh = managed::New<MMesh>();
        objects_.push_back(GetInstanceIDFromScriptingWrapper(mesh));
        return mesh;
    }
    // Dereferences the wrapper's native pointer, so it may be used only while the native mesh is
    // alive.
    static Morva::Mesh& NativeOf(MMesh* mesh) {
        return *static_cast<Morva::Mesh*>(GetCachedPtrFromScriptingWrapper(mesh));
    }
    // A unit quad in the XY plane, two triangles facing -Z.
    MMesh* NewQuad() {
        MMesh* mesh = NewMesh();
        // Vertices go in before triangles, because an index past the current vertex count is
        // refused.
        mesh->set_vertices(ArrayOf<Vector3>({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
        mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2, 0, 2, 3}));
        return mesh;
    }
    Morva::GameObject& NewObject(const char* component) {
        // The nullptr ends the list of component names.
        Morva::GameObject* go = CreateGameObject("M", "Transform", component, nullptr);
        objects_.push_back(go->GetInstanceID());
        return *go;
    }
    std::vector<int32_t> objects_;
};

TEST_F(MeshApiTest, ConstructorBindsARunTimeMeshAndChannelsRoundTrip) {
    MMesh* mesh = NewMesh();
    Morva::Mesh& native = NativeOf(mesh);
    // A mesh made at run time gets a negative instance ID.
    EXPECT_LT(native.GetInstanceID(), 0);
    // The link must hold both ways: the wrapper leads to the native mesh, and the native mesh
    // leads back to the same wrapper.
    EXPECT_EQ(GetScriptingWrapper(&native), mesh);
    EXPECT_EQ(mesh->get_vertexCount(), 0);
    EXPECT_EQ(mesh->get_vertices()->Length(), 0);  // no positions: an empty array, no report

    const std::vector<Vector3> positions = {{0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}};
    // Positions come first here too. They fix the count of four that the UVs and colours below
    // have to match.
    mesh->set_vertices(ArrayOf(positions));
    mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2, 0, 2, 3}));
    mesh->set_uv(ArrayOf<Vector2>({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    mesh->set_colors(ArrayOf<Color>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}}));
    EXPECT_EQ(mesh->get_vertexCount(), 4);
    EXPECT_EQ(Flat(VectorOf(mesh->get_vertices())), Flat(positions));
    EXPECT_EQ(VectorOf(mesh->get_triangles()), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(native.GetVertexData().HasChannel(kVertexChannelUV));
    EXPECT_TRUE(native.GetVertexData().HasChannel(kVertexChannelColor));

    // The stored box follows a new vertex count; a move of the same count needs RecalculateBounds.
    MorvaEngine::Bounds b = mesh->get_bounds();
    // The positions span 0 to 4 in x and 0 to 2 in y. The centre is (2, 1, 0), and the extents are
    // half the size, also (2, 1, 0).
    EXPECT_EQ(Flat({b.m_Center, b.m_Extents}), (std::vector<float>{2, 1, 0, 2, 1, 0}));
    // The rectangle doubles in size but still has four vertices, so the stored box keeps its old
    // values.
    mesh->set_vertices(ArrayOf<Vector3>({{0, 0, 0}, {0, 4, 0}, {8, 4, 0}, {8, 0, 0}}));
    b = mesh->get_bounds();
    EXPECT_EQ(Flat({b.m_Center, b.m_Extents}), (std::vector<float>{2, 1, 0, 2, 1, 0}));
    mesh->RecalculateBounds();
    b = mesh->get_bounds();
    // Recalculated from 8 by 4, centre and extents both become (4, 2, 0).
    EXPECT_EQ(Flat({b.m_Center, b.m_Extents}), (std::vector<float>{4, 2, 0, 4, 2, 0}));

    mesh->RecalculateNormals();
    // Must hold before the iterator below is made, since that reads the normals channel.
    ASSERT_TRUE(native.GetVertexData().HasChannel(kVertexChannelNormal));
    StrideIterator<Vector3f> normals = native.GetVertexData().MakeStrideIterator<Vector3f>(kVertexChannelNormal);
    for (int i = 0; i < 4; ++i) {
        // The quad lies in the XY plane, so each normal runs along z. The absolute value leaves
        // open which way it points.
        EXPECT_FLOAT_EQ(std::abs(normals[i].z), 1.0f) << i;
        EXPECT_FLOAT_EQ(normals[i].x, 0.0f) << i;
    }

    // A null array removes a channel.
    mesh->set_normals(nullptr);
    mesh->set_uv(nullptr);
    // The colours were set through set_colors; clearing through set_colors32 removes the same
    // channel.
    mesh->set_colors32(nullptr);
    EXPECT_FALSE(native.GetVertexData().HasChannel(kVertexChannelNormal));
    EXPECT_FALSE(native.GetVertexData().HasChannel(kVertexChannelUV));
    EXPECT_FALSE(native.GetVertexData().HasChannel(kVertexChannelColor));

    // Clear() keeps the layout; everything else goes.
    mesh->Clear();
    EXPECT_EQ(mesh->get_vertexCount(), 0);
    // The triangles have to go with the vertices, as their indices would point at nothing.
    EXPECT_EQ(mesh->get_triangles()->Length(), 0);
    EXPECT_EQ(mesh->get_vertices()->Length(), 0);
}

TEST_F(MeshApiTest, EngineChecksRefuseBadDataAndLeaveTheMesh) {
    MMesh* mesh = NewQuad();
    Morva::Mesh& native = NativeOf(mesh);
    {
        // Each block has its own log, so a count covers just the calls inside that block.
        ScriptingLog log;
        mesh->set_vertices(managed::Array<Vector3>::New(65536));
        EXPECT_EQ(log.Count("too large"), 1u);
    }
    // The oversized array is refused before anything is replaced, so the quad's four vertices are
    // still there.
    EXPECT_EQ(mesh->get_vertexCount(), 4);
    {
        ScriptingLog log;
        mesh->set_normals(ArrayOf<Vector3>({{0, 0, 1}, {0, 0, 1}}));  // neither 0 nor the vertex count
        mesh->set_triangles(ArrayOf<int32_t>({0, 1, 9}));             // an index past the vertices
        // One message for each refused call.
        EXPECT_EQ(log.messages.size(), 2u);
    }
    // Two normals for four vertices must not leave a partly filled channel behind.
    EXPECT_FALSE(native.GetVertexData().HasChannel(kVertexChannelNormal));
    EXPECT_EQ(VectorOf(mesh->get_triangles()), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));

    // Three submeshes read back in order; a list not a multiple of three is refused after the count
    // has dropped to one, which keeps the first submesh's indices.
    native.SetSubMeshCount(3);
    const uint32_t second[] = {1, 2, 3};
    const uint32_t third[] = {3, 2, 0};
    // The arguments are the indices, how many there are, and the submesh they go to.
    native.SetTriangles(second, 3, 1);
    native.SetTriangles(third, 3, 2);
    // Six indices of the first submesh, then three and three of the others, joined into one array
    // of twelve.
    EXPECT_EQ(VectorOf(mesh->get_triangles()), (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 1, 2, 3, 3, 2, 0}));
    {
        ScriptingLog log;
        // Four indices do not make whole triangles. Unlike the refusals above, this one leaves a
        // trace: the two added submeshes are gone afterwards.
        mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2, 3}));
        EXPECT_EQ(log.messages.size(), 1u);
    }
    EXPECT_EQ(native.GetSubMeshCount(), 1u);
    EXPECT_EQ(VectorOf(mesh->get_triangles()), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(MeshApiTest, UnreadableMeshReportsEachAccessAndStaysUnchanged) {
    MMesh* mesh = NewQuad();
    Morva::Mesh& native = NativeOf(mesh);
    // The name is set because the messages quote it.
    native.SetName("Rock");
    // Switched off only after the quad is built, since the same setters would be refused from here
    // on.
    native.SetIsReadable(false);
    ScriptingLog log;
    // Most rows pass null, which on a readable mesh would remove the channel; here even that is
    // refused. Refused reads return empty arrays, and both colour setters report the same word,
    // colors.
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { EXPECT_EQ(mesh->get_vertices()->Length(), 0); }, "Not allowed to access vertices on mesh 'Rock'"},
        {[&] { mesh->set_vertices(nullptr); }, "Not allowed to access vertices on mesh 'Rock'"},
        {[&] { mesh->set_normals(nullptr); }, "Not allowed to access normals on mesh 'Rock'"},
        {[&] { mesh->set_tangents(nullptr); }, "Not allowed to access tangents on mesh 'Rock'"},
        {[&] { mesh->set_uv(nullptr); }, "Not allowed to access uv on mesh 'Rock'"},
        {[&] { mesh->set_uv2(nullptr); }, "Not allowed to access uv2 on mesh 'Rock'"},
        {[&] { mesh->set_colors(nullptr); }, "Not allowed to access colors on mesh 'Rock'"},
        {[&] { mesh->set_colors32(nullptr); }, "Not allowed to access colors on mesh 'Rock'"},
        {[&] { EXPECT_EQ(mesh->get_triangles()->Length(), 0); }, "Not allowed to access triangles on mesh 'Rock'"},
        {[&] { mesh->set_triangles(nullptr); }, "Not allowed to access triangles on mesh 'Rock'"},
        {[&] { mesh->RecalculateBounds(); }, "Not allowed to call RecalculateBounds() on mesh 'Rock'"},
        {[&] { mesh->RecalculateNormals(); }, "Not allowed to call RecalculateNormals() on mesh 'Rock'"},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so that exactly one message can be demanded from each call.
        log.messages.clear();
        c.call();
        ASSERT_EQ(log.messages.size(), 1u) << c.message;
        EXPECT_EQ(log.messages[0], c.message);
    }
    log.messages.clear();
    mesh->MarkDynamic();
    // MarkDynamic is allowed on an unreadable mesh and reports nothing.
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(mesh->get_vertexCount(), 4);
    // Reading must be allowed again before the triangles can be compared; otherwise the getter
    // would return an empty array.
    native.SetIsReadable(true);
    EXPECT_EQ(VectorOf(mesh->get_triangles()), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(MeshApiTest, MeshFilterGivesItsOwnCopyOnceAndTheSharedMeshUncopied) {
    Morva::GameObject& go = NewObject("MeshFilter");
    auto* native = static_cast<Morva::MeshFilter*>(go.FindComponentOfClass(Morva::MeshFilter::kClassID));
    auto* filter = static_cast<MorvaEngine::MeshFilter*>(GetScriptingWrapper(native));
    EXPECT_EQ(filter->get_sharedMesh(), nullptr);
    // A filter without a mesh gets an empty one of its own.
    MMesh* empty = filter->get_mesh();
    ASSERT_NE(empty, nullptr);
    // The filter made this mesh, not NewMesh, so it has to be listed for clean-up by hand.
    objects_.push_back(GetInstanceIDFromScriptingWrapper(empty));
    EXPECT_EQ(empty->get_vertexCount(), 0);
    // The new mesh is stored in the filter as well, so the shared mesh is no longer null.
    EXPECT_EQ(filter->get_sharedMesh(), empty);

    MMesh* quad = NewQuad();
    filter->set_mesh(quad);
    EXPECT_EQ(filter->get_sharedMesh(), quad);
    EXPECT_EQ(filter->get_sharedMesh(), quad);  // reading it never copies

    // The quad was assigned from outside and is not the filter's own, so this read makes a copy
    // and puts it in the quad's place.
    MMesh* own = filter->get_mesh();
    ASSERT_NE(own, nullptr);
    objects_.push_back(GetInstanceIDFromScriptingWrapper(own));
    EXPECT_NE(own, quad);
    // A second read finds that the filter already owns its mesh and returns the same one, so
    // reading in a loop does not pile up copies.
    EXPECT_EQ(filter->get_mesh(), own);
    EXPECT_EQ(filter->get_sharedMesh(), own);
    // The copy carries the quad's data, although it is a different object.
    EXPECT_EQ(VectorOf(own->get_triangles()), VectorOf(quad->get_triangles()));

    filter->set_mesh(nullptr);
    EXPECT_EQ(filter->get_sharedMesh(), nullptr);
    // Puts a live mesh back first, so that the later assignment of the destroyed one has a
    // reference to clear.
    filter->set_mesh(quad);
    DestroySingleObject(&NativeOf(quad));
    filter->set_mesh(quad);  // a destroyed mesh clears the reference
    // Read from the native filter: the stored ID must be 0 and not the ID of the destroyed mesh.
    EXPECT_EQ(native->GetSharedMeshReference().GetInstanceID(), 0);
}

TEST_F(MeshApiTest, SpriteRendererSpriteAndColour) {
    Morva::GameObject& go = NewObject("SpriteRenderer");
    auto* native = static_cast<Morva::SpriteRenderer*>(go.FindComponentOfClass(Morva::SpriteRenderer::kClassID));
    auto* renderer = static_cast<MorvaEngine::SpriteRenderer*>(GetScriptingWrapper(native));
    // The wrapper must be of exactly this managed class, which is also what makes the cast above
    // valid.
    EXPECT_EQ(renderer->GetClass(), managed::ClassOf<MorvaEngine::SpriteRenderer>());

    const Color white = renderer->get_color();
    // White is the starting tint, with full alpha.
    EXPECT_EQ((std::vector<float>{white.r, white.g, white.b, white.a}), (std::vector<float>{1, 1, 1, 1}));
    renderer->set_color(Color{0.25f, 0.5f, 0.75f, 0.5f});
    const Color c = renderer->get_color();
    EXPECT_EQ((std::vector<float>{c.r, c.g, c.b, c.a}), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.5f}));
    EXPECT_EQ(native->GetColor().b, 0.75f);

    Morva::Sprite* sprite = CreateObject<Morva::Sprite>();
    objects_.push_back(sprite->GetInstanceID());
    renderer->set_sprite(static_cast<MorvaEngine::Sprite*>(GetScriptingWrapper(sprite)));
    // The native renderer refers to its sprite by instance ID, so IDs are compared here; 0 below
    // means no sprite.
    EXPECT_EQ(native->GetSprite().GetInstanceID(), sprite->GetInstanceID());
    renderer->set_sprite(nullptr);
    EXPECT_EQ(native->GetSprite().GetInstanceID(), 0);
}

TEST_F(MeshApiTest, NullAndDestroyedReceiversRaise) {
    MMesh* mesh = NewQuad();
    Morva::GameObject& filterGo = NewObject("MeshFilter");
    Morva::GameObject& spriteGo = NewObject("SpriteRenderer");
    auto* filter = static_cast<MorvaEngine::MeshFilter*>(
        GetScriptingWrapper(filterGo.FindComponentOfClass(Morva::MeshFilter::kClassID)));
    auto* sprite = static_cast<MorvaEngine::SpriteRenderer*>(
        GetScriptingWrapper(spriteGo.FindComponentOfClass(Morva::SpriteRenderer::kClassID)));
    // From here on the three wrappers have no native object. The references filterGo and spriteGo
    // are dead after the next two lines and may not be used again, while the IDs left in objects_
    // do no harm in TearDown.
    DestroySingleObject(&NativeOf(mesh));
    DestroyObjectImmediate(&filterGo, true);
    DestroyObjectImmediate(&spriteGo, true);
    // Optimize does nothing at all, not even look at its receiver.
    EXPECT_EQ(managed::CatchManaged([&] { mesh->Optimize(); }), nullptr);
    // Several setters get null, which is a valid argument on a live object, so the exception can
    // come only from the receiver.
    const std::vector<std::function<void()>> calls = {
        [&] { mesh->get_vertices(); },
        [&] { mesh->set_vertices(nullptr); },
        [&] { mesh->get_triangles(); },
        [&] { mesh->set_colors(nullptr); },
        [&] { mesh->get_vertexCount(); },
        [&] { mesh->get_bounds(); },
        [&] { mesh->Clear(); },
        [&] { mesh->MarkDynamic(); },
        [&] { mesh->RecalculateNormals(); },
        [&] { filter->get_mesh(); },
        [&] { filter->set_mesh(nullptr); },
        [&] { filter->get_sharedMesh(); },
        [&] { sprite->set_sprite(nullptr); },
        [&] { sprite->get_color(); },
        [&] { sprite->set_color(Color{}); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        System::Exception* ex = managed::CatchManaged(calls[i]);
        // The index tells which call in the list failed, since the lambdas have no names to print.
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr) << i;
    }
}

}  // namespace MeshApiSuite
