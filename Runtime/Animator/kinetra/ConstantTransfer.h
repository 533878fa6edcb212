#pragma once
// How the records of the animation constants travel through the transfers: the four engine
// transfers (binary write and read, reference remap, type tree), the blob copy and the measure of
// a record's smallest stored size. Record bodies call only the helpers at the end of this file.
// Heavy templates: included by the record .cpp files only.

#include <cstring>
#include <type_traits>
#include <vector>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/BlobTypes.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Serialization/BlobWriter.h"
#include "Runtime/Serialization/TransferFunctions.h"
// After the transfer functions, as the math traits ask.
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"

template <>
struct SerializeTraits<kinetra::float4> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 16;
    static const char* GetTypeString() { return "float4"; }
    template <class TransferFunction>
    static void Transfer(kinetra::float4& data, TransferFunction& transfer) {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template <>
struct SerializeTraits<kinetra::xform> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 48;
    static const char* GetTypeString() { return "xform"; }
    template <class TransferFunction>
    static void Transfer(kinetra::xform& data, TransferFunction& transfer) {
        transfer.Transfer(data.t, "t");
        transfer.Transfer(data.q, "q");
        transfer.Transfer(data.s, "s");
    }
};

namespace kinetra {

// Copies records into a relocatable blob through the engine's BlobWriter, in the layout of the
// writer's target. It keeps its own cursor per open structure so that offset pointers land on
// their alignment and array elements take their full size; a measuring pass gives each structure's
// size and alignment before it is opened.
class BlobTransfer {
  public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapping = false;
    static constexpr bool kIsTypeTree = false;

    explicit BlobTransfer(BlobWriter& writer, bool measuring = false)
        : m_Writer(writer), m_Measuring(measuring), m_Cursor(0), m_MaxAlign(1) {}

    BlobWriter& GetWriter() { return m_Writer; }
    bool IsMeasuring() const { return m_Measuring; }
    size_t OffsetPtrAlignment() const { return m_Writer.Uses64BitOffsets() ? 8 : 4; }

    void AlignCursor(size_t alignment) {
        if (alignment > m_MaxAlign) m_MaxAlign = alignment;
        size_t target = (m_Cursor + alignment - 1) / alignment * alignment;
        PadTo(target);
    }
    void PadTo(size_t target) {
        if (!m_Measuring)
            while (m_Cursor < target) {
                m_Writer.Transfer(uint8_t(0));
                ++m_Cursor;
            }
        m_Cursor = target > m_Cursor ? target : m_Cursor;
    }
    template <class T>
    void Value(const T& value) {
        AlignCursor(alignof(T));
        if (!m_Measuring) m_Writer.Transfer(value);
        m_Cursor += sizeof(T);
    }
    void OffsetPtrField(bool nonNull, size_t targetAlignment) {
        AlignCursor(OffsetPtrAlignment());
        if (!m_Measuring) m_Writer.TransferOffsetPtr(nonNull, targetAlignment);
        m_Cursor += m_Writer.OffsetPtrSize();
    }
    size_t GetCursor() const { return m_Cursor; }
    size_t GetMaxAlign() const { return m_MaxAlign; }
    // Opens a structure context: the cursor restarts; Leave restores the enclosing one.
    struct Saved {
        size_t cursor;
        size_t maxAlign;
    };
    Saved Enter() {
        Saved saved{m_Cursor, m_MaxAlign};
        m_Cursor = 0;
        m_MaxAlign = 1;
        return saved;
    }
    void Leave(const Saved& saved) {
        m_Cursor = saved.cursor;
        m_MaxAlign = saved.maxAlign;
    }

  private:
    BlobWriter& m_Writer;
    bool m_Measuring;
    size_t m_Cursor;
    size_t m_MaxAlign;
};

// Adds up the fewest bytes a record takes in a binary stream (every array empty), so that a read
// can test a stored count against the bytes left before it allocates anything.
class EncodedSizeTransfer {
  public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapping = false;
    static constexpr bool kIsTypeTree = false;
    size_t size = 0;
};

template <class TF>
constexpr bool kIsBlobTransfer = std::is_same_v<TF, BlobTransfer>;
template <class TF>
constexpr bool kIsEncodedSizeTransfer = std::is_same_v<TF, EncodedSizeTransfer>;

template <class T>
struct IsStaticVector : std::false_type {};
template <class T, size_t N>
struct IsStaticVector<staticvector<T, N>> : std::true_type {};

template <class T>
constexpr bool kIsPlainValue = std::is_arithmetic_v<T>;
template <class T>
constexpr bool kIsVectorValue = std::is_same_v<T, float4> || std::is_same_v<T, xform> || std::is_same_v<T, Vector2f>;

template <class T>
size_t MinimumEncodedSize();

// A record's layout in a blob target: its size and alignment there.
struct BlobLayout {
    size_t size;
    size_t alignment;
};
template <class T>
BlobLayout MeasureBlobLayout(BlobTransfer& transfer);

// --- Values ------------------------------------------------------------------------------------

template <class TF, class T>
void TransferField(TF& transfer, T& value, const char* name, uint32_t metaFlags = 0) {
    if constexpr (kIsBlobTransfer<TF>) {
        if constexpr (kIsPlainValue<T>) {
            transfer.Value(value);
        } else if constexpr (std::is_same_v<T, float4>) {
            transfer.AlignCursor(16);
            transfer.Value(value.x);
            transfer.Value(value.y);
            transfer.Value(value.z);
            transfer.Value(value.w);
        } else if constexpr (std::is_same_v<T, xform>) {
            TransferField(transfer, value.t, "t");
            TransferField(transfer, value.q, "q");
            TransferField(transfer, value.s, "s");
        } else if constexpr (std::is_same_v<T, Vector2f>) {
            transfer.Value(value.x);
            transfer.Value(value.y);
        } else {
            // An inline record keeps its own alignment and size inside its owner.
            BlobLayout layout = MeasureBlobLayout<T>(transfer);
            transfer.AlignCursor(layout.alignment);
            size_t start = transfer.GetCursor();
            value.Transfer(transfer);
            transfer.PadTo(start + layout.size);
        }
    } else if constexpr (kIsEncodedSizeTransfer<TF>) {
        if constexpr (kIsPlainValue<T>)
            transfer.size += sizeof(T);
        else if constexpr (kIsVectorValue<T>)
            transfer.size += SerializeTraits<T>::kMinimumEncodedSize;
        else
            value.Transfer(transfer);
    } else if constexpr (TF::kIsRemapping) {
        (void)value;
        (void)name;
    } else {
        transfer.Transfer(value, name, metaFlags);
    }
}

template <class TF>
void TransferVersion(TF& transfer, int version) {
    if constexpr (!kIsBlobTransfer<TF> && !kIsEncodedSizeTransfer<TF>) transfer.SetVersion(version);
}

template <class TF>
void TransferAlign(TF& transfer) {
    if constexpr (!kIsBlobTransfer<TF> && !kIsEncodedSizeTransfer<TF>) transfer.Align();
}

// --- Record bodies through the blob copy ------------------------------------------------------------

// A structure: opened when the writer waits for one (the target of a pointer), else inline.
template <class T>
void BlobTransferRecord(BlobTransfer& transfer, T& record) {
    if (transfer.IsMeasuring() || !transfer.GetWriter().IsPushPending()) {
        TransferField(transfer, record, "");
        return;
    }
    BlobLayout layout = MeasureBlobLayout<T>(transfer);
    BlobTransfer::Saved saved = transfer.Enter();
    transfer.GetWriter().Push(layout.size, &record, layout.alignment);
    TransferField(transfer, record, "");
    transfer.PadTo(layout.size);
    transfer.GetWriter().Pop();
    transfer.Leave(saved);
}

template <class T>
BlobLayout MeasureBlobLayout(BlobTransfer& transfer) {
    BlobTransfer measure(transfer.GetWriter(), true);
    if constexpr (kIsPlainValue<T> || kIsVectorValue<T>) {
        T value{};
        TransferField(measure, value, "");
    } else {
        T record;
        record.Transfer(measure);
    }
    size_t alignment = measure.GetMaxAlign();
    size_t size = (measure.GetCursor() + alignment - 1) / alignment * alignment;
    return BlobLayout{size, alignment};
}

// An array of count elements as one structure at the pointer's target.
template <class T>
void BlobTransferElements(BlobTransfer& transfer, T* elements, uint32_t count) {
    BlobLayout layout = MeasureBlobLayout<T>(transfer);
    // Arrays of 32-bit values are 4-byte aligned structures; vectors and records keep theirs.
    BlobTransfer::Saved saved = transfer.Enter();
    transfer.GetWriter().Push(layout.size * count, elements, layout.alignment);
    for (uint32_t i = 0; i < count; ++i) {
        size_t start = layout.size * i;
        TransferField(transfer, elements[i], "");
        transfer.PadTo(start + layout.size);
    }
    transfer.GetWriter().Pop();
    transfer.Leave(saved);
}

// --- Reading support -----------------------------------------------------------------------------

// Stops a read whose memory could not be had: later values read as zeros and the owner sees the
// read as failed.
inline void StopConstantRead(BinaryReadTransfer& transfer) { transfer.GetCachedReader().ReportCorruptedCount(0); }

inline bool ReadConstantCount(BinaryReadTransfer& transfer, uint32_t& count, size_t minimumElementSize) {
    int32_t stored = 0;
    bool ok = transfer.ReadCount(stored, minimumElementSize);
    count = ok ? uint32_t(stored) : 0;
    return ok;
}

template <class T>
T* AllocateDefaultRecord(TransferBase& transfer) {
    memory::Allocator* allocator = transfer.GetAllocator();
    return allocator != nullptr ? allocator->Construct<T>() : nullptr;
}

// --- Offset pointers ---------------------------------------------------------------------------

template <class TF, class T>
void TransferOffsetPtr(TF& transfer, OffsetPtr<T>& pointer, const char* name) {
    if constexpr (kIsBlobTransfer<TF>) {
        T* target = pointer.Get();
        if (transfer.IsMeasuring()) {
            transfer.OffsetPtrField(target != nullptr, 1);
            return;
        }
        BlobLayout layout = MeasureBlobLayout<T>(transfer);
        transfer.OffsetPtrField(target != nullptr, layout.alignment);
        if (target != nullptr) BlobTransferRecord(transfer, *target);
    } else if constexpr (kIsEncodedSizeTransfer<TF>) {
        transfer.size += MinimumEncodedSize<T>();
    } else if constexpr (TF::kIsRemapping) {
        // Constants hold no object references.
    } else if constexpr (TF::kIsTypeTree) {
        transfer.BeginTransfer(name, "OffsetPtr", &pointer, 0);
        T defaults;
        transfer.Transfer(defaults, "data");
        transfer.EndTransfer();
    } else {
        // Reading and writing both meet a null pointer with a default record.
        if (pointer.IsNull()) {
            T* created = AllocateDefaultRecord<T>(transfer);
            if (created == nullptr) {
                if constexpr (TF::kIsReading) StopConstantRead(transfer);
                return;
            }
            pointer = created;
        }
        transfer.Transfer(*pointer.Get(), name);
    }
}

// --- Counted arrays ----------------------------------------------------------------------------------

namespace detail {
template <class TF, class T>
void TypeTreeArray(TF& transfer, uint32_t& count, const char* name) {
    transfer.BeginTransfer(name, "vector", &count, 0);
    transfer.BeginArrayTransfer("Array", "Array", &count, 0);
    T element{};
    transfer.Transfer(element, "data");
    transfer.EndArrayTransfer();
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, uint8_t>) transfer.Align();
    transfer.EndTransfer();
}

template <class T>
void ReadElements(BinaryReadTransfer& transfer, T* elements, uint32_t count) {
    if constexpr (kIsPlainValue<T> || std::is_same_v<T, Vector2f>) {
        transfer.ReadDirect(elements, sizeof(T) * count);
        if constexpr (sizeof(T) == 1) transfer.Align();
    } else {
        for (uint32_t i = 0; i < count; ++i) transfer.Transfer(elements[i], "data");
    }
}

template <class T>
void WriteElements(BinaryWriteTransfer& transfer, T* elements, uint32_t count) {
    if constexpr (kIsPlainValue<T> || std::is_same_v<T, Vector2f>) {
        if (count > 0) transfer.GetCachedWriter().Write(elements, sizeof(T) * count);
        if constexpr (sizeof(T) == 1) transfer.Align();
    } else {
        for (uint32_t i = 0; i < count; ++i) transfer.Transfer(elements[i], "data");
    }
}

template <class T>
size_t MinimumElementSize() {
    if constexpr (kIsPlainValue<T>)
        return sizeof(T);
    else if constexpr (kIsVectorValue<T>)
        return SerializeTraits<T>::kMinimumEncodedSize;
    else
        return MinimumEncodedSize<T>();
}

// Reads count and elements into a fresh array; sharedCount, when given, is the count an earlier
// array of the same record stored, which this one must repeat.
template <class T>
void ReadCountedArray(BinaryReadTransfer& transfer, uint32_t& count, OffsetPtr<T>& pointer,
                      const uint32_t* sharedCount) {
    uint32_t stored = 0;
    if (!ReadConstantCount(transfer, stored, MinimumElementSize<T>())) {
        count = 0;
        pointer = nullptr;
        return;
    }
    if (sharedCount != nullptr && stored != *sharedCount) {
        // Two arrays that share one count must agree, or one of them would be read past its end.
        StopConstantRead(transfer);
        pointer = nullptr;
        return;
    }
    count = stored;
    if (stored == 0) {
        pointer = nullptr;
        if constexpr (sizeof(T) == 1) transfer.Align();
        return;
    }
    memory::Allocator* allocator = transfer.GetAllocator();
    T* elements = allocator != nullptr ? allocator->ConstructArray<T>(stored) : nullptr;
    if (elements == nullptr) {
        count = 0;
        pointer = nullptr;
        StopConstantRead(transfer);
        return;
    }
    pointer = elements;
    ReadElements(transfer, elements, stored);
}
}  // namespace detail

template <class TF, class T>
void TransferCountedArrayImpl(TF& transfer, uint32_t& count, OffsetPtr<T>& pointer, const char* name,
                              const uint32_t* sharedCount) {
    if constexpr (kIsBlobTransfer<TF>) {
        // The count goes out as an ordinary member; the elements at the pointer's target.
        if (sharedCount == nullptr) transfer.Value(count);
        T* elements = pointer.Get();
        bool nonNull = elements != nullptr && count > 0;
        if (transfer.IsMeasuring()) {
            transfer.OffsetPtrField(nonNull, 1);
            return;
        }
        BlobLayout layout = MeasureBlobLayout<T>(transfer);
        transfer.OffsetPtrField(nonNull, layout.alignment);
        if (nonNull) BlobTransferElements(transfer, elements, count);
    } else if constexpr (kIsEncodedSizeTransfer<TF>) {
        transfer.size += 4;
    } else if constexpr (TF::kIsRemapping) {
    } else if constexpr (TF::kIsTypeTree) {
        detail::TypeTreeArray<TF, T>(transfer, count, name);
    } else if constexpr (TF::kIsReading) {
        detail::ReadCountedArray(transfer, count, pointer, sharedCount);
    } else {
        uint32_t written = pointer.IsNull() ? 0 : count;
        transfer.GetCachedWriter().Write(int32_t(written));
        detail::WriteElements(transfer, pointer.Get(), written);
    }
}

template <class TF, class T>
void TransferCountedArray(TF& transfer, uint32_t& count, OffsetPtr<T>& pointer, const char* name) {
    TransferCountedArrayImpl(transfer, count, pointer, name, nullptr);
}

// The second array over a count that an earlier array of the record carries.
template <class TF, class T>
void TransferSharedCountArray(TF& transfer, uint32_t& count, OffsetPtr<T>& pointer, const char* name) {
    TransferCountedArrayImpl(transfer, count, pointer, name, &count);
}

// --- Arrays of offset pointers ----------------------------------------------------------------------------

template <class TF, class T>
void TransferOffsetPtrArray(TF& transfer, uint32_t& count, OffsetPtr<OffsetPtr<T>>& pointer, const char* name) {
    if constexpr (kIsBlobTransfer<TF>) {
        transfer.Value(count);
        OffsetPtr<T>* elements = pointer.Get();
        bool nonNull = elements != nullptr && count > 0;
        if (transfer.IsMeasuring()) {
            transfer.OffsetPtrField(nonNull, 1);
            return;
        }
        transfer.OffsetPtrField(nonNull, transfer.OffsetPtrAlignment());
        if (!nonNull) return;
        BlobTransfer::Saved saved = transfer.Enter();
        transfer.GetWriter().Push(transfer.GetWriter().OffsetPtrSize() * count, elements,
                                  transfer.OffsetPtrAlignment());
        for (uint32_t i = 0; i < count; ++i) TransferOffsetPtr(transfer, elements[i], "data");
        transfer.GetWriter().Pop();
        transfer.Leave(saved);
    } else if constexpr (kIsEncodedSizeTransfer<TF>) {
        transfer.size += 4;
    } else if constexpr (TF::kIsRemapping) {
    } else if constexpr (TF::kIsTypeTree) {
        transfer.BeginTransfer(name, "vector", &count, 0);
        transfer.BeginArrayTransfer("Array", "Array", &count, 0);
        transfer.BeginTransfer("data", "OffsetPtr", nullptr, 0);
        T defaults;
        transfer.Transfer(defaults, "data");
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (TF::kIsReading) {
        uint32_t stored = 0;
        if (!ReadConstantCount(transfer, stored, MinimumEncodedSize<T>())) {
            count = 0;
            pointer = nullptr;
            return;
        }
        count = stored;
        if (stored == 0) {
            pointer = nullptr;
            return;
        }
        memory::Allocator* allocator = transfer.GetAllocator();
        OffsetPtr<T>* elements = allocator != nullptr ? allocator->ConstructArray<OffsetPtr<T>>(stored) : nullptr;
        if (elements == nullptr) {
            count = 0;
            pointer = nullptr;
            StopConstantRead(transfer);
            return;
        }
        pointer = elements;
        for (uint32_t i = 0; i < stored; ++i) {
            T* target = allocator->Construct<T>();
            if (target == nullptr) {
                // The elements before stay valid; the read as a whole fails.
                count = i;
                StopConstantRead(transfer);
                return;
            }
            elements[i] = target;
            transfer.Transfer(*target, "data");
        }
    } else {
        OffsetPtr<T>* elements = pointer.Get();
        uint32_t written = elements != nullptr ? count : 0;
        transfer.GetCachedWriter().Write(int32_t(written));
        for (uint32_t i = 0; i < written; ++i) TransferOffsetPtr(transfer, elements[i], "data");
    }
}

// --- Fixed inline tables -----------------------------------------------------------------------------------

template <class TF, class T, size_t N>
void TransferStaticVector(TF& transfer, staticvector<T, N>& table, const char* name) {
    if constexpr (kIsBlobTransfer<TF>) {
        for (size_t i = 0; i < N; ++i) transfer.Value(table.m_Data[i]);
    } else if constexpr (kIsEncodedSizeTransfer<TF>) {
        transfer.size += 4 + N * sizeof(T);
    } else if constexpr (TF::kIsRemapping) {
    } else if constexpr (TF::kIsTypeTree) {
        uint32_t count = N;
        transfer.BeginTransfer(name, "staticvector", &table, 0);
        transfer.BeginArrayTransfer("Array", "Array", &count, 0);
        T element{};
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (TF::kIsReading) {
        // Stored tables may hold more entries than the capacity: the surplus is read and dropped.
        int32_t stored = 0;
        if (!transfer.ReadCount(stored, sizeof(T))) return;
        size_t keep = size_t(stored) < N ? size_t(stored) : N;
        transfer.ReadDirect(table.m_Data, keep * sizeof(T));
        if (size_t(stored) > N) transfer.GetCachedReader().Skip((size_t(stored) - N) * sizeof(T));
    } else {
        transfer.GetCachedWriter().Write(int32_t(N));
        transfer.GetCachedWriter().Write(table.m_Data, N * sizeof(T));
    }
}

template <class T>
size_t MinimumEncodedSize() {
    static const size_t s_Size = [] {
        EncodedSizeTransfer measure;
        T record;
        record.Transfer(measure);
        return measure.size;
    }();
    return s_Size;
}

}  // namespace kinetra

// Records travel through the engine transfers like any serialized record.
#define KINETRA_INSTANTIATE_TRANSFER(Record)                                       \
    template void Record::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);     \
    template void Record::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);       \
    template void Record::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);         \
    template void Record::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);           \
    template void Record::Transfer<kinetra::BlobTransfer>(kinetra::BlobTransfer&); \
    template void Record::Transfer<kinetra::EncodedSizeTransfer>(kinetra::EncodedSizeTransfer&);
