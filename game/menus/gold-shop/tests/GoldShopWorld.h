#pragma once
// The gold shop suites' world: the shop world with its loopback game server, the store stand-in in a
// temporary folder with three gold packs, the native store plug-in and its messages, the master's packs
// and constants, and the gold popup laid out as its prefab is (a grid of rows with labels, pictures and a
// glow). A run ends as the process would: the billing service, the store listener and the plug-in go,
// the store's open transactions stay.
#include <string>
#include <vector>

#include "game/menus/gold-shop/GoldPopup.h"
#include "game/menus/shop/tests/ShopTestWorld.h"
#include "platform/managed/GCHandle.h"

namespace goldshoptest {

// The sample server's 12,000 gold pack, sold by the master's row 1.
inline constexpr const char* kSampleGoldProduct = "com.vantor.sample.gold_12000";
inline constexpr int kSampleGoldPack = 12000;

// A pack row of m_apple_product: its own quantity and the bonus (the product model adds the two).
rewardstest::Values Pack(int id, const char* productId, int quantity, int bonus, int price);

class GoldShopTest : public shoptest::ShopWorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The master with these packs and constants, and texts beside the shop's.
    void WriteGoldMaster(const std::vector<rewardstest::Values>& packs, int goldMax, int highPriced,
                         const rewardstest::Texts& moreTexts = {});
    // This world as one installation signed in to a sample server: its preferences, key store and store queue
    // under `home`, the bundle's version the title's requests name, the sample server's gold pack in the store and
    // the master (with these texts beside the request popups'), its API host and certificate authority, the age
    // confirmed.
    void UseSampleServerInstallation(const std::string& home, const std::string& apiHost,
                                     const std::string& authorityFile, int goldMax,
                                     const rewardstest::Texts& moreTexts = {});
    // The title's billing step.
    void StartRun();
    void EndRun();
    // A kill and a fresh start: the store reads its queue again.
    void Restart();
    // The store's answers and the plug-in's messages of this turn.
    void StoreTurns();
    template <class F>
    void Until(F done) {
        Pump([&] {
            StoreTurns();
            return done();
        });
    }
    void Idle(int frames = 30);

    // The popup over the master's packs, its rows built, the store queried.
    Vantor::Menus::GoldShop::GoldPopupView* OpenPopup();
    ShopState State() const;
    Vantor::Menus::GoldShop::GoldShopItemView* Row(int index);
    std::vector<std::string> Receipts();  // the receipts delivered, in order
    static size_t OpenTransactions();
    // Answers deliveries with the player holding this gold.
    void CreditTo(int gold);

    managed::Handle<Vantor::Menus::GoldShop::GoldPopupView> view_;
    managed::Handle<Vantor::Menus::GoldShop::GoldPopupViewModel> viewModel_;
    managed::Handle<Vantor::Menus::GoldShop::GoldPopupCommand> command_;

  private:
    std::string dir_;
    managed::Handle<MorvaEngine::GameObject> rowPrefab_;
};

}  // namespace goldshoptest
