// Touch streams into the on-screen joysticks and the tap trigger: two sticks (left and mirrored right)
// and a touch pad, each frame's touches (finger ids, phases, positions, tap counts) handed to every
// joystick's Update in turn and then to the trigger's. After every frame each output is at most unit
// length and no finger is latched by two joysticks.
// Input: frames of a count byte (0-5 touches), then per touch a finger byte, a phase byte, x and y as
// two bytes each (0-1023 and 0-767 pixels, so some fall off the 960 x 640 screen), a tap-count byte;
// a frame's time step is 1/60 s, or 0.25 s when the count byte's top bit is set.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Time/TimeManager.h"
#include "game/effects/samples/Joystick.h"
#include "game/startup/GameRegistration.h"
#include "platform/ios/Screen.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/gui/GUIElements.h"
#include "testsupport/ScriptingSetup.h"

namespace {

double g_TouchFuzzClock = 0;
TimeManager* g_TouchFuzzTime = nullptr;

void StartJoystickFuzzWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.graphicsClasses = true;
        setup.textClasses = true;  // GUI textures
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        ios::GetScreenManager().SetBackBufferSize(960, 640);
        SetTimeManagerClock([](void*) { return g_TouchFuzzClock; }, nullptr);
        g_TouchFuzzTime = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        g_TouchFuzzTime->Reset();
        g_TouchFuzzTime->AwakeAfterLoad(0);
        g_TouchFuzzTime->SetMaximumTimestep(1.0f);
        SetGlobalManagerAt(kTimeManager, g_TouchFuzzTime);
        return true;
    }();
    (void)started;
}

template <class T>
T* AddFuzzScript(Morva::GameObject& go) {
    auto* behaviour = static_cast<Morva::MonoBehaviour*>(
        AddComponentByClassID(go, Morva::MonoBehaviour::kClassID, managed::ClassOf<T>(), nullptr, nullptr));
    return behaviour != nullptr ? static_cast<T*>(behaviour->GetInstance()) : nullptr;
}

Vantor::Joystick* MakeFuzzStick(std::vector<Morva::GameObject*>& made, MorvaEngine::Rect inset, bool pad) {
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Stick");
    made.push_back(go);
    go->GetTransform()->SetLocalScale(Vector3f(0, 0, 0));
    auto* texture =
        static_cast<MorvaEngine::GUITexture*>(GetScriptingWrapper(AddComponentByName(*go, "GUITexture", nullptr)));
    texture->set_pixelInset(inset);
    Vantor::Joystick* stick = AddFuzzScript<Vantor::Joystick>(*go);
    stick->touchPad = pad;
    stick->touchZone = MorvaEngine::Rect{300, 100, 360, 300};
    stick->deadZone = pad ? 0.1f : 0.0f;
    stick->normalize = pad;
    stick->Start();
    return stick;
}

struct FuzzBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool Empty() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    uint16_t Word() { return uint16_t(Byte() | (Byte() << 8)); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartJoystickFuzzWorld();
    if (size > (1u << 14)) return 0;
    Vantor::Joystick::joysticks = nullptr;
    Vantor::Joystick::enumeratedJoysticks = false;

    std::vector<Morva::GameObject*> made;
    std::vector<Vantor::Joystick*> sticks = {
        MakeFuzzStick(made, MorvaEngine::Rect{20, 20, 100, 100}, false),
        MakeFuzzStick(made, MorvaEngine::Rect{840, 20, 100, 100}, false),
        MakeFuzzStick(made, MorvaEngine::Rect{0, 0, 0, 0}, true),
    };
    Morva::GameObject* triggerObject = Morva::CreateGameObjectWithTransform("Trigger");
    made.push_back(triggerObject);
    auto* trigger = AddFuzzScript<Vantor::TriggerOnMouseOrJoystick>(*triggerObject);
    trigger->Start();

    FuzzBytes in{data, size};
    std::vector<ios::TouchRecord> touches;
    while (!in.Empty()) {
        const uint8_t head = in.Byte();
        touches.clear();
        for (int i = 0; i < (head & 0x7) % 6; ++i) {
            ios::TouchRecord touch;
            touch.fingerId = in.Byte() % 8;
            touch.phase = in.Byte() % 5;
            touch.position[0] = float(in.Word() % 1024);
            touch.position[1] = float(in.Word() % 768);
            touch.tapCount = in.Byte() % 5;
            touches.push_back(touch);
        }
        g_TouchFuzzClock += (head & 0x80) != 0 ? 0.25 : 1.0 / 60.0;
        g_TouchFuzzTime->Update();
        ios::SetFrameTouches(touches.data(), int(touches.size()));
        for (Vantor::Joystick* stick : sticks) stick->Update();
        trigger->Update();

        for (size_t a = 0; a < sticks.size(); ++a) {
            const MorvaEngine::Vector2 p = sticks[a]->position;
            const float length = std::sqrt(p.x * p.x + p.y * p.y);
            if (!(length <= 1.0001f)) __builtin_trap();
            for (size_t b = a + 1; b < sticks.size(); ++b)
                if (sticks[a]->lastFingerId != -1 && sticks[a]->lastFingerId == sticks[b]->lastFingerId)
                    __builtin_trap();
        }
    }
    ios::ClearFrameTouches();
    for (Morva::GameObject* go : made) DestroyObjectImmediate(go, true);
    return 0;
}
