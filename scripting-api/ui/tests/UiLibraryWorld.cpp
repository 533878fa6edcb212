#include "scripting-api/ui/tests/UiLibraryWorld.h"

#include <cstdarg>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/ios/Screen.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace uilibtest {

std::vector<std::string>*& CurrentLogSink() {
    static std::vector<std::string>* sink = nullptr;
    return sink;
}

void UiLibraryTest::SetUpTestSuite() { scriptingtest::EnsureScriptingWorld(); }

void UiLibraryTest::SetUp() {
    CurrentLogSink() = &logs_;
    SetLogReceivedCallback(
        [](const std::string& message, const std::string&, LogType) {
            if (CurrentLogSink() != nullptr) CurrentLogSink()->push_back(message);
        },
        true);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    ios::GetScreenManager().UpdateSurfaceSize(800, 600, 3);
    factories_.push_back(ScopedClassFactory::For<TimeManager>());
    factories_.push_back(ScopedClassFactory::For<DelayedCallManager>());
    factories_.push_back(ScopedClassFactory::For<InputManager>());
    delayed_ = CreateObject<DelayedCallManager>();
    SetGlobalManagerAt(kDelayedCallManager, delayed_);
    input_ = CreateObject<InputManager>();
    SetGlobalManagerAt(kInputManager, input_);
    ios::ClearFrameTouches();
    SetTimeManagerClock([](void*) { return s_clock; }, nullptr);
    time_ = CreateObject<TimeManager>();
    SetGlobalManagerAt(kTimeManager, time_);
    // The first frames of a new clock have a fixed delta.
    Frame(0.2);
    Frame(0.2);
}

void UiLibraryTest::TearDown() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
        if (Morva::Object* o = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(o, true);
    }
    created_.clear();
    ios::ClearFrameTouches();
    SetGlobalManagerAt(kInputManager, nullptr);
    DestroySingleObject(input_);
    SetGlobalManagerAt(kDelayedCallManager, nullptr);
    DestroySingleObject(delayed_);
    SetGlobalManagerAt(kTimeManager, nullptr);
    DestroySingleObject(time_);
    SetTimeManagerClock(nullptr, nullptr);
    factories_.clear();
    SetLogReceivedCallback(nullptr, false);
    SetConsoleFilterCallback(nullptr);
    CurrentLogSink() = nullptr;
}

MorvaEngine::GameObject* UiLibraryTest::Go(const char* name, MorvaEngine::GameObject* parent) {
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New(name));
    created_.push_back(go->GetInstanceID());
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform());
    return go;
}

MorvaEngine::GameObject* UiLibraryTest::UiGo(const char* name, MorvaEngine::GameObject* parent) {
    Morva::GameObject* native = CreateGameObject(name, "RectTransform", nullptr);
    created_.push_back(native->GetInstanceID());
    auto* go = static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(native));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

void UiLibraryTest::Frame(double seconds) {
    s_clock += seconds;
    time_->Update();
    delayed_->Update(kRunDynamicFrameRate);
}

void UiLibraryTest::EndInputFrame() {
    input_->ClearFrameInput();
    ios::ClearFrameTouches();
}

int UiLibraryTest::CountLogs(const std::string& text) const {
    int count = 0;
    for (const std::string& line : logs_) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

}  // namespace uilibtest
