// Gizmos: the player draws no gizmos. Every body is empty except the colour getter, which always
// reports white; nothing is stored.
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"

namespace MorvaEngine {
namespace {
// Keeps script gizmo calls callable in the player: each is registered with a body that returns
// without reading its arguments, so drawing costs only the call.
void Gizmos_DrawLine(Vector3*, Vector3*) {}
void Gizmos_DrawWireSphere(Vector3*, float) {}
void Gizmos_DrawSphere(Vector3*, float) {}
void Gizmos_DrawWireCube(Vector3*, Vector3*) {}
void Gizmos_DrawCube(Vector3*, Vector3*) {}
void Gizmos_DrawIcon(Vector3*, System::String*, int32_t) {}
// The colour goes back through the out pointer, so it must be written. A script that sets red and
// reads the colour back still gets 1, 1, 1, 1.
void Gizmos_get_color(Color* out) { *out = Color{1.0f, 1.0f, 1.0f, 1.0f}; }
void Gizmos_set_color(Color*) {}
void Gizmos_set_matrix(Matrix4x4*) {}
}  // namespace

// The empty bodies are registered too, so that a script which draws gizmos finds a target for its
// calls.
void RegisterGizmosBindings() {
    RegisterICall<ICall::Gizmos_INTERNAL_CALL_DrawLine>(&Gizmos_DrawLine);
    RegisterICall<ICall::Gizmos_INTERNAL_CALL_DrawWireSphere>(&Gizmos_DrawWireSphere);
    RegisterICall<ICall::Gizmos_INTERNAL_CALL_DrawSphere>(&Gizmos_DrawSphere);
    RegisterICall<ICall::Gizmos_INTERNAL_CALL_DrawWireCube>(&Gizmos_DrawWireCube);
    RegisterICall<ICall::Gizmos_INTERNAL_CALL_DrawCube>(&Gizmos_DrawCube);
    RegisterICall<ICall::Gizmos_INTERNAL_CALL_DrawIcon>(&Gizmos_DrawIcon);
    RegisterICall<ICall::Gizmos_INTERNAL_get_color>(&Gizmos_get_color);
    RegisterICall<ICall::Gizmos_INTERNAL_set_color>(&Gizmos_set_color);
    RegisterICall<ICall::Gizmos_INTERNAL_set_matrix>(&Gizmos_set_matrix);
}

}  // namespace MorvaEngine
