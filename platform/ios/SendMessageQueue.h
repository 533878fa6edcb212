#pragma once
// The native plug-ins' messages to managed code: a game object's name, a method name and one text.
// QueueSendMessage copies them into the process-wide queue from any thread; the shell's delivery pass
// (Classes/) runs once a frame on the main thread and empties it.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

struct SendMessageRecord {
    std::string objectName;
    std::string methodName;
    std::string message;  // UTF-8, up to the caller's first NUL byte
};

class SendMessageQueue {
  public:
    // Recursive: a handler on the main thread may queue while the delivery pass holds the lock; its
    // message joins the current pass. Other threads wait for the pass to end.
    std::recursive_mutex& Mutex() { return m_Mutex; }
    // Under the lock.
    void Append(SendMessageRecord record) { m_Messages.push_back(std::move(record)); }
    size_t Count() const { return m_Messages.size(); }
    // A copy: the array may grow while a handler of this message runs.
    SendMessageRecord CopyAt(size_t index) const { return m_Messages[index]; }
    void Clear() { m_Messages.clear(); }

  private:
    std::recursive_mutex m_Mutex;
    std::vector<SendMessageRecord> m_Messages;
};

// Null names and a null message count as empty texts.
extern "C" void QueueSendMessage(const char* objectName, const char* methodName, const char* message);
// Created on first use, never destroyed.
SendMessageQueue& GetSendMessageQueue();
