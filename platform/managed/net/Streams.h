#pragma once
// The class library's byte streams as the web client uses them: the abstract System.IO.Stream,
// the empty stream, and the decompressing streams over another stream (gzip, zlib and raw
// deflate, decoding only, through zlib). Each stream is used by one thread at a time.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/IO.h"

namespace System::IO {

MORVA_DECLARE_EXCEPTION("System.IO", InvalidDataException, SystemException)

enum class SeekOrigin : int32_t { Begin = 0, Current = 1, End = 2 };
MORVA_ENUM("System.IO", SeekOrigin, Begin, Current, End)

class Stream : public Object {
    MORVA_CLASS("System.IO", Stream, Object)
  public:
    // The stream that holds nothing (reads give 0, writes are dropped).
    static Stream* get_Null();

    virtual bool get_CanRead() { return false; }
    virtual bool get_CanWrite() { return false; }
    virtual bool get_CanTimeout() { return false; }
    virtual bool get_CanSeek() { return false; }
    // NotSupportedException for a stream that cannot seek.
    virtual int64_t get_Length();
    virtual int64_t get_Position();
    // The new position; IOException before the start.
    virtual int64_t Seek(int64_t offset, SeekOrigin origin);
    // InvalidOperationException "Timeouts are not supported on this stream." unless it can time out.
    virtual int32_t get_ReadTimeout();
    virtual void set_ReadTimeout(int32_t value);

    // Bounds-checked managed forms over the native ones below.
    int32_t Read(managed::Array<uint8_t>* buffer, int32_t offset, int32_t count);
    void Write(managed::Array<uint8_t>* buffer, int32_t offset, int32_t count);
    // Up to `count` bytes; 0 at the end. NotSupportedException for a stream that cannot read.
    virtual int32_t ReadBytes(uint8_t* destination, int32_t count);
    virtual void WriteBytes(const uint8_t* source, int32_t count);
    virtual void Flush() {}
    // Releases what the stream holds; a second call does nothing.
    virtual void Close() {}
    void Dispose() { Close(); }
};

enum class CompressionMode : int32_t { Decompress = 0, Compress = 1 };
MORVA_ENUM("System.IO.Compression", CompressionMode, Decompress, Compress)

// Decodes a compressed stream read from an inner stream. Corrupt data, or data that ends before
// the compressed stream does, raise InvalidDataException. Only Decompress is supported.
class InflatingStream : public Stream {
    MORVA_CLASS("System.IO.Compression", InflatingStream, Stream)
  public:
    enum class Format { GZip, ZLib, RawDeflate };
    InflatingStream(Stream* inner, Format format, bool leaveOpen);
    ~InflatingStream();

    bool get_CanRead() override { return inner_ != nullptr; }
    Stream* get_BaseStream() const { return inner_; }
    int32_t ReadBytes(uint8_t* destination, int32_t count) override;
    void Close() override;

  private:
    void Finish();

    Stream* inner_;
    Format format_;
    bool leaveOpen_;
    void* zstream_ = nullptr;  // z_stream
    std::vector<uint8_t> input_;
    bool ended_ = false;
};

// RFC 1952.
class GZipStream : public InflatingStream {
    MORVA_CLASS("System.IO.Compression", GZipStream, InflatingStream)
  public:
    GZipStream(Stream* stream, CompressionMode mode) : GZipStream(stream, mode, false) {}
    GZipStream(Stream* stream, CompressionMode mode, bool leaveOpen);
};
// RFC 1951 (raw deflate).
class DeflateStream : public InflatingStream {
    MORVA_CLASS("System.IO.Compression", DeflateStream, InflatingStream)
  public:
    DeflateStream(Stream* stream, CompressionMode mode) : DeflateStream(stream, mode, false) {}
    DeflateStream(Stream* stream, CompressionMode mode, bool leaveOpen);
};
// RFC 1950 (deflate in a zlib wrapper, what an HTTP "deflate" body holds).
class ZLibStream : public InflatingStream {
    MORVA_CLASS("System.IO.Compression", ZLibStream, InflatingStream)
  public:
    ZLibStream(Stream* stream, CompressionMode mode) : ZLibStream(stream, mode, false) {}
    ZLibStream(Stream* stream, CompressionMode mode, bool leaveOpen);
};

// A stream over bytes in memory, read only (tests and the fuzz targets feed bodies through it).
class MemoryStream : public Stream {
    MORVA_CLASS("System.IO", MemoryStream, Stream)
  public:
    explicit MemoryStream(managed::Array<uint8_t>* buffer);
    bool get_CanRead() override { return true; }
    bool get_CanSeek() override { return buffer_ != nullptr; }
    int64_t get_Length() override;
    int64_t get_Position() override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    int32_t ReadBytes(uint8_t* destination, int32_t count) override;
    // Reads and seeks after it raise ObjectDisposedException.
    void Close() override { buffer_ = nullptr; }
    // The bytes the stream reads, for a reader that looks them up where they lie; null once closed.
    const managed::Array<uint8_t>* BytesInPlace() const { return buffer_; }

  private:
    managed::Array<uint8_t>* buffer_;
    int64_t position_ = 0;
};

// A file opened for reading, shared with other readers (FileMode.Open, FileAccess.Read, FileShare.Read).
class FileStream : public Stream {
    MORVA_CLASS("System.IO", FileStream, Stream)
  public:
    // FileNotFoundException when the file cannot be opened.
    explicit FileStream(String* path);
    ~FileStream();
    bool get_CanRead() override { return file_ != nullptr; }
    bool get_CanSeek() override { return file_ != nullptr; }
    int64_t get_Length() override;
    int64_t get_Position() override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    int32_t ReadBytes(uint8_t* destination, int32_t count) override;
    void Close() override;

  private:
    void CheckOpen() const;
    std::FILE* file_ = nullptr;
};

}  // namespace System::IO
