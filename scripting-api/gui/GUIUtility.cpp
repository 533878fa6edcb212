/*
 * Runs the frame around an OnGUI pass, holds the GUI's shared managed state and wraps the engine's
 * internal calls for controls, clips and skins. BeginGUI records the skin mode and instance ID,
 * installs the default skin and opens layout; EndGUI, or EndGUIFromException for an absorbed exit,
 * closes the pass through Internal_ExitGUI. The control hints, the scroll-view stack and the
 * scroll step time are filled in lazily by EnsureInitialized, so it must run before they are used.
 * State that outlives one event sits in a cache keyed by control ID. The closing part registers
 * the classes with the managed runtime and then installs the hooks through which the engine calls
 * back.
 */
#include "scripting-api/gui/GUIUtility.h"

#include <string_view>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/gui/GUIEvent.h"
#include "scripting-api/gui/GUILayout.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/gui/SliderHandler.h"
#include "scripting-api/gui/TextEditor.h"
#include "scripting-api/gui/UserAuthorizationDialog.h"

namespace MorvaEngine {

// Written by BeginGUI and read by GetDefaultSkin, so a fallback to the default skin later in the
// pass still picks the one for this mode.
int32_t GUIUtility::s_SkinMode = 0;
// The instance ID of the pass that began last; EndGUI uses it to select that instance's layout
// list again.
int32_t GUIUtility::s_OriginalID = 0;

float GUI::scrollStepSize = 10.0f;
int32_t GUI::scrollControlID = 0;
int32_t GUI::hotTextField = -1;
// This hint and the six below stay 0 until EnsureInitialized fills them. Read earlier, they would
// all be the same hint and no longer tell control kinds apart.
int32_t GUI::boxHash = 0;
int32_t GUI::repeatButtonHash = 0;
int32_t GUI::toggleHash = 0;
int32_t GUI::buttonGridHash = 0;
int32_t GUI::sliderHash = 0;
int32_t GUI::beginGroupHash = 0;
int32_t GUI::scrollviewHash = 0;
int32_t GUI::s_ScrollTroughSide = 0;
managed::StaticRoot<GUISkin> GUI::s_Skin{managed::StaticImage::Engine};
managed::StaticRoot<MorvaEngineInternal::GenericStack> GUI::s_ScrollViewStates{managed::StaticImage::Engine};
managed::StaticRoot<GUIStateObjects::StateCache> GUIStateObjects::s_StateCache{managed::StaticImage::Engine};

namespace {
// Plain native storage behind get_nextScrollStepTime and set_nextScrollStepTime; both run
// EnsureInitialized before touching it.
managed::corlib::DateTime s_NextScrollStepTime;
bool s_GUITypeInitialized = false;

// The control-ID hints: a string hash, stable within a run and distinct between the literals.
int32_t GUIHintHash(std::string_view text) {
    // This is 32-bit FNV-1a: XOR the byte in, then multiply by the prime. The arithmetic stays
    // unsigned because it is meant to wrap modulo 2^32, which would be undefined on a signed type.
    // The cast to uint8_t keeps a char above 127 from being sign-extended and flipping the upper
    // 24 bits.
    uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return static_cast<int32_t>(hash);
}

// Null gives false, so callers can pass get_InnerException() straight in without testing it first.
bool IsExitGUIException(System::Exception* exception) {
    return exception != nullptr && managed::Is<ExitGUIException>(exception);
}

// The engine's hooks: the master event made current before each event is copied in, and windows
// drawn with the style behind a managed GUIStyle.
void MakeMasterGUIEventCurrent() { Event::Internal_MakeMasterEventCurrent(); }
// Window functions run through GUI.CallWindowDelegate; what they throw stays inside the window (an
// ExitGUI quietly ends it).
void CallManagedWindowFunction(ScriptingObject* function, int id, ScriptingObject* skin, bool forceRect, float width,
                               float height, ScriptingObject* style) {
    // A ManagedException must not unwind into the engine code that called this hook, so it ends
    // here, either dropped or logged. The catch covers that type alone; another C++ exception
    // would pass through.
    try {
        GUI::CallWindowDelegate(managed::As<WindowFunction*>(function), id, managed::As<GUISkin*>(skin),
                                forceRect ? 1 : 0, width, height, managed::As<MorvaEngine::GUIStyle*>(style));
    } catch (const managed::ManagedException& thrown) {
        System::Exception* exception = thrown.Get();
        // The exit may arrive bare or wrapped in one outer exception, so both levels are tested.
        // An exit wrapped twice is not recognised and goes to the log.
        if (IsExitGUIException(exception) || IsExitGUIException(exception->get_InnerException())) return;
        LogScriptingException(reinterpret_cast<ScriptingException*>(exception), 0, nullptr);
    }
}
Morva::GUIStyle* ManagedGUIStyleRecord(ScriptingObject* style) {
    // The managed style keeps its native record as an integer in m_Ptr, hence the
    // reinterpret_cast. With no managed style the result is null, which the receiver has to
    // expect.
    auto* managedStyle = managed::As<MorvaEngine::GUIStyle*>(style);
    return managedStyle != nullptr ? reinterpret_cast<Morva::GUIStyle*>(managedStyle->m_Ptr) : nullptr;
}
}  // namespace

// ----- GUIUtility -----

int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus) {
    return ICallCell<ICall::GUIUtility_GetControlID>::Invoke(hint, static_cast<int32_t>(focus));
}
int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus, Rect position) {
    // The rectangle goes across by address. It points at this function's own by-value copy, which
    // lives just as long as the call, so the callee must not keep the pointer.
    return ICallCell<ICall::GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2>::Invoke(
        hint, static_cast<int32_t>(focus), &position);
}
int32_t GUIUtility::get_hotControl() { return ICallCell<ICall::GUIUtility_Internal_GetHotControl>::Invoke(); }
void GUIUtility::set_hotControl(int32_t value) { ICallCell<ICall::GUIUtility_Internal_SetHotControl>::Invoke(value); }
int32_t GUIUtility::get_keyboardControl() { return ICallCell<ICall::GUIUtility_get_keyboardControl>::Invoke(); }
void GUIUtility::set_keyboardControl(int32_t value) { ICallCell<ICall::GUIUtility_set_keyboardControl>::Invoke(value); }
// Booleans cross the internal-call boundary as integers: compared with 0 on the way in, sent as 1
// or 0 on the way out.
bool GUIUtility::get_mouseUsed() { return ICallCell<ICall::GUIUtility_get_mouseUsed>::Invoke() != 0; }
void GUIUtility::set_mouseUsed(bool value) { ICallCell<ICall::GUIUtility_set_mouseUsed>::Invoke(value ? 1 : 0); }
System::String* GUIUtility::get_systemCopyBuffer() {
    return ICallCell<ICall::GUIUtility_get_systemCopyBuffer>::Invoke();
}
void GUIUtility::set_systemCopyBuffer(System::String* value) {
    ICallCell<ICall::GUIUtility_set_systemCopyBuffer>::Invoke(value);
}
System::Object* GUIUtility::GetStateObject(System::Type* t, int32_t controlID) {
    return GUIStateObjects::GetStateObject(t, controlID);
}
GUISkin* GUIUtility::GetDefaultSkin() {
    return ICallCell<ICall::GUIUtility_Internal_GetDefaultSkin>::Invoke(s_SkinMode);
}
int32_t GUIUtility::Internal_GetGUIDepth() { return ICallCell<ICall::GUIUtility_Internal_GetGUIDepth>::Invoke(); }
void GUIUtility::Internal_ExitGUI() { ICallCell<ICall::GUIUtility_Internal_ExitGUI>::Invoke(); }

void GUIUtility::CheckOnGUI() {
    // A depth of 0 or less means no OnGUI pass is open. The skin accessors call this before they
    // touch any state, so a call from outside throws and changes nothing.
    if (Internal_GetGUIDepth() <= 0)
        managed::ThrowNew<System::ArgumentException>("You can only call GUI functions from inside OnGUI.");
}

// Expects the GUI depth to be above 0 already: set_skin runs CheckOnGUI, and nothing here raises
// the depth. Called too early, it throws after the two statics have been overwritten.
void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout) {
    s_SkinMode = skinMode;
    s_OriginalID = instanceID;
    // Null makes set_skin fall back to GetDefaultSkin, which reads s_SkinMode, so the mode has to
    // be stored first. It also drops whatever skin the previous pass left installed.
    GUI::set_skin(nullptr);
    // The ID list is selected before Begin starts layout for the same instance. With useGUILayout
    // at 0 neither call is made, though EndGUI still selects the list at the end.
    if (useGUILayout != 0) {
        GUILayoutUtility::SelectIDList(instanceID, false);
        GUILayoutUtility::Begin(instanceID);
    }
    // Clears the flag before user code runs, so a true value read during the pass was set in this
    // pass.
    GUI::set_changed(false);
}

void GUIUtility::EndGUI(int32_t layoutType) {
    // A scope guard: its destructor runs on normal return and also when layout or the calls after
    // it throw, so the pass opened by the engine is closed either way. On the normal path it fires
    // last, after the static content cache is cleared.
    struct ExitOnLeave {
        ~ExitOnLeave() { Internal_ExitGUI(); }
    } exitOnLeave;
    Event* current = Event::get_current();
    // Sizes are worked out in the Layout event alone; other events skip this step. Type 1 runs the
    // ordinary layout, type 2 the editor window one, and any other value runs neither.
    if (current != nullptr && current->get_type() == EventType::Layout) {
        if (layoutType == 1)
            GUILayoutUtility::Layout();
        else if (layoutType == 2)
            GUILayoutUtility::LayoutFromEditorWindow();
    }
    // Goes back to the list of the instance named in BeginGUI, whichever list was selected during
    // the pass.
    GUILayoutUtility::SelectIDList(s_OriginalID, false);
    GUIContent::ClearStaticCache();
}

// Tells the caller whether the exception was just an exit request. True means it was absorbed and
// the pass has been closed here. False means it is null or a real error, and the pass has not been
// closed by this method.
bool GUIUtility::EndGUIFromException(System::Exception* exception) {
    if (exception == nullptr) return false;
    if (IsExitGUIException(exception) || IsExitGUIException(exception->get_InnerException())) {
        Internal_ExitGUI();
        return true;
    }
    return false;
}

// ----- GUIClip -----

void GUIClip::Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset) {
    ICallCell<ICall::GUIClip_INTERNAL_CALL_Push>::Invoke(&screenRect, &scrollOffset, &renderOffset,
                                                         resetOffset ? 1 : 0);
}
void GUIClip::Pop() { ICallCell<ICall::GUIClip_Pop>::Invoke(); }

// ----- GUI -----

void GUI::EnsureInitialized() {
    // Both tests matter. The flag records that setup ran, but if the stack root is empty the whole
    // setup runs again: the hints come out the same, while the scroll step time is reset to now.
    if (s_GUITypeInitialized && s_ScrollViewStates.Get() != nullptr) return;
    s_GUITypeInitialized = true;
    boxHash = GUIHintHash("Box");
    repeatButtonHash = GUIHintHash("repeatButton");
    toggleHash = GUIHintHash("Toggle");
    buttonGridHash = GUIHintHash("ButtonGrid");
    sliderHash = GUIHintHash("Slider");
    beginGroupHash = GUIHintHash("BeginGroup");
    scrollviewHash = GUIHintHash("scrollView");
    s_ScrollViewStates = managed::New<MorvaEngineInternal::GenericStack>();
    s_NextScrollStepTime = managed::corlib::DateTime::Now();
}

GUISkin* GUI::get_skin() {
    GUIUtility::CheckOnGUI();
    EnsureInitialized();
    // There is no fallback here: the result is what set_skin stored last, and null if nothing was
    // stored. Within a pass BeginGUI has already installed the default.
    return s_Skin.Get();
}
void GUI::set_skin(GUISkin* value) {
    GUIUtility::CheckOnGUI();
    EnsureInitialized();
    // IsAlive rather than a null test, because a destroyed skin can still have a non-null
    // reference. Such a skin is replaced by the default instead of being kept.
    if (!managed::IsAlive(value)) value = GUIUtility::GetDefaultSkin();
    s_Skin = value;
    // If even the default skin is null, s_Skin is stored as null and the previously current skin
    // is left as it was.
    if (value != nullptr) value->MakeCurrent();
}
void GUI::set_color(Color value) { ICallCell<ICall::GUI_INTERNAL_set_color>::Invoke(&value); }
void GUI::set_backgroundColor(Color value) { ICallCell<ICall::GUI_INTERNAL_set_backgroundColor>::Invoke(&value); }
void GUI::set_contentColor(Color value) { ICallCell<ICall::GUI_INTERNAL_set_contentColor>::Invoke(&value); }
bool GUI::get_changed() { return ICallCell<ICall::GUI_get_changed>::Invoke() != 0; }
void GUI::set_changed(bool value) { ICallCell<ICall::GUI_set_changed>::Invoke(value ? 1 : 0); }
bool GUI::get_enabled() { return ICallCell<ICall::GUI_get_enabled>::Invoke() != 0; }
void GUI::set_tooltip(System::String* value) { ICallCell<ICall::GUI_Internal_SetTooltip>::Invoke(value); }
bool GUI::get_usePageScrollbars() { return ICallCell<ICall::GUI_get_usePageScrollbars>::Invoke() != 0; }
void GUI::InternalRepaintEditorWindow() { ICallCell<ICall::GUI_InternalRepaintEditorWindow>::Invoke(); }
void GUI::SetNextControlName(System::String* name) { ICallCell<ICall::GUI_SetNextControlName>::Invoke(name); }
void GUI::FocusControl(System::String* name) { ICallCell<ICall::GUI_FocusControl>::Invoke(name); }
managed::corlib::DateTime GUI::get_nextScrollStepTime() {
    EnsureInitialized();
    return s_NextScrollStepTime;
}
void GUI::set_nextScrollStepTime(managed::corlib::DateTime value) {
    // Without this, setup triggered later by another call would overwrite the value stored here
    // with the current time.
    EnsureInitialized();
    s_NextScrollStepTime = value;
}

// In this call and the next two, style is an integer handle passed on unchanged, unlike DoWindow,
// which takes the managed GUIStyle object.
void GUI::DoLabel(Rect position, GUIContent* content, intptr_t style) {
    ICallCell<ICall::GUI_INTERNAL_CALL_DoLabel>::Invoke(&position, content, style);
}
bool GUI::DoButton(Rect position, GUIContent* content, intptr_t style) {
    return ICallCell<ICall::GUI_INTERNAL_CALL_DoButton>::Invoke(&position, content, style) != 0;
}
bool GUI::DoToggle(Rect position, int32_t id, bool value, GUIContent* content, intptr_t style) {
    return ICallCell<ICall::GUI_INTERNAL_CALL_DoToggle>::Invoke(&position, id, value ? 1 : 0, content, style) != 0;
}
Rect GUI::DoWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style, GUISkin* skin,
                   bool forceRectOnLayout) {
    // The engine returns the rectangle through the last pointer argument. Zeroing it first means a
    // call that writes nothing yields an empty rectangle rather than stack garbage.
    Rect result{};
    ICallCell<ICall::GUI_INTERNAL_CALL_DoWindow>::Invoke(id, &clientRect, func, title, style, skin,
                                                         forceRectOnLayout ? 1 : 0, &result);
    return result;
}
void GUI::DragWindow(Rect position) { ICallCell<ICall::GUI_INTERNAL_CALL_DragWindow>::Invoke(&position); }

// ----- GUIStateObjects -----

System::Object* GUIStateObjects::GetStateObject(System::Type* t, int32_t controlID) {
    if (s_StateCache.Get() == nullptr) s_StateCache = managed::New<StateCache>();
    // The cache is keyed by ID alone, so two types sharing an ID evict each other. Asking for ID 7
    // as type A, then B, then A again creates three objects, and the first A's state is lost. The
    // class comparison is exact, so a cached object of a derived class does not match either.
    System::Object* existing = nullptr;
    // Only an object of exactly this type is handed back; anything else is replaced.
    if (s_StateCache->TryGetValue(controlID, &existing) && existing != nullptr &&
        existing->GetClass() == managed::ClassFromTypeObject(t))
        return existing;
    managed::Class* klass = managed::ClassFromTypeObject(t);
    // Reached only after a cache miss; a type object that maps to no class stops here, before
    // anything is allocated.
    if (klass == nullptr) managed::ThrowNew<System::ArgumentNullException>("Value cannot be null.");
    System::Object* created = klass->CreateInstance();
    // The constructor reports failure through this out parameter instead of throwing. Rethrowing
    // before set_Item keeps a half-built object out of the cache, and an older entry under the ID
    // stays in place.
    System::Exception* exception = nullptr;
    managed::RunDefaultConstructor(created, &exception);
    if (exception != nullptr) managed::Throw(exception);
    // Assigning through the indexer overwrites an entry of another type under this ID, where an
    // Add would throw on the duplicate key.
    s_StateCache->set_Item(controlID, created);
    return created;
}

// ----- registration -----

MORVA_BIND(GUIUtility) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Carries the same flags as kStatic, so members marked with it are registered as public static
    // too; the separate name changes nothing in the metadata.
    constexpr uint32_t kInternal = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public);
    MORVA_STATIC_FIELD(s_SkinMode, FieldAttr::Assembly);
    MORVA_STATIC_FIELD(s_OriginalID, FieldAttr::Assembly);
    // Overloaded names spell out the signature, since the bare name would not say which function
    // is meant. A new overload in the header needs its own line here to be registered.
    MORVA_OVERLOAD(GetControlID, (int32_t(FocusType)), kStatic);
    MORVA_OVERLOAD(GetControlID, (int32_t(int32_t, FocusType)), kStatic);
    MORVA_OVERLOAD(GetControlID, (int32_t(int32_t, FocusType, Rect)), kStatic);
    MORVA_PROPERTY(hotControl, kStatic);
    MORVA_PROPERTY(keyboardControl, kStatic);
    MORVA_PROPERTY(mouseUsed, kStatic);
    MORVA_PROPERTY(systemCopyBuffer, kStatic);
    MORVA_METHOD(GetStateObject, kStatic);
    MORVA_METHOD(GetDefaultSkin, kInternal);
    MORVA_METHOD(CheckOnGUI, kInternal);
    MORVA_METHOD(BeginGUI, kInternal);
    MORVA_METHOD(EndGUI, kInternal);
    MORVA_METHOD(EndGUIFromException, kInternal);
    MORVA_METHOD(Internal_GetGUIDepth, kInternal);
    MORVA_METHOD(Internal_ExitGUI, kInternal);
}

MORVA_BIND(GUIClip) {
    using namespace managed;
    constexpr uint32_t kInternal = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Sealed);
    MORVA_METHOD(Push, kInternal);
    MORVA_METHOD(Pop, kInternal);
}

// Adds no members of its own; the signature, void taking an int32_t, comes from the DelegateOf
// base.
MORVA_BIND(WindowFunction) {}

MORVA_BIND(GUI) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kInternal = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public);
    MORVA_STATIC_FIELD(scrollStepSize, FieldAttr::Private);
    MORVA_STATIC_FIELD(scrollControlID, FieldAttr::Private);
    MORVA_STATIC_FIELD(hotTextField, FieldAttr::Assembly);
    MORVA_STATIC_FIELD(boxHash, FieldAttr::Private);
    MORVA_STATIC_FIELD(repeatButtonHash, FieldAttr::Private);
    MORVA_STATIC_FIELD(toggleHash, FieldAttr::Private);
    MORVA_STATIC_FIELD(buttonGridHash, FieldAttr::Private);
    MORVA_STATIC_FIELD(sliderHash, FieldAttr::Private);
    MORVA_STATIC_FIELD(beginGroupHash, FieldAttr::Private);
    MORVA_STATIC_FIELD(scrollviewHash, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_Skin, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_ScrollViewStates, FieldAttr::Assembly);
    MORVA_PROPERTY(skin, kStatic);
    // A setter without a matching getter can't be bound as a property, so it is registered as a
    // single method. SpecialName marks it as an accessor in the metadata. The same goes for the
    // lone getters below, while skin, changed and scrollTroughSide have both halves.
    MORVA_METHOD(set_color, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(set_backgroundColor, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(set_contentColor, kStatic | MethodAttr::SpecialName);
    MORVA_PROPERTY(changed, kStatic);
    MORVA_METHOD(get_enabled, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(set_tooltip, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(get_usePageScrollbars, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(InternalRepaintEditorWindow, kInternal);
    MORVA_METHOD(SetNextControlName, kStatic);
    MORVA_METHOD(FocusControl, kStatic);
    MORVA_PROPERTY(scrollTroughSide, kInternal);
    MORVA_METHOD(DoLabel, kInternal);
    MORVA_METHOD(DoButton, kInternal);
    MORVA_METHOD(DoToggle, kInternal);
    MORVA_METHOD(DoWindow, kInternal);
    MORVA_OVERLOAD(DragWindow, (void(Rect)), kStatic);
    MORVA_OVERLOAD(DragWindow, (void()), kStatic);
    MORVA_OVERLOAD(Label, (void(Rect, System::String*)), kStatic);
    MORVA_OVERLOAD(Label, (void(Rect, System::String*, GUIStyle*)), kStatic);
    MORVA_OVERLOAD(Label, (void(Rect, GUIContent*, GUIStyle*)), kStatic);
    MORVA_OVERLOAD(Box, (void(Rect, System::String*)), kStatic);
    MORVA_OVERLOAD(Box, (void(Rect, GUIContent*, GUIStyle*)), kStatic);
    MORVA_OVERLOAD(Button, (bool(Rect, System::String*)), kStatic);
    MORVA_OVERLOAD(Button, (bool(Rect, GUIContent*, GUIStyle*)), kStatic);
    MORVA_METHOD(DoRepeatButton, kInternal);
    MORVA_METHOD(DoTextField, kInternal);
    MORVA_METHOD(HandleTextFieldEventForTouchscreen, kInternal);
    MORVA_METHOD(PasswordFieldGetStrToShow, kInternal);
    MORVA_METHOD(Toggle, kStatic);
    MORVA_METHOD(Toolbar, kStatic);
    MORVA_METHOD(FindStyles, kInternal);
    MORVA_METHOD(DoButtonGrid, kInternal);
    MORVA_METHOD(CalcTotalHorizSpacing, kInternal);
    MORVA_METHOD(CalcMouseRects, kInternal);
    MORVA_METHOD(GetButtonGridMouseSelection, kInternal);
    MORVA_METHOD(HorizontalSlider, kStatic);
    MORVA_METHOD(Slider, kStatic);
    MORVA_METHOD(HorizontalScrollbar, kStatic);
    MORVA_METHOD(VerticalScrollbar, kStatic);
    MORVA_METHOD(Scroller, kInternal);
    MORVA_METHOD(ScrollerRepeatButton, kInternal);
    MORVA_METHOD(BeginGroup, kStatic);
    MORVA_METHOD(EndGroup, kStatic);
    MORVA_OVERLOAD(BeginScrollView, (Vector2(Rect, Vector2, Rect)), kStatic);
    MORVA_OVERLOAD(BeginScrollView, (Vector2(Rect, Vector2, Rect, bool, bool, GUIStyle*, GUIStyle*, GUIStyle*)),
                   kStatic);
    MORVA_OVERLOAD(EndScrollView, (void()), kStatic);
    MORVA_OVERLOAD(EndScrollView, (void(bool)), kStatic);
    MORVA_OVERLOAD(Window, (Rect(int32_t, Rect, WindowFunction*, System::String*)), kStatic);
    MORVA_OVERLOAD(Window, (Rect(int32_t, Rect, WindowFunction*, GUIContent*, GUIStyle*)), kStatic);
    MORVA_METHOD(CallWindowDelegate, kInternal);
}

MORVA_BIND(ScrollViewState) {
    using namespace managed;
    MORVA_FIELD(position, FieldAttr::Assembly);
    MORVA_FIELD(visibleRect, FieldAttr::Assembly);
    MORVA_FIELD(viewRect, FieldAttr::Assembly);
    MORVA_FIELD(scrollPosition, FieldAttr::Assembly);
    MORVA_FIELD(apply, FieldAttr::Assembly);
    MORVA_FIELD(hasScrollTo, FieldAttr::Assembly);
    // GetStateObject creates objects by running their default constructor, so a type kept as
    // control state needs one registered.
    MORVA_CTOR();
}

MORVA_BIND(GUIStateObjects) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Sealed);
    MORVA_STATIC_FIELD(s_StateCache, FieldAttr::Private);
    MORVA_METHOD(GetStateObject, MethodAttr::Public | MethodAttr::Static);
}

void RegisterGUIUtilityClasses() {
    managed::Image* engine = managed::GetEngineImage();
    // A new class of this group has to join this list as well as have its own MORVA_BIND block.
    managed::ClassList<FocusType, ExitGUIException, GUIUtility, GUIClip, WindowFunction, ScrollViewState, GUI,
                       GUIStateObjects>::Register(engine);
}

void RegisterGUIApiClasses() {
    RegisterGUIEventClasses();
    RegisterGUIStyleClasses();
    RegisterGUISkinClasses();
    RegisterGUIUtilityClasses();
    RegisterTextEditorClasses();
    RegisterSliderHandlerClasses();
    RegisterGUILayoutClasses();
    RegisterUserAuthorizationDialogClasses();
    // The hooks go in after the class registration above because their functions work on those
    // managed types: Event, GUISkin, GUIStyle and WindowFunction. Installed earlier, a hook could
    // be called before the types it casts to are known.
    SetGUIMasterEventHook(&MakeMasterGUIEventCurrent);
    SetGUIManagedStyleResolver(&ManagedGUIStyleRecord);
    SetGUIWindowFunctionCaller(&CallManagedWindowFunction);
    InstallUserAuthorizationDialogFactory();
}

}  // namespace MorvaEngine
