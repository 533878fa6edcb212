#include "Runtime/Serialization/ObjectCopy.h"

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"

namespace {
constexpr int kAwakeFromCopy = 4;
}  // namespace

void GenerateTypeTreeForObject(Morva::Object& object, TypeTree& root, uint32_t options) {
    GenerateTypeTree(object, root, options);
}

void WriteObjectToBuffer(Morva::Object& object, std::vector<uint8_t>& buffer, uint32_t options) {
    std::vector<uint8_t>().swap(buffer);
    MemoryCacheWriter cache(buffer);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer(options, -2);
    transfer.SetWriter(writer);
    object.TransferBinaryWrite(transfer);
    size_t position = writer.GetPosition();
    bool ok = writer.CompleteWriting();
    if (!ok || position != buffer.size())
        ReportLogMessage("Error while writing serialized data.", __LINE__, kLogModeError);
    buffer.shrink_to_fit();
}

void ReadObjectFromBuffer(Morva::Object& object, const std::vector<uint8_t>& buffer, uint32_t options) {
    MemoryCacheReader cache(buffer);
    CachedReader reader;
    reader.InitRead(cache, 0, buffer.size());
    BinaryReadTransfer transfer(options);
    transfer.SetReader(reader);
    object.TransferBinaryRead(transfer);
    size_t end = reader.End();
    if (end > buffer.size()) ReportLogMessage("Error while reading serialized data.", __LINE__, kLogModeError);
}

bool CopySerializedObject(Morva::Object& source, Morva::Object& destination) {
    if (source.GetCachedClassID() != destination.GetCachedClassID()) {
        ReportLogMessage("Source and Destination Types do not match", __LINE__, kLogModeError);
        return false;
    }
    // Script components: the layout depends on the script.
    if (IsDerivedFrom(source.GetCachedClassID(), kMonoBehaviourClassID)) {
        TypeTree sourceTree;
        TypeTree destinationTree;
        GenerateTypeTreeForObject(source, sourceTree, kIsCloningObject);
        GenerateTypeTreeForObject(destination, destinationTree, kIsCloningObject);
        if (!CompareTypeTrees(sourceTree, destinationTree)) {
            ReportLogMessage("Source and Destination Types do not match", __LINE__, kLogModeError);
            return false;
        }
    }
    std::vector<uint8_t> buffer;
    WriteObjectToBuffer(source, buffer, kIsCloningObject);
    ReadObjectFromBuffer(destination, buffer, kIsCloningObject);
    destination.AwakeAfterLoad(kAwakeFromCopy);
    return true;
}

void CollectReferencedIDs(Morva::Object& object, std::set<int32_t>& ids) {
    IDCollectorFunctor collector(ids);
    collector.GenerateInstanceID(object.GetInstanceID(), kStrongPPtrMask);
}

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) {
    if ((metaFlags & kStrongPPtrMask) == 0) return instanceID;
    Morva::Object* object = ResolveObjectReference(instanceID);
    if (object == nullptr) return instanceID;
    if (!m_IDs.insert(instanceID).second) return instanceID;
    RemapObjectReferences(*object, *this, false, 0);
    return instanceID;
}
