/*
 * Plays scripted character scenes as a queue of rows, turning each row into effects grouped by
 * execution order and running one group at a time. Play claims a class-wide slot, loads the rows
 * and starts caching their resources; Update does nothing until OnCached sets started, and from
 * then on it drives the rows. When they run out, End closes the scene, while Skip cuts it short;
 * both finish in Terminate, which frees the slot, drops the hooks and calls OnFinished. Text hooks
 * are read inside Play and effect hooks when their row is scheduled, so both have to be registered
 * in time and again for the next play.
 */
#include "game/menus/character-theater/CharacterTheaterController.h"

#include "framework/core/lang/Callables.h"
#include "game/common/I18n.h"
#include "game/common/StringUtils.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/commands/SoundCommands.h"
#include "game/menus/character-theater/commands/TheaterEffect.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenSlidableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/SpecialEffectViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/ThumbnailView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "game/model/CharacterTheaterLooksModel.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/panels/UIPanel.h"

namespace Vantor::Menus::CharacterTheater {

using Model::Orvels::MCharacterTheater;
using Model::Orvels::MCharacterVisual;
using MorvaEngine::GameObject;
using MorvaEngine::WaitForSeconds;

// These collections exist from the start because hooks can be registered before any play.
// characterTheaters and playingEffects are made in Play instead, so code that may run earlier
// checks them for null. failedEffects serves as a set: the keys matter and the stored value is
// just true.
CharacterTheaterController::CharacterTheaterController()
    : currentExecutionOrder(managed::New<OrderQueue>()),
      effects(managed::New<EffectMap>()),
      effectHooks(managed::New<EffectHookMap>()),
      textParamHooks(managed::New<TextParamHookMap>()),
      failedEffects(managed::New<System::Collections::Generic::Dictionary<System::String*, bool>>()) {}

// Class-wide, not per controller. Play sets it, and it is cleared by Terminate, by a start that
// fails and by destroying the controller that is playing.
CharacterTheaterController::Resource* CharacterTheaterController::get_CurrentResource() {
    return currentResource.Get();
}

void CharacterTheaterController::set_CurrentResource(Resource* value) { currentResource = value; }

// A controller that was destroyed counts as not playing, so a leftover reference to it cannot
// block the next Play.
CharacterTheaterController* CharacterTheaterController::get_Playing() {
    CharacterTheaterController* player = playing.Get();
    return managed::IsAlive(player) ? player : nullptr;
}

void CharacterTheaterController::Awake() {
    // A root that is already assigned is kept; the lookup by name is the fallback.
    if (!managed::IsAlive(UiRoot.Get())) UiRoot = GameObject::Find(MORVA_LITERAL("UI Root"));
    // The entries are paired by index with kPanelPaths, so the two lists must keep the same order
    // and length.
    managed::Ref<UIPanel>* fields[] = {&backgroundPanel, &characterPanel, &windowPanel, &fullScreenPanel, &fillPanel};
    for (size_t i = 0; i < std::size(kPanelPaths); ++i) {
        GameObject* panel = I18n::ResourcesLoad<GameObject>(System::String::New(kPanelPaths[i]));
        // A panel that cannot be loaded is skipped and its field stays empty, which is why the
        // loops over get_Panels test each entry.
        if (!managed::IsAlive(panel)) continue;
        Utils::Liro::AddChild(UiRoot.Get(), panel);
        *fields[i] = panel->GetComponent<UIPanel>();
    }
    // The panels stay hidden until Play shows them.
    SetAllPanelActive(false);
    if (FullScreenFillView* fill = FullScreenFillView::get_Instance(); managed::IsAlive(fill)) fill->UnFill();
}

// Builds a new array on each call from the current fields, so a changed field is picked up and
// writing to the result does not alter the controller. Entries can be null or destroyed.
CharacterTheaterController::PanelArray* CharacterTheaterController::get_Panels() {
    auto* panels = PanelArray::New(5);
    (*panels)[0] = backgroundPanel.Get();
    (*panels)[1] = characterPanel.Get();
    (*panels)[2] = windowPanel.Get();
    (*panels)[3] = fullScreenPanel.Get();
    (*panels)[4] = fillPanel.Get();
    return panels;
}

void CharacterTheaterController::Play(int32_t theaterId, bool canSkip, bool fillScreen, System::Action* started) {
    auto* ids = managed::New<IntList>();
    ids->Add(theaterId);
    Play(ids, canSkip, fillScreen, started);
}

void CharacterTheaterController::Play(IntList* theaterIds, bool canSkip, bool fillScreen, System::Action* started) {
    // A second play is refused, not queued, and the exception is thrown before anything is
    // changed, so the running play goes on undisturbed. The slot is shared by all controllers, so
    // it may be another one that is playing.
    if (get_Playing() != nullptr) {
        managed::Throw(
            managed::New<MorvaEngine::MorvaException>(MORVA_LITERAL("Can't play theater. Other theater is playing.")));
    }
    playing = this;
    // Gives the play its own number. End and Skip remember it and compare it after their waits, so
    // a closing sequence left over from one play cannot tear down the next.
    ++playSerial;
    terminated = false;
    // A play that fails while it starts (a script or resource the model cannot read) gives the claim back, so
    // later plays are not refused for ever.
    System::Exception* failure = managed::CatchManaged([&] {
        // The shake component is added once and taken off again in Terminate; a camera that
        // already has one is left as it is.
        MorvaEngine::Camera* camera = FindFirstCamera();
        if (managed::IsAlive(camera) && camera->GetComponent<CameraShakeView>() == nullptr)
            camera->get_gameObject()->AddComponent<CameraShakeView>();
        EnableSkip = canSkip;
        SeEffect::UpdateListener();
        SetAllPanelActive(true);
        onStarted = started;
        // Through liveness-checked references: a theater whose panels are missing fails here with a null
        // reference, as the claim above is given back, instead of calling into nothing.
        managed::Ref<CharacterPositionContainerView>(CharacterPositionContainerView::get_Instance())->Initialize();
        managed::Ref<BackgroundView>(BackgroundView::get_Instance())->Initialize();
        // With lazyUnloading, Terminate leaves the last play's textures loaded. They have to be
        // released here, before the next line replaces the reference to the model that holds them.
        if (lazyUnloading && resource != nullptr) resource->UnLoadAllTexture();
        resource = managed::New<Resource>(this, theaterIds);
        currentResource = resource;
        currentTheater = nullptr;
        // The rows are copied into a queue of this controller's own, because scheduling takes them
        // out one by one while the model's list stays whole.
        characterTheaters = managed::New<RowQueue>();
        for (Row* row : *resource->get_CharacterTheaters()) characterTheaters->Enqueue(row);
        // Text hooks are applied to every row up front, walking a copy so that the queue is not
        // used up. A text hook registered after this point has no effect on this play.
        for (Row* row : *characterTheaters->ToArray()) {
            for (System::String* name : *row->get_EventNames()) {
                TextParamHookList* hooks = nullptr;
                if (!textParamHooks->TryGetValue(name, &hooks)) continue;
                for (TextParamHook* hook : *hooks) row->NamedFormattedWindowText(hook->Invoke(row));
            }
        }
        playingEffects = managed::New<CoroutineMap>();
        failedEffects->Clear();
        if (fillScreen) managed::Ref<FullScreenFillView>(FullScreenFillView::get_Instance())->Fill();
        // IsPlaying is true from here on, while the resources are still being cached, whereas
        // started waits for OnCached. Close checks both.
        IsPlaying = true;
        // Written with this-> because the parameter of the same name hides the field. These flags
        // are reset before caching begins; if the callback came at once, a later reset would wipe
        // out the started that OnCached had just set.
        this->started = false;
        ended = false;
        skipped = false;
        resource->CacheResources(managed::NewDelegate<System::Action>([self = this] { self->OnCached(); }));
    });
    if (failure == nullptr) return;
    // Undoes the claim and the visible state, then passes the same exception on to the caller.
    // Registered hooks are kept, since they are cleared in Terminate, which does not run here.
    IsPlaying = false;
    this->started = false;
    EnableSkip = false;
    SetAllPanelActive(false);
    currentResource = nullptr;
    playing = nullptr;
    managed::Throw(failure);
}

void CharacterTheaterController::OnCached() {
    managed::Ref<SkipButtonView> skip = SkipButtonView::get_Instance();
    // The skip button is set either way, so a play without skipping does not inherit an enabled
    // button from an earlier one.
    if (EnableSkip) {
        skip->Enable(managed::NewDelegate<System::Action>([self = this] { self->OnSkip(); }));
    } else {
        skip->Disable();
    }
    TapDispatcherView* taps = TapDispatcherView::get_Instance();
    WindowView* window = WindowView::get_Instance();
    SystemWindowView* system = SystemWindowView::get_Instance();
    // Both windows are told of every tap dispatched. Terminate resets and releases the dispatcher.
    taps->RegisterCallback(managed::NewDelegate<System::Action>([window] { window->OnTapped(); }));
    taps->RegisterCallback(managed::NewDelegate<System::Action>([system] { system->OnTapped(); }));
    // Set last, so that no row runs before the taps and the skip button are ready.
    started = true;
}

void CharacterTheaterController::OnSkip() {
    // From now on Update starts no further effects and moves past no group. Disabling the button
    // keeps a second press from starting another Skip.
    skipped = true;
    SkipButtonView::get_Instance()->Disable();
    StartCoroutine(Skip());
}

// The depth is raised after Play returns, so if Play throws, the panels keep the depth they had.
void CharacterTheaterController::DisplayEffectCharacterTheater(int32_t theaterId, int32_t baseDepth) {
    Play(theaterId, false, false, nullptr);
    AddBaseDepth(baseDepth);
}

void CharacterTheaterController::DisplayEffectCharacterTheater(IntList* theaterIds, int32_t baseDepth,
                                                               System::Action* started) {
    Play(theaterIds, false, false, started);
    AddBaseDepth(baseDepth);
}

// Hooks for one event name collect in a list and run in the order in which they were registered.
// They are called when a row with that name is scheduled, so one added during a play still works
// for rows further on.
void CharacterTheaterController::RegisterEffectHook(System::String* eventName, EffectHook* hook) {
    EffectHookList* hooks = nullptr;
    if (!effectHooks->TryGetValue(eventName, &hooks)) {
        hooks = managed::New<EffectHookList>();
        effectHooks->set_Item(eventName, hooks);
    }
    hooks->Add(hook);
}

// Takes effect at the next Play, which is where text hooks are called and their values put into
// the rows.
void CharacterTheaterController::RegisterTextParamHook(System::String* eventName, TextParamHook* hook) {
    TextParamHookList* hooks = nullptr;
    if (!textParamHooks->TryGetValue(eventName, &hooks)) {
        hooks = managed::New<TextParamHookList>();
        textParamHooks->set_Item(eventName, hooks);
    }
    hooks->Add(hook);
}

// The index counts the rows still waiting, not those of the whole script: once the first row has
// been scheduled, index 0 means the second. An index out of range, or a call before any play, does
// nothing.
void CharacterTheaterController::NamedFormattedWindowText(int32_t index, TextMap* parameters) {
    if (characterTheaters == nullptr || parameters == nullptr) return;
    managed::Array<Row*>* rows = characterTheaters->ToArray();
    if (index < 0 || index >= rows->Length()) return;
    (*rows)[index]->NamedFormattedWindowText(parameters);
}

// Adds to the depths as they stand, so the effect builds up: two calls with 10 raise a panel by
// 20. Adding the same amount to the inner panels keeps their order among themselves.
void CharacterTheaterController::AddBaseDepth(int32_t depth) {
    for (UIPanel* panel : *get_Panels()) {
        if (!managed::IsAlive(panel)) continue;
        for (UIPanel* inner : *panel->GetComponentsInChildren<UIPanel>(true))
            inner->set_depth(inner->get_depth() + depth);
    }
}

void CharacterTheaterController::SetAllPanelActive(bool active) {
    for (UIPanel* panel : *get_Panels())
        if (managed::IsAlive(panel)) panel->get_gameObject()->SetActive(active);
}

// Takes the first camera found under the root, whatever its name. FindUseCamera instead looks for
// the child called Camera, so the two need not give the same one.
MorvaEngine::Camera* CharacterTheaterController::FindFirstCamera() {
    if (!managed::IsAlive(UiRoot.Get())) return nullptr;
    managed::Array<MorvaEngine::Camera*>* cameras = UiRoot->GetComponentsInChildren<MorvaEngine::Camera>(true);
    return cameras->Length() > 0 ? (*cameras)[0] : nullptr;
}

// The camera found is remembered and looked up again if it has been destroyed.
MorvaEngine::Camera* CharacterTheaterController::FindUseCamera() {
    if (managed::IsAlive(useCamera.Get())) return useCamera.Get();
    if (!managed::IsAlive(UiRoot.Get())) return nullptr;
    MorvaEngine::Transform* child = UiRoot->get_transform()->Find(MORVA_LITERAL("Camera"));
    if (!managed::IsAlive(child)) return nullptr;
    useCamera = child->GetComponent<MorvaEngine::Camera>();
    return useCamera.Get();
}

// Empty when there is no camera. The setter returns before reading its value in that case, so
// saving the depth and putting it back works without a camera too.
System::Collections::Generic::Nullable<float> CharacterTheaterController::get_UseCameraDepth() {
    MorvaEngine::Camera* camera = FindUseCamera();
    if (!managed::IsAlive(camera)) return {};
    return camera->get_depth();
}

void CharacterTheaterController::set_UseCameraDepth(System::Collections::Generic::Nullable<float> value) {
    MorvaEngine::Camera* camera = FindUseCamera();
    if (!managed::IsAlive(camera)) return;
    camera->set_depth(value.get_Value());
}

void CharacterTheaterController::Update() {
    if (!started) return;
    // The callback is cleared before it is called, so it runs once per play even if it throws.
    if (onStarted != nullptr) {
        System::Action* callback = onStarted;
        onStarted = nullptr;
        callback->Invoke();
    }
    // An empty order queue means that the last row is finished, or that none has begun. If no rows
    // are left, currentTheater becomes null here.
    if (currentExecutionOrder->Count() == 0) currentTheater = ScheduleTheaterEffect();
    if (!HasUnexecutedProcess()) {
        // ended is set at the top of End, which keeps later frames from starting the closing
        // sequence again while it waits.
        if (!ended) StartCoroutine(End());
        return;
    }
    // A row without commands has no group; the next frame schedules the next row.
    if (currentExecutionOrder->Count() == 0) return;
    // Peek leaves the group at the head of the queue, so it is looked at again every frame until
    // all of its effects are done.
    const int32_t order = currentExecutionOrder->Peek();
    EffectList* group = effects->get_Item(order);
    bool allCompleted = true;
    // A group is made whole when its row is scheduled and not changed after, so it is walked in place (no copy a
    // frame); an effect's key is looked up only where a table can hold it (no effect has failed in most plays).
    for (int32_t i = 0; i < group->Count(); ++i) {
        TheaterEffect* effect = group->get_Item(i);
        System::String* key = effect->GuidText();
        // A failed effect is treated as finished and is not started again, otherwise it would fail
        // anew on every frame.
        const bool failed = failedEffects->Count() > 0 && failedEffects->ContainsKey(key);
        if (!effect->get_IsExecuting() && !failed && !skipped) {
            effect->mayBePlaying = true;
            playingEffects->set_Item(key, StartCoroutine(RunEffect(effect, currentTheater)));
        }
        // The failure table is asked again because the effect may have failed in its first step,
        // just after being started above. The value of failed from before the start would miss
        // that.
        const bool completed =
            effect->get_IsCompleted() || (failedEffects->Count() > 0 && failedEffects->ContainsKey(key));
        // mayBePlaying limits the clean-up to the first frame on which the effect is seen to be
        // done, so an effect that finished early costs no table work while the rest of its group
        // goes on.
        if (completed && effect->mayBePlaying) {
            if (playingEffects->ContainsKey(key)) playingEffects->Remove(key);
            effect->mayBePlaying = false;
        }
        if (!completed) allCompleted = false;
    }
    // The slowest effect sets the pace: with one of 1 s and one of 3 s in a group, the next group
    // waits for the 3 s. During a skip the group stays at the head of the queue, so Update does
    // not run on through the script behind the cover.
    if (allCompleted && !skipped) {
        currentExecutionOrder->Dequeue();
        resource->OnProgress(currentTheater, order);
    }
}

// Steps the effect's own coroutine by hand so that an exception from a step stops that one effect
// and not the whole scene. The error is logged with the row's id and the effect is marked as
// failed, which lets Update move on.
managed::Enumerator CharacterTheaterController::RunEffect(TheaterEffect* effect, Row* row) {
    managed::Iterator* steps = effect->Execute(resource).Get();
    while (true) {
        bool more = false;
        System::Exception* error = managed::CatchManaged([&] { more = steps->MoveNext(); });
        if (error != nullptr) {
            System::String* message = error->get_Message();
            MorvaEngine::Debug::LogError(System::String::New(
                "Theater row " + std::to_string(row != nullptr ? row->get_Id() : 0) + ": " +
                effect->GetClass()->GetFullName() + " stopped by " + error->GetClass()->GetFullName() + ": " +
                (message != nullptr ? message->ToUTF8() : std::string())));
            failedEffects->set_Item(effect->GuidText(), true);
            co_return;
        }
        if (!more) co_return;
        // Whatever the effect yields is handed on unchanged, so its waits last as long as if it
        // had been started directly.
        co_yield steps->get_Current();
    }
}

// Takes the next row, gathers its effects and sorts them into groups by execution order. Returns
// null when no row is left. A row that yields no effects leaves the order queue empty, and Update
// then goes on to the next row on the following frame.
CharacterTheaterController::Row* CharacterTheaterController::ScheduleTheaterEffect() {
    if (characterTheaters == nullptr || characterTheaters->Count() == 0) return nullptr;
    Row* row = characterTheaters->Dequeue();
    auto* list = managed::New<EffectList>();
    for (System::Object* made : *row->CreateEffects()) list->Add(managed::Cast<TheaterEffect*>(made));
    // Effects from hooks come after the row's own. They can share an execution order with those
    // and then run in the same group; a hook may also return null to add nothing.
    for (System::String* name : *row->get_EventNames()) {
        EffectHookList* hooks = nullptr;
        if (!effectHooks->TryGetValue(name, &hooks)) continue;
        for (EffectHook* hook : *hooks) {
            EffectList* added = hook->Invoke(row);
            if (added != nullptr)
                for (TheaterEffect* effect : *added) list->Add(effect);
        }
    }
    // The map holds the groups of one row at a time, so those of the previous row are dropped
    // before the new ones go in.
    effects->Clear();
    auto* orders = managed::New<System::Collections::Generic::List<int32_t>>();
    for (TheaterEffect* effect : *list) {
        const int32_t order = effect->GetExecutionOrder();
        EffectList* group = nullptr;
        // An order is noted once, when its group is first made. Effects with orders 20, 10 and 20
        // give a group of one for 10 and a group of two for 20.
        if (!effects->TryGetValue(order, &group)) {
            group = managed::New<EffectList>();
            effects->set_Item(order, group);
            orders->Add(order);
        }
        group->Add(effect);
    }
    // Groups run from the lowest order to the highest, whatever order the effects were made in; in
    // that example the queue becomes 10, 20.
    orders->Sort();
    currentExecutionOrder = managed::New<OrderQueue>();
    for (int32_t order : *orders) currentExecutionOrder->Enqueue(order);
    resource->OnStartedTheater(row);
    return row;
}

// Both parts are needed: the last row has already left characterTheaters while its groups are
// still waiting in currentExecutionOrder.
bool CharacterTheaterController::HasUnexecutedProcess() {
    return (characterTheaters != nullptr && characterTheaters->Count() > 0) || currentExecutionOrder->Count() > 0;
}

void CharacterTheaterController::CancelPlayingEffects() {
    // There is no table to walk before the first play.
    if (playingEffects == nullptr) return;
    for (auto& entry : *playingEffects)
        if (entry.value != nullptr) StopCoroutine(entry.value);
    playingEffects->Clear();
}

// Clears the stage at once, without any exit animation. End and Skip call it when a fade or slide
// already covers the screen, so the change is not seen.
void CharacterTheaterController::HideInScreen() {
    BackgroundView* background = BackgroundView::get_Instance();
    background->FillTexture(resource, Model::CharacterTheaterResourceManagerModel::ReservedTransparentBackgroundId,
                            false);
    background->UseEffect(BackgroundEffectType::Default);
    SystemWindowView::get_Instance()->Hide();
    WindowView::get_Instance()->Hide();
    ThumbnailView::get_Instance()->Hide();
    ConcentratedLineworkView::get_Instance()->Hide();
    FullScreenSpecialEffectView::get_Instance()->Hide();
    for (CharacterPositionView* view : *CharacterPositionContainerView::get_Instance()->get_Positions())
        if (managed::IsAlive(view)) view->Hide();
}

// Takes away whichever cover is up, the fade if it is shown and otherwise the slide, and returns
// the coroutine so that the caller can wait for it.
MorvaEngine::Coroutine* CharacterTheaterController::ShowScreen() {
    FullScreenFadableView* fade = FullScreenFadableView::get_Instance();
    if (fade->get_IsShown()) return fade->FadeOut(FadeSpeed::Fast);
    return FullScreenSlidableView::get_Instance()->SlideOutToLeft(FullScreenSlidableView::SlideSpeed::Fast);
}

// Closes the scene in one of three ways. If a cover is already up, the stage is cleared behind it
// and the cover removed. If a background picture is showing, a cover is slid in first. Otherwise
// the characters and windows leave one by one over the open screen.
managed::Enumerator CharacterTheaterController::End() {
    ended = true;
    const int32_t serial = playSerial;
    FullScreenSlidableView* slide = FullScreenSlidableView::get_Instance();
    if (FullScreenFadableView::get_Instance()->get_IsShown() || slide->get_IsShown()) {
        HideInScreen();
        co_yield ShowScreen();
    } else if (BackgroundView::get_Instance()->get_HasShownTexture()) {
        co_yield slide->SlideInFromLeft(FullScreenSlidableView::SlideSpeed::Fast);
        HideInScreen();
        co_yield ShowScreen();
    } else {
        for (CharacterPositionView* view : *CharacterPositionContainerView::get_Instance()->get_Positions()) {
            if (!managed::IsAlive(view) || !view->get_IsShown()) continue;
            // Positions above 6 leave to the right and the rest to the left, so 7 goes right and 6
            // goes left.
            view->Exit(view->get_PositionNumber() > 6 ? Model::CharacterTheaterExitType::SlideOutToRight
                                                      : Model::CharacterTheaterExitType::SlideOutToLeft);
        }
        if (SystemWindowView* system = SystemWindowView::get_Instance(); system->get_IsShown()) system->FadeOut();
        if (WindowView* window = WindowView::get_Instance(); window->get_IsShown()) window->SlideDown();
        BackgroundView* background = BackgroundView::get_Instance();
        if (background->get_HasAppliedEffect()) background->FadeOut();
        // The exits above are started without waiting for any of them, so one fixed pause gives
        // them all time to play before the tear-down hides what is left.
        co_yield managed::New<WaitForSeconds>(0.9f);
    }
    // A skip may have ended this play during the waits, and OnFinished may have started another.
    // The terminated flag is false again by then, so the serial is what tells the two plays apart.
    if (serial == playSerial) Terminate();
}

managed::Enumerator CharacterTheaterController::Skip() {
    const int32_t serial = playSerial;
    FullScreenSlidableView* slide = FullScreenSlidableView::get_Instance();
    // A cover that is already up is reused; otherwise one is slid in. The rank-up view is hidden
    // separately because HideInScreen does not deal with it.
    if (!FullScreenFadableView::get_Instance()->get_IsShown() && !slide->get_IsShown()) {
        RankUpView::get_Instance()->Hide();
        co_yield slide->SlideInFromLeft(FullScreenSlidableView::SlideSpeed::Fast);
    }
    HideInScreen();
    co_yield ShowScreen();
    while (resource->get_IsCachingAny()) co_yield nullptr;
    // The loop above waits for caching to finish, so that the tear-down does not unload textures
    // while others are still being loaded.
    if (serial == playSerial) Terminate();
}

void CharacterTheaterController::Terminate() {
    // A skip taken during the closing sequence ends in here too: one tear-down per play.
    if (terminated) return;
    terminated = true;
    // The running coroutines are stopped first, so that no effect goes on changing views that are
    // being hidden and reset below.
    CancelPlayingEffects();
    currentExecutionOrder->Clear();
    effects->Clear();
    // Hooks belong to a single play. A caller that plays again has to register them again.
    effectHooks->Clear();
    textParamHooks->Clear();
    SystemWindowView::get_Instance()->Hide();
    WindowView::get_Instance()->Hide();
    ThumbnailView::get_Instance()->Hide();
    RankUpView::get_Instance()->Hide();
    // Zoom is put back to normal size, so that the next play does not begin with a zoom left by
    // this one.
    for (CharacterPositionView* view : *CharacterPositionContainerView::get_Instance()->get_Positions())
        if (managed::IsAlive(view)) view->set_Zoom(1.0f);
    TapDispatcherView* taps = TapDispatcherView::get_Instance();
    taps->Reset(false);
    taps->Release();
    SetAllPanelActive(false);
    // With lazyUnloading the textures stay loaded, to be released by the next Play or by
    // OnDestroy.
    if (!lazyUnloading) resource->UnLoadAllTexture();
    currentResource = nullptr;
    started = false;
    IsPlaying = false;
    EnableSkip = false;
    MorvaEngine::Camera* camera = FindFirstCamera();
    if (managed::IsAlive(camera)) {
        if (CameraShakeView* shake = camera->GetComponent<CameraShakeView>(); managed::IsAlive(shake))
            MorvaEngine::Object::Destroy(shake);
    }
    SeEffect::ResetListener();
    // The slot is given up before OnFinished is called, so the callback can start another play
    // straight away without being refused.
    playing = nullptr;
    if (OnFinished != nullptr) OnFinished->Invoke();
}

void CharacterTheaterController::Close() {
    // Does nothing while a play is being prepared or is running. IsPlaying covers the caching
    // phase, when started is still false.
    if (IsPlaying || started) return;
    for (UIPanel* panel : {characterPanel.Get(), backgroundPanel.Get(), windowPanel.Get(), fullScreenPanel.Get()})
        if (managed::IsAlive(panel)) MorvaEngine::Object::Destroy(panel);
    CharacterPositionContainerView* container = CharacterPositionContainerView::get_Instance();
    if (managed::IsAlive(container)) MorvaEngine::Object::Destroy(container->get_gameObject());
}

void CharacterTheaterController::OnDestroy() {
    // The last chance to release textures that Terminate left loaded under lazyUnloading.
    if (lazyUnloading && resource != nullptr) resource->UnLoadAllTexture();
    // Destroyed mid-play: nothing else will tear the play down, so the class-wide state lets go of it here.
    if (playing.Get() == this) {
        playing = nullptr;
        currentResource = nullptr;
        TapDispatcherView* taps = TapDispatcherView::get_Instance();
        if (managed::IsAlive(taps)) taps->Reset(false);
    }
}

// Works out which images a theater needs from the master data alone, without starting a play.
// Backgrounds are taken from the rows directly, while character images go by way of their visual
// ids.
CharacterTheaterController::PathList* CharacterTheaterController::GetRequiredRawImagePaths(int32_t theaterId) {
    auto* paths = managed::New<PathList>();
    auto* visualIds = managed::New<IntList>();
    auto addId = [visualIds](int32_t id) {
        // An id of 0 is skipped, and one that comes up again is added once: 0, 12, 12, 15 leaves
        // 12 and 15.
        if (id != 0 && !visualIds->Contains(id)) visualIds->Add(id);
    };
    for (MCharacterTheater* row : *MCharacterTheater::LoadByTheaterId(theaterId)) {
        System::String* background = row->get_BackgroundRawImagePath();
        if (background != nullptr && background->Length() > 0 && !paths->Contains(background)) paths->Add(background);
        for (int32_t id : *row->get_WindowNarrators()) addId(id);
        for (Model::CharacterTheaterLooksModel* looks : *row->GetAllLooks())
            if (looks->get_HasVisualId()) addId(looks->get_VisualId());
    }
    // The ids are gathered over all rows first, so the visuals are loaded in one call and not row
    // by row.
    for (MCharacterVisual* visual : *MCharacterVisual::LoadFromIds(visualIds))
        for (System::String* path : *visual->GetRequiredRawImagePaths()) paths->Add(path);
    return paths;
}

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

// Registers the members with the managed runtime. The macros take the C++ identifiers themselves,
// so renaming a member means changing its entry here as well.
MORVA_BIND(CharacterTheaterController) {
    MORVA_FIELD(OnFinished);
    MORVA_FIELD(UiRoot);
    MORVA_FIELD(lazyUnloading, managed::FieldAttr::Private);
    MORVA_FIELD(resource, managed::FieldAttr::Private);
    MORVA_FIELD(characterTheaters, managed::FieldAttr::Private);
    MORVA_FIELD(currentTheater, managed::FieldAttr::Private);
    MORVA_FIELD(currentExecutionOrder, managed::FieldAttr::Private);
    MORVA_FIELD(effects, managed::FieldAttr::Private);
    MORVA_FIELD(playingEffects, managed::FieldAttr::Private);
    MORVA_FIELD(effectHooks, managed::FieldAttr::Private);
    MORVA_FIELD(textParamHooks, managed::FieldAttr::Private);
    MORVA_FIELD(failedEffects, managed::FieldAttr::Private);
    MORVA_FIELD(started, managed::FieldAttr::Private);
    MORVA_FIELD(ended, managed::FieldAttr::Private);
    MORVA_FIELD(skipped, managed::FieldAttr::Private);
    MORVA_FIELD(backgroundPanel, managed::FieldAttr::Private);
    MORVA_FIELD(characterPanel, managed::FieldAttr::Private);
    MORVA_FIELD(windowPanel, managed::FieldAttr::Private);
    MORVA_FIELD(fullScreenPanel, managed::FieldAttr::Private);
    MORVA_FIELD(fillPanel, managed::FieldAttr::Private);
    MORVA_FIELD(onStarted, managed::FieldAttr::Private);
    MORVA_FIELD(useCamera, managed::FieldAttr::Private);
    // These two are registered as static because the running play and its resources are shared by
    // all controllers.
    MORVA_STATIC_FIELD(currentResource, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(playing, managed::FieldAttr::Private);
    MORVA_PROPERTY(CurrentResource);
    MORVA_GETTER(Playing);
    MORVA_GETTER(IsPlaying);
    MORVA_GETTER(EnableSkip);
    MORVA_GETTER(Panels);
    MORVA_PROPERTY(LazyUnloading);
    MORVA_PROPERTY(UseCameraDepth);
    // Overloaded methods are given with their full signatures, since the bare name would not say
    // which one is meant. A new overload needs an entry of its own.
    MORVA_OVERLOAD(Play, (void(int32_t, bool, bool, System::Action*)));
    MORVA_OVERLOAD(Play, (void(CharacterTheaterController::IntList*, bool, bool, System::Action*)));
    MORVA_OVERLOAD(DisplayEffectCharacterTheater, (void(int32_t, int32_t)));
    MORVA_OVERLOAD(DisplayEffectCharacterTheater,
                   (void(CharacterTheaterController::IntList*, int32_t, System::Action*)));
    MORVA_METHOD(RegisterEffectHook);
    MORVA_METHOD(RegisterTextParamHook);
    MORVA_METHOD(NamedFormattedWindowText);
    MORVA_METHOD(AddBaseDepth);
    MORVA_METHOD(SetAllPanelActive);
    MORVA_METHOD(Close);
    MORVA_METHOD(GetRequiredRawImagePaths);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(End, managed::MethodAttr::Private);
    MORVA_METHOD(Skip, managed::MethodAttr::Private);
    MORVA_METHOD(RunEffect, managed::MethodAttr::Private);
}
