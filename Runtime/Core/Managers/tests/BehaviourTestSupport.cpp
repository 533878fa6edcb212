/*
 * Gives the test behaviour its serialization, with one template serving the write, read, remap and
 * type tree passes, and prepares the classes the fixture needs.
 */
#include "Runtime/Core/Managers/tests/BehaviourTestSupport.h"

#include "Runtime/Serialization/TransferFunctions.h"

namespace behaviourtest {

template <class TransferFunction>
void TestBehaviour::Transfer(TransferFunction& transfer) {
    // The base goes first: its padded enabled flag fills bytes 0 to 3, so m_Value starts at 4 and
    // m_Target at 8.
    Morva::Behaviour::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Target, "m_Target");
}

void TestBehaviour::TransferBinaryWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }
void TestBehaviour::TransferBinaryRead(BinaryReadTransfer& transfer) { Transfer(transfer); }
void TestBehaviour::TransferPPtrRemap(PPtrRemapTransfer& transfer) { Transfer(transfer); }
void TestBehaviour::TransferTypeTree(TypeTreeTransfer& transfer) {
    transfer.BeginTransfer("Base", kClassName, this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}

void EnsureBehaviourTestClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    // Managers that already exist are kept, as another test may have created them.
    if (!AreBehaviourManagersCreated()) Morva::Behaviour::InitializeClass();
    RegisterTestClass(TestAsset::kClassID, &TestAsset::RegisterClass);
}

}  // namespace behaviourtest
