#pragma once
// The sample scripts' test scene: the engine with physics, legacy animation, GUI elements and materials
// and the whole game assembly, a 960x640 screen, and frames that run the player loop's script, physics,
// animation and delayed-call passes on a stepped clock with touches injected as the shell reports them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/behaviours/Behaviour.h"

class DelayedCallManager;
class PhysicsManager;
class ScriptMapper;
class TimeManager;
namespace Morva {
class GameObject;
class Object;
class Shader;
}  // namespace Morva
namespace MorvaEngine {
class Material;
}
namespace System {
class Object;
}

namespace sampletest {

void EnsureSampleWorld();

// The legacy emitter the engine keeps abstract, for the scripts that emit bursts and read life times:
// each new particle gets the emitter's maximum energy.
constexpr int kSampleTestEmitterClassID = 97;

// Notes the messages it gets by name, with the game time of each.
class MessageProbe : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("SampleTests", MessageProbe, MorvaEngine::MonoBehaviour)
  public:
    void OnSignal() { Note("OnSignal"); }
    void OnOther() { Note("OnOther"); }
    void OnStartFire() { Note("OnStartFire"); }
    void OnStopFire() { Note("OnStopFire"); }
    void OnFootstep() { Note("OnFootstep"); }
    size_t Count(const std::string& message) const;
    std::vector<std::string> heard;
    std::vector<double> times;

  private:
    void Note(const char* message);
};

// A script with nothing of its own: a signal's sender, a behaviour to switch on and off.
class PlainScript : public MorvaEngine::MonoBehaviour {
    MORVA_MEMBERLESS_CLASS("SampleTests", PlainScript, MorvaEngine::MonoBehaviour)
};

// One report of the engine log.
struct LogLine {
    std::string message;
    uint32_t mode;
    int instanceID;
};

class SampleScene : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // A game object (active unless asked), under parent when given.
    Morva::GameObject* Make(const char* name, Vector3f position = Vector3f(0, 0, 0),
                            Morva::GameObject* parent = nullptr, bool active = true);
    // A native component by class name.
    Morva::Object* AddNative(Morva::GameObject* go, const char* className);
    template <class T>
    T* AddNativeAs(Morva::GameObject* go, const char* className) {
        return static_cast<T*>(WrapObject(AddNative(go, className)));
    }
    // A script component of managed class T; its managed instance.
    template <class T>
    T* Script(Morva::GameObject* go) {
        return static_cast<T*>(AddScript(go, managed::ClassOf<T>()));
    }
    System::Object* AddScript(Morva::GameObject* go, managed::Class* klass);
    // The managed wrapper of an engine object.
    template <class T>
    static T* Wrap(Morva::Object* object) {
        return static_cast<T*>(WrapObject(object));
    }
    static System::Object* WrapObject(Morva::Object* object);
    static void SetActive(Morva::GameObject* go, bool active);
    // A material of a shader with the scripts' properties (_MainTex, _NoiseTex, _BumpMap, _TintColor,
    // _SelfIllumination, _SelfIllumStrength, _Color).
    MorvaEngine::Material* NewMaterial();
    static float MaterialFloat(MorvaEngine::Material* material, const char* property);
    // A mesh renderer with a new material.
    MorvaEngine::Material* AddRenderer(Morva::GameObject* go);

    // One frame of dt seconds: time, delayed start-up calls, the fixed steps (FixedUpdate, animation,
    // physics), Update, animators and animation, LateUpdate, the end of the frame. The touches given are the frame's.
    void Frame(double dt = kFrame);
    void Frames(int count, double dt = kFrame);
    // Frames until the game time has advanced by seconds (or just past it).
    void RunFor(double seconds, double dt = kFrame);
    void SetTouches(std::vector<ios::TouchRecord> touches) { touches_ = std::move(touches); }
    static ios::TouchRecord Touch(int32_t finger, float x, float y, int32_t phase, int32_t tapCount = 1);
    double Now() const;

    // Log reports since SetUp that contain `fragment`.
    size_t Logged(const std::string& fragment) const;
    std::vector<LogLine> log;

  private:
    std::vector<int32_t> objects_;
    std::vector<ios::TouchRecord> touches_;
    std::vector<int32_t> assets_;
    TimeManager* time_ = nullptr;
    DelayedCallManager* calls_ = nullptr;
    PhysicsManager* physics_ = nullptr;
    ScriptMapper* mapper_ = nullptr;
    Morva::Shader* shader_ = nullptr;
};

}  // namespace sampletest
