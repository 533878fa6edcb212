#pragma once
// What the object model asks of the persistent manager (the owner of serialized files and of the
// file identities of objects). The persistent manager implements this interface and installs
// itself with SetPersistentManagerInterface when the engine starts; until then there is no file to
// load from: nothing is loadable, references have no file identity, and managers are not found
// in any data file.

#include <cstdint>
#include <vector>

namespace Morva {
class Object;
}

struct FileIdentifierPair {
    int32_t fileID;
    int32_t pathID;
};

struct ManagerInFile {
    int32_t classID;
    int32_t instanceID;
};

class IPersistentManager {
  public:
    virtual ~IPersistentManager() = default;

    // Main thread: the object of the ID, read from its file when needed; null when not loadable.
    virtual Morva::Object* ReadObject(int32_t instanceID) = 0;
    // Any other thread: an object being integrated, or read on this thread (creation mode 1).
    virtual Morva::Object* ReadObjectThreaded(int32_t instanceID) = 0;
    virtual bool IsInstanceIDLoadable(int32_t instanceID) = 0;
    // Mode 1 also removes the object from its file's object table.
    virtual void MakeObjectUnpersistent(int32_t instanceID, int mode) = 0;
    // Relative to the file being read / written by the current transfer.
    virtual int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID) = 0;
    virtual FileIdentifierPair InstanceIDToFileIDAndPathID(int32_t instanceID) = 0;
    // The manager's main (recursive) mutex.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // The {class ID, instance ID} of every object of the named data file whose class is registered;
    // false when the file is not open.
    virtual bool CollectObjectsInFile(const char* fileName, std::vector<ManagerInFile>& out) = 0;
    // Raises the next positive instance ID to at least the value.
    virtual void ReserveInstanceIDsBelow(int32_t value) = 0;
    // A run-time object that a repair added to a loaded object becomes part of that object's file:
    // destroying the file's objects destroys it too. Managers without files keep nothing.
    virtual void AdoptObjectIntoFileOf(int32_t ownerInstanceID, int32_t addedInstanceID) {
        (void)ownerInstanceID;
        (void)addedInstanceID;
    }
};

// Null when no persistent manager is installed.
IPersistentManager* GetPersistentManagerInterface();
void SetPersistentManagerInterface(IPersistentManager* manager);
