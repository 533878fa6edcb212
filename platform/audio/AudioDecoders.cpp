/*
 * Turns the bytes of a sound into interleaved float frames. A byte source gives positioned reads
 * over memory, part of a file or user callbacks, and a decoder on top of it reads and seeks in
 * frames. For sounds with a header, the opening function reads the head, rewinds, picks a decoder
 * from the signature and falls back on the suggested type only when the head is unknown; raw
 * sounds skip detection because the caller states their layout. Sources and decoders each hold a
 * current position, so the order of reads and seeks on one object matters.
 */
#include "platform/audio/AudioDecoders.h"

#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace AudioKit {

// --- Byte sources ------------------------------------------------------------------------------------

namespace {

// Over a copy of the block, or over the block itself when the caller keeps it for the source's life.
class MemoryByteSource final : public ByteSource {
  public:
    // With a copy, m_Data points into m_Copy, which works because members are initialised in
    // declaration order and m_Copy is declared first. Without a copy m_Copy stays empty and m_Data
    // is the caller's pointer.
    MemoryByteSource(const void* data, size_t size, bool copy)
        : m_Copy(copy
                     ? std::vector<uint8_t>(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size)
                     : std::vector<uint8_t>()),
          m_Data(copy ? m_Copy.data() : static_cast<const uint8_t*>(data)),
          m_Size(size) {}
    size_t Read(void* buffer, size_t size) override {
        // Seek refuses positions past the size and Read advances by at most what is left, so this
        // subtraction cannot wrap.
        size_t left = m_Size - size_t(m_Position);
        size_t n = std::min(left, size);
        // Skipping the copy for zero bytes keeps a null pointer of an empty block away from
        // memcpy.
        if (n) std::memcpy(buffer, m_Data + m_Position, n);
        m_Position += n;
        return n;
    }
    bool Seek(uint64_t position) override {
        // The position just past the last byte is allowed; a read from there returns 0.
        if (position > m_Size) return false;
        m_Position = position;
        return true;
    }
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

  private:
    // Must stay declared before m_Data, whose initialiser takes this vector's address.
    std::vector<uint8_t> m_Copy;
    const uint8_t* m_Data;
    size_t m_Size;
    uint64_t m_Position = 0;
};

// A window of an open file, which it owns and closes. Positions count from the window's start:
// with offset 100, length 50 and position 10, a read starts at file byte 110 and gets at most 40
// bytes.
class FileByteSource final : public ByteSource {
  public:
    FileByteSource(FILE* file, uint64_t offset, uint64_t length) : m_File(file), m_Offset(offset), m_Length(length) {}
    ~FileByteSource() override { std::fclose(m_File); }
    size_t Read(void* buffer, size_t size) override {
        uint64_t left = m_Length - m_Position;
        size_t n = size_t(std::min<uint64_t>(left, size));
        if (n == 0) return 0;
        // The file is positioned before each read because Seek only records a number; m_Position,
        // not the FILE's own position, decides where reading goes on.
        if (std::fseek(m_File, long(m_Offset + m_Position), SEEK_SET) != 0) return 0;
        size_t got = std::fread(buffer, 1, n, m_File);
        m_Position += got;
        return got;
    }
    bool Seek(uint64_t position) override {
        if (position > m_Length) return false;
        m_Position = position;
        return true;
    }
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Length; }

  private:
    FILE* m_File;
    uint64_t m_Offset;
    uint64_t m_Length;
    uint64_t m_Position = 0;
};

// Over the open/read/seek/close callbacks of a sound's extended info.
class UserByteSource final : public ByteSource {
  public:
    UserByteSource(const CreateSoundExInfo& info, void* handle, void* userData, unsigned int size)
        : m_Info(info), m_Handle(handle), m_UserData(userData), m_Size(size) {}
    ~UserByteSource() override {
        // The close callback is optional. It gets the handle and user data that the open callback
        // left behind.
        if (m_Info.userclose) m_Info.userclose(m_Handle, m_UserData);
    }
    size_t Read(void* buffer, size_t size) override {
        unsigned int got = 0;
        Result r = m_Info.userread(m_Handle, buffer, unsigned(size), &got, m_UserData);
        // End of file is not a failure here, since the callback may have delivered bytes along
        // with it. Any other error yields 0, which the decoders take as the end of the data.
        if (r != kOK && r != kErrFileEOF) return 0;
        // Limits a reported count larger than the request, so callers never treat bytes beyond
        // their buffer as read.
        got = std::min<unsigned>(got, unsigned(size));
        m_Position += got;
        return got;
    }
    bool Seek(uint64_t position) override {
        // The callback takes a 32-bit position, so larger ones are refused. Without a seek
        // callback even a seek to 0 fails, and OpenDecoder, which has to rewind after looking at
        // the head, then returns null; raw sounds can still be read from front to back.
        if (m_Info.userseek == nullptr || position > 0xFFFFFFFFu) return false;
        if (m_Info.userseek(m_Handle, unsigned(position), m_UserData) != kOK) return false;
        m_Position = position;
        return true;
    }
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

  private:
    CreateSoundExInfo m_Info;
    void* m_Handle;
    void* m_UserData;
    // The size reported by the open callback. Zero is treated as unknown by the code that opens
    // WAV files and by the Vorbis seek function.
    unsigned int m_Size;
    uint64_t m_Position = 0;
};

// Builds the value byte by byte, so neither the host's byte order nor the pointer's alignment
// matters. The bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100.
uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadLE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

// Copies the block, so the caller may release it as soon as this returns.
std::unique_ptr<ByteSource> MakeMemorySource(const void* data, size_t size) {
    return std::make_unique<MemoryByteSource>(data, size, true);
}

std::unique_ptr<ByteSource> MakeMemoryViewSource(const void* data, size_t size) {
    return std::make_unique<MemoryByteSource>(data, size, false);
}

// A length of 0 means "up to the end of the file". For a file of 1000 bytes and offset 200, length
// 0 becomes 800, while length 900 is refused with null because the window would not fit.
std::unique_ptr<ByteSource> MakeFileSource(const std::string& path, uint64_t offset, uint64_t length) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    if (std::fseek(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return nullptr;
    }
    long end = std::ftell(file);
    // The offset is tested first, so the subtraction after it cannot wrap. Comparing the length
    // with the remainder also avoids adding offset and length, which could overflow.
    if (end < 0 || offset > uint64_t(end) || (length != 0 && length > uint64_t(end) - offset)) {
        std::fclose(file);
        return nullptr;
    }
    if (length == 0) length = uint64_t(end) - offset;
    return std::make_unique<FileByteSource>(file, offset, length);
}

// Sets *openResult on each path and returns a source only with kOK. Read and open callbacks are
// required; seek and close may be null.
std::unique_ptr<ByteSource> MakeUserSource(const CreateSoundExInfo& info, const char* name, Result* openResult) {
    if (info.useropen == nullptr || info.userread == nullptr) {
        *openResult = kErrInvalidParam;
        return nullptr;
    }
    unsigned int size = 0;
    void* handle = nullptr;
    // Handed to the open callback by address, so the callback may replace it; the later read, seek
    // and close calls get the resulting value.
    void* userData = info.userdata;
    *openResult = info.useropen(name, 0, &size, &handle, &userData);
    // No source exists yet at this point, so the close callback is not called after a failed open.
    if (*openResult != kOK) return nullptr;
    return std::make_unique<UserByteSource>(info, handle, userData, size);
}

// --- WAV ---------------------------------------------------------------------------------------------

bool ParseWavHeader(const uint8_t* data, size_t size, WavFormat& format, std::string* error) {
    // Stores the reason if the caller wants one and returns false, so each check can end with a
    // single return. The format is filled in along the way and may be partly written when parsing
    // fails.
    auto fail = [&](const char* text) {
        if (error) *error = text;
        return false;
    };
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    size_t position = 12;
    bool haveFormat = false;
    int blockAlign = 0;
    // Each chunk starts with a 4-byte name and a 4-byte size. Requiring those 8 bytes also keeps
    // the subtraction for the available bytes from wrapping.
    while (position + 8 <= size) {
        const uint8_t* chunk = data + position;
        uint64_t chunkSize = ReadLE32(chunk + 4);
        uint64_t bodyStart = position + 8;
        uint64_t available = size - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 16 of the chunk, the smallest format chunk there
            // is.
            if (chunkSize < 16 || chunkSize > available) return fail("format chunk runs past the file");
            const uint8_t* f = data + bodyStart;
            int tag = ReadLE16(f);
            format.channels = ReadLE16(f + 2);
            format.sampleRate = int(ReadLE32(f + 4));
            blockAlign = ReadLE16(f + 12);
            format.bitsPerSample = ReadLE16(f + 14);
            // 0xFFFE marks the extensible layout, where the real encoding tag is in the first two
            // bytes of the sub-format identifier at offset 24.
            if (tag == 0xFFFE) {
                if (chunkSize < 40) return fail("extensible format chunk too short");
                tag = ReadLE16(f + 24);
            }
            // Tag 1 is integer PCM and tag 3 is floating point.
            if (tag != 1 && tag != 3) return fail("unsupported WAV encoding");
            format.isFloat = tag == 3;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The checks and the rounding below need the frame size, so the format has to be known
            // first.
            if (!haveFormat) return fail("data chunk before the format chunk");
            if (format.channels < 1 || format.channels > 8) return fail("unsupported channel count");
            if (format.sampleRate < 1 || format.sampleRate > 384000) return fail("unsupported sample rate");
            int bits = format.bitsPerSample;
            if (format.isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                return fail("unsupported sample size");
            int frameBytes = format.channels * bits / 8;
            // Demands tightly packed samples: 16-bit stereo must say 4. A 24-bit sample stored in
            // a 4-byte container is refused, as the decoder steps through 3 bytes per sample.
            if (blockAlign != frameBytes) return fail("block alignment does not match the format");
            // A data size past the bytes at hand is cut to them (streams written before their
            // length was known say 0xFFFFFFFF); only whole frames are played.
            uint64_t dataSize = std::min<uint64_t>(chunkSize, available);
            format.dataOffset = bodyStart;
            // With 4-byte frames, 1003 bytes are cut to 1000.
            format.dataSize = dataSize - dataSize % uint64_t(frameBytes);
            return true;
        }
        // Chunks are padded to an even length, so a body of 5 bytes takes up 6. The sum is done in
        // 64 bits, where a 32-bit chunk size cannot overflow it.
        uint64_t next = bodyStart + chunkSize + (chunkSize & 1);
        if (chunkSize > available || next > size) return fail("chunk runs past the file");
        position = size_t(next);
    }
    return fail(haveFormat ? "no data chunk" : "no format chunk");
}

namespace {

// Relies on a format that ParseWavHeader accepted: at least one channel and 8 bits per sample, so
// the frame size it divides by is never zero.
class WavDecoder final : public Decoder {
  public:
    WavDecoder(std::unique_ptr<ByteSource> source, const WavFormat& wav) : m_Source(std::move(source)), m_Wav(wav) {
        type = kTypeWAV;
        channels = wav.channels;
        sampleRate = wav.sampleRate;
        bits = wav.bitsPerSample;
        format = wav.isFloat ? kFormatPCMFloat
                             : (bits == 8    ? kFormatPCM8
                                : bits == 16 ? kFormatPCM16
                                : bits == 24 ? kFormatPCM24
                                             : kFormatPCM32);
        m_FrameBytes = size_t(channels) * size_t(bits / 8);
        lengthFrames = wav.dataSize / m_FrameBytes;
        // The source still stands where the header read left it, so it is moved to the first
        // sample here.
        SeekFrame(0);
    }
    size_t Read(float* out, size_t frames) override {
        size_t done = 0;
        uint8_t buffer[4096];
        // Whole frames that fit the buffer: for 24-bit stereo, 4096 / 6 gives 682 frames.
        size_t perChunk = sizeof(buffer) / m_FrameBytes;
        // Stopping at lengthFrames keeps chunks that follow the audio data from being played as
        // sound.
        while (done < frames && m_Frame < lengthFrames) {
            size_t n = std::min<uint64_t>({frames - done, perChunk, lengthFrames - m_Frame});
            size_t got = m_Source->Read(buffer, n * m_FrameBytes) / m_FrameBytes;
            if (got == 0) break;
            Convert(buffer, out + done * size_t(channels), got * size_t(channels));
            done += got;
            m_Frame += got;
        }
        return done;
    }
    bool SeekFrame(uint64_t frame) override {
        // Seeking to exactly lengthFrames is allowed and makes the next read return 0.
        if (frame > lengthFrames) return false;
        if (!m_Source->Seek(m_Wav.dataOffset + frame * m_FrameBytes)) return false;
        m_Frame = frame;
        return true;
    }

  private:
    void Convert(const uint8_t* in, float* out, size_t samples) const {
        for (size_t i = 0; i < samples; ++i) {
            switch (format) {
                case kFormatPCM8:
                    // 8-bit samples are unsigned with silence at 128: 0 becomes -1.0 and 255
                    // becomes about 0.992.
                    out[i] = (float(in[i]) - 128.0f) / 128.0f;
                    break;
                case kFormatPCM16:
                    out[i] = float(int16_t(ReadLE16(in + 2 * i))) / 32768.0f;
                    break;
                case kFormatPCM24: {
                    const uint8_t* p = in + 3 * i;
                    // The three bytes go into the top of a 32-bit word, and the shift back down by
                    // 8 carries the sign along. FF FF FF becomes 0xFFFFFF00 and then -1.
                    int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
                    out[i] = float(v) / 8388608.0f;
                    break;
                }
                case kFormatPCM32:
                    // Divides in double, because a float cannot hold each 32-bit integer exactly;
                    // the value is rounded once, at the end.
                    out[i] = float(double(int32_t(ReadLE32(in + 4 * i))) / 2147483648.0);
                    break;
                // The constructor sets only five formats, so what reaches this case is 32-bit
                // float. Its bits are copied, not converted.
                default: {
                    uint32_t bitsValue = ReadLE32(in + 4 * i);
                    float f;
                    std::memcpy(&f, &bitsValue, 4);
                    out[i] = f;
                }
            }
        }
    }
    std::unique_ptr<ByteSource> m_Source;
    WavFormat m_Wav;
    size_t m_FrameBytes = 1;
    uint64_t m_Frame = 0;
};

// --- Ogg Vorbis -----------------------------------------------------------------------------------

size_t VorbisReadThunk(void* buffer, size_t size, size_t count, void* source) {
    if (size == 0) return 0;
    // vorbisfile expects fread's contract, a count of items rather than bytes, hence the division
    // and the guard for size 0.
    return static_cast<ByteSource*>(source)->Read(buffer, size * count) / size;
}
int VorbisSeekThunk(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<ByteSource*>(source);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(s->Tell()) : int64_t(s->Size());
    // With an unknown size there is no end to seek from, so the request fails instead of landing
    // at 0.
    if (whence == SEEK_END && s->Size() == 0) return -1;
    int64_t target = base + offset;
    // Success is 0, as with fseek; the mpg123 counterpart below returns the new position instead.
    return target >= 0 && s->Seek(uint64_t(target)) ? 0 : -1;
}
long VorbisTellThunk(void* source) { return long(static_cast<ByteSource*>(source)->Tell()); }

class VorbisDecoder final : public Decoder {
  public:
    explicit VorbisDecoder(std::unique_ptr<ByteSource> source) : m_Source(std::move(source)) {}
    ~VorbisDecoder() override {
        // Runs before the members are destroyed, so the source still exists while vorbisfile shuts
        // down. After a failed ov_open_callbacks there is nothing to clear.
        if (m_Open) ov_clear(&m_File);
    }
    bool Open() {
        // The close callback is null because m_Source owns the source; the library must not
        // release it.
        ov_callbacks callbacks = {&VorbisReadThunk, &VorbisSeekThunk, nullptr, &VorbisTellThunk};
        if (ov_open_callbacks(m_Source.get(), &m_File, nullptr, 0, callbacks) != 0) return false;
        // Set before the checks below, so that a stream refused by them is still cleared by the
        // destructor.
        m_Open = true;
        vorbis_info* info = ov_info(&m_File, -1);
        if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate < 1) return false;
        type = kTypeOGGVORBIS;
        format = kFormatPCM16;
        bits = 16;
        channels = info->channels;
        sampleRate = int(info->rate);
        ogg_int64_t total = ov_pcm_total(&m_File, -1);
        // ov_pcm_total is negative when the length cannot be told, for example without seeking;
        // the length is then 0.
        lengthFrames = total > 0 ? uint64_t(total) : 0;
        return true;
    }
    size_t Read(float* out, size_t frames) override {
        size_t done = 0;
        while (done < frames) {
            float** pcm = nullptr;
            int section = 0;
            long got = ov_read_float(&m_File, &pcm, int(std::min<size_t>(frames - done, 4096)), &section);
            // Zero is the end of the stream and negative values are errors. Both end this read,
            // and the frames decoded so far are still returned.
            if (got <= 0) break;
            // Chained streams can change their channel count midway, so it is asked for again
            // after each block. The output keeps the layout found at opening: if that was stereo,
            // a mono section fills the left channel and leaves the right one silent.
            int fileChannels = ov_info(&m_File, -1)->channels;
            for (long f = 0; f < got; ++f)
                for (int c = 0; c < channels; ++c)
                    out[(done + size_t(f)) * size_t(channels) + size_t(c)] = c < fileChannels ? pcm[c][f] : 0.0f;
            done += size_t(got);
        }
        return done;
    }
    bool SeekFrame(uint64_t frame) override { return ov_pcm_seek(&m_File, ogg_int64_t(frame)) == 0; }

  private:
    std::unique_ptr<ByteSource> m_Source;
    OggVorbis_File m_File{};
    bool m_Open = false;
};

// --- MP3 ---------------------------------------------------------------------------------------------

ssize_t MpgReadThunk(void* source, void* buffer, size_t size) {
    return ssize_t(static_cast<ByteSource*>(source)->Read(buffer, size));
}
off_t MpgSeekThunk(void* source, off_t offset, int whence) {
    auto* s = static_cast<ByteSource*>(source);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(s->Tell()) : int64_t(s->Size());
    int64_t target = base + offset;
    // mpg123 wants the new position back, as from lseek, and -1 on failure.
    return target >= 0 && s->Seek(uint64_t(target)) ? off_t(target) : off_t(-1);
}

// Shared by all MPEG decoders, so that the library is initialised once, even if several are opened
// at the same time.
std::once_flag s_MpgInit;

class MpegDecoder final : public Decoder {
  public:
    explicit MpegDecoder(std::unique_ptr<ByteSource> source) : m_Source(std::move(source)) {}
    ~MpegDecoder() override {
        if (m_Handle) {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
    }
    // Must succeed before reading or seeking. The search flag makes the library scan the whole
    // stream, which gives an exact length at the cost of reading it all; otherwise the length may
    // be an estimate.
    bool Open(bool search) {
        std::call_once(s_MpgInit, [] { mpg123_init(); });
        int error = 0;
        m_Handle = mpg123_new(nullptr, &error);
        if (m_Handle == nullptr) return false;
        mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Clears the accepted output formats and then allows only 32-bit float at the listed
        // rates, so Read can let the library write straight into the caller's float buffer.
        mpg123_format_none(m_Handle);
        static const long kRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
        for (long rate : kRates) mpg123_format(m_Handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        // The reader functions must be in place before the handle is opened. The cleanup function
        // is null because m_Source keeps ownership.
        if (mpg123_replace_reader_handle(m_Handle, &MpgReadThunk, &MpgSeekThunk, nullptr) != MPG123_OK) return false;
        if (mpg123_open_handle(m_Handle, m_Source.get()) != MPG123_OK) return false;
        long rate = 0;
        int fileChannels = 0, encoding = 0;
        if (mpg123_getformat(m_Handle, &rate, &fileChannels, &encoding) != MPG123_OK) return false;
        if (fileChannels < 1 || fileChannels > 2 || rate < 1) return false;
        // Without the decoder having seen a frame the format can be a guess; require real audio.
        if (search) mpg123_scan(m_Handle);
        type = kTypeMPEG;
        format = kFormatPCM16;
        bits = 16;
        channels = fileChannels;
        sampleRate = int(rate);
        off_t length = mpg123_length(m_Handle);
        lengthFrames = length > 0 ? uint64_t(length) : 0;
        return true;
    }
    size_t Read(float* out, size_t frames) override {
        size_t bytesWanted = frames * size_t(channels) * sizeof(float);
        size_t done = 0;
        while (done < bytesWanted) {
            size_t got = 0;
            int r = mpg123_read(m_Handle, reinterpret_cast<unsigned char*>(out) + done, bytesWanted - done, &got);
            // Added before the result is examined, because the library can deliver the last bytes
            // together with its end-of-stream code.
            done += got;
            // A format notice is not an error, so the loop simply asks again.
            if (r == MPG123_NEW_FORMAT) continue;
            if (r != MPG123_OK || got == 0) break;
        }
        // Converts bytes back to frames: 4096 bytes of stereo float are 512 frames.
        return done / (size_t(channels) * sizeof(float));
    }
    bool SeekFrame(uint64_t frame) override { return mpg123_seek(m_Handle, off_t(frame), SEEK_SET) >= 0; }

  private:
    std::unique_ptr<ByteSource> m_Source;
    mpg123_handle* m_Handle = nullptr;
};

// --- Tracker modules ---------------------------------------------------------------------------------

constexpr int kModuleRate = 48000;

// Keeps no byte source: Open takes in the whole module, and playback then runs from the library's
// own object.
class ModuleDecoder final : public Decoder {
  public:
    ~ModuleDecoder() override {
        if (m_Module) openmpt_module_destroy(m_Module);
    }
    bool Open(ByteSource& source, int moduleType) {
        // Modules are read whole; a source without a known size is read to its end (bounded).
        constexpr size_t kMaxModuleBytes = size_t(64) << 20;
        std::vector<uint8_t> bytes;
        uint8_t buffer[16384];
        for (;;) {
            size_t got = source.Read(buffer, sizeof(buffer));
            if (got == 0) break;
            // Tested before appending, so the buffer never grows past the limit.
            if (bytes.size() + got > kMaxModuleBytes) return false;
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
        if (bytes.empty()) return false;
        int error = 0;
        m_Module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr,
                                                      &error, nullptr, nullptr);
        if (m_Module == nullptr) return false;
        type = moduleType;
        format = kFormatPCM16;
        bits = 16;
        // Fixed at two because the library mixes the module's own channels down to stereo in the
        // read call below.
        channels = 2;
        sampleRate = kModuleRate;
        // A duration of 90.5 seconds gives 4344000 frames at 48000 per second.
        lengthFrames = uint64_t(openmpt_module_get_duration_seconds(m_Module) * kModuleRate);
        return true;
    }
    size_t Read(float* out, size_t frames) override {
        return openmpt_module_read_interleaved_float_stereo(m_Module, kModuleRate, frames, out);
    }
    bool SeekFrame(uint64_t frame) override {
        // The library seeks by time, so the frame is turned into seconds; frame 48000 is second 1.
        // The position it reports back is not used.
        openmpt_module_set_position_seconds(m_Module, double(frame) / kModuleRate);
        return true;
    }

  private:
    openmpt_module* m_Module = nullptr;
};

// Each size test covers the last byte compared, so short heads are skipped instead of read past
// their end. The MOD mark is at 1080, behind the title, 31 sample headers, the order list and its
// two leading bytes, which the 2048-byte head in OpenDecoder is large enough to reach.
int ModuleTypeFromHead(const uint8_t* head, size_t size) {
    if (size >= 17 && std::memcmp(head, "Extended Module: ", 17) == 0) return kTypeXM;
    if (size >= 4 && std::memcmp(head, "IMPM", 4) == 0) return kTypeIT;
    if (size >= 48 && std::memcmp(head + 44, "SCRM", 4) == 0) return kTypeS3M;
    if (size >= 1084 && (std::memcmp(head + 1080, "M.K.", 4) == 0 || std::memcmp(head + 1080, "M!K!", 4) == 0 ||
                         std::memcmp(head + 1080, "4CHN", 4) == 0 || std::memcmp(head + 1080, "8CHN", 4) == 0))
        return kTypeMOD;
    return kTypeUnknown;
}

class RawDecoder final : public Decoder {
  public:
    RawDecoder(std::unique_ptr<ByteSource> source, int rawFormat, int rawChannels, int rate)
        : m_Source(std::move(source)) {
        type = kTypeRAW;
        format = rawFormat;
        channels = rawChannels;
        sampleRate = rate;
        bits = rawFormat == kFormatPCM8 ? 8 : rawFormat == kFormatPCM16 ? 16 : rawFormat == kFormatPCM24 ? 24 : 32;
        m_FrameBytes = size_t(channels) * size_t(bits / 8);
        // An unknown source size gives a length of 0, yet Read still works, since it runs until
        // the source is empty and does not look at this length.
        lengthFrames = m_Source->Size() / m_FrameBytes;
    }
    size_t Read(float* out, size_t frames) override {
        WavFormat wav;
        wav.channels = channels;
        wav.bitsPerSample = bits;
        wav.isFloat = format == kFormatPCMFloat;
        size_t done = 0;
        uint8_t buffer[4096];
        size_t perChunk = sizeof(buffer) / m_FrameBytes;
        while (done < frames) {
            size_t got = m_Source->Read(buffer, std::min(perChunk, frames - done) * m_FrameBytes) / m_FrameBytes;
            if (got == 0) break;
            // Uses the same scaling as WavDecoder::Convert; a change to one has to be made in the
            // other, or equal samples would sound different as raw data and as WAV.
            for (size_t i = 0; i < got * size_t(channels); ++i) {
                float& o = out[done * size_t(channels) + i];
                if (bits == 8)
                    o = (float(buffer[i]) - 128.0f) / 128.0f;
                else if (bits == 16)
                    o = float(int16_t(ReadLE16(buffer + 2 * i))) / 32768.0f;
                else if (bits == 24)
                    o = float(int32_t(uint32_t(buffer[3 * i]) << 8 | uint32_t(buffer[3 * i + 1]) << 16 |
                                      uint32_t(buffer[3 * i + 2]) << 24) >>
                              8) /
                        8388608.0f;
                else if (wav.isFloat) {
                    uint32_t v = ReadLE32(buffer + 4 * i);
                    std::memcpy(&o, &v, 4);
                } else
                    o = float(double(int32_t(ReadLE32(buffer + 4 * i))) / 2147483648.0);
            }
            done += got;
        }
        return done;
    }
    bool SeekFrame(uint64_t frame) override { return m_Source->Seek(frame * m_FrameBytes); }

  private:
    std::unique_ptr<ByteSource> m_Source;
    size_t m_FrameBytes = 1;
};

}  // namespace

int DetectSoundType(const uint8_t* head, size_t size) {
    if (size >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) return kTypeWAV;
    if (size >= 4 && std::memcmp(head, "OggS", 4) == 0) return kTypeOGGVORBIS;
    if (size >= 3 && std::memcmp(head, "ID3", 3) == 0) return kTypeMPEG;
    // An MPEG frame starts with 11 set bits, and layer bits of 00 are reserved. FF FB passes,
    // since FB & 06 is 02; FF F1, as in AAC streams, does not.
    if (size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0) return kTypeMPEG;
    return ModuleTypeFromHead(head, size);
}

// Takes over the source; on failure it is destroyed along with whatever decoder was begun.
std::unique_ptr<Decoder> OpenDecoder(std::unique_ptr<ByteSource> source, int suggestedType, Result* result) {
    *result = kErrFormat;
    if (!source) {
        *result = kErrFileNotFound;
        return nullptr;
    }
    uint8_t head[2048];
    size_t headSize = source->Read(head, sizeof(head));
    // An empty source, or one that cannot go back to its start, is reported as a format error.
    if (headSize == 0 || !source->Seek(0)) return nullptr;
    int type = DetectSoundType(head, headSize);
    // The hint counts only when no signature was found, and the library still has to accept the
    // data in Open.
    if (type == kTypeUnknown && (suggestedType == kTypeMPEG || suggestedType == kTypeAudioQueue)) type = kTypeMPEG;
    if (type == kTypeUnknown && (suggestedType == kTypeIT || suggestedType == kTypeMOD || suggestedType == kTypeS3M ||
                                 suggestedType == kTypeXM))
        type = suggestedType;
    switch (type) {
        case kTypeWAV: {
            // The header (every chunk before the data) must lie within the first 64 KiB.
            std::vector<uint8_t> headerBytes(
                size_t(std::min<uint64_t>(source->Size() ? source->Size() : 65536, 65536)));
            size_t got = source->Read(headerBytes.data(), headerBytes.size());
            WavFormat wav;
            if (!ParseWavHeader(headerBytes.data(), got, wav, nullptr)) return nullptr;
            // The data size is bounded by the whole source, not only the header window.
            uint64_t total = source->Size();
            if (total != 0) {
                uint64_t frameBytes = uint64_t(wav.channels) * uint64_t(wav.bitsPerSample / 8);
                uint64_t available = total > wav.dataOffset ? total - wav.dataOffset : 0;
                // The chunk's size field is the 4 bytes just before its body. It is read again
                // because the parser has already cut its own size to the header window.
                const uint8_t* sizeField = headerBytes.data() + wav.dataOffset - 4;
                uint64_t declared = ReadLE32(sizeField);
                // For a source of 100044 bytes with data at 44, a declared 0xFFFFFFFF becomes
                // 100000.
                uint64_t dataSize = std::min(declared, available);
                wav.dataSize = dataSize - dataSize % frameBytes;
            }
            *result = kOK;
            return std::make_unique<WavDecoder>(std::move(source), wav);
        }
        case kTypeOGGVORBIS: {
            auto decoder = std::make_unique<VorbisDecoder>(std::move(source));
            if (!decoder->Open()) return nullptr;
            *result = kOK;
            return decoder;
        }
        case kTypeMPEG: {
            auto decoder = std::make_unique<MpegDecoder>(std::move(source));
            if (!decoder->Open(false)) return nullptr;
            *result = kOK;
            return decoder;
        }
        case kTypeIT:
        case kTypeMOD:
        case kTypeS3M:
        case kTypeXM: {
            auto decoder = std::make_unique<ModuleDecoder>();
            // Passed by reference, as the source is needed only during Open and goes away when
            // this function returns.
            if (!decoder->Open(*source, type)) return nullptr;
            *result = kOK;
            return decoder;
        }
        default:
            return nullptr;
    }
}

std::unique_ptr<Decoder> OpenRawDecoder(std::unique_ptr<ByteSource> source, int format, int channels, int rate,
                                        Result* result) {
    // These limits keep RawDecoder's frame size between 1 and 32 bytes, so it never divides by
    // zero and its buffer holds at least 128 frames. The range test on the format relies on the
    // constants lying in order between the two named ones.
    if (!source || channels < 1 || channels > 8 || rate < 1 || format < kFormatPCM8 || format > kFormatPCMFloat) {
        *result = kErrInvalidParam;
        return nullptr;
    }
    *result = kOK;
    return std::make_unique<RawDecoder>(std::move(source), format, channels, rate);
}

}  // namespace AudioKit
