/*
 * Scales a UI hierarchy so that a computed number of virtual pixels, the active height, spans a
 * view two world units tall. The active height comes from the screen size and either the flexible
 * limits or the manual design size, and Update turns it into a uniform scale on the root's
 * transform. The pixel size adjustments relate a real screen height to that virtual one. Enabled
 * roots share one static list, which the Broadcast overloads walk to send a message down every
 * hierarchy. Awake has to cache the transform before Update can have any effect.
 */
#include "ui-toolkit/core/panels/UIRoot.h"

#include <cfloat>
#include <cmath>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/panels/UIOrthoCamera.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"

using MorvaEngine::Mathf;

namespace {
managed::StaticRoot<managed::List<UIRoot*>> s_roots;
}  // namespace

// Creates the list on first use, so the first OnEnable can register without any setup. Callers get
// the live list, not a copy.
managed::List<UIRoot*>* UIRoot::get_list() {
    if (s_roots.Get() == nullptr) s_roots = managed::New<managed::List<UIRoot*>>();
    return s_roots.Get();
}

UIRoot::Constraint UIRoot::get_constraint() const {
    if (fitWidth) return fitHeight ? Constraint::Fit : Constraint::FitWidth;
    return fitHeight ? Constraint::FitHeight : Constraint::Fill;
}

int32_t UIRoot::get_activeHeight() {
    MorvaEngine::Vector2 screen = LiroTools::get_screenSize();
    float w = screen.x, h = screen.y;
    if (get_activeScaling() == Scaling::Flexible) {
        float height = h, width = w;
        float aspect = w / h;
        if (h < static_cast<float>(minimumHeight)) {
            height = static_cast<float>(minimumHeight);
            // The width matters only to the portrait test below; the result is a height.
            width = aspect * height;
        } else if (h > static_cast<float>(maximumHeight)) {
            height = static_cast<float>(maximumHeight);
            width = aspect * height;
        }
        // On a 1080x1920 screen within the limits, aspect is 0.5625 and the height becomes about
        // 3413, so widgets are drawn smaller and 1920 virtual pixels fit across.
        if (shrinkPortraitUI && height > width) height = height / aspect;
        int32_t result = Mathf::RoundToInt(height);
        return adjustByDPI ? LiroMath::AdjustByDPI(static_cast<float>(result)) : result;
    }
    float aspect = w / h;
    float designAspect = static_cast<float>(manualWidth) / static_cast<float>(manualHeight);
    switch (get_constraint()) {
        case Constraint::FitWidth:
            return Mathf::RoundToInt(static_cast<float>(manualWidth) / aspect);
        case Constraint::Fit:
            // Fit keeps the whole design area in view. With a 1280x720 design on a 1024x768
            // screen, aspect 1.333 is below 1.778, so the height grows to 960 and the full 1280
            // width still fits.
            return aspect < designAspect ? Mathf::RoundToInt(static_cast<float>(manualWidth) / aspect) : manualHeight;
        case Constraint::Fill:
            // Fill is the mirror case: the same design on 2560x1080 gives 540, so the width is
            // filled and part of the design height falls outside.
            return aspect > designAspect ? Mathf::RoundToInt(static_cast<float>(manualWidth) / aspect) : manualHeight;
        case Constraint::FitHeight:
        default:
            return manualHeight;
    }
}

float UIRoot::GetPixelSizeAdjustment(int32_t height) {
    // Keeps the divisor at 2 or more, so a zero or negative height cannot break the divisions
    // below.
    if (height < 2) height = 2;
    if (get_activeScaling() == Scaling::Constrained)
        return static_cast<float>(get_activeHeight()) / static_cast<float>(height);
    // With a minimum of 720, a 480 pixel screen gives 1.5 virtual pixels per real one; within the
    // limits the ratio is 1.
    if (height < minimumHeight) return static_cast<float>(minimumHeight) / static_cast<float>(height);
    if (height > maximumHeight) return static_cast<float>(maximumHeight) / static_cast<float>(height);
    return 1.0f;
}

float UIRoot::get_pixelSizeAdjustment() {
    int32_t height = Mathf::RoundToInt(LiroTools::get_screenSize().y);
    return height == -1 ? 1.0f : GetPixelSizeAdjustment(height);
}

float UIRoot::GetPixelSizeAdjustment(MorvaEngine::GameObject* go) {
    UIRoot* root = LiroTools::FindInParents<UIRoot>(go);
    return root != nullptr ? root->get_pixelSizeAdjustment() : 1.0f;
}

void UIRoot::Broadcast(System::String* funcName) {
    managed::List<UIRoot*>* roots = get_list();
    // The count is taken up front so roots added by a handler are not visited, and checked again
    // each pass because a handler that disables a root shortens the list.
    for (int32_t i = 0, n = roots->get_Count(); i < n && i < roots->get_Count(); ++i) {
        UIRoot* root = (*roots)[i];
        if (managed::IsAlive(root))
            root->BroadcastMessage(funcName, nullptr, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    }
}

void UIRoot::Broadcast(System::String* funcName, System::Object* param) {
    // A null parameter is logged and nothing is sent; use the overload without a parameter
    // instead.
    if (param == nullptr) {
        Debug::LogError(MORVA_LITERAL(
            "SendMessage is bugged when you try to pass 'null' in the parameter field. It behaves as if no "
            "parameter was specified."));
        return;
    }
    managed::List<UIRoot*>* roots = get_list();
    for (int32_t i = 0, n = roots->get_Count(); i < n && i < roots->get_Count(); ++i) {
        UIRoot* root = (*roots)[i];
        if (managed::IsAlive(root))
            root->BroadcastMessage(funcName, param, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    }
}

void UIRoot::Awake() { mTrans = get_transform(); }
void UIRoot::OnEnable() { get_list()->Add(this); }
void UIRoot::OnDisable() { get_list()->Remove(this); }

void UIRoot::Start() {
    // The root's scaling and a pixel-sized orthographic camera would fight over the same view.
    UIOrthoCamera* oc = get_gameObject()->GetComponentInChildren<UIOrthoCamera>();
    if (oc != nullptr) {
        Debug::LogWarning(
            MORVA_LITERAL("UIRoot should not be active at the same time as UIOrthoCamera. Disabling UIOrthoCamera."),
            oc);
        oc->set_enabled(false);
        // An orthographic size of 1 shows two units vertically, matching the 2 / height scale set
        // in Update.
        if (MorvaEngine::Camera* cam = oc->get_gameObject()->GetComponent<MorvaEngine::Camera>())
            cam->set_orthographicSize(1.0f);
    } else {
        // Applies the scale at once instead of waiting for the next regular Update.
        Update();
    }
}

void UIRoot::Update() {
    if (!mTrans) return;
    float calcActiveHeight = static_cast<float>(get_activeHeight());
    if (calcActiveHeight > 0.0f) {
        // An active height of 720 gives about 0.00278, so 720 virtual pixels cover two units. The
        // check above avoids dividing by zero.
        float size = 2.0f / calcActiveHeight;
        MorvaEngine::Vector3 ls = mTrans->get_localScale();
        // The transform is written only when an axis differs. FLT_MIN makes this practically an
        // exact comparison, and the negated form also treats a NaN scale as different, so it gets
        // replaced.
        if (!(std::fabs(ls.x - size) <= FLT_MIN) || !(std::fabs(ls.y - size) <= FLT_MIN) ||
            !(std::fabs(ls.z - size) <= FLT_MIN))
            mTrans->set_localScale(MorvaEngine::Vector3{size, size, size});
    }
}

MORVA_BIND(UIRoot) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    MORVA_FIELD(scalingStyle);
    MORVA_FIELD(manualWidth);
    MORVA_FIELD(manualHeight);
    MORVA_FIELD(minimumHeight);
    MORVA_FIELD(maximumHeight);
    MORVA_FIELD(fitWidth);
    MORVA_FIELD(fitHeight);
    MORVA_FIELD(adjustByDPI);
    MORVA_FIELD(shrinkPortraitUI);
    MORVA_GETTER(list);
    MORVA_GETTER(constraint);
    MORVA_GETTER(activeScaling);
    MORVA_GETTER(activeHeight);
    MORVA_GETTER(pixelSizeAdjustment);
    // Overloaded names are listed once per signature, as the name alone would not select one; keep
    // these in step with the declarations.
    MORVA_OVERLOAD_OWN(GetPixelSizeAdjustment, (float(int32_t)));
    MORVA_OVERLOAD_OWN(GetPixelSizeAdjustment, (float(MorvaEngine::GameObject*)));
    MORVA_OVERLOAD(Broadcast, (void(System::String*)));
    MORVA_OVERLOAD(Broadcast, (void(System::String*, System::Object*)));
    MORVA_METHOD(Awake, kVirtual);
    MORVA_METHOD(OnEnable, kVirtual);
    MORVA_METHOD(OnDisable, kVirtual);
    MORVA_METHOD(Start, kVirtual);
    MORVA_METHOD(Update);
}
