/*
 * Hands the text and GUI calls to a caller-supplied macro X, one entry at a time, so several uses
 * can be generated from the same list and stay in step. An entry gives X an identifier, the
 * managed signature as text, a kind and the C++ function type of the body. Nothing is generated
 * here until some code expands the macro. Forward declarations are enough because the function
 * types name engine and managed classes only through pointers. Signature text and function type
 * describe the two sides of one call, so a change to one has to be matched in the other.
 */
#pragma once
// Internal calls of the fonts beyond their material and size, the text generator's character and line
// records (TextGeneratorBindings.cpp), and the screen-space GUI elements with their layer
// (GUIElementBindings.cpp). Included by InternalCallList.h.

#include <cstdint>

namespace System {
// Stands in for managed objects without a C++ type of their own in this list: the Font receiver,
// the list argument of GetCharactersInternal and GetLinesInternal, and the Camera of the
// GUIElement hit test. The compiler can't tell these apart; only the signature text says which
// object a body is handed.
class Object;
class String;
}  // namespace System
namespace managed {
// Carries the array results without their element type. Font names, vertices, characters and lines
// all come back as managed::ArrayBase*, so a body that built the wrong kind of array would still
// match its entry.
class ArrayBase;
}
namespace MorvaEngine {
// A by-reference argument, written with & in the signature text, arrives as a plain pointer to the
// struct. Both sides work on the same memory, so the C++ layout has to agree with the managed one.
struct CharacterInfo;
struct Color;
// The getter and setter of pixelInset share the type void(GUITexture*, Rect*), as the color pair
// shares its own. Exchanging the two bodies would compile; only the identifier keeps them apart.
struct Rect;
struct Vector3;
class Component;
class GameObject;
// The two hit tests answer differently: the one of GUIElement takes a camera and returns int32_t,
// the one of GUILayer takes no camera and returns a GUIElement pointer.
class GUIElement;
class GUILayer;
class GUIText;
class GUITexture;
class Material;
class Texture;
class TextGenerator;
}  // namespace MorvaEngine

// The receiver of an instance call is the first C++ parameter although the text omits it:
// GetLinesArray() becomes managed::ArrayBase*(TextGenerator*). The INTERNAL_CALL_ entries name the
// receiver in the text too, so their parameters match one to one. FontStyle travels as int32_t and
// System.Char as char16_t. Backslashes join the list into one logical line before comments are
// removed, so notes inside need the block form; a line comment would swallow the entries after it.
// The last entry has no backslash, which ends the macro.
#define MORVA_INTERNAL_CALLS_TEXT(X)                                                                                   \
    /* Font: names, glyph requests and glyph records. */                                                               \
    X(Font_get_fontNames, "MorvaEngine.Font::get_fontNames()", Bound, managed::ArrayBase*(System::Object*))            \
    X(Font_RequestCharactersInTexture,                                                                                 \
      "MorvaEngine.Font::RequestCharactersInTexture(System.String,System.Int32,MorvaEngine.FontStyle)", Bound,         \
      void(System::Object*, System::String*, int32_t, int32_t))                                                        \
    X(Font_GetCharacterInfo,                                                                                           \
      "MorvaEngine.Font::GetCharacterInfo(System.Char,MorvaEngine.CharacterInfo&,System.Int32,MorvaEngine.FontStyle)", \
      Bound, int32_t(System::Object*, char16_t, MorvaEngine::CharacterInfo*, int32_t, int32_t))                        \
    /* TextGenerator: character and line records into lists, and the three result arrays. */                           \
    X(TextGenerator_GetCharactersInternal, "MorvaEngine.TextGenerator::GetCharactersInternal(System.Object)", Bound,   \
      void(MorvaEngine::TextGenerator*, System::Object*))                                                              \
    X(TextGenerator_GetLinesInternal, "MorvaEngine.TextGenerator::GetLinesInternal(System.Object)", Bound,             \
      void(MorvaEngine::TextGenerator*, System::Object*))                                                              \
    X(TextGenerator_GetVerticesArray, "MorvaEngine.TextGenerator::GetVerticesArray()", Bound,                          \
      managed::ArrayBase*(MorvaEngine::TextGenerator*))                                                                \
    X(TextGenerator_GetCharactersArray, "MorvaEngine.TextGenerator::GetCharactersArray()", Bound,                      \
      managed::ArrayBase*(MorvaEngine::TextGenerator*))                                                                \
    X(TextGenerator_GetLinesArray, "MorvaEngine.TextGenerator::GetLinesArray()", Bound,                                \
      managed::ArrayBase*(MorvaEngine::TextGenerator*))                                                                \
    /* Screen-space GUI elements and the camera's GUI layer. */                                                        \
    X(GUIElement_INTERNAL_CALL_HitTest,                                                                                \
      "MorvaEngine.GUIElement::INTERNAL_CALL_HitTest(MorvaEngine.GUIElement,MorvaEngine.Vector3&,MorvaEngine.Camera)", \
      Bound, int32_t(MorvaEngine::GUIElement*, MorvaEngine::Vector3*, System::Object*))                                \
    X(GUITexture_INTERNAL_get_color, "MorvaEngine.GUITexture::INTERNAL_get_color(MorvaEngine.Color&)", Bound,          \
      void(MorvaEngine::GUITexture*, MorvaEngine::Color*))                                                             \
    X(GUITexture_INTERNAL_set_color, "MorvaEngine.GUITexture::INTERNAL_set_color(MorvaEngine.Color&)", Bound,          \
      void(MorvaEngine::GUITexture*, MorvaEngine::Color*))                                                             \
    X(GUITexture_get_texture, "MorvaEngine.GUITexture::get_texture()", Bound,                                          \
      MorvaEngine::Texture*(MorvaEngine::GUITexture*))                                                                 \
    X(GUITexture_set_texture, "MorvaEngine.GUITexture::set_texture(MorvaEngine.Texture)", Bound,                       \
      void(MorvaEngine::GUITexture*, MorvaEngine::Texture*))                                                           \
    X(GUITexture_INTERNAL_get_pixelInset, "MorvaEngine.GUITexture::INTERNAL_get_pixelInset(MorvaEngine.Rect&)", Bound, \
      void(MorvaEngine::GUITexture*, MorvaEngine::Rect*))                                                              \
    X(GUITexture_INTERNAL_set_pixelInset, "MorvaEngine.GUITexture::INTERNAL_set_pixelInset(MorvaEngine.Rect&)", Bound, \
      void(MorvaEngine::GUITexture*, MorvaEngine::Rect*))                                                              \
    X(GUIText_get_material, "MorvaEngine.GUIText::get_material()", Bound,                                              \
      MorvaEngine::Material*(MorvaEngine::GUIText*))                                                                   \
    X(GUILayer_INTERNAL_CALL_HitTest,                                                                                  \
      "MorvaEngine.GUILayer::INTERNAL_CALL_HitTest(MorvaEngine.GUILayer,MorvaEngine.Vector3&)", Bound,                 \
      MorvaEngine::GUIElement*(MorvaEngine::GUILayer*, MorvaEngine::Vector3*))                                         \
    /* The first GUIText or GUITexture of the game object; null without one. */                                        \
    X(Component_get_guiText, "MorvaEngine.Component::get_guiText()", Bound,                                            \
      MorvaEngine::GUIText*(MorvaEngine::Component*))                                                                  \
    X(Component_get_guiTexture, "MorvaEngine.Component::get_guiTexture()", Bound,                                      \
      MorvaEngine::GUITexture*(MorvaEngine::Component*))                                                               \
    X(GameObject_get_guiText, "MorvaEngine.GameObject::get_guiText()", Bound,                                          \
      MorvaEngine::GUIText*(MorvaEngine::GameObject*))                                                                 \
    X(GameObject_get_guiTexture, "MorvaEngine.GameObject::get_guiTexture()", Bound,                                    \
      MorvaEngine::GUITexture*(MorvaEngine::GameObject*))
