/*
 * Passes a text mesh's text, font, anchor and character size straight to the engine. Nothing is
 * kept or compared on this side, so null handling and change detection happen behind the internal
 * calls.
 */
#include "scripting-api/rendering/TextMesh.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/text/TextGeneration.h"

namespace MorvaEngine {

void TextMesh::set_text(System::String* value) { ICallCell<ICall::TextMesh_set_text>::Invoke(this, value); }
void TextMesh::set_font(Font* value) { ICallCell<ICall::TextMesh_set_font>::Invoke(this, value); }
void TextMesh::set_anchor(TextAnchor value) {
    // The internal call takes the anchor as a plain 32-bit integer, so the enumerator's number is
    // what crosses over.
    ICallCell<ICall::TextMesh_set_anchor>::Invoke(this, static_cast<int32_t>(value));
}
void TextMesh::set_characterSize(float value) { ICallCell<ICall::TextMesh_set_characterSize>::Invoke(this, value); }

MORVA_BIND(TextMesh) {
    using namespace managed;
    // SpecialName marks these as property accessors; only setters are bound here, so this binding
    // offers no way to read the values back.
    constexpr uint32_t kSetter = MethodAttr::Public | MethodAttr::SpecialName;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(set_text, kSetter);
    MORVA_METHOD(set_font, kSetter);
    MORVA_METHOD(set_anchor, kSetter);
    MORVA_METHOD(set_characterSize, kSetter);
}

void RegisterTextMeshApiClasses() { managed::ClassList<TextMesh>::Register(managed::GetEngineImage()); }

}  // namespace MorvaEngine
