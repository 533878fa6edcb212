#pragma once
// Shared by the immediate-mode GUI binding units: the managed content made into the one temporary
// native content, and the native records behind managed handles (GetRef rule).

#include <cstdint>

namespace Morva {
struct GUIContent;
}
namespace Morva {
class GUIStyle;
}
namespace MorvaEngine {
class GUIContent;
}

// Fills the shared native content from a managed one: its texts borrow the managed strings (valid
// during the calling internal call only), its image is the texture's instance ID when the texture
// still resolves. Null reports "GUIContent is null. Use GUIContent.none." and gives empty content.
Morva::GUIContent& ManagedToTempGUIContent(MorvaEngine::GUIContent* content);

// The native style behind a style pointer; a zero pointer raises NullReferenceException "GetRef".
Morva::GUIStyle& GUIStyleFromPointer(intptr_t pointer);
