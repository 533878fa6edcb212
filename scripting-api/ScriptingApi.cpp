#include "scripting-api/ScriptingApi.h"

#include <mutex>

#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Random.h"

namespace MorvaEngine {

void RegisterScriptingApiClasses() {
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        RegisterMathApiClasses();
        RegisterApplicationApiClasses();
    });
}

}  // namespace MorvaEngine
