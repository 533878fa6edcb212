/*
 * Builds what the mesh suites share: a started object model with the mesh classes registered, a
 * null graphics device, ready-made meshes and a component that logs the mesh messages it receives.
 * NewMesh starts the engine before it creates anything and NewQuadMesh builds on NewMesh, so a
 * test that begins with either needs no setup of its own. Messages arrive in HandleMeshMessage,
 * which appends to the one list UserEvents returns; that list outlives each test, so a test clears
 * it before the step it checks.
 */
#include "Runtime/Meshes/tests/MeshTestSupport.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Textures/Texture.h"
#include "testsupport/PlayerSetup.h"

namespace meshtest {

std::vector<std::string>& UserEvents() {
    static std::vector<std::string> events;
    return events;
}

void MeshUserComponent::RegisterClass() {
    AddClassToRegistry(kClassID, Morva::Component::kClassID, kClassName, sizeof(MeshUserComponent),
                       &ProduceObject<MeshUserComponent>, false);
}

namespace {
void HandleMeshMessage(Morva::Object* receiver, int messageIndex, MessageData& data) {
    MeshUserComponent* user = static_cast<MeshUserComponent*>(receiver);
    const std::string name = Morva::GameObject::GetMessageHandlers().GetMessageName(messageIndex);
    // The entry is stored before the callback runs, so a callback that unlinks its own component
    // still leaves a trace. The suffix makes an exact comparison in a test fail when the message
    // carries an argument of another type.
    UserEvents().push_back(user->label + ":" + name + (data.type == 43 ? "" : "(no mesh)"));
    if (user->onMessage) user->onMessage(*user, name);
}
void InitializeMeshUserComponent() {
    for (MessageIdentifier* message : {&kDidModifyMesh, &kDidModifyBounds, &kDidDeleteMesh})
        Morva::GameObject::RegisterMessageHandler(MeshUserComponent::kClassID, *message, &HandleMeshMessage, 0);
}
void RegisterMeshTestClasses() {
    // Sprites cut textures.
    RegisterTextureClasses();
    RegisterMeshClasses();
    RegisterRendererClasses();
    RegisterSpriteClasses();
    // Line renderers draw for the current camera.
    RegisterBehaviourClasses();
    RegisterCameraClasses();
    AddClassLifecycleCallbacks(MeshUserComponent::kClassID, &MeshUserComponent::RegisterClass,
                               &InitializeMeshUserComponent, nullptr, nullptr);
}
}  // namespace

void EnsureMeshTestEngine() {
    testsupport::StartPlayerObjectModel(&RegisterMeshTestClasses);
    InstallNullGfxDevice();
}

Morva::Mesh* NewMesh() {
    EnsureMeshTestEngine();
    return CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
}

Morva::Mesh* NewQuadMesh() {
    Morva::Mesh* mesh = NewMesh();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    // Positions go in first: the channel setters check their count against the vertex count, and
    // SetTriangles refuses an index beyond it. Both triangles share the diagonal 0-2 and turn the
    // same way, toward +z like the normals.
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetUV(0, uvs, 4);
    mesh->SetTriangles(triangles, 6, 0);
    return mesh;
}

}  // namespace meshtest
