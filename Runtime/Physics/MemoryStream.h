#pragma once
// MemoryStream: the kit's byte stream in memory, for cooked meshes. Over a given buffer it reads that
// buffer (and does not own it); made empty it owns a buffer that grows as it is written.

#include <cstdint>

#include "platform/physics/PhysicsKit.h"

class MemoryStream final : public NxStream {
  public:
    // buffer null: an owned buffer of size bytes (label "File", 16-byte aligned); else reads buffer.
    MemoryStream(uint8_t* buffer, uint32_t size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t readByte() const override;
    uint16_t readWord() const override;
    uint32_t readDword() const override;
    float readFloat() const override;
    double readDouble() const override;
    // Reads stay within the stream's data: the written bytes of a stream that was written, the whole
    // given buffer of one made over outside bytes. A read past that end reads nothing.
    bool readBuffer(void* buffer, uint32_t size) const override;
    NxStream& storeByte(uint8_t value) override;
    NxStream& storeWord(uint16_t value) override;
    NxStream& storeDword(uint32_t value) override;
    NxStream& storeFloat(float value) override;
    NxStream& storeDouble(double value) override;
    // Grows by 4096 bytes, or by twice the write when that is larger than 4096.
    NxStream& storeBuffer(const void* buffer, uint32_t size) override;

    bool OwnsData() const { return m_OwnsData; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    void SetReadPosition(uint32_t position) { m_ReadPosition = position; }
    uint32_t GetLength() const { return m_Length; }
    uint32_t GetCapacity() const { return m_Capacity; }
    const uint8_t* GetBuffer() const { return m_Buffer; }

  private:
    template <class T>
    T ReadValue() const;
    uint32_t ReadableEnd() const;

    bool m_OwnsData;
    mutable uint32_t m_ReadPosition;
    uint32_t m_Length;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
