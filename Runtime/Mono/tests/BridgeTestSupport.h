#pragma once
// The bridge's test world: the object model with the scripting manager and text assets, a small
// stand-in of the managed engine API in "MorvaEngine.dll", a game script image, and the bridge
// started and awakened once per process.

#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Object.h"

namespace MorvaEngine {
class Object : public System::Object {
public:
    ScriptingReferenceData m_MorvaRuntimeReferenceData{};
};
class Component : public Object {};
class Behaviour : public Component {};
class MonoBehaviour : public Behaviour {};
class ScriptableObject : public Object {};
class Transform : public Component {};
class TextAsset : public Object {};
class GameObject : public Object {};
// Yield instructions and the coroutine handle, as the bridge reads them.
class YieldInstruction : public System::Object {};
class WaitForSeconds : public YieldInstruction {
public:
    float m_Seconds = 0;
};
class WaitForFixedUpdate : public YieldInstruction {};
class WaitForEndOfFrame : public YieldInstruction {};
class Coroutine : public YieldInstruction {
public:
    intptr_t m_Ptr = 0;
};
class MorvaException : public System::Exception {
public:
    using System::Exception::Exception;
};
}  // namespace MorvaEngine

namespace bridgetest {

// Exception entries as the bridge writes them.
struct LoggedException {
    std::string message;
    std::string stackTrace;
    uint32_t mode;
    int instanceID;
};
std::vector<LoggedException>& LoggedExceptions();

// Plain log reports (errors and warnings) while alive; they stay off the console.
class CapturedReports {
public:
    CapturedReports();
    ~CapturedReports();
    std::vector<std::string> messages;
    size_t Count(const std::string& fragment) const;
};

void EnsureBridge();
MonoManager& Manager();

}  // namespace bridgetest
