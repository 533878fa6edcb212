#include "scripting-api/gui/GUISkin.h"

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/gui/GUIEvent.h"
#include "scripting-api/logging/Debug.h"

namespace MorvaEngine {

managed::StaticRoot<GUIStyle> GUISkin::ms_Error{managed::StaticImage::Engine};
managed::StaticRoot<SkinChangedDelegate> GUISkin::m_SkinChanged{managed::StaticImage::Engine};
managed::StaticRoot<GUISkin> GUISkin::current{managed::StaticImage::Engine};

namespace {
// Style lookups ignore case: the cache is keyed by the upper-cased name.
System::String* GUISkinKey(System::String* name) {
    return name != nullptr ? managed::StringOps::ToUpperInvariant(name) : MORVA_LITERAL("");
}
}  // namespace

void GUISkin::Ctor() {
    m_Settings = managed::New<GUISettings>();
    ScriptableObject::Ctor();
    m_CustomStyles = managed::Array<GUIStyle*>::New(1);
}

void GUISkin::OnEnable() {
    Apply();
    for (auto& entry : *styles) entry.value->CreateObjectReferences();
}

void GUISkin::Apply() {
    if (m_CustomStyles == nullptr) Debug::Log(MORVA_LITERAL("custom styles is null"));
    BuildStyleCache();
}

GUIStyle* GUISkin::get_error() {
    if (ms_Error.Get() == nullptr) ms_Error = managed::New<GUIStyle>();
    return ms_Error.Get();
}

void GUISkin::BuildStyleCache() {
    struct BuiltinStyle {
        GUIStyle* GUISkin::*field;
        const char* name;
    };
    static const BuiltinStyle kBuiltins[] = {
        {&GUISkin::m_box, "box"},
        {&GUISkin::m_button, "button"},
        {&GUISkin::m_toggle, "toggle"},
        {&GUISkin::m_label, "label"},
        {&GUISkin::m_window, "window"},
        {&GUISkin::m_textField, "textfield"},
        {&GUISkin::m_textArea, "textarea"},
        {&GUISkin::m_horizontalSlider, "horizontalslider"},
        {&GUISkin::m_horizontalSliderThumb, "horizontalsliderthumb"},
        {&GUISkin::m_verticalSlider, "verticalslider"},
        {&GUISkin::m_verticalSliderThumb, "verticalsliderthumb"},
        {&GUISkin::m_horizontalScrollbar, "horizontalscrollbar"},
        {&GUISkin::m_horizontalScrollbarThumb, "horizontalscrollbarthumb"},
        {&GUISkin::m_horizontalScrollbarLeftButton, "horizontalscrollbarleftbutton"},
        {&GUISkin::m_horizontalScrollbarRightButton, "horizontalscrollbarrightbutton"},
        {&GUISkin::m_verticalScrollbar, "verticalscrollbar"},
        {&GUISkin::m_verticalScrollbarThumb, "verticalscrollbarthumb"},
        {&GUISkin::m_verticalScrollbarUpButton, "verticalscrollbarupbutton"},
        {&GUISkin::m_verticalScrollbarDownButton, "verticalscrollbardownbutton"},
        {&GUISkin::m_ScrollView, "scrollview"},
    };
    for (const BuiltinStyle& builtin : kBuiltins)
        if (this->*builtin.field == nullptr) this->*builtin.field = managed::New<GUIStyle>();
    styles = managed::New<StyleCache>();
    for (const BuiltinStyle& builtin : kBuiltins) {
        System::String* name = System::String::New(builtin.name);
        GUIStyle* style = this->*builtin.field;
        styles->set_Item(GUISkinKey(name), style);
        style->set_name(name);
    }
    if (m_CustomStyles != nullptr) {
        for (int32_t i = 0; i < m_CustomStyles->Length(); ++i) {
            GUIStyle* style = (*m_CustomStyles)[i];
            if (style == nullptr) continue;
            styles->set_Item(GUISkinKey(style->get_name()), style);
        }
    }
    GUIStyle* error = get_error();
    error->set_stretchHeight(true);
    error->get_normal()->set_textColor(Color{1, 0, 0, 1});
}

GUIStyle* GUISkin::FindStyle(System::String* styleName) {
    if (!managed::IsAlive(this)) {
        Debug::LogError(MORVA_LITERAL("GUISkin is NULL"));
        return nullptr;
    }
    if (styles == nullptr) BuildStyleCache();
    GUIStyle* style = nullptr;
    return styles->TryGetValue(GUISkinKey(styleName), &style) ? style : nullptr;
}

GUIStyle* GUISkin::GetStyle(System::String* styleName) {
    if (GUIStyle* style = FindStyle(styleName)) return style;
    // Without a current event the warning names no event type (rather than reading a null event).
    Event* event = Event::get_current();
    System::String* eventText = event != nullptr
                                    ? managed::corlib::ObjectToString(managed::Box(event->get_type()), nullptr)
                                    : MORVA_LITERAL("");
    Debug::LogWarning(managed::StringOps::Concat(
        {MORVA_LITERAL("Unable to find style '"), styleName != nullptr ? styleName : MORVA_LITERAL(""),
         MORVA_LITERAL("' in skin '"), get_name(), MORVA_LITERAL("' "), eventText}));
    return get_error();
}

void GUISkin::set_font(MorvaEngine::Object* value) {
    m_Font = value;
    if (current.Get() == this) GUIStyle::SetDefaultFont(m_Font);
    Apply();
}

void GUISkin::MakeCurrent() {
    current = this;
    GUIStyle::SetDefaultFont(m_Font);
    if (SkinChangedDelegate* changed = m_SkinChanged.Get()) changed->Invoke();
}

MORVA_BIND(GUISettings) {
    using namespace managed;
    // Stored inside a skin.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed | TypeAttr::Serializable);
    MORVA_FIELD(m_DoubleClickSelectsWord, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_TripleClickSelectsLine, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_CursorColor, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_CursorFlashSpeed, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_SelectionColor, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_CTOR();
    MORVA_GETTER(doubleClickSelectsWord);
    MORVA_GETTER(tripleClickSelectsLine);
    MORVA_GETTER(cursorColor);
    MORVA_GETTER(cursorFlashSpeed);
    MORVA_GETTER(selectionColor);
}

MORVA_BIND(SkinChangedDelegate) {}

MORVA_BIND(GUISkin) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // Everything but the style cache is stored in the skin asset.
    MORVA_FIELD(m_Font, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_box, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_button, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_toggle, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_label, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_textField, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_textArea, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_window, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_horizontalSlider, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_horizontalSliderThumb, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_verticalSlider, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_verticalSliderThumb, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_horizontalScrollbar, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_horizontalScrollbarThumb, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_horizontalScrollbarLeftButton, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_horizontalScrollbarRightButton, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_verticalScrollbar, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_verticalScrollbarThumb, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_verticalScrollbarUpButton, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_verticalScrollbarDownButton, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_ScrollView, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_CustomStyles, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Settings, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(styles, FieldAttr::Private);
    MORVA_STATIC_FIELD(ms_Error, FieldAttr::Private);
    MORVA_STATIC_FIELD(m_SkinChanged, FieldAttr::Assembly);
    MORVA_STATIC_FIELD(current, FieldAttr::Assembly);
    MORVA_CTOR();
    MORVA_METHOD(OnEnable, MethodAttr::Private);
    MORVA_METHOD(Apply, MethodAttr::Public);
    MORVA_METHOD(BuildStyleCache, MethodAttr::Private);
    MORVA_METHOD(FindStyle);
    MORVA_METHOD(GetStyle);
    MORVA_METHOD(MakeCurrent, MethodAttr::Public);
    MORVA_METHOD(get_error, MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName);
    MORVA_PROPERTY(font);
    MORVA_PROPERTY(box);
    MORVA_PROPERTY(button);
    MORVA_PROPERTY(toggle);
    MORVA_PROPERTY(label);
    MORVA_PROPERTY(textField);
    MORVA_PROPERTY(textArea);
    MORVA_PROPERTY(window);
    MORVA_PROPERTY(horizontalSlider);
    MORVA_PROPERTY(horizontalSliderThumb);
    MORVA_PROPERTY(verticalSlider);
    MORVA_PROPERTY(verticalSliderThumb);
    MORVA_PROPERTY(horizontalScrollbar);
    MORVA_PROPERTY(horizontalScrollbarThumb);
    MORVA_PROPERTY(horizontalScrollbarLeftButton);
    MORVA_PROPERTY(horizontalScrollbarRightButton);
    MORVA_PROPERTY(verticalScrollbar);
    MORVA_PROPERTY(verticalScrollbarThumb);
    MORVA_PROPERTY(verticalScrollbarUpButton);
    MORVA_PROPERTY(verticalScrollbarDownButton);
    MORVA_PROPERTY(scrollView);
    MORVA_PROPERTY(customStyles);
    MORVA_GETTER(settings);
}

void RegisterGUISkinClasses() {
    managed::Image* engine = managed::GetEngineImage();
    managed::ClassList<GUISettings, SkinChangedDelegate, GUISkin>::Register(engine);
}

}  // namespace MorvaEngine
