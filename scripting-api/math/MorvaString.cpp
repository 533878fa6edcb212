/*
 * Produces the text of vectors, colours, rectangles, matrices, boxes and rays. The ToString
 * methods gather their components as boxed objects in a managed array and send a pattern through
 * MorvaString::Format, which hands both to the runtime's formatter. RegisterMorvaStringClass also
 * hooks the three vector types into that formatter, so a boxed vector inside a larger format
 * string gives the same text as its own ToString.
 */
#include "scripting-api/math/MorvaString.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
namespace {
// Boxes each component as a single and formats `pattern` with them.
System::String* FormatSingles(const char* pattern, const float* values, int32_t count) {
    // Reads count floats in a row from values. Callers pass the address of a type's first
    // component, so the components must lie next to each other in the order the pattern prints
    // them.
    auto* args = managed::Array<System::Object*>::New(count);
    for (int32_t i = 0; i < count; ++i) (*args)[i] = managed::Box(values[i]);
    return MorvaString::Format(System::String::New(pattern), args);
}
}  // namespace

// A null args array is treated as an empty argument list.
System::String* MorvaString::Format(System::String* format, managed::Array<System::Object*>* args) {
    std::span<System::Object* const> list;
    if (args != nullptr) list = std::span<System::Object* const>(args->begin(), static_cast<size_t>(args->Length()));
    return managed::corlib::StringFormat(format, list);
}

System::String* Vector2::ToString() const { return FormatSingles("({0:F1}, {1:F1})", &x, 2); }
// One decimal per component: (1, 2.5, 3) reads "(1.0, 2.5, 3.0)".
System::String* Vector3::ToString() const { return FormatSingles("({0:F1}, {1:F1}, {2:F1})", &x, 3); }
System::String* Vector4::ToString() const { return FormatSingles("({0:F1}, {1:F1}, {2:F1}, {3:F1})", &x, 4); }

System::String* Vector3::ToString(System::String* format) const {
    // Each component through the single's own ToString(format), then the texts inserted.
    auto* args = managed::Array<System::Object*>::New(3);
    // Walks from x across y and z, relying on the same layout as FormatSingles.
    const float* v = &x;
    for (int32_t i = 0; i < 3; ++i) (*args)[i] = managed::corlib::ObjectToString(managed::Box(v[i]), format);
    return MorvaString::Format(System::String::New("({0}, {1}, {2})"), args);
}

System::String* Quaternion::ToString() const { return FormatSingles("({0:F1}, {1:F1}, {2:F1}, {3:F1})", &x, 4); }
// Starts at r, so the order printed is r, g, b, a.
System::String* Color::ToString() const { return FormatSingles("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", &r, 4); }
System::String* Rect::ToString() const {
    // The four floats from m_XMin onwards must be x, y, width and height in that order.
    return FormatSingles("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", &m_XMin, 4);
}

namespace {
// The elements row by row (m00, m01, m02, m03, m10, ...).
void RowOrder(const float* m, float* out) {
    for (int32_t r = 0; r < 4; ++r) {
        // The matrix is stored column by column, so the element in row 1, column 2 sits at m[1 + 2
        // * 4] = m[9] and goes to out[6].
        for (int32_t c = 0; c < 4; ++c) out[r * 4 + c] = m[r + c * 4];
    }
}
// For arguments that are already objects, either finished strings or boxed values; the pattern's
// numbers follow the order of the list.
System::String* FormatObjects(const char* pattern, std::initializer_list<System::Object*> values) {
    auto* args = managed::Array<System::Object*>::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (System::Object* v : values) (*args)[i++] = v;
    return MorvaString::Format(System::String::New(pattern), args);
}
}  // namespace

System::String* Matrix4x4::ToString() const {
    float rows[16];
    RowOrder(m, rows);
    // Tabs separate columns, and each row ends in a newline, the last one included.
    return FormatSingles(
        "{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
        "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
        rows, 16);
}
System::String* Matrix4x4::ToString(System::String* format) const {
    float rows[16];
    RowOrder(m, rows);
    auto* args = managed::Array<System::Object*>::New(16);
    // The caller's format is applied to each element first, so the pattern below only inserts
    // finished texts and needs no format of its own.
    for (int32_t i = 0; i < 16; ++i) (*args)[i] = managed::corlib::ObjectToString(managed::Box(rows[i]), format);
    return MorvaString::Format(System::String::New("{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n"
                                                   "{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n"),
                               args);
}
System::String* Bounds::ToString() const {
    return FormatObjects("Center: {0}, Extents: {1}", {m_Center.ToString(), m_Extents.ToString()});
}
System::String* Bounds::ToString(System::String* format) const {
    // The format is passed down to both vectors and from there to each component.
    return FormatObjects("Center: {0}, Extents: {1}", {m_Center.ToString(format), m_Extents.ToString(format)});
}
System::String* Ray::ToString() const {
    return FormatObjects("Origin: {0}, Dir: {1}", {m_Origin.ToString(), m_Direction.ToString()});
}
System::String* Color32::ToString() const {
    // The components are boxed as they are and printed without a format, unlike the three decimals
    // of Color.
    return FormatObjects("RGBA({0}, {1}, {2}, {3})",
                         {managed::Box(r), managed::Box(g), managed::Box(b), managed::Box(a)});
}

namespace {
// A null text adds nothing.
void AppendText(std::u16string& out, System::String* text) {
    if (text != nullptr) out += text->View();
}
// Boxed vectors inside a composite format (log lines, "{0}") read as their ToString; only
// Vector3 has a ToString(format).
void AppendVector2(const void* v, std::u16string& out, std::u16string_view) {
    AppendText(out, static_cast<const Vector2*>(v)->ToString());
}
void AppendVector3(const void* v, std::u16string& out, std::u16string_view format) {
    const Vector3& vector = *static_cast<const Vector3*>(v);
    // An empty format selects the default text with one decimal; otherwise the format becomes a
    // managed string and is applied to each component.
    AppendText(out, format.empty() ? vector.ToString() : vector.ToString(System::String::NewUtf16(format)));
}
void AppendVector4(const void* v, std::u16string& out, std::u16string_view) {
    AppendText(out, static_cast<const Vector4*>(v)->ToString());
}
}  // namespace

MORVA_BIND(MorvaString) {
    using namespace managed;
    MORVA_METHOD(Format, MethodAttr::Public | MethodAttr::Static);
}

void RegisterMorvaStringClass() {
    using namespace managed;
    // Each formatter is keyed by the class of the boxed value and casts its pointer to that type
    // without a check, so class and function must match.
    corlib::RegisterBoxedFormatter(ClassOf<Vector2>(), &AppendVector2);
    corlib::RegisterBoxedFormatter(ClassOf<Vector3>(), &AppendVector3);
    corlib::RegisterBoxedFormatter(ClassOf<Vector4>(), &AppendVector4);
    managed::ClassList<MorvaString>::Register(GetEngineImage());
}

}  // namespace MorvaEngine
