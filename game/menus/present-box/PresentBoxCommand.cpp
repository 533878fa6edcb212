/*
 * Loads the presents into one list per tab, receives chosen ones and takes them out of the list
 * without another fetch. RequestReceive keeps the answer in resp and opens the confirm popup; when
 * that closes, OnCompleteConfirmPopup removes the answer's ids from the tab then on screen. The
 * removal looks positions up in a remembered array of ids, which is valid only while the list's
 * change count equals the one stored with it. A failed receive leads to a reload of the lists
 * instead.
 */
#include "game/menus/present-box/PresentBoxCommand.h"

#include <algorithm>
#include <cstring>
#include <functional>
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
    // The array is reused while it is long enough, so it may be longer than the list; only
    // rememberedCount entries from rememberedStart on are meaningful.
    if (rememberedIds == nullptr || rememberedIds->Length() < n) rememberedIds = managed::Array<int64_t>::New(n);
    int64_t* ids = rememberedIds->Get();
    bool rising = true;
    bool falling = true;
    for (int32_t i = 0; i < n; ++i) {
        Present* present = presents->get_Item(i);
        // A null present still takes a slot, as 0, so that index i means the same place in the
        // array and in the list.
        ids[i] = present != nullptr ? present->get_Id() : 0;
        if (i > 0) {
            rising = rising && ids[i - 1] < ids[i];
            falling = falling && ids[i - 1] > ids[i];
        }
    }
    rememberedStart = 0;
    rememberedCount = n;
    // Ids 9, 7, 4 give -1, while 7, 7, 4 give 0 because equal neighbours break both orders. A list
    // of no or one present keeps both flags and counts as rising.
    rememberedOrder = rising ? 1 : falling ? -1 : 0;
    rememberedChanges = presents->get_ChangeCount();
}

namespace {
// The positions of `ids` (n of them, rising strictly along the list when `order` is 1, falling when -1) that hold one
// of `sortedIds`, ascending.
void FindIds(const int64_t* ids, int32_t n, int32_t order, const int64_t* sortedIds, size_t count,
             std::vector<int32_t>& positions) {
    if (order != 0) {
        // Ids that rise (or fall) along the list are each at one place at most, found by halving; the received ids
        // are taken in the list's order, each search starting past the last place found.
        const int64_t* from = ids;
        // With ids 9, 7, 4, 2 (falling) and received ids 4, 9, the search takes 9 first and finds
        // place 0, then looks for 4 from place 1 on and finds place 2. The positions thus come out
        // ascending, as ForgetIds needs them.
        const int64_t* const end = ids + n;
        for (size_t k = 0; k < count && from != end; ++k) {
            const int64_t id = order > 0 ? sortedIds[k] : sortedIds[count - 1 - k];
            // A repeated received id is passed over without a search. On a falling list the ids
            // are taken from the back, so the one before sortedIds[count - 1 - k] is
            // sortedIds[count - k].
            if (k > 0 && id == (order > 0 ? sortedIds[k - 1] : sortedIds[count - k])) continue;
            from =
                order > 0 ? std::lower_bound(from, end, id) : std::lower_bound(from, end, id, std::greater<int64_t>());
            // A hit moves the start past itself. A miss leaves it where the id would have stood,
            // which is still right for the next id, since that one lies further along.
            if (from != end && *from == id) positions.push_back(static_cast<int32_t>(from++ - ids));
        }
        return;
    }
    // Any other list is read whole: eight ids at a time are turned away at once when none lies within the received
    // ids' span (one compare for both ends: an id below it wraps past its top), a page's ids against a box of
    // thousands.
    const uint64_t lowest = static_cast<uint64_t>(sortedIds[0]);
    // For received ids from 100 to 140 the span is 40: id 120 gives 20 and passes, 141 gives 41
    // and fails, and 90 wraps to a huge number and fails. Reading the first and last id requires
    // at least one received id.
    const uint64_t span = static_cast<uint64_t>(sortedIds[count - 1]) - lowest;
    // The span test only narrows the choice; the binary search decides whether the id was really
    // received.
    const auto received = [&](int32_t i) {
        return static_cast<uint64_t>(ids[i]) - lowest <= span &&
               std::binary_search(sortedIds, sortedIds + count, ids[i]);
    };
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        bool near = false;
        // Runs through the whole block without an early exit, collecting the eight results into
        // one flag.
        for (int32_t j = 0; j < 8; ++j) near |= static_cast<uint64_t>(ids[i + j]) - lowest <= span;
        if (!near) continue;
        for (int32_t j = i; j < i + 8; ++j)
            if (received(j)) positions.push_back(j);
    }
    // Reads what is left after the last full block: with 20 ids the blocks cover 0 to 15 and this
    // loop 16 to 19.
    for (; i < n; ++i)
        if (received(i)) positions.push_back(i);
}
}  // namespace

void TabViewModel::ForgetIds(const int32_t* positions, int32_t removed) {
    // Must come before the reads below, since an empty removal has no first or last position.
    if (removed == 0) return;
    int64_t* ids = rememberedIds->Get() + rememberedStart;
    const int32_t n = rememberedCount;
    const int32_t first = positions[0];
    const int32_t last = positions[removed - 1];
    // The kept ids close over the removed ones from whichever side moves fewer: those before the last removed one
    // move up (the ids start later), or those after the first move down.
    if (last + 1 - removed < n - first - removed) {
        // Example: of 10 ids, places 1 and 3 go. Two kept ids lie before place 3 and seven after
        // place 1, so the front moves: place 2 goes to 3, then place 0 to 2, and the start
        // advances by 2. Working from the last gap backwards keeps each run from being overwritten
        // before it is moved.
        int32_t to = last + 1;
        for (int32_t r = removed - 1; r >= 0; --r) {
            const int32_t from = r > 0 ? positions[r - 1] + 1 : 0;
            const int32_t length = positions[r] - from;
            to -= length;
            // Source and target can overlap when a run is longer than its shift, which memmove
            // allows and memcpy does not.
            std::memmove(ids + to, ids + from, sizeof(int64_t) * static_cast<size_t>(length));
        }
        rememberedStart += removed;
    } else {
        // Example: of 10 ids, places 7 and 8 go. Seven kept ids lie before place 8 and one after
        // place 7, so the back moves: the run between the two is empty, and place 9 goes to 7. The
        // start stays as it is.
        int32_t to = first;
        for (int32_t r = 0; r < removed; ++r) {
            const int32_t from = positions[r] + 1;
            const int32_t length = (r + 1 < removed ? positions[r + 1] : n) - from;
            std::memmove(ids + to, ids + from, sizeof(int64_t) * static_cast<size_t>(length));
            to += length;
        }
    }
    // rememberedOrder needs no update: taking ids out of a strictly rising or falling row leaves
    // it so, and 0 merely selects the full read.
    rememberedCount = n - removed;
}

void TabViewModel::RemoveWithIds(const int64_t* sortedIds, size_t count) {
    // The ids are read again when the list changed since they were: by any call, whatever it changed.
    if (rememberedIds == nullptr || rememberedChanges != presents->get_ChangeCount() ||
        rememberedCount != presents->get_Count())
        RememberIds();
    // The positions come from the kept ids alone: no present is visited.
    std::vector<int32_t> positions;
    positions.reserve(count);
    FindIds(rememberedIds->Get() + rememberedStart, rememberedCount, rememberedOrder, sortedIds, count, positions);
    // Taken just before the removal, so that exactly one further change can be told apart from a
    // handler's extra edits.
    const int64_t changes = presents->get_ChangeCount();
    presents->RemoveAllAt(positions.data(), static_cast<int32_t>(positions.size()));
    // A handler that changed the list again leaves the ids to be read at the next receive.
    if (presents->get_ChangeCount() != changes + 1) {
        // The value used before anything was read; it makes the next RemoveWithIds read the ids
        // anew.
        rememberedChanges = -1;
        return;
    }
    // Only after a removal that was the sole change do these positions describe both the list and
    // the remembered ids, so both end up equal and the new change count can be stored.
    ForgetIds(positions.data(), static_cast<int32_t>(positions.size()));
    rememberedChanges = presents->get_ChangeCount();
}

// No tab name is set at first; CurrentTab answers null for that, so paging does nothing until
// TransitionTab has run.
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
            // The order matters: CheckViewTab counts the presents already in the tabs, so they are
            // filled first, and the completed flag follows once both the lists and the tab are
            // set.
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
    // A null table skips this pass, and the second pass then clears the known tabs.
    if (presents != nullptr) {
        for (auto& entry : *presents) {
            TabViewModel* tab = nullptr;
            if (!tabViewModels->TryGetValue(entry.key, &tab)) {
                logger->Warn(String::Concat(MORVA_LITERAL("present tab without a screen tab: "), entry.key));
                continue;
            }
            // A tab sent with a null list is emptied through Edit; the second pass skips it
            // because its key is in the table.
            tab->get_Presents()->Edit(entry.value != nullptr ? entry.value : managed::New<PresentList>());
        }
    }
    // The first pass visits only keys in the answer, so a tab left out would otherwise keep its
    // old presents.
    TabKeyList* keys = PresentBoxTabController::get_TabKeys();
    for (int32_t i = 0; i < keys->get_Count(); ++i) {
        String* key = keys->get_Item(i);
        if (presents != nullptr && presents->ContainsKey(key)) continue;
        TabViewModel* tab = nullptr;
        if (tabViewModels->TryGetValue(key, &tab)) tab->get_Presents()->Clear();
    }
}

String* PresentBoxCommand::CheckViewTab(PresentTable* presents) {
    TabKeyList* keys = PresentBoxTabController::get_TabKeys();
    // Asks for the key in the answer and for presents in the tab's own list, so SetPresents must
    // have run with the same table.
    const auto holds = [this, presents](String* key) {
        if (presents == nullptr || !presents->ContainsKey(key)) return false;
        TabViewModel* tab = nullptr;
        return tabViewModels->TryGetValue(key, &tab) && tab->get_Presents()->get_Count() > 0;
    };
    for (int32_t i = 0; i < keys->get_Count(); ++i)
        if (holds(keys->get_Item(i))) return keys->get_Item(i);
    // With every tab empty the first key is still shown, so the key list must not be empty.
    return keys->get_Item(0);
}

void PresentBoxCommand::TransitionTab(String* tabName) { presentBoxVM->get_CurrentTabName()->set_Value(tabName); }

// Null when no tab has been chosen yet or the name has no view model; callers check for it.
TabViewModel* PresentBoxCommand::CurrentTab() {
    TabViewModel* tab = nullptr;
    String* name = presentBoxVM->get_CurrentTabName()->get_Value();
    if (name == nullptr || !tabViewModels->TryGetValue(name, &tab)) return nullptr;
    return tab;
}

// No upper bound is checked here: on page 5 of 5 the value becomes 6, and the container's clamping
// sets it back from within the change handler.
void PresentBoxCommand::NextPage() {
    if (TabViewModel* tab = CurrentTab()) tab->get_CurrentPage()->set_Value(tab->get_CurrentPage()->get_Value() + 1);
}

void PresentBoxCommand::PrevPage() {
    if (TabViewModel* tab = CurrentTab()) tab->get_CurrentPage()->set_Value(tab->get_CurrentPage()->get_Value() - 1);
}

void PresentBoxCommand::RequestReceive(PresentList* presents) {
    auto* ids = managed::New<Vantor::Common::Api::PresentBoxApi::IdList>();
    // A null list sends a request with no ids.
    for (int32_t i = 0; presents != nullptr && i < presents->get_Count(); ++i)
        ids->Add(presents->get_Item(i)->get_Id());
    PresentBoxCommand* self = this;
    auto* success =
        managed::NewDelegate<Pinwale::Action<PresentReceiveBulkResponse*>>([self](PresentReceiveBulkResponse* r) {
            // Kept before the popup opens, because OnCompleteConfirmPopup reads the received ids
            // from it after the close.
            self->resp = r;
            Vantor::Common::SceneManager* manager = Vantor::Common::SceneManager::get_Instance();
            // The stored parameter is extended, not replaced, so the caller's "isReceiveAll"
            // reaches the popup too.
            Model::SceneParameter* parameter = manager->GetParameter(Scenes::ReceiveConfirmPopup);
            // An answer without contents received nothing.
            auto* items = r->get_RecieveItems() != nullptr ? r->get_RecieveItems()
                                                           : managed::New<PresentReceiveBulkResponse::ReceiveList>();
            parameter->Set("receiveItemList", items);
            parameter->Set("isOverflow", r->get_IsOverflow());
            // Overflow with nothing received shows a message and ends here. If some items did
            // arrive, the confirm popup still opens and learns of the overflow from its parameter.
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
    // The message popup is closed by the reload's callback, so it stays up until the fresh lists
    // are in.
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

// The callback runs only on success and after the lists are filled; a failure is just logged, with
// code 0 when there is no error object.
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
    // Without a current tab, an answer or its ids there is nothing to remove.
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
    // FindIds searches by halving and reads the span from both ends, so it needs ascending order;
    // duplicates may stay.
    std::sort(ids.begin(), ids.end());
    // RemoveWithIds must not be given an empty array, as FindIds may read its first and last
    // element.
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

// CurrentTab and RemoveReceived are not listed, so they stay helpers for the C++ side.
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
