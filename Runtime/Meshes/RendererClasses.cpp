/*
 * Registers the renderer classes and their lifecycle callbacks, base class first, with a static
 * flag that makes repeated calls return at once.
 */
#include "Runtime/Meshes/LineRenderer.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/RendererAnimationBindings.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"

void RegisterRendererClasses() {
    static bool s_Registered = false;
    if (s_Registered) return;
    s_Registered = true;
    RegisterRendererBaseClass();
    // The third callback is the post-initialise step, where the blend-shape binding gets
    // registered; the classes below pass null because they have no bindings of their own to add
    // here.
    AddClassLifecycleCallbacks(Morva::SkinnedMeshRenderer::kClassID, &Morva::SkinnedMeshRenderer::RegisterClass,
                               &Morva::SkinnedMeshRenderer::InitializeClass,
                               &RegisterSkinnedMeshRendererAnimationBindings,
                               &Morva::SkinnedMeshRenderer::CleanupClass);
    AddClassLifecycleCallbacks(Morva::MeshRenderer::kClassID, &Morva::MeshRenderer::RegisterClass,
                               &Morva::MeshRenderer::InitializeClass, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::MeshFilter::kClassID, &Morva::MeshFilter::RegisterClass,
                               &Morva::MeshFilter::InitializeClass, nullptr, &Morva::MeshFilter::CleanupClass);
    RegisterLineRendererClass();
}
