// A store purchase's delivery to the game server, the answers coming from the input: a sequence of steps,
// each a new store transaction (bits 0-1 of its byte pick one of the three master packs or a product the
// master does not sell) or the store offering an open one again, as it does after a kill and a restart (bit
// 2). The purchase commands deliver it; the request is held by a worker that sends nothing, and its answers
// (an answer, a transport failure, a lost answer or none; signed right or not; an error code and key; a
// player or any body; a request sent again by its own retry takes the next answer) go straight to the request's
// handler. A transaction is finished only after an answer that is signed right, OK and parses as a player; it is
// finished once at most; a product the master does not sell sends nothing and is never finished. No managed exception
// escapes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/Signatures.h"
#include "framework/billing/Billing.h"
#include "framework/core/logging/Logger.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/HTTPService.h"
#include "framework/network/SignatureRequest.h"
#include "framework/network/WWWWorker.h"
#include "framework/network/WebClientWorker.h"
#include "fuzz/SampleMasterFuzz.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SimpleThread.h"
#include "game/common/World.h"
#include "game/menus/gold-shop/PurchaseCommands.h"
#include "game/startup/GameRegistration.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "testsupport/ScriptingSetup.h"

namespace StorePurchaseFuzz {

// Workers that keep the request they are given and send nothing; the input answers it.
class HoldingWWWWorker : public Pinwale::Network::WWWWorker {
    MORVA_CLASS("StorePurchaseFuzz", HoldingWWWWorker, Pinwale::Network::WWWWorker)
  public:
    void Initialize() override {}
    void Connect(Pinwale::Network::HTTPRequest* request) override { set_Request(request); }
    void Disconnect() override { set_Request(nullptr); }
    void Release() { set_Request(nullptr); }
};
class HoldingWebClientWorker : public Pinwale::Network::WebClientWorker {
    MORVA_CLASS("StorePurchaseFuzz", HoldingWebClientWorker, Pinwale::Network::WebClientWorker)
  public:
    void Initialize() override {}
    void Connect(Pinwale::Network::HTTPRequest* request) override { set_Request(request); }
    void Disconnect() override { set_Request(nullptr); }
    void Release() { set_Request(nullptr); }
};
MORVA_BIND(HoldingWWWWorker) {}
MORVA_BIND(HoldingWebClientWorker) {}

}  // namespace StorePurchaseFuzz

namespace {
using Pinwale::Billing::PurchasedProduct;
using Pinwale::Network::HTTPRequest;
using StorePurchaseFuzz::HoldingWebClientWorker;
using StorePurchaseFuzz::HoldingWWWWorker;
using Vantor::Menus::GoldShop::PurchaseCommands;

fuzzsupport::SampleMaster s_master;
using Bytes = fuzzsupport::FuzzBytes;

const char* const kProducts[] = {"gold_100", "gold_1000", "gold_12000", "gold_999"};

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_store_purchase: %s\n", what.c_str());
    std::abort();
}

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.privateApplicationFolder = true;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.standingClock = true;  // answers reach the resource manager, whose reaper reads the game time
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        managed::ClassList<HoldingWWWWorker, HoldingWebClientWorker>::Register(managed::GetGameImage());
        Pinwale::Network::HTTPService::SetWorkerTypesForTests(managed::TypeOf<HoldingWWWWorker>(),
                                                              managed::TypeOf<HoldingWebClientWorker>());
        auto* key = managed::Array<uint8_t>::New(32);
        for (int32_t i = 0; i < 32; ++i) key->Get()[i] = uint8_t(i * 5 + 3);
        Pinwale::Accounts::SessionKey::Store(managed::New<Pinwale::Accounts::SessionKey>(key));
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", "https://127.0.0.1:9/");  // never reached: the workers hold requests
        ios::SetMainDeploymentSettings(deployment);
        Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Japan);
        Vantor::Common::PlayerPrefsManager::SetString(System::String::New("device-id"), System::String::New("fuzz"));
        std::string error;
        if (!s_master.Start(error)) Fault(error);
        std::vector<SampleData::MasterTable> tables = s_master.Schema();
        const std::vector<fuzzsupport::SampleRow> packs = {
            {{"id", "1"}, {"product_id", "gold_100"}, {"is_enable", "1"}, {"content_quantity", "100"}},
            {{"id", "2"},
             {"product_id", "gold_1000"},
             {"is_enable", "1"},
             {"content_quantity", "1000"},
             {"common_content_quantity", "100"}},
            {{"id", "3"}, {"product_id", "gold_12000"}, {"is_enable", "1"}, {"content_quantity", "12000"}}};
        for (SampleData::MasterTable& table : tables)
            if (table.name == "m_apple_product") fuzzsupport::FillSampleTable(table, packs);
        if (!s_master.Write(tables)) Fault("the master could not be written");
        return true;
    }();
    (void)started;
}

// The request a worker holds, taken from it.
HTTPRequest* TakeHeldRequest() {
    Pinwale::Network::HTTPService* service = Pinwale::Network::HTTPService::get_Instance();
    auto* www = service->get_WwwPool()->get_ConnectionPool();
    for (int32_t i = 0; i < www->get_Count(); ++i) {
        auto* worker = managed::As<HoldingWWWWorker*>(www->get_Item(i));
        if (worker != nullptr && worker->get_Request() != nullptr) {
            HTTPRequest* request = worker->get_Request();
            worker->Release();
            return request;
        }
    }
    auto* web = service->get_WebClientPool()->get_ConnectionPool();
    for (int32_t i = 0; i < web->get_Count(); ++i) {
        auto* worker = managed::As<HoldingWebClientWorker*>(web->get_Item(i));
        if (worker != nullptr && worker->get_Request() != nullptr) {
            HTTPRequest* request = worker->get_Request();
            worker->Release();
            return request;
        }
    }
    return nullptr;
}

std::string Text(Bytes& in) {
    std::string out;
    for (int n = in.Next(); n > 0 && !in.Done(); --n) out.push_back(char(in.Next()));
    return out;
}

// A player answer, or a text from the input.
std::string Body(Bytes& in, int pick) {
    switch (pick & 3) {
        case 0:
            return R"({"player":{"id":1,"gold":12000,"max_character":100,"user_type":1}})";
        case 1:
            return R"({"player":{"id":1,"gold":)" + std::to_string(int32_t(in.Next() << 24 | in.Next())) + "}}";
        default:
            return Text(in);
    }
}

// Answers the request from the input. Before the handler runs, confirmed says whether the answer is one the
// server gives for a credit (signed right, OK, no error code) and whole whether its body is a whole player.
void Answer(Bytes& in, HTTPRequest* request, bool& confirmed, bool& whole) {
    const int selector = in.Next();
    auto* headers = managed::New<Pinwale::Network::HeaderMap>();
    if ((selector & 16) != 0) {
        headers->set_Item(System::String::New("X-ERROR-CODE"),
                          System::String::New(std::to_string((selector & 32) ? 5601 : in.Next() * 37)));
        headers->set_Item(System::String::New("X-ERROR-DICTKEY"), System::String::New(Text(in)));
    }
    const std::string body = Body(in, selector >> 6);
    auto* text = System::String::New(body);
    auto* signedOne = managed::As<Pinwale::Network::SignatureRequest*>(request);
    const bool signedRight = signedOne != nullptr && (selector & 1) == 0;
    if (signedRight)
        headers->set_Item(System::String::New("X-SIGNATURE"),
                          Pinwale::Accounts::ResponseSignature::Create(Pinwale::Accounts::SessionKey::Resolve(),
                                                                       signedOne->get_RequestId(), text)
                              ->ToString());
    // Bits 1-2: an answer; one the transport failed (its error text); a lost answer through the error
    // handler; or none, as when the game is killed while waiting.
    const int kind = (selector >> 1) & 3;
    confirmed = signedRight && kind == 0 && (selector & 16) == 0;
    whole = confirmed && ((selector >> 6) & 3) == 0;
    if (kind == 3) return;
    auto* response =
        managed::New<Pinwale::Network::HTTPResponse>(headers, kind == 0 ? nullptr : System::String::New("500"));
    response->set_Text(text);
    if (kind == 2) {
        response->set_Status(Pinwale::Network::HTTPStatus::RequestTimeout);
        if (request->get_ErrorHandler() != nullptr) request->get_ErrorHandler()->Invoke(request, response);
        return;
    }
    if (request->get_ResponseHandler() != nullptr) request->get_ResponseHandler()->Invoke(request, response);
}

void DrainThreadPoolWork() {
    Vantor::Common::SimpleThread* thread = Vantor::Common::SimpleThread::get_Instance();
    for (int i = 0; i < 2000 && thread->get_PendingCount() > 0; ++i) {
        thread->Update();
        if (thread->get_PendingCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

struct Transaction {
    int product = 0;
    int finished = 0;
};

void Run(Bytes& in) {
    auto* commands = managed::New<PurchaseCommands>();
    std::vector<Transaction> transactions;
    for (int step = 0; step < 8 && !in.Done(); ++step) {
        const int op = in.Next();
        size_t index = transactions.size();
        if ((op & 4) != 0 && !transactions.empty()) {
            // The store offers an open transaction again; finished ones it no longer holds.
            index = size_t(op >> 3) % transactions.size();
            if (transactions[index].finished != 0) continue;
        } else {
            transactions.push_back({op & 3, 0});
        }
        const int product = transactions[index].product;
        const std::string id = "t" + std::to_string(index);
        auto* purchased = managed::New<PurchasedProduct>(System::String::New(kProducts[product]),
                                                         System::String::New(id), System::String::New("cmVjZWlwdA=="));
        bool confirmed = false, whole = false, credited = false;
        int finishes = 0, failures = 0;
        auto* finish = managed::NewDelegate<PurchaseCommands::PurchasedCallback>([&](PurchasedProduct* p) {
            if (p != purchased) Fault("another purchase was finished");
            if (!confirmed) Fault("finished without a confirmed credit");
            ++finishes;
        });
        auto* fail = managed::NewDelegate<PurchaseCommands::MessageCallback>([&](System::String*) { ++failures; });
        commands->PurchasedRequest(purchased, finish, fail);
        HTTPRequest* request = TakeHeldRequest();
        if (product == 3) {
            if (request != nullptr) Fault("a product the master does not sell was delivered");
            if (failures != 1) Fault("a product the master does not sell did not fail");
        } else if (request == nullptr) {
            Fault("the delivery was not requested");
        }
        // A retried request comes back to a worker; each try takes the next answer.
        for (int tries = 0; request != nullptr && tries < 5; ++tries) {
            Answer(in, request, confirmed, whole);
            DrainThreadPoolWork();
            credited = credited || whole;
            request = TakeHeldRequest();
        }
        // A request still asking again is dropped, as a kill drops it.
        if (finishes > 1) Fault("finished twice for one delivery");
        if (credited && finishes == 0) Fault("a credited delivery was not finished");
        if (finishes != 0 && failures != 0) Fault("finished and failed");
        transactions[index].finished += finishes;
        if (transactions[index].finished > 1) Fault("one transaction finished twice");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    Bytes in{data, size};
    System::Exception* e = managed::CatchManaged([&] { Run(in); });
    if (e != nullptr) Fault(managed::ToUTF8(e->ToString()));
    return 0;
}
