/*
 * Records, for each internal call, whether a managed member uses it and whether a native body was
 * registered, and enters the bodies in the managed runtime. Both flag arrays are indexed by the
 * ICall value, which is also the index into kICallSignatures. Managed marks arrive during static
 * initialisation, while registrations arrive when RegisterAllInternalCalls runs the binding
 * groups. A call made before its group has run raises, but its cell tries to resolve again on the
 * next call.
 */
#include "scripting-api/bindings/InternalCallFrame.h"

#include <atomic>
#include <string>
#include <string_view>

#include "scripting-api/bindings/ScriptingBindings.h"

namespace MorvaEngine {
namespace {
// Constant-initialised: managed cells mark themselves during static initialisation.
constinit std::atomic<bool> s_hasManagedMember[kICallCount] = {};
// Set only by RegisterICallRaw. Nothing here clears a flag once it is set.
constinit std::atomic<bool> s_registered[kICallCount] = {};
}  // namespace

bool ICallHasManagedMember(ICall id) { return s_hasManagedMember[static_cast<int32_t>(id)].load(); }
bool ICallIsRegistered(ICall id) { return s_registered[static_cast<int32_t>(id)].load(); }
void NoteICallManagedMember(ICall id) { s_hasManagedMember[static_cast<int32_t>(id)].store(true); }

// Bodies are entered by name alone: "MorvaEngine.Time::get_time()" is cut at the parenthesis to
// "MorvaEngine.Time::get_time". Two overloads would thus share one name. The cut text is copied to
// a std::string because a view of the prefix has no terminating null for c_str to rely on.
void RegisterICallRaw(ICall id, managed::InternalCallFn fn) {
    std::string_view signature = kICallSignatures[static_cast<int32_t>(id)];
    std::string name(signature.substr(0, signature.find('(')));
    managed::AddInternalCallRaw(name.c_str(), fn);
    s_registered[static_cast<int32_t>(id)].store(true);
}

// A binding group left out of this list leaves its calls unregistered, and the first managed use
// of one raises System.MissingMethodException.
void RegisterAllInternalCalls() {
    RegisterAnimationBindings();
    RegisterAnimatorBindings();
    RegisterApplicationBindings();
    RegisterAssetBindings();
    RegisterAudioBindings();
    RegisterBehaviourBindings();
    RegisterBoundsBindings();
    RegisterCameraBindings();
    RegisterGraphicsBindings();
    RegisterDisplayBindings();
    RegisterComputeBufferBindings();
    RegisterCanvasBindings();
    RegisterTextGeneratorBindings();
    RegisterGUIElementBindings();
    RegisterSendMouseEventsBindings();
    RegisterComponentBindings();
    RegisterGameObjectBindings();
    RegisterDebugBindings();
    RegisterEventBindings();
    RegisterGizmosBindings();
    RegisterGradientBindings();
    RegisterGUIBindings();
    RegisterGUIStyleBindings();
    RegisterGameCenterBindings();
    RegisterInputBindings();
    RegisterKeyboardBindings();
    RegisterMaterialBindings();
    RegisterMathBindings();
    RegisterMeshBindings();
    RegisterObjectBindings();
    RegisterPhysicsBindings();
    RegisterParticleSystemBindings();
    RegisterLightingBindings();
    RegisterRendererKindBindings();
    RegisterPhysics2DBindings();
    RegisterPlayerPrefsBindings();
    RegisterRandomBindings();
    RegisterRendererBindings();
    RegisterSpriteBindings();
    RegisterTerrainBindings();
    RegisterTextureBindings();
    RegisterTimeBindings();
    RegisterTransformBindings();
    RegisterWWWBindings();
}

}  // namespace MorvaEngine
