// Stored fields of the interaction components as screen data brings them, read from bytes: a clipped view with its
// scroll view and two scroll bars, a grid or a table of up to eight item widgets (some switched off, buttons, drag
// forwarders, reactions, drag-and-drop items, key navigation, toggles, sounds and animation and tween players on them)
// in a drop container, a dragged object, a resize handle, a wrap-around strip, centring on a child, a slider, a popup
// list and a revealing label; every stored field of those components (numbers of any value: NaN, infinities, huge
// counts and sizes; enum values in and out of range; references among the made objects or none) set before they wake.
// Then three frames (start, updates, late updates on a stepped clock of input-chosen steps) with a press, drags and a
// wheel step from the bytes (also picking up, moving and dropping the items and dragging the object), and a layout pass
// (reposition, wrap, reset, centre). Every operation must end; a managed exception (a missing panel or scroll view the
// components assume) is the components' answer, and the sanitizers catch undefined conversions and overflows.
// Input: a head byte (grid or table, which components exist, child count), then the fields of each component in a fixed
// order, then per frame a clock step and input bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/CoreRegistration.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/ToolkitRegistration.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/TypewriterEffect.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIButtonReactions.h"
#include "ui-toolkit/interaction/UICenterOnChild.h"
#include "ui-toolkit/interaction/UIDragDrop.h"
#include "ui-toolkit/interaction/UIDragObject.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIKeyNavigation.h"
#include "ui-toolkit/interaction/UIPlayAnimation.h"
#include "ui-toolkit/interaction/UIPlaySound.h"
#include "ui-toolkit/interaction/UIPlayTween.h"
#include "ui-toolkit/interaction/UIPopupList.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/UIToggle.h"
#include "ui-toolkit/interaction/UIWrapContent.h"

namespace {

double g_InteractionFuzzClock = 1.0;
TimeManager* g_InteractionFuzzTime = nullptr;

void StartInteractionFuzzWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.managerClassIDs = true;
        setup.graphicsClasses = true;
        setup.registerGameClasses = [] {
            Pinwale::RegisterFrameworkClasses();
            RegisterToolkitClasses();
        };
        testsupport::StartScriptingWorld(setup);
        if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(1280, 720, 1);
        SetTimeManagerClock([](void*) { return g_InteractionFuzzClock; }, nullptr);
        g_InteractionFuzzTime = CreateObject<TimeManager>();
        g_InteractionFuzzTime->Reset();
        g_InteractionFuzzTime->AwakeAfterLoad(0);
        SetGlobalManagerAt(kTimeManager, g_InteractionFuzzTime);
        g_InteractionFuzzTime->Update();
        return true;
    }();
    (void)started;
}

struct InteractionBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    // Small values mostly; NaN, infinities and huge ones sometimes.
    float Float() {
        const uint8_t b = Byte();
        if ((b & 0xC0) == 0xC0) {
            const uint32_t bits = Word();
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
        }
        return float(int8_t(b << 1)) * 4.0f;
    }
    int32_t Int() {
        const uint8_t b = Byte();
        return (b & 0x80) != 0 ? int32_t(Word()) : int32_t(b) - 8;
    }
};

// Every stored field of the component's own classes (down to, not into, the engine's and the core's), by type:
// numbers, flags, enumerations, vectors, colours, and references to one of `refs` or none.
void FillStoredFields(System::Object* obj, managed::Class* klass, InteractionBytes& in,
                      managed::List<System::Object*>* refs) {
    if (klass == nullptr || klass->GetNamespace() == "MorvaEngine" || klass == managed::ClassOf<UIWidget>()) return;
    FillStoredFields(obj, klass->GetParent(), in, refs);
    for (managed::Field* field : klass->GetFields()) {
        if (field->IsStatic() || (field->GetFlags() & managed::FieldAttr::NotSerialized) != 0) continue;
        managed::Class* type = field->GetType();
        if (type == nullptr) continue;
        void* address = field->GetAddress(obj);
        if (type == managed::ClassOf<float>()) {
            *static_cast<float*>(address) = in.Float();
        } else if (type == managed::ClassOf<int32_t>()) {
            *static_cast<int32_t*>(address) = in.Int();
        } else if (type->IsEnum()) {
            *static_cast<int32_t*>(address) = int32_t(in.Byte() % 14) - 2;
        } else if (type == managed::ClassOf<bool>()) {
            *static_cast<bool*>(address) = (in.Byte() & 1) != 0;
        } else if (type == managed::ClassOf<MorvaEngine::Vector2>()) {
            auto* v = static_cast<MorvaEngine::Vector2*>(address);
            v->x = in.Float();
            v->y = in.Float();
        } else if (type == managed::ClassOf<MorvaEngine::Vector3>()) {
            auto* v = static_cast<MorvaEngine::Vector3*>(address);
            *v = MorvaEngine::Vector3{in.Float(), in.Float(), in.Float()};
        } else if (type == managed::ClassOf<MorvaEngine::Color>()) {
            auto* c = static_cast<MorvaEngine::Color*>(address);
            *c = MorvaEngine::Color{in.Float(), in.Float(), in.Float(), in.Float()};
        } else if (type->IsSubclassOf(managed::ClassOf<MorvaEngine::Object>()) && refs->get_Count() > 0) {
            // An engine object the field's type accepts, picked among the made objects, or none (stored
            // lists are never null, so they keep theirs).
            const uint8_t pick = in.Byte();
            System::Object* candidate = pick % 3 != 0 ? (*refs)[int32_t(pick % refs->get_Count())] : nullptr;
            field->SetValueObject(
                obj, candidate != nullptr && candidate->GetClass()->IsSubclassOf(type) ? candidate : nullptr);
        }
    }
}

MorvaEngine::GameObject* FuzzChild(MorvaEngine::GameObject* parent, const char* name) {
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New(name));
    go->get_transform()->SetParent(parent->get_transform(), false);
    go->set_layer(5);
    return go;
}

// The made components and objects live in managed lists, where the collector sees them.
using FuzzComponents = managed::List<MorvaEngine::MonoBehaviour*>;

template <class T>
void Each(FuzzComponents* all, void (*step)(T*)) {
    for (int32_t i = 0; i < all->get_Count(); ++i)
        if (auto* t = managed::As<T*>((*all)[i])) managed::CatchManaged([&] { step(t); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartInteractionFuzzWorld();
    if (size > 4096) return 0;
    InteractionBytes in{data, size};
    const uint8_t head = in.Byte();
    const int children = head % 9;

    auto* root = managed::New<MorvaEngine::GameObject>(System::String::New("UI Root"));
    const int32_t rootId = root->GetInstanceID();
    root->set_layer(5);
    root->SetActive(false);  // fields first, then the components wake
    root->AddComponent<UIRoot>();
    root->AddComponent<UIPanel>();
    auto* components = managed::New<FuzzComponents>();
    auto* refs = managed::New<managed::List<System::Object*>>();

    MorvaEngine::GameObject* view = FuzzChild(root, "View");
    auto* clip = view->AddComponent<UIPanel>();
    auto* sv = view->AddComponent<UIScrollView>();
    components->Add(sv);
    UIScrollBar* bars[2];
    for (UIScrollBar*& bar : bars) {
        MorvaEngine::GameObject* go = FuzzChild(root, "Bar");
        bar = go->AddComponent<UIScrollBar>();
        auto* fg = FuzzChild(go, "Fg")->AddComponent<UIWidget>();
        auto* bg = FuzzChild(go, "Bg")->AddComponent<UIWidget>();
        refs->Add(fg);
        refs->Add(bg);
        refs->Add(go->get_transform());
        refs->Add(bar);
        components->Add(bar);
    }
    auto* slider = FuzzChild(root, "Slider")->AddComponent<UISlider>();
    components->Add(slider);
    // A popup list of up to three items, and a revealing label.
    auto* popup = FuzzChild(root, "Popup")->AddComponent<UIPopupList>();
    components->Add(popup);
    for (int i = 0, n = head % 4; i < n; ++i) popup->AddItem(System::String::New(i % 2 == 0 ? "Item" : "[ff0000]x[-]"));
    MorvaEngine::GameObject* body = FuzzChild(root, "Body");
    body->AddComponent<UILabel>()->set_text(System::String::New("One. Two\n[80]three[-]"));
    components->Add(body->AddComponent<TypewriterEffect>());

    MorvaEngine::GameObject* content = FuzzChild(view, "Content");
    UIGrid* grid = nullptr;
    UITable* table = nullptr;
    if ((head & 0x10) != 0)
        table = content->AddComponent<UITable>();
    else
        grid = content->AddComponent<UIGrid>();
    components->Add(grid != nullptr ? static_cast<MorvaEngine::MonoBehaviour*>(grid) : table);
    if ((head & 0x20) != 0) components->Add(content->AddComponent<UICenterOnChild>());
    for (int i = 0; i < children; ++i) {
        MorvaEngine::GameObject* item = FuzzChild(content, "Item");
        auto* w = item->AddComponent<UIWidget>();
        w->SetDimensions(1 + in.Byte(), 1 + in.Byte());
        item->get_transform()->set_localPosition(MorvaEngine::Vector3{in.Float(), in.Float(), 0.0f});
        if ((in.Byte() & 3) == 0) item->SetActive(false);
        refs->Add(w);
        if ((head & 0x40) != 0) {
            components->Add(item->AddComponent<UIButton>());
            components->Add(item->AddComponent<UIDragScrollView>());
            item->AddComponent<UICenterOnClick>();
            components->Add(item->AddComponent<UIButtonScale>());
            components->Add(item->AddComponent<UIButtonOffset>());
            components->Add(item->AddComponent<UIDragDropItem>());
            components->Add(item->AddComponent<UIKeyNavigation>());
            components->Add(item->AddComponent<UIToggle>());
            components->Add(item->AddComponent<UIPlaySound>());
            components->Add(item->AddComponent<UIPlayTween>());
            components->Add(item->AddComponent<UIPlayAnimation>());
        }
    }
    components->Add(content->AddComponent<UIDragDropContainer>());
    components->Add(FuzzChild(root, "Drag Root")->AddComponent<UIDragDropRoot>());
    MorvaEngine::GameObject* handle = FuzzChild(view, "Handle");
    auto* dragged = handle->AddComponent<UIDragObject>();
    components->Add(dragged);
    components->Add(handle->AddComponent<UIDragResize>());
    refs->Add(content->get_transform());
    refs->Add(clip);
    MorvaEngine::GameObject* strip = FuzzChild(view, "Strip");
    for (int i = 0; i < (head >> 7) * 5; ++i) FuzzChild(strip, "Banner")->AddComponent<UIWidget>();
    auto* wrap = strip->AddComponent<UIWrapContent>();
    components->Add(wrap);
    refs->Add(sv);

    // The panel's clip, then every component's stored fields.
    clip->set_clipping(static_cast<UIDrawCallClipping>(in.Byte() % 5));
    clip->set_baseClipRegion(MorvaEngine::Vector4{in.Float(), in.Float(), in.Float(), in.Float()});
    clip->set_clipSoftness(MorvaEngine::Vector2{in.Float(), in.Float()});
    for (int32_t i = 0; i < components->get_Count(); ++i)
        FillStoredFields((*components)[i], (*components)[i]->GetClass(), in, refs);

    managed::CatchManaged([&] { root->SetActive(true); });
    Each<UIProgressBar>(components, [](UIProgressBar* b) { b->Start(); });
    Each<UIScrollView>(components, [](UIScrollView* s) { s->Start(); });
    Each<UIGrid>(components, [](UIGrid* g) { g->Start(); });
    Each<UITable>(components, [](UITable* t) { t->Start(); });
    Each<UIWrapContent>(components, [](UIWrapContent* w) { w->Start(); });
    Each<UICenterOnChild>(components, [](UICenterOnChild* c) { c->Start(); });
    Each<UIButton>(components, [](UIButton* b) { b->Start(); });
    Each<UIPopupList>(components, [](UIPopupList* p) { p->Start(); });
    Each<UIDragScrollView>(components, [](UIDragScrollView* d) { d->Start(); });
    Each<UIToggle>(components, [](UIToggle* t) { t->Start(); });
    Each<UIPlayTween>(components, [](UIPlayTween* p) { p->Start(); });
    Each<UIPlayAnimation>(components, [](UIPlayAnimation* a) { a->Start(); });

    auto* touch = managed::New<UICamera::MouseOrTouch>();
    for (int frame = 0; frame < 3; ++frame) {
        g_InteractionFuzzClock += double(in.Byte() % 16) / 60.0;
        g_InteractionFuzzTime->Update();
        // A finger from the bytes: press, drag to a point, release, a wheel step.
        touch->pos = MorvaEngine::Vector2{in.Float(), in.Float()};
        touch->totalDelta = MorvaEngine::Vector2{in.Float(), in.Float()};
        UICamera::currentTouch = touch;
        UICamera::currentTouchID = in.Byte() % 3;
        UICamera::currentScheme = static_cast<UICamera::ControlScheme>(in.Byte() % 3);
        UICamera::lastWorldPosition = MorvaEngine::Vector3{in.Float(), in.Float(), 0.0f};
        const uint8_t act = in.Byte();
        managed::CatchManaged([&] {
            if ((act & 1) != 0) sv->Press(true);
            if ((act & 2) != 0) sv->Drag();
            if ((act & 4) != 0) sv->Press(false);
            if ((act & 8) != 0) sv->Scroll(in.Float());
            if ((act & 16) != 0) slider->OnKey(static_cast<MorvaEngine::KeyCode>(273 + in.Byte() % 4));
        });
        // The same finger on the drag-and-drop items, the navigation and the dragged object.
        const bool press = (act & 32) != 0;
        const MorvaEngine::Vector2 step{in.Float(), in.Float()};
        Each<UIDragDropItem>(components, [](UIDragDropItem* d) { d->Start(); });
        for (int32_t i = 0; i < components->get_Count(); ++i) {
            System::Object* c = (*components)[i];
            managed::CatchManaged([&] {
                if (auto* d = managed::As<UIDragDropItem*>(c)) {
                    d->OnPress(press);
                    d->OnDragStart();
                    d->OnDrag(step);
                    d->Update();
                    if ((act & 64) != 0) {
                        UICamera::hoveredObject = content;
                        d->OnDragEnd();
                    }
                } else if (auto* n = managed::As<UIKeyNavigation*>(c)) {
                    n->OnKey(static_cast<MorvaEngine::KeyCode>((act & 64) != 0 ? 9 : 273 + act % 4));
                } else if (auto* r = managed::As<UIButtonScale*>(c)) {
                    r->OnPress(press);
                    r->OnHover(!press);
                } else if (auto* t = managed::As<UIToggle*>(c)) {
                    if ((act & 64) != 0)
                        t->OnClick();
                    else
                        t->set_value(press);
                } else if (auto* s = managed::As<UIPlaySound*>(c)) {
                    s->OnHover(!press);
                    s->OnPress(press);
                    s->OnSelect(press);
                    s->OnClick();
                } else if (auto* p = managed::As<UIPlayTween*>(c)) {
                    p->OnHover(press);
                    p->OnPress(!press);
                    p->OnDragOut();
                    p->OnClick();
                    p->Update();
                } else if (auto* a = managed::As<UIPlayAnimation*>(c)) {
                    a->OnHover(press);
                    a->OnClick();
                    a->OnDragOver();
                    a->OnDrop(nullptr);
                }
            });
        }
        managed::CatchManaged([&] {
            dragged->OnPress(press);
            dragged->OnDrag(step);
            dragged->OnScroll(step.y);
            dragged->LateUpdate();
        });
        UICamera::hoveredObject = nullptr;
        Each<UIProgressBar>(components, [](UIProgressBar* b) { b->Update(); });
        Each<UIGrid>(components, [](UIGrid* g) { g->Update(); });
        Each<UIScrollView>(components, [](UIScrollView* s) { s->LateUpdate(); });
        Each<TypewriterEffect>(components, [](TypewriterEffect* t) { t->Update(); });
        managed::CatchManaged([&] {
            popup->OnClick();
            popup->OnKey(static_cast<MorvaEngine::KeyCode>((act & 64) != 0 ? 27 : 273 + act % 2));
            if ((act & 128) != 0) popup->OnSelect(false);
        });
        Each<UITable>(components, [](UITable* t) { t->LateUpdate(); });
        UICamera::currentTouch = nullptr;
    }
    // The layout pass a screen runs after filling its list.
    Each<UIGrid>(components, [](UIGrid* g) { g->Reposition(); });
    Each<UITable>(components, [](UITable* t) { t->Reposition(); });
    Each<UIWrapContent>(components, [](UIWrapContent* w) {
        w->SortBasedOnScrollMovement();
        w->WrapContent();
    });
    Each<UIScrollView>(components, [](UIScrollView* s) {
        s->ResetPosition();
        s->UpdatePosition();
        s->RestrictWithinBounds(true);
    });
    Each<UICenterOnChild>(components, [](UICenterOnChild* c) { c->Recenter(); });

    if (Morva::Object* o = FindObjectFromInstanceID(rootId)) DestroyObjectImmediate(o, true);
    return 0;
}
