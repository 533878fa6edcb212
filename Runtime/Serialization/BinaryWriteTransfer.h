/*
 * Encodes values into a flat stream that carries no field names, so the order of the Transfer
 * calls is the format and must match the order in which BinaryReadTransfer reads. Each value goes
 * through its SerializeTraits, which receives this object, and the bytes end up in one shared
 * CachedWriter. SetWriter must be called before the first value, because the writer pointer starts
 * out null.
 */
#pragma once
// Writes an object's fields through a CachedWriter. Include through TransferFunctions.h.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/SerializeTraits.h"
#include "Runtime/Serialization/TransferBase.h"

class BinaryWriteTransfer : public TransferBase {
  public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;
    static constexpr bool kIsRemapping = false;
    static constexpr bool kIsTypeTree = false;

    explicit BinaryWriteTransfer(uint32_t flags = 0, int targetPlatform = -2)
        : TransferBase(flags), m_TargetPlatform(targetPlatform) {}

    // The writer is borrowed and must outlive the transfers.
    void SetWriter(CachedWriter& writer) { m_Cache = &writer; }
    CachedWriter& GetCachedWriter() { return *m_Cache; }
    int GetTargetPlatform() const { return m_TargetPlatform; }

    template <class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = kNoTransferFlags) {
        (void)name;
        (void)metaFlags;
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t metaFlags = 0) {
        (void)typeName;
        Transfer(data, name, metaFlags);
    }

    template <class T>
    void TransferBasicData(T& data) {
        m_Cache->Write(data);
    }

    void Align() { m_Cache->Align(); }

    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t metaFlags = kNoTransferFlags) {
        (void)metaFlags;
        typedef typename Container::value_type Element;
        int32_t count = static_cast<int32_t>(data.size());
        m_Cache->Write(count);
        // Basic elements are written as one raw block, so the container must be contiguous: three
        // int32_t values take 4 bytes of count and 12 of data.
        if constexpr (SerializeTraits<Element>::kIsBasicType) {
            if (count > 0) m_Cache->Write(data.data(), sizeof(Element) * size_t(count));
        } else {
            for (Element& element : data) SerializeTraits<Element>::Transfer(element, *this);
        }
    }

    template <class Map>
    void TransferSTLStyleMap(Map& data, uint32_t metaFlags = kNoTransferFlags) {
        (void)metaFlags;
        typedef std::pair<typename Map::key_type, typename Map::mapped_type> Pair;
        int32_t count = static_cast<int32_t>(data.size());
        m_Cache->Write(count);
        for (auto& entry : data) {
            // A map entry's key is const, while the traits take a non-const reference, so each
            // entry is copied into a plain pair first. Entries are written in the map's iteration
            // order.
            Pair pair(entry.first, entry.second);
            SerializeTraits<Pair>::Transfer(pair, *this);
        }
    }

    // (m_FileID, m_PathID) relative to the written file, or (instance ID, 0) in memory.
    void TransferPPtr(int32_t& instanceID) {
        if (NeedsInstanceIDRemapping()) {
            TransferPPtrToFile(instanceID);
            return;
        }
        m_Cache->Write(instanceID);
        // Fills the second half of the pair: the reader consumes two numbers for every reference
        // and, in memory, ignores this one.
        m_Cache->Write(int32_t(0));
    }
    void TransferPPtrToFile(int32_t instanceID);

    void TransferTypeless(uint32_t* byteSize, const char* name, uint32_t metaFlags = 0) {
        (void)name;
        (void)metaFlags;
        // Writes the size alone; the bytes themselves are left to TransferTypelessData.
        m_Cache->Write(static_cast<int32_t>(*byteSize));
    }
    void TransferTypelessData(uint32_t byteSize, const void* data) {
        if (byteSize > 0) m_Cache->Write(data, byteSize);
        m_Cache->Align();
    }

  private:
    CachedWriter* m_Cache = nullptr;
    int m_TargetPlatform;
};
