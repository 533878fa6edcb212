#include "scripting-api/math/MorvaString.h"

#include <span>
#include <string>
#include <string_view>

#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
namespace {
// Boxes each component as a single and formats `pattern` with them.
System::String* FormatSingles(const char* pattern, const float* values, int32_t count) {
    auto* args = managed::Array<System::Object*>::New(count);
    for (int32_t i = 0; i < count; ++i) (*args)[i] = managed::Box(values[i]);
    return MorvaString::Format(System::String::New(pattern), args);
}
}  // namespace

System::String* MorvaString::Format(System::String* format, managed::Array<System::Object*>* args) {
    std::span<System::Object* const> list;
    if (args != nullptr) list = std::span<System::Object* const>(args->begin(), static_cast<size_t>(args->Length()));
    return managed::corlib::StringFormat(format, list);
}

System::String* Vector2::ToString() const { return FormatSingles("({0:F1}, {1:F1})", &x, 2); }
System::String* Vector3::ToString() const { return FormatSingles("({0:F1}, {1:F1}, {2:F1})", &x, 3); }
System::String* Vector4::ToString() const { return FormatSingles("({0:F1}, {1:F1}, {2:F1}, {3:F1})", &x, 4); }

System::String* Vector3::ToString(System::String* format) const {
    // Each component through the single's own ToString(format), then the texts inserted.
    auto* args = managed::Array<System::Object*>::New(3);
    const float* v = &x;
    for (int32_t i = 0; i < 3; ++i) (*args)[i] = managed::corlib::ObjectToString(managed::Box(v[i]), format);
    return MorvaString::Format(System::String::New("({0}, {1}, {2})"), args);
}

namespace {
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
    AppendText(out, format.empty() ? vector.ToString() : vector.ToString(System::String::NewUtf16(format)));
}
void AppendVector4(const void* v, std::u16string& out, std::u16string_view) {
    AppendText(out, static_cast<const Vector4*>(v)->ToString());
}
}  // namespace

void RegisterMorvaStringClass() {
    using namespace managed;
    corlib::RegisterBoxedFormatter(ClassOf<Vector2>(), &AppendVector2);
    corlib::RegisterBoxedFormatter(ClassOf<Vector3>(), &AppendVector3);
    corlib::RegisterBoxedFormatter(ClassOf<Vector4>(), &AppendVector4);
    ClassBuilder<MorvaString>(GetEngineImage(), "MorvaEngine", "MorvaString")
        .Method<&MorvaString::Format>("Format", MethodAttr::Public | MethodAttr::Static);
}

}  // namespace MorvaEngine
