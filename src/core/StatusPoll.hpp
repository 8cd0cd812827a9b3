#pragma once

#include "platform/http.hpp"
#include "platform/lifetime.hpp"

#include <memory>
#include <string>

namespace vz {

// The account status poll: one reusable request to mpStatus.php at a time, the next one armed on
// MP_STATUS_LOAD_TIMER of UserAuthentication after each reply. It exists from its first start
// (multiplayerActive) until a log-in or a log-out drops it; while it exists it may be stopped (a
// "fail" reply, a reply while no session exists or the account is being reloaded), and then only
// the tick of a log-in reply sends again. A failed request marks the network unavailable and
// tries again at the growing interval.
class StatusPoll : public platform::Lifetime {
public:
    // The poll that exists, or none.
    static const std::shared_ptr<StatusPoll>& current();

    // The player is active: starts a poll when none exists, else sets the next interval back to
    // the minimum. Nothing while nobody is logged in.
    static void start();
    // A poll that exists sends its request at once; the armed timer stops with it.
    static void tick();
    // Forgets the poll: a reply still on its way is never handled. The timer is left as it is.
    static void drop();
    static void stopTimer();
    // Puts the poll and its timer back as they are at launch.
    static void resetShared();

    StatusPoll();
    ~StatusPoll() override;

    bool stopped() const { return stopped_; }

private:
    void send();
    void eventReply();
    void eventIoError(platform::IOErrorEvent& event);
    void stop();
    void handleStoredData(const std::string& reply);
    void handleCounts(const std::string& reply);
    void armAtGrowingInterval();

    std::shared_ptr<platform::URLLoader> loader_;
    bool stopped_ = false;
};

} // namespace vz
