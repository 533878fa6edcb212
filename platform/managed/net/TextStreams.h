#pragma once
// Text over byte streams: System.IO.StreamReader reading lines (UTF-8, or UTF-16 when a byte-order
// mark says so) and System.IO.StreamWriter writing encoded text. One thread reads (or writes) at a
// time; Close may come from another thread while a read or write blocks: it closes the stream under
// it, which ends the blocked call, and the reader's buffers stay with the reading thread.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/managed/net/Streams.h"

namespace managed::corlib {
class Encoding;
}

namespace System::IO {

class StreamReader final : public Object {
    MORVA_CLASS("System.IO", StreamReader, Object)
  public:
    // UTF-8 with byte-order-mark detection and a 1024-byte buffer.
    explicit StreamReader(Stream* stream) : StreamReader(stream, nullptr, true, 1024) {}
    // encoding null means UTF-8. With detection on, a UTF-8 or UTF-16 byte-order mark at the start
    // of the stream picks the encoding and is not part of the text.
    StreamReader(Stream* stream, const managed::corlib::Encoding* encoding, bool detectEncodingFromByteOrderMarks,
                 int32_t bufferSize);

    // The next line without its terminator (LF, CR or CR LF); null at the end of the stream. A last
    // line without a terminator is returned whole. IOException when a line grows beyond
    // MaxLineBytes before its terminator arrives.
    String* ReadLine();
    bool get_EndOfStream();
    // The encoding read with (after detection, once the first bytes arrived).
    const managed::corlib::Encoding& CurrentEncoding() const;
    // Closes the reader and its stream; a second call does nothing.
    void Close();
    void Dispose() { Close(); }

    // Bytes a line may hold before its terminator (0: no limit, the default). A reader of untrusted
    // peers sets it.
    int32_t get_MaxLineBytes() const { return maxLineBytes_; }
    void set_MaxLineBytes(int32_t value) { maxLineBytes_ = value < 0 ? 0 : value; }

  private:
    // Reads more bytes; false at the end of the stream.
    bool Fill();
    void DetectPreamble();
    size_t UnitSize() const;
    void CheckOpen() const;

    Stream* stream_;
    const managed::corlib::Encoding* encoding_;
    std::vector<uint8_t> bytes_;
    size_t start_ = 0;  // first unread byte
    size_t scan_ = 0;   // bytes already searched for a terminator
    int32_t bufferSize_;
    int32_t maxLineBytes_ = 0;
    bool detect_;
    bool preambleChecked_ = false;
    bool skipLineFeed_ = false;  // the last line ended with CR: an LF right after it belongs to it
    bool ended_ = false;
    std::atomic<bool> closed_{false};
};

class StreamWriter final : public Object {
    MORVA_CLASS("System.IO", StreamWriter, Object)
  public:
    // encoding null means UTF-8. No byte-order mark is written. Text is kept until bufferSize bytes
    // are waiting, Flush, or Close.
    StreamWriter(Stream* stream, const managed::corlib::Encoding* encoding, int32_t bufferSize);
    explicit StreamWriter(Stream* stream) : StreamWriter(stream, nullptr, 1024) {}

    void Write(String* text);
    // The text and NewLine.
    void WriteLine(String* text);
    // Writes the waiting bytes to the stream and flushes it.
    void Flush();
    // "\n" unless set.
    String* get_NewLine() const;
    void set_NewLine(String* value);
    bool get_AutoFlush() const { return autoFlush_; }
    void set_AutoFlush(bool value);
    // Flushes and closes the stream; a second call does nothing. From another thread while a write
    // blocks, the stream is closed first so that the write ends.
    void Close();
    void Dispose() { Close(); }

  private:
    void Append(String* text);
    void FlushLocked(bool flushStream);
    void CheckOpen() const;

    std::mutex mutex_;
    Stream* stream_;
    const managed::corlib::Encoding* encoding_;
    std::vector<uint8_t> pending_;
    std::u16string newLine_ = u"\n";
    int32_t bufferSize_;
    bool autoFlush_ = false;
    bool closed_ = false;
};

}  // namespace System::IO
