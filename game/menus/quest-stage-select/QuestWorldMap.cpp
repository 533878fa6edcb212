/*
 * Builds the world map on which the player picks a main-quest section, and enters the picked one.
 * The scene turns its start parameters into one item per section, and the command passes those
 * items to bindable lists whose handlers in the view build the cards. The view keeps a list of
 * outstanding load steps and reports the end of loading when it runs empty, which completes the
 * scene's task. Cards share one MemoryView, which remembers the card it shows so that late
 * pictures and foreign close requests are ignored. The current section, area and stage live in
 * CurrentMainQuest, which is written just before the change to the stage select.
 */
#include "game/menus/quest-stage-select/QuestWorldMap.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/common/CommonPopup.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MMainQuestSection.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/quest-stage-select/QuestStageSelectView.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UICenterOnChild.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::QuestStageSelect::QuestWorldMap {
namespace {
using Model::CurrentMainQuest;
using Model::Orvels::MMainQuestSection;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

namespace Widgets = ::Vantor::Common::Widgets;
// The scene object that blocks input during an unlock; a scene without it simply unlocks unblocked.
void BlockInput(bool on) {
    // Only the collider is switched and the object itself is left as it is, so the later call that
    // lifts the block looks it up by the same name.
    GameObject* blocker = GameObject::Find(MORVA_LITERAL("UntargetableObject"));
    if (!managed::IsAlive(blocker)) return;
    if (auto* collider = blocker->GetComponent<MorvaEngine::Collider>()) collider->set_enabled(on);
}
void DestroyMapChildren(Transform* parent) { Vantor::Common::DestroyChildren(parent); }
// Returns null when the grid, the prefab or the copy is missing, so callers check the result. The
// scale is set after the parent, because changing the parent can alter it. The position is not set
// here: callers run the grid's Reposition once all copies are in.
GameObject* AddCopy(UIGrid* grid, GameObject* prefab) {
    if (!managed::IsAlive(grid) || !managed::IsAlive(prefab)) return nullptr;
    auto* copy = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(prefab));
    if (copy == nullptr) return nullptr;
    copy->get_transform()->set_parent(grid->get_transform());
    copy->get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    return copy;
}
// The result says whether the map has an entry for the level, and value says whether that entry is
// open; callers need both. With a null map value is not written, so callers start it at false.
bool Has(PlayableMap* map, Level level, bool& value) { return map != nullptr && map->TryGetValue(level, &value); }
}  // namespace

// --- Models ---

void QuestWorldMapItemModel::Initialize(MMainQuestSection* section, Level level, PlayableMap* playable,
                                        RateMap* progress) {
    Id = section->get_Id();
    IsComingSoon = section->get_ComingSoon() == 1;
    KeyVisualImagePath = section->get_KeyVisualPath();
    // A missing map becomes an empty one, so a section without data counts as closed and the card
    // can read both maps without a null check.
    PlayableDifficulty = playable != nullptr ? playable : managed::New<PlayableMap>();
    ProgressPercents = progress != nullptr ? progress : managed::New<RateMap>();
    // Playable means that the entry for this one level exists and is true. With Normal true and
    // Hard false, the item is playable at Normal and not at Hard; Nightmare has no entry and is
    // not playable either.
    bool open = false;
    IsPlayable = Has(PlayableDifficulty.Get(), level, open) && open;
}

// The bindable wrappers exist from the start, so the view can bind to them before the command
// fills them. The type starts as Main, which is why the view has to handle being asked for Main
// when nothing changes.
QuestWorldMapViewModel::QuestWorldMapViewModel()
    : MainSections(managed::New<Items>()),
      SubSections(managed::New<Items>()),
      MainCurrentSection(managed::New<Item>()),
      SubCurrentSection(managed::New<Item>()),
      MapType(managed::New<Type>(WorldMapType::Main)) {}

// --- Command ---

QuestWorldMapCommand::QuestWorldMapCommand(QuestWorldMapViewModel* vm, QuestWorldMapModel* m)
    : logger(Pinwale::Logger::Get<QuestWorldMapCommand>()), viewModel(vm), model(m) {}

// The cards are built by the view's handler on this list, so the view has to bind before it calls
// this.
void QuestWorldMapCommand::GenerateSectionList() {
    if (model->MainSections.Get() != nullptr) viewModel->MainSections->Edit(model->MainSections.Get());
}
void QuestWorldMapCommand::GenerateSubSectionList() {
    if (model->SubSections.Get() != nullptr) viewModel->SubSections->Edit(model->SubSections.Get());
}
void QuestWorldMapCommand::UpdateMainCurrentSection() { ItemSelection(model->MainCurrentSection.Get(), 0); }
void QuestWorldMapCommand::UpdateSubCurrentSection() { ItemSelection(model->SubCurrentSection.Get(), 1); }
// Type 0 writes the main selection and any other value the sub one. A null item leaves the earlier
// selection in place, as happens when the scene was given no current quest.
void QuestWorldMapCommand::ItemSelection(QuestWorldMapItemModel* item, int32_t type) {
    if (item == nullptr) return;
    (type == 0 ? viewModel->MainCurrentSection : viewModel->SubCurrentSection)->set_Value(item);
}

// Resumes the section where the player last stood at the current difficulty. A stored 3-2-5 for
// section 3 gives area 2 and stage 5; a text that cannot be parsed gives area 1 and stage 1. Only
// area and stage are taken from the text, and the section is the one passed in.
void QuestWorldMapCommand::PrepareWorldMap(int32_t sectionId) {
    const int32_t difficulty = CurrentMainQuest::get_CurrentDifficulty();
    const QuestPosition last =
        QuestPosition::Parse(Common::PlayerPrefsManager::GetQuestLastPosition(sectionId, difficulty), sectionId);
    // The position is written before the scene change is requested, so the next scene starts with
    // the new section and not the old one.
    CurrentMainQuest::set_CurrentSection(sectionId);
    CurrentMainQuest::set_CurrentArea(last.area);
    CurrentMainQuest::set_CurrentStage(last.stage);
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    parameter->Set<String*>("quest_type", MORVA_LITERAL("Main"));
    SceneManager::get_Instance()->StoreParameter(Scenes::QuestStageSelect, parameter);
    SceneManager::get_Instance()->NextScene(Scenes::QuestStageSelect, nullptr, nullptr, true);
}

// --- MemoryView ---

void MemoryView::Load(QuestWorldMapItemView* card, const char* flag) {
    // The card is noted before the request goes out, because the answer is compared with it. The
    // flag is kept as a bare pointer until the picture arrives, so callers must pass a string
    // literal or something else that lives as long. For section 3 the path is
    // WorldMap/Memories/memories_3.
    mainItemView = card;
    MemoryView* self = this;
    const std::string path = "WorldMap/Memories/memories_" + std::to_string(card->Model->Id);
    Common::RawImageLoader::LoadAsync(
        String::New(path), managed::NewDelegate<Common::RawImageLoader::Callback>(
                               [self, card, flag](String*, MorvaEngine::Texture2D* texture) {
                                   // A picture for a card no longer wanted is dropped.
                                   if (!managed::IsAlive(self) || self->mainItemView.Get() != card) return;
                                   // The picture is put on the shared material, so whatever else
                                   // draws with that material shows it too.
                                   if (self->renderer)
                                       if (MorvaEngine::Material* material = self->renderer->get_sharedMaterial())
                                           material->set_mainTexture(texture);
                                   // The animator flag is raised only after the texture is set, so
                                   // the opening animation does not start on the previous card's
                                   // picture.
                                   if (self->animator) self->animator->SetBool(String::New(flag), true);
                               }));
}

void MemoryView::OpenMemory(QuestWorldMapItemView* card) {
    if (!managed::IsAlive(card) || card->Model.Get() == nullptr) return;
    // Sections that cannot be entered show no memory. The request is dropped before Load, so the
    // card shown before stays the noted one.
    if (!card->Model->IsPlayable || card->Model->IsComingSoon) return;
    Load(card, "Open");
}

// Unlike OpenMemory this does not look at IsPlayable or IsComingSoon; it serves the unlock of a
// card and raises a different animator flag.
void MemoryView::UnLockMemory(QuestWorldMapItemView* card) {
    if (!managed::IsAlive(card) || card->Model.Get() == nullptr) return;
    Load(card, "UnLock");
}

void MemoryView::CloseMemory(QuestWorldMapItemView* card) {
    // Only the card being shown may close the memory. Every card calls this through Deselect
    // during its set-up, and without the check building a new card would close the memory of
    // another.
    if (mainItemView.Get() != card) return;
    // Forgetting the card also cancels a picture still on its way, because the load callback no
    // longer finds its card here. Both flags are lowered since either one may have opened the
    // memory.
    mainItemView = nullptr;
    if (animator) {
        animator->SetBool(MORVA_LITERAL("UnLock"), false);
        animator->SetBool(MORVA_LITERAL("Open"), false);
    }
}

void MemoryView::SelectMemory() {
    if (animator) animator->SetTrigger(MORVA_LITERAL("Select"));
}

// --- Progress badge ---

String* QuestWorldMapProgressView::RateText(bool open, int32_t percent) {
    // Values above 100 are shown as 100%, in the colour given by the tag. From 1 to 99 the number
    // is shown even for a closed difficulty. Only zero and below depend on open: 0 reads "0%" when
    // open and "-" when closed.
    if (percent >= 100) return MORVA_LITERAL("[ffff00]100%");
    if (percent >= 1) return String::New(std::to_string(percent) + "%");
    return open ? String::New(std::to_string(percent) + "%") : MORVA_LITERAL("-");
}

// Any level other than Hard and Nightmare takes the normal sprites. Nightmare is called veryhard
// in the sprite names, so the level's own name cannot be used to build them.
void QuestWorldMapProgressView::SetProgress(Level level, bool open, int32_t percent) {
    const char* bg = level == Level::Hard        ? "worldmap_progress_hard"
                     : level == Level::Nightmare ? "worldmap_progress_veryhard"
                                                 : "worldmap_progress_normal";
    const char* text = level == Level::Hard ? "text_hard" : level == Level::Nightmare ? "text_veryhard" : "text_normal";
    if (bgSprite) bgSprite->set_spriteName(String::New(bg));
    if (difficultySprite) difficultySprite->set_spriteName(String::New(text));
    if (clearRateLabel) clearRateLabel->set_text(RateText(open, percent));
    // A closed difficulty stays visible under a half-transparent mask.
    Widgets::Alpha(maskSprite.Get(), open ? 0.0f : 0.5f);
}

// --- Card ---

void QuestWorldMapItemView::Initialize(QuestWorldMapItemModel* model, MemoryView* memory, System::Action* end,
                                       Clicked* onClicked, bool newlyOpened) {
    // The references are stored first because Deselect, GenerateProgressGrid and the picture's
    // callback below read them from the card.
    Model = model;
    memoryView = memory;
    initializeEnd = end;
    clicked = onClicked;
    const bool playable = model->IsPlayable;
    // A newly opened card starts out looking locked although it is playable, so that UnLock has a
    // lock to take away. A closed card gets the same lock and mask and keeps them; an ordinary
    // playable card has the lock hidden here and the mask cleared further down.
    Widgets::Show(lockObj.Get(), newlyOpened || !playable);
    if (!playable || newlyOpened) Widgets::Alpha(lockMaskSprite.Get(), 0.8f);
    if (newlyOpened) {
        untargetableObject = GameObject::Find(MORVA_LITERAL("UntargetableObject"));
        // Input stays blocked from here until the card's unlock has run:
        // NewDifficultyOpenNotification lifts the block after its popup is opened. Leaving out
        // either end of this pair would leave the map without input.
        BlockInput(true);
        QuestWorldMapItemView* self = this;
        // The popup concerns the section before the opened one: opening section 4 announces a new
        // difficulty for section 3. This relies on section ids being consecutive.
        const int32_t previous = model->Id - 1;
        // Besides holding the popup, this delegate tells UnLock which way to go: if it is set, the
        // coroutine releases the input, otherwise UnLock does so itself. That is why it is cleared
        // for ordinary cards.
        hardOpenPopup = managed::NewDelegate<System::Action>([self, previous] {
            if (managed::IsAlive(self)) self->StartCoroutine(self->NewDifficultyOpenNotification(previous));
        });
        if (unLockEffect) unLockEffect->SetTrigger(MORVA_LITERAL("Play"));
        Common::SoundManager::get_Instance()->PlaySe(Common::SeEvent::SelectWorldMap, nullptr);
    } else {
        hardOpenPopup = nullptr;
    }
    if (playable && !newlyOpened) Widgets::Alpha(lockMaskSprite.Get(), 0.0f);
    if (sectionNameLabel) {
        MMainQuestSection* section = MMainQuestSection::LoadFromPK(model->Id);
        // A section without a record or a name gets an empty label, so the prefab's own text does
        // not remain.
        sectionNameLabel->set_text(section != nullptr && section->get_Name() != nullptr
                                       ? I18n::GetMessage(section->get_Name(), nullptr)
                                       : String::Empty());
    }
    isComingSoon = model->IsComingSoon;
    Widgets::Show(comingSoonObj.Get(), isComingSoon);
    Widgets::Alpha(comingSoonMaskSprite.Get(), isComingSoon ? 0.8f : 0.0f);
    // A section that is announced but not yet out counts as not selectable even when its
    // difficulty is open.
    isSelectDisable = isComingSoon || !playable;
    bool hard = false;
    // The clear mark follows the Hard entry of the section's map, whatever difficulty the map is
    // shown at and whatever the percentages say.
    Widgets::Alpha(clearSprite.Get(), Has(model->PlayableDifficulty.Get(), Level::Hard, hard) && hard ? 1.0f : 0.0f);
    // Cards start unselected; the view calls Select after this method where needed. The order
    // matters, because a later Deselect would undo the highlight.
    Deselect();
    GenerateProgressGrid();
    QuestWorldMapItemView* self = this;
    Common::RawImageLoader::LoadAsync(
        model->KeyVisualImagePath.Get() != nullptr ? model->KeyVisualImagePath.Get() : String::Empty(),
        managed::NewDelegate<Common::RawImageLoader::Callback>([self](String*, MorvaEngine::Texture2D* texture) {
            if (!managed::IsAlive(self)) return;
            if (self->symbolTexture) self->symbolTexture->set_mainTexture(texture);
            // The end is reported once the picture request has answered, so the view keeps its
            // loading state until each card has had its answer. The callback may run before
            // LoadAsync returns, so nothing that the card needs should be set after that call.
            if (self->initializeEnd.Get() != nullptr) self->initializeEnd->Invoke();
        }));
}

void QuestWorldMapItemView::GenerateProgressGrid() {
    if (!progressGrid) return;
    DestroyMapChildren(progressGrid->get_transform());
    PlayableMap* playable = Model->PlayableDifficulty.Get();
    // The levels are listed by hand to fix the order of the badges. A level without an entry gets
    // no badge, while one that is present but closed gets a masked one. With Normal open at 40
    // percent and Hard closed at 0, there are two badges, "40%" and a masked "-".
    for (Level level : {Level::Normal, Level::Hard, Level::Nightmare}) {
        bool open = false;
        if (!Has(playable, level, open)) continue;
        int32_t percent = 0;
        if (Model->ProgressPercents.Get() != nullptr) Model->ProgressPercents->TryGetValue(level, &percent);
        GameObject* badge = AddCopy(progressGrid.Get(), progressPrefab.Get());
        // A failed copy means that the grid or the prefab is unusable, and the next level would
        // fail in the same way, so the loop stops.
        if (badge == nullptr) break;
        if (auto* view = badge->GetComponent<QuestWorldMapProgressView>()) view->SetProgress(level, open, percent);
    }
    progressGrid->Reposition();
}

void QuestWorldMapItemView::OnClicked() {
    // The card passes its own model object, and the view later finds the card again by comparing
    // that pointer, not the id.
    if (clicked.Get() != nullptr) clicked->Invoke(Model.Get());
}

void QuestWorldMapItemView::Select() {
    Widgets::Alpha(selectSprite.Get(), 1.0f);
    // The lock object decides here, not IsPlayable. A newly opened card is highlighted but its
    // memory stays shut while the lock is shown; UnLock opens it later. Initialize has to run
    // first, since it sets the lock.
    if (memoryView && !(lockObj && lockObj->get_activeSelf())) memoryView->OpenMemory(this);
}

void QuestWorldMapItemView::Deselect() {
    Widgets::Alpha(selectSprite.Get(), 0.0f);
    // This can be called on any card, because CloseMemory ignores a card whose memory is not the
    // one shown.
    if (memoryView) memoryView->CloseMemory(this);
}

// Shows the memory with its unlock animation and takes the lock off. The input block is then
// lifted at once, or after the popup when the card was set up as newly opened.
void QuestWorldMapItemView::UnLock() {
    if (memoryView) memoryView->UnLockMemory(this);
    Widgets::Show(lockObj.Get(), false);
    Widgets::Alpha(lockMaskSprite.Get(), 0.0f);
    if (hardOpenPopup.Get() != nullptr) {
        hardOpenPopup->Invoke();
    } else {
        BlockInput(false);
    }
}

managed::Enumerator QuestWorldMapItemView::NewDifficultyOpenNotification(int32_t prevSectionId) {
    // The wait leaves time between the unlock and the popup. The player cannot tap another card
    // meanwhile, since the block set in Initialize is still on.
    co_yield managed::New<MorvaEngine::WaitForSeconds>(1.5f);
    auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
    // The id is passed as text under the key sectionId, which the message has to use as its
    // placeholder.
    values->set_Item(MORVA_LITERAL("sectionId"), String::New(std::to_string(prevSectionId)));
    auto* close = managed::New<Common::PopupButton>(
        I18n::GetMessage("ui_close"),
        managed::NewDelegate<System::Action>([] { Common::CommonPopup::get_Instance()->Close(); }),
        Common::ButtonSoundType::None);
    Common::CommonPopup::get_Instance()->Open(I18n::GetMessage("ui_new_difficulty_open_title"),
                                              I18n::GetMessage("ui_new_difficulty_open_description", values), close,
                                              false);
    // The block is lifted only after Open has been called, so no tap reaches the map between the
    // unlock and the popup.
    BlockInput(false);
}

// --- View ---

void QuestWorldMapView::Loaded(const char* step) {
    // The list works as a counter made of names. Each card adds the same name once, and Remove
    // takes out a single equal entry, so two cards need two calls. The end callback runs on a call
    // that leaves the list empty. Before Initialize has set the list nothing happens.
    StringList* steps = loadingList.Get();
    if (steps == nullptr) return;
    steps->Remove(String::New(step));
    if (steps->get_Count() == 0 && initializeEndCallback.Get() != nullptr) initializeEndCallback->Invoke();
}

void QuestWorldMapView::Initialize(QuestWorldMapViewModel* vm, QuestWorldMapCommand* cmd, WorldMapType type,
                                   System::Action* end) {
    viewModel = vm;
    command = cmd;
    initializeEndCallback = end;
    mainSectionItemViewTempList = managed::New<CardList>();
    subSectionItemViewTempList = managed::New<CardList>();
    // The distance between the anchors gives the width that fits the screen. With anchors at -480
    // and 480 it is 960, and the scroll bars become 930 wide. Without both anchors distanceX keeps
    // its earlier value.
    if (leftAnchorXPosition && rightAnchorXPosition)
        distanceX = rightAnchorXPosition->get_localPosition().x - leftAnchorXPosition->get_localPosition().x;
    for (UIPanel* panel : {mainSectionPanel.Get(), subSectionPanel.Get()}) {
        if (!managed::IsAlive(panel)) continue;
        const MorvaEngine::Vector4 clip = panel->get_baseClipRegion();
        // The clip area is centred and given the new width, while its height is kept. For the main
        // panel this is provisional: BuildMainCards narrows it to one cell.
        panel->set_baseClipRegion(MorvaEngine::Vector4{0.0f, 0.0f, distanceX, clip.w});
    }
    for (UISprite* bar : {mainSectionScrollBarSprite.Get(), subSectionScrollBarSprite.Get()})
        if (managed::IsAlive(bar)) bar->set_width(int32_t(std::floor(distanceX - 30.0f)));
    // The three steps are entered before anything is bound or displayed. Each remains until its
    // own part has finished, so a card whose picture arrives immediately cannot empty the list too
    // early.
    auto* steps = managed::New<StringList>();
    for (const char* step : {"DisplayWorldMap", "UpdateMainSections", "UpdateSubSections"})
        steps->Add(String::New(step));
    loadingList = steps;
    QuestWorldMapView* self = this;
    vm->MapType->Bind(managed::NewDelegate<QuestWorldMapViewModel::Type::Handler>(
        [self](System::Object*, QuestWorldMapViewModel::Type::Args* e) {
            if (managed::IsAlive(self)) self->Display(e->get_NewValue());
        }));
    using ListHandler = QuestWorldMapViewModel::Items::Handler;
    vm->MainSections->Bind(
        managed::NewDelegate<ListHandler>([self](System::Object*, QuestWorldMapViewModel::Items::Args*) {
            if (managed::IsAlive(self)) self->BuildMainCards();
        }));
    vm->SubSections->Bind(
        managed::NewDelegate<ListHandler>([self](System::Object*, QuestWorldMapViewModel::Items::Args*) {
            if (managed::IsAlive(self)) self->BuildSubCards();
        }));
    if (mainSectionListScrollView)
        mainSectionListScrollView->onDragStarted = managed::NewDelegate<UIScrollViewOnDragNotification>([self] {
            // A drag gives up the selection at its start. The centring callback relies on this:
            // with the card still selected, SlideSelfPosition would enter the section instead of
            // selecting the card.
            if (managed::IsAlive(self)) self->UpdateUnSelectMainItemView();
        });
    // The lists are filled only now that the handlers are bound, and before Display, which looks
    // at the number of sub sections.
    cmd->GenerateSectionList();
    cmd->GenerateSubSectionList();
    // When the type is already the wanted one there is no change for the binding to report, so
    // Display is called directly. Otherwise the handler calls it. Either way the DisplayWorldMap
    // step gets removed.
    if (vm->MapType->get_Value() == type)
        Display(type);
    else
        vm->MapType->set_Value(type);
}

void QuestWorldMapView::BuildMainCards() {
    // Old cards go first, in the grid and in the list alike, since SlideSelfPosition searches the
    // list and must not meet cards of an earlier build.
    if (mainSectionListGrid) DestroyMapChildren(mainSectionListGrid->get_transform());
    mainSectionItemViewTempList->Clear();
    command->UpdateMainCurrentSection();
    QuestWorldMapView* self = this;
    if (centerOnChildMain)
        centerOnChildMain->onFinished = managed::NewDelegate<SpringPanelOnFinished>([self] {
            if (!managed::IsAlive(self) || !self->centerOnChildMain) return;
            GameObject* centred = self->centerOnChildMain->get_centeredObject();
            auto* card = managed::IsAlive(centred) ? centred->GetComponent<QuestWorldMapItemView>() : nullptr;
            // Runs when the strip has come to rest on a card after a drag. As the drag cleared the
            // selection, SlideSelfPosition slides to this card and selects it.
            if (card != nullptr) self->SlideSelfPosition(card->Model.Get());
        });
    selectedMainItemView = nullptr;
    QuestWorldMapViewModel::Items* items = viewModel->MainSections.Get();
    for (int32_t m = 0; m < items->get_Count(); ++m) {
        QuestWorldMapItemModel* item = items->get_Item(m);
        GameObject* go = AddCopy(mainSectionListGrid.Get(), worldMapItemViewPrefab.Get());
        auto* card = go != nullptr ? go->GetComponent<QuestWorldMapItemView>() : nullptr;
        if (card == nullptr) continue;
        mainSectionItemViewTempList->Add(card);
        // The counter entry is added before the card is initialised, because its picture may
        // answer during that call and would then have no entry to remove.
        loadingList->Add(MORVA_LITERAL("MainViewInitialCounter"));
        auto* end = managed::NewDelegate<System::Action>([self] {
            if (managed::IsAlive(self)) self->Loaded("MainViewInitialCounter");
        });
        auto* tapped =
            managed::NewDelegate<QuestWorldMapItemView::Clicked>([self, card](QuestWorldMapItemModel* model) {
                if (!managed::IsAlive(self)) return;
                // The card is made the selected one before SlideSelfPosition is called. That
                // method then finds its model already selected and goes straight on to enter the
                // section, so one tap on an open card is enough.
                self->UpdateSelectedMainItemView(card);
                self->SlideSelfPosition(model);
            });
        // The new card is found by its place in the list and the selected one by its id, so both
        // agree only if ids run from 1 in list order. A value of 4 marks the fourth card, m = 3.
        // The first card is excluded, and 0 marks none.
        card->Initialize(item, memoryView.Get(), end, tapped, NewOpenSectionId == m + 1 && m > 0);
        // A newly opened section takes precedence over the current one, so the map starts at the
        // card with the unlock effect.
        const bool selected =
            NewOpenSectionId > 0 ? NewOpenSectionId == item->Id : item->Id == CurrentMainQuest::get_CurrentSection();
        if (selected) {
            card->Select();
            selectedMainItemView = card;
        }
    }
    // The grid has to place the cards before the selected card's position is read below, and the
    // scroll view is reset before the strip is moved, so that the reset does not undo the move.
    if (mainSectionListGrid) mainSectionListGrid->Reposition();
    if (mainSectionListScrollView) mainSectionListScrollView->ResetPosition();
    if (mainSectionPanel && mainSectionListGrid) {
        const MorvaEngine::Vector4 clip = mainSectionPanel->get_baseClipRegion();
        // The clip is one cell wide, so a single card's width lies at its centre.
        mainSectionPanel->set_baseClipRegion(MorvaEngine::Vector4{0.0f, 0.0f, mainSectionListGrid->cellWidth, clip.w});
        if (selectedMainItemView) {
            // The strip starts at the selected card.
            const Vector3 at = selectedMainItemView->get_transform()->get_localPosition();
            // The clip offset and the panel move in opposite directions and cancel out. For a card
            // at x = 640 the offset becomes 640 and the panel goes to -640, which puts the card in
            // the middle of the view with the clip area still around it.
            mainSectionPanel->set_clipOffset(MorvaEngine::Vector2{at.x, at.y});
            Transform* t = mainSectionPanel->get_transform();
            Vector3 p = t->get_localPosition();
            p.x = -at.x;
            t->set_localPosition(p);
        }
    }
    // This step is removed last, when all the cards have entered their counters, so the list
    // cannot run empty halfway through the loop.
    Loaded("UpdateMainSections");
}

// Works like BuildMainCards without the centring and the starting position. The cards have an
// empty tap handler and are set up as not newly opened, so they neither enter a section nor block
// the input.
void QuestWorldMapView::BuildSubCards() {
    if (subSectionListGrid) DestroyMapChildren(subSectionListGrid->get_transform());
    subSectionItemViewTempList->Clear();
    command->UpdateSubCurrentSection();
    selectedSubItemView = nullptr;
    QuestWorldMapView* self = this;
    QuestWorldMapViewModel::Items* items = viewModel->SubSections.Get();
    for (int32_t m = 0; m < items->get_Count(); ++m) {
        QuestWorldMapItemModel* item = items->get_Item(m);
        GameObject* go = AddCopy(subSectionListGrid.Get(), worldMapItemViewPrefab.Get());
        auto* card = go != nullptr ? go->GetComponent<QuestWorldMapItemView>() : nullptr;
        if (card == nullptr) continue;
        subSectionItemViewTempList->Add(card);
        loadingList->Add(MORVA_LITERAL("SubViewInitialCounter"));
        card->Initialize(item, memoryView.Get(), managed::NewDelegate<System::Action>([self] {
                             if (managed::IsAlive(self)) self->Loaded("SubViewInitialCounter");
                         }),
                         managed::NewDelegate<QuestWorldMapItemView::Clicked>([](QuestWorldMapItemModel*) {}), false);
        if (item == viewModel->SubCurrentSection->get_Value()) {
            card->Select();
            selectedSubItemView = card;
        }
    }
    if (subSectionListGrid) subSectionListGrid->Reposition();
    if (subSectionListScrollView) subSectionListScrollView->ResetPosition();
    Loaded("UpdateSubSections");
}

void QuestWorldMapView::Display(WorldMapType type) {
    // Without sub sections there is nothing to switch to, so the main list is shown whatever type
    // was asked for and the button is hidden.
    if (viewModel->SubSections->get_Count() > 0) {
        Widgets::Show(mainSectionListObject.Get(), type == WorldMapType::Main);
        Widgets::Show(subSectionListObject.Get(), type == WorldMapType::Sub);
        Widgets::Show(typeChangeButton.Get(), true);
        // The button names the other list.
        if (typeChangeButtonLabel)
            typeChangeButtonLabel->set_text(
                I18n::GetMessage(type == WorldMapType::Main ? "ui_world_map_sub_story" : "ui_world_map_main_story"));
    } else {
        Widgets::Show(mainSectionListObject.Get(), true);
        Widgets::Show(subSectionListObject.Get(), false);
        Widgets::Show(typeChangeButton.Get(), false);
    }
    Loaded("DisplayWorldMap");
}

void QuestWorldMapView::ChangeStoryButtonClicked() {
    // Only the bound value is changed; the handler bound in Initialize then calls Display.
    viewModel->MapType->set_Value(viewModel->MapType->get_Value() == WorldMapType::Main ? WorldMapType::Sub
                                                                                        : WorldMapType::Main);
}

void QuestWorldMapView::CloseWorldMap() { SceneManager::get_Instance()->BackScene(); }

void QuestWorldMapView::UpdateSelectedMainItemView(QuestWorldMapItemView* card) {
    // The previous card is remembered but not deselected, unlike in the sub version. When a slide
    // leads here, SlideSelfPosition has already deselected it before the movement began.
    oldMainItemView = selectedMainItemView.Get();
    selectedMainItemView = card;
    if (managed::IsAlive(card)) card->Select();
}

void QuestWorldMapView::UpdateSelectedSubItemView(QuestWorldMapItemView* card) {
    oldSubItemView = selectedSubItemView.Get();
    if (oldSubItemView) oldSubItemView->Deselect();
    selectedSubItemView = card;
    if (managed::IsAlive(card)) card->Select();
}

void QuestWorldMapView::UpdateUnSelectMainItemView() {
    oldMainItemView = selectedMainItemView.Get();
    selectedMainItemView = nullptr;
    if (oldMainItemView) oldMainItemView->Deselect();
}

void QuestWorldMapView::SlideSelfPosition(QuestWorldMapItemModel* model) {
    if (model == nullptr) return;
    // The method has two uses. For the card already selected it enters the section, or does
    // nothing if that is closed or coming soon. For any other card it only slides there and
    // selects it.
    if (selectedMainItemView && selectedMainItemView->Model.Get() == model) {
        if (!model->IsPlayable || model->IsComingSoon) return;
        if (memoryView) memoryView->SelectMemory();
        // Choosing the section the player came from just goes back, which leaves the current area
        // and stage untouched. Any other section is prepared first and replaces them.
        if (model->Id != CurrentMainQuest::get_CurrentSection())
            QuestWorldMapCommand::PrepareWorldMap(model->Id);
        else
            SceneManager::get_Instance()->BackScene();
        return;
    }
    if (selectedMainItemView) selectedMainItemView->Deselect();
    QuestWorldMapItemView* target = nullptr;
    // The card is found by its model object. If none matches, the method returns with the old card
    // already deselected.
    for (int32_t i = 0; i < mainSectionItemViewTempList->get_Count(); ++i)
        if (mainSectionItemViewTempList->get_Item(i)->Model.Get() == model)
            target = mainSectionItemViewTempList->get_Item(i);
    if (target == nullptr || !mainSectionPanel) return;
    const Vector3 at = target->get_transform()->get_localPosition();
    Vector3 to = mainSectionPanel->get_transform()->get_localPosition();
    // Moving the panel by the negative of the card's x brings the card to the centre: a card at
    // 640 needs the panel at -640. The other coordinates are kept.
    to.x = -at.x;
    SpringPanel* spring = SpringPanel::Begin(mainSectionPanel->get_gameObject(), to, target->springStrength);
    QuestWorldMapView* self = this;
    spring->onFinished = managed::NewDelegate<SpringPanelOnFinished>([self, target] {
        // The selection waits for the end of the slide, so the memory opens when the card is in
        // place. The cards may have been rebuilt by then, hence the check on the target as well as
        // on the view.
        if (managed::IsAlive(self) && managed::IsAlive(target)) self->UpdateSelectedMainItemView(target);
    });
}

// --- Scene ---

void QuestWorldMapScene::RegisteringTaskPhase() {
    QuestWorldMapScene* self = this;
    // The registered task does not end when Initialize returns. It ends in InitializeEndCallback,
    // once the view has no load steps left.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void QuestWorldMapScene::Initialize() {
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::QuestWorldMapPopup);
    // Each parameter has a fallback. Without the dictionaries all sections show as closed, without
    // the quest state there are no sub sections, and a new section id of 0 means that nothing is
    // announced.
    const Level main = parameter->Get<Level>("main_difficulty", Level::Normal);
    const Level sub = parameter->Get<Level>("sub_quest_difficulty", Level::Normal);
    auto* playable = parameter->Get<PlayableSections*>("main_playable_difficulty_dict", nullptr);
    auto* rates = parameter->Get<RateSections*>("main_playable_difficulty_progress_dict", nullptr);
    auto* state = parameter->Get<Model::AllQuestStateResponse*>("quest_state", nullptr);
    auto* current = parameter->Get<Model::Orvels::MMainQuest*>("current_quest", nullptr);
    const int32_t newSection = parameter->Get<int32_t>("new_section_id", 0);

    // Builds the item for one section at the given level. A section missing from the dictionaries
    // leaves the pointers null, which the item's Initialize replaces with empty maps.
    const auto card = [&](MMainQuestSection* section, Level level) {
        auto* item = managed::New<QuestWorldMapItemModel>();
        PlayableMap* open = nullptr;
        RateMap* rate = nullptr;
        if (playable != nullptr) playable->TryGetValue(section->get_Id(), &open);
        if (rates != nullptr) rates->TryGetValue(section->get_Id(), &rate);
        item->Initialize(section, level, open, rate);
        return item;
    };
    auto* built = managed::New<QuestWorldMapModel>();
    built->MainCurrentSectionDifficulty = main;
    if (current != nullptr)
        if (MMainQuestSection* section = MMainQuestSection::LoadFromPK(current->get_MMainQuestSectionId()))
            built->MainCurrentSection = card(section, main);
    auto* mains = managed::New<QuestWorldMapModel::ItemList>();
    auto* subs = managed::New<QuestWorldMapModel::ItemList>();
    // Sub cards come from the same section records as the main ones but are judged at the sub
    // difficulty. Without a sub-quest state the list stays empty, and Display then hides the
    // switch button.
    const bool hasSub = state != nullptr && state->subQuestStateResponse != nullptr;
    managed::ForEach<MMainQuestSection*>(MMainQuestSection::LoadAll(String::Empty())->GetEnumerator(),
                                         [&](MMainQuestSection* section) {
                                             mains->Add(card(section, main));
                                             if (hasSub) subs->Add(card(section, sub));
                                             // Returning true keeps the iteration going through
                                             // all sections.
                                             return true;
                                         });
    built->MainSections = mains;
    built->SubCurrentSectionDifficulty = sub;
    built->SubSections = subs;
    model = built;
    viewModel = managed::New<QuestWorldMapViewModel>();
    command = managed::New<QuestWorldMapCommand>(viewModel.Get(), model.Get());
    // This must be set before the view is initialised, because the cards are built during that
    // call and read it to choose the unlock effect and the starting card.
    view->NewOpenSectionId = newSection;
    QuestWorldMapScene* self = this;
    view->Initialize(viewModel.Get(), command.Get(), WorldMapType::Main, managed::NewDelegate<System::Action>([self] {
                         if (managed::IsAlive(self)) self->InitializeEndCallback();
                     }));
    if (newSection > 0) {
        // Announced once.
        parameter->Remove(MORVA_LITERAL("new_section_id"));
        scenes->StoreParameter(Scenes::QuestWorldMapPopup, parameter);
    }
}

void QuestWorldMapScene::InitializeEndCallback() { CompleteTask(); }

// The binding blocks below name members one by one, so a renamed field or method has to be renamed
// here too.
MORVA_BIND(QuestWorldMapItemModel) {
    MORVA_FIELD(Id);
    MORVA_FIELD(IsPlayable);
    MORVA_FIELD(IsComingSoon);
    MORVA_FIELD(PlayableDifficulty);
    MORVA_FIELD(KeyVisualImagePath);
    MORVA_FIELD(ProgressPercents);
    MORVA_METHOD(Initialize).Params("section, level, playable, progress");
}

MORVA_BIND(QuestWorldMapModel) {
    MORVA_FIELD(MainSections);
    MORVA_FIELD(MainCurrentSection);
    MORVA_FIELD(MainCurrentSectionDifficulty);
    MORVA_FIELD(SubSections);
    MORVA_FIELD(SubCurrentSection);
    MORVA_FIELD(SubCurrentSectionDifficulty);
}

MORVA_BIND(QuestWorldMapViewModel) {
    MORVA_FIELD(MainSections);
    MORVA_FIELD(SubSections);
    MORVA_FIELD(MainCurrentSection);
    MORVA_FIELD(SubCurrentSection);
    MORVA_FIELD(MapType);
}

MORVA_BIND(QuestWorldMapCommand) {
    MORVA_FIELD(logger);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_METHOD(GenerateSectionList);
    MORVA_METHOD(GenerateSubSectionList);
    MORVA_METHOD(UpdateMainCurrentSection);
    MORVA_METHOD(UpdateSubCurrentSection);
    MORVA_METHOD(ItemSelection).Params("item, type");
    MORVA_METHOD(PrepareWorldMap).Params("sectionId");
    MORVA_METHOD(PrepareSubWorldMap);
    MORVA_METHOD(GotoEventQuestPrepare);
}

MORVA_BIND(MemoryView) {
    MORVA_FIELD(animator);
    MORVA_FIELD(renderer);
    MORVA_FIELD(mainItemView);
    MORVA_METHOD(OpenMemory).Params("card");
    MORVA_METHOD(UnLockMemory).Params("card");
    MORVA_METHOD(CloseMemory).Params("card");
    MORVA_METHOD(SelectMemory);
}

MORVA_BIND(QuestWorldMapProgressView) {
    MORVA_FIELD(difficultySprite);
    MORVA_FIELD(bgSprite);
    MORVA_FIELD(maskSprite);
    MORVA_FIELD(clearRateLabel);
}

MORVA_BIND(QuestWorldMapItemView) {
    MORVA_FIELD(symbolTexture);
    MORVA_FIELD(sectionNameLabel);
    MORVA_FIELD(lockObj);
    MORVA_FIELD(comingSoonObj);
    MORVA_FIELD(clearSprite);
    MORVA_FIELD(selectSprite);
    MORVA_FIELD(lockMaskSprite);
    MORVA_FIELD(comingSoonMaskSprite);
    MORVA_FIELD(progressGrid);
    MORVA_FIELD(progressPrefab);
    MORVA_FIELD(unLockEffect);
    MORVA_FIELD(springStrength);
    MORVA_FIELD(initializeEnd);
    MORVA_FIELD(clicked);
    MORVA_FIELD(moveCenterCallback);
    MORVA_FIELD(hardOpenPopup);
    MORVA_FIELD(isComingSoon);
    MORVA_FIELD(isSelectDisable);
    MORVA_FIELD(parentScrollView);
    MORVA_FIELD(parentGrid);
    MORVA_FIELD(memoryView);
    MORVA_FIELD(untargetableObject);
    MORVA_FIELD(Model);
    MORVA_METHOD(OnClicked);
    MORVA_METHOD(UnLock);
    MORVA_METHOD(NewDifficultyOpenNotification).Params("prevSectionId");
}

MORVA_BIND(QuestWorldMapView) {
    MORVA_FIELD(mainSectionListObject);
    MORVA_FIELD(subSectionListObject);
    MORVA_FIELD(mainSectionListScrollView);
    MORVA_FIELD(subSectionListScrollView);
    MORVA_FIELD(mainSectionListGrid);
    MORVA_FIELD(subSectionListGrid);
    MORVA_FIELD(typeChangeButton);
    MORVA_FIELD(typeChangeButtonLabel);
    MORVA_FIELD(worldMapItemViewPrefab);
    MORVA_FIELD(mainSectionPanel);
    MORVA_FIELD(subSectionPanel);
    MORVA_FIELD(mainSectionScrollBarSprite);
    MORVA_FIELD(subSectionScrollBarSprite);
    MORVA_FIELD(leftAnchorXPosition);
    MORVA_FIELD(rightAnchorXPosition);
    MORVA_FIELD(centerOnChildMain);
    MORVA_FIELD(centerOnChildSub);
    MORVA_FIELD(memoryView);
    MORVA_FIELD(mainSectionItemViewTempList);
    MORVA_FIELD(subSectionItemViewTempList);
    MORVA_FIELD(selectedMainItemView);
    MORVA_FIELD(selectedSubItemView);
    MORVA_FIELD(oldMainItemView);
    MORVA_FIELD(oldSubItemView);
    MORVA_FIELD(distanceX);
    MORVA_FIELD(loadingList);
    MORVA_FIELD(initializeEndCallback);
    MORVA_FIELD(NewOpenSectionId);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_METHOD(Initialize).Params("viewModel, command, type, initializeEnd");
    MORVA_METHOD(ChangeStoryButtonClicked);
    MORVA_METHOD(CloseWorldMap);
    MORVA_METHOD(NewSectionOpenDirection);
}

MORVA_BIND(QuestWorldMapScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(model);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(InitializeEndCallback);
}

}  // namespace Vantor::Menus::QuestStageSelect::QuestWorldMap
