// The text input field fed outside text: arbitrary UTF-16 (lone surrogates, control codes, the marker
// itself) set as the value, validated as a whole and typed through the hidden-input touch keyboard in
// pieces, under a rule, a limit, an input type and a masked or plain label chosen by the bytes. Every
// path must end with a value no longer than the limit and the keyboard holding the marker; the sanitizers
// catch out-of-range indexing of the selection and the drawn window.
// Input: a head of four bytes (rule, limit, type and hiding, piece length), then UTF-16 code units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/CoreRegistration.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/ToolkitRegistration.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace {

double g_InputFuzzClock = 1.0;
TimeManager* g_InputFuzzTime = nullptr;

void StartInputFuzzWorld() {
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
        SetTimeManagerClock([](void*) { return g_InputFuzzClock; }, nullptr);
        g_InputFuzzTime = CreateObject<TimeManager>();
        g_InputFuzzTime->Reset();
        g_InputFuzzTime->AwakeAfterLoad(0);
        SetGlobalManagerAt(kTimeManager, g_InputFuzzTime);
        g_InputFuzzTime->Update();
        return true;
    }();
    (void)started;
}

void NextInputFuzzFrame() {
    g_InputFuzzClock += 1.0 / 60.0;
    g_InputFuzzTime->Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartInputFuzzWorld();
    if (size < 4 || size > 2048) return 0;
    const uint8_t rule = data[0];
    const uint8_t limit = data[1];
    const uint8_t kind = data[2];
    const size_t piece = 1 + data[3] % 12;
    std::u16string text;
    for (size_t i = 4; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

    ios::ResetKeyboard();
    auto* root = managed::New<MorvaEngine::GameObject>(System::String::New("UI Root"));
    const int32_t rootId = root->GetInstanceID();
    root->AddComponent<UIRoot>();
    root->AddComponent<UIPanel>();
    auto* field = managed::New<MorvaEngine::GameObject>(System::String::New("Field"));
    field->get_transform()->SetParent(root->get_transform(), false);
    auto* label = field->AddComponent<UILabel>();
    label->set_maxLineCount(1);
    label->set_overflowMethod((kind & 8) != 0 ? UILabelOverflow::ClampContent : UILabelOverflow::ShrinkContent);
    label->set_text(System::String::New("Name"));
    auto* in = field->AddComponent<UIInput>();
    in->label = label;
    in->validation = static_cast<UIInput::Validation>(rule % 6);
    in->characterLimit = (limit & 0x80) != 0 ? 0 : limit % 24;
    in->inputType = static_cast<UIInput::InputType>(kind % 3);
    in->hideInput = (kind & 4) != 0;
    const int32_t max = in->characterLimit;
    auto fits = [&](System::String* s) {
        if (max > 0 && s != nullptr && s->Length() > max) std::abort();
    };

    managed::CatchManaged([&] {
        System::String* whole = System::String::NewUtf16(text);
        fits(in->Validate(whole));
        in->set_value(whole);
        fits(in->get_value());

        // Selected, then the next frame opens the keyboard; each piece arrives after the marker.
        in->OnSelect(true);
        NextInputFuzzFrame();
        in->Update();
        for (size_t at = 0; at < text.size(); at += piece) {
            std::u16string typed = in->get_inputShouldBeHidden() ? u"|" : u"";
            typed += text.substr(at, piece);
            // An empty keyboard text (the marker deleted) is a backspace.
            if ((text[at] & 0x0F) == 0) typed.clear();
            ios::PlayerTypesOnKeyboard(System::String::NewUtf16(typed)->ToUTF8());
            NextInputFuzzFrame();
            in->Update();
            fits(in->get_value());
            if (in->get_inputShouldBeHidden() && in->get_isSelected() && ios::GetKeyboardText() != "|") std::abort();
        }
        in->Submit();
        in->OnSelect(false);
        fits(in->get_value());
    });

    if (Morva::Object* o = FindObjectFromInstanceID(rootId)) DestroyObjectImmediate(o, true);
    ios::ResetKeyboard();
    return 0;
}
