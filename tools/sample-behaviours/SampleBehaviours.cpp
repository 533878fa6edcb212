/*
 * Spins an object about its Y axis and ties that behaviour into the engine's class registry,
 * serialization and update lists. RegisterSampleBehaviourClasses hands over RegisterClass as a
 * lifecycle callback, the serialization overrides all funnel into one Transfer template, and
 * AddToManager enters the object in both the frame and the fixed-step lists. The two call counters
 * are static, so they add up over all instances.
 */
#include "tools/sample-behaviours/SampleBehaviours.h"

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Math/MathUtils.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

int64_t SampleBehaviour::s_UpdateCalls = 0;
int64_t SampleBehaviour::s_FixedUpdateCalls = 0;

// Each node points back to this object. There are two because the behaviour sits in two managers'
// lists at the same time.
SampleBehaviour::SampleBehaviour(MemoryLabel label, int creationMode)
    : Morva::Behaviour(label, creationMode), m_UpdateNode(this), m_FixedNode(this) {}
SampleBehaviour::~SampleBehaviour() = default;

void SampleBehaviour::RegisterClass() {
    // The base goes first: the registry runs RegisterClass functions in class-ID order.
    if (FindClassRecord(Morva::Behaviour::kClassID) == nullptr) Morva::Behaviour::RegisterClass();
    AddClassToRegistry(kClassID, Morva::Behaviour::kClassID, kClassName, sizeof(SampleBehaviour),
                       &ProduceObject<SampleBehaviour>, false);
}

template <class TransferFunction>
void SampleBehaviour::Transfer(TransferFunction& transfer) {
    // Base data first, then the fields in this order. Reading and writing share the template, so
    // reordering the lines changes the layout of stored data. m_Started is not transferred, so a
    // freshly loaded object logs its start again.
    Morva::Behaviour::Transfer(transfer);
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder");
}
void SampleBehaviour::TransferBinaryWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }
void SampleBehaviour::TransferBinaryRead(BinaryReadTransfer& transfer) { Transfer(transfer); }
void SampleBehaviour::TransferPPtrRemap(PPtrRemapTransfer& transfer) { Transfer(transfer); }
void SampleBehaviour::TransferTypeTree(TypeTreeTransfer& transfer) {
    transfer.BeginTransfer("Base", kClassName, this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}

void SampleBehaviour::Update() {
    ++s_UpdateCalls;
    if (!m_Started) {
        m_Started = true;
        Morva::GameObject* gameObject = GetGameObjectPtr();
        std::string text = std::string("SampleBehaviour on ") + (gameObject ? gameObject->GetName() : "?") + " started";
        LogString(text);
    }
    TimeManager* time = GetTimeManagerPtr();
    // Degrees for this frame: 90 per second over a 0.02 s frame gives 1.8. Without a time manager
    // the angle is 0 and the object stands still.
    float angle = m_Speed * (time != nullptr ? time->GetDeltaTime() : 0.0f);
    Morva::GameObject* gameObject = GetGameObjectPtr();
    Morva::Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Morva::Transform>() : nullptr;
    if (transform != nullptr)
        transform->SetLocalRotation(transform->GetLocalRotation() *
                                    AxisAngleToQuaternion(Vector3f(0, 1, 0), angle * kDeg2Rad));
}

void SampleBehaviour::FixedUpdate() { ++s_FixedUpdateCalls; }

void SampleBehaviour::AddToManager() {
    GetBehaviourManager().AddBehaviour(m_UpdateNode, m_ExecutionOrder);
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, m_ExecutionOrder);
}

// Undoes AddToManager; both nodes must come out, or a list would still reach this object.
void SampleBehaviour::RemoveFromManager() {
    BaseBehaviourManager::RemoveBehaviour(m_UpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_FixedNode);
}

void RegisterSampleBehaviourClasses() {
    // Only stores the callback. The class itself is registered when the callbacks are run.
    AddClassLifecycleCallbacks(SampleBehaviour::kClassID, &SampleBehaviour::RegisterClass, nullptr, nullptr, nullptr);
}
