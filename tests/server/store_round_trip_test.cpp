#include "art/TimelineClip.hpp"
#include "core/DataManager.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/IAP.hpp"
#include "economy/Store.hpp"
#include "economy/StoreScreen.hpp"
#include "platform/http_transport.hpp"
#include "platform/navigate.hpp"
#include "platform/shared_object.hpp"
#include "running_server.hpp"
#include "shell/GameClasses.hpp"
#include "support/local_server.hpp"
#include "support/root_fixture.hpp"
#include "ui/SquareButton.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>

namespace vz::test {
namespace {

// The game's wallet and store against the real data server, with the test as the browser.
class StoreRoundTripTest : public RootFixture {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        RootFixture::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("vz-store-round-trip-" + std::to_string(::getpid()));
        pf::SharedObject::setStorageFolder(folder.string());
        pf::setTransport(nullptr);
        setenv("no_proxy", "127.0.0.1", 1);
        pf::setNavigateRecorder([this](const std::string& url) { opened.push_back(url); });
        UserAuthentication::AUTH_SERVER = server.base();
        UserAuthentication::SALT = SERVER_SALT;
        Startup::DEVICE_IDENTIFIER = "store-device";
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        events.listen(*request, UserAuthentication::USER_CREATED);
        events.listen(*request, UserAuthentication::USER_AUTHENTICATED);
    }
    void TearDown() override {
        pf::setNavigateRecorder({});
        request.reset();
        Startup::CURRENT_IAP.reset();
        Startup::CURRENT_DATA.reset();
        pf::SharedObject::closeAll();
        RootFixture::TearDown();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
    }
    bool await(const std::function<bool()>& done) { return runUntil(rt, done); }
    IAP& wallet() { return *Startup::CURRENT_IAP; }

    RunningServer server{"store-round-trip"};
    std::filesystem::path folder;
    std::shared_ptr<UserAuthentication> request = std::make_shared<UserAuthentication>();
    EventLog events;
    std::vector<std::string> opened;
};

TEST_F(StoreRoundTripTest, ReadTheBalanceBuyCreditsThroughThePaymentPageAndSpendSome) {
    request->createUser("Buyer", "secret", "");
    ASSERT_TRUE(await([&] { return events.entries.size() == 1; }));
    request->authenticateUser("Buyer", "secret");
    ASSERT_TRUE(await([&] { return events.entries.size() == 2; }));
    ASSERT_EQ(events.entries.back(), UserAuthentication::USER_AUTHENTICATED);
    ASSERT_TRUE(Startup::CURRENT_IAP);
    ASSERT_TRUE(await([&] { return wallet().creditsReadyToView(); }));
    EXPECT_EQ(wallet().serverCredits(), 0);

    // The store opens once the wallet's one request slot is free.
    ASSERT_TRUE(await([&] { return !wallet().isProcessingCreditTransaction(); }));
    wallet().showPurchaseScreen();
    ASSERT_TRUE(await([&] { return IAP::isPurchaseScreenShowing(); }));
    auto& store = wallet().store();
    store.storeScreen()->productButtons().at(0)->dispatchEvent(
        pf::Event(ButtonClass::BUTTON_CLICK));
    ASSERT_TRUE(await([&] { return !opened.empty(); }));

    // The browser opens the page and pays.
    const std::string page = opened[0];
    const std::string path = page.substr(page.find("/1.0.0/"));
    httplib::Client browser("127.0.0.1", server.port());
    auto shown = browser.Get(path.c_str());
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->body.find("Pay $0.99"), std::string::npos) << shown->body;
    auto paid = browser.Post(path.substr(0, path.find('?')).c_str(),
                             httplib::Params{{"e", store.transactionToken()}});
    ASSERT_TRUE(paid);
    EXPECT_NE(paid->body.find("Payment complete"), std::string::npos);

    // CONTINUE reads the balance again, once the wallet's one request slot is free (a refresh
    // asked for while it is taken sends nothing). The status poll may have sent the unsent
    // changes first and brought the new balance already, so the read is awaited to its answer:
    // a spend while it is out would be refused.
    ASSERT_TRUE(await([&] { return !wallet().isProcessingCreditTransaction(); }));
    store.statusScreen()
        ->child<SquareButton>("actionButton")
        ->dispatchEvent(pf::Event(ButtonClass::BUTTON_CLICK));
    ASSERT_TRUE(await([&] {
        return !wallet().isProcessingCreditTransaction() && wallet().serverCredits() == 1'000'000;
    }));

    EXPECT_EQ(wallet().adjustCredits(-Startup::HEAL_BURST_COST), 0);
    ASSERT_TRUE(await([&] { return !wallet().isProcessingCreditTransaction(); }));
    EXPECT_EQ(wallet().serverCredits(), 920'000);
    EXPECT_EQ(wallet().pendingCredits(), 0);
}

} // namespace
} // namespace vz::test
