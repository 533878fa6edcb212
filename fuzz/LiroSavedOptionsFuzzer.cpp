// Stored preference values restored by saved options, read from bytes: under the option's key, an integer, a float
// (NaN, infinities and any bits) or a text of any size and content (invalid UTF-16 halves, NUL, a child's name or
// none), written as the kind the bytes pick, which need not be the kind the option reads. Restored into a popup list of
// up to six items from the bytes, a toggle (grouped or not), a stepped slider or a set of up to six child toggles (some
// inactive, some grouped, names from the bytes), then clicks, value writes and a disable that stores the state again.
// Every pass ends; a managed exception is the components' answer; the sanitizers catch undefined conversions of the
// stored numbers.
// Input: a head byte (mode, child count), the stored kind and value, then child names and actions.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/CoreRegistration.h"
#include "fuzz/PrefsFuzzParts.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/ToolkitRegistration.h"
#include "ui-toolkit/interaction/UIPopupList.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace {

TimeManager* g_SavedOptionsTime = nullptr;

void StartSavedOptionsWorld() {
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
        g_SavedOptionsTime = CreateObject<TimeManager>();
        g_SavedOptionsTime->Reset();
        g_SavedOptionsTime->AwakeAfterLoad(0);
        SetGlobalManagerAt(kTimeManager, g_SavedOptionsTime);
        g_SavedOptionsTime->Update();
        return true;
    }();
    (void)started;
}

struct SavedOptionBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    // A text of the next byte's length in code units, any values.
    System::String* Text() {
        const int32_t length = Byte();
        std::u16string units;
        for (int32_t i = 0; i < length && at < size; ++i) units.push_back(char16_t(Byte() | (Byte() << 8)));
        return System::String::NewUtf16(units);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartSavedOptionsWorld();
    if (size > 4096) return 0;
    SavedOptionBytes in{data, size};
    const uint8_t head = in.Byte();
    System::String* key = System::String::New("Liro State: Fuzzed Option");
    MorvaEngine::PlayerPrefs::DeleteKey(key);
    managed::CatchManaged([&] { fuzzsupport::StoreAnyPrefsValue(in, key); });

    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New("Fuzzed Option"));
    const int32_t rootId = go->GetInstanceID();
    go->SetActive(false);
    UIToggle* toggle = nullptr;
    UISlider* slider = nullptr;
    UIPopupList* popup = nullptr;
    const int mode = head % 4;
    const int children = (head >> 2) % 7;
    if (mode == 0) {
        toggle = go->AddComponent<UIToggle>();
        toggle->group = in.Byte() % 2;
        toggle->startsActive = (in.Byte() & 1) != 0;
    } else if (mode == 1) {
        slider = go->AddComponent<UISlider>();
        slider->numberOfSteps = int32_t(in.Byte()) - 2;
    } else if (mode == 3) {
        popup = go->AddComponent<UIPopupList>();
        for (int i = 0; i < children; ++i) popup->AddItem(in.Text());
    } else {
        for (int i = 0; i < children; ++i) {
            auto* child = managed::New<MorvaEngine::GameObject>(in.Text());
            child->get_transform()->SetParent(go->get_transform(), false);
            auto* t = child->AddComponent<UIToggle>();
            const uint8_t flags = in.Byte();
            t->group = flags & 1;
            t->optionCanBeNone = (flags & 2) != 0;
            if ((flags & 4) != 0) child->SetActive(false);
        }
    }
    auto* saved = go->AddComponent<UISavedOption>();
    if ((in.Byte() & 1) != 0) saved->keyName = key;
    managed::CatchManaged([&] { go->SetActive(true); });
    if (toggle != nullptr) managed::CatchManaged([&] { toggle->Start(); });
    if (slider != nullptr) managed::CatchManaged([&] { slider->Start(); });
    if (popup != nullptr) managed::CatchManaged([&] { popup->Start(); });

    // Clicks and writes, then a disable that stores the state and an enable that restores it.
    for (int step = 0; step < 4 && in.at < in.size; ++step) {
        const uint8_t act = in.Byte();
        managed::CatchManaged([&] {
            if (toggle != nullptr) {
                if ((act & 1) != 0)
                    toggle->OnClick();
                else
                    toggle->set_value((act & 2) != 0);
            }
            if (slider != nullptr) slider->set_value(float(act) / 200.0f);
            if (popup != nullptr) {
                if (popup->items->Count() > 0) popup->set_value((*popup->items)[act % popup->items->Count()]);
                popup->Show();
                popup->OnKey(static_cast<MorvaEngine::KeyCode>(273 + act % 2));
            }
            auto* toggles = go->GetComponentsInChildren<UIToggle>(true);
            if (toggles->Length() > 0) {
                UIToggle* t = toggles->Get()[act % toggles->Length()];
                t->Start();
                t->OnClick();
            }
            saved->set_enabled((act & 4) == 0);
        });
    }
    managed::CatchManaged([&] { saved->set_enabled(false); });
    MorvaEngine::PlayerPrefs::DeleteKey(key);

    if (Morva::Object* o = FindObjectFromInstanceID(rootId)) DestroyObjectImmediate(o, true);
    return 0;
}
