#pragma once

#include "platform/http.hpp"

#include <cstdint>
#include <string>

namespace vz {

// The battle's side of the online turn exchange, as plain logic: the signed move request, the
// readings of the server's move count and record replies, and the waits between the polls. The
// screen sends what this builds and acts on what it reads.
class OnlineWait {
public:
    // The next move-count request after a reply without new moves, and after a failure.
    static constexpr double POLL_MS = 5000;
    static constexpr double RETRY_MS = 30000;

    // One move of the player for record.php: the move text (or "V" for the victory claim), the
    // opponent's user name when the move ends the turn (else empty), the match id, the count of
    // moves known to the server when it is queued, and the forfeit flag "1" or "0". Signed over
    // the user name, the password hash, the move, the match id and the opponent field, each
    // followed by "_".
    struct Move {
        std::string move;
        std::string opponent;
        std::int32_t gameID = 0;
        std::int32_t actionIndex = 0;
        std::string forfeit = "0";
    };
    static std::string signature(const Move& move);
    // The complete address of the request, with the session's credentials.
    static std::string moveAddress(const Move& move);

    // The move count of the match from mpStatus.php; a reply that is not a whole number counts 0.
    static std::int32_t moveCount(const std::string& reply);

    // The record from getGames.php: the text after "OK;", or none for any other reply.
    static bool recordText(const std::string& reply, std::string& record);
};

} // namespace vz
