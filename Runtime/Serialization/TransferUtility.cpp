/*
 * Runs one object through one of the four transfers, with the cache access and the transfer living
 * on the stack for that single call. Data flows from the object's transfer method through the
 * transfer into the cached writer, or from the cached reader back into the fields. The two
 * reference methods convert between an instance ID and the stored pair of file ID and path ID.
 */
#include "Runtime/Serialization/TransferUtility.h"

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialization/TransferFunctions.h"

void BinaryWriteTransfer::TransferPPtrToFile(int32_t instanceID) {
    int32_t fileID = 0;
    int32_t pathID = 0;
    InstanceIDToFileIDAndPathID(instanceID, fileID, pathID);
    // The file ID goes first, in the order in which the type tree lists m_FileID and m_PathID.
    m_Cache->Write(fileID);
    m_Cache->Write(pathID);
}

int32_t BinaryReadTransfer::TransferPPtrFromFile(int32_t fileID, int32_t pathID) {
    return FileIDAndPathIDToInstanceID(fileID, pathID);
}

bool WriteObjectToVector(Morva::Object& object, std::vector<uint8_t>& out, uint32_t options) {
    out.clear();
    MemoryCacheWriter cache(out);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer(options);
    transfer.SetWriter(writer);
    object.TransferBinaryWrite(transfer);
    return writer.CompleteWriting();
}

bool ReadObjectFromCache(Morva::Object& object, CacheReaderBase& cache, size_t position, size_t size, uint32_t options,
                         size_t* endPosition) {
    CachedReader reader;
    reader.InitRead(cache, position, size);
    BinaryReadTransfer transfer(options);
    transfer.SetReader(reader);
    object.TransferBinaryRead(transfer);
    size_t end = reader.End();
    // The end position is handed out after a failed read too.
    if (endPosition != nullptr) *endPosition = end;
    return !reader.IsOutOfBounds();
}

bool ReadObjectFromVector(Morva::Object& object, const std::vector<uint8_t>& data, uint32_t options) {
    MemoryCacheReader cache(data);
    return ReadObjectFromCache(object, cache, 0, data.size(), options);
}

void GenerateTypeTree(Morva::Object& object, TypeTree& tree, uint32_t options) {
    // BeginTransfer does not clear the root's children, so nodes of an earlier tree would stay in
    // front of the new ones.
    tree = TypeTree();
    RTTI* record = FindClassRecord(object.GetClassID());
    // Without a class record or a positive size this is 0, which leaves the byte offsets at -1.
    size_t size = record != nullptr && record->size > 0 ? size_t(record->size) : 0;
    TypeTreeTransfer transfer(tree, options, &object, size);
    object.TransferTypeTree(transfer);
}

void RemapObjectReferences(Morva::Object& object, GenerateIDFunctor& functor, bool writeBack, uint32_t options) {
    PPtrRemapTransfer transfer(options, writeBack);
    transfer.SetGenerateIDFunctor(&functor);
    object.TransferPPtrRemap(transfer);
}
