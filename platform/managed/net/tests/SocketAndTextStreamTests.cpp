// The TCP client against a listener of the test on 127.0.0.1, and the line reader and writer over
// memory and over sockets: terminators, byte-order marks, reads of one byte, the line cap, the
// receive time-out, and a close from another thread ending a blocked read.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/net/Sockets.h"
#include "platform/managed/net/TextStreams.h"
#include "platform/managed/net/Uri.h"

namespace socket_text_tests {

using System::IO::StreamReader;
using System::IO::StreamWriter;
using System::Net::Sockets::TcpClient;

// Checks the line reader over byte arrays in memory, and the TCP client with reader and writer
// over real sockets. The memory tests wrap the result of Bytes in a stream and mostly drain it
// through Lines; the socket tests connect a TcpClient to a Listener and play the peer with plain
// socket calls. Raised reduces an exception to its class name for comparison. Managed classes are
// registered before the first object is made, by the test itself or by Lines.
managed::Array<uint8_t>* Bytes(const std::string& data) {
    auto* array = managed::Array<uint8_t>::New(int32_t(data.size()));
    std::copy(data.begin(), data.end(), array->begin());
    return array;
}

// Every line of the data as the reader gives it, "<null>" ending the list.
std::vector<std::string> Lines(const std::string& data, int32_t bufferSize, bool detect = true) {
    managed::RegisterNetClasses();
    auto* stream = managed::New<System::IO::MemoryStream>(Bytes(data));
    auto* reader = managed::New<StreamReader>(stream, nullptr, detect, bufferSize);
    std::vector<std::string> lines;
    // The bound makes a reader that never reports the end fail the comparison instead of looping
    // forever.
    for (int i = 0; i < 64; ++i) {
        System::String* line = reader->ReadLine();
        // The end has its own marker because an empty line is a valid result and gives "".
        lines.push_back(line == nullptr ? "<null>" : line->ToUTF8());
        if (line == nullptr) break;
    }
    return lines;
}

// The name of the exception class fn raised, or "" when none.
template <class F>
std::string Raised(F&& fn) {
    System::Exception* ex = managed::CatchManaged(fn);
    // The short name without its namespace, so expectations read "IOException".
    return ex == nullptr ? "" : managed::GetObjectClass(ex)->GetName();
}

TEST(StreamReaderTest, LinesByTerminatorAndMark) {
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> lines;
        bool detect = true;
    };
    const std::string bom = "\xEF\xBB\xBF";
    // In "empty lines" the data splits as LF, CR LF, CR, CR, then x LF: four empty lines and "x".
    // A terminator at the very end adds no further empty line. The UTF-16 data holds zero bytes,
    // so those strings are built with explicit lengths: a mark of 2 bytes plus three or four units
    // of 2 make 8 and 10.
    const std::vector<Case> cases = {
        {"every terminator", "a\nb\r\nc\rd", {"a", "b", "c", "d", "<null>"}},
        {"empty lines", "\n\r\n\r\rx\n", {"", "", "", "", "x", "<null>"}},
        {"CR LF across reads", "a\r\nb\r", {"a", "b", "<null>"}},
        {"empty stream", "", {"<null>"}},
        {"UTF-8 mark dropped", bom + "h\xC3\xA9\n", {"h\xC3\xA9", "<null>"}},
        {"mark only at the start", "x\n" + bom + "y\n", {"x", "\xEF\xBB\xBFy", "<null>"}},
        {"mark kept without detection", bom + "z\n", {"\xEF\xBB\xBFz", "<null>"}, false},
        {"a mark's first bytes, then the end", "\xEF\xBB", {"\xEF\xBF\xBD", "<null>"}},
        {"UTF-16 little-endian mark",
         std::string("\xFF\xFE"
                     "a\0\n\0b\0",
                     8),
         {"a", "b", "<null>"}},
        {"UTF-16 big-endian mark", std::string("\xFE\xFF\0a\0\r\0\n\0\xE9", 10), {"a", "\xC3\xA9", "<null>"}},
        {"invalid UTF-8 replaced", "a\xFF\n", {"a\xEF\xBF\xBD", "<null>"}},
    };
    for (const Case& c : cases) {
        // Sizes 1 and 2 split marks, CR LF pairs and multi-byte characters between reads, while
        // 1024 takes each case in one piece. With size 2, "a\r\nb\r" arrives as "a\r", "\nb", "\r"
        // and must still give two lines.
        for (int32_t bufferSize : {1, 2, 1024}) {
            EXPECT_EQ(Lines(c.data, bufferSize, c.detect), c.lines) << c.name << " / buffer " << bufferSize;
        }
    }
}

TEST(StreamReaderTest, LineCapEndsTheRead) {
    managed::RegisterNetClasses();
    // With 7 the cap falls inside a buffer (7 + 7 + 2 = 16), with 1 at the edge of one, and with
    // 1024 both lines are buffered together.
    for (int32_t bufferSize : {1, 7, 1024}) {
        auto* stream =
            managed::New<System::IO::MemoryStream>(Bytes(std::string(16, 'a') + "\n" + std::string(17, 'b') + "\n"));
        auto* reader = managed::New<StreamReader>(stream, nullptr, true, bufferSize);
        reader->set_MaxLineBytes(16);
        // Sixteen bytes and a terminator pass a cap of 16, so the terminator does not count. The
        // next line has one byte more and fails, though its count starts afresh.
        EXPECT_EQ(reader->ReadLine()->ToUTF8(), std::string(16, 'a')) << bufferSize;
        EXPECT_EQ(Raised([&] { reader->ReadLine(); }), "IOException") << bufferSize;
    }
    // Without a terminator the cap applies as well (a peer that never ends its line).
    auto* endless = managed::New<System::IO::MemoryStream>(Bytes(std::string(5000, 'c')));
    auto* reader = managed::New<StreamReader>(endless, nullptr, true, 1024);
    reader->set_MaxLineBytes(4096);
    // The cap of 4096 is passed within the 5000 bytes, so the read raises instead of returning the
    // data as an unterminated last line.
    EXPECT_EQ(Raised([&] { reader->ReadLine(); }), "IOException");
}

TEST(StreamReaderTest, ClosedReaderRefuses) {
    managed::RegisterNetClasses();
    auto* reader = managed::New<StreamReader>(managed::New<System::IO::MemoryStream>(Bytes("a\n")));
    reader->Close();
    // A second Close must do no harm.
    reader->Close();
    // The line "a" was never read, yet a closed reader refuses instead of returning it.
    EXPECT_EQ(Raised([&] { reader->ReadLine(); }), "ObjectDisposedException");
}

// A listener on 127.0.0.1 taking one connection at a time.
class Listener {
  public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port is 0 and the kernel picks a free one; tests need no fixed port and
        // do not collide with other programs.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Once listening, the kernel completes connections by itself. That lets a test connect its
        // client first and call Accept afterwards on the same thread.
        EXPECT_EQ(::listen(fd_, 4), 0);
        // In and out: getsockname reads the room available and writes the size used. It is asked
        // after bind, when the port is known.
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // Closes the listening socket only; a descriptor returned by Accept belongs to the test that
    // called it.
    ~Listener() { ::close(fd_); }
    int port() const { return port_; }
    // Blocks until a connection is there and returns -1 on failure.
    int Accept() { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

  private:
    int fd_;
    int port_ = 0;
};

std::string ReceiveAll(int fd) {
    std::string out;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // Both the peer's orderly close (0) and an error (-1) end the loop. Until one of them
        // comes recv blocks, so the client side must be closed before this is called.
        if (n <= 0) return out;
        out.append(buffer, size_t(n));
    }
}

TEST(TcpClientTest, LinesBothWays) {
    managed::RegisterNetClasses();
    Listener listener;
    auto* client = managed::New<TcpClient>(System::String::New("127.0.0.1"), listener.port());
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    EXPECT_TRUE(client->get_Connected());
    auto* stream = client->GetStream();
    // Reader and writer must share one stream, so repeated calls return the same object.
    EXPECT_EQ(client->GetStream(), stream);

    auto* writer = managed::New<StreamWriter>(stream, nullptr, 1024);
    writer->WriteLine(System::String::New("NICK h\xC3\xA9"));
    // Text without a terminator must reach the peer unchanged, with no line end added on flush or
    // close.
    writer->Write(System::String::New("kept"));
    writer->Flush();
    // A mark in front and two kinds of terminator: the reader must drop the first and accept both
    // of the others on a socket too.
    const std::string greeting = "\xEF\xBB\xBF:server NOTICE * :hi\r\nPING :x\n";
    ::send(peer, greeting.data(), greeting.size(), 0);
    auto* reader = managed::New<StreamReader>(stream);
    EXPECT_EQ(reader->ReadLine()->ToUTF8(), ":server NOTICE * :hi");
    EXPECT_EQ(reader->ReadLine()->ToUTF8(), "PING :x");

    // Closing the writer closes the stream under it and with that the connection, which is why the
    // client then reports itself unconnected and gives out no stream.
    writer->Close();
    EXPECT_FALSE(client->get_Connected());
    EXPECT_EQ(ReceiveAll(peer), "NICK h\xC3\xA9\nkept");  // LF only, no mark
    EXPECT_EQ(Raised([&] { writer->WriteLine(System::String::New("late")); }), "ObjectDisposedException");
    EXPECT_EQ(Raised([&] { client->GetStream(); }), "InvalidOperationException");
    // Closing the client after its connection has gone must still work.
    client->Close();
    ::close(peer);
}

TEST(TcpClientTest, PeerCloseEndsTheLines) {
    managed::RegisterNetClasses();
    Listener listener;
    // Goes through name resolution. The listener is bound to the IPv4 loopback address only, so
    // the client has to reach that one whatever else the name resolves to.
    auto* client = managed::New<TcpClient>(System::String::New("localhost"), listener.port());
    const int peer = listener.Accept();
    ::send(peer, "last", 4, 0);
    ::close(peer);
    auto* reader = managed::New<StreamReader>(client->GetStream());
    // The bytes before the close have no terminator and still count as a line; only the call after
    // that returns null.
    EXPECT_EQ(reader->ReadLine()->ToUTF8(), "last");
    EXPECT_EQ(reader->ReadLine(), nullptr);
    client->Close();
}

TEST(TcpClientTest, Failures) {
    managed::RegisterNetClasses();
    int freePort = 0;
    {
        // The block ends the listener's life, so its port is one that was free a moment ago and
        // has no listener when the client tries it.
        Listener closed;
        freePort = closed.port();
    }
    EXPECT_EQ(Raised([&] { managed::New<TcpClient>(System::String::New("127.0.0.1"), freePort); }), "SocketException");
    // Above 65535, the highest port, so the number is refused as an argument and not as a failed
    // connection.
    EXPECT_EQ(Raised([&] { managed::New<TcpClient>(System::String::New("127.0.0.1"), 70000); }),
              "ArgumentOutOfRangeException");
    auto* unconnected = managed::New<TcpClient>();
    EXPECT_FALSE(unconnected->get_Connected());
    EXPECT_EQ(Raised([&] { unconnected->GetStream(); }), "InvalidOperationException");
    unconnected->Close();
}

TEST(TcpClientTest, ReceiveTimeOut) {
    managed::RegisterNetClasses();
    Listener listener;
    auto* client = managed::New<TcpClient>(System::String::New("127.0.0.1"), listener.port());
    const int peer = listener.Accept();
    // Set on the client before the stream is asked for; the stream must take it over as its read
    // time-out.
    client->set_ReceiveTimeout(150);
    EXPECT_EQ(client->GetStream()->get_ReadTimeout(), 150);
    auto* reader = managed::New<StreamReader>(client->GetStream());
    const auto started = std::chrono::steady_clock::now();
    // The peer sends nothing, so only the time-out can end this read.
    System::Exception* ex = managed::CatchManaged([&] { reader->ReadLine(); });
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(managed::GetObjectClass(ex)->GetName(), "IOException");
    // The reader's caller sees an IOException; the socket's own error with its code is kept inside
    // it.
    auto* inner = managed::As<System::Net::Sockets::SocketException*>(ex->get_InnerException());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->get_ErrorCode(), 110);
    // Looser than the 150 ms set, to allow for timer differences, but enough to show that the read
    // did wait.
    EXPECT_GE(waited, std::chrono::milliseconds(100));
    EXPECT_LT(waited, std::chrono::seconds(5));
    // A timed-out read ends the connection for the client, so reading on after a time-out is not
    // possible.
    EXPECT_FALSE(client->get_Connected());
    client->Close();
    ::close(peer);
}

TEST(TcpClientTest, CloseFromAnotherThreadEndsABlockedRead) {
    managed::RegisterNetClasses();
    Listener listener;
    auto* client = managed::New<TcpClient>(System::String::New("127.0.0.1"), listener.port());
    const int peer = listener.Accept();
    auto* reader = managed::New<StreamReader>(client->GetStream());
    std::thread closer([&] {
        managed::ThreadAttachScope attached;
        // Gives the main thread time to enter the read. Should it be late, it meets a closed
        // reader, which the check below accepts as well.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        reader->Close();
        client->Close();
    });
    // The read ends without data: either the end of the stream or the closed reader.
    const std::string raised = Raised([&] { EXPECT_EQ(reader->ReadLine(), nullptr); });
    EXPECT_TRUE(raised.empty() || raised == "ObjectDisposedException") << raised;
    // The thread uses reader and client by reference, so it is joined before they go out of scope.
    closer.join();
    // The client wrote nothing, so the peer sees just the end of the connection. This call would
    // block if the close had not reached the socket.
    EXPECT_EQ(ReceiveAll(peer), "");
    ::close(peer);
}

}  // namespace socket_text_tests
