#include "Runtime/Meshes/LineRenderer.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"

void RegisterRendererClasses() {
    static bool s_Registered = false;
    if (s_Registered) return;
    s_Registered = true;
    RegisterRendererBaseClass();
    AddClassLifecycleCallbacks(SkinnedMeshRenderer::kClassID, &SkinnedMeshRenderer::RegisterClass,
                               &SkinnedMeshRenderer::InitializeClass, nullptr, &SkinnedMeshRenderer::CleanupClass);
    AddClassLifecycleCallbacks(MeshRenderer::kClassID, &MeshRenderer::RegisterClass, &MeshRenderer::InitializeClass,
                               nullptr, nullptr);
    AddClassLifecycleCallbacks(MeshFilter::kClassID, &MeshFilter::RegisterClass, &MeshFilter::InitializeClass, nullptr,
                               &MeshFilter::CleanupClass);
    RegisterLineRendererClass();
}
