/*
 * Turns the same transfer description that reads and writes an object into a tree of nodes,
 * without touching any stored data. Each templated Transfer opens a node, lets the field's traits
 * fill it in, and closes it; containers are described through one sample element. The state shared
 * by the calls is the open node and the running index.
 */
#pragma once
// Describes an object's fields as a TypeTree. Include through TransferFunctions.h.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialization/SerializeTraits.h"
#include "Runtime/Serialization/TransferBase.h"
#include "Runtime/Serialization/TypeTree.h"

class TypeTreeTransfer : public TransferBase {
  public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapping = false;
    // Compile-time marks by which a description can tell the transfer kinds apart; this kind only
    // describes.
    static constexpr bool kIsTypeTree = true;

    // objectSize 0 leaves byte offsets at -1.
    TypeTreeTransfer(TypeTree& root, uint32_t flags, const void* object, size_t objectSize);

    void BeginTransfer(const char* name, const char* typeName, const void* fieldAddress, uint32_t metaFlags);
    void EndTransfer();
    void BeginArrayTransfer(const char* name, const char* typeName, const void* countAddress, uint32_t metaFlags);
    void EndArrayTransfer();
    void SetVersion(int version);
    void Align();
    // Null before the first BeginTransfer and again once the root is closed.
    TypeTree* GetActiveNode() { return m_ActiveFather; }

    template <class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = kNoTransferFlags) {
        BeginTransfer(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t metaFlags = 0) {
        BeginTransfer(name, typeName, &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }

    template <class T>
    void TransferBasicData(T&) {
        // Sets the size of the open node rather than adding to it; the father gets it in
        // EndTransfer.
        m_ActiveFather->m_ByteSize = int32_t(sizeof(T));
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t metaFlags = kNoTransferFlags) {
        typedef typename Container::value_type Element;
        int32_t count = 0;
        BeginArrayTransfer("Array", "Array", &count, metaFlags);
        // One default element describes the array, so an empty container and a full one give the
        // same tree.
        Element element{};
        (void)data;
        Transfer(element, "data");
        EndArrayTransfer();
    }

    template <class Map>
    void TransferSTLStyleMap(Map& data, uint32_t metaFlags = kNoTransferFlags) {
        // A std::map's own value_type has a const key; this pair has a mutable one, as Transfer
        // takes its data by non-const reference.
        typedef std::pair<typename Map::key_type, typename Map::mapped_type> Pair;
        int32_t count = 0;
        BeginArrayTransfer("Array", "Array", &count, metaFlags);
        Pair element{};
        (void)data;
        Transfer(element, "data");
        EndArrayTransfer();
    }

    void TransferPPtr(int32_t& instanceID);

    void TransferTypeless(uint32_t* byteSize, const char* name, uint32_t metaFlags = 0);
    // The payload bytes have no influence on the layout.
    void TransferTypelessData(uint32_t, const void*) {}

  private:
    // Held by reference, so the caller's tree must outlive the transfer.
    TypeTree& m_Root;
    TypeTree* m_ActiveFather;
    const char* m_ObjectStart;
    size_t m_ObjectSize;
    // The next index to give out; a node gets its index on opening, so fathers are numbered before
    // their children.
    int32_t m_Index;
};
