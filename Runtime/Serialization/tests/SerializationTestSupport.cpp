/*
 * Supplies what the serialization tests share: small object classes with known fields, a log of
 * awake calls and a temporary folder. EnsureSerializationTestClasses registers the classes and has
 * to run before objects of them are created; MakeTestNode does so itself. The Transfer templates
 * describe the fields once for reading and writing alike.
 */
#include "Runtime/Serialization/tests/SerializationTestSupport.h"

#include <unistd.h>

#include "Runtime/Core/Utilities/File.h"

std::vector<AwakeRecord>& AwakeLog() {
    // Built on first use and shared by all callers through the reference, so records stay until
    // someone clears them.
    static std::vector<AwakeRecord> log;
    return log;
}

// The order of these calls is the order of the fields in the data, so moving one changes the
// layout. m_Strong and m_Children carry the strong reference flag; m_Weak goes without it so that
// tests can tell the two kinds apart.
template <class TransferFunction>
void TestNode::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Numbers, "m_Numbers");
    transfer.Transfer(m_Strong, "m_Strong", kStrongPPtrMask);
    transfer.Transfer(m_Weak, "m_Weak");
    transfer.Transfer(m_Children, "m_Children", kStrongPPtrMask);
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(TestNode)

void TestNode::RegisterClass() {
    AddClassToRegistry(kClassID, NamedObject::kClassID, kClassName, sizeof(TestNode), &ProduceObject<TestNode>, false);
}

template <class TransferFunction>
void TestImageUser::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // The image must be selected before m_Data is read. The constexpr test keeps GetCachedReader
    // out of instantiations for transfers that do not read.
    if constexpr (TransferFunction::kIsReading) transfer.GetCachedReader().SetActiveResourceImage(0);
    transfer.Transfer(m_Data, "m_Data");
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(TestImageUser)

void TestImageUser::RegisterClass() {
    AddClassToRegistry(kClassID, NamedObject::kClassID, kClassName, sizeof(TestImageUser),
                       &ProduceObject<TestImageUser>, false);
}

void TestSettingsManager::RegisterClass() {
    AddClassToRegistry(kClassID, GlobalGameManager::kClassID, kClassName, sizeof(TestSettingsManager),
                       &ProduceObject<TestSettingsManager>, false);
}

void TestComponent::RegisterClass() {
    AddClassToRegistry(kClassID, 2, kClassName, sizeof(TestComponent), &ProduceObject<TestComponent>, false);
}

void EnsureSerializationTestClasses() {
    RegisterTestClass(TestNode::kClassID, &TestNode::RegisterClass);
    RegisterTestClass(TestSettingsManager::kClassID, &TestSettingsManager::RegisterClass);
    RegisterTestClass(TestComponent::kClassID, &TestComponent::RegisterClass);
    RegisterTestClass(TestImageUser::kClassID, &TestImageUser::RegisterClass);
}

TestNode* MakeTestNode(int32_t value) {
    EnsureSerializationTestClasses();
    TestNode* node = CreateObject<TestNode>();
    node->m_Value = value;
    return node;
}

TemporaryFolder::TemporaryFolder(const char* name) {
    // The process ID keeps parallel test runs apart. Two folders of the same name within one
    // process share a path, and the second would wipe the first.
    m_Path = std::string("/tmp/morva-test-") + name + "-" + std::to_string(getpid());
    // Clears what an aborted run with the same process ID may have left behind.
    DeleteFileOrDirectory(m_Path);
    CreateDirectoryRecursive(m_Path);
}

TemporaryFolder::~TemporaryFolder() { DeleteFileOrDirectory(m_Path); }
