#include "game/menus/friend/FriendView.h"

#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/common/ButtonController.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/StringUtils.h"
#include "game/common/UI/TabController.h"
#include "game/common/whitelist/WhitelistCharacterMatcher.h"
#include "game/menus/friend/FriendCommand.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::Friend {
namespace {
using System::String;

String* ViewText(const char* key) { return I18n::GetMessage(String::New(key), nullptr); }

void OneMessagePopup(const char* key) {
    Common::CommonPopup::get_Instance()->Open(String::Empty(), ViewText(key), Common::ButtonSoundType::Default);
}
}  // namespace

System::Collections::Generic::List<UIGrid*>* FriendView::GetGridList() {
    auto* grids = managed::New<System::Collections::Generic::List<UIGrid*>>();
    for (UIGrid* grid : {gridFriend.Get(), gridSNS.Get(), gridDemand.Get(), gridSearch.Get()}) grids->Add(grid);
    return grids;
}

System::Collections::Generic::List<UIScrollView*>* FriendView::GetScrollViewList() {
    auto* scrolls = managed::New<System::Collections::Generic::List<UIScrollView*>>();
    for (UIScrollView* scroll : {scrollFriend.Get(), scrollSNS.Get(), scrollDemand.Get(), scrollSearch.Get()})
        scrolls->Add(scroll);
    return scrolls;
}

void FriendView::OnChangeFriendCount(int32_t count) {
    if (!friendCount) return;
    int32_t maximum = 0;
    Common::TryMasterConstantInt("player.friend_max", maximum);
    friendCount->set_text(String::New(std::to_string(count) + "/" + std::to_string(maximum)));
}

void FriendView::OnChangeSort(String* text) {
    if (sortLabel) sortLabel->set_text(text);
}

void FriendView::OnChangeTab(int32_t index) {
    if (command) command->SetTabIndex(index);
}

void FriendView::OnClickSortButton() {
    if (command) command->Sort();
}

void FriendView::OnClickLinkSNS() {
    if (command) command->DoLinkSNS();
}

void FriendView::OnClickInvite() {
    if (command) command->DoInvite();
}

void FriendView::OnClickRemoveAllButton() {
    FriendCommand* target = command.Get();
    auto* cancel = managed::New<Common::PopupButton>(
        ViewText("ui_cancel"), managed::NewDelegate<System::Action>([] { Common::CommonPopup::get_Instance()->Close(); }),
        Common::ButtonSoundType::No);
    auto* ok = managed::New<Common::PopupButton>(ViewText("ui_ok"), managed::NewDelegate<System::Action>([target] {
                                                     if (target != nullptr) target->DoRemoveAllDemand();
                                                     Common::CommonPopup::get_Instance()->Close();
                                                 }),
                                                 Common::ButtonSoundType::Yes);
    Common::CommonPopup::get_Instance()->Open(ViewText("friend_confirm"), ViewText("friend_demand_all_cancel_message"),
                                              cancel, ok, false, false);
}

void FriendView::OnClickSimpleSearchButton() {
    if (command) command->DoSearch(SearchType::Simple, String::Empty(), nullptr);
}

String* FriendView::SearchText() {
    String* text = searchParam ? searchParam->get_value() : nullptr;
    return text != nullptr ? text : String::Empty();
}

void FriendView::OnClickSearchByNameButton() {
    String* text = SearchText();
    if (Utils::StringUtils::HasNgWord(text)) {
        OneMessagePopup("error_exception_forbidden-words");
        return;
    }
    if (String::IsNullOrEmpty(managed::StringOps::Trim(text))) {
        OneMessagePopup("friend_search_description");
        return;
    }
    if (command) command->DoSearch(SearchType::Name, text, nullptr);
}

String* FriendView::SearchIdFromInput(String* typed) {
    String* cleaned = Utils::StringUtils::TrimBlank(typed);
    int64_t id = 0;
    if (String::IsNullOrEmpty(cleaned) || !managed::corlib::TryParseInt64(cleaned->View(), id)) return nullptr;
    return cleaned;
}

void FriendView::OnClickSearchByIdButton() {
    String* id = SearchIdFromInput(SearchText());
    if (id == nullptr) {
        OneMessagePopup("friend_search_description");
        return;
    }
    if (command) command->DoSearch(SearchType::Id, id, nullptr);
}

void FriendView::OnInputChange() {
    if (!searchParam || !matcher) return;
    String* value = SearchText();
    String* filtered = matcher->Filter(value);
    if (!String::Equals(filtered, value)) searchParam->set_value(filtered);
}

void FriendView::DisplayDeleteButton() {
    if (!demandDeleteButton || !viewModel) return;
    const bool shown = viewModel->get_RecieveDemandList()->get_Count() >= RemoveAllDemandMinimum;
    demandDeleteButton->get_gameObject()->SetActive(shown);
    demandDeleteButton->set_Enable(shown);
}

void FriendView::UpdateDemandCount(int32_t count) {
    if (!isNewBadge) return;
    if (count < 1) {
        isNewBadge->get_gameObject()->SetActive(false);
        return;
    }
    isNewBadge->get_gameObject()->SetActive(true);
    MorvaEngine::Transform* badge = isNewBadge->get_transform();
    const MorvaEngine::Vector3 at = badge->get_localPosition();
    // Setting the rectangle moves the widget; the badge keeps its place.
    isNewBadge->SetRect(at.x, at.y, float(count < 10 ? BadgeInitWidth : BadgeLongWidth),
                        float(isNewBadge->get_height()));
    badge->set_localPosition(at);
    if (isNewDemandCount) isNewDemandCount->set_text(String::New(std::to_string(count)));
}

MORVA_BIND(FriendView) {
    MORVA_FIELD(command);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(containerFriend);
    MORVA_FIELD(containerSNS);
    MORVA_FIELD(containerDemand);
    MORVA_FIELD(gridFriend);
    MORVA_FIELD(gridSNS);
    MORVA_FIELD(gridDemand);
    MORVA_FIELD(gridSearch);
    MORVA_FIELD(scrollFriend);
    MORVA_FIELD(scrollSNS);
    MORVA_FIELD(scrollDemand);
    MORVA_FIELD(scrollSearch);
    MORVA_FIELD(friendCount);
    MORVA_FIELD(noFriendsMessage);
    MORVA_FIELD(snsInviteMessage);
    MORVA_FIELD(noSnsFriendMessage);
    MORVA_FIELD(noDemandMessage);
    MORVA_FIELD(noSearchMessage);
    MORVA_FIELD(noFriendsObj);
    MORVA_FIELD(noSnsFriendObj);
    MORVA_FIELD(noDemandObj);
    MORVA_FIELD(demandDeleteButton);
    MORVA_FIELD(userIdLabel);
    MORVA_FIELD(sortLabel);
    MORVA_FIELD(searchParam);
    MORVA_FIELD(characterFileterSource);
    MORVA_FIELD(isNewBadge);
    MORVA_FIELD(isNewDemandCount);
    MORVA_FIELD(tab);
    MORVA_FIELD(matcher);
    MORVA_METHOD(GetGridList);
    MORVA_METHOD(GetScrollViewList);
    MORVA_METHOD(OnChangeFriendCount).Params("count");
    MORVA_METHOD(OnChangeSort).Params("text");
    MORVA_METHOD(OnChangeTab).Params("index");
    MORVA_METHOD(OnClickTab);
    MORVA_METHOD(OnClickSortButton);
    MORVA_METHOD(OnClickLinkSNS);
    MORVA_METHOD(OnClickInvite);
    MORVA_METHOD(OnClickRemoveAllButton);
    MORVA_METHOD(OnClickSimpleSearchButton);
    MORVA_METHOD(OnClickSearchByNameButton);
    MORVA_METHOD(OnClickSearchByIdButton);
    MORVA_METHOD(OnInputChange);
    MORVA_METHOD(DisplayDeleteButton);
    MORVA_METHOD(UpdateDemandCount).Params("count");
}

}  // namespace Vantor::Menus::Friend
