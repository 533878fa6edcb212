#include "game/menus/present-box/PresentBoxCommand.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/PresentBoxApi.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/menus/present-box/PresentBoxScreen.h"
#include "game/model/PresentModels.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Menus::PresentBox {
namespace {
using Model::Present;
using Model::PresentGetListResponse;
using Model::PresentReceiveBulkResponse;
using System::String;
using Vantor::Common::Scenes;
using TabKeyList = System::Collections::Generic::List<String*>;

void CloseCommonPopup() { Vantor::Common::CommonPopup::get_Instance()->Close(); }

Vantor::Common::PopupButton* CloseButton(System::Action* action) {
    return managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_close"), action,
                                                     Vantor::Common::ButtonSoundType::Default);
}
}  // namespace

// --- TabViewModel, PresentBoxViewModel ---

TabViewModel::TabViewModel()
    : presents(managed::New<Pinwale::BindableList<Present*>>(true)),
      // The container's page clamping sets the page again from inside its own change handler.
      currentPage(managed::New<Pinwale::BindableObject<int32_t>>(DefaultCurrentPage,
                                                                 Pinwale::BindableRules::ThroughCallStackChanging)) {}

void TabViewModel::RememberIds() {
    const int32_t n = presents->get_Count();
    if (rememberedPresents == nullptr || rememberedPresents->Length() < n) {
        rememberedPresents = managed::Array<Present*>::New(n);
        rememberedIds = managed::Array<int64_t>::New(n);
    }
    Present** seen = rememberedPresents->Get();
    int64_t* ids = rememberedIds->Get();
    for (int32_t i = 0; i < n; ++i) {
        seen[i] = presents->get_Item(i);
        ids[i] = seen[i] != nullptr ? seen[i]->get_Id() : 0;
    }
    // What lay past the list's end holds nothing any more.
    for (int32_t i = n; i < rememberedCount; ++i) seen[i] = nullptr;
    rememberedCount = n;
}

void TabViewModel::RemoveWithIds(const int64_t* sortedIds, size_t count) {
    const int64_t lowest = sortedIds[0];
    const int64_t highest = sortedIds[count - 1];
    const int32_t n = presents->get_Count();
    if (rememberedPresents == nullptr || rememberedPresents->Length() < n) {
        rememberedPresents = managed::Array<Present*>::New(n);
        rememberedIds = managed::Array<int64_t>::New(n);
        rememberedCount = 0;
    }
    Present** seen = rememberedPresents->Get();
    int64_t* ids = rememberedIds->Get();
    const int32_t known = rememberedCount;
    // The list asks about each present once and in order: a present at its place beside its id is not visited,
    // any other is read and put there. The kept ids move up over the removed ones afterwards, a run at a time.
    int32_t at = 0;
    std::vector<int32_t> removed;
    removed.reserve(count);
    rememberedCount = 0;  // until the pass has seen the whole list
    presents->RemoveAllWhere([&](Present* p) {
        int64_t id;
        if (at < known && seen[at] == p) {
            id = ids[at];
        } else {
            id = p != nullptr ? p->get_Id() : 0;
            seen[at] = p;
            ids[at] = id;
        }
        ++at;
        // A present outside the ids' span is turned away at once: a page's ids against a box of thousands.
        if (id < lowest || id > highest || !std::binary_search(sortedIds, sortedIds + count, id)) return false;
        removed.push_back(at - 1);
        return true;
    });
    if (at != n) return;  // the list was not walked whole: read again at the next receive
    int32_t kept = removed.empty() ? n : removed.front();
    for (size_t r = 0; r < removed.size(); ++r) {
        const int32_t from = removed[r] + 1;
        const int32_t to = r + 1 < removed.size() ? removed[r + 1] : n;
        std::memmove(seen + kept, seen + from, sizeof(Present*) * static_cast<size_t>(to - from));
        std::memmove(ids + kept, ids + from, sizeof(int64_t) * static_cast<size_t>(to - from));
        kept += to - from;
    }
    for (int32_t i = kept; i < std::max(known, n); ++i) seen[i] = nullptr;
    if (kept == presents->get_Count()) rememberedCount = kept;
}

PresentBoxViewModel::PresentBoxViewModel()
    : currentTabName(managed::New<Pinwale::BindableObject<String*>>()),
      completedGetList(managed::New<Pinwale::BindableObject<bool>>(false)) {}

// --- PresentBoxCommand ---

PresentBoxCommand::PresentBoxCommand(PresentBoxViewModel* viewModel, TabTable* tabs)
    : presentBoxVM(viewModel), tabViewModels(tabs), logger(Pinwale::Logger::Get<PresentBoxCommand>()) {}

void PresentBoxCommand::RequestGetList(System::Action* onFinished) {
    PresentBoxCommand* self = this;
    auto* success = managed::NewDelegate<Pinwale::Action<PresentGetListResponse*>>(
        [self, onFinished](PresentGetListResponse* response) {
            PresentTable* presents = response->get_PresentDict();
            self->SetPresents(presents);
            self->TransitionTab(self->CheckViewTab(presents));
            self->presentBoxVM->get_CompletedGetList()->set_Value(true);
            if (onFinished != nullptr) onFinished->Invoke();
        });
    auto* failure = managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [self](Vantor::Common::HTTPResponseWrapper* error) {
            // The central error handling has spoken; the screen's set-up still ends so it can be left.
            self->presentBoxVM->get_CompletedGetList()->set_Value(true);
            self->logger->Debug(
                String::Concat(MORVA_LITERAL("http error = "), error != nullptr ? error->ToString() : String::Empty()));
        });
    managed::New<Vantor::Common::Api::PresentBoxApi>()->GetList(success, failure);
}

void PresentBoxCommand::SetPresents(PresentTable* presents) {
    if (presents != nullptr) {
        for (auto& entry : *presents) {
            TabViewModel* tab = nullptr;
            if (!tabViewModels->TryGetValue(entry.key, &tab)) {
                logger->Warn(String::Concat(MORVA_LITERAL("present tab without a screen tab: "), entry.key));
                continue;
            }
            tab->get_Presents()->Edit(entry.value != nullptr ? entry.value : managed::New<PresentList>());
        }
    }
    TabKeyList* keys = PresentBoxTabController::get_TabKeys();
    for (int32_t i = 0; i < keys->get_Count(); ++i) {
        String* key = keys->get_Item(i);
        if (presents != nullptr && presents->ContainsKey(key)) continue;
        TabViewModel* tab = nullptr;
        if (tabViewModels->TryGetValue(key, &tab)) {
            tab->get_Presents()->Clear();
            tab->RememberIds();  // and let the presents it held go
        }
    }
}

String* PresentBoxCommand::CheckViewTab(PresentTable* presents) {
    TabKeyList* keys = PresentBoxTabController::get_TabKeys();
    const auto holds = [this, presents](String* key) {
        if (presents == nullptr || !presents->ContainsKey(key)) return false;
        TabViewModel* tab = nullptr;
        return tabViewModels->TryGetValue(key, &tab) && tab->get_Presents()->get_Count() > 0;
    };
    for (int32_t i = 0; i < keys->get_Count(); ++i)
        if (holds(keys->get_Item(i))) return keys->get_Item(i);
    return keys->get_Item(0);
}

void PresentBoxCommand::TransitionTab(String* tabName) { presentBoxVM->get_CurrentTabName()->set_Value(tabName); }

TabViewModel* PresentBoxCommand::CurrentTab() {
    TabViewModel* tab = nullptr;
    String* name = presentBoxVM->get_CurrentTabName()->get_Value();
    if (name == nullptr || !tabViewModels->TryGetValue(name, &tab)) return nullptr;
    return tab;
}

void PresentBoxCommand::NextPage() {
    if (TabViewModel* tab = CurrentTab()) tab->get_CurrentPage()->set_Value(tab->get_CurrentPage()->get_Value() + 1);
}

void PresentBoxCommand::PrevPage() {
    if (TabViewModel* tab = CurrentTab()) tab->get_CurrentPage()->set_Value(tab->get_CurrentPage()->get_Value() - 1);
}

void PresentBoxCommand::RequestReceive(PresentList* presents) {
    auto* ids = managed::New<Vantor::Common::Api::PresentBoxApi::IdList>();
    for (int32_t i = 0; presents != nullptr && i < presents->get_Count(); ++i)
        ids->Add(presents->get_Item(i)->get_Id());
    PresentBoxCommand* self = this;
    auto* success =
        managed::NewDelegate<Pinwale::Action<PresentReceiveBulkResponse*>>([self](PresentReceiveBulkResponse* r) {
            self->resp = r;
            Vantor::Common::SceneManager* manager = Vantor::Common::SceneManager::get_Instance();
            Model::SceneParameter* parameter = manager->GetParameter(Scenes::ReceiveConfirmPopup);
            // An answer without contents received nothing.
            auto* items = r->get_RecieveItems() != nullptr ? r->get_RecieveItems()
                                                           : managed::New<PresentReceiveBulkResponse::ReceiveList>();
            parameter->Set("receiveItemList", items);
            parameter->Set("isOverflow", r->get_IsOverflow());
            if (r->get_IsOverflow() && items->get_Count() == 0) {
                Vantor::Common::CommonPopup::get_Instance()->Open(
                    String::Empty(), I18n::GetMessage("error_exception_item-over-flow"),
                    CloseButton(managed::NewDelegate<System::Action>([] { CloseCommonPopup(); })), false);
                return;
            }
            manager->StoreParameter(Scenes::ReceiveConfirmPopup, parameter);
            manager->NextScene(Scenes::ReceiveConfirmPopup, parameter,
                               managed::NewDelegate<Vantor::Common::SceneManager::ParameterAction>(
                                   [self](Model::SceneParameter* closed) { self->OnCompleteConfirmPopup(closed); }),
                               true);
        });
    auto* failure = managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [self](Vantor::Common::HTTPResponseWrapper*) {
            // Closing reloads the box, so presents the server no longer holds leave the lists.
            auto* reload = managed::NewDelegate<System::Action>(
                [self] { self->ReloadGetList(managed::NewDelegate<System::Action>([] { CloseCommonPopup(); })); });
            Vantor::Common::CommonPopup::get_Instance()->Open(I18n::GetMessage("ui_present_not_receive_title"),
                                                              I18n::GetMessage("ui_receive_reward_limitover_msg"),
                                                              CloseButton(reload), false);
        });
    managed::New<Vantor::Common::Api::PresentBoxApi>()->Receive(ids, success, failure);
}

void PresentBoxCommand::ReloadGetList(System::Action* callback) {
    PresentBoxCommand* self = this;
    auto* success = managed::NewDelegate<Pinwale::Action<PresentGetListResponse*>>(
        [self, callback](PresentGetListResponse* response) {
            self->SetPresents(response->get_PresentDict());
            if (callback != nullptr) callback->Invoke();
        });
    auto* failure = managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [self](Vantor::Common::HTTPResponseWrapper* error) {
            self->logger->Debug(
                String::Concat(MORVA_LITERAL("http error = "),
                               String::New(std::to_string(error != nullptr ? error->get_ErrorCode() : 0))));
        });
    managed::New<Vantor::Common::Api::PresentBoxApi>()->GetList(success, failure);
}

void PresentBoxCommand::OnCompleteConfirmPopup(Model::SceneParameter*) {
    TabViewModel* tab = CurrentTab();
    if (tab == nullptr || resp.Get() == nullptr || resp->ReceivedIds == nullptr) return;
    RemoveReceived(tab, resp->ReceivedIds);
}

void PresentBoxCommand::RemoveReceived(TabViewModel* tab, IdList* received) {
    if (tab == nullptr || received == nullptr) return;
    // Received ids are 32-bit: a present id beyond that range never matches one. The ids are looked up
    // sorted, a present outside their span turned away at once: a page's ids against a box of thousands.
    std::vector<int64_t> ids;
    ids.reserve(static_cast<size_t>(received->get_Count()));
    for (int32_t i = 0; i < received->get_Count(); ++i) ids.push_back(received->get_Item(i));
    std::sort(ids.begin(), ids.end());
    if (ids.empty()) return;
    tab->RemoveWithIds(ids.data(), ids.size());
}

MORVA_BIND(TabViewModel) {
    MORVA_GETTER(Presents);
    MORVA_GETTER(CurrentPage);
    MORVA_FIELD(presents, managed::FieldAttr::Private);
    MORVA_FIELD(currentPage, managed::FieldAttr::Private);
}

MORVA_BIND(PresentBoxViewModel) {
    MORVA_GETTER(CurrentTabName);
    MORVA_GETTER(CompletedGetList);
    MORVA_FIELD(currentTabName, managed::FieldAttr::Private);
    MORVA_FIELD(completedGetList, managed::FieldAttr::Private);
}

MORVA_BIND(PresentBoxCommand) {
    MORVA_FIELD(presentBoxVM);
    MORVA_FIELD(tabViewModels);
    MORVA_FIELD(resp);
    MORVA_FIELD(logger);
    MORVA_METHOD(RequestGetList).Params("onFinished");
    MORVA_METHOD(SetPresents).Params("presents");
    MORVA_METHOD(CheckViewTab).Params("presents");
    MORVA_METHOD(TransitionTab).Params("tabName");
    MORVA_METHOD(NextPage);
    MORVA_METHOD(PrevPage);
    MORVA_METHOD(RequestReceive).Params("presents");
    MORVA_METHOD(ReloadGetList).Params("callback");
    MORVA_METHOD(OnCompleteConfirmPopup).Params("parameter");
}

}  // namespace Vantor::Menus::PresentBox
