/*
 * Static helpers for a UI toolkit: they switch object trees on and off, create children and whole
 * UI roots, order drawing depths, play sounds, find camera edges, fit colliders and store files.
 * Depth changes take two steps: AdjustDepth shifts the values and reports whether it touched
 * panels or widgets, and the matching normalize method then sorts and renumbers them. The camera
 * edge calls all run through ViewPoints into one shared array, so a result has to be used or
 * copied before the next such call. Between calls the code keeps that array, the audio listener
 * last used and the sound volume, none of it behind a lock. The binding block at the end registers
 * the methods with the managed runtime.
 */
#include "ui-toolkit/core/util/LiroTools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/bindings/BehaviourNativeReads.h"
#include "scripting-api/bindings/CameraNativeReads.h"
#include "scripting-api/bindings/TransformNativeReads.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/gui/TextEditor.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIAnchor.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

using MorvaEngine::Mathf;

namespace {
using TVec3 = MorvaEngine::Vector3;

// One four-point buffer serves both GetSides and GetWorldCorners, which saves an allocation per
// call but means that each call overwrites the result of the one before.
managed::StaticRoot<managed::Array<MorvaEngine::Vector3>> s_toolSides;
// The listener PlaySound used last. It can die or be switched off between calls, so PlaySound
// checks it again each time before relying on it.
managed::StaticRoot<MorvaEngine::AudioListener> s_listener;
// False until the volume has been read from the preferences or set by code; after that
// s_globalVolume is the value in force.
bool s_volumeLoaded = false;
float s_globalVolume = 1.0f;

bool IsPlaying() { return MorvaEngine::Application::get_isPlaying(); }

// Renumbers depths 0, 1, 2, ... in the sorted order, keeping ties.
template <class T>
void Renumber(managed::Array<T*>* list) {
    // The list must be sorted and must not be empty, because the first element is read without a
    // check; both callers return early on an empty list. Depths 5, 5, 7, 9 become 0, 0, 1, 2:
    // equal neighbours share a number and each change of depth takes the next one, so gaps close.
    int32_t start = list->Get()[0]->get_depth();
    int32_t counter = 0;
    for (T* item : *list) {
        int32_t depth = item->get_depth();
        if (depth == start) {
            item->set_depth(counter);
        } else {
            // The old depth is remembered, not the new one, because the items still to come carry
            // old depths and are compared with it.
            start = depth;
            item->set_depth(++counter);
        }
    }
}

// A file name below the persistent folder: relative, without "..", without NUL characters.
bool IsSafeRelativeName(System::String* fileName, std::string& utf8) {
    // Rejecting the empty name first also makes the look at utf8[0] below valid.
    if (fileName == nullptr || fileName->Length() == 0) return false;
    utf8 = fileName->ToUTF8();
    // The system calls take C strings and would stop at an embedded NUL, so the path opened would
    // differ from the name checked here.
    if (utf8.find('\0') != std::string::npos) return false;
    if (utf8[0] == '/' || utf8[0] == '\\') return false;
    size_t begin = 0;
    // Walks the name piece by piece, with both slash kinds as separators. "a/../b" splits into
    // "a", ".." and "b" and is refused, while "a..b" is a single piece and passes. The <= lets the
    // empty piece after a trailing slash be looked at too, which ends the loop.
    while (begin <= utf8.size()) {
        size_t end = utf8.find_first_of("/\\", begin);
        if (end == std::string::npos) end = utf8.size();
        if (utf8.compare(begin, end - begin, "..") == 0) return false;
        begin = end + 1;
    }
    return true;
}

// Joins without any check of its own; Save and Load pass the name through IsSafeRelativeName
// first.
std::string PersistentPath(const std::string& relative) {
    System::String* folder = MorvaEngine::Application::get_persistentDataPath();
    return (folder != nullptr ? folder->ToUTF8() : std::string()) + "/" + relative;
}

// write may take fewer bytes than asked, so the loop moves on by the amount taken until nothing is
// left. A call interrupted by a signal is repeated; any other error ends with false. A size of
// zero succeeds without a write.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Fills the shared array with four points of the camera's view at the given depth. The two tables
// describe the same four points, ortho as multiples of the half height and viewport as fractions
// from 0 to 1, so their rows must stay in the same order.
void ViewPoints(MorvaEngine::Camera* cam, float depth, MorvaEngine::Transform* relativeTo, const float (*ortho)[2],
                const float (*viewport)[2]) {
    managed::Array<TVec3>* out = LiroTools::SharedSides();
    if (cam->get_orthographic()) {
        float os = cam->get_orthographicSize();
        MorvaEngine::Rect rect = cam->get_rect();
        // The casts keep this from being an integer division. The camera's rectangle counts as
        // well: on a 1920 by 1080 screen a camera covering the left half has 1.778 * 0.5 = 0.889.
        float aspect = (static_cast<float>(MorvaEngine::Screen::get_width()) /
                        static_cast<float>(MorvaEngine::Screen::get_height())) *
                       (rect.get_width() / rect.get_height());
        MorvaEngine::Transform* t = cam->get_transform();
        MorvaEngine::Quaternion rot = t->get_rotation();
        TVec3 pos = t->get_position();
        // Scale, then rotate, then move: with size 1, aspect 2 and an unrotated camera at the
        // origin, the row {-1, 0} gives (-2, 0, depth). The scale of the camera's transform does
        // not enter.
        for (int32_t i = 0; i < 4; ++i)
            out->Get()[i] = rot * TVec3{ortho[i][0] * aspect * os, ortho[i][1] * os, depth} + pos;
    } else {
        // The four points in one conversion: the camera's rectangle, inverse, position and view read once.
        TVec3 points[4];
        for (int32_t i = 0; i < 4; ++i) points[i] = TVec3{viewport[i][0], viewport[i][1], depth};
        MorvaEngine::CameraViewportToWorldPoints(cam, points, out->Get(), 4);
    }
    // Converts in place from world space to the local space of relativeTo. Without a live
    // transform the points stay in world space.
    if (managed::IsAlive(relativeTo)) MorvaEngine::TransformInverseTransformPoints(relativeTo, out->Get(), 4);
}

// Row order is left, top, right, bottom for the sides, and bottom left, top left, top right,
// bottom right for the corners. Callers index the result by this order.
const float kSideOrtho[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
const float kSideViewport[4][2] = {{0, 0.5f}, {0.5f, 1}, {1, 0.5f}, {0.5f, 0}};
const float kCornerOrtho[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
const float kCornerViewport[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// Halfway between the clip planes: planes at 0.1 and 4 give 2.05, planes at -10 and 10 give 0.
float MidDepth(MorvaEngine::Camera* cam) {
    return Mathf::Lerp(cam->get_nearClipPlane(), cam->get_farClipPlane(), 0.5f);
}
}  // namespace

// Allocates the array on first use and hands out the same one from then on; the static root holds
// it between calls.
managed::Array<MorvaEngine::Vector3>* LiroTools::SharedSides() {
    if (s_toolSides.Get() == nullptr) s_toolSides = managed::Array<Vector3>::New(4);
    return s_toolSides.Get();
}

// --- Activation ---

bool LiroTools::GetActive(GameObject* go) { return managed::IsAlive(go) && go->get_activeInHierarchy(); }

bool LiroTools::GetActive(MorvaEngine::Behaviour* mb) { return MorvaEngine::BehaviourEnabledOnActiveObject(mb); }

// A dead or null object is ignored. When switching on, the panels are created after Activate, so
// the widgets are visited when the object's own flag is already set. Switching off needs no such
// pass.
void LiroTools::SetActive(GameObject* go, bool state, bool compatibilityMode) {
    if (!managed::IsAlive(go)) return;
    if (state) {
        Activate(go->get_transform(), compatibilityMode);
        CallCreatePanel(go->get_transform());
    } else {
        Deactivate(go->get_transform());
    }
}

// Sets the object's own flag. In compatibility mode it also looks at the children: if at least one
// has its own flag set, the children are left as they are; if all are off, each is activated in
// the same way, down the tree.
void LiroTools::Activate(Transform* t, bool compatibilityMode) {
    SetActiveSelf(t->get_gameObject(), true);
    if (!compatibilityMode) return;
    int32_t n = t->get_childCount();
    // All children are tested before the first is switched on. Testing and switching in one loop
    // would make the first activated child look like one that had been on already.
    for (int32_t i = 0; i < n; ++i)
        if (t->GetChild(i)->get_gameObject()->get_activeSelf()) return;
    for (int32_t i = 0; i < n; ++i) Activate(t->GetChild(i), true);
}

// Clears this one object's flag and leaves the children's own flags alone, so their state is kept
// for the next activation.
void LiroTools::Deactivate(Transform* t) { SetActiveSelf(t->get_gameObject(), false); }

void LiroTools::SetActiveSelf(GameObject* go, bool state) { go->SetActive(state); }

// Touches the direct children but not the flag of go itself, and unlike SetActive it does not run
// CallCreatePanel. go must be alive.
void LiroTools::SetActiveChildren(GameObject* go, bool state) {
    Transform* t = go->get_transform();
    for (int32_t i = 0, n = t->get_childCount(); i < n; ++i) {
        if (state)
            Activate(t->GetChild(i));
        else
            Deactivate(t->GetChild(i));
    }
}

// Visits a parent before its children. The walk goes by transforms and does not test active flags,
// so widgets on inactive objects get their call as well.
void LiroTools::CallCreatePanel(Transform* t) {
    if (UIWidget* w = t->get_gameObject()->GetComponent<UIWidget>()) w->CreatePanel();
    for (int32_t i = 0, n = t->get_childCount(); i < n; ++i) CallCreatePanel(t->GetChild(i));
}

// --- Creation and lookup ---

MorvaEngine::GameObject* LiroTools::AddChild(GameObject* parent, bool) {
    // The unnamed bool has no effect here. Without a live parent the new object is returned as
    // created, with no parent; CreateUI makes its root this way.
    auto* go = managed::New<GameObject>();
    if (managed::IsAlive(parent)) {
        Transform* t = go->get_transform();
        // Parent first, local values after: they are measured from the parent, so position,
        // rotation and scale have to be written once the new parent is in place.
        t->set_parent(parent->get_transform());
        t->set_localPosition(Vector3{0.0f, 0.0f, 0.0f});
        t->set_localRotation(MorvaEngine::Quaternion::get_identity());
        t->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
        go->set_layer(parent->get_layer());
    }
    return go;
}

MorvaEngine::GameObject* LiroTools::AddChild(GameObject* parent, GameObject* prefab) {
    auto* go = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(prefab));
    // The cast result may be null, so it is tested as well as the parent. Without a live parent
    // the copy keeps the placement and layer that Instantiate gave it.
    if (managed::IsAlive(go) && managed::IsAlive(parent)) {
        Transform* t = go->get_transform();
        t->set_parent(parent->get_transform());
        t->set_localPosition(Vector3{0.0f, 0.0f, 0.0f});
        t->set_localRotation(MorvaEngine::Quaternion::get_identity());
        t->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
        go->set_layer(parent->get_layer());
    }
    return go;
}

// The atlas entry is looked up first because it decides the type: a sprite found with a border
// becomes Sliced. No border, an unknown name or a dead atlas gives Simple.
UISprite* LiroTools::AddSprite(GameObject* go, UIAtlas* atlas, System::String* spriteName) {
    UISpriteData* sp = managed::IsAlive(atlas) ? atlas->GetSprite(spriteName) : nullptr;
    UISprite* sprite = AddWidget<UISprite>(go);
    sprite->set_type(sp == nullptr || !sp->get_hasBorder() ? UIBasicSprite::Type::Simple : UIBasicSprite::Type::Sliced);
    sprite->set_atlas(atlas);
    sprite->set_spriteName(spriteName);
    return sprite;
}

MorvaEngine::GameObject* LiroTools::GetRoot(GameObject* go) {
    Transform* t = go->get_transform();
    for (;;) {
        Transform* parent = t->get_parent();
        if (!managed::IsAlive(parent)) break;
        t = parent;
    }
    return t->get_gameObject();
}

// Walks up from child, beginning with child itself, so a transform counts as its own child.
// CreateUI depends on that when the panel sits on the very transform being tested.
bool LiroTools::IsChild(Transform* parent, Transform* child) {
    if (!managed::IsAlive(parent) || !managed::IsAlive(child)) return false;
    for (Transform* t = child; managed::IsAlive(t); t = t->get_parent())
        if (t == parent) return true;
    return false;
}

// Built from the object upwards, each ancestor's name being put in front: "Button" below "Window"
// below "Root" gives "Root\Window\Button". A dead object gives an empty string.
System::String* LiroTools::GetHierarchy(GameObject* obj) {
    if (!managed::IsAlive(obj)) return System::String::New("");
    std::string path = obj->get_name()->ToUTF8();
    for (Transform* t = obj->get_transform()->get_parent(); managed::IsAlive(t); t = t->get_parent())
        path = t->get_gameObject()->get_name()->ToUTF8() + "\\" + path;
    return System::String::New(path);
}

System::String* LiroTools::GetTypeName(System::Object* obj) {
    if (obj == nullptr) return System::String::New("Null");
    return GetTypeName(obj->GetClass());
}

// Removes one leading prefix from the full name: "UIPanel" without a namespace becomes "Panel",
// and "MorvaEngine.Camera" becomes "Camera", 12 being the length of "MorvaEngine.". The test is on
// the full name, so a namespace that begins with "UI" loses those two letters too.
System::String* LiroTools::GetTypeName(managed::Class* klass) {
    std::string name =
        klass->GetNamespace().empty() ? klass->GetName() : klass->GetNamespace() + "." + klass->GetName();
    if (name.rfind("UI", 0) == 0)
        name = name.substr(2);
    else if (name.rfind("MorvaEngine.", 0) == 0)
        name = name.substr(12);
    return System::String::New(name);
}

System::String* LiroTools::GetFuncName(System::Object* obj, System::String* method) {
    if (obj == nullptr) return System::String::New("<null>");
    managed::Class* klass = obj->GetClass();
    std::string type =
        klass->GetNamespace().empty() ? klass->GetName() : klass->GetNamespace() + "." + klass->GetName();
    size_t slash = type.rfind('/');
    // A nested type is cut down to its last part, so "Outer/Inner" with the method "OnClick"
    // yields "Inner/OnClick". A slash in first position is left alone, and a null or empty method
    // adds nothing.
    if (slash != std::string::npos && slash > 0) type = type.substr(slash + 1);
    if (method != nullptr && method->Length() > 0) type += "/" + method->ToUTF8();
    return System::String::New(type);
}

// --- Layers ---

void LiroTools::SetLayer(GameObject* go, int32_t layer) {
    // Sets go itself and then everything below it, whereas SetChildLayer leaves its starting
    // object unchanged.
    go->set_layer(layer);
    Transform* t = go->get_transform();
    for (int32_t i = 0, n = t->get_childCount(); i < n; ++i) SetLayer(t->GetChild(i)->get_gameObject(), layer);
}

void LiroTools::SetChildLayer(Transform* t, int32_t layer) {
    for (int32_t i = 0, n = t->get_childCount(); i < n; ++i) {
        Transform* child = t->GetChild(i);
        child->get_gameObject()->set_layer(layer);
        SetChildLayer(child, layer);
    }
}

// --- Depth ---

int32_t LiroTools::CalculateRaycastDepth(GameObject* go) {
    // A widget on the object itself decides alone, and the children are not asked.
    UIWidget* w = go->GetComponent<UIWidget>();
    if (w != nullptr) return w->get_raycastDepth();
    managed::Array<UIWidget*>* widgets = go->GetComponentsInChildren<UIWidget>();
    if (widgets->Length() == 0) return 0;
    // The lowest raycast depth among the enabled widgets wins. The starting value survives if
    // there are widgets but none is enabled, so that case returns INT32_MAX, while having no
    // widgets at all returned 0 above.
    int32_t depth = INT32_MAX;
    for (UIWidget* each : *widgets)
        if (each->get_enabled()) depth = std::min(depth, each->get_raycastDepth());
    return depth;
}

int32_t LiroTools::CalculateNextDepth(GameObject* go, bool ignoreChildrenWithColliders) {
    // Starting at -1 makes an object without widgets give 0. Depths 2 and 5 give 6, and a single
    // widget at -3 still gives 0.
    int32_t depth = -1;
    managed::Array<UIWidget*>* widgets = go->GetComponentsInChildren<UIWidget>();
    for (UIWidget* w : *widgets) {
        if (ignoreChildrenWithColliders) {
            GameObject* wgo = w->get_cachedGameObject();
            // The widget on go itself counts even when it has a collider; the others are skipped
            // if they carry a 3D or a 2D one.
            if (!(wgo == go) &&
                (managed::IsAlive(w->get_collider()) || managed::IsAlive(wgo->GetComponent<MorvaEngine::Collider2D>())))
                continue;
        }
        depth = std::max(depth, w->get_depth());
    }
    return depth + 1;
}

// The result tells the caller what was moved and so what to renumber: 0 for nothing, 1 for panels,
// 2 for widgets. A panel on the object takes precedence, and then its widgets' depths are not
// changed.
int32_t LiroTools::AdjustDepth(GameObject* go, int32_t adjustment) {
    if (!managed::IsAlive(go)) return 0;
    if (go->GetComponent<UIPanel>() != nullptr) {
        for (UIPanel* p : *go->GetComponentsInChildren<UIPanel>(true)) p->set_depth(p->get_depth() + adjustment);
        return 1;
    }
    UIPanel* panel = FindInParents<UIPanel>(go);
    if (panel == nullptr) return 0;
    for (UIWidget* w : *go->GetComponentsInChildren<UIWidget>(true)) {
        // Widgets drawn by another panel are left out, because a widget's depth counts within its
        // own panel.
        if (!(w->panel == panel)) continue;
        w->set_depth(w->get_depth() + adjustment);
    }
    return 2;
}

// The large step lifts the object past its neighbours, and the renumbering then packs the depths
// again. Panels at 0, 1 and 2 with the first one raised stand at 1000, 1 and 2; sorted by depth
// they end as 2, 0 and 1. This holds as long as the depths in use span less than 1000.
void LiroTools::BringForward(GameObject* go) {
    int32_t val = AdjustDepth(go, 1000);
    if (val == 1)
        NormalizePanelDepths();
    else if (val == 2)
        NormalizeWidgetDepths();
}

// The mirror of BringForward: the same steps with a negative shift, after which renumbering brings
// the lowest depth back to 0.
void LiroTools::PushBack(GameObject* go) {
    int32_t val = AdjustDepth(go, -1000);
    if (val == 1)
        NormalizePanelDepths();
    else if (val == 2)
        NormalizeWidgetDepths();
}

void LiroTools::NormalizeDepths() {
    NormalizeWidgetDepths();
    NormalizePanelDepths();
}

void LiroTools::NormalizeWidgetDepths() { NormalizeWidgetDepths(FindActive<UIWidget>()); }

void LiroTools::NormalizeWidgetDepths(GameObject* go) {
    NormalizeWidgetDepths(go->GetComponentsInChildren<UIWidget>());
}

// Sorts the caller's array in place, so its order changes along with the depths. A null or empty
// list is skipped, which Renumber needs.
void LiroTools::NormalizeWidgetDepths(managed::Array<UIWidget*>* list) {
    if (list == nullptr || list->Length() == 0) return;
    // std::sort wants a less-than test, so the three-way result is compared with 0; <= would break
    // the strict ordering it requires.
    std::sort(list->begin(), list->end(), [](UIWidget* a, UIWidget* b) { return UIWidget::FullCompareFunc(a, b) < 0; });
    Renumber(list);
}

// Unlike the widget version it has no form for a single subtree: the panels come from FindActive,
// so all that it returns are renumbered together.
void LiroTools::NormalizePanelDepths() {
    managed::Array<UIPanel*>* list = FindActive<UIPanel>();
    if (list == nullptr || list->Length() == 0) return;
    std::sort(list->begin(), list->end(), [](UIPanel* a, UIPanel* b) { return UIPanel::CompareFunc(a, b) < 0; });
    Renumber(list);
}

// --- UI creation, destruction and messages ---

UIPanel* LiroTools::CreateUI(Transform* trans, bool advanced3D, int32_t layer) {
    // A root above trans is preferred. Failing that, the first live root whose layer equals the
    // one asked for is reused.
    UIRoot* root = managed::IsAlive(trans) ? FindInParents<UIRoot>(trans->get_gameObject()) : nullptr;
    if (root == nullptr && UIRoot::get_list()->get_Count() > 0) {
        for (UIRoot* r : *UIRoot::get_list()) {
            if (managed::IsAlive(r) && r->get_gameObject()->get_layer() == layer) {
                root = r;
                break;
            }
        }
    }
    // A UI camera of the other kind (a 2D camera where a 3D UI is wanted, or the reverse): built afresh.
    if (root != nullptr) {
        UICamera* uiCam = root->get_gameObject()->GetComponentInChildren<UICamera>();
        // Orthographic means 2D, so equality with advanced3D is the mismatch: true and true is a
        // 2D camera where 3D is wanted. trans is dropped together with the root, so the object
        // stays where it is and the new UI is returned without it.
        if (uiCam != nullptr && managed::Ref<Camera>(uiCam->get_cachedCamera())->get_orthographic() == advanced3D) {
            trans = nullptr;
            root = nullptr;
        }
    }
    if (root == nullptr) {
        GameObject* go = AddChild(nullptr, false);
        root = go->AddComponent<UIRoot>();
        // The named layers are tried just when the caller passed -1; the second name is a fallback
        // for when the first does not exist.
        if (layer == -1) layer = MorvaEngine::LayerMask::NameToLayer(MORVA_LITERAL("UI"));
        if (layer == -1) layer = MorvaEngine::LayerMask::NameToLayer(MORVA_LITERAL("2D UI"));
        // With neither layer the engine refuses -1 and the root keeps layer 0.
        go->set_layer(layer);
        if (advanced3D) {
            go->set_name(MORVA_LITERAL("UI Root (3D)"));
            root->scalingStyle = UIRoot::Scaling::Constrained;
        } else {
            go->set_name(MORVA_LITERAL("UI Root"));
            root->scalingStyle = UIRoot::Scaling::Flexible;
        }
    }
    GameObject* rootGo = root->get_gameObject();
    UIPanel* panel = rootGo->GetComponentInChildren<UIPanel>();
    // A root that already has a panel somewhere below it is taken as complete and gets neither a
    // camera nor a panel.
    if (panel == nullptr) {
        int32_t mask = 1 << rootGo->get_layer();
        // With no other camera the new one ends at depth -1 + 1 = 0; with cameras at 0 and 3 it
        // gets 4 and so draws after them.
        float depth = -1.0f;
        bool clearColor = false;
        // This has to run before the UI camera is added, or that camera would be counted among the
        // existing ones.
        for (Camera* cam : *FindActive<Camera>()) {
            MorvaEngine::CameraClearFlags flags = cam->get_clearFlags();
            if (flags == MorvaEngine::CameraClearFlags::SolidColor || flags == MorvaEngine::CameraClearFlags::Skybox)
                clearColor = true;
            depth = std::max(depth, cam->get_depth());
            // Takes the UI layer away from the existing cameras, so they do not draw the UI a
            // second time. For layer 5 the mask is 32.
            cam->set_cullingMask(cam->get_cullingMask() & ~mask);
        }
        Camera* cam = AddChild<Camera>(rootGo, false);
        cam->get_gameObject()->AddComponent<UICamera>();
        // If another camera already fills the background, clearing depth alone keeps its picture
        // behind the UI. Otherwise this camera has to paint the background itself.
        cam->set_clearFlags(clearColor ? MorvaEngine::CameraClearFlags::Depth
                                       : MorvaEngine::CameraClearFlags::SolidColor);
        cam->set_backgroundColor(MorvaEngine::Color{0.5f, 0.5f, 0.5f, 1.0f});
        cam->set_cullingMask(mask);
        cam->set_depth(depth + 1.0f);
        if (advanced3D) {
            cam->set_nearClipPlane(0.1f);
            cam->set_farClipPlane(4.0f);
            cam->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, -700.0f});
        } else {
            // Size 1 shows y from -1 to 1. The near plane lies behind the camera, so widgets at
            // the camera's own z, or a little in front of or behind it, are still within range.
            cam->set_orthographic(true);
            cam->set_orthographicSize(1.0f);
            cam->set_nearClipPlane(-10.0f);
            cam->set_farClipPlane(10.0f);
        }
        // A listener is added if no active one is found, so that a scene that already has one does
        // not end up with two.
        managed::Array<MorvaEngine::AudioListener*>* listeners = FindActive<MorvaEngine::AudioListener>();
        if (listeners == nullptr || listeners->Length() == 0)
            cam->get_gameObject()->AddComponent<MorvaEngine::AudioListener>();
        panel = rootGo->AddComponent<UIPanel>();
    }
    if (managed::IsAlive(trans)) {
        // Climbs to the topmost ancestor, so the whole hierarchy that holds trans is moved, not
        // just the object passed in.
        for (Transform* parent = trans->get_parent(); managed::IsAlive(parent); parent = trans->get_parent())
            trans = parent;
        // If the panel lies at or below trans, making trans its child would close a loop in the
        // hierarchy, so nothing is moved in that case.
        if (IsChild(trans, panel->get_transform())) {
            panel = trans->get_gameObject()->AddComponent<UIPanel>();
        } else {
            trans->set_parent(panel->get_transform());
            trans->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
            trans->set_localPosition(Vector3{0.0f, 0.0f, 0.0f});
            // Runs after the reparenting, so the objects just moved take on the panel's layer,
            // which the UI camera's mask selects.
            SetChildLayer(panel->get_cachedTransform(), panel->get_cachedGameObject()->get_layer());
        }
    }
    return panel;
}

void LiroTools::Destroy(MorvaEngine::Object* obj) {
    if (!managed::IsAlive(obj)) return;
    if (IsPlaying()) {
        // The parent's child list and count drop at once, before the object goes.
        if (auto* go = managed::As<GameObject*>(obj)) go->get_transform()->set_parent(nullptr);
        MorvaEngine::Object::Destroy(obj);
    } else {
        MorvaEngine::Object::DestroyImmediate(obj);
    }
}

// The choice depends on the editor, not on play mode as in Destroy: inside the editor the object
// goes at once even while playing, and elsewhere the ordinary Destroy is used.
void LiroTools::DestroyImmediate(MorvaEngine::Object* obj) {
    if (!managed::IsAlive(obj)) return;
    if (MorvaEngine::Application::get_isEditor())
        MorvaEngine::Object::DestroyImmediate(obj);
    else
        MorvaEngine::Object::Destroy(obj);
}

// The object list is fetched once before the first message, so objects created by a handler are
// not reached. Objects without such a method are passed over, as no receiver is required.
void LiroTools::Broadcast(System::String* funcName) {
    for (GameObject* go : *FindActive<GameObject>())
        go->SendMessage(funcName, nullptr, MorvaEngine::SendMessageOptions::DontRequireReceiver);
}

void LiroTools::Broadcast(System::String* funcName, System::Object* param) {
    for (GameObject* go : *FindActive<GameObject>())
        go->SendMessage(funcName, param, MorvaEngine::SendMessageOptions::DontRequireReceiver);
}

void LiroTools::ExecuteMethod(MorvaEngine::Component* component, System::String* funcName) {
    if (!managed::IsAlive(component) || funcName == nullptr) return;
    // Looks for a method without parameters on the component's actual class, so one declared by a
    // derived type is found. A missing or static method is ignored without an error.
    const managed::Method* m = managed::FindMethod(component->GetClass(), funcName->ToUTF8(), 0);
    if (m == nullptr || m->IsStatic()) return;
    System::Exception* exception = nullptr;
    managed::Invoke(m, component, nullptr, &exception);
    // Invoke hands an exception back through the pointer; throwing it again here lets it reach the
    // caller instead of being lost.
    if (exception != nullptr) managed::Throw(exception);
}

// Runs the lifecycle steps by hand instead of waiting for a frame. The order matters: at each
// stage the widgets go before the panels, so a panel's step finds widgets that have already done
// theirs, and LateUpdate comes last.
void LiroTools::ImmediatelyCreateDrawCalls(GameObject* root) {
    ExecuteAll<UIWidget>(root, MORVA_LITERAL("Start"));
    ExecuteAll<UIPanel>(root, MORVA_LITERAL("Start"));
    ExecuteAll<UIWidget>(root, MORVA_LITERAL("Update"));
    ExecuteAll<UIPanel>(root, MORVA_LITERAL("Update"));
    ExecuteAll<UIPanel>(root, MORVA_LITERAL("LateUpdate"));
}

void LiroTools::MarkParentAsChanged(GameObject* go) {
    for (UIRect* rect : *go->GetComponentsInChildren<UIRect>()) rect->ParentHasChanged();
}

void LiroTools::MakePixelPerfect(Transform* t) {
    GameObject* go = t->get_gameObject();
    if (UIWidget* w = go->GetComponent<UIWidget>()) w->MakePixelPerfect();
    // Anchors and roots keep their position and scale. A root scaled to a small fraction such as
    // 0.003 would round to 0 and the whole UI below it would collapse.
    if (go->GetComponent<UIAnchor>() == nullptr && go->GetComponent<UIRoot>() == nullptr) {
        t->set_localPosition(Round(t->get_localPosition()));
        t->set_localScale(Round(t->get_localScale()));
    }
    for (int32_t i = 0, n = t->get_childCount(); i < n; ++i) MakePixelPerfect(t->GetChild(i));
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
MorvaEngine::Vector3 LiroTools::Round(Vector3 v) { return Vector3{std::round(v.x), std::round(v.y), std::round(v.z)}; }

// --- Sound ---

float LiroTools::get_soundVolume() {
    // The stored value is read once, on first use, with full volume as the default when nothing is
    // stored. Later calls return the number held in memory.
    if (!s_volumeLoaded) {
        s_volumeLoaded = true;
        s_globalVolume = MorvaEngine::PlayerPrefs::GetFloat(MORVA_LITERAL("Sound"), 1.0f);
    }
    return s_globalVolume;
}

void LiroTools::set_soundVolume(float value) {
    if (s_globalVolume == value) return;
    // Marks the value as loaded, so that a first read afterwards does not replace it with the
    // stored one.
    s_volumeLoaded = true;
    s_globalVolume = value;
    MorvaEngine::PlayerPrefs::SetFloat(MORVA_LITERAL("Sound"), value);
}

MorvaEngine::AudioSource* LiroTools::PlaySound(MorvaEngine::AudioClip* clip, float volume, float pitch) {
    volume *= get_soundVolume();
    // Written as a negation so that a volume that is not a number is refused too. A clip at 0.5
    // with a global volume of 0.01 comes to 0.005 and is not played.
    if (!managed::IsAlive(clip) || !(volume > 0.01f)) return nullptr;
    MorvaEngine::AudioListener* listener = s_listener.Get();
    // Searches again if the remembered listener is gone or inactive. If no active one turns up, an
    // inactive but living listener stays selected, and the check before playing then returns null.
    if (!managed::IsAlive(listener) || !GetActive(listener)) {
        for (MorvaEngine::AudioListener* each : *FindActive<MorvaEngine::AudioListener>()) {
            if (GetActive(each)) {
                listener = each;
                break;
            }
        }
    }
    if (!managed::IsAlive(listener)) {
        // With no living listener one is put on a camera: the main camera first, otherwise
        // whichever one the engine finds.
        Camera* cam = Camera::get_main();
        if (!managed::IsAlive(cam))
            cam = managed::As<Camera*>(MorvaEngine::Object::FindObjectOfType(managed::TypeOf<Camera>()));
        if (managed::IsAlive(cam)) listener = cam->get_gameObject()->AddComponent<MorvaEngine::AudioListener>();
    }
    s_listener = listener;
    if (managed::IsAlive(listener) && listener->get_enabled() && GetActive(listener->get_gameObject())) {
        // The source on the listener's object is reused, so the pitch set here goes to the same
        // source that earlier sounds were started on.
        auto* source = AddMissingComponent<MorvaEngine::AudioSource>(listener->get_gameObject());
        source->set_priority(50);
        source->set_pitch(pitch);
        source->PlayOneShot(clip, volume);
        return source;
    }
    return nullptr;
}

// Puts the sound state back to its starting point, so the next volume read goes to the preferences
// again and the next sound searches for a listener.
void ResetLiroToolsSoundForTests() {
    s_volumeLoaded = false;
    s_globalVolume = 1.0f;
    s_listener = nullptr;
}

int32_t LiroTools::RandomRange(int32_t min, int32_t max) {
    if (min == max) return min;
    // Both ends can come up: the engine's integer Range leaves out its upper bound, so (1, 6) asks
    // for Range(1, 7). max has to stay below INT32_MAX for the + 1 to fit.
    return MorvaEngine::Random::Range(min, max + 1);
}

// --- Cameras and screen ---

MorvaEngine::Camera* LiroTools::FindCameraForLayer(int32_t layer) {
    // The search runs in order of preference: UI cameras, then the main camera, then the other
    // enabled cameras. The first whose culling mask contains the layer's bit is returned, or null
    // if none has it.
    int32_t mask = 1 << layer;
    BetterList<UICamera*>* uiCameras = UICamera::list.Get();
    // Goes by size and not by the buffer's length, because a growable list can hold spare slots at
    // its end. A list not yet created counts as empty.
    for (int32_t i = 0, n = uiCameras != nullptr ? uiCameras->size : 0; i < n; ++i) {
        UICamera* uiCam = uiCameras->buffer->Get()[i];
        Camera* uc = managed::IsAlive(uiCam) ? uiCam->get_cachedCamera() : nullptr;
        if (managed::IsAlive(uc) && (uc->get_cullingMask() & mask) != 0) return uc;
    }
    Camera* cam = Camera::get_main();
    if (managed::IsAlive(cam) && (cam->get_cullingMask() & mask) != 0) return cam;
    int32_t count = Camera::get_allCamerasCount();
    if (count <= 0) return nullptr;
    auto* cameras = managed::Array<Camera*>::New(count);
    int32_t filled = Camera::GetAllCameras(cameras);
    // Bounded by both numbers, since the set of cameras is counted in one call and copied in
    // another.
    for (int32_t i = 0; i < filled && i < count; ++i) {
        cam = cameras->Get()[i];
        if (managed::IsAlive(cam) && cam->get_enabled() && (cam->get_cullingMask() & mask) != 0) return cam;
    }
    return nullptr;
}

MorvaEngine::Vector2 LiroTools::get_screenSize() {
    return Vector2{static_cast<float>(MorvaEngine::Screen::get_width()),
                   static_cast<float>(MorvaEngine::Screen::get_height())};
}

// The overloads without a depth use the middle of the clip range; those without a transform return
// world space.
managed::Array<MorvaEngine::Vector3>* LiroTools::GetSides(Camera* cam) { return GetSides(cam, MidDepth(cam), nullptr); }
managed::Array<MorvaEngine::Vector3>* LiroTools::GetSides(Camera* cam, float depth) {
    return GetSides(cam, depth, nullptr);
}
managed::Array<MorvaEngine::Vector3>* LiroTools::GetSides(Camera* cam, Transform* relativeTo) {
    return GetSides(cam, MidDepth(cam), relativeTo);
}
// Returns left, top, right, bottom in the shared array. A caller that needs both sides and corners
// has to copy the first result before asking for the second.
managed::Array<MorvaEngine::Vector3>* LiroTools::GetSides(Camera* cam, float depth, Transform* relativeTo) {
    ViewPoints(cam, depth, relativeTo, kSideOrtho, kSideViewport);
    return SharedSides();
}

managed::Array<MorvaEngine::Vector3>* LiroTools::GetWorldCorners(Camera* cam) {
    return GetWorldCorners(cam, MidDepth(cam), nullptr);
}
managed::Array<MorvaEngine::Vector3>* LiroTools::GetWorldCorners(Camera* cam, float depth) {
    return GetWorldCorners(cam, depth, nullptr);
}
managed::Array<MorvaEngine::Vector3>* LiroTools::GetWorldCorners(Camera* cam, Transform* relativeTo) {
    return GetWorldCorners(cam, MidDepth(cam), relativeTo);
}
// Returns bottom left, top left, top right, bottom right, so indices 0 and 2 are opposite corners.
// It uses the same array as GetSides.
managed::Array<MorvaEngine::Vector3>* LiroTools::GetWorldCorners(Camera* cam, float depth, Transform* relativeTo) {
    ViewPoints(cam, depth, relativeTo, kCornerOrtho, kCornerViewport);
    return SharedSides();
}

// --- Colliders ---

void LiroTools::AddWidgetCollider(GameObject* go, bool considerInactive) {
    if (!managed::IsAlive(go)) return;
    // An existing collider is kept and no second one is added. A box is fitted to the widget;
    // another shape is left exactly as it is.
    if (MorvaEngine::Collider* col = go->get_collider(); managed::IsAlive(col)) {
        if (auto* box = managed::As<MorvaEngine::BoxCollider*>(col)) UpdateWidgetCollider(box, considerInactive);
        return;
    }
    if (auto* box2d = go->GetComponent<MorvaEngine::BoxCollider2D>(); managed::IsAlive(box2d)) {
        UpdateWidgetCollider(box2d, considerInactive);
        return;
    }
    // The event type of the UI camera for this layer decides the kind: the 2D types raycast
    // against 2D colliders, so a 3D box would not be hit. Without a UI camera the 3D box below is
    // used.
    UICamera* ui = UICamera::FindCameraForLayer(go->get_layer());
    if (ui != nullptr &&
        (ui->eventType == UICamera::EventType::World_2D || ui->eventType == UICamera::EventType::UI_2D)) {
        auto* box2d = go->AddComponent<MorvaEngine::BoxCollider2D>();
        if (!managed::IsAlive(box2d)) return;
        box2d->set_isTrigger(true);
        // Lets the widget keep the box in step with its later size changes; the call below sets
        // the first size.
        if (UIWidget* w = go->GetComponent<UIWidget>()) w->autoResizeBoxCollider = true;
        UpdateWidgetCollider(box2d, considerInactive);
        return;
    }
    auto* box = go->AddComponent<MorvaEngine::BoxCollider>();
    if (!managed::IsAlive(box)) return;
    box->set_isTrigger(true);
    if (UIWidget* w = go->GetComponent<UIWidget>()) w->autoResizeBoxCollider = true;
    UpdateWidgetCollider(box, considerInactive);
}

void LiroTools::UpdateWidgetCollider(GameObject* go, bool considerInactive) {
    if (!managed::IsAlive(go)) return;
    // A 3D box is looked for first, and the 2D one is updated if there is none. An object with
    // neither is left unchanged.
    if (auto* box = go->GetComponent<MorvaEngine::BoxCollider>(); managed::IsAlive(box)) {
        UpdateWidgetCollider(box, considerInactive);
        return;
    }
    if (auto* box2d = go->GetComponent<MorvaEngine::BoxCollider2D>(); managed::IsAlive(box2d))
        UpdateWidgetCollider(box2d, considerInactive);
}

void LiroTools::UpdateWidgetCollider(MorvaEngine::BoxCollider* box, bool considerInactive) {
    if (!managed::IsAlive(box)) return;
    GameObject* go = box->get_gameObject();
    UIWidget* w = go->GetComponent<UIWidget>();
    if (w != nullptr) {
        MorvaEngine::Vector4 region = w->get_drawRegion();
        // The region 0, 0, 1, 1 means the widget is drawn in full, so its corners give the box:
        // (-50, -20) and (50, 20) make a centre of 0 and a size of 100 by 40.
        if (region.x == 0.0f && region.y == 0.0f && region.z == 1.0f && region.w == 1.0f) {
            managed::Array<Vector3>* corners = w->get_localCorners();
            Vector3 c0 = corners->Get()[0], c2 = corners->Get()[2];
            box->set_center(Vector3::Lerp(c0, c2, 0.5f));
            box->set_size(c2 - c0);
        } else {
            // For a partly drawn widget the box follows the visible part, with x and y as the low
            // edges and z and w as the high ones: (-50, -20, 0, 20) gives centre (-25, 0) and size
            // 50 by 40.
            MorvaEngine::Vector4 dd = w->get_drawingDimensions();
            box->set_center(Vector3{(dd.x + dd.z) * 0.5f, (dd.y + dd.w) * 0.5f, 0.0f});
            box->set_size(Vector3{dd.z - dd.x, dd.w - dd.y, 0.0f});
        }
    } else {
        // An object without a widget gets a box around the widgets below it, measured in its own
        // space because it is passed as both the reference and the content. The depth is then
        // flattened to 0.
        MorvaEngine::Bounds b =
            LiroMath::CalculateRelativeWidgetBounds(go->get_transform(), go->get_transform(), considerInactive, true);
        box->set_center(b.get_center());
        Vector3 size = b.get_size();
        box->set_size(Vector3{size.x, size.y, 0.0f});
    }
}

// Works like the 3D version with z dropped, but takes the widget's corners whatever its draw
// region is.
void LiroTools::UpdateWidgetCollider(MorvaEngine::BoxCollider2D* box, bool considerInactive) {
    if (!managed::IsAlive(box)) return;
    GameObject* go = box->get_gameObject();
    UIWidget* w = go->GetComponent<UIWidget>();
    if (w != nullptr) {
        managed::Array<Vector3>* corners = w->get_localCorners();
        Vector3 c0 = corners->Get()[0], c2 = corners->Get()[2];
        Vector3 center = Vector3::Lerp(c0, c2, 0.5f);
        box->set_center(Vector2{center.x, center.y});
        box->set_size(Vector2{c2.x - c0.x, c2.y - c0.y});
    } else {
        MorvaEngine::Bounds b =
            LiroMath::CalculateRelativeWidgetBounds(go->get_transform(), go->get_transform(), considerInactive, true);
        Vector3 center = b.get_center(), size = b.get_size();
        box->set_center(Vector2{center.x, center.y});
        box->set_size(Vector2{size.x, size.y});
    }
}

// --- Files, clipboard, colours ---

bool LiroTools::get_fileAccess() {
    MorvaEngine::RuntimePlatform p = MorvaEngine::Application::get_platform();
    return p != MorvaEngine::RuntimePlatform::OSXWebPlayer && p != MorvaEngine::RuntimePlatform::WindowsWebPlayer;
}

bool LiroTools::Save(System::String* fileName, managed::Array<uint8_t>* bytes) {
    if (!get_fileAccess()) return false;
    std::string relative;
    if (!IsSafeRelativeName(fileName, relative)) return false;
    std::string path = PersistentPath(relative);
    // Null bytes mean delete. A file that does not exist counts as deleted, so the call can be
    // repeated. An empty array is different: it stores an empty file.
    if (bytes == nullptr) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
        return true;
    }
    // Written beside the file and renamed over it, so a failed write keeps the old content.
    std::string temp = path + ".saving";
    // O_TRUNC drops what an interrupted save may have left under this name, and 0600 gives access
    // to the owner alone. Folders in the name are not created, so they must exist or the open
    // fails.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Debug::LogError(System::String::New(std::string(std::strerror(errno)) + ": " + path));
        return false;
    }
    bool ok = WriteAll(fd, bytes->Get(), static_cast<size_t>(bytes->Length()));
    // The call stands before && ok so that fsync and close both run even after a failed write.
    // Syncing before the rename puts the data on disk before the final name points to it.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    // The temporary file sits in the same folder, so the rename stays within one file system and
    // replaces the old file in one step.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        Debug::LogError(System::String::New(std::string(std::strerror(errno)) + ": " + path));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

managed::Array<uint8_t>* LiroTools::Load(System::String* fileName) {
    if (!get_fileAccess()) return nullptr;
    std::string relative;
    if (!IsSafeRelativeName(fileName, relative)) return nullptr;
    std::string path = PersistentPath(relative);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Folders and other special files are refused, as are files whose size does not fit the
    // array's 32-bit length.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT32_MAX) {
        ::close(fd);
        return nullptr;
    }
    // An empty file gives an array of length 0, while null stands for a failure.
    auto* bytes = managed::Array<uint8_t>::New(static_cast<int32_t>(st.st_size));
    size_t done = 0, size = static_cast<size_t>(st.st_size);
    while (done < size) {
        ssize_t n = ::read(fd, bytes->Get() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before the size read earlier, and a negative value is a real
        // error. Either way the count falls short and the caller gets null instead of a partly
        // filled array.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done != size) return nullptr;
    return bytes;
}

// A temporary TextEditor is the bridge to the system clipboard: Paste fills its content and the
// text is read from there. The setter goes the other way, with Copy as its last step.
System::String* LiroTools::get_clipboard() {
    auto* te = managed::New<MorvaEngine::TextEditor>();
    te->Paste();
    return te->content->get_text();
}

void LiroTools::set_clipboard(System::String* value) {
    auto* te = managed::New<MorvaEngine::TextEditor>();
    te->content = managed::New<MorvaEngine::GUIContent>(value);
    te->OnFocus();
    te->Copy();
}

System::String* LiroTools::EncodeColor(Color c) {
    // The shift drops the lowest byte and the mask removes the copies of the sign bit that it
    // brings in. 0xFF8000FF is negative as a signed number and shifts to 0xFFFF8000; masked it is
    // 0xFF8000 and prints as "FF8000".
    int32_t i = 0xFFFFFF & (LiroMath::ColorToInt(c) >> 8);
    // Six digits and the terminator need 7 of the 8 characters; the mask above guarantees that
    // there are no more digits.
    char text[8];
    std::snprintf(text, sizeof(text), "%06X", static_cast<uint32_t>(i));
    return System::String::New(text);
}

MorvaEngine::Color LiroTools::ParseColor(System::String* text, int32_t offset) {
    return LiroText::ParseColor24(text, offset);
}

System::String* LiroTools::StripSymbols(System::String* text) { return LiroText::StripSymbols(text); }

// Multiplies the colour by its alpha: (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5). Full alpha
// would change nothing and is skipped. Alpha itself is kept, so applying this twice darkens the
// colour twice.
MorvaEngine::Color LiroTools::ApplyPMA(Color c) {
    if (c.a != 1.0f) {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    return c;
}

// Registers the helpers with the managed runtime. An overloaded name is ambiguous by itself, so
// each of its forms is listed with its signature, including shorter ones that leave out trailing
// arguments.
MORVA_BIND(LiroTools) {
    using namespace managed;
    using GO = MorvaEngine::GameObject;
    using T = MorvaEngine::Transform;
    using Cam = MorvaEngine::Camera;
    using Str = System::String;
    // Abstract and sealed together are how managed metadata marks a static class, which can be
    // neither created nor derived from.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_OVERLOAD(GetActive, (bool(GO*)));
    MORVA_OVERLOAD(GetActive, (bool(MorvaEngine::Behaviour*)));
    MORVA_METHOD(IsActive);
    MORVA_OVERLOAD(SetActive, (void(GO*, bool)));
    MORVA_OVERLOAD(SetActive, (void(GO*, bool, bool)));
    MORVA_OVERLOAD(Activate, (void(T*)));
    MORVA_OVERLOAD(Activate, (void(T*, bool)));
    MORVA_METHOD(Deactivate);
    MORVA_METHOD(SetActiveSelf);
    MORVA_METHOD(SetActiveChildren);
    MORVA_METHOD(CallCreatePanel);
    MORVA_OVERLOAD_OWN(AddChild, (GO * (GO*)));
    MORVA_OVERLOAD_OWN(AddChild, (GO * (GO*, bool)));
    MORVA_OVERLOAD_OWN(AddChild, (GO * (GO*, GO*)));
    MORVA_METHOD(AddSprite).Params("go, atlas, spriteName");
    MORVA_METHOD(GetRoot);
    MORVA_METHOD(IsChild);
    MORVA_METHOD(GetHierarchy);
    // Registers the form that takes an object; the one that takes a class is for native callers.
    MORVA_OVERLOAD_OWN(GetTypeName, (Str * (System::Object*)));
    MORVA_METHOD(GetFuncName);
    MORVA_METHOD(SetLayer);
    MORVA_METHOD(SetChildLayer);
    MORVA_METHOD(CalculateRaycastDepth);
    MORVA_OVERLOAD(CalculateNextDepth, (int32_t(GO*)));
    MORVA_OVERLOAD(CalculateNextDepth, (int32_t(GO*, bool)));
    MORVA_METHOD(AdjustDepth);
    MORVA_METHOD(BringForward);
    MORVA_METHOD(PushBack);
    MORVA_METHOD(NormalizeDepths);
    MORVA_OVERLOAD(NormalizeWidgetDepths, (void()));
    MORVA_OVERLOAD(NormalizeWidgetDepths, (void(GO*)));
    MORVA_OVERLOAD(NormalizeWidgetDepths, (void(managed::Array<UIWidget*>*)));
    MORVA_METHOD(NormalizePanelDepths);
    MORVA_OVERLOAD(CreateUI, (UIPanel * (bool)));
    MORVA_OVERLOAD(CreateUI, (UIPanel * (bool, int32_t)));
    MORVA_OVERLOAD(CreateUI, (UIPanel * (T*, bool, int32_t)));
    MORVA_METHOD(Destroy);
    MORVA_METHOD(DestroyImmediate);
    MORVA_OVERLOAD(Broadcast, (void(Str*)));
    MORVA_OVERLOAD(Broadcast, (void(Str*, System::Object*)));
    MORVA_METHOD(ImmediatelyCreateDrawCalls);
    MORVA_METHOD(MarkParentAsChanged);
    MORVA_METHOD(MakePixelPerfect);
    MORVA_METHOD(Round);
    MORVA_METHOD(SetDirty);
    MORVA_METHOD(RegisterUndo);
    MORVA_PROPERTY(soundVolume);
    MORVA_OVERLOAD(PlaySound, (MorvaEngine::AudioSource * (MorvaEngine::AudioClip*)));
    MORVA_OVERLOAD(PlaySound, (MorvaEngine::AudioSource * (MorvaEngine::AudioClip*, float)));
    MORVA_OVERLOAD(PlaySound, (MorvaEngine::AudioSource * (MorvaEngine::AudioClip*, float, float)));
    MORVA_METHOD(RandomRange);
    MORVA_METHOD(FindCameraForLayer);
    // Registered as a getter alone, like fileAccess below, so managed code can read it but not
    // assign it; soundVolume and clipboard are full properties.
    MORVA_GETTER(screenSize);
    MORVA_OVERLOAD(GetSides, (managed::Array<Vector3> * (Cam*)));
    MORVA_OVERLOAD(GetSides, (managed::Array<Vector3> * (Cam*, float)));
    MORVA_OVERLOAD(GetSides, (managed::Array<Vector3> * (Cam*, T*)));
    MORVA_OVERLOAD(GetSides, (managed::Array<Vector3> * (Cam*, float, T*)));
    MORVA_OVERLOAD(GetWorldCorners, (managed::Array<Vector3> * (Cam*)));
    MORVA_OVERLOAD(GetWorldCorners, (managed::Array<Vector3> * (Cam*, float)));
    MORVA_OVERLOAD(GetWorldCorners, (managed::Array<Vector3> * (Cam*, T*)));
    MORVA_OVERLOAD(GetWorldCorners, (managed::Array<Vector3> * (Cam*, float, T*)));
    MORVA_OVERLOAD(AddWidgetCollider, (void(GO*)));
    MORVA_OVERLOAD(AddWidgetCollider, (void(GO*, bool)));
    MORVA_OVERLOAD(UpdateWidgetCollider, (void(GO*)));
    MORVA_OVERLOAD(UpdateWidgetCollider, (void(GO*, bool)));
    MORVA_OVERLOAD(UpdateWidgetCollider, (void(MorvaEngine::BoxCollider*, bool)));
    MORVA_OVERLOAD(UpdateWidgetCollider, (void(MorvaEngine::BoxCollider2D*, bool)));
    MORVA_GETTER(fileAccess);
    MORVA_METHOD(Save);
    MORVA_METHOD(Load);
    MORVA_PROPERTY(clipboard);
    MORVA_METHOD(EncodeColor);
    MORVA_METHOD(ParseColor).Params("text, offset");
    MORVA_METHOD(StripSymbols).Params("text");
    MORVA_METHOD(ApplyPMA);
}
