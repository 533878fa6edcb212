#pragma once
// Shared set-up for the scene-graph tests: the object model with the scene classes, recording stand-ins
// for component classes that other subsystems build (installed on their class IDs for the length of
// a test), and message handlers that record what each component heard.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"

namespace scenetest {

using Morva::Component;
using Morva::GameObject;

// Every recorded event, in order: "what:name[:value]".
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}
inline void Record(const std::string& text) { Events().push_back(text); }

typedef void (*StubCallback)(Component* self);

// Per-class hooks a test can set (cleared by the fixture).
struct StubHooks {
    StubCallback onDeactivate = nullptr;
    StubCallback onAwake = nullptr;
    StubCallback onWillDestroy = nullptr;
};
inline std::map<int, StubHooks>& Hooks() {
    static std::map<int, StubHooks> hooks;
    return hooks;
}
// Per-message hooks a test can set (cleared by the fixture), run by the recording handler after it
// records: "OnTransformParentChanged" -> callback on the receiving component.
inline std::map<std::string, StubCallback>& MessageHooks() {
    static std::map<std::string, StubCallback> hooks;
    return hooks;
}

// A component standing in for a class of another subsystem; it records its lifetime calls.
template <int ID>
class StubComponent : public Component {
  public:
    static constexpr int kClassID = ID;
    StubComponent(MemoryLabel label, int mode) : Component(label, mode) {}
    int GetClassID() const override { return ID; }
    void AwakeAfterLoad(int mode) override {
        Component::AwakeAfterLoad(mode);
        if (mode == Morva::kActivateAwakeFromLoad) Record("Awake:" + Tag());
        if (StubCallback cb = Hooks()[ID].onAwake) cb(this);
    }
    void Deactivate(int mode) override {
        Record("Deactivate:" + Tag() + ":" + std::to_string(mode));
        if (StubCallback cb = Hooks()[ID].onDeactivate) cb(this);
    }
    void WillDestroyComponent() override {
        Record("WillDestroy:" + Tag());
        if (StubCallback cb = Hooks()[ID].onWillDestroy) cb(this);
    }
    std::string Tag() const { return std::string(GetName()) + "." + ClassNameForID(ID); }
};

// A RectTransform stand-in: a transform that reports class 224.
class StubRectTransform : public Morva::Transform {
  public:
    StubRectTransform(MemoryLabel label, int mode) : Morva::Transform(label, mode) {}
    int GetClassID() const override { return 224; }
};

// Installs the stand-ins' factories on placeholder classes and puts the placeholders back after.
class ScopedStubClasses {
  public:
    ScopedStubClasses() {
        Install<23>();   // MeshRenderer
        Install<33>();   // MeshFilter
        Install<102>();  // TextMesh
        Install<212>();  // SpriteRenderer
        Install<65>();   // BoxCollider
        Install<54>();   // Rigidbody
        Install<50>();   // Rigidbody2D
        Install<59>();   // HingeJoint
        Install<168>();  // AudioEchoFilter
        Install<82>();   // AudioSource
        Install<81>();   // AudioListener
        Install<108>();  // Light
        Install<20>();   // Camera
        Install<223>();  // Canvas
        Install<95>();   // Animator
        InstallFactory(224, &ProduceObject<StubRectTransform>, int(sizeof(StubRectTransform)));
    }
    ~ScopedStubClasses() {
        for (auto& saved : m_Saved) {
            RTTI* record = FindClassRecord(saved.first);
            record->factory = saved.second.first;
            record->size = saved.second.second;
        }
    }

  private:
    template <int ID>
    void Install() {
        InstallFactory(ID, &ProduceObject<StubComponent<ID>>, int(sizeof(StubComponent<ID>)));
    }
    void InstallFactory(int id, ObjectFactoryFunction factory, int size) {
        RTTI* record = FindClassRecord(id);
        m_Saved[id] = {record->factory, record->size};
        record->factory = factory;
        record->size = size;
    }
    std::map<int, std::pair<ObjectFactoryFunction, int>> m_Saved;
};

void RecordingHandler(Morva::Object* receiver, int messageIndex, MessageData& data);

inline void EnsureSceneGraphForTests() {
    static bool done = false;
    EnsureObjectModelForTests();
    if (done) return;
    done = true;
    InstallSceneGraphClassesIntoRunningRegistry();
    GameObject::InitializeMessageIdentifiers();
    // Lights listen to everything the scene graph sends; cameras only to added components.
    const MessageIdentifier* listened[] = {
        &kTransformChanged, &kTransformParentChanged, &kTransformChildrenChanged, &kBeforeTransformParentChanged,
        &kLayersChanged,    &kDidAddComponent};
    for (const MessageIdentifier* message : listened)
        GameObject::RegisterMessageHandler(108, *message, RecordingHandler, 0);
    GameObject::RegisterMessageHandler(20, kDidAddComponent, RecordingHandler, 0);
    GameObject::InitializeMessageHandlers();
}

inline void RecordingHandler(Morva::Object* receiver, int messageIndex, MessageData& data) {
    std::string text =
        std::string(GameObject::GetMessageHandlers().GetMessageName(messageIndex)) + ":" + receiver->GetName();
    if (data.type == kMessageIntParameter) text += ":" + std::to_string(data.data.intValue);
    Record(text);
    auto hook = MessageHooks().find(GameObject::GetMessageHandlers().GetMessageName(messageIndex));
    if (hook != MessageHooks().end() && hook->second != nullptr) hook->second(static_cast<Component*>(receiver));
}

class SceneGraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureSceneGraphForTests();
        m_Stubs = new ScopedStubClasses();
        Events().clear();
        Hooks().clear();
        MessageHooks().clear();
    }
    void TearDown() override {
        MessageHooks().clear();
        for (int32_t id : m_Created) DestroyObjectImmediate(FindObjectFromInstanceIDUnlocked(id), true);
        Hooks().clear();
        delete m_Stubs;
    }

    // An active game object with a transform, optionally under a parent.
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        GameObject* go = Morva::CreateGameObjectWithTransform(name);
        if (parent != nullptr) go->GetTransform()->SetParent(parent->GetTransform(), false);
        if (parent == nullptr) m_Created.push_back(go->GetInstanceID());
        return go;
    }
    template <int ID>
    StubComponent<ID>* Attach(GameObject* go) {
        auto* component =
            static_cast<StubComponent<ID>*>(CreateObjectOfClass(ID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        component->Reset();
        go->AddComponentInternal(component);
        return component;
    }
    size_t CountEvents(const std::string& prefix) const {
        size_t count = 0;
        for (const std::string& e : Events())
            if (e.rfind(prefix, 0) == 0) ++count;
        return count;
    }
    std::vector<std::string> EventsStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& e : Events())
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    ScopedStubClasses* m_Stubs = nullptr;
    std::vector<int32_t> m_Created;
};

}  // namespace scenetest
