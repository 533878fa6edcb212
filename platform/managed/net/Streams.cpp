/*
 * Gives the managed streams their bytes: Read and Write check the array range, then hand a raw
 * pointer to the virtual ReadBytes and WriteBytes. The base versions of reading, writing, seeking
 * and timeouts raise an exception, so a stream supports only what it overrides. InflatingStream
 * pulls compressed bytes from its inner stream and decodes them with zlib, keeping the decoder
 * state and unread input between calls. MemoryStream reads an array and FileStream a C file, and
 * both work out seeks with SeekTarget. Closing these three nulls the pointer they read through,
 * and later reads raise ObjectDisposedException.
 */
#include "platform/managed/net/Streams.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace System::IO {
namespace {
// Read from the inner stream per step of decoding.
constexpr int32_t kInflateInputChunk = 64 << 10;

managed::StaticRoot<Stream> s_nullStream{managed::StaticImage::Corlib};

class NullStream final : public Stream {
    MORVA_CLASS_NAMED("System.IO", NullStream, "Stream/NullStream", Stream)
  public:
    bool get_CanRead() override { return true; }
    bool get_CanWrite() override { return true; }
    // Zero is the end-of-stream answer, so a caller that loops until 0 stops at once; the
    // destination is left untouched.
    int32_t ReadBytes(uint8_t*, int32_t) override { return 0; }
    void WriteBytes(const uint8_t*, int32_t) override {}
};
MORVA_BIND(NullStream) {}

// Read and Write rely on this before they form a raw pointer, since ReadBytes and WriteBytes get
// no array length to check against.
void CheckBuffer(managed::Array<uint8_t>* buffer, int32_t offset, int32_t count) {
    if (buffer == nullptr) managed::ThrowNew<ArgumentNullException>("Value cannot be null.\nParameter name: buffer");
    if (offset < 0)
        managed::ThrowNew<ArgumentOutOfRangeException>("Non-negative number required.\nParameter name: offset");
    if (count < 0)
        managed::ThrowNew<ArgumentOutOfRangeException>("Non-negative number required.\nParameter name: count");
    // Subtracting avoids the overflow that offset + count could have; both are known to be
    // non-negative here. With length 10, offset 8 and count 3, 2 < 3 raises; offset 10 with count
    // 0 passes.
    if (buffer->Length() - offset < count)
        managed::ThrowNew<ArgumentException>(
            "Offset and length were out of bounds for the array or count is greater than the number of elements from "
            "index to the end of the source collection.");
}

// The header keeps the decoder state as void*, so only this file needs zlib.h.
z_stream* Z(void* p) { return static_cast<z_stream*>(p); }

// Returns the format so that it can stand in a base initializer: a wrong mode raises before the
// InflatingStream constructor runs, and so before its null check and any zlib allocation.
InflatingStream::Format CheckDecompress(CompressionMode mode, InflatingStream::Format format) {
    if (mode != CompressionMode::Decompress)
        managed::ThrowNew<NotSupportedException>("Only decompression is supported by this stream.");
    return format;
}
}  // namespace

// The object is made on the first call and kept in s_nullStream; later calls return the same one.
Stream* Stream::get_Null() {
    if (s_nullStream.Get() == nullptr) s_nullStream = managed::New<NullStream>();
    return s_nullStream.Get();
}

int32_t Stream::get_ReadTimeout() {
    managed::ThrowNew<InvalidOperationException>("Timeouts are not supported on this stream.");
}
void Stream::set_ReadTimeout(int32_t) {
    managed::ThrowNew<InvalidOperationException>("Timeouts are not supported on this stream.");
}

int32_t Stream::Read(managed::Array<uint8_t>* buffer, int32_t offset, int32_t count) {
    CheckBuffer(buffer, offset, count);
    return ReadBytes(buffer->begin() + offset, count);
}

void Stream::Write(managed::Array<uint8_t>* buffer, int32_t offset, int32_t count) {
    CheckBuffer(buffer, offset, count);
    WriteBytes(buffer->begin() + offset, count);
}

int32_t Stream::ReadBytes(uint8_t*, int32_t) {
    managed::ThrowNew<NotSupportedException>("Stream does not support reading.");
}
void Stream::WriteBytes(const uint8_t*, int32_t) {
    managed::ThrowNew<NotSupportedException>("Stream does not support writing.");
}

InflatingStream::InflatingStream(Stream* inner, Format format, bool leaveOpen)
    : inner_(inner), format_(format), leaveOpen_(leaveOpen) {
    if (inner == nullptr) managed::ThrowNew<ArgumentNullException>("Value cannot be null.\nParameter name: stream");
    // The parentheses zero the struct. zlib reads null allocator fields as a request for its
    // default allocators, and avail_in of 0 makes the first ReadBytes fetch input.
    auto* z = new z_stream();
    // zlib picks the wrapper from this number: 15 is the largest window (32 KB) with a zlib
    // header, adding 16 (31 in all) expects a gzip header, and a negative value means raw deflate
    // with no header or checksum.
    const int windowBits = format == Format::GZip ? 15 + 16 : format == Format::ZLib ? 15 : -15;
    if (inflateInit2(z, windowBits) != Z_OK) {
        // The destructor does not run when a constructor throws, so the struct must be freed here.
        delete z;
        managed::ThrowNew<OutOfMemoryException>("The decompressor could not be made.");
    }
    // Stored only after inflateInit2 succeeded, so a non-null zstream_ always means state that
    // inflateEnd may release.
    zstream_ = z;
}

// Frees the decoder only; the inner stream is closed by Close, not by destruction.
InflatingStream::~InflatingStream() { Finish(); }

// Close and the destructor both come here; nulling the pointer keeps the second of them from
// freeing the state twice.
void InflatingStream::Finish() {
    if (zstream_ == nullptr) return;
    inflateEnd(Z(zstream_));
    delete Z(zstream_);
    zstream_ = nullptr;
}

void InflatingStream::Close() {
    Finish();
    if (inner_ != nullptr && !leaveOpen_) inner_->Close();
    // Makes a second Close skip the inner stream, and turns get_CanRead false.
    inner_ = nullptr;
}

// Returns as soon as some output exists instead of filling the whole count, so decoded data is not
// held back while the inner stream waits for more. A count of 0 or less gives 0 without reading.
int32_t InflatingStream::ReadBytes(uint8_t* destination, int32_t count) {
    if (inner_ == nullptr || zstream_ == nullptr)
        managed::ThrowNew<ObjectDisposedException>("Can not access a closed Stream.");
    if (count <= 0 || ended_) return 0;
    z_stream* z = Z(zstream_);
    z->next_out = destination;
    z->avail_out = uInt(count);
    // avail_out still equal to count means nothing was decoded yet. Headers or an empty gzip
    // member can use up input without giving output, and returning 0 for them would look like the
    // end.
    while (z->avail_out == uInt(count)) {
        // input_ is refilled only when zlib has used all of it, because next_in points into the
        // vector and resizing may move or overwrite the bytes.
        if (z->avail_in == 0) {
            input_.resize(kInflateInputChunk);
            int32_t got = inner_->ReadBytes(input_.data(), kInflateInputChunk);
            if (got <= 0) {
                // The body ended inside the compressed stream.
                managed::ThrowNew<InvalidDataException>("Unexpected end of the compressed data.");
            }
            z->next_in = input_.data();
            z->avail_in = uInt(got);
        }
        int result = inflate(z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            // A gzip body may hold several members one after another.
            if (format_ == Format::GZip && z->avail_in != 0) {
                // The reset keeps next_in and avail_in, so decoding goes on at the next member's
                // header. If this call already has output, the loop condition ends it and the next
                // call carries on from there.
                inflateReset(z);
                continue;
            }
            if (format_ == Format::GZip) {
                // More members may follow in the next read of the inner stream.
                uint8_t probe = 0;
                int32_t got = inner_->ReadBytes(&probe, 1);
                if (got > 0) {
                    inflateReset(z);
                    // The probed byte is the first of the next member's header, so it has to be
                    // given to the decoder as input.
                    input_.assign(1, probe);
                    z->next_in = input_.data();
                    z->avail_in = 1;
                    continue;
                }
            }
            // Later calls return 0 from here on without touching the inner stream or the decoder.
            ended_ = true;
            break;
        }
        // Z_BUF_ERROR only says that no progress was possible, and the next pass supplies input.
        // Other codes, such as Z_DATA_ERROR or Z_NEED_DICT, end the read.
        if (result != Z_OK && result != Z_BUF_ERROR)
            managed::ThrowNew<InvalidDataException>("The compressed data is not valid.");
    }
    return count - int32_t(z->avail_out);
}

GZipStream::GZipStream(Stream* stream, CompressionMode mode, bool leaveOpen)
    : InflatingStream(stream, CheckDecompress(mode, Format::GZip), leaveOpen) {}
DeflateStream::DeflateStream(Stream* stream, CompressionMode mode, bool leaveOpen)
    : InflatingStream(stream, CheckDecompress(mode, Format::RawDeflate), leaveOpen) {}
ZLibStream::ZLibStream(Stream* stream, CompressionMode mode, bool leaveOpen)
    : InflatingStream(stream, CheckDecompress(mode, Format::ZLib), leaveOpen) {}

// Keeps the array itself and copies nothing, so later changes to its elements show up in reads.
MemoryStream::MemoryStream(managed::Array<uint8_t>* buffer) : buffer_(buffer) {
    if (buffer == nullptr) managed::ThrowNew<ArgumentNullException>("Value cannot be null.\nParameter name: buffer");
}

int64_t Stream::get_Length() { managed::ThrowNew<NotSupportedException>("Stream does not support seeking."); }
int64_t Stream::get_Position() { managed::ThrowNew<NotSupportedException>("Stream does not support seeking."); }
int64_t Stream::Seek(int64_t, SeekOrigin) {
    managed::ThrowNew<NotSupportedException>("Stream does not support seeking.");
}

namespace {
// The MemoryStream methods use buffer_ right after this call, so it must never return.
void ThrowClosedStream() { managed::ThrowNew<ObjectDisposedException>("Cannot access a closed Stream."); }

// The position that a seek asks for, from the three origins.
int64_t SeekTarget(int64_t offset, SeekOrigin origin, int64_t position, int64_t length) {
    int64_t base = 0;
    switch (origin) {
        case SeekOrigin::Begin:
            base = 0;
            break;
        case SeekOrigin::Current:
            base = position;
            break;
        case SeekOrigin::End:
            base = length;
            break;
        default:
            managed::ThrowNew<ArgumentException>("Invalid seek origin.");
    }
    // The first two tests run before the sum because signed overflow is undefined. With length
    // 100, End and -10 give 90, End and 20 give 120 (past the end is allowed), and Begin with -1
    // raises.
    if ((offset < 0 && base < INT64_MIN - offset) || (offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
        managed::ThrowNew<IOException>("An attempt was made to move the position before the beginning of the stream.");
    return base + offset;
}
}  // namespace

int32_t MemoryStream::ReadBytes(uint8_t* destination, int32_t count) {
    if (buffer_ == nullptr) ThrowClosedStream();
    // A seek may have left the position past the end; such a read gives 0, not an error.
    if (position_ >= buffer_->Length()) return 0;
    // The minimum is taken in 64 bits: length 10, position 8 and count 5 give 2. A negative count
    // comes through as negative and is stopped by the next line before the cast to size_t.
    const int32_t n = std::min<int64_t>(count, buffer_->Length() - position_);
    if (n <= 0) return 0;
    std::memcpy(destination, buffer_->begin() + position_, size_t(n));
    position_ += n;
    return n;
}

int64_t MemoryStream::get_Length() {
    if (buffer_ == nullptr) ThrowClosedStream();
    return buffer_->Length();
}

int64_t MemoryStream::get_Position() {
    if (buffer_ == nullptr) ThrowClosedStream();
    return position_;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    if (buffer_ == nullptr) ThrowClosedStream();
    position_ = SeekTarget(offset, origin, position_, buffer_->Length());
    return position_;
}

FileStream::FileStream(String* path) {
    if (path == nullptr) managed::ThrowNew<ArgumentNullException>("Value cannot be null.\nParameter name: path");
    const std::string name = path->ToUTF8();
    file_ = std::fopen(name.c_str(), "rb");
    if (file_ == nullptr) managed::ThrowNew<FileNotFoundException>("Could not find file \"%s\"", name.c_str());
}

FileStream::~FileStream() { Close(); }

void FileStream::CheckOpen() const {
    if (file_ == nullptr) ThrowClosedStream();
}

// Measures by moving to the end and back, so the file position is the same afterwards.
int64_t FileStream::get_Length() {
    CheckOpen();
    const long at = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    const long end = std::ftell(file_);
    std::fseek(file_, at, SEEK_SET);
    return end;
}

int64_t FileStream::get_Position() {
    CheckOpen();
    return std::ftell(file_);
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
    CheckOpen();
    // The two arguments may be evaluated in either order, which is harmless because get_Length
    // restores the position that get_Position reports.
    const int64_t to = SeekTarget(offset, origin, get_Position(), get_Length());
    if (std::fseek(file_, static_cast<long>(to), SEEK_SET) != 0) managed::ThrowNew<IOException>("Seek failed.");
    return to;
}

int32_t FileStream::ReadBytes(uint8_t* destination, int32_t count) {
    CheckOpen();
    // A negative count would become a huge size_t in the fread call.
    if (count <= 0) return 0;
    return static_cast<int32_t>(std::fread(destination, 1, size_t(count), file_));
}

// The null pointer makes a second call, or the destructor after Close, do nothing; a second fclose
// on the same file would be undefined.
void FileStream::Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

MORVA_BIND(Stream) {
    using namespace managed;
    MORVA_GETTER(Null, MethodAttr::Public | MethodAttr::Static);
    MORVA_GETTER(CanRead, kVirtualMethod);
    MORVA_GETTER(CanWrite, kVirtualMethod);
    MORVA_GETTER(CanTimeout, kVirtualMethod);
    MORVA_GETTER(CanSeek, kVirtualMethod);
    MORVA_GETTER(Length, kVirtualMethod);
    MORVA_GETTER(Position, kVirtualMethod);
    MORVA_METHOD(Seek, kVirtualMethod).Params("offset, origin");
    MORVA_PROPERTY(ReadTimeout, kVirtualMethod);
    // Read, Write and Dispose are bound without kVirtualMethod because they are plain wrappers;
    // overrides take effect through ReadBytes, WriteBytes and Close.
    MORVA_METHOD(Read).Params("buffer, offset, count");
    MORVA_METHOD(Write).Params("buffer, offset, count");
    MORVA_METHOD(Flush, kVirtualMethod);
    MORVA_METHOD(Close, kVirtualMethod);
    MORVA_METHOD(Dispose);
}
MORVA_BIND(InflatingStream) { MORVA_GETTER(BaseStream); }
MORVA_BIND(GZipStream) {}
MORVA_BIND(DeflateStream) {}
MORVA_BIND(ZLibStream) {}
MORVA_BIND(MemoryStream) {}
MORVA_BIND(FileStream) {}

// The streams' classes, for the web module's list.
void RegisterStreamClasses(managed::Image* image) {
    // NullStream is local to this file, so the list that names it has to be here too.
    managed::ClassList<InvalidDataException, Stream, NullStream, CompressionMode, InflatingStream, GZipStream,
                       DeflateStream, ZLibStream, MemoryStream, SeekOrigin, FileStream>::Register(image);
}

}  // namespace System::IO
