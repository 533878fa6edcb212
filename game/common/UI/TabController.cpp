/*
 * Builds a tab bar from numbered children, keeps one tab selected and reports changes and clicks
 * to a target object. Awake collects buttons and containers, Start adds the button controllers and
 * locks, and from then on one index addresses the same tab in all four lists. A click turns the
 * button's name back into that index and goes through SwitchTab, which repaints the unlocked tabs
 * before it sends the change message. The section panel at the end is independent of the tabs and
 * shares just the text splitting helper.
 */
#include "game/common/UI/TabController.h"

#include <string_view>
#include <vector>

#include "game/common/ButtonController.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Common::UI {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;

System::String* Numbered(const char* prefix, int32_t i) {
    return System::String::New(std::string(prefix) + std::to_string(i));
}

GameObject* ChildObject(Transform* parent, const char* name) {
    Transform* t = parent->Find(System::String::New(name));
    return t != nullptr ? t->get_gameObject() : nullptr;
}

// Empty pieces are kept: "a--b" gives "a", "" and "b", and a text without the separator gives
// itself as the one piece. The pieces are views into the text, so they must not outlive it.
std::vector<std::u16string_view> SplitAt(System::String* text, char16_t separator) {
    std::vector<std::u16string_view> pieces;
    std::u16string_view rest = text->View();
    for (size_t at; (at = rest.find(separator)) != std::u16string_view::npos; rest.remove_prefix(at + 1))
        pieces.push_back(rest.substr(0, at));
    pieces.push_back(rest);
    return pieces;
}
}  // namespace

// Numbers must run from 0 without a gap, because the first missing button ends the search: with
// TabBtn_0, TabBtn_1 and TabBtn_3 the bar has two tabs. A button without its container throws,
// which keeps both lists equally long.
void TabController::Awake() {
    currentTabIndex = -1;
    tabBtns = managed::New<System::Collections::Generic::List<UISprite*>>();
    tabBtnLocks = managed::New<System::Collections::Generic::List<bool>>();
    btnCtrls = managed::New<System::Collections::Generic::List<ButtonController*>>();
    containers = managed::New<System::Collections::Generic::List<GameObject*>>();
    Transform* self = get_transform();
    GameObject* container = ChildObject(self, "TabBtnContainer");
    tabBtnContainer = container != nullptr ? container : get_gameObject();
    Transform* buttons = tabBtnContainer->get_transform();
    for (int32_t i = 0;; ++i) {
        Transform* button = buttons->Find(Numbered("TabBtn_", i));
        if (button == nullptr) break;
        Transform* content = self->Find(Numbered("Container_", i));
        if (content == nullptr)
            managed::ThrowNew<System::InvalidOperationException>("The tab %d has no content container.", i);
        tabBtns->Add(button->GetComponent<UISprite>());
        containers->Add(content->get_gameObject());
    }
}

void TabController::Start() {
    for (int32_t i = 0; i < tabBtns->get_Count(); ++i) {
        btnCtrls->Add(tabBtns->get_Item(i)->GetComponent<ButtonController>());
        // The entry must exist before SetTabBtnLock is called, as CheckIndex also tests the index
        // against the length of the lock list.
        tabBtnLocks->Add(false);
        SetTabBtnLock(i, false);
    }
    // The current index is still -1 here, so the first selection sends no change message. At least
    // one tab is needed, or CheckIndex throws.
    SwitchTab(0, false);
}

int32_t TabController::get_TabCount() const { return tabBtns != nullptr ? tabBtns->get_Count() : 0; }

// Testing the lock list as well means that a tab cannot be switched or locked before Start has
// reached it, even though Awake has already found its button.
void TabController::CheckIndex(int32_t tabIndex) const {
    if (tabIndex < 0 || tabIndex >= get_TabCount() || tabIndex >= tabBtnLocks->get_Count())
        managed::ThrowArgumentOutOfRange("tabIndex");
}

void TabController::SwitchTab(int32_t tabIndex, bool isForceChange) {
    CheckIndex(tabIndex);
    if (tabBtnLocks->get_Item(tabIndex)) return;
    // Locked tabs keep their sprite and container as they are.
    for (int32_t i = 0; i < tabBtns->get_Count(); ++i) {
        if (tabBtnLocks->get_Item(i)) continue;
        const bool selected = i == tabIndex;
        tabBtns->get_Item(i)->set_spriteName(System::String::New(selected ? TabOn : TabOff));
        containers->get_Item(i)->SetActive(selected);
    }
    // Sent while currentTabIndex still holds the old tab. Going from 1 to 2, the receiver gets 2
    // and sees container 2 active, but GetCurrentTabIndex still returns 1.
    if (currentTabIndex >= 0) OnChangeTab(tabIndex, isForceChange);
    currentTabIndex = tabIndex;
}

void TabController::OnChangeTab(int32_t tabIndex, bool isForceChange) {
    if (tabIndex == currentTabIndex && !isForceChange) return;
    if (target && !System::String::IsNullOrEmpty(changeTabAction))
        target->SendMessage(changeTabAction, managed::Box(tabIndex));
}

// Takes the piece after the first underscore: "TabBtn_3" and "TabBtn_3_x" both give 3. The range
// is not tested here but by SwitchTab.
int32_t TabController::GetTabIndexFromTarget(GameObject* target) {
    const std::vector<std::u16string_view> pieces = SplitAt(target->get_name(), u'_');
    if (pieces.size() < 2) managed::ThrowNew<System::FormatException>("A tab button's name has no number.");
    return managed::corlib::ParseInt32(System::String::NewUtf16(pieces[1]));
}

// The click message follows any change message and is also sent when the tab is locked or already
// current, so the target can react to a refused click. An index out of range throws in SwitchTab
// and sends nothing.
void TabController::OnClickTab(GameObject* targetTab) {
    const int32_t index = GetTabIndexFromTarget(targetTab);
    SwitchTab(index, false);
    if (target && !System::String::IsNullOrEmpty(clickTabAction))
        target->SendMessage(clickTabAction, managed::Box(index));
}

// Ignores a bad index instead of throwing. It needs no lock entry, so it works as soon as Awake
// has run; before that the tab count is 0 and the call does nothing.
void TabController::SetTabBtnText(int32_t tabIndex, System::String* text) {
    if (tabIndex < 0 || tabIndex >= get_TabCount()) return;
    Transform* name = tabBtns->get_Item(tabIndex)->get_transform()->Find(MORVA_LITERAL("Name"));
    if (name != nullptr) name->GetComponent<UILabel>()->set_text(text);
}

// Changes the lock marks and the button colour but not the selection: locking the current tab
// leaves it current, and an unlocked tab gets its sprite and container refreshed by the next
// SwitchTab that succeeds.
void TabController::SetTabBtnLock(int32_t tabIndex, bool isLock) {
    CheckIndex(tabIndex);
    Transform* button = tabBtns->get_Item(tabIndex)->get_transform();
    GameObject* lock = ChildObject(button, "Lock");
    GameObject* mask = ChildObject(button, "DisabledMask");
    if (tabIndex < btnCtrls->get_Count() && btnCtrls->get_Item(tabIndex) != nullptr)
        btnCtrls->get_Item(tabIndex)->SetColor(!isLock);
    tabBtnLocks->set_Item(tabIndex, isLock);
    if (lock != nullptr) lock->SetActive(isLock);
    if (mask != nullptr) mask->SetActive(isLock);
}

// "1-3-12" shows area 3 and stage 12; the first piece is dropped. "1--12" still has three pieces
// and clears the area text.
void SectionPanel::SetLabel(System::String* areaStage) {
    const std::vector<std::u16string_view> pieces = SplitAt(areaStage, u'-');
    if (pieces.size() != 3) return;
    areaValue->set_text(System::String::NewUtf16(pieces[1]));
    stageValue->set_text(System::String::NewUtf16(pieces[2]));
}

void SectionPanel::SetDifficulty(Difficulty value) {
    // Indexed by the enum's value, so the order must follow Difficulty. The range test comes first
    // because a cast can put any number into the enum.
    static constexpr const char* kNames[] = {"mode_normal", "mode_hard", "mode_veryhard"};
    const auto i = static_cast<int32_t>(value);
    if (i < 0 || i > 2) managed::ThrowArgumentOutOfRange("difficulty");
    difficulty->set_spriteName(System::String::New(kNames[i]));
}

// Switches the badge's whole object, so the sprite name set last is still there when it is shown
// again.
void SectionPanel::VisibleDiffculty(bool visible) { difficulty->get_gameObject()->SetActive(visible); }

MORVA_BIND(TabController) {
    MORVA_FIELD(target);
    MORVA_FIELD(changeTabAction);
    MORVA_FIELD(clickTabAction);
    MORVA_FIELD(tabBtnContainer, managed::FieldAttr::Family);
    MORVA_FIELD(tabBtns, managed::FieldAttr::Family);
    MORVA_FIELD(tabBtnLocks, managed::FieldAttr::Family);
    MORVA_FIELD(btnCtrls, managed::FieldAttr::Family);
    MORVA_FIELD(containers, managed::FieldAttr::Family);
    MORVA_FIELD(currentTabIndex, managed::FieldAttr::Family);
    MORVA_METHOD(SwitchTab, managed::MethodAttr::Public | managed::MethodAttr::Virtual)
        .Params("tabIndex, isForceChange");
    MORVA_METHOD(Start, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(Awake);
    MORVA_METHOD(GetCurrentTabIndex);
    MORVA_GETTER(TabCount);
    MORVA_METHOD(SetTabBtnText).Params("tabIndex, text");
    MORVA_METHOD(SetTabBtnLock).Params("tabIndex, isLock");
    MORVA_METHOD(OnClickTab).Params("targetTab");
    MORVA_METHOD(OnChangeTab, managed::MethodAttr::Private);
    MORVA_METHOD(GetTabIndexFromTarget, managed::MethodAttr::Private);
}

MORVA_BIND(SectionPanel) {
    MORVA_FIELD(difficulty);
    MORVA_FIELD(areaValue);
    MORVA_FIELD(stageValue);
    MORVA_METHOD(SetLabel).Params("areaStage");
    MORVA_METHOD(SetDifficulty).Params("difficulty");
    MORVA_METHOD(VisibleDiffculty).Params("visible");
}

}  // namespace Vantor::Common::UI
