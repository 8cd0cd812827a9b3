// login.php: log in (c = "NO"), create an account (c = "YES"), change it (c = "CHANGE").

#include "Games.hpp"
#include "Router.hpp"
#include "UserNames.hpp"

#include <algorithm>

namespace vz::server {

namespace {

// Accepted in place of a new password hash or e-mail address only; the notify and mode fields have
// no such word and must be sent with every change.
const std::string NO_CHANGE = "NOCHANGE";
// The client's built-in account never reaches the server and no one may take its name.
const std::string BUILT_IN_NAME = "Nameless Wonder";
// Counted in characters, not bytes. BAD_NAME spells out the same number, so the two must be
// changed together.
constexpr std::size_t MAX_NAME = 40;
constexpr std::size_t MAX_EMAIL = 254;

const std::string BAD_NAME =
    "A user name must be 1 to 40 characters long, without spaces at either end, invisible or "
    "unusual space characters, line breaks, or the characters : , ; ` | and ~.";
const std::string BAD_EMAIL =
    "That e-mail address cannot be used: it must be at most 254 characters long, without the "
    "characters : , ; ` | and ~ or line breaks.";
const std::string BAD_PASSWORD = "The password could not be read. Please try again.";
const std::string INVALID_REQUEST = "invalid request";

// Replies and match records separate their fields with these; a name or an address must not
// hold one.
bool plainText(const std::string& text) {
    // The byte is taken as unsigned because a signed char would make the bytes of non-ASCII
    // letters negative, and so below 0x20 and refused.
    return std::none_of(text.begin(), text.end(), [](unsigned char c) {
        return c < 0x20 || c == 0x7F || c == ':' || c == ',' || c == ';' || c == '`' || c == '|' ||
               c == '~';
    });
}

// Characters, not bytes: every byte that does not continue a UTF-8 sequence.
std::size_t characters(const std::string& text) {
    // A two-byte letter such as C3 A9 counts once: C3 & C0 is C0, while A9 & C0 is 80 and is
    // skipped.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// Neither the count nor plainText refuses an empty text, so the lower bound of one character can
// only come from names::distinguishable.
bool validName(const std::string& name) {
    return names::distinguishable(name) && characters(name) <= MAX_NAME && plainText(name);
}

// Checks length and separators only, not the form of an address; an empty one passes.
bool validEmail(const std::string& email) {
    return characters(email) <= MAX_EMAIL && plainText(email);
}

std::string logIn(Services& services, Games& games, const ScriptRequest& request) {
    auto account = services.accounts.authenticate(request.get("u"), request.get("p"));
    if (!account) return Router::INVALID_CREDENTIALS;
    // Counted as the status poll counts them.
    const std::string awaiting = std::to_string(games.awaitingCount(account->name));
    // The client can split this reply at ":" only because validName and validEmail keep that
    // character out of both texts. The name sent is the one stored with the account, not the
    // spelling in the request.
    return "validLogin:" + account->name + ":" + account->email + ":" + account->notify + ":" +
           account->mode + ":" + awaiting + ":" + std::to_string(services.accounts.activeCount()) +
           ":" + std::to_string(services.accounts.registeredCount());
}

std::string create(Services& services, const ScriptRequest& request) {
    const std::string name = request.get("u");
    const std::string email = request.get("e");
    const std::string hash = request.get("p");
    if (!validName(name)) return BAD_NAME;
    if (!validEmail(email)) return BAD_EMAIL;
    if (!Accounts::isPasswordHash(hash)) return BAD_PASSWORD;
    // Answered like a name that is already registered, before the account store is asked.
    if (names::sameName(name, BUILT_IN_NAME)) return "taken";
    return services.accounts.create(name, email, hash) == Accounts::Created::Created ? "created"
                                                                                     : "taken";
}

std::string change(Services& services, const ScriptRequest& request) {
    const std::string newHash = request.get("n");
    const std::string email = request.get("e");
    const std::string notify = request.get("o");
    const std::string mode = request.get("m");
    // All four fields are checked before anything is written, so one bad field leaves the whole
    // account unchanged. This also comes before the credentials, so a malformed request gets the
    // same answer whoever sends it.
    if ((newHash != NO_CHANGE && !Accounts::isPasswordHash(newHash)) ||
        (email != NO_CHANGE && !validEmail(email)) || (notify != "0" && notify != "1") ||
        (mode != "0" && mode != "1" && mode != "2"))
        return INVALID_REQUEST;
    auto account = services.accounts.authenticate(request.get("u"), request.get("p"));
    if (!account) return Router::INVALID_CREDENTIALS;
    // Turns the NOCHANGE word into an empty optional, so that it is never passed on as a hash or
    // an address.
    const auto unless = [](const std::string& value) {
        return value == NO_CHANGE ? std::nullopt : std::optional<std::string>(value);
    };
    services.accounts.change(account->name, unless(newHash), unless(email), notify, mode);
    return "updated";
}

} // namespace

void addLoginScript(Router& router, Services& services) {
    // The handler outlives this function, so it shares ownership of the Games object; services is
    // held by reference and must outlive the router.
    auto games = std::make_shared<Games>(services.db);
    router.add("login.php", [&services, games](const ScriptRequest& request) -> std::string {
        if (!Router::versionAccepted(request.get("v"))) return Router::BAD_VERSION;
        const std::string command = request.get("c");
        if (command == "NO") return logIn(services, *games, request);
        if (command == "YES") return create(services, request);
        if (command == "CHANGE") return change(services, request);
        return INVALID_REQUEST;
    });
}

} // namespace vz::server
