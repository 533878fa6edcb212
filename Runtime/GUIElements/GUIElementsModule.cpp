/*
 * Registers the GUI element classes with their start-up and clean-up callbacks, then connects the
 * GUI layer to the cameras.
 */
#include "Runtime/GUIElements/GUIElementsModule.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/GUIElements/GUIClipDrawing.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "Runtime/GUIElements/GUILayerCamera.h"
#include "Runtime/GUIElements/GUIText.h"
#include "Runtime/GUIElements/GUITexture.h"

namespace {
// The clip materials belong to no class in this table, so their IDs are dropped together with
// GUITexture's clean-up.
void CleanupGUITextureClass() {
    GUITexture::CleanupClass();
    ResetGUIClipMaterials();
}
}  // namespace

void RegisterGUIElementClasses() {
    AddClassLifecycleCallbacks(GUIElement::kClassID, &GUIElement::RegisterClass, nullptr, nullptr, nullptr);
    // GUILayer's callbacks create and delete the element registry, which GUIElement itself relies
    // on.
    AddClassLifecycleCallbacks(GUILayer::kClassID, &GUILayer::RegisterClass, &GUILayer::InitializeClass, nullptr,
                               &GUILayer::CleanupClass);
    AddClassLifecycleCallbacks(GUIText::kClassID, &GUIText::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(GUITexture::kClassID, &GUITexture::RegisterClass, nullptr, nullptr,
                               &CleanupGUITextureClass);
    InstallGUILayerCameraHooks();
}
