/*
 * Implements the SDK's callback interfaces with no state shared between them. The allocator sends
 * its debug and typed calls through one aligned path, and the memory stream builds its typed reads
 * and writes on readBuffer and storeBuffer, in the machine's byte order.
 */
#pragma once
// Stand-ins the physics kit's tests, benchmarks and fuzz targets hand to its SDK: an allocator over
// the C library (16-byte aligned), an output stream that drops every report, and a cooking stream
// of bytes in memory whose reads never pass the end.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/physics/PhysicsKit.h"

struct KitAlignedAllocator : NxUserAllocator {
    // Inside the struct this name finds the member malloc, not the C library's, so debug blocks
    // are aligned too.
    void* mallocDEBUG(size_t size, const char*, int) override { return malloc(size); }
    void* mallocDEBUG(size_t size, const char*, int, const char*, int) override { return malloc(size); }
    // aligned_alloc wants a size that is a multiple of the alignment: 20 becomes 32.
    void* malloc(size_t size) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
    void* malloc(size_t size, int) override { return malloc(size); }
    void* realloc(void*, size_t) override { return nullptr; }
    void free(void* memory) override { std::free(memory); }
    void check() override {}
};

struct KitSilentOutput : NxUserOutputStream {
    void reportError(NxErrorCode, const char*, const char*, int) override {}
    NxAssertResponse reportAssertViolation(const char*, const char*, int) override { return NX_AR_CONTINUE; }
    void print(const char*) override {}
};

struct KitMemoryBytes : NxStream {
    std::vector<uint8_t> bytes;
    // Read position only; writes append at the end. Set it to 0 to read again, and never past
    // bytes.size(), or the subtraction in readBuffer wraps.
    mutable size_t at = 0;
    uint8_t readByte() const override { return Read<uint8_t>(); }
    uint16_t readWord() const override { return Read<uint16_t>(); }
    uint32_t readDword() const override { return Read<uint32_t>(); }
    float readFloat() const override { return Read<float>(); }
    double readDouble() const override { return Read<double>(); }
    bool readBuffer(void* buffer, uint32_t size) const override {
        if (size > bytes.size() - at) return false;
        std::memcpy(buffer, bytes.data() + at, size);
        at += size;
        return true;
    }
    NxStream& storeByte(uint8_t v) override { return storeBuffer(&v, 1); }
    NxStream& storeWord(uint16_t v) override { return storeBuffer(&v, 2); }
    NxStream& storeDword(uint32_t v) override { return storeBuffer(&v, 4); }
    NxStream& storeFloat(float v) override { return storeBuffer(&v, 4); }
    NxStream& storeDouble(double v) override { return storeBuffer(&v, 8); }
    NxStream& storeBuffer(const void* buffer, uint32_t size) override {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + size);
        return *this;
    }
    template <class T>
    T Read() const {
        // A short read gives zero, just like a stored zero, and leaves the position where it was.
        T v{};
        return readBuffer(&v, sizeof(T)) ? v : T{};
    }
};
