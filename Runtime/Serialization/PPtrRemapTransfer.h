#pragma once
// Visits only the object references of an object and lets a GenerateIDFunctor replace each one.
// Include through TransferFunctions.h.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Serialization/GenerateIDFunctor.h"
#include "Runtime/Serialization/SerializeTraits.h"
#include "Runtime/Serialization/TransferBase.h"

class PPtrRemapTransfer : public TransferBase {
  public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapping = true;
    static constexpr bool kIsTypeTree = false;

    PPtrRemapTransfer(uint32_t flags, bool writeBack) : TransferBase(flags), m_WriteBack(writeBack) {
        m_MetaFlags.push_back(0);
    }

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    bool IsWritingBack() const { return m_WriteBack; }

    void PushMetaFlag(uint32_t flags) { m_MetaFlags.push_back(flags | m_MetaFlags.back()); }
    void PopMetaFlag() {
        if (m_MetaFlags.size() > 1) m_MetaFlags.pop_back();
    }
    uint32_t GetMetaFlags() const { return m_MetaFlags.back(); }

    template <class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = kNoTransferFlags) {
        (void)name;
        if constexpr (SerializeTraits<T>::kMightContainPPtr) {
            if (metaFlags != 0) PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != 0) PopMetaFlag();
        }
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t metaFlags = 0) {
        (void)typeName;
        Transfer(data, name, metaFlags);
    }

    template <class T>
    void TransferBasicData(T&) {}
    void Align() {}

    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t metaFlags = kNoTransferFlags) {
        typedef typename Container::value_type Element;
        if constexpr (SerializeTraits<Element>::kMightContainPPtr) {
            if (metaFlags != 0) PushMetaFlag(metaFlags);
            for (Element& element : data) SerializeTraits<Element>::Transfer(element, *this);
            if (metaFlags != 0) PopMetaFlag();
        }
    }

    template <class Map>
    void TransferSTLStyleMap(Map& data, uint32_t metaFlags = kNoTransferFlags) {
        typedef typename Map::key_type Key;
        typedef typename Map::mapped_type Value;
        if (metaFlags != 0) PushMetaFlag(metaFlags);
        if constexpr (SerializeTraits<Key>::kMightContainPPtr) {
            // Keys cannot change in place: visit copies and rebuild the map.
            std::vector<std::pair<Key, Value>> pairs(data.begin(), data.end());
            for (auto& pair : pairs) SerializeTraits<std::pair<Key, Value>>::Transfer(pair, *this);
            if (m_WriteBack) {
                data.clear();
                for (auto& pair : pairs) data.insert(std::move(pair));
            }
        } else if constexpr (SerializeTraits<Value>::kMightContainPPtr) {
            for (auto& entry : data) Transfer(entry.second, "second");
        }
        if (metaFlags != 0) PopMetaFlag();
    }

    void TransferPPtr(int32_t& instanceID) {
        if (m_Functor == nullptr) return;
        int32_t result = m_Functor->GenerateInstanceID(instanceID, m_MetaFlags.back());
        if (m_WriteBack) instanceID = result;
    }

    void TransferTypeless(uint32_t*, const char*, uint32_t = 0) {}
    void TransferTypelessData(uint32_t, void*) {}

  private:
    GenerateIDFunctor* m_Functor = nullptr;
    bool m_WriteBack;
    std::vector<uint32_t> m_MetaFlags;
};
