/*
 * Runs the present-box screen from set-up to paging. The scene makes one view model per tab, binds
 * the tab's container to its list and page, and then requests the list. From then on a changed
 * list or page redraws its container, and a changed tab name switches the tab bar; page and tab
 * clicks go to the shared command, not to the containers. All containers share the page labels and
 * tab buttons reached through the UIManager singleton, so its Awake and the tab controller's Awake
 * must have run before the scene's Initialize.
 */
#include "game/menus/present-box/PresentBoxScreen.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/common/CommonPopup.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/Scenes.h"
#include "game/common/WidgetUtils.h"
#include "game/menus/present-box/PresentBoxCommand.h"
#include "game/menus/present-box/PresentCell.h"
#include "game/model/PresentModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIEventTrigger.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::PresentBox {
namespace {
using System::String;
using Vantor::Common::Scenes;

String* ScreenDecimal(int32_t value) { return String::New(std::to_string(value)); }

namespace Widgets = ::Vantor::Common::Widgets;
// Switches the part's whole game object, not just the component. A part that is unset or already
// destroyed is passed over, so callers need no test of their own.
template <class C>
void ShowPart(C* part, bool on) {
    if (managed::IsAlive(part)) part->get_gameObject()->SetActive(on);
}
}  // namespace

// --- UIManager ---

managed::StaticRoot<UIManager> UIManager::Instance{managed::StaticImage::Game};

void UIManager::Awake() { Instance = this; }

void UIManager::OnDestroy() {
    // Cleared only while it still points at this object: if another UIManager has woken up in the
    // meantime, its registration stays.
    if (Instance.Get() == this) Instance = nullptr;
}

// --- ContainerController ---

void ContainerController::Initialize(TabViewModel* tab, PresentBoxCommand* presentCommand) {
    tabVM = tab;
    command = presentCommand;
    // Read from the model once; after this, OnPageTransition keeps the copy in step with the bound
    // value.
    currentPage = tab->get_CurrentPage()->get_Value();
    uiManager = UIManager::get_Instance();
    // A list that is already there is kept, so initializing again does not lose cells made
    // earlier.
    if (cells.Get() == nullptr) cells = managed::New<CellList>();
}

void ContainerController::Visible(bool on) {
    // Activation comes before the page info: ShowPageNumbers returns early for a container that is
    // not active in the hierarchy, so the other order would leave the last tab's numbers on
    // screen.
    get_gameObject()->SetActive(on);
    if (on) UpdatePageInfo();
}

void ContainerController::OnEditted(System::Object*, ListArgs* e) {
    // OnEditted and OnRemoved are both bound to the same list event, and each picks out its own
    // kind with a test like this one.
    if (e->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
    // The page's cells are kept for the new list's page; whatever else sits on the grid goes.
    ParkCells();
    // This destroys whatever is still a child of the grid, so the parking has to come first;
    // otherwise the cells list would keep pointing at destroyed objects.
    RemoveALL();
    // The cells name and picture their contents from the master rows: read for the whole tab at once, and the
    // presents' ids with them, which receiving a page checks.
    Model::Present::LoadMasters(tabVM->get_Presents()->AsList());
    tabVM->RememberIds();
    // Only the record of the page before is cleared. currentPage stays, so the new list opens on
    // the page the tab was on.
    prevPage = 0;
    UpdatePageInfo();
    UpdateCell();
}

void ContainerController::OnRemoved(System::Object*, ListArgs* e) {
    if (e->get_Kind() != Pinwale::ListChangedEventKind::Remove) return;
    // The page shows the list as it now stands: the presents after the removed ones move up into their rows.
    const int32_t n = PresentCount();
    // This tab's own page: a tab cleared while another is on screen must not move that one's page.
    if (n <= (currentPage - 1) * MaxEachGridPage && currentPage >= 2) StepPage(-1);
    UpdatePageInfo();
    UpdateCell();
}

// Without a tab the count is 0, which the rest of the class treats as one empty page.
int32_t ContainerController::PresentCount() { return tabVM.Get() != nullptr ? tabVM->get_Presents()->get_Count() : 0; }

void ContainerController::ParkCells() {
    if (cells.Get() == nullptr) return;
    for (int32_t i = 0; i < cells->get_Count(); ++i) cells->get_Item(i)->Park();
}

void ContainerController::StepPage(int32_t by) {
    // Goes through the bound value and leaves currentPage alone: the change comes back through
    // OnPageTransition, which updates the copy and redraws.
    tabVM->get_CurrentPage()->set_Value(tabVM->get_CurrentPage()->get_Value() + by);
}

void ContainerController::OnPageTransition(System::Object*, PageArgs* e) {
    const int32_t oldPage = e->get_OldValue();
    const int32_t newPage = e->get_NewValue();
    if (newPage == oldPage) return;
    // With 120 presents there are 3 pages. A step from 3 to 4 sets the value back to 3, and the
    // nested call (old 4, new 3) does the redraw. The return keeps the outer call from then
    // storing page 4.
    if (newPage > oldPage && newPage > CalcPageSize()) {
        StepPage(-1);  // the nested change lands below
        return;
    }
    // The same at the other end: a step from 1 to 0 is set back to 1. The nested call counts as a
    // step forward, but page 1 passes the test above because CalcPageSize is at least 1.
    if (newPage < oldPage && newPage <= 0) {
        StepPage(1);
        return;
    }
    currentPage = newPage;
    prevPage = oldPage;
    UpdatePageInfo();
    UpdateCell();
    get_gameObject()->SetActive(false);
    get_gameObject()->SetActive(true);
}

// Brings the cells, the tab's badge, the grid and the scroll view in line with the list and
// currentPage. It notes on the way whether rows moved or changed their outline, so that the layout
// and the scroll reset run only when needed.
void ContainerController::UpdateCell() {
    const int32_t n = PresentCount();
    const int32_t first = std::max(0, (currentPage - 1) * MaxEachGridPage);
    // With 120 presents, page 3 gives first = 100 and shown = min(150, 120) - 100 = 20. The outer
    // max keeps shown at 0 when the list has shrunk below the page's first row.
    const int32_t shown = std::max(0, std::min(currentPage * MaxEachGridPage, n) - first);
    // Cells exist for the rows of a page only: made the first time a page needs that many, then handed the
    // presents of whichever page is on screen.
    String* path = nullptr;
    while (cells->get_Count() < shown) {
        if (path == nullptr) path = String::New(PresentPrefabPath);
        MorvaEngine::GameObject* made = Vantor::Common::SpawnScenePrefab(path, nullptr, Pellings::LifeTimeEnum{0});
        // Leaving the loop avoids trying the same load without end. There may then be fewer cells
        // than shown, which is why the loop below runs over the cells that exist.
        if (made == nullptr) break;  // the load has reported it
        CellController* cell = made->GetComponent<CellController>();
        cell->command = command.Get();
        // A new cell stays hidden until the loop below has given it its present and put it on the
        // grid.
        made->SetActive(false);
        cells->Add(cell);
    }
    auto* presents = tabVM.Get() != nullptr ? tabVM->get_Presents() : nullptr;
    MorvaEngine::Transform* onto = grid->get_transform();
    // The rows rebuilt together share their texts' look-ups.
    CellTextPass texts;
    bool moved = false;     // a row joined the grid or left it
    bool reshaped = false;  // a row's outline changed with its present
    for (int32_t i = 0; i < cells->get_Count(); ++i) {
        CellController* cell = cells->get_Item(i);
        if (i >= shown) {
            // Only a cell that leaves the grid counts as a move; one that was parked earlier must
            // not cause a new layout on each update.
            if (cell->get_transform()->get_parent() == onto) moved = true;
            cell->Park();
            continue;
        }
        // presents is null only when there is no tab; the count is then 0, shown is 0 and this
        // line is not reached.
        if (cell->Rebind(presents->get_Item(first + i))) reshaped = true;
        // The rows on the grid are always the first cells in order, so a row joining goes after them.
        MorvaEngine::Transform* row = cell->get_transform();
        if (row->get_parent() != onto) {
            row->set_parent(onto);
            // Set after joining the grid, since the local scale is relative to the parent: the row
            // then takes the grid's own scale.
            row->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
            moved = true;
        }
        if (!cell->get_gameObject()->get_activeSelf()) {
            cell->get_gameObject()->SetActive(true);
            moved = true;
        }
    }
    // The tab's number follows the first "_" of the container's name.
    const std::string name = get_gameObject()->get_name()->ToUTF8();
    const size_t mark = name.find('_');
    if (mark != std::string::npos && uiManager && uiManager->TabListController) {
        // A name ending in "_2" gives index 2, the third button. A name without "_" leaves the
        // badges alone, and an index outside the tab list yields no button.
        const int32_t index = std::atoi(name.c_str() + mark + 1);
        if (PresentBoxTabBtn* button = uiManager->TabListController->GetTabBtnWithIndex(index)) {
            // The first call picks the badge icon, the second writes the total. 7 presents give
            // min(50, 7) = 7 and the short icon; 120 on page 1 give 50, the wide icon, with the
            // text "120". The order matters because SetBadgeLabel reads which icon is active.
            button->SetBadge(std::min(currentPage * MaxEachGridPage, n));
            button->SetBadgeLabel(n);
        }
    }
    // The grid places its rows by their order alone: laid out again when the rows on it changed.
    if (moved || laidOutRows != shown || onto->get_childCount() != shown) {
        grid->Reposition();
        laidOutRows = shown;
    }
    // The view returns to its start, unless it is there already over rows that neither moved nor changed
    // their outline (the same bounds would put it where it is).
    if (moved || reshaped || !ViewWhereLastReset()) {
        scrollView->ResetPosition();
        KeepViewPlace();
    }
}

// Collects 3 + 2 + 4 + 2 = 11 floats that together describe where the view stands. When there is
// no active view with a live panel it returns false and leaves the array untouched.
bool ContainerController::ReadViewPlace(float (&place)[11]) {
    if (!scrollView || !LiroTools::GetActive(scrollView.Get())) return false;
    UIPanel* panel = scrollView->get_panel();
    if (!managed::IsAlive(panel)) return false;
    const MorvaEngine::Vector3 at = scrollView->get_transform()->get_localPosition();
    const MorvaEngine::Vector2 offset = panel->get_clipOffset();
    const MorvaEngine::Vector4 clip = panel->get_baseClipRegion();
    const MorvaEngine::Vector2 soft = panel->get_clipSoftness();
    const float now[] = {at.x, at.y, at.z, offset.x, offset.y, clip.x, clip.y, clip.z, clip.w, soft.x, soft.y};
    std::copy(std::begin(now), std::end(now), std::begin(place));
    return true;
}

bool ContainerController::ViewWhereLastReset() {
    float now[11];
    // The comparison is exact, so any scrolling or change of the clip since the last reset makes
    // it false, and the next update resets the view. Until a place has been kept, nothing matches.
    return viewPlace.kept && ReadViewPlace(now) &&
           std::equal(std::begin(now), std::end(now), std::begin(viewPlace.place));
}

// An inactive view was not reset: the next update resets it.
void ContainerController::KeepViewPlace() { viewPlace.kept = ReadViewPlace(viewPlace.place); }

void ContainerController::UpdatePageInfo() {
    const int32_t pages = CalcPageSize();
    const int32_t n = PresentCount();
    // No presents and 50 presents both make one page, so the count decides whether the empty-state
    // picture shows. The arrows are left as they are, since the pager around them is hidden.
    if (pages < 2) {
        if (n == 0) {
            Widgets::Show(NoneItem.Get(), true);
            ContainerController* self = this;
            auto* loaded = managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                [self](String*, MorvaEngine::Texture2D* picture) {
                    // The picture arrives later, and the container may have been destroyed by
                    // then; the two textures are tested separately for the same reason.
                    if (!managed::IsAlive(self)) return;
                    if (self->texture) self->texture->set_mainTexture(picture);
                    if (self->shadowTexture) self->shadowTexture->set_mainTexture(picture);
                });
            Vantor::Common::RawImageLoader::LoadAsync(String::New(NoneItemCharacterpath), loaded);
            // One rocking at a time: a picture already rocking is left to it.
            if (texture && TweenKit::Tween::Count(texture->get_gameObject()) == 0)
                RotateNoImage(texture->get_gameObject());
        } else {
            Widgets::Show(NoneItem.Get(), false);
        }
        Widgets::Show(pager.Get(), false);
        ShowPageNumbers(pages);
        return;
    }
    Widgets::Show(NoneItem.Get(), false);
    Widgets::Show(pager.Get(), true);
    // With 3 pages, page 1 shows the right arrow only, page 2 both and page 3 the left arrow only.
    if (currentPage == pages) {
        Widgets::Show(LeftArrowBtn.Get(), true);
        Widgets::Show(RightArrowBtn.Get(), false);
    } else {
        Widgets::Show(RightArrowBtn.Get(), true);
        Widgets::Show(LeftArrowBtn.Get(), currentPage != 1);
    }
    ShowPageNumbers(pages);
}

// The page numbers are the screen's, one pair for all tabs: the tab on screen writes them, and they show with its
// pager (a tab of one page showed the last tab's or its own earlier "1 / 2"; a tab cleared or filled off screen
// wrote its numbers over those of the tab on screen).
void ContainerController::ShowPageNumbers(int32_t pages) {
    if (!uiManager || !get_gameObject()->get_activeInHierarchy()) return;
    const bool shown = pages >= 2;
    ShowPart(uiManager->CurrentPageLabel.Get(), shown);
    ShowPart(uiManager->PageSizeLabel.Get(), shown);
    if (!shown) return;
    if (uiManager->CurrentPageLabel) uiManager->CurrentPageLabel->set_text(ScreenDecimal(currentPage));
    if (uiManager->PageSizeLabel) uiManager->PageSizeLabel->set_text(ScreenDecimal(pages));
}

void ContainerController::UpdateUI() {
    UpdatePageInfo();
    UpdateCell();
}

// Reads the presents back from the grid's children, in grid order, so the result covers the page
// on screen and not the whole tab. Children without a CellController are skipped.
ContainerController::PresentList* ContainerController::GetPresentsOnGrid() {
    auto* presents = managed::New<PresentList>();
    MorvaEngine::Transform* children = grid->get_transform();
    for (int32_t i = 0; i < children->get_childCount(); ++i)
        if (CellController* cell = children->GetChild(i)->GetComponent<CellController>())
            presents->Add(cell->get_Present());
    return presents;
}

void ContainerController::RemoveALL() { Vantor::Common::DestroyChildren(grid.Get()); }

// Unlike ParkCells this destroys the cells. The list is cleared with them, so that the next
// UpdateCell makes new ones.
void ContainerController::RemoveCellAll() {
    if (cells.Get() == nullptr) return;
    for (int32_t i = 0; i < cells->get_Count(); ++i) LiroTools::Destroy(cells->get_Item(i)->get_gameObject());
    cells->Clear();
}

bool ContainerController::CanTransitionNextPage(int32_t page) { return CalcPageSize() >= page; }
bool ContainerController::CanTransitionPrevPage(int32_t page) { return page > 0; }

int32_t ContainerController::CalcPageSize() {
    const int32_t n = PresentCount();
    // Dividing as double lets ceil round up: 51 presents give 1.02 and so 2 pages, where integer
    // division would give 1. 50 give 1 page, and an empty list is raised from 0 to 1.
    return std::max(static_cast<int32_t>(std::ceil(static_cast<double>(n) / MaxEachGridPage)), 1);
}

// No update callback is passed, so the tween from 0 to 100 serves as a half-second timer. On
// completion it calls the method named by next on this container's object, with obj as argument.
// Renaming RotateNoImage or RotateTo therefore means changing these strings too.
void ContainerController::RockAgain(MorvaEngine::GameObject* obj, const char* next) {
    TweenKit::Tween::ValueTo(obj, TweenKit::MakeHash("from", 0.0f, "to", 100.0f, "time", 0.5f, "oncomplete", next,
                                                     "oncompleteparams", obj, "oncompletetarget", get_gameObject()));
}

// One half of the rocking: tilts by -20 degrees and, half a second later, RotateTo turns back by
// 20 and hands over to this method again. The pair goes on until obj is destroyed, which either
// method notices before it turns anything.
void ContainerController::RotateNoImage(MorvaEngine::GameObject* obj) {
    if (!managed::IsAlive(obj)) return;
    obj->get_transform()->Rotate(0.0f, 0.0f, -20.0f);
    RockAgain(obj, "RotateTo");
}

void ContainerController::RotateTo(MorvaEngine::GameObject* obj) {
    if (!managed::IsAlive(obj)) return;
    obj->get_transform()->Rotate(0.0f, 0.0f, 20.0f);
    RockAgain(obj, "RotateNoImage");
}

// --- PresentBoxTabBtn ---

void PresentBoxTabBtn::Start() {
    // The toolkit's release event reaches OnRelease, which passes this button's object to
    // OnReleaseTab, the action the tab controller sets in its Awake. A button without a trigger
    // gets no subscription.
    if (UIEventTrigger* trigger = get_gameObject()->GetComponent<UIEventTrigger>())
        EventDelegate::Add(trigger->onRelease,
                           managed::NewDelegate<EventDelegateCallback>(this, &PresentBoxTabBtn::OnRelease));
    ShowPart(newIcon.Get(), false);
}

void PresentBoxTabBtn::OnRelease() {
    if (OnReleaseTab.Get() != nullptr) OnReleaseTab->Invoke(get_gameObject());
}

void PresentBoxTabBtn::Activate(bool on) {
    Sprite->set_spriteName(String::New(on ? activeTabSpriteName : inactiveTabSpriteName));
    // Button and page switch together: a tab drawn as active has its container shown, and showing
    // it refreshes the page info.
    Container->Visible(on);
}

void PresentBoxTabBtn::SetBadge(int32_t number) {
    // The ranges do not overlap, so at most one icon shows: 9 takes the short one, 10 the wide
    // one, and 0 hides both.
    ShowPart(newIcon.Get(), number >= 1 && number <= 9);
    ShowPart(newIconLong.Get(), number >= 10);
}

void PresentBoxTabBtn::SetBadgeLabel(int32_t number) {
    // Goes by the icons' own active flags, not by the number, so it has to be called after
    // SetBadge. It does not ask whether the parents are active, so a tab off screen is labelled
    // too.
    const bool badged = (newIcon && newIcon->get_gameObject()->get_activeSelf()) ||
                        (newIconLong && newIconLong->get_gameObject()->get_activeSelf());
    ShowPart(badgeText.Get(), badged);
    if (badged) badgeText->set_text(ScreenDecimal(number));
}

void PresentBoxTabBtn::ResetCharacterTexture() {
    if (noItemTexture) noItemTexture->get_transform()->set_localRotation(MorvaEngine::Quaternion::get_identity());
}

// --- PresentBoxTabController ---

managed::StaticRoot<PresentBoxTabController::KeyList> PresentBoxTabController::TabKeys{managed::StaticImage::Game};

PresentBoxTabController::KeyList* PresentBoxTabController::get_TabKeys() {
    if (TabKeys.Get() == nullptr) {
        // The order is part of the contract: Awake pairs these keys with the buttons by position,
        // and PresentBoxView sets the titles by the same positions.
        auto* keys = managed::New<KeyList>();
        keys->Add(MORVA_LITERAL("other"));
        keys->Add(MORVA_LITERAL("ap"));
        keys->Add(MORVA_LITERAL("friend_point"));
        TabKeys = keys;
    }
    return TabKeys.Get();
}

void PresentBoxTabController::Awake() {
    TabDict = managed::New<TabTable>();
    if (tabs.Get() == nullptr) tabs = managed::New<TabList>();
    KeyList* keys = get_TabKeys();
    PresentBoxTabController* self = this;
    // Stops at the shorter of the two lists. A button beyond the keys gets neither an entry in
    // TabDict nor a release action, so releasing it does nothing.
    for (int32_t i = 0; i < tabs->get_Count() && i < keys->get_Count(); ++i) {
        PresentBoxTabBtn* button = tabs->get_Item(i);
        TabDict->set_Item(keys->get_Item(i), button);
        button->OnReleaseTab = managed::NewDelegate<PresentBoxTabBtn::ReleaseAction>(
            [self](MorvaEngine::GameObject* tab) { self->OnReleaseTab(tab); });
    }
}

void PresentBoxTabController::Start() {
    // All tabs start switched off with their containers hidden; SwitchTab then turns on the one
    // that is named.
    for (int32_t i = 0; i < tabs->get_Count(); ++i) tabs->get_Item(i)->Activate(false);
}

void PresentBoxTabController::Initialize(ViewModels* tabViewModels, PresentBoxCommand* presentCommand) {
    command = presentCommand;
    for (auto& entry : *TabDict) {
        TabViewModel* model = nullptr;
        // A tab for which no view model was passed is skipped and its container stays without a
        // tab.
        if (tabViewModels->TryGetValue(entry.key, &model)) entry.value->Container->Initialize(model, presentCommand);
    }
}

void PresentBoxTabController::SwitchTab(System::Object*, NameArgs* changeEvent) {
    PresentBoxTabBtn* button = nullptr;
    // The old tab is switched off before the new one is switched on, so a change that names the
    // same tab twice still ends with it shown. On a first switch the old name may be null and this
    // half is skipped.
    if (changeEvent->get_OldValue() != nullptr && TabDict->TryGetValue(changeEvent->get_OldValue(), &button))
        button->Activate(false);
    if (changeEvent->get_NewValue() != nullptr && TabDict->TryGetValue(changeEvent->get_NewValue(), &button)) {
        button->Activate(true);
        button->ResetCharacterTexture();
    }
    // OnReceiveBulk looks up the container to read by this name.
    currentTabName = changeEvent->get_NewValue();
}

void PresentBoxTabController::SetTabBtnText(String* key, String* text) {
    PresentBoxTabBtn* button = nullptr;
    if (TabDict->TryGetValue(key, &button) && button->Title) button->Title->set_text(text);
}

void PresentBoxTabController::OnReceiveBulk() {
    PresentBoxTabBtn* button = nullptr;
    // The lookup fills button only when it succeeds, and the container is reached only in that
    // case. No current tab, or an unknown one, gives an empty list and so the "nothing to receive"
    // popup below.
    auto* presents = currentTabName.Get() != nullptr && TabDict->TryGetValue(currentTabName.Get(), &button)
                         ? button->Container->GetPresentsOnGrid()
                         : managed::New<ContainerController::PresentList>();
    if (presents->get_Count() > 0) {
        // The popup's parameter is set before the request goes out, so it is in place by the time
        // the request runs.
        Vantor::Common::SceneManager::get_Instance()
            ->GetParameter(Scenes::ReceiveConfirmPopup)
            ->Set("isReceiveAll", true);
        command->RequestReceive(presents);
        return;
    }
    auto* close = managed::New<Vantor::Common::PopupButton>(
        I18n::GetMessage("ui_close"),
        managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); }),
        Vantor::Common::ButtonSoundType::Default);
    Vantor::Common::CommonPopup::get_Instance()->Open(I18n::GetMessage("ui_present_not_receive_title"),
                                                      I18n::GetMessage("ui_present_not_receive_description"), close,
                                                      false);
}

void PresentBoxTabController::OnReleaseTab(MorvaEngine::GameObject* tabObject) {
    for (auto& entry : *TabDict) {
        // The released button is known only by its game object, so the table is searched for the
        // key that belongs to it. An object that is no tab is ignored.
        if (entry.value->get_gameObject() != tabObject) continue;
        command->TransitionTab(entry.key);
        return;
    }
}

PresentBoxTabBtn* PresentBoxTabController::GetTabBtnWithIndex(int32_t index) {
    if (tabs.Get() == nullptr || index < 0 || index >= tabs->get_Count()) return nullptr;
    return tabs->get_Item(index);
}

// --- PresentBoxView ---

void PresentBoxView::Initialize(PresentBoxCommand* presentCommand, PresentBoxViewModel* model, UIManager* manager) {
    command = presentCommand;
    viewModel = model;
    uiManager = manager;
    tabListController = manager->TabListController.Get();
    PresentBoxTabController::KeyList* keys = PresentBoxTabController::get_TabKeys();
    // Positions 0, 1 and 2 are "other", "ap" and "friend_point"; reordering the keys would put
    // these titles on the wrong tabs.
    tabListController->SetTabBtnText(keys->get_Item(0), I18n::GetMessage("common_present"));
    tabListController->SetTabBtnText(keys->get_Item(1), I18n::GetMessage("present_soulticket_tab"));
    tabListController->SetTabBtnText(keys->get_Item(2), I18n::GetMessage("common_friendpoint_full"));
    if (manager->Title) manager->Title->set_text(I18n::GetMessage("common_presentbox"));
    PresentBoxTabController* tabBar = tabListController.Get();
    // Tab switches arrive through this binding: a released tab only asks the command, and the bar
    // redraws when CurrentTabName changes.
    model->get_CurrentTabName()->Bind(managed::NewDelegate<Pinwale::BindableObject<String*>::Handler>(
        [tabBar](System::Object* sender, PresentBoxTabController::NameArgs* e) { tabBar->SwitchTab(sender, e); }));
}

void PresentBoxView::OnClickRightAllow() { command->NextPage(); }
void PresentBoxView::OnClickLeftAllow() { command->PrevPage(); }
void PresentBoxView::OnClickReceiveBulk() { tabListController->OnReceiveBulk(); }
void PresentBoxView::OnClickClose() { Vantor::Common::SceneManager::get_Instance()->BackScene(); }

// --- PresentBoxScene ---

void PresentBoxScene::RegisteringTaskPhase() {
    PresentBoxScene* self = this;
    // The set-up runs as a scene task and does not end when Initialize returns, but when
    // OnCompletedGetList calls CompleteTask.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void PresentBoxScene::Initialize() {
    uiManager = UIManager::get_Instance();
    tabListController = uiManager->TabListController.Get();
    auto* tabViewModels = managed::New<PresentBoxTabController::ViewModels>();
    // The table must already be filled by the tab controller's Awake: a tab missing from it would
    // get no view model and no bindings.
    for (auto& entry : *tabListController->TabDict) {
        auto* model = managed::New<TabViewModel>();
        ContainerController* container = entry.value->Container.Get();
        using ListHandler = Pinwale::BindableList<Model::Present*>::Handler;
        model->get_Presents()->Bind(managed::NewDelegate<ListHandler>(
            [container](System::Object* s, ContainerController::ListArgs* e) { container->OnEditted(s, e); }));
        model->get_Presents()->Bind(managed::NewDelegate<ListHandler>(
            [container](System::Object* s, ContainerController::ListArgs* e) { container->OnRemoved(s, e); }));
        model->get_CurrentPage()->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
            [container](System::Object* s, ContainerController::PageArgs* e) { container->OnPageTransition(s, e); }));
        tabViewModels->Add(entry.key, model);
    }
    viewModel = managed::New<PresentBoxViewModel>();
    command = managed::New<PresentBoxCommand>(viewModel.Get(), tabViewModels);
    // Gives the containers their tab, command and cell list. The handlers bound above rely on
    // these, so no list may be changed before this point.
    tabListController->Initialize(tabViewModels, command.Get());
    presentBoxView->Initialize(command.Get(), viewModel.Get(), uiManager.Get());
    PresentBoxScene* self = this;
    // A failed first list still marks the list as done: the set-up ends then too, so the screen can be left.
    viewModel->get_CompletedGetList()->Bind(managed::NewDelegate<Pinwale::BindableObject<bool>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<bool>* e) {
            if (e->get_NewValue()) self->OnCompletedGetList();
        }));
    // Requested last, once the models, handlers and view are connected, so that the arriving list
    // finds its containers ready.
    command->RequestGetList(managed::NewDelegate<System::Action>([self] { self->OnCompletedGetList(); }));
}

void PresentBoxScene::OnCompletedGetList() {
    // Both the bound CompletedGetList and the request's own callback can lead here; the flag lets
    // only the first of them finish the task.
    if (setUpCompleted) return;
    setUpCompleted = true;
    for (int32_t i = 0; containerList.Get() != nullptr && i < containerList->Length(); ++i) {
        MorvaEngine::GameObject* container = containerList->Get()[i];
        if (!managed::IsAlive(container)) continue;
        const bool wasActive = container->get_activeSelf();
        // Switched on for the moment of the reset because an inactive view would not take it, then
        // put back as it was. Views and containers are paired by index, and a container without a
        // view is only toggled.
        container->SetActive(true);
        if (scrollViewList.Get() != nullptr && i < scrollViewList->Length() &&
            managed::IsAlive(scrollViewList->Get()[i]))
            scrollViewList->Get()[i]->ResetPosition();
        container->SetActive(wasActive);
    }
    CompleteTask();
}

MORVA_BIND(UIManager) {
    MORVA_FIELD(Title);
    MORVA_FIELD(TabListController);
    MORVA_FIELD(CurrentPageLabel);
    MORVA_FIELD(PageSizeLabel);
    // Exposed through get_Instance alone; the static itself is written by Awake and OnDestroy.
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
}

MORVA_BIND(ContainerController) {
    MORVA_FIELD(grid);
    MORVA_FIELD(scrollView);
    MORVA_FIELD(pager);
    MORVA_FIELD(LeftArrowBtn);
    MORVA_FIELD(RightArrowBtn);
    MORVA_FIELD(NoneItem);
    MORVA_FIELD(texture);
    MORVA_FIELD(shadowTexture);
    MORVA_FIELD(cells);
    MORVA_FIELD(uiManager);
    MORVA_FIELD(tabVM);
    MORVA_FIELD(command);
    MORVA_FIELD(currentPage);
    MORVA_FIELD(prevPage);
    // The names given to Params are those of the managed signature and need not match the C++
    // parameter names.
    MORVA_METHOD(Initialize).Params("tabVM, command");
    MORVA_METHOD(Visible).Params("on");
    MORVA_METHOD(OnEditted).Params("sender, e");
    MORVA_METHOD(OnRemoved).Params("sender, e");
    MORVA_METHOD(OnPageTransition).Params("sender, e");
    MORVA_METHOD(UpdatePageInfo);
    MORVA_METHOD(UpdateCell);
    MORVA_METHOD(UpdateUI);
    MORVA_METHOD(GetPresentsOnGrid);
    MORVA_METHOD(RemoveALL);
    MORVA_METHOD(RemoveCellAll);
    MORVA_METHOD(CanTransitionNextPage).Params("page");
    MORVA_METHOD(CanTransitionPrevPage).Params("page");
    MORVA_METHOD(CalcPageSize);
    // This name and the next are the strings RockAgain passes to the tween as completion
    // callbacks, so the three places have to agree.
    MORVA_METHOD(RotateNoImage).Params("obj");
    MORVA_METHOD(RotateTo).Params("obj");
}

MORVA_BIND(PresentBoxTabBtn) {
    MORVA_FIELD(Container);
    MORVA_FIELD(Title);
    MORVA_FIELD(Sprite);
    MORVA_FIELD(OnReleaseTab);
    MORVA_FIELD(newIcon);
    MORVA_FIELD(newIconLong);
    MORVA_FIELD(badgeText);
    MORVA_FIELD(noItemTexture);
    MORVA_METHOD(Start);
    MORVA_METHOD(Activate).Params("on");
    MORVA_METHOD(SetBadge).Params("number");
    MORVA_METHOD(SetBadgeLabel).Params("number");
    MORVA_METHOD(ResetCharacterTexture);
    MORVA_METHOD(OnRelease);
}

MORVA_BIND(PresentBoxTabController) {
    MORVA_GETTER(TabKeys);
    MORVA_FIELD(tabs);
    MORVA_FIELD(Default);
    MORVA_FIELD(command);
    MORVA_FIELD(currentTabName);
    MORVA_FIELD(TabDict);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Initialize).Params("tabViewModels, command");
    MORVA_METHOD(SwitchTab).Params("sender, changeEvent");
    MORVA_METHOD(SetTabBtnText).Params("key, text");
    MORVA_METHOD(OnReceiveBulk);
    MORVA_METHOD(OnReleaseTab).Params("tabObject");
    MORVA_METHOD(GetTabBtnWithIndex).Params("index");
}

MORVA_BIND(PresentBoxView) {
    MORVA_FIELD(thum);
    MORVA_FIELD(uiManager);
    MORVA_FIELD(tabListController);
    MORVA_FIELD(command);
    MORVA_FIELD(viewModel);
    MORVA_METHOD(Initialize).Params("command, viewModel, uiManager");
    MORVA_METHOD(OnClickRightAllow);
    MORVA_METHOD(OnClickLeftAllow);
    MORVA_METHOD(OnClickReceiveBulk);
    MORVA_METHOD(OnClickClose);
}

MORVA_BIND(PresentBoxScene) {
    using namespace managed;
    // Used for the one method bound here that overrides a virtual of the base scene; the other two
    // go without extra flags.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(presentBoxView);
    MORVA_FIELD(scrollViewList);
    MORVA_FIELD(containerList);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(tabListController);
    MORVA_FIELD(uiManager);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnCompletedGetList);
}

}  // namespace Vantor::Menus::PresentBox
