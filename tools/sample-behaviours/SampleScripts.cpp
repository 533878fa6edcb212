#include "tools/sample-behaviours/SampleScripts.h"

#include <cmath>
#include <mutex>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/controls/Button.h"
#include "scripting-api/ui/core/Image.h"
#include "scripting-api/ui/core/Text.h"
#include "tools/sample-behaviours/SceneStandIns.h"
#include "ui-toolkit/core/text/Localization.h"
#include "ui-toolkit/core/text/UITextList.h"
#include "ui-toolkit/core/text/UITooltip.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/interaction/TypewriterEffect.h"
#include "ui-toolkit/interaction/UIDragDrop.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIPopupList.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace Sample {

int64_t Spinner::s_UpdateCalls = 0;
int64_t Spinner::s_StartCalls = 0;

void Spinner::Start() { ++s_StartCalls; }
void Spinner::Update() {
    ++s_UpdateCalls;
    // Scaling by the frame's time keeps the turning rate the same at any frame rate.
    get_transform()->Rotate(0.0f, speed * MorvaEngine::Time::get_deltaTime(), 0.0f);
}

// Only speed is bound as a field; the call counters are static and shared by all spinners.
MORVA_BIND(Spinner) {
    using namespace managed;
    MORVA_FIELD(speed);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
}

// The rest position is read once. Update always sets an offset from it and never adds to the
// current position, so errors do not build up, but a local position set by other code is
// overwritten.
void Bobber::Start() { start_ = get_transform()->get_localPosition(); }

// The phase is kept from the frames' own steps, so the motion starts at rest wherever the level's
// clock stands.
void Bobber::Update() {
    time_ += MorvaEngine::Time::get_deltaTime();
    // 6.2831853 is a full turn in radians, so cycles counts swings per second. With height 2 and
    // cycles 0.5, after 0.5 s the sine is at a quarter turn and the offset is 2.
    const float offset = height * std::sin(time_ * cycles * 6.2831853f);
    get_transform()->set_localPosition(MorvaEngine::Vector3{start_.x, start_.y + offset, start_.z});
}

MORVA_BIND(Bobber) {
    using namespace managed;
    MORVA_FIELD(height);
    MORVA_FIELD(cycles);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
}

// Switches every effect off, so that Update can show them one at a time. Without an effects array
// the panning still works, as the angles are stored first.
void EffectShowcase::Start() {
    const MorvaEngine::Vector3 start = get_transform()->get_localEulerAngles();
    startX_ = start.x;
    startY_ = start.y;
    startZ_ = start.z;
    if (effects == nullptr) return;
    for (int32_t i = 0; i < effects->Length(); ++i)
        if (managed::IsAlive((*effects)[i])) (*effects)[i]->set_enabled(false);
}

void EffectShowcase::Update() {
    // The check on frames also guards the remainder and the division below against zero.
    if (pan != 0.0f && frames > 0) {
        // Counted in frames, not time: the turn is back at its start whenever an effect comes on.
        frame_ = (frame_ + 1) % frames;
        // One full sine swing per effect. With pan 30 and frames 120, the yaw is 30 at frame 30, 0
        // at 60, -30 at 90 and 0 again when the count wraps.
        const float yaw = pan * std::sin(6.2831853f * float(frame_) / float(frames));
        get_transform()->set_localEulerAngles(MorvaEngine::Vector3{startX_, startY_ + yaw, startZ_});
    }
    // Counts down the updates the current effect has left. With frames 3, shown_ is set to 2, the
    // next two updates return here, and the third moves on, so each effect lasts three updates.
    if (effects == nullptr || effects->Length() == 0 || shown_-- > 0) return;
    // A negative current_ means no effect has been shown yet. From -1 the next line gives index 0,
    // and after the last index it wraps back to 0.
    if (current_ >= 0 && managed::IsAlive((*effects)[current_])) (*effects)[current_]->set_enabled(false);
    current_ = (current_ + 1) % effects->Length();
    shown_ = frames - 1;
    MorvaEngine::Behaviour* effect = (*effects)[current_];
    // The countdown is already set at this point, so a missing or destroyed effect leaves its
    // share of the frames without an effect.
    if (!managed::IsAlive(effect)) return;
    effect->set_enabled(true);
    MorvaEngine::Debug::Log(System::String::New("ImageEffects: " + effect->GetClass()->GetName()));
}

MORVA_BIND(EffectShowcase) {
    using namespace managed;
    MORVA_FIELD(effects);
    MORVA_FIELD(frames);
    MORVA_FIELD(pan);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
}

namespace {

// The name of the object a component sits on; "null" for none (a destroyed one compares null too).
std::string PhysicsLoggerName(MorvaEngine::Object* object) {
    return object != nullptr ? managed::ToUTF8(object->get_name()) : std::string("null");
}

}  // namespace

void PhysicsLogger::OnTriggerEnter(MorvaEngine::Collider* other) {
    MorvaEngine::Debug::Log(
        System::String::New(PhysicsLoggerName(this) + " OnTriggerEnter " + PhysicsLoggerName(other)));
}

void PhysicsLogger::OnCollisionEnter(MorvaEngine::Collision* collision) {
    // A missing collision is treated like a missing collider, and both are logged as "null".
    MorvaEngine::Collider* other = collision != nullptr ? collision->get_collider() : nullptr;
    MorvaEngine::Debug::Log(
        System::String::New(PhysicsLoggerName(this) + " OnCollisionEnter " + PhysicsLoggerName(other)));
}

MORVA_BIND(PhysicsLogger) {
    using namespace managed;
    MORVA_METHOD(OnTriggerEnter, MethodAttr::Private);
    MORVA_METHOD(OnCollisionEnter, MethodAttr::Private);
}

namespace {

// A child of parent with a RectTransform pinned to one corner (anchor and pivot both at it), offset by
// position and of the given size in canvas pixels, and the CanvasRenderer a graphic on it draws through
// (the graphic classes do not add it themselves).
MorvaEngine::GameObject* OverlayElement(MorvaEngine::GameObject* parent, const char* name, MorvaEngine::Vector2 corner,
                                        MorvaEngine::Vector2 position, MorvaEngine::Vector2 size) {
    // Naming RectTransform at construction makes it the object's transform, which the cast below
    // depends on.
    auto* types = managed::Array<System::Type*>::New(2);
    (*types)[0] = managed::TypeOf<MorvaEngine::RectTransform>();
    (*types)[1] = managed::TypeOf<MorvaEngine::CanvasRenderer>();
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New(name), types);
    auto* rect = managed::As<MorvaEngine::RectTransform*>(go->get_transform());
    rect->SetParent(parent->get_transform(), false);
    // With both anchors and the pivot on one point, the size is exact and the position is measured
    // from that corner. Corner (1, 0) with position (-20, 20) puts the element's lower right
    // corner 20 pixels in from the right and bottom edges.
    rect->set_anchorMin(corner);
    rect->set_anchorMax(corner);
    rect->set_pivot(corner);
    rect->set_anchoredPosition(position);
    rect->set_sizeDelta(size);
    return go;
}

MorvaEngine::UI::Text* OverlayText(MorvaEngine::GameObject* go, MorvaEngine::Font* font, const char* text, int32_t size,
                                   MorvaEngine::TextAnchor alignment, MorvaEngine::Color color) {
    auto* label = go->AddComponent<MorvaEngine::UI::Text>();
    label->set_font(font);
    label->set_fontSize(size);
    label->set_alignment(alignment);
    label->set_color(color);
    label->set_text(System::String::New(text));
    return label;
}

}  // namespace

// Builds the caption, picture and button as children of this object at run time, so the level
// needs to hold only the root. The font is fetched once and shared by both texts.
void Overlay::Start() {
    using MorvaEngine::Color;
    using MorvaEngine::Vector2;
    MorvaEngine::GameObject* root = get_gameObject();
    auto* font = managed::As<MorvaEngine::Font*>(MorvaEngine::Resources::GetBuiltinResource(
        managed::TypeOf<MorvaEngine::Font>(), System::String::New("Arial.ttf")));

    MorvaEngine::GameObject* caption =
        OverlayElement(root, "Caption", Vector2{0, 1}, Vector2{20, -16}, Vector2{920, 40});
    OverlayText(caption, font, "Morva sample: lit meshes, textures, particles, physics, 3D text and canvas UI", 22,
                MorvaEngine::TextAnchor::UpperLeft, Color{1, 1, 1, 1});

    // The picture: a 64 x 64 texture made here, a diagonal blend of two colours under a light grid; RGBA32,
    // which the devices upload without converting.
    auto* texture = managed::New<MorvaEngine::Texture2D>(64, 64, MorvaEngine::TextureFormat::RGBA32, true);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            // Runs from 0 at pixel (0, 0) to 1 at (63, 63), where x + y is 126.
            const float t = float(x + y) / 126.0f;
            // Marks every sixteenth column and row: 0, 16, 32 and 48. Between them the colour goes
            // from (0.1, 0.3, 0.9) at t = 0 to (0.9, 0.3, 0.3) at t = 1.
            const bool grid = x % 16 == 0 || y % 16 == 0;
            texture->SetPixel(x, y, grid ? Color{1, 1, 1, 1} : Color{0.1f + 0.8f * t, 0.3f, 0.9f - 0.6f * t, 1});
        }
    // SetPixel changes only the copy in memory; Apply sends the finished pixels to the graphics
    // device.
    texture->Apply();
    MorvaEngine::GameObject* picture =
        OverlayElement(root, "Picture", Vector2{0, 0}, Vector2{20, 20}, Vector2{128, 128});
    picture->AddComponent<MorvaEngine::UI::RawImage>()->set_texture(texture);

    MorvaEngine::GameObject* buttonObject =
        OverlayElement(root, "Button", Vector2{1, 0}, Vector2{-20, 20}, Vector2{200, 56});
    buttonObject->AddComponent<MorvaEngine::UI::Image>()->set_color(Color{0.95f, 0.55f, 0.15f, 1});
    auto* button = buttonObject->AddComponent<MorvaEngine::UI::Button>();
    button->get_onClick()->AddListener(
        managed::NewDelegate<MorvaEngine::Events::MorvaAction<>>(this, &Overlay::OnButtonClicked));
    // Child of the button, centred and of the same size, so the middle-aligned text sits in the
    // button's centre.
    MorvaEngine::GameObject* label =
        OverlayElement(buttonObject, "Label", Vector2{0.5f, 0.5f}, Vector2{0, 0}, Vector2{200, 56});
    OverlayText(label, font, "Press", 26, MorvaEngine::TextAnchor::MiddleCenter, Color{0.1f, 0.1f, 0.15f, 1});
}

void Overlay::OnButtonClicked() { MorvaEngine::Debug::Log(System::String::New("Overlay button clicked")); }

MORVA_BIND(Overlay) {
    using namespace managed;
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnButtonClicked, MethodAttr::Public);
}

void LiroShowcase::Start() { LiroTools::AddWidgetCollider(get_gameObject()); }

// Plays a fixed script by frame number: the restored option is logged at 1, the drop made at 40,
// the language list opened at 50 and used at 70, and an option picked at 90. Each step is skipped
// when its reference is not set, so a level can use any part of it. The count is raised first,
// which makes the first update frame 1.
void LiroShowcase::Update() {
    ++frames_;
    if (dragItem && dropTarget && frames_ == 40) {
        // The whole drag happens within one update. The parent is read afterwards, so the log
        // names where the item really ended up.
        dragItem->StartDragging();
        dragItem->StopDragging(dropTarget.Get());
        MorvaEngine::GameObject* item = dragItem->get_gameObject();
        MorvaEngine::Debug::Log(System::String::New("Dropped " + item->get_name()->ToUTF8() + " into " +
                                                    item->get_transform()->get_parent()->get_name()->ToUTF8()));
    }
    if (languageList && frames_ == 50) languageList->Show();
    if (languageList && frames_ == 70) {
        // The reveal is finished first, so that its restart reads the re-localized text, not the old one.
        if (bodyReveal) bodyReveal->Finish();
        languageList->set_value(System::String::New("French"));
        languageList->Close();
        if (bodyReveal) bodyReveal->ResetToBeginning();
        MorvaEngine::Debug::Log(System::String::New("Language " + languageList->get_value()->ToUTF8()));
    }
    // What the saved option restored when the level woke: a second run shows the first run's choice.
    if (pickedOption && frames_ == 1) {
        // No toggle of the group may be active, in which case "none" is logged.
        UIToggle* active = UIToggle::GetActiveToggle(pickedOption->group);
        MorvaEngine::Debug::Log(System::String::New(
            "Restored option " + (active != nullptr ? active->get_gameObject()->get_name()->ToUTF8() : "none")));
    }
    if (pickedOption && frames_ == 90) {
        pickedOption->set_value(true);
        MorvaEngine::Debug::Log(System::String::New("Option " + pickedOption->get_gameObject()->get_name()->ToUTF8()));
    }
    if (nameField) {
        System::String* value = nameField->get_value();
        // A null value counts as empty text. Comparing with the last text logs once per change and
        // not once per frame.
        const std::string text = value != nullptr ? value->ToUTF8() : std::string();
        if (text != lastName_) {
            lastName_ = text;
            MorvaEngine::Debug::Log(System::String::New("Name " + text));
        }
    }
    // Everything below runs on every twentieth frame only, so a step needed at other frames must
    // go above this return.
    if (!log || frames_ % 20 != 0) return;
    // Cycles through the keys ShowcaseLog1 to ShowcaseLog6: frame 20 uses 1, frame 120 uses 6, and
    // frame 140 starts again at 1. The text is looked up as each line is added, so lines from
    // frame 80 on are fetched after the language choice at frame 70.
    const std::string key = "ShowcaseLog" + std::to_string(lines_ % 6 + 1);
    ++lines_;
    log->Add(Localization::Get(System::String::New(key)));
}

void LiroShowcase::OnClick() {
    MorvaEngine::Debug::Log(System::String::New("Clicked " + get_gameObject()->get_name()->ToUTF8()));
}

// Without a key nothing is called at all; with one, leaving the object passes null as the text.
void LiroShowcase::OnTooltip(bool show) {
    if (tooltip == nullptr || tooltip->Length() == 0) return;
    UITooltip::ShowText(show ? Localization::Get(tooltip) : nullptr);
}

// The references and the tooltip key are bound; the progress kept in frames_, lines_ and lastName_
// is not.
MORVA_BIND(LiroShowcase) {
    using namespace managed;
    MORVA_FIELD(log);
    MORVA_FIELD(tooltip);
    MORVA_FIELD(nameField);
    MORVA_FIELD(dragItem);
    MORVA_FIELD(dropTarget);
    MORVA_FIELD(languageList);
    MORVA_FIELD(bodyReveal);
    MORVA_FIELD(pickedOption);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
    MORVA_METHOD(OnClick, MethodAttr::Private);
    MORVA_METHOD(OnTooltip, MethodAttr::Private).Params("show");
}

namespace {
using SampleScriptClassList = managed::ClassList<Spinner, Bobber, PhysicsLogger, Overlay, LiroShowcase, EffectShowcase>;
}

void RegisterSampleScriptClasses() {
    // Repeated calls, also from several threads, register the classes once.
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        SampleScriptClassList::Register(managed::GetGameImage());
        RegisterSceneStandInClasses();
    });
}

// Adds up the same two groups that RegisterSampleScriptClasses registers. A new script has to join
// SampleScriptClassList to be both registered and counted.
size_t SampleScriptClassCount() { return SampleScriptClassList::kCount + SceneStandInClassCount(); }

}  // namespace Sample
