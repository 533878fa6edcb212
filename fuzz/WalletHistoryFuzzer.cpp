// The wallet answers the history screen reads: the first byte picks the balance answer (bit 0 clear),
// whose root object is the record, or a page of records under "history" (bit 0 set); the rest is the
// JSON text. A FormatException is the only exception allowed. Each record read is then written as the
// rows write it (purchase and use value texts), which must not throw either.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/api/JsonReader.h"
#include "game/menus/other-menu-history/HistoryItemModel.h"
#include "game/menus/other-menu-history/OtherMenuHistory.h"
#include "game/model/EconomyRecords.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Menus::OtherMenuHistory::BuyRecordItemView;
using Vantor::Menus::OtherMenuHistory::HistoryItemModel;
using Vantor::Menus::OtherMenuHistory::UseRecordItemView;
using Vantor::Model::WalletHistoryListResponse;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_wallet_history: %s\n", what.c_str());
    std::abort();
}

void WriteRows(HistoryItemModel* record) {
    if (record == nullptr) Fault("a null record was read");
    BuyRecordItemView::GetValueText(record);
    UseRecordItemView::GetValueText(record->ChargedGold, record->CommonGold);
    UseRecordItemView::GetValueText(record->ChargedCoin, record->CommonCoin);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    fuzzsupport::StartGameWorldOnce();
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    System::String* text = System::String::New(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    WalletHistoryListResponse* response = nullptr;
    System::Exception* error = managed::CatchManaged([&] {
        auto* reader = managed::New<Vantor::Common::Api::JsonReader>(text);
        response = (selector & 1) ? WalletHistoryListResponse::CreateFromJsonHistory(reader)
                                  : WalletHistoryListResponse::CreateFromJsonAmount(reader);
    });
    if (error) {
        if (managed::GetObjectClass(error) != managed::ClassOf<System::FormatException>())
            Fault(managed::ToUTF8(error->ToString()));
        return 0;
    }
    error = managed::CatchManaged([&] {
        if (!(selector & 1)) return WriteRows(static_cast<HistoryItemModel*>(response->amount));
        for (int32_t i = 0; i < response->historyList->Count(); ++i)
            WriteRows(static_cast<HistoryItemModel*>((*response->historyList)[i]));
    });
    if (error) Fault("writing a row threw: " + managed::ToUTF8(error->ToString()));
    return 0;
}
