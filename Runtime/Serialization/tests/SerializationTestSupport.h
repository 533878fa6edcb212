#pragma once
// Test classes and helpers for the serialized-file, persistent-manager and loading tests.

#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Serialization/TransferFunctions.h"

// Every awake call of the test classes, in order: (instance ID, mode).
struct AwakeRecord {
    int32_t instanceID;
    int mode;
};
std::vector<AwakeRecord>& AwakeLog();

// An asset with values, an array and references (one followed, one not).
class TestNode : public NamedObject {
  public:
    static constexpr int kClassID = 204;
    static constexpr const char* kClassName = "TestNode";
    typedef NamedObject Super;
    TestNode(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass();
    void AwakeAfterLoad(int mode) override {
        AwakeLog().push_back({GetInstanceID(), mode});
        if (m_DestroyOnAwake != 0) DestroyObjectByInstanceID(m_DestroyOnAwake);
    }
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    int32_t m_DestroyOnAwake = 0;  // not serialized: an awake that destroys another object
    int32_t m_Value = 0;
    std::vector<int32_t> m_Numbers;
    PPtr<Morva::Object> m_Strong;
    PPtr<Morva::Object> m_Weak;
    std::vector<PPtr<Morva::Object>> m_Children;
};

// A global manager.
class TestSettingsManager : public GlobalGameManager {
  public:
    static constexpr int kClassID = 209;
    static constexpr const char* kClassName = "TestSettingsManager";
    TestSettingsManager(MemoryLabel label, int mode) : GlobalGameManager(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass();
    void AwakeAfterLoad(int mode) override { AwakeLog().push_back({GetInstanceID(), mode}); }
};

// Registered under the component base class.
class TestComponent : public NamedObject {
  public:
    static constexpr int kClassID = 206;
    static constexpr const char* kClassName = "TestComponent";
    TestComponent(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass();
    void AwakeAfterLoad(int mode) override { AwakeLog().push_back({GetInstanceID(), mode}); }
};

// Reads its array from the file's first resource image.
class TestImageUser : public NamedObject {
  public:
    static constexpr int kClassID = 211;
    static constexpr const char* kClassName = "TestImageUser";
    typedef NamedObject Super;
    TestImageUser(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass();
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    std::vector<int32_t> m_Data;
};

void EnsureSerializationTestClasses();
TestNode* MakeTestNode(int32_t value);

// A directory under the temporary folder, emptied at construction, removed with the object.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const char* name);
    ~TemporaryFolder();
    const std::string& Path() const { return m_Path; }
    std::string File(const std::string& name) const { return m_Path + "/" + name; }

  private:
    std::string m_Path;
};
