/*
 * Turns a byte stream into lines of text, and text into bytes for a stream. StreamReader collects
 * raw bytes in bytes_, where start_ marks the first unused byte and scan_ how far the search for a
 * line end has got; Fill appends more, and ReadLine decodes only once a line is complete or the
 * stream has ended. StreamWriter encodes into pending_ and passes the bytes on when enough have
 * gathered, on Flush, or after each write with auto-flush. Both can be closed while another thread
 * is blocked in the stream, which is why closing does not simply wait its turn.
 */
#include "platform/managed/net/TextStreams.h"

#include <algorithm>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Encoding.h"

namespace System::IO {
namespace {
using managed::corlib::Encoding;

// Consumed bytes are dropped from the front once this many pile up (or all are consumed).
constexpr size_t kCompactAfter = 4096;

[[noreturn]] void ThrowReaderClosed() {
    managed::ThrowNew<ObjectDisposedException>("Cannot read from a closed TextReader.");
}
[[noreturn]] void ThrowWriterClosed() {
    managed::ThrowNew<ObjectDisposedException>("Cannot write to a closed TextWriter.");
}

void CheckStream(Stream* stream) {
    if (stream == nullptr) managed::ThrowNew<ArgumentNullException>("Value cannot be null.\nParameter name: stream");
}

[[noreturn]] void ThrowLineTooLong(int32_t limit) {
    managed::ThrowNew<IOException>("A line is longer than %d bytes.", limit);
}

// Returns the size so that it can be used in the member initializers; a bad size is therefore
// reported before a null stream.
int32_t CheckBufferSize(int32_t bufferSize) {
    if (bufferSize <= 0)
        managed::ThrowNew<ArgumentOutOfRangeException>("Positive number required.\nParameter name: bufferSize");
    return bufferSize;
}
}  // namespace

StreamReader::StreamReader(Stream* stream, const Encoding* encoding, bool detectEncodingFromByteOrderMarks,
                           int32_t bufferSize)
    : stream_(stream),
      encoding_(encoding != nullptr ? encoding : &Encoding::UTF8()),
      bufferSize_(CheckBufferSize(bufferSize)),
      detect_(detectEncodingFromByteOrderMarks) {
    CheckStream(stream);
    if (!stream->get_CanRead()) managed::ThrowNew<ArgumentException>("Stream was not readable.");
}

void StreamReader::CheckOpen() const {
    if (closed_.load()) ThrowReaderClosed();
}

const Encoding& StreamReader::CurrentEncoding() const { return *encoding_; }

// The width of the step in which line ends are searched. One byte works for UTF-8, as the bytes of
// its multi-byte characters are all 0x80 or above and never look like CR or LF.
size_t StreamReader::UnitSize() const {
    const Encoding::Kind kind = encoding_->kind();
    return kind == Encoding::Kind::Unicode || kind == Encoding::Kind::BigEndianUnicode ? 2 : 1;
}

// Appends at most one buffer of bytes and returns false at the end. It may move the held bytes, so
// pointers into bytes_ must be taken again afterwards.
bool StreamReader::Fill() {
    CheckOpen();
    if (ended_) return false;
    if (start_ == bytes_.size() || start_ >= kCompactAfter) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_));
        // scan_ moves with the bytes: start_ 5000 and scan_ 5200 become 0 and 200. The minimum
        // prevents unsigned wrap-around when start_ has passed scan_, as it does after a skipped
        // line feed.
        scan_ -= std::min(scan_, start_);
        start_ = 0;
    }
    const size_t old = bytes_.size();
    bytes_.resize(old + size_t(bufferSize_));
    int32_t n = 0;
    try {
        n = stream_->ReadBytes(bytes_.data() + old, bufferSize_);
    } catch (...) {
        // Drops the zero bytes added for the read, which would otherwise be taken as text by a
        // later call.
        bytes_.resize(old);
        throw;
    }
    bytes_.resize(old + size_t(std::max(n, 0)));
    // Close on another thread can end the blocked read; this second check reports that as a closed
    // reader and not as the end of the text.
    CheckOpen();
    if (n <= 0) ended_ = true;
    return n > 0;
}

void StreamReader::DetectPreamble() {
    preambleChecked_ = true;
    if (!detect_) return;
    // Wait for enough bytes to tell a mark from text, but never for more than the mark needs.
    for (;;) {
        const size_t have = bytes_.size() - start_;
        const uint8_t* p = bytes_.data() + start_;
        // True while the bytes so far could still begin EF BB BF: none, EF, or EF BB. A first byte
        // of 'a' stops the wait at once, so a short first message is not held up.
        const bool maybeUtf8 = have < 3 && (have == 0 || (p[0] == 0xEF && (have < 2 || p[1] == 0xBB)));
        const bool maybeUtf16 = have < 2 && (have == 0 || p[0] == 0xFE || p[0] == 0xFF);
        if (!(maybeUtf8 || maybeUtf16) || !Fill()) break;
    }
    const size_t have = bytes_.size() - start_;
    const uint8_t* p = bytes_.data() + start_;
    // A mark that is found replaces the encoding given to the constructor, and start_ moves past
    // it so it does not appear in the first line.
    if (have >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        encoding_ = &Encoding::UTF8();
        start_ += 3;
    } else if (have >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        encoding_ = &Encoding::BigEndianUnicode();
        start_ += 2;
    } else if (have >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        encoding_ = &Encoding::Unicode();
        start_ += 2;
    }
    scan_ = start_;
}

// Returns the next line without its end, or null when no bytes are left. LF, CR and CR LF each end
// a line.
String* StreamReader::ReadLine() {
    CheckOpen();
    if (!preambleChecked_) DetectPreamble();
    const size_t unit = UnitSize();
    const bool bigEndian = encoding_->kind() == Encoding::Kind::BigEndianUnicode;
    auto codeUnitAt = [&](size_t i) -> char16_t {
        if (unit == 1) return bytes_[i];
        // Both bytes must be looked at in UTF-16: little-endian 0A 00 is a line feed, but 0A 01 is
        // the letter U+010A.
        return bigEndian ? char16_t(bytes_[i] << 8 | bytes_[i + 1]) : char16_t(bytes_[i] | bytes_[i + 1] << 8);
    };
    auto decode = [&](size_t from, size_t to) {
        return String::NewUtf16(encoding_->GetString(bytes_.data() + from, to - from));
    };
    for (;;) {
        // The previous line ended in CR and was returned without waiting to see whether LF
        // follows, which could block on a live connection. For "ab\r\ncd" the first call returns
        // "ab"; the second drops the LF here and goes on to "cd".
        if (skipLineFeed_) {
            if (start_ + unit <= bytes_.size()) {
                if (codeUnitAt(start_) == u'\n') start_ += unit;
                skipLineFeed_ = false;
            } else if (!Fill()) {
                skipLineFeed_ = false;
            }
            continue;
        }
        for (size_t i = std::max(scan_, start_); i + unit <= bytes_.size(); i += unit) {
            const char16_t c = codeUnitAt(i);
            if (c != u'\n' && c != u'\r') continue;
            // The line end is not counted, and a limit of 0 or less means none. start_ has not
            // moved, so a further call meets the same line and raises again.
            if (maxLineBytes_ > 0 && i - start_ > size_t(maxLineBytes_)) ThrowLineTooLong(maxLineBytes_);
            String* line = decode(start_, i);
            start_ = scan_ = i + unit;
            skipLineFeed_ = c == u'\r';
            return line;
        }
        // Remembers the searched part so that a long line is not scanned again after each Fill. It
        // is rounded down to whole units: 7 bytes of UTF-16 from 0 give 6, and the odd byte waits
        // for its partner.
        scan_ = start_ + (bytes_.size() - start_) / unit * unit;
        // Also checks a line whose end has not come yet, so bytes_ cannot keep growing when the
        // peer never sends one.
        if (maxLineBytes_ > 0 && bytes_.size() - start_ > size_t(maxLineBytes_)) ThrowLineTooLong(maxLineBytes_);
        if (!Fill()) {
            // The last line may lack an end: "a\nb" gives "a", "b", null, while "a\n" gives "a",
            // null.
            if (start_ == bytes_.size()) return nullptr;
            String* line = decode(start_, bytes_.size());
            start_ = scan_ = bytes_.size();
            return line;
        }
    }
}

// Has to read when nothing is held, so it can block just as ReadLine does. What it reads stays in
// bytes_ for the next ReadLine.
bool StreamReader::get_EndOfStream() {
    CheckOpen();
    if (!preambleChecked_) DetectPreamble();
    while (skipLineFeed_ || start_ == bytes_.size()) {
        if (skipLineFeed_ && start_ < bytes_.size()) {
            skipLineFeed_ = false;
            if (bytes_[start_] == '\n' && UnitSize() == 1) ++start_;
            continue;
        }
        if (!Fill()) return true;
    }
    return false;
}

void StreamReader::Close() {
    // The flag is set before the stream is closed, so a read that returns because of the close
    // finds it in Fill. The exchange lets just one caller close the stream.
    if (closed_.exchange(true)) return;
    stream_->Close();
}

StreamWriter::StreamWriter(Stream* stream, const Encoding* encoding, int32_t bufferSize)
    : stream_(stream),
      encoding_(encoding != nullptr ? encoding : &Encoding::UTF8()),
      bufferSize_(CheckBufferSize(bufferSize)) {
    CheckStream(stream);
    if (!stream->get_CanWrite()) managed::ThrowNew<ArgumentException>("Stream was not writable.");
}

void StreamWriter::CheckOpen() const {
    if (closed_) ThrowWriterClosed();
}

// The caller holds mutex_. Null adds nothing, so WriteLine(null) writes only the line end.
void StreamWriter::Append(String* text) {
    if (text == nullptr || text->Length() == 0) return;
    const std::vector<uint8_t> bytes = encoding_->GetBytes(text->View());
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

// The caller holds mutex_, and keeps it during the stream write, so the output of two threads is
// not mixed.
void StreamWriter::FlushLocked(bool flushStream) {
    if (!pending_.empty()) {
        // The bytes leave the buffer before the write, so a failed write is not repeated by Close.
        std::vector<uint8_t> out;
        out.swap(pending_);
        stream_->WriteBytes(out.data(), static_cast<int32_t>(out.size()));
    }
    if (flushStream) stream_->Flush();
}

void StreamWriter::Write(String* text) {
    std::lock_guard<std::mutex> lock(mutex_);
    CheckOpen();
    Append(text);
    // bufferSize_ is a threshold, not a maximum: with 1024, 1000 pending bytes plus 100 new ones
    // go out as one write of 1100. Without auto-flush the stream itself is not flushed.
    if (autoFlush_ || pending_.size() >= size_t(bufferSize_)) FlushLocked(autoFlush_);
}

void StreamWriter::WriteLine(String* text) {
    std::lock_guard<std::mutex> lock(mutex_);
    CheckOpen();
    Append(text);
    const std::vector<uint8_t> newLine = encoding_->GetBytes(newLine_);
    pending_.insert(pending_.end(), newLine.begin(), newLine.end());
    if (autoFlush_ || pending_.size() >= size_t(bufferSize_)) FlushLocked(autoFlush_);
}

void StreamWriter::Flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    CheckOpen();
    FlushLocked(true);
}

String* StreamWriter::get_NewLine() const { return String::NewUtf16(newLine_); }

void StreamWriter::set_NewLine(String* value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Null selects "\n". The text is encoded at each WriteLine, so a change affects only later
    // lines.
    newLine_ = value == nullptr ? std::u16string(u"\n") : std::u16string(value->View());
}

void StreamWriter::set_AutoFlush(bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    autoFlush_ = value;
    // Sends what was gathered before the switch, which would otherwise wait for the next write.
    if (value && !closed_) FlushLocked(true);
}

void StreamWriter::Close() {
    // A writer blocked in the stream holds mutex_, so simply locking here could wait as long as
    // that write does.
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        // Another thread is writing: closing the stream under it ends that write.
        stream_->Close();
        lock.lock();
    }
    if (closed_) return;
    // Set before the last flush, so the writer counts as closed even if that flush fails, and a
    // second Close returns early.
    closed_ = true;
    try {
        FlushLocked(true);
    } catch (...) {
        // The stream is closed on failure as well, and the caller still gets the write's
        // exception.
        stream_->Close();
        throw;
    }
    stream_->Close();
}

MORVA_BIND(StreamReader) {
    MORVA_METHOD(ReadLine);
    MORVA_GETTER(EndOfStream);
    MORVA_METHOD(Close);
    MORVA_METHOD(Dispose);
}
MORVA_BIND(StreamWriter) {
    MORVA_METHOD(Write).Params("value");
    MORVA_METHOD(WriteLine).Params("value");
    MORVA_METHOD(Flush);
    MORVA_PROPERTY(NewLine);
    MORVA_PROPERTY(AutoFlush);
    MORVA_METHOD(Close);
    MORVA_METHOD(Dispose);
}

void RegisterTextStreamClasses(managed::Image* image) {
    managed::ClassList<StreamReader, StreamWriter>::Register(image);
}

}  // namespace System::IO
