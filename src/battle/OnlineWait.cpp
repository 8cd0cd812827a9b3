/*
 * Builds the signed web request that reports a move and reads the plain-text replies. moveAddress
 * calls signature and sends its result along with the fields it was made from.
 */
#include "battle/OnlineWait.hpp"

#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"

#include <charconv>

namespace vz {

// The order of the fields and the underscores, including the last one, are part of the hashed
// text; changing either changes the signature.
std::string OnlineWait::signature(const Move& move) {
    const std::string& user = UserAuthentication::username;
    return UserAuthentication::hashPassword(user + "_" + UserAuthentication::passwordHash + "_" +
                                            move.move + "_" + std::to_string(move.gameID) + "_" +
                                            move.opponent + "_");
}

std::string OnlineWait::moveAddress(const Move& move) {
    const auto request = UserAuthentication::scriptRequest(
        UserAuthentication::SCORING_SCRIPT, {{"p", UserAuthentication::username},
                                             {"a", UserAuthentication::passwordHash},
                                             {"d", move.move},
                                             {"f", move.opponent},
                                             {"h", signature(move)},
                                             {"i", std::to_string(move.gameID)},
                                             {"v", std::to_string(Startup::MULTIPLAYER_VERSION)},
                                             {"x", std::to_string(move.actionIndex)},
                                             {"z", move.forfeit}});
    return platform::toHttpRequest(request).url;
}

std::int32_t OnlineWait::moveCount(const std::string& reply) {
    std::int32_t count = 0;
    const char* end = reply.data() + reply.size();
    const auto [at, error] = std::from_chars(reply.data(), end, count);
    // The whole reply must be a number: "12" gives 12, while "12x", "-3" and an empty reply give
    // 0, the same as no moves.
    if (error != std::errc() || at != end || count < 0) return 0;
    return count;
}

bool OnlineWait::recordText(const std::string& reply, std::string& record) {
    // The prefix must stand at the very start; otherwise record is left untouched. A bare "OK;"
    // succeeds with an empty record.
    if (reply.rfind("OK;", 0) != 0) return false;
    record = reply.substr(3);
    return true;
}

} // namespace vz
