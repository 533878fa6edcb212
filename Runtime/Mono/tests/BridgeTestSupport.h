#pragma once
// The bridge's test world: the object model with the scripting manager and text assets, the managed
// engine API's classes in "MorvaEngine.dll" with its internal calls, a game script
// image, and the bridge started and awakened once per process.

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
#include "scripting-api/assets/Assets.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/behaviours/ScriptableObject.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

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
