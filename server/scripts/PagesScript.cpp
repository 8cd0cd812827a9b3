// The pages the game shows in its page viewer or opens in the browser: info.php (the general news
// without a query; the player's news with p and a), define.php (w, a word), and the web site's
// legalFormatted.html and forgotPassword.html, which the local server serves beside its scripts.
//
// The pages are in the HTML subset that the game's text fields show. This server keeps no news
// and no dictionary: the pages say what it does keep.

#include "Games.hpp"
#include "Html.hpp"
#include "Router.hpp"

namespace vz::server {

namespace {

std::string page(const std::string& title, const std::string& body) {
    return "<p align=\"center\"><font size=\"30\" color=\"#FFCC99\">" + htmlEscaped(title) +
           "</font></p><br>" + body;
}

std::string generalNews() {
    return page("NEWS",
                "<p>Welcome to the Vocabrazor data server on this machine.</p><br>"
                "<p>Log in to challenge other pilots: name an opponent in the lobby, or take a "
                "random challenge and meet the next pilot who asks for one. Every move goes to "
                "this server, and your opponent plays it on their own device.</p><br>"
                "<p>Credits and loot tiles are kept with your account.</p>");
}

std::string playersNews(Games& games, const std::string& name) {
    const auto awaiting = games.awaitingCount(name);
    const std::string matches = awaiting == 0 ? "No online match awaits your move."
                                : awaiting == 1
                                    ? "One online match awaits your move."
                                    : std::to_string(awaiting) + " online matches await your move.";
    return page("NEWS",
                "<p>Welcome back, <b>" + htmlEscaped(name) + "</b>.</p><br><p>" + matches + "</p>");
}

std::string definition(const std::string& word) {
    return page(word.empty() ? "DEFINITION" : word,
                "<p>This data server keeps no dictionary, so it has no definition to show.</p>");
}

const std::string LEGAL =
    "<p>This copy of Vocabrazor plays online through a data server on your own machine. Your "
    "account, matches, credits and loot tiles are kept there and nowhere else.</p><br>"
    "<p>Purchases go through the server's stand-in payment page: no payment is taken.</p>";

const std::string FORGOT =
    "<p>The local data server cannot send a new password. Create a new account from the "
    "log-in screen.</p>";

} // namespace

void addPagesScript(Router& router, Services& services) {
    auto games = std::make_shared<Games>(services.db);
    router.add(
        "info.php",
        [&services, games](const ScriptRequest& request) {
            if (!request.has("p")) return generalNews();
            // The player's news is theirs only: others see the general news.
            auto account = services.accounts.authenticate(request.get("p"), request.get("a"));
            return account ? playersNews(*games, account->name) : generalNews();
        },
        Router::HTML);
    router.add(
        "define.php", [](const ScriptRequest& request) { return definition(request.get("w")); },
        Router::HTML);
    router.add(
        "legalFormatted.html", [](const ScriptRequest&) { return page("LEGAL", LEGAL); },
        Router::HTML);
    router.add(
        "forgotPassword.html",
        [](const ScriptRequest&) {
            return "<html><body>" + page("PASSWORD", FORGOT) + "</body></html>";
        },
        Router::HTML);
}

} // namespace vz::server
