#include "platform/ios/SendMessageQueue.h"

#include <cstring>

SendMessageQueue& GetSendMessageQueue() {
    // Plug-in threads may still queue while the process ends: the queue is never destroyed.
    static SendMessageQueue* s_Queue = new SendMessageQueue();
    return *s_Queue;
}

extern "C" void QueueSendMessage(const char* objectName, const char* methodName, const char* message) {
    SendMessageRecord record;
    record.objectName = objectName ? objectName : "";
    record.methodName = methodName ? methodName : "";
    record.message.assign(message ? message : "", message ? std::strlen(message) : 0);
    SendMessageQueue& queue = GetSendMessageQueue();
    std::lock_guard<std::recursive_mutex> lock(queue.Mutex());
    queue.Append(std::move(record));
}
