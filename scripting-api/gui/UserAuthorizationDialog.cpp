/*
 * Draws a centred window that asks for camera or microphone access and passes the answer to
 * Application. The engine reaches it through three hooks that create, find and destroy it by
 * instance ID. Start loads the icon and places the window, or refuses the request if the screen is
 * too small. On each GUI event OnGUI puts in the dialog's own skin and hands the window function
 * to GUI, and that function reads the request mode again, so text and buttons follow the current
 * request.
 */
#include "scripting-api/gui/UserAuthorizationDialog.h"

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/gui/GUILayout.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {

namespace {
MorvaEngine::Object* DialogTexture(const char* path) {
    MorvaEngine::Object* found = Resources::GetBuiltinResource(managed::TypeOf<Texture2D>(), System::String::New(path));
    return managed::As<Texture2D*>(found);
}

// The order is left, right, top, bottom, and four plain integers are easy to swap: the window's
// border of 8, 8, 18, 8 has its 18 at the top.
void SetDialogOffset(RectOffset* offset, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    offset->set_left(left);
    offset->set_right(right);
    offset->set_top(top);
    offset->set_bottom(bottom);
}

constexpr Color kDialogGrey{0.9f, 0.9f, 0.9f, 1.0f};
constexpr Color kDialogWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The engine's hooks: the dialog is a behaviour on a game object of its own with an empty name.
int CreateDialogObject() {
    auto* gameObject = managed::New<MorvaEngine::GameObject>(System::String::Empty());
    auto* dialog = gameObject->AddComponent<UserAuthorizationDialog>();
    // The engine is given an ID and not a pointer, with 0 for failure. The other two hooks look
    // the object up again from that ID.
    return dialog != nullptr ? dialog->GetInstanceID() : 0;
}
Morva::MonoBehaviour* FindDialogBehaviour(int instanceID) {
    // The cast gives null for an object of another type, so callers must check the result.
    return dynamic_cast<Morva::MonoBehaviour*>(FindObjectFromInstanceID(instanceID));
}
void DestroyDialogObject(int instanceID) {
    Morva::MonoBehaviour* behaviour = FindDialogBehaviour(instanceID);
    if (behaviour == nullptr) return;
    // The game object was made for this dialog alone, so it is destroyed as a whole; removing just
    // the behaviour would leave an empty object in the scene.
    if (Morva::GameObject* gameObject = behaviour->GetGameObjectPtr())
        DestroyObjectImmediate(gameObject);
    else
        DestroyObjectImmediate(behaviour);
}
}  // namespace

void UserAuthorizationDialog::Start() {
    warningIcon = DialogTexture("WarningSign.psd");
    const int32_t screenWidth = Screen::get_width(), screenHeight = Screen::get_height();
    // A screen smaller than the window in either direction gets a refusal without the user being
    // asked.
    if (screenWidth < width || screenHeight < height) {
        Debug::LogError(MORVA_LITERAL("Screen is to small to display authorization dialog. Authorization denied."));
        Application::ReplyToUserAuthorizationRequest(false);
    }
    // 192 and 77 are the halves of 385 and 155, rounded down, so they must change along with width
    // and height. On a 1024 x 768 screen the window starts at 320, 307.
    windowRect = Rect{static_cast<float>(screenWidth / 2 - 192), static_cast<float>(screenHeight / 2 - 77),
                      static_cast<float>(width), static_cast<float>(height)};
}

// Sets the four styles the dialog draws with: box, button, label and window. Borders are the parts
// of a background that keep their size when it is stretched, padding is the room inside a control,
// and margin is the room between neighbours.
GUISkin* UserAuthorizationDialog::MakeSkin() {
    auto* skin = ScriptableObject::CreateInstance<GUISkin>();
    if (skin == nullptr) managed::ThrowNew<System::InvalidOperationException>("The dialog's skin could not be made.");
    auto* box = managed::New<GUIStyle>();
    box->get_normal()->set_background(DialogTexture("GameSkin/box.png"));
    box->get_normal()->set_textColor(kDialogGrey);
    SetDialogOffset(box->get_border(), 6, 6, 6, 6);
    SetDialogOffset(box->get_padding(), 6, 6, 4, 4);
    SetDialogOffset(box->get_margin(), 4, 4, 4, 4);
    skin->set_box(box);

    auto* button = managed::New<GUIStyle>();
    button->get_normal()->set_background(DialogTexture("GameSkin/button.png"));
    button->get_normal()->set_textColor(kDialogGrey);
    // Hover and active need a background of their own, so that the button reacts to the mouse.
    button->get_hover()->set_background(DialogTexture("GameSkin/button hover.png"));
    button->get_hover()->set_textColor(kDialogWhite);
    button->get_active()->set_background(DialogTexture("GameSkin/button active.png"));
    button->get_active()->set_textColor(kDialogGrey);
    SetDialogOffset(button->get_border(), 6, 6, 6, 6);
    SetDialogOffset(button->get_padding(), 8, 8, 4, 4);
    SetDialogOffset(button->get_margin(), 4, 4, 4, 4);
    skin->set_button(button);

    auto* label = managed::New<GUIStyle>();
    label->get_normal()->set_textColor(kDialogGrey);
    SetDialogOffset(label->get_padding(), 6, 6, 4, 4);
    SetDialogOffset(label->get_margin(), 4, 4, 4, 4);
    label->set_alignment(TextAnchor::UpperLeft);
    skin->set_label(label);

    auto* window = managed::New<GUIStyle>();
    window->get_normal()->set_background(DialogTexture("GameSkin/window.png"));
    window->get_normal()->set_textColor(kDialogWhite);
    SetDialogOffset(window->get_border(), 8, 8, 18, 8);
    SetDialogOffset(window->get_padding(), 8, 8, 20, 5);
    window->set_alignment(TextAnchor::UpperCenter);
    // The top padding of 20 keeps the controls below the title bar but would push the title down
    // too. The offset of -18 lifts the title back to 2 pixels below the window's top.
    window->set_contentOffset(Vector2{0, -18});
    skin->set_window(window);
    return skin;
}

void UserAuthorizationDialog::OnGUI() {
    GUISkin* remembered = GUI::get_skin();
    // A managed reference can be non-null after its engine object is gone, so both checks are
    // needed before the skin is used again.
    if (skin_ == nullptr || !managed::IsAlive(skin_)) skin_ = MakeSkin();
    GUI::set_skin(skin_);
    auto* function = managed::NewDelegate<WindowFunction>(this, &UserAuthorizationDialog::DoUserAuthorizationDialog);
    // The rectangle that comes back is stored and passed in again on the next event, so a change
    // of position made by GUI would be kept.
    windowRect = GUI::Window(0, windowRect, function, MORVA_LITERAL("Morva Web Player Authorization Request"));
    // The skin is shared by all GUI code, so the one found on entry is put back.
    GUI::set_skin(remembered);
}

void UserAuthorizationDialog::DoUserAuthorizationDialog(int32_t /*windowID*/) {
    const int32_t mode = Application::GetUserAuthorizationRequestMode();
    GUILayout::FlexibleSpace();
    // Tints the box behind the message with a slightly transparent grey. It is set back to opaque
    // white before the buttons, which would otherwise be tinted too.
    GUI::set_backgroundColor(Color{0.9f, 0.9f, 0.9f, 0.7f});
    GUILayout::BeginHorizontal(GUIStyle::op_Implicit(MORVA_LITERAL("box")), nullptr);
    GUILayout::FlexibleSpace();
    GUILayout::BeginVertical(nullptr);
    // Equal flexible spaces above and below centre the icon in its column, and the message column
    // does the same.
    GUILayout::FlexibleSpace();
    GUILayout::Label(warningIcon, nullptr);
    GUILayout::FlexibleSpace();
    GUILayout::EndVertical();
    GUILayout::FlexibleSpace();
    GUILayout::BeginVertical(nullptr);
    GUILayout::FlexibleSpace();
    const char* message = nullptr;
    // Mode 1 asks for the camera, 2 for the microphone and 3 for both. The line breaks are set by
    // hand to suit the fixed window width.
    switch (mode) {
        case 1:
            message =
                "The content on this site would like to use\nyour computer's web camera. The images\nfrom your web "
                "camera may be recorded.";
            break;
        case 2:
            message =
                "The content on this site would like to use\nyour computer's microphone. The sounds\nfrom your "
                "microphone may be recorded.";
            break;
        case 3:
            message =
                "The content on this site would like to use your\ncomputer's web camera and microphone.\nThese images "
                "and sounds may be recorded.";
            break;
        default:
            // The frame of the reply: nothing to ask, but the groups opened above are closed so the
            // window's layout stays balanced.
            GUILayout::EndVertical();
            // The icon's column is already closed here, so two groups remain: the message column
            // and the box around both.
            GUILayout::EndHorizontal();
            return;
    }
    GUILayout::Label(System::String::New(message), nullptr);
    GUILayout::FlexibleSpace();
    GUILayout::EndVertical();
    GUILayout::FlexibleSpace();
    GUILayout::EndHorizontal();
    GUILayout::FlexibleSpace();
    GUI::set_backgroundColor(Color{1, 1, 1, 1});
    GUILayout::BeginHorizontal(nullptr);
    // The click shows up as the button's return value during one event. The code runs on after a
    // reply, because the row opened above must still be closed.
    if (GUILayout::Button(MORVA_LITERAL("Deny"), nullptr)) Application::ReplyToUserAuthorizationRequest(false);
    GUILayout::FlexibleSpace();
    // The second argument is what separates this button from the plain Allow below, which leaves
    // it at its default.
    if (GUILayout::Button(MORVA_LITERAL("Always Allow for this Site"), nullptr))
        Application::ReplyToUserAuthorizationRequest(true, true);
    GUILayout::Space(5);
    if (GUILayout::Button(MORVA_LITERAL("Allow"), nullptr)) Application::ReplyToUserAuthorizationRequest(true);
    GUILayout::EndHorizontal();
    GUILayout::FlexibleSpace();
}

MORVA_BIND(UserAuthorizationDialog) {
    using namespace managed;
    MORVA_FIELD(windowRect, FieldAttr::Private);
    MORVA_FIELD(warningIcon, FieldAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnGUI, MethodAttr::Private);
    MORVA_METHOD(DoUserAuthorizationDialog, MethodAttr::Private);
}

void RegisterUserAuthorizationDialogClasses() {
    managed::ClassList<UserAuthorizationDialog>::Register(managed::GetEngineImage());
}

// Hands over plain functions, so no dialog exists until the engine calls create.
void InstallUserAuthorizationDialogFactory() {
    UserAuthorizationDialogHooks hooks;
    hooks.create = &CreateDialogObject;
    hooks.find = &FindDialogBehaviour;
    hooks.destroy = &DestroyDialogObject;
    SetUserAuthorizationDialogHooks(hooks);
}

}  // namespace MorvaEngine
