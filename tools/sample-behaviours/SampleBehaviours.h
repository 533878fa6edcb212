#pragma once
// The sample's behaviours, native until the managed bridge can run the sample assembly's scripts:
// SampleBehaviour counts its Update and FixedUpdate calls, turns its transform by m_Speed degrees per
// second and logs once when it first updates. The generator writes them into levels; the headless
// player reads and runs them.

#include <cstdint>
#include <string>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/SceneGraph/GameObject.h"  // before the behaviour header, which needs it complete

class SampleBehaviour : public Morva::Behaviour {
  public:
    static constexpr int kClassID = 7;  // an ID the engine leaves free
    static constexpr const char* kClassName = "SampleBehaviour";
    SampleBehaviour(MemoryLabel label, int creationMode);
    ~SampleBehaviour() override;
    int GetClassID() const override { return kClassID; }
    static void RegisterClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void TransferBinaryWrite(BinaryWriteTransfer& transfer) override;
    void TransferBinaryRead(BinaryReadTransfer& transfer) override;
    void TransferPPtrRemap(PPtrRemapTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    float m_Speed = 90.0f;
    int32_t m_ExecutionOrder = 0;

    // Calls made since the counters were last reset (the player prints them per frame).
    static int64_t s_UpdateCalls;
    static int64_t s_FixedUpdateCalls;

  private:
    bool m_Started = false;
    ListNode m_UpdateNode;
    ListNode m_FixedNode;
};

// Enters SampleBehaviour into the lifetime table (before InitializeClassRegistry).
void RegisterSampleBehaviourClasses();
