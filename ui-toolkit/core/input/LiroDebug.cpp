#include "ui-toolkit/core/input/LiroDebug.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/gui/GUILayout.h"
#include "scripting-api/gui/GUILayoutEntries.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/util/LiroTools.h"

namespace {
bool s_rayDebug = false;
managed::StaticRoot<System::Collections::Generic::List<System::String*>> s_debugLines;
managed::StaticRoot<LiroDebug> s_debugInstance;
managed::StaticRoot<MorvaEngine::GUILayoutOptions> s_noLayoutOptions;

// Twenty lines and the new one.
constexpr int32_t kMaxKeptLines = 20;

MorvaEngine::GUILayoutOptions* NoOptions() {
    if (s_noLayoutOptions.Get() == nullptr) s_noLayoutOptions = MorvaEngine::GUILayoutOptions::New(0);
    return s_noLayoutOptions.Get();
}
}  // namespace

System::Collections::Generic::List<System::String*>* LiroDebug::Lines() {
    if (s_debugLines.Get() == nullptr)
        s_debugLines = managed::New<System::Collections::Generic::List<System::String*>>();
    return s_debugLines.Get();
}

bool LiroDebug::get_debugRaycast() { return s_rayDebug; }

void LiroDebug::set_debugRaycast(bool value) {
    if (!MorvaEngine::Application::get_isPlaying()) return;
    s_rayDebug = value;
    if (value) CreateInstance();
}

void LiroDebug::CreateInstance() {
    if (managed::IsAlive(s_debugInstance.Get())) return;
    auto* go = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("_Liro Debug"));
    s_debugInstance = go->AddComponent<LiroDebug>();
    MorvaEngine::Object::DontDestroyOnLoad(go);
}

void LiroDebug::Log(managed::Array<System::Object*>* objs) {
    std::string text;
    if (objs != nullptr) {
        for (int32_t i = 0; i < objs->Length(); ++i) {
            if (i != 0) text += ", ";
            System::Object* each = objs->Get()[i];
            System::String* form = each != nullptr ? each->ToString() : nullptr;
            if (form != nullptr) text += form->ToUTF8();
        }
    }
    LogString(System::String::New(text));
}

void LiroDebug::LogString(System::String* text) {
    if (!MorvaEngine::Application::get_isPlaying()) {
        Debug::Log(text);
        return;
    }
    auto* lines = Lines();
    if (lines->get_Count() > kMaxKeptLines) lines->RemoveAt(0);
    lines->Add(text);
    CreateInstance();
}

void LiroDebug::Clear() { Lines()->Clear(); }

void LiroDebug::DrawBounds(MorvaEngine::Bounds b) {
    MorvaEngine::Vector3 c = b.get_center();
    MorvaEngine::Vector3 v0 = b.get_center() - b.get_extents();
    MorvaEngine::Vector3 v1 = b.get_center() + b.get_extents();
    MorvaEngine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    Debug::DrawLine(MorvaEngine::Vector3{v0.x, v0.y, c.z}, MorvaEngine::Vector3{v1.x, v0.y, c.z}, red);
    Debug::DrawLine(MorvaEngine::Vector3{v0.x, v0.y, c.z}, MorvaEngine::Vector3{v0.x, v1.y, c.z}, red);
    Debug::DrawLine(MorvaEngine::Vector3{v1.x, v0.y, c.z}, MorvaEngine::Vector3{v1.x, v1.y, c.z}, red);
    Debug::DrawLine(MorvaEngine::Vector3{v0.x, v1.y, c.z}, MorvaEngine::Vector3{v1.x, v1.y, c.z}, red);
}

void LiroDebug::OnGUI() {
    auto* lines = Lines();
    if (lines->get_Count() == 0) {
        MorvaEngine::GameObject* hovered = UICamera::hoveredObject.Get();
        if (s_rayDebug && managed::IsAlive(hovered) && MorvaEngine::Application::get_isPlaying()) {
            std::string path = LiroTools::GetHierarchy(hovered)->ToUTF8();
            std::string shown = "Last Hit: ";
            for (char ch : path)
                if (ch != '"') shown += ch;
            MorvaEngine::GUILayout::Label(System::String::New(shown), NoOptions());
        }
        return;
    }
    for (int32_t i = 0, n = lines->get_Count(); i < n; ++i) MorvaEngine::GUILayout::Label((*lines)[i], NoOptions());
}

MORVA_BIND(LiroDebug) {
    using namespace managed;
    MORVA_PROPERTY(debugRaycast);
    MORVA_METHOD(CreateInstance, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(Log);
    MORVA_METHOD(LogString);
    MORVA_METHOD(Clear);
    MORVA_METHOD(DrawBounds);
    MORVA_METHOD(OnGUI, MethodAttr::Private);
}
