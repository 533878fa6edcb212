// The once-a-frame delivery of the native plug-ins' messages to the named game object's scripts.

#include <climits>
#include <cstdio>
#include <string>

#include "Classes/MorvaEngineEntry.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "platform/ios/SendMessageQueue.h"
#include "platform/managed/String.h"

void DeliverQueuedMessages(SendMessageQueue& queue) {
    // Held for the whole pass: a handler on this thread that queues joins this pass; other threads
    // wait and their messages go out next frame.
    std::lock_guard<std::recursive_mutex> lock(queue.Mutex());
    for (size_t i = 0; i < queue.Count(); ++i) {
        // A copy: a handler's own queueing may grow the array while this message is delivered.
        const SendMessageRecord message = queue.CopyAt(i);
        Morva::Transform* transform = Morva::Transform::FindActiveTransformWithPath(message.objectName.c_str());
        Morva::GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr) {
            PrintToConsole("SendMessage: object %s not found!\n", message.objectName.c_str());
            continue;
        }
        const size_t length = message.message.size() > size_t(INT_MAX) ? size_t(INT_MAX) : message.message.size();
        ScriptingString* argument = CreateScriptingStringWithLength(message.message.data(), int(length));
        if (!SendScriptMessage(*gameObject, message.methodName.c_str(), argument)) {
            PrintToConsole("SendMessage: object %s does not have receiver for function %s!\n",
                           message.objectName.c_str(), message.methodName.c_str());
        }
    }
    queue.Clear();
}

void DeliverPluginMessages() { DeliverQueuedMessages(GetSendMessageQueue()); }
