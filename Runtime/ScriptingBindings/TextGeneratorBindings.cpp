// Font and TextGenerator: the font bodies call the native Font (Runtime/Text); the generator's keep
// a NativeTextGenerator behind the managed object's m_Ptr.
#include <cstring>

#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptingBindings/ICallString.h"
#include "Runtime/ScriptingBindings/InternalCallFrame.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/ScriptingObjectDereference.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/NativeTextGenerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/text/TextGeneration.h"

namespace MorvaEngine {
namespace {
// GetVerticesInternal copies vertices byte by byte between these two types. The check covers only
// the size, so a change to the order or type of the fields has to be made in both.
static_assert(sizeof(UI::UIVertex) == sizeof(MorvaEngine::UIVertex), "the generator's vertices are UI vertices");

// Fonts arrive as objects: the engine's own Font class shares the managed name.
Morva::Font& FontSelf(System::Object* self) {
    // The cast is a static one and relies on the class ID passed here to rule out objects that are
    // not fonts. A missing font raises instead of returning, so the getters below can use the
    // reference directly.
    return *static_cast<Morva::Font*>(ScriptingWrapperToObjectOrThrow(self, Morva::Font::kClassID));
}

// Common entry of the generator calls that need an existing native generator; Init and Dispose_cpp
// read m_Ptr themselves because zero is a normal state for them.
NativeTextGenerator& GeneratorSelf(MorvaEngine::TextGenerator* self) {
    // m_Ptr is zero before Init and again after Dispose_cpp, so using the generator at either time
    // raises a managed exception rather than following a null pointer.
    if (self == nullptr || self->m_Ptr == 0) managed::ThrowNew<System::NullReferenceException>("GetRef");
    return *reinterpret_cast<NativeTextGenerator*>(self->m_Ptr);
}

MorvaEngine::Material* Font_get_material(System::Object* self) {
    Morva::Object* material = FontSelf(self).GetMaterial();
    // The native material is handed out as its managed wrapper; a font without a material gives
    // null, not an exception.
    return material != nullptr ? static_cast<MorvaEngine::Material*>(GetScriptingWrapper(material)) : nullptr;
}
int32_t Font_get_dynamic(System::Object* self) { return FontSelf(self).IsDynamic() ? 1 : 0; }
int32_t Font_get_fontSize(System::Object* self) { return FontSelf(self).GetFontSize(); }
int32_t Font_HasCharacter(System::Object* self, char16_t c) { return FontSelf(self).HasCharacter(c) ? 1 : 0; }

void TextGenerator_Init(MorvaEngine::TextGenerator* self) {
    // A second Init keeps the existing generator. Replacing it would leak the old one and lose its
    // generated text.
    if (self->m_Ptr == 0) self->m_Ptr = reinterpret_cast<intptr_t>(new NativeTextGenerator());
}
// Ends the ownership that Init began: the native generator belongs to the managed object and is
// released only here in these bindings.
void TextGenerator_Dispose_cpp(MorvaEngine::TextGenerator* self) {
    // Deleting null does nothing, so disposing before Init or twice is harmless. The reset below
    // is what makes the second call see null instead of a freed address.
    delete reinterpret_cast<NativeTextGenerator*>(self->m_Ptr);
    self->m_Ptr = 0;
}

// Packs the flat argument list of the managed call into one parameter block. Flags arrive as
// int32_t and any nonzero value counts as true; the result goes back as 1 or 0.
int32_t TextGenerator_Populate(MorvaEngine::TextGenerator* self, System::String* str, System::Object* font,
                               MorvaEngine::Color* color, int32_t fontSize, float scaleFactor, float lineSpacing,
                               int32_t style, int32_t richText, int32_t resizeTextForBestFit, int32_t resizeTextMinSize,
                               int32_t resizeTextMaxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
                               int32_t updateBounds, int32_t anchor, float extentsX, float extentsY, float pivotX,
                               float pivotY, int32_t generateOutOfBounds) {
    NativeTextGenerator& generator = GeneratorSelf(self);
    // The UTF-8 copy has to stay alive until Populate returns, because the generator is given a
    // bare pointer into it.
    const std::string text = ICallString::ToUTF8(str);
    TextGenerationParameters p;
    // Unlike FontSelf, this lookup does not throw: a null or dead font reaches the generator as a
    // null font.
    p.font = static_cast<Morva::Font*>(ScriptingWrapperToObject(font, Morva::Font::kClassID));
    p.color = ColorRGBA32(ColorRGBAf(color->r, color->g, color->b, color->a));
    p.fontSize = fontSize;
    p.scaleFactor = scaleFactor;
    p.lineSpacing = lineSpacing;
    p.fontStyle = style;
    p.richText = richText != 0;
    p.resizeTextForBestFit = resizeTextForBestFit != 0;
    p.resizeTextMinSize = resizeTextMinSize;
    p.resizeTextMaxSize = resizeTextMaxSize;
    p.verticalOverflow = verticalOverflow;
    p.horizontalOverflow = horizontalOverflow;
    p.updateBounds = updateBounds != 0;
    p.textAnchor = anchor;
    p.extents = Vector2f(extentsX, extentsY);
    p.pivot = Vector2f(pivotX, pivotY);
    p.generateOutOfBounds = generateOutOfBounds != 0;
    return generator.Populate(text.c_str(), p) ? 1 : 0;
}

MorvaEngine::Rect TextGenerator_get_rectExtents(MorvaEngine::TextGenerator* self) {
    const Rectf r = GeneratorSelf(self).GetRectExtents();
    return MorvaEngine::Rect{r.x, r.y, r.width, r.height};
}
int32_t TextGenerator_get_vertexCount(MorvaEngine::TextGenerator* self) { return GeneratorSelf(self).GetVertexCount(); }
int32_t TextGenerator_get_characterCount(MorvaEngine::TextGenerator* self) {
    return GeneratorSelf(self).GetCharacterCount();
}
int32_t TextGenerator_get_lineCount(MorvaEngine::TextGenerator* self) { return GeneratorSelf(self).GetLineCount(); }
int32_t TextGenerator_get_fontSizeUsedForBestFit(MorvaEngine::TextGenerator* self) {
    return GeneratorSelf(self).GetFontSizeUsedForBestFit();
}

// Replaces the contents of the caller's list with the current vertices. The generator is checked
// first, so a disposed one raises before the list is looked at or changed.
void TextGenerator_GetVerticesInternal(MorvaEngine::TextGenerator* self, System::Object* list) {
    NativeTextGenerator& generator = GeneratorSelf(self);
    // The cast gives null both for a null list and for a list of another element type, so both end
    // in the same exception.
    auto* vertices = dynamic_cast<managed::List<MorvaEngine::UIVertex>*>(list);
    if (vertices == nullptr) managed::ThrowNew<System::ArgumentNullException>("The results list cannot be null");
    const int32_t count = generator.GetVertexCount();
    // Clearing comes after both checks, so a failed call leaves the list as it was. With no
    // vertices the list ends up empty.
    vertices->Clear();
    const std::vector<UI::UIVertex>& source = generator.GetVertices();
    // Bounded by the reported count and by the stored vertices, whichever is smaller: a count of 8
    // with 4 stored copies 4.
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(source.size()); ++i) {
        MorvaEngine::UIVertex v;
        std::memcpy(&v, &source[static_cast<size_t>(i)], sizeof(v));
        vertices->Add(v);
    }
}
}  // namespace

// The bodies above are local to this source, so these registrations are the way the managed side
// gets to them. A new body needs a line here too.
void RegisterTextGeneratorBindings() {
    RegisterICall<ICall::Font_get_material>(&Font_get_material);
    RegisterICall<ICall::Font_get_dynamic>(&Font_get_dynamic);
    RegisterICall<ICall::Font_get_fontSize>(&Font_get_fontSize);
    RegisterICall<ICall::Font_HasCharacter>(&Font_HasCharacter);
    RegisterICall<ICall::TextGenerator_Init>(&TextGenerator_Init);
    RegisterICall<ICall::TextGenerator_Dispose_cpp>(&TextGenerator_Dispose_cpp);
    RegisterICall<ICall::TextGenerator_INTERNAL_CALL_Populate_Internal_cpp>(&TextGenerator_Populate);
    RegisterICall<ICall::TextGenerator_get_rectExtents>(&TextGenerator_get_rectExtents);
    RegisterICall<ICall::TextGenerator_get_vertexCount>(&TextGenerator_get_vertexCount);
    RegisterICall<ICall::TextGenerator_get_characterCount>(&TextGenerator_get_characterCount);
    RegisterICall<ICall::TextGenerator_get_lineCount>(&TextGenerator_get_lineCount);
    RegisterICall<ICall::TextGenerator_get_fontSizeUsedForBestFit>(&TextGenerator_get_fontSizeUsedForBestFit);
    RegisterICall<ICall::TextGenerator_GetVerticesInternal>(&TextGenerator_GetVerticesInternal);
}

}  // namespace MorvaEngine
