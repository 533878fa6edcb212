/*
 * Developer screens and helpers: a carousel that picks a level, a level loader, a quest battle
 * starter, a frame-rate counter, a touch-reactive background and an entry point that plays a
 * theater scene. They are separate behaviours driven by the engine's Awake, Start, Update and
 * OnGUI calls, and they share no state with one another. The quest starter has the longest path:
 * it lists the quest ids, lets a tap choose one, and hands the id to the battle scene through the
 * scene parameters.
 */
#include "game/common/debugging/DebugTools.h"

#include <cmath>
#include <string>

#include "framework/core/lang/Callables.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/common/MouseSwipe.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SelectionSliderController.h"
#include "game/common/User.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/model/CharacterModel.h"
#include "game/model/QuestStage.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/input/TouchScreenKeyboard.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIEventTrigger.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Debugging {

namespace {

System::String* DebugText(const char* text) { return System::String::New(text); }

managed::StaticRoot<QuestDebugWindow> s_questDebugWindow{managed::StaticImage::Game};

}  // namespace

// --- the screen carousel --------------------------------------------------------------------------------------

void DebuggingController::Start() {
    // The default names are filled in only when no list was set beforehand. Their order matters:
    // FrontLevel takes index 1 for Quest and any other index for MyPage.
    if (!carouselItems) {
        carouselItems = managed::New<StringList>();
        carouselItems->Add(DebugText("MyPage"));
        carouselItems->Add(DebugText("Quest"));
    }
    carousel = GetComponent<::Vantor::UI::Carousel>();
    mouseSwipe = GetComponent<::Vantor::Common::MouseSwipe>();
    if (carousel) {
        carousel->Speed = 10.0f;
        carousel->CircleRadius = 1200.0f;
    }
    if (mouseSwipe) {
        mouseSwipe->CameraSwipeMode = ::Vantor::Common::MouseSwipeCameraMode::Raw;
        DebuggingController* self = this;
        // Combined with the handlers already present instead of replacing them, so other listeners
        // to the release keep working.
        mouseSwipe->OnMouseUp = managed::Combine(
            mouseSwipe->OnMouseUp, managed::NewDelegate<::Vantor::Common::MouseSwipe::ReleaseAction>(
                                       [self](::Vantor::Common::MouseSwipe* swipe) { self->OnMouseUp(swipe); }));
    }
    for (int32_t i = 0; i < carouselItems->get_Count(); ++i) {
        auto* prefab = managed::As<MorvaEngine::GameObject*>(
            MorvaEngine::Resources::Load(System::String::Concat(DebugText("Debug/"), carouselItems->get_Item(i))));
        // A name without a prefab under Debug/ is skipped and adds no card.
        if (prefab == nullptr || !carousel) continue;
        auto* card = managed::As<MorvaEngine::GameObject*>(MorvaEngine::Object::Instantiate(prefab));
        carousel->AddItem(card, panelContainer ? panelContainer->get_transform() : get_transform());
    }
}

void DebuggingController::Update() {
    if (!carousel || !mouseSwipe) return;
    // The movement is scaled to a tenth before it is added: a MovementX of 30 turns the angle by
    // 3.
    carousel->set_Angle(carousel->get_Angle() + mouseSwipe->MovementX * 0.1f);
    // While dragging the angle follows the finger; after the release it eases to the target.
    if (mouseSwipe->State != ::Vantor::Common::MouseSwipeState::Dragging) carousel->UpdateCarousel();
}

void DebuggingController::OnMouseUp(::Vantor::Common::MouseSwipe* swipe) {
    if (swipe == nullptr || !carousel) return;
    const float distance = swipe->DistanceXFromOrigin;
    // A release within 0.2 of the origin counts as a tap and turns nothing, the limit itself
    // included. Beyond it only the sign matters: 0.5 turns one step right, -0.5 one step left, and
    // a longer drag does not turn further.
    if (std::fabs(distance) <= 0.2f) return;
    if (distance > 0.0f) {
        carousel->RotateRight();
    } else {
        carousel->RotateLeft();
    }
}

System::String* DebuggingController::FrontLevel() {
    const int32_t index = carousel ? carousel->get_Index() : 0;
    return DebugText(index == 1 ? "Quest" : "MyPage");
}

void DebuggingController::GoButtonReleased() {
    const int32_t index = carousel ? carousel->get_Index() : 0;
    // FrontLevel answers MyPage for every index but 1, so this check is what keeps an index
    // outside the two known cards from loading a level.
    if (index == 1 || index == 0) MorvaEngine::Application::LoadLevel(FrontLevel());
}

// --- the level loader -----------------------------------------------------------------------------------------

void SceneSelect::OnGUI() {
    static constexpr const char* kButtons[][2] = {{"Main Page", "MainPage"},
                                                  {"Main Page 2", "MainPage 2"},
                                                  {"Main Page 3", "MainPage 3"},
                                                  {"Main Page 4", "MainPage 4"},
                                                  {"My Page", "CharacterSelectionScreen"}};
    MorvaEngine::GUI::Box(MorvaEngine::Rect{10.0f, 10.0f, 140.0f, 190.0f}, DebugText("Scene Loader"));
    // The buttons start at 40 and step by 30, so the five sit at 40, 70, 100, 130 and 160, and the
    // last ends at 185. The box ends at 200, so a sixth button would need a taller box.
    float y = 40.0f;
    for (const auto& button : kButtons) {
        if (MorvaEngine::GUI::Button(MorvaEngine::Rect{20.0f, y, 120.0f, 25.0f}, DebugText(button[0])))
            MorvaEngine::Application::LoadLevel(DebugText(button[1]));
        y += 30.0f;
    }
}

// --- the quest battle starter ---------------------------------------------------------------------------------

void QuestBattleDebug::Start() { StartCoroutine(DebugText("DisplayMapID")); }

// Builds one row per quest id, then preselects the first quest. Nothing in the body yields, so the
// whole list is built in one go. Without a list it stops early and leaves the selection and the
// scroll position as they were.
managed::Enumerator QuestBattleDebug::DisplayMapID() {
    allQuestID = Model::QuestStage::GetAllQuestId();
    if (!allQuestID) co_return;
    for (int32_t i = 0; i < allQuestID->get_Count(); ++i) {
        auto* prefab = managed::As<MorvaEngine::GameObject*>(MorvaEngine::Resources::Load(DebugText(RowPrefabPath)));
        if (prefab == nullptr) continue;
        auto* row = managed::As<MorvaEngine::GameObject*>(MorvaEngine::Object::Instantiate(prefab));
        if (uiGrid) uiGrid->AddChild(row->get_transform());
        // Set after the row has joined the grid, so the row ends at scale 1 whatever the parenting
        // did to it.
        row->get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
        UILabel* label = row->GetComponent<UILabel>();
        if (label != nullptr) label->set_text(System::String::New(std::to_string(allQuestID->get_Item(i))));
        if (UIEventTrigger* trigger = row->GetComponent<UIEventTrigger>(); trigger != nullptr && label != nullptr) {
            // Each row gets its own delegate, since the label passed to SelectMap is what tells
            // the rows apart.
            auto* click = managed::New<EventDelegate>(this, DebugText("SelectMap"));
            managed::Array<EventDelegate::Parameter*>* parameters = click->get_parameters();
            if (parameters != nullptr && parameters->Length() > 0) {
                // "myfield" names no member of the label, so the argument is the label itself.
                (*parameters)[0]->obj = label;
                (*parameters)[0]->field = DebugText("myfield");
            }
            // An existing list is kept, so handlers that came with the prefab still run beside
            // this one.
            if (trigger->onClick == nullptr) trigger->onClick = managed::New<UIEventTrigger::DelegateList>();
            EventDelegate::Add(trigger->onClick, click);
        }
    }
    if (allQuestID->get_Count() > 0) {
        // Preselecting the first id gives OnGoClicked a listed stage even when no row has been
        // tapped.
        const int32_t first = allQuestID->get_Item(0);
        if (selectedMap) selectedMap->set_text(System::String::New(std::to_string(first)));
        QuestID = first;
    }
    if (scrollView) scrollView->ResetPosition();
}

void QuestBattleDebug::SelectMap(UILabel* label) {
    if (label == nullptr) return;
    if (selectedMap) selectedMap->set_text(label->get_text());
    // The label's text is the only carrier of the id: DisplayMapID writes the number as digits and
    // this parses it back. Decorating the row text would break the selection.
    QuestID = managed::corlib::ParseInt32(label->get_text());
}

void QuestBattleDebug::SearchBoxClicked() {
    // Opens with the text typed last time, or with an empty string on the first use, so a search
    // can be continued.
    keyboard = MorvaEngine::TouchScreenKeyboard::Open(
        touchScreenKeyboardText ? touchScreenKeyboardText.Get() : System::String::Empty(),
        MorvaEngine::TouchScreenKeyboardType::NumberPad);
}

void QuestBattleDebug::Update() {
    // Idle until SearchBoxClicked has stored a keyboard. From then on the text is polled each
    // frame, copied to the label and searched again, so the list follows the typing without any
    // submit step.
    if (!keyboard) return;
    touchScreenKeyboardText = keyboard->get_text();
    if (searchLabel) searchLabel->set_text(touchScreenKeyboardText.Get());
    SearchLabelChanged();
}

// Finds the row whose id has exactly the searched digits and returns -1 when there is none. The
// comparison is on text, so "12" does not find 123 and "012" does not find 12. If an id occurs
// twice, the first row wins.
int32_t QuestBattleDebug::RowOf(System::String* searchText) {
    if (!allQuestID || searchText == nullptr) return -1;
    const std::string wanted = searchText->ToUTF8();
    for (int32_t k = 0; k < allQuestID->get_Count(); ++k)
        if (std::to_string(allQuestID->get_Item(k)) == wanted) return k;
    return -1;
}

void QuestBattleDebug::SearchLabelChanged() {
    const int32_t row = RowOf(searchLabel ? searchLabel->get_text() : nullptr);
    if (row < 0 || !scrollView) return;
    // MoveRelative adds to the current position, so the view goes back to its start first;
    // otherwise repeated searches would add up. Row 3 then lies 3 * RowSpacing from the start, and
    // row 0 needs no move.
    scrollView->ResetPosition();
    scrollView->MoveRelative(MorvaEngine::Vector3{0.0f, float(row) * RowSpacing, 0.0f});
}

void QuestBattleDebug::OnMyPageClicked() {
    ::Vantor::Common::SceneManager::get_Instance()->NextScene(::Vantor::Common::Scenes::MyPage, nullptr, nullptr, true);
}

void QuestBattleDebug::OnGoClicked() {
    ::Vantor::Common::SceneManager* manager = ::Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* parameter = manager->GetParameter(::Vantor::Common::Scenes::QuestBattle);
    parameter->Set<int32_t>("stage_id", QuestID);
    ::Vantor::Common::User::TeamList* teams = ::Vantor::Common::User::get_Teams();
    // The battle takes the characters of the first team. With no such team the "characters" entry
    // is not touched here, while a team without a character list sets it to null.
    if (teams != nullptr && teams->get_Count() > 0 && teams->get_Item(0) != nullptr) {
        auto* characters = teams->get_Item(0)->get_Characters();
        parameter->Set<System::Object*>("characters", characters != nullptr ? characters->ToArray() : nullptr);
    }
    // The parameter has to be stored before NextScene is called, so that the battle finds the
    // stage id and characters when it starts.
    manager->StoreParameter(::Vantor::Common::Scenes::QuestBattle, parameter);
    manager->NextScene(::Vantor::Common::Scenes::QuestBattle, nullptr, nullptr, true);
}

// --- the frame-rate counter -----------------------------------------------------------------------------------

void FPSCounter::Start() { timeleft = UpdateInterval; }

void FPSCounter::Update() {
    // The frame's own length, the game's step undone by the time scale: at half speed 60 frames a second
    // advance the game 30 steps' worth.
    const float scale = MorvaEngine::Time::get_timeScale();
    // A time scale of 0 would divide by zero, so a paused game yields a delta of 0, which neither
    // moves the countdown nor adds to the sum.
    const float delta = scale > 0.0f ? MorvaEngine::Time::get_deltaTime() / scale : 0.0f;
    timeleft -= delta;
    if (delta > 0.0f) accum += scale / delta;
    ++frames;
    if (timeleft > 0.0f) return;
    // A frame time of 1/60 s held in a float reads back a hair over it; that is no lost frame.
    const int32_t fps = frames > 0 ? int32_t(accum + 0.001f) / frames : 0;
    if (FPSLabel) FPSLabel->set_text(System::String::New(std::to_string(fps) + " FPS"));
    timeleft = UpdateInterval;
    accum = 0.0f;
    frames = 0;
}

// --- the debug menu's background ------------------------------------------------------------------------------

void DebugMenuBackScreen::Awake() {
    if (!srs) return;
    for (MorvaEngine::SpriteRenderer* tile : *srs.Get())
        if (tile != nullptr) tile->set_color(MorvaEngine::Color::get_black());
}

void DebugMenuBackScreen::Start() {
    if (pointPs) {
        pointPs->set_enableEmission(false);
        startPointPs = pointPs->get_transform()->get_position();
    }
    // After a first second BackFlash is tried ten times a second. It is named by text, so string
    // and method must be renamed together.
    InvokeRepeating(DebugText("BackFlash"), 1.0f, 0.1f);
}

void DebugMenuBackScreen::BackFlash() {
    if (!MorvaEngine::Input::GetMouseButton(0) || !srs || srs->Length() == 0) return;
    // Skips about one try in ten, which makes the flashes slightly irregular while the pointer is
    // held.
    if (MorvaEngine::Random::get_value() <= 0.1f) return;
    // The upper end stays just under the length so that the cut to an integer cannot run past the
    // array: with 20 tiles the largest draw is 19.999, which gives index 19.
    const int32_t pick = int32_t(MorvaEngine::Random::Range(0.0f, float(srs->Length()) - 0.001f));
    if (MorvaEngine::SpriteRenderer* tile = (*srs.Get())[pick]) tile->set_color(MorvaEngine::Color::get_white());
}

void DebugMenuBackScreen::Update() {
    const float delta = MorvaEngine::Time::get_deltaTime();
    if (srs) {
        // Each frame moves every tile part of the way back to black, so a flash fades quickly at
        // first and then slowly. At a delta of 0.02 s the step is 6 percent of the remaining
        // colour. This runs before the pointer check, so fading goes on after the release.
        for (MorvaEngine::SpriteRenderer* tile : *srs.Get())
            if (tile != nullptr)
                tile->set_color(
                    MorvaEngine::Color::Lerp(tile->get_color(), MorvaEngine::Color::get_black(), 3.0f * delta));
    }
    if (!MorvaEngine::Input::GetMouseButton(0)) {
        if (pointPs) pointPs->set_enableEmission(false);
        return;
    }
    const bool pressed = MorvaEngine::Input::GetMouseButtonDown(0);
    const MorvaEngine::Vector3 pointer = MorvaEngine::Input::get_mousePosition();
    // A new press starts measuring from its own position; otherwise the jump from the last touch
    // would count as movement and set off a burst.
    if (pressed) beforePos = pointer;
    const int32_t height = MorvaEngine::Screen::get_height();
    if (backPs && height > 0) {
        const float moved = (pointer - beforePos).get_magnitude();
        // Particles follow the distance moved relative to the screen height, so the effect looks
        // alike at any resolution: a drag across the full height gives 40. On a screen 1000 high,
        // 50 pixels in a frame give 2 and anything under 25 gives none.
        const int32_t count = int32_t(moved * 40.0f / float(height));
        if (count > 0) backPs->Emit(count);
    }
    beforePos = pointer;
    if (!pointPs) return;
    if (MorvaEngine::Camera* camera = UICamera::currentCamera.Get(); managed::IsAlive(camera)) {
        MorvaEngine::Vector3 world = camera->ScreenToWorldPoint(pointer);
        // Only x and y follow the pointer. The depth is the one saved in Start, which keeps the
        // emitter on its own plane instead of the camera's.
        world.z = startPointPs.z;
        pointPs->get_transform()->set_position(world);
    }
    if (pressed) {
        // The frame of the press gives a single burst of 10; continuous emission starts with the
        // next frame that is still held and ends in the release branch above.
        pointPs->Emit(10);
    } else {
        pointPs->set_enableEmission(true);
    }
}

// --- hiding ---------------------------------------------------------------------------------------------------

void DebugComponent::Start() { get_gameObject()->SetActive(false); }

void DebugGuideViewObject::Awake() {
    // Only the renderer is disabled, so the object stays active and its other components keep
    // running.
    if (MorvaEngine::Renderer* renderer = GetComponent<MorvaEngine::Renderer>()) renderer->set_enabled(false);
}

QuestDebugWindow* QuestDebugWindow::get_Instance() {
    QuestDebugWindow* window = s_questDebugWindow.Get();
    // The static root can still hold a window the engine has destroyed, so callers get null
    // instead of a dead object.
    return managed::IsAlive(window) ? window : nullptr;
}

// The window that woke last becomes the instance and replaces any earlier one.
void QuestDebugWindow::Awake() { s_questDebugWindow = this; }

MORVA_BIND(DebuggingController) {
    using namespace managed;
    MORVA_FIELD(panelContainer);
    MORVA_FIELD(mouseSwipe);
    MORVA_FIELD(carousel);
    MORVA_FIELD(carouselItems);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(GoButtonReleased);
    MORVA_METHOD(OnMouseUp);
}

MORVA_BIND(SceneSelect) { MORVA_METHOD(OnGUI); }

// DisplayMapID and SelectMap are also addressed as strings in the code above, so a rename has to
// change the method, its entry here and the string together.
MORVA_BIND(QuestBattleDebug) {
    using namespace managed;
    MORVA_STATIC_FIELD(QuestID);
    MORVA_FIELD(uiGrid);
    MORVA_FIELD(scrollView);
    MORVA_FIELD(selectedMap);
    MORVA_FIELD(searchLabel);
    MORVA_FIELD(allQuestID, FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(DisplayMapID);
    MORVA_METHOD(SelectMap);
    MORVA_METHOD(SearchLabelChanged);
    MORVA_METHOD(SearchBoxClicked);
    MORVA_METHOD(OnMyPageClicked);
    MORVA_METHOD(OnGoClicked);
}

MORVA_BIND(FPSCounter) {
    using namespace managed;
    MORVA_FIELD(FPSLabel);
    MORVA_FIELD(UpdateInterval);
    MORVA_FIELD(accum, FieldAttr::Private);
    MORVA_FIELD(frames, FieldAttr::Private);
    MORVA_FIELD(timeleft, FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}

MORVA_BIND(DebugMenuBackScreen) {
    using namespace managed;
    MORVA_FIELD(backPs);
    MORVA_FIELD(pointPs);
    MORVA_FIELD(srs);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(BackFlash);
}

MORVA_BIND(DebugComponent) { MORVA_METHOD(Start); }

MORVA_BIND(DebugGuideViewObject) {
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

MORVA_BIND(QuestDebugWindow) {
    using namespace managed;
    MORVA_FIELD(ViewSkin);
    MORVA_FIELD(walkEffectType);
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_GETTER(IsView);
    MORVA_METHOD(ToggleIsView);
    MORVA_METHOD(CloseView);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnGUI);
}

}  // namespace Vantor::Debugging

namespace Vantor::Debugging::TheaterDevelopment {

// Opens the master database first and plays the theater scene from the callback, since playing
// needs the data. The answer may come after this object is destroyed, hence the alive check before
// any member is used. theaterId is read when the answer arrives, so a value changed in the
// meantime is the one played.
void EntryPoint::Start() {
    auto* onOpened = managed::NewDelegate<Database::MasterSqliteService::ResultCallback>(
        [self = this](bool success, Menus::Initialize::InitializeFailureMessage*) {
            // A database that did not open has nothing to play.
            if (!success || !managed::IsAlive(self)) return;
            auto* player = self->GetComponent<Menus::CharacterTheater::CharacterTheaterController>();
            if (player != nullptr) player->Play(self->theaterId, true, true, nullptr);
        });
    Database::MasterSqliteService::Initialize(onOpened, nullptr);
}

MORVA_BIND(EntryPoint) {
    MORVA_FIELD(theaterId);
    MORVA_METHOD(Start);
}

}  // namespace Vantor::Debugging::TheaterDevelopment
