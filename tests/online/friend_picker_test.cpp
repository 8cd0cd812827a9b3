/*
 * Checks the friend picker from its reply to its rows: how the list text is cut up, how the filter
 * narrows the names, and when a row fetches its picture. A fake transport answers the list address
 * and one picture address per id, and its recorded requests show what was fetched and how often. A
 * row starts as flickering noise and ends either with its picture or with the noise frozen.
 * Picture answers are scripted before the list is opened, since opening it runs frames in which
 * visible rows may already ask.
 */
#include "core/UserAuthentication.hpp"
#include "online/FriendLineItem.hpp"
#include "online/FriendPicker.hpp"
#include "platform/http_fake.hpp"
#include "platform/renderer.hpp"
#include "platform/text_field.hpp"
#include "support/harness.hpp"
#include "ui/ScrollablePane.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

const std::string DATA = "https://data.test/1.0.0/";
const std::string FRIENDS = DATA + "fb/php/getFriendInfo.php";
const std::string PICTURES = "https://pictures.test/";

// Joins the id as it stands. A test with unusual characters passes the id already percent-encoded.
std::string picture(const std::string& id) {
    return PICTURES + id + "/picture";
}

// A w x h PNG of one colour.
std::string pngBytes(int w, int h, std::uint32_t rgb) {
    auto image = pf::makeImage(w, h);
    {
        // The inner block ends the drawing context before the surface is written out.
        pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
        // Cairo takes channels from 0 to 1, so 0x3366CC splits into 51, 102 and 204 and becomes
        // 0.2, 0.4 and 0.8.
        cairo_set_source_rgb(cr.get(), ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                             (rgb & 0xFF) / 255.0);
        cairo_paint(cr.get());
    }
    std::string bytes;
    cairo_surface_write_to_png_stream(
        image.get(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Cairo hands over the PNG in pieces, so each one is appended. The lambda has to work
            // as a plain C callback and cannot capture, which is why the string comes in through
            // closure.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

// The static icon's pixels, to tell flickering noise from a frozen one.
std::string pixels(const FriendLineItem& row) {
    cairo_surface_t* image = row.staticIcon()->image().get();
    // Cairo requires a flush before the pixel memory is read directly, so that pending drawing is
    // included.
    cairo_surface_flush(image);
    const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(image));
    // The length is given explicitly, because pixel data contains zero bytes that would end a C
    // string early. Stride times height covers any padding at the row ends too.
    return {data,
            size_t(cairo_image_surface_get_stride(image) * cairo_image_surface_get_height(image))};
}

class FriendPickerTest : public RuntimeFixture {
protected:
    void SetUp() override {
        UserAuthentication::AUTH_SERVER = DATA;
        FriendLineItem::PICTURE_SERVER = PICTURES;
        pf::setTransport(fake);
    }
    void TearDown() override {
        // The stage and the fixture both hold the picker. Both let go before the transport is
        // taken away.
        stage().removeChildren();
        picker.reset();
        pf::setTransport(nullptr);
        RuntimeFixture::TearDown();
    }
    // A picker on the stage, its friend list answered with the reply.
    void open(const std::string& reply) {
        // The answer is scripted before the picker is made, because the picker asks for its list
        // without waiting to be shown.
        fake->answer(FRIENDS, 200, reply);
        picker = std::make_shared<FriendPicker>();
        picker->addTitle("Pick a friend");
        stage().addChild(picker);
        runFrames(2);
    }
    // Rows that pass the current filter, in list order, including those scrolled out of view.
    std::vector<std::shared_ptr<FriendLineItem>> shownRows() const {
        std::vector<std::shared_ptr<FriendLineItem>> rows;
        for (const auto& item : picker->list()->filterContents)
            rows.push_back(std::dynamic_pointer_cast<FriendLineItem>(item));
        return rows;
    }
    std::vector<std::string> shownNames() const {
        std::vector<std::string> names;
        for (const auto& row : shownRows())
            names.push_back(row->friendName);
        return names;
    }
    // Adds to what the field already holds, so a test clears the filter before typing another. The
    // key release is 'A' whatever the text is.
    void typeFilter(const std::string& text) {
        stage().setFocus(picker->filterField().get());
        stage().textInput(text);
        stage().keyUp('A');
    }
    void clearFilter() {
        stage().setFocus(picker->filterField().get());
        // One backspace for each character. The length is read once, before the first deletion, so
        // the shrinking text does not cut the loop short.
        for (int i = picker->filterField()->length(); i > 0; --i)
            stage().keyDown(pf::KeyboardEvent::BACKSPACE);
        stage().keyUp(pf::KeyboardEvent::BACKSPACE);
    }
    // Compares whole addresses, so an id has to be given in the encoded form in which it was sent.
    size_t requestsTo(const std::string& address) const {
        size_t count = 0;
        for (const auto& request : fake->requests())
            count += request.url == address;
        return count;
    }

    std::shared_ptr<pf::FakeTransport> fake = std::make_shared<pf::FakeTransport>();
    std::shared_ptr<FriendPicker> picker;
};

TEST(FriendPickerReply, EntriesAreCutAtBarsThenCommasAndTrimmed) {
    using Entries = std::vector<FriendPicker::Entry>;
    struct Case {
        std::string reply;
        Entries entries;
    };
    // Bars separate friends and commas separate the parts of one friend. In " 11 ,\tAnn Lee \r\n|
    // 22,Bob\n" the outer blanks go but the space inside "Ann Lee" stays. An id without a comma
    // keeps an empty name, and a third part is dropped.
    const std::vector<Case> cases = {
        {"11,Ann Lee|22,Bob", {{"11", "Ann Lee"}, {"22", "Bob"}}},
        {"11,Ann Lee|22,Bob|", {{"11", "Ann Lee"}, {"22", "Bob"}}},
        {"|", {}},
        {"", {}},
        {" 11 ,\tAnn Lee \r\n| 22,Bob\n", {{"11", "Ann Lee"}, {"22", "Bob"}}},
        // A blank entry, as a reply ending in a line break leaves, is no friend.
        {"11,Ann|\n", {{"11", "Ann"}}},
        {"||11,Ann||", {{"11", "Ann"}}},
        {"11", {{"11", ""}}},
        {"11,Ann,extra", {{"11", "Ann"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FriendPicker::parseEntries(c.reply), c.entries) << "reply: " << c.reply;
}

TEST_F(FriendPickerTest, TheReplyFillsTheListInReplyOrder) {
    open("11,Ann Lee|22,Bob|");
    ASSERT_FALSE(fake->requests().empty());
    const auto& request = fake->requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url, FRIENDS);

    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Ann Lee", "Bob"}));
    const auto rows = shownRows();
    EXPECT_EQ(rows[0]->friendID, "11");
    EXPECT_EQ(rows[1]->searchFilter(), "Bob");
    EXPECT_EQ(picker->titleField()->text(), "Pick a friend");
}

TEST_F(FriendPickerTest, ABarAloneOrAFailedRequestLeavesTheListEmpty) {
    open("|");
    EXPECT_TRUE(picker->list()->paneContents().empty());

    stage().removeChildren();
    // The body is a valid list on purpose, so an empty pane shows that the status alone made the
    // picker ignore it.
    fake->answer(FRIENDS, 500, "11,Ann");
    picker = std::make_shared<FriendPicker>();
    stage().addChild(picker);
    runFrames(2);
    EXPECT_TRUE(picker->list()->paneContents().empty());
}

TEST_F(FriendPickerTest, AReplyBeforeThePickerIsShownWaitsForIt) {
    fake->answer(FRIENDS, 200, "11,Ann|22,Bob");
    picker = std::make_shared<FriendPicker>();
    // The frames run while the picker is off the stage. The reply is read into entries, but no
    // list is built until the picker is shown.
    runFrames(3);
    ASSERT_EQ(picker->entries().size(), 2u);
    EXPECT_EQ(picker->list(), nullptr);

    stage().addChild(picker);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Ann", "Bob"}));
    // The rows exist at once, while the picker itself fades in from invisible.
    EXPECT_EQ(picker->alpha(), 0);
    advance(300);
    EXPECT_EQ(picker->alpha(), 1);
}

TEST_F(FriendPickerTest, TheFilterShowsNamesHoldingItsTextInAnyCaseUntilCleared) {
    const std::vector<std::string> all = {"Anna", "Brian", "Bob", "DANIEL", "Carl"};
    open("1,Anna|2,Brian|3,Bob|4,DANIEL|5,Carl");
    const double rowWidth = shownRows().front()->width();
    // Makes sure that a row starts out nearly as wide as the list, which gives the width
    // comparison at the end a sound starting value.
    ASSERT_GT(rowWidth, picker->list()->contentWidth() - 4);
    typeFilter("an");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Anna", "Brian", "DANIEL"}));
    clearFilter();
    EXPECT_EQ(picker->filterField()->text(), "");
    EXPECT_EQ(shownNames(), all);
    typeFilter("AN");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Anna", "Brian", "DANIEL"}));
    clearFilter();
    EXPECT_EQ(shownNames(), all);

    // Every placement draws a row again, at the width it was given, not narrower each time.
    for (const auto& row : shownRows())
        EXPECT_EQ(row->width(), rowWidth) << row->friendName;
}

TEST_F(FriendPickerTest, ARowBelowTheVisiblePartAsksForItsPictureOnlyOnceScrolledIntoView) {
    std::string reply;
    // Ids run from 100 to 119, enough rows that the last one starts below the visible part.
    for (int i = 0; i < 20; ++i) {
        const std::string id = std::to_string(100 + i);
        reply += id + ",Friend " + std::to_string(i) + "|";
        fake->answer(picture(id), 200, pngBytes(100, 100, 0x3366CC));
    }
    open(reply);
    runFrames(5);
    const auto rows = shownRows();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(requestsTo(picture("100")), 1u);
    EXPECT_EQ(rows[0]->state(), FriendLineItem::State::Shown);
    ASSERT_NE(rows[0]->friendImage, nullptr);
    // Fitted to the icon's square.
    EXPECT_EQ(rows[0]->friendImage->width(), FriendLineItem::ICON_SIZE);
    EXPECT_EQ(requestsTo(picture("119")), 0u);
    EXPECT_FALSE(rows[19]->pictureRequested());

    // Drag the list up by a few screens' worth.
    const double x = 300;
    // Eight moves of 100 take the pointer from 900 up to 100. The frames after the release give
    // the list time to settle and the last row time to fetch its picture.
    stage().pointerDown(x, 900);
    for (int step = 1; step <= 8; ++step)
        stage().pointerMove(x, 900 - step * 100);
    stage().pointerUp(x, 100);
    runFrames(90);
    EXPECT_EQ(requestsTo(picture("119")), 1u);
    EXPECT_EQ(rows[19]->state(), FriendLineItem::State::Shown);
    // A row seen again is not asked for again, and keeps its picture.
    typeFilter("Friend 0");
    runFrames(5);
    EXPECT_EQ(requestsTo(picture("100")), 1u);
    EXPECT_EQ(rows[0]->getChildByName("imageHolder").get(), rows[0]->friendImage->parent());
}

TEST_F(FriendPickerTest, AFailedPictureFreezesTheNoiseWhereItIs) {
    // Returning no reply leaves the request open, which holds the row in its waiting state for as
    // long as the test needs.
    fake->answer(picture("7"), [](const pf::HttpRequest&) -> std::optional<pf::HttpReply> {
        return std::nullopt;
    });
    open("7,Zed");
    auto row = shownRows().at(0);
    ASSERT_EQ(row->state(), FriendLineItem::State::Static);
    const std::string before = pixels(*row);
    runFrames(1);
    EXPECT_NE(pixels(*row), before) << "the noise flickers while the picture is awaited";

    // The request still open now gets this answer. The count at the end confirms that no second
    // request was made.
    fake->answer(picture("7"), 404, "gone");
    runFrames(2);
    EXPECT_EQ(row->state(), FriendLineItem::State::Frozen);
    EXPECT_EQ(row->friendImage, nullptr);
    EXPECT_NE(row->diagnostic()->text().find("ioError"), std::string::npos);
    const std::string frozen = pixels(*row);
    runFrames(5);
    EXPECT_EQ(pixels(*row), frozen);

    // Laid out again (as each filter does), it stays frozen and is not asked for again.
    typeFilter("z");
    runFrames(5);
    EXPECT_EQ(pixels(*row), frozen);
    EXPECT_EQ(requestsTo(picture("7")), 1u);
}

TEST_F(FriendPickerTest, AnIdStaysInsideItsOwnPathSegment) {
    // A space, a question mark and a slash become %20, %3F and %2F. An id of ".." has nothing to
    // encode and would step out of the picture folder, so its row freezes and no such address is
    // requested.
    open("a b?c,One|x/../y,Two|..,Three");
    runFrames(3);
    EXPECT_EQ(requestsTo(picture("a%20b%3Fc")), 1u);
    EXPECT_EQ(requestsTo(picture("x%2F..%2Fy")), 1u);
    const auto rows = shownRows();
    EXPECT_EQ(rows[2]->state(), FriendLineItem::State::Frozen);
    for (const auto& request : fake->requests())
        EXPECT_EQ(request.url.find(PICTURES + "../"), std::string::npos);
}

// A person looks at build/snapshots/friend-picker.png: a filled picker, pictures of the first
// rows arrived, one still flickering, one failed.
TEST_F(FriendPickerTest, SnapshotOfAFilledPicker) {
    // A colour of 0 means no picture: Eve Quinn's request stays open and Frank Ode's fails with
    // 404. Eve is picked out by name first, since both have 0.
    const std::vector<std::pair<std::string, std::uint32_t>> friends = {
        {"Ann Lee", 0x3366CC}, {"Bob Marsh", 0xCC6633}, {"Dana Ito", 0x33AA66},
        {"Eve Quinn", 0},      {"Frank Ode", 0},        {"Gina Park", 0x9933CC}};
    std::string reply;
    for (size_t i = 0; i < friends.size(); ++i) {
        const std::string id = std::to_string(i + 1);
        reply += id + "," + friends[i].first + "|";
        if (friends[i].first == "Eve Quinn") {
            fake->answer(picture(id), [](const pf::HttpRequest&) -> std::optional<pf::HttpReply> {
                return std::nullopt;
            });
        } else if (friends[i].second == 0) {
            fake->answer(picture(id), 404, "");
        } else {
            fake->answer(picture(id), 200, pngBytes(64, 64, friends[i].second));
        }
    }
    open(reply);
    advance(500);
    ASSERT_EQ(picker->alpha(), 1);

    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    // Checks only that the file was written. What it shows is left to the person looking.
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "friend-picker.png").string()));
}

} // namespace
} // namespace vz::test
