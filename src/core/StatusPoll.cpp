#include "core/StatusPoll.hpp"

#include "core/AccountServices.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string FAIL = "fail";
const char FIELD_SEPARATOR = '`';
// The stored data are followed at once by the next request.
constexpr double AFTER_STORED_DATA = 1;

std::shared_ptr<StatusPoll> thePoll;

// Hears the timer for the poll; it outlives every poll.
class TimerListener : public pf::Lifetime {
public:
    void eventTimer() { StatusPoll::tick(); }
};
TimerListener timerListener;

std::vector<std::string_view> splitFields(std::string_view reply) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t at = reply.find(FIELD_SEPARATOR);
        fields.push_back(reply.substr(0, at));
        if (at == std::string_view::npos) return fields;
        reply.remove_prefix(at + 1);
    }
}

// The decimal number the whole text spells (blank is 0), or none.
std::optional<double> numberOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty()) return 0;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || std::isnan(value))
        return std::nullopt;
    return value;
}

// The number truncated to a whole one within 32 bits; 0 when the text is no number.
std::int32_t countOf(std::string_view text) {
    const double value = numberOf(text).value_or(0);
    return static_cast<std::int32_t>(std::clamp(std::trunc(value),
                                                double(std::numeric_limits<std::int32_t>::min()),
                                                double(std::numeric_limits<std::int32_t>::max())));
}

void arm(double ms) {
    auto& timer = *UserAuthentication::MP_STATUS_LOAD_TIMER;
    timer.addEventListener(pf::TimerEvent::TIMER, &timerListener, &TimerListener::eventTimer);
    timer.reset();
    timer.setDelay(ms);
    timer.start();
}

} // namespace

const std::shared_ptr<StatusPoll>& StatusPoll::current() {
    return thePoll;
}

void StatusPoll::start() {
    if (UserAuthentication::username.empty()) return;
    UserAuthentication::MP_STATUS_DELAY = UserAuthentication::MP_STATUS_MIN_INTERVAL;
    if (thePoll) return;
    thePoll = std::make_shared<StatusPoll>();
    thePoll->send();
}

void StatusPoll::tick() {
    if (!thePoll) return;
    stopTimer();
    thePoll->send();
}

void StatusPoll::drop() {
    thePoll.reset();
}

void StatusPoll::stopTimer() {
    UserAuthentication::MP_STATUS_LOAD_TIMER->stop();
}

void StatusPoll::resetShared() {
    thePoll.reset();
    UserAuthentication::MP_STATUS_LOAD_TIMER->reset();
    UserAuthentication::MP_STATUS_LOAD_TIMER =
        std::make_shared<pf::Timer>(UserAuthentication::MP_STATUS_MIN_INTERVAL, 1);
    UserAuthentication::MP_STATUS_DELAY = UserAuthentication::MP_STATUS_MIN_INTERVAL;
}

StatusPoll::StatusPoll() : loader_(std::make_shared<pf::URLLoader>()) {
    loader_->addEventListener(pf::Event::COMPLETE, this, &StatusPoll::eventReply);
    loader_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &StatusPoll::eventIoError);
}

StatusPoll::~StatusPoll() = default;

void StatusPoll::send() {
    stopped_ = false;
    // Built from the session as it is now; a request still out is replaced.
    loader_->load(UserAuthentication::scriptRequest(UserAuthentication::MP_STATUS_SCRIPT,
                                                    {{"p", UserAuthentication::username},
                                                     {"a", UserAuthentication::passwordHash},
                                                     {"d", Startup::DEVICE_IDENTIFIER}}));
}

void StatusPoll::stop() {
    stopped_ = true;
}

void StatusPoll::eventReply() {
    // A poll that was dropped hears nothing more; its loader went with it.
    if (thePoll.get() != this) return;
    auto self = thePoll;
    const std::string reply = loader_->data();

    UserAuthentication::MP_STATUS_FLAG = false;
    UserAuthentication::MP_NEWS_FLAG = false;
    if (Startup::REQUIRE_CLOUD_LOAD || !UserAuthentication::hasAuthenticated) {
        stopTimer();
        stop();
        return;
    }
    if (!Startup::NETWORK_AVAILABLE) account::sendPendingCredits();
    Startup::NETWORK_AVAILABLE = true;

    if (reply == FAIL) {
        stop();
    } else if (reply.starts_with('{')) {
        handleStoredData(reply);
    } else {
        handleCounts(reply);
    }
}

void StatusPoll::handleStoredData(const std::string& reply) {
    // Armed first, so that the poll runs on whatever the reload meets.
    arm(AFTER_STORED_DATA);
    const auto& data = Startup::CURRENT_DATA;
    if (data && data->initialCloudLoadComplete && reply != data->dumpCloud() &&
        Startup::ACTIVE_STAGE)
        Startup::ACTIVE_STAGE->dataReloadReturnToMainMenu();
}

void StatusPoll::handleCounts(const std::string& reply) {
    const auto fields = splitFields(reply);
    if (fields[0] != "0") {
        UserAuthentication::MP_STATUS_FLAG = true;
        UserAuthentication::MP_STATUS_COUNT = countOf(fields[0]);
    } else {
        UserAuthentication::MP_STATUS_COUNT = 0;
    }
    // An empty news field is no news; one that is not a number is.
    if (fields.size() > 1 && numberOf(fields[1]).value_or(1) != 0)
        UserAuthentication::MP_NEWS_FLAG = true;
    if (fields.size() > 2) Startup::CURRENT_LOOT_AVAILABLE = countOf(fields[2]);

    account::refreshCounter();
    if (UserAuthentication::MP_STATUS_FLAG || UserAuthentication::MP_NEWS_FLAG)
        UserAuthentication::MP_STATUS_DISPATCHER->dispatchEvent(
            pf::Event(UserAuthentication::MP_STATUS_ALERT));
    // An alert listener may have logged out, which drops this poll and stops the timer.
    if (thePoll.get() != this) return;
    armAtGrowingInterval();
}

void StatusPoll::armAtGrowingInterval() {
    arm(UserAuthentication::MP_STATUS_DELAY);
    UserAuthentication::MP_STATUS_DELAY =
        std::min(UserAuthentication::MP_STATUS_DELAY + UserAuthentication::MP_STATUS_INCREMENT,
                 UserAuthentication::MP_STATUS_MAX_INTERVAL);
}

// The poll is the game's only way back online, so it goes on at the growing interval; the
// first reply after the outage brings the counter, the loot count and the alerts back.
void StatusPoll::eventIoError(pf::IOErrorEvent& event) {
    if (thePoll.get() != this) return;
    if (Startup::NETWORK_AVAILABLE)
        std::cerr << "vocabrazor: the status poll could not reach the data server: " << event.text
                  << '\n';
    Startup::NETWORK_AVAILABLE = false;
    account::refreshCounter();
    armAtGrowingInterval();
}

void UserAuthentication::multiplayerActive() {
    StatusPoll::start();
}

} // namespace vz
