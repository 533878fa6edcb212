#pragma once
// LiroTools: the toolkit's static utilities. The scene-graph half creates children and widgets under
// a parent with clean transforms and its layer, finds components up the hierarchy, switches objects on
// and off so widgets find their panels, renumbers depths, builds a UI root with camera and panel,
// destroys and messages objects. The other half plays UI sounds at the preferred volume, fits widget
// colliders, finds the camera that draws a layer and its view's sides, saves and loads small files in
// the persistent folder and reaches the clipboard. The generic members are in LiroToolsGenerics.h.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
}
namespace MorvaEngine {
class AudioClip;
class AudioSource;
class Behaviour;
class BoxCollider;
class BoxCollider2D;
class Camera;
class Component;
class GameObject;
class Object;
class Transform;
}  // namespace MorvaEngine
class UIAtlas;
class UIPanel;
class UISprite;
class UIWidget;

class LiroTools : public System::Object {
    MORVA_CLASS("", LiroTools, System::Object)
  public:
    using GameObject = MorvaEngine::GameObject;
    using Transform = MorvaEngine::Transform;
    using Camera = MorvaEngine::Camera;
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;
    using Color = MorvaEngine::Color;

    // Activation.
    static bool GetActive(GameObject* go);
    static bool GetActive(MorvaEngine::Behaviour* mb);
    static bool IsActive(MorvaEngine::Behaviour* mb) { return GetActive(mb); }
    static void SetActive(GameObject* go, bool state) { SetActive(go, state, true); }
    // On: activates (bringing back children switched off one by one in compatibility mode), then lets
    // every widget of the subtree find its panel.
    static void SetActive(GameObject* go, bool state, bool compatibilityMode);
    static void Activate(Transform* t) { Activate(t, false); }
    static void Activate(Transform* t, bool compatibilityMode);
    static void Deactivate(Transform* t);
    static void SetActiveSelf(GameObject* go, bool state);
    static void SetActiveChildren(GameObject* go, bool state);
    static void CallCreatePanel(Transform* t);

    // Creation and lookup.
    static GameObject* AddChild(GameObject* parent) { return AddChild(parent, false); }
    // `undo` has no effect at run time.
    static GameObject* AddChild(GameObject* parent, bool undo);
    static GameObject* AddChild(GameObject* parent, GameObject* prefab);
    // A sprite child taken from the atlas by name: sliced when the sprite has a border, else simple.
    static UISprite* AddSprite(GameObject* go, UIAtlas* atlas, System::String* spriteName);
    static GameObject* GetRoot(GameObject* go);
    static bool IsChild(Transform* parent, Transform* child);
    static System::String* GetHierarchy(GameObject* obj);
    // The class name without "UI" or "MorvaEngine." in front; "Null" for null.
    static System::String* GetTypeName(System::Object* obj);
    static System::String* GetTypeName(managed::Class* klass);
    static System::String* GetFuncName(System::Object* obj, System::String* method);

    // Layers.
    static void SetLayer(GameObject* go, int32_t layer);
    static void SetChildLayer(Transform* t, int32_t layer);

    // Depth.
    static int32_t CalculateRaycastDepth(GameObject* go);
    static int32_t CalculateNextDepth(GameObject* go) { return CalculateNextDepth(go, false); }
    static int32_t CalculateNextDepth(GameObject* go, bool ignoreChildrenWithColliders);
    // 0 nothing done, 1 panels adjusted, 2 widgets adjusted.
    static int32_t AdjustDepth(GameObject* go, int32_t adjustment);
    static void BringForward(GameObject* go);
    static void PushBack(GameObject* go);
    static void NormalizeDepths();
    static void NormalizeWidgetDepths();
    static void NormalizeWidgetDepths(GameObject* go);
    static void NormalizeWidgetDepths(managed::Array<UIWidget*>* list);
    static void NormalizePanelDepths();

    // UI creation, destruction and messages.
    static UIPanel* CreateUI(bool advanced3D) { return CreateUI(nullptr, advanced3D, -1); }
    static UIPanel* CreateUI(bool advanced3D, int32_t layer) { return CreateUI(nullptr, advanced3D, layer); }
    static UIPanel* CreateUI(Transform* trans, bool advanced3D, int32_t layer);
    // While playing a game object leaves its parent at once, then goes at the end of the frame.
    static void Destroy(MorvaEngine::Object* obj);
    static void DestroyImmediate(MorvaEngine::Object* obj);
    static void Broadcast(System::String* funcName);
    static void Broadcast(System::String* funcName, System::Object* param);
    // Calls the parameterless registered method of that name on the component, when its class has one.
    static void ExecuteMethod(MorvaEngine::Component* component, System::String* funcName);
    static void ImmediatelyCreateDrawCalls(GameObject* root);
    static void MarkParentAsChanged(GameObject* go);
    static void MakePixelPerfect(Transform* t);
    static Vector3 Round(Vector3 v);
    static void SetDirty(MorvaEngine::Object*) {}
    static void RegisterUndo(MorvaEngine::Object*, System::String*) {}

    // Sound.
    static float get_soundVolume();
    static void set_soundVolume(float value);
    static MorvaEngine::AudioSource* PlaySound(MorvaEngine::AudioClip* clip) { return PlaySound(clip, 1.0f, 1.0f); }
    static MorvaEngine::AudioSource* PlaySound(MorvaEngine::AudioClip* clip, float volume) {
        return PlaySound(clip, volume, 1.0f);
    }
    static MorvaEngine::AudioSource* PlaySound(MorvaEngine::AudioClip* clip, float volume, float pitch);
    // min..max, both included.
    static int32_t RandomRange(int32_t min, int32_t max);

    // Cameras and screen.
    static Camera* FindCameraForLayer(int32_t layer);
    static Vector2 get_screenSize();
    // The view's left, top, right and bottom edge centres at depth (default: midway between the clip
    // planes), in the shared array.
    static managed::Array<Vector3>* GetSides(Camera* cam);
    static managed::Array<Vector3>* GetSides(Camera* cam, float depth);
    static managed::Array<Vector3>* GetSides(Camera* cam, Transform* relativeTo);
    static managed::Array<Vector3>* GetSides(Camera* cam, float depth, Transform* relativeTo);
    // The view's corners (bottom-left, top-left, top-right, bottom-right), in the same shared array.
    static managed::Array<Vector3>* GetWorldCorners(Camera* cam);
    static managed::Array<Vector3>* GetWorldCorners(Camera* cam, float depth);
    static managed::Array<Vector3>* GetWorldCorners(Camera* cam, Transform* relativeTo);
    static managed::Array<Vector3>* GetWorldCorners(Camera* cam, float depth, Transform* relativeTo);

    // Colliders.
    static void AddWidgetCollider(GameObject* go) { AddWidgetCollider(go, false); }
    static void AddWidgetCollider(GameObject* go, bool considerInactive);
    static void UpdateWidgetCollider(GameObject* go) { UpdateWidgetCollider(go, false); }
    static void UpdateWidgetCollider(GameObject* go, bool considerInactive);
    static void UpdateWidgetCollider(MorvaEngine::BoxCollider* box, bool considerInactive);
    static void UpdateWidgetCollider(MorvaEngine::BoxCollider2D* box, bool considerInactive);

    // Files, clipboard and colour texts.
    static bool get_fileAccess();
    // In the persistent data folder; absolute names and ".." segments are refused. A null array
    // deletes the file. The new content replaces the old one whole or not at all.
    static bool Save(System::String* fileName, managed::Array<uint8_t>* bytes);
    static managed::Array<uint8_t>* Load(System::String* fileName);
    static System::String* get_clipboard();
    static void set_clipboard(System::String* value);
    static System::String* EncodeColor(Color c);
    // Six hex digits from offset (the text layout's colour codes).
    static Color ParseColor(System::String* text, int32_t offset);
    // The text without its inline codes.
    static System::String* StripSymbols(System::String* text);
    static Color ApplyPMA(Color c);

    // Generic members (defined in LiroToolsGenerics.h).
    template <class T>
    static T* AddChild(GameObject* parent);
    template <class T>
    static T* AddChild(GameObject* parent, bool undo);
    template <class T>
    static T* AddWidget(GameObject* go);
    template <class T>
    static T* AddWidget(GameObject* go, int32_t depth);
    template <class T>
    static T* AddMissingComponent(GameObject* go);
    // The object's T or its nearest ancestor's, whether active or not.
    template <class T>
    static T* FindInParents(GameObject* go);
    // The transform's T or its nearest ancestor's, among objects active in the hierarchy.
    template <class T>
    static T* FindInParents(Transform* trans);
    template <class T>
    static managed::Array<T*>* FindActive();
    template <class T>
    static System::String* GetTypeName();
    template <class T>
    static void Execute(GameObject* go, System::String* funcName);
    template <class T>
    static void ExecuteAll(GameObject* root, System::String* funcName);

    // The shared result array of GetSides and GetWorldCorners.
    static managed::Array<Vector3>* SharedSides();
};

// Tests only: the preferred volume is read again from the preferences, and the kept listener is forgotten.
void ResetLiroToolsSoundForTests();
