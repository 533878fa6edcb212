#pragma once
// The class library's TCP client over POSIX sockets: System.Net.Sockets.TcpClient, its NetworkStream
// and SocketException. A connection may be used by two threads at once (one reading, one writing) and
// closed from either: closing shuts the socket down first, so a read or write blocked on another
// thread returns, and the descriptor itself is released only after the last operation on it ended.
#include <cstdint>
#include <memory>

#include "platform/managed/net/Streams.h"

namespace System::Net::Sockets {

// The platform's error number in ErrorCode (errno; 110 for a receive that timed out).
class SocketException : public SystemException {
    MORVA_CLASS("System.Net.Sockets", SocketException, SystemException)
  public:
    SocketException() = default;
    SocketException(String* message, int32_t errorCode) : SystemException(message), errorCode_(errorCode) {}
    int32_t get_ErrorCode() const { return errorCode_; }

  private:
    int32_t errorCode_ = 0;
};

}  // namespace System::Net::Sockets

namespace managed::net {
class SocketCore;
}

namespace System::Net::Sockets {

// The bytes of a connected socket. Reads and writes may run on two threads at once; a read or write
// failure (a time-out included) raises IOException whose inner exception is the SocketException.
class NetworkStream final : public IO::Stream {
    MORVA_CLASS("System.Net.Sockets", NetworkStream, IO::Stream)
  public:
    explicit NetworkStream(std::shared_ptr<managed::net::SocketCore> socket);
    bool get_CanRead() override;
    bool get_CanWrite() override;
    bool get_CanTimeout() override { return true; }
    // Milliseconds a read waits for data; 0 or -1 waits without end.
    int32_t get_ReadTimeout() override;
    void set_ReadTimeout(int32_t value) override;
    // 0 when the peer closed its side.
    int32_t ReadBytes(uint8_t* destination, int32_t count) override;
    void WriteBytes(const uint8_t* source, int32_t count) override;
    // Closes the socket (the stream owns it, as the client's stream does).
    void Close() override;

  private:
    std::shared_ptr<managed::net::SocketCore> socket_;
};

class TcpClient final : public Object {
    MORVA_CLASS("System.Net.Sockets", TcpClient, Object)
  public:
    TcpClient() = default;
    // Resolves host and connects; SocketException when no address of it accepts.
    TcpClient(String* hostname, int32_t port);
    ~TcpClient();

    void Connect(String* hostname, int32_t port);
    // The connection's stream, the same object on every call; InvalidOperationException
    // "The operation is not allowed on non-connected sockets." before connecting or after closing.
    NetworkStream* GetStream();
    // True after connecting until the socket is closed or an operation on it failed.
    bool get_Connected() const;
    // Milliseconds a read waits for data; 0 waits without end.
    int32_t get_ReceiveTimeout() const;
    void set_ReceiveTimeout(int32_t value);
    // Closes the stream and the socket; a second call does nothing.
    void Close();

  private:
    std::shared_ptr<managed::net::SocketCore> socket_;
    NetworkStream* stream_ = nullptr;
};

}  // namespace System::Net::Sockets
