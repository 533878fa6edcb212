/*
 * Decodes a flat stream of values in the order the calling code asks for them. Field names and
 * flags are ignored, so a field read out of turn shifts everything after it. Transfer passes each
 * value, together with this object, to its SerializeTraits; the methods for basic values, arrays,
 * maps and object references then draw their bytes from one shared CachedReader. SetReader has to
 * come first, since the reader pointer starts out null. Damage is recorded in the reader: once it
 * is marked, later values come out as zeros and counts are refused.
 */
#pragma once
// Reads an object's fields through a CachedReader. Include through TransferFunctions.h.
//
// Every count and length read from the data is checked against the bytes left in the object's
// range before a container is resized: a damaged count marks the data corrupted (reported once)
// and leaves the container empty.

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/SerializeTraits.h"
#include "Runtime/Serialization/TransferBase.h"

class BinaryReadTransfer : public TransferBase {
  public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapping = false;
    static constexpr bool kIsTypeTree = false;

    explicit BinaryReadTransfer(uint32_t flags = 0) : TransferBase(flags) {}

    // Keeps a pointer, not a copy: the reader must outlive the transfers made through it.
    void SetReader(CachedReader& reader) { m_Cache = &reader; }
    CachedReader& GetCachedReader() { return *m_Cache; }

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
        if constexpr (std::is_same_v<T, bool>) {
            // A stored byte other than 0 and 1 is not a valid bool: any non-zero byte reads as true.
            uint8_t byte = 0;
            m_Cache->Read(byte);
            data = byte != 0;
        } else {
            m_Cache->Read(data);
        }
    }

    void Align() { m_Cache->Align(); }
    void ReadDirect(void* destination, size_t size) { m_Cache->Read(destination, size); }

    // Reads a count and checks that count elements of at least elementSize bytes fit in the bytes
    // left; false (data marked corrupted) otherwise.
    bool ReadCount(int32_t& count, size_t elementSize) {
        m_Cache->Read(count);
        // A failed read leaves count at zero, which would pass for an empty array; this test turns
        // it into a failure.
        if (m_Cache->IsOutOfBounds()) {
            count = 0;
            return false;
        }
        // An element size of 0 counts as 1, so the division below is defined and the count is
        // still bounded by the bytes left.
        size_t minimum = elementSize == 0 ? 1 : elementSize;
        // Dividing the bytes left, instead of multiplying the count, keeps the test free of
        // overflow: with 400 bytes left and 8-byte elements at most 50 fit, so a count of 100 is
        // refused.
        if (count < 0 || size_t(count) > m_Cache->GetBytesLeft() / minimum) {
            // A negative count is reported as half the size_t range: past the end of any real
            // file, yet small enough that adding the position does not wrap.
            m_Cache->ReportCorruptedCount(count < 0 ? size_t(-1) / 2 : size_t(count) * minimum);
            count = 0;
            return false;
        }
        return true;
    }

    // With a resource image active, the stream holds just a count and an offset for this array,
    // and the elements come from the image. Otherwise the elements follow their count: basic types
    // in one block copy, others one by one through their traits.
    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t metaFlags = kNoTransferFlags) {
        (void)metaFlags;
        typedef typename Container::value_type Element;
        if (m_Cache->GetActiveResourceImage() != nullptr) {
            ReadFromResourceImage(data);
            return;
        }
        int32_t count = 0;
        if (!ReadCount(count, SerializeTraits<Element>::kMinimumEncodedSize)) {
            ClearContainer(data);
            return;
        }
        ResizeExactly(data, size_t(count));
        if constexpr (SerializeTraits<Element>::kIsBasicType) {
            if (count > 0) m_Cache->Read(&data[0], sizeof(Element) * size_t(count));
            NormalizeBools(data);
        } else {
            for (Element& element : data) SerializeTraits<Element>::Transfer(element, *this);
        }
    }

    template <class Map>
    void TransferSTLStyleMap(Map& data, uint32_t metaFlags = kNoTransferFlags) {
        (void)metaFlags;
        typedef std::pair<typename Map::key_type, typename Map::mapped_type> Pair;
        data.clear();
        int32_t count = 0;
        if (!ReadCount(count, SerializeTraits<Pair>::kMinimumEncodedSize)) return;
        // Stops once the reader is marked, instead of working through the rest of a large count
        // with zeros. In a std::map a repeated key keeps the first value read, as insert does not
        // overwrite.
        for (int32_t i = 0; i < count && !m_Cache->IsOutOfBounds(); ++i) {
            Pair pair;
            SerializeTraits<Pair>::Transfer(pair, *this);
            data.insert(std::move(pair));
        }
    }

    void TransferPPtr(int32_t& instanceID) {
        int32_t fileID = 0;
        int32_t pathID = 0;
        m_Cache->Read(fileID);
        m_Cache->Read(pathID);
        // Both numbers are consumed either way, so the stream stays in step; without remapping the
        // first is the instance ID itself and the second is unused.
        instanceID = NeedsInstanceIDRemapping() ? TransferPPtrFromFile(fileID, pathID) : fileID;
    }
    static int32_t TransferPPtrFromFile(int32_t fileID, int32_t pathID);

    void TransferTypeless(uint32_t* byteSize, const char* name, uint32_t metaFlags = 0) {
        (void)name;
        (void)metaFlags;
        int32_t count = 0;
        // The result can be ignored: a refused count is set to 0, which means no bytes follow.
        ReadCount(count, 1);
        *byteSize = uint32_t(count);
    }
    // Null destination skips the bytes.
    void TransferTypelessData(uint32_t byteSize, void* data) {
        if (data != nullptr)
            m_Cache->Read(data, byteSize);
        else
            m_Cache->Skip(byteSize);
        if (byteSize > 0) m_Cache->Align();
    }

  private:
    static void ResizeExactly(std::string& data, size_t count) { data.resize(count); }

    template <class T>
    static void ResizeExactly(DynamicArray<T>& data, size_t count) {
        if (data.capacity() == count && data.owns_data()) {
            data.resize(count, T());
            return;
        }
        // Old elements are not carried into the new buffer, unlike in the general overload below;
        // the label is.
        DynamicArray<T> exact(data.label());
        exact.reserve(count);
        exact.resize(count, T());
        data = std::move(exact);
    }

    template <class Container>
    static void ClearContainer(Container& data) {
        // Swapping with an empty temporary also gives up the old storage, which clear() may keep.
        Container().swap(data);
    }
    template <class T>
    static void ClearContainer(DynamicArray<T>& data) {
        data.clear();
    }

    template <class Container>
    static void ResizeExactly(Container& data, size_t count) {
        if (data.capacity() == count) {
            data.resize(count);
            return;
        }
        // Loaded arrays keep no spare capacity.
        Container exact;
        exact.reserve(count);
        // Elements that fit are moved over: going from 5 elements to 3 moves the first 3 into a
        // buffer reserved for 3.
        size_t keep = data.size() < count ? data.size() : count;
        exact.assign(std::make_move_iterator(data.begin()), std::make_move_iterator(data.begin() + keep));
        exact.resize(count);
        data.swap(exact);
    }

    // Bool arrays are read as raw bytes: every byte is made 0 or 1 before it is read as a bool.
    template <class Container>
    static void NormalizeBools(Container& data) {
        if constexpr (std::is_same_v<typename Container::value_type, bool>) {
            if (data.size() == 0) return;
            unsigned char* bytes = reinterpret_cast<unsigned char*>(&data[0]);
            for (size_t i = 0; i < data.size(); ++i) bytes[i] = bytes[i] != 0 ? 1 : 0;
        }
    }

    template <class Container>
    void ReadFromResourceImage(Container& data) {
        typedef typename Container::value_type Element;
        uint32_t count = 0;
        uint32_t offset = 0;
        m_Cache->Read(count);
        m_Cache->Read(offset);
        if constexpr (SerializeTraits<Element>::kIsBasicType) {
            // The count is widened before the multiplication, so a large 32-bit count cannot wrap
            // to a small size. On a null result the container keeps its former contents.
            const uint8_t* bytes = m_Cache->FetchResourceImageData(offset, size_t(count) * sizeof(Element));
            if (bytes != nullptr) {
                ResizeExactly(data, count);
                if (count > 0) std::memcpy(&data[0], bytes, size_t(count) * sizeof(Element));
                NormalizeBools(data);
            }
        }
        // A selected image serves a single array; if it stayed active, the next array would also
        // be read as a count and an offset.
        m_Cache->ClearActiveResourceImage();
    }

    CachedReader* m_Cache = nullptr;
};
