#include "Runtime/Camera/IntermediateRenderer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

namespace {

enum IntermediatePoolIndex { kMeshIntermediatePool = 0, kSortedMeshIntermediatePool = 1, kSpriteIntermediatePool = 2 };

MemoryPool* gIntermediatePools[3] = {};

// Blocks big enough for the largest renderer kind that draws from each pool.
const int kIntermediatePoolBlockSizes[3] = {
    int(std::max<size_t>(288, sizeof(MeshIntermediateRenderer))),
    int(std::max<size_t>(288, sizeof(MeshIntermediateRendererWithDistanceSortingOrder))),
    296,
};
const char* const kIntermediatePoolNames[3] = {
    "MeshIntermediateRenderer", "MeshIntermediateRendererWithDistanceSortingOrder", "SpriteIntermediateRenderer"};

MemoryPool& IntermediatePool(int index) {
    if (gIntermediatePools[index] == nullptr)
        gIntermediatePools[index] = new MemoryPool(false, kIntermediatePoolNames[index],
                                                   kIntermediatePoolBlockSizes[index], 65536, MemoryLabel::PoolAlloc);
    return *gIntermediatePools[index];
}

void* AllocateIntermediateBlock(int index, size_t size) {
    void* block = IntermediatePool(index).Allocate(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

// --- IntermediateRenderer ------------------------------------------------------------------------

IntermediateRenderer::IntermediateRenderer() : BaseRenderer(kRendererIntermediate) {}

IntermediateRenderer::~IntermediateRenderer() { GetListenerNode().Unlink(); }

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Morva::Material> material,
                                      int layer, bool castShadows, bool receiveShadows) {
    m_MaterialID = material.GetInstanceID();
    m_Layer = layer < 32 && layer >= 0 ? layer : 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    m_TransformInfo.worldMatrix = matrix;
    float scale = 1.0f;
    m_TransformInfo.transformType = ComputeMatrixScaleType(matrix, scale, 1e-5f);
    m_TransformInfo.invScale = scale != 0.0f ? 1.0f / scale : 1.0f;
    m_TransformInfo.localAABB = localBounds;
    m_TransformInfo.worldAABB = TransformAABB(localBounds, matrix);
    RendererBecameVisible();
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

// --- MeshIntermediateRenderer --------------------------------------------------------------------

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Morva::Mesh* mesh, const AABB& localBounds,
                                          PPtr<Morva::Material> material, int layer, bool castShadows,
                                          bool receiveShadows, int subMeshIndex) {
    m_Mesh = mesh;
    if (mesh != nullptr) {
        GetListenerNode().Unlink();
        mesh->AddListener(*this);
        if (subMeshIndex < 0 || subMeshIndex >= int(mesh->GetSubMeshCount())) subMeshIndex = 0;
    }
    m_SubMeshIndex = subMeshIndex;
    IntermediateRenderer::Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
}

void MeshIntermediateRenderer::Render(int, const ChannelAssigns& channels) {
    if (m_Mesh == nullptr) return;
    if (m_CustomProperties != nullptr && IsGfxDevice()) GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    DrawMeshSubMesh(channels, *m_Mesh, m_SubMeshIndex);
}

void* MeshIntermediateRenderer::operator new(size_t size) {
    return AllocateIntermediateBlock(kMeshIntermediatePool, size);
}
void MeshIntermediateRenderer::operator delete(void* block) {
    if (block != nullptr) IntermediatePool(kMeshIntermediatePool).Deallocate(block);
}

MeshIntermediateRendererWithDistanceSortingOrder::MeshIntermediateRendererWithDistanceSortingOrder() = default;

MeshIntermediateRendererWithDistanceSortingOrder::~MeshIntermediateRendererWithDistanceSortingOrder() {
    if (m_CustomProperties == m_OwnProperties) m_CustomProperties = nullptr;
    delete m_OwnProperties;
}

void MeshIntermediateRendererWithDistanceSortingOrder::CopyPropertyBlock(const MaterialPropertyBlock& block) {
    if (m_OwnProperties == nullptr) m_OwnProperties = new MaterialPropertyBlock();
    m_OwnProperties->CopyFrom(block);
    m_CustomProperties = m_OwnProperties;
    ComputePropertyBlockHash();
}

void* MeshIntermediateRendererWithDistanceSortingOrder::operator new(size_t size) {
    return AllocateIntermediateBlock(kSortedMeshIntermediatePool, size);
}
void MeshIntermediateRendererWithDistanceSortingOrder::operator delete(void* block) {
    if (block != nullptr) IntermediatePool(kSortedMeshIntermediatePool).Deallocate(block);
}

// --- IntermediateRenderers -----------------------------------------------------------------------

void IntermediateRenderers::Add(IntermediateRenderer* renderer, int layer) {
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    node.occlusionIndex = -1;
    m_Nodes.push_back(node);
    m_Bounds.push_back(renderer->GetWorldAABB());
}

void IntermediateRenderers::Clear(size_t from) {
    for (size_t i = from; i < m_Nodes.size(); ++i) {
        // Only intermediate renderers are ever added here.
        delete static_cast<IntermediateRenderer*>(m_Nodes[i].renderer);
        m_Nodes[i].renderer = nullptr;
    }
    if (from < m_Nodes.size()) {
        m_Nodes.resize(from);
        m_Bounds.resize(from);
    }
}

void IntermediateRenderers::FillCullList(RendererCullList& list) const {
    list.nodes = m_Nodes.data();
    list.bounds = m_Bounds.data();
    list.count = int(m_Nodes.size());
}

// The lists are never destroyed: the player's cleanup may run from an exit handler, after the
// destructors of statics made later than its registration, and it still clears them then.
IntermediateRenderers& GetSceneIntermediateRenderers() {
    static IntermediateRenderers* s_SceneList = new IntermediateRenderers();
    return *s_SceneList;
}

namespace {
// By camera instance ID: the lists live outside the camera component, which knows nothing of them.
std::map<int32_t, std::unique_ptr<IntermediateRenderers>>& CameraIntermediateLists() {
    static auto* s_Lists = new std::map<int32_t, std::unique_ptr<IntermediateRenderers>>();
    return *s_Lists;
}
}  // namespace

IntermediateRenderers& GetCameraIntermediateRenderers(const Morva::Camera& camera) {
    std::unique_ptr<IntermediateRenderers>& list = CameraIntermediateLists()[camera.GetInstanceID()];
    if (list == nullptr) list = std::make_unique<IntermediateRenderers>();
    return *list;
}

void ClearCameraIntermediateRenderers(const Morva::Camera& camera) {
    auto& lists = CameraIntermediateLists();
    auto it = lists.find(camera.GetInstanceID());
    if (it != lists.end()) lists.erase(it);
}

void ClearIntermediateRenderersOfDestroyedCameras() {
    auto& lists = CameraIntermediateLists();
    for (auto it = lists.begin(); it != lists.end();) {
        if (dynamic_object_cast<Morva::Camera>(FindObjectFromInstanceID(it->first)) == nullptr)
            it = lists.erase(it);
        else
            ++it;
    }
}

// --- Creation ------------------------------------------------------------------------------------

namespace {
IntermediateRenderers& IntermediateTargetList(IntermediateRenderers* cameraList) {
    return cameraList != nullptr ? *cameraList : GetSceneIntermediateRenderers();
}
}  // namespace

IntermediateRenderer* CreateMeshIntermediateRenderer(const Matrix4x4f& matrix, Morva::Mesh* mesh,
                                                     const AABB& localBounds, PPtr<Morva::Material> material, int layer,
                                                     bool castShadows, bool receiveShadows, int subMeshIndex,
                                                     IntermediateRenderers* cameraList) {
    MeshIntermediateRenderer* renderer = new MeshIntermediateRenderer();
    renderer->Initialize(matrix, mesh, localBounds, material, layer, castShadows, receiveShadows, subMeshIndex);
    IntermediateTargetList(cameraList).Add(renderer, renderer->GetLayer());
    return renderer;
}

IntermediateRenderer* CreateMeshIntermediateRendererForMesh(const Matrix4x4f& matrix, Morva::Mesh* mesh,
                                                            PPtr<Morva::Material> material, int layer, bool castShadows,
                                                            bool receiveShadows, int subMeshIndex,
                                                            IntermediateRenderers* cameraList) {
    const AABB bounds = mesh != nullptr ? mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return CreateMeshIntermediateRenderer(matrix, mesh, bounds, material, layer, castShadows, receiveShadows,
                                          subMeshIndex, cameraList);
}

IntermediateRenderer* CreateMeshIntermediateRendererWithSortingOrder(const Matrix4x4f& matrix, Morva::Mesh* mesh,
                                                                     uint16_t sortingOrder, const AABB& localBounds,
                                                                     PPtr<Morva::Material> material, int layer,
                                                                     bool castShadows, bool receiveShadows,
                                                                     int subMeshIndex,
                                                                     IntermediateRenderers* cameraList) {
    MeshIntermediateRendererWithDistanceSortingOrder* renderer = new MeshIntermediateRendererWithDistanceSortingOrder();
    renderer->Initialize(matrix, mesh, localBounds, material, layer, castShadows, receiveShadows, subMeshIndex);
    renderer->SetSortingOrder(sortingOrder);
    IntermediateTargetList(cameraList).Add(renderer, renderer->GetLayer());
    return renderer;
}

void InitializeIntermediateRendererPools() {
    for (int i = 0; i < 3; ++i) IntermediatePool(i);
}

void CleanupIntermediateRendererPools() {
    GetSceneIntermediateRenderers().Clear(0);
    CameraIntermediateLists().clear();
    for (MemoryPool*& pool : gIntermediatePools) {
        delete pool;
        pool = nullptr;
    }
}

MemoryPool* GetIntermediateRendererPool(int index) {
    return index >= 0 && index < 3 ? gIntermediatePools[index] : nullptr;
}
