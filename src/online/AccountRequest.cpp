// The request object of UserAuthentication: log in, create an account, change an account.

#include "content/Achievement.hpp"
#include "core/AccountServices.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "core/StringUtils.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/runtime.hpp"
#include "ui/ModalDialog.hpp"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <string_view>
#include <vector>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string VALID_LOGIN = "validLogin";
const std::string CREATED = "created";
const std::string TAKEN = "taken";
const std::string UPDATED = "updated";
const std::string NO_CHANGE = "NOCHANGE";
// The number of colon-separated fields that handleLogIn reads, at indices 0 to 7.
constexpr std::size_t LOGIN_FIELDS = 8;

// 0 when the text is no whole number within 32 bits.
std::int32_t toInteger(std::string_view text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text: "12" gives 12, while "12x" and an empty text give 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void report(const std::string& line) {
    std::cerr << "vocabrazor: " << line << '\n';
}

} // namespace

// One loader serves log-in, creation and update alike, so request_ has to tell eventReply whose
// answer has come.
UserAuthentication::UserAuthentication() : loader_(std::make_shared<pf::URLLoader>()) {
    loader_->addEventListener(pf::Event::COMPLETE, this, &UserAuthentication::eventReply);
    loader_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &UserAuthentication::eventIoError);
}

UserAuthentication::~UserAuthentication() = default;

void UserAuthentication::authenticateUser(const std::string& name, const std::string& password,
                                          bool isHash) {
    // Name and hash wait in the pending members until the log-in is accepted. A refused or failed
    // attempt therefore leaves username and passwordHash of the current session untouched.
    pendingHash_ = isHash ? password : hashPassword(password);
    pendingName_ = name;
    // The built-in account needs no server. An unset built-in hash opens nothing.
    if (name == ANONYMOUS_USERNAME && !ANONYMOUS_PASSWORD.empty() &&
        pendingHash_ == ANONYMOUS_PASSWORD) {
        loader_->close();
        // Moving the number on makes a failure that an earlier request left waiting in fail() drop
        // out, so it cannot follow this success.
        ++attempt_;
        username = name;
        passwordHash = pendingHash_;
        hasAuthenticated = true;
        apnsSubscribe();
        // Raised before authenticateUser returns, unlike an answer from the server. A caller must
        // have its waiting message up before the call, as AccountLogin does, or that message would
        // cover the result.
        raise(USER_AUTHENTICATED);
        account::refreshCredits();
        return;
    }
    send(Request::LogIn, {{"u", name},
                          {"p", pendingHash_},
                          {"c", "NO"},
                          {"v", std::to_string(Startup::MULTIPLAYER_VERSION)}});
}

void UserAuthentication::createUser(const std::string& name, const std::string& password,
                                    const std::string& email) {
    pendingHash_ = hashPassword(password);
    pendingName_ = name;
    send(Request::Create, {{"u", name},
                           {"e", email},
                           {"p", pendingHash_},
                           {"c", "YES"},
                           {"v", std::to_string(Startup::MULTIPLAYER_VERSION)}});
}

void UserAuthentication::updateUser(const std::string& oldPassword, const std::string& email,
                                    const std::string& newPassword, const std::string& notify,
                                    const std::string& mode) {
    const std::string oldHash = hashPassword(oldPassword);
    // Without a new password the word NOCHANGE is sent in place of a hash, and pendingHash_ keeps
    // the old hash. With one, both carry the new hash. handleUpdate can thus take over
    // pendingHash_ in either case, and the word itself is not stored as a hash.
    const std::string newHash = newPassword.empty() ? NO_CHANGE : hashPassword(newPassword);
    pendingName_ = username;
    pendingHash_ = newPassword.empty() ? oldHash : newHash;
    send(Request::Update, {{"u", username},
                           {"p", oldHash},
                           {"c", "CHANGE"},
                           {"v", std::to_string(Startup::MULTIPLAYER_VERSION)},
                           {"n", newHash},
                           {"e", email},
                           {"o", notify},
                           {"m", mode}});
}

void UserAuthentication::send(Request kind, const Parameters& parameters) {
    request_ = kind;
    // Counted before the settings are tested, so that a failure deferred below carries the number
    // of this request.
    ++attempt_;
    // Without an address or a salt no request could be answered or trusted; say so as a
    // failure of the connection, after the call, as a real one would come.
    if (AUTH_SERVER.empty() || SALT.empty()) {
        loader_->close();
        fail(AUTH_SERVER.empty() ? "no data server is configured (the setting \"server\")"
                                 : "no shared salt is configured (the setting \"salt\")");
        return;
    }
    loader_->load(scriptRequest(LOGIN_SCRIPT, parameters));
}

void UserAuthentication::fail(const std::string& text) {
    // The deferred call may run when this object is gone or busy with a newer request. The
    // lifetime token covers the first case and the copied number the second: a failure queued at
    // attempt 3 does nothing once attempt_ is 4.
    auto alive = lifetimeToken();
    pf::runtime().defer([this, alive, attempt = attempt_, text] {
        // A request made since replaces this one, failure included.
        if (!alive.expired() && attempt == attempt_) eventFailure(text);
    });
}

void UserAuthentication::eventIoError(pf::IOErrorEvent& event) {
    eventFailure(event.text);
}

void UserAuthentication::eventFailure(const std::string& text) {
    // Stored before the event is raised, so the reason is in place when listeners run.
    lastError_ = text;
    report("the data server could not be reached: " + text);
    raise(CONNECTION_ERROR);
}

void UserAuthentication::eventReply() {
    const std::string reply = loader_->data();
    switch (request_) {
    case Request::LogIn:
        handleLogIn(reply);
        break;
    case Request::Create:
        handleCreate(reply);
        break;
    case Request::Update:
        handleUpdate(reply);
        break;
    }
}

void UserAuthentication::handleLogIn(const std::string& reply) {
    std::vector<std::string> fields = StringUtils::split(reply, ':');
    if (fields[0] == VALID_LOGIN) {
        // Pads a short reply with empty fields and cuts nothing from a longer one, which keeps the
        // indices below in range. After "validLogin:ann" fields 2 to 7 are empty and both totals
        // become 0.
        fields.resize(std::max(fields.size(), LOGIN_FIELDS));
        // The server's form of the name replaces the typed one; a reply without one keeps it.
        username = fields[1].empty() ? pendingName_ : fields[1];
        emailAddress = fields[2];
        emailNotify = fields[3];
        multiplayerEnabled = fields[4];
        MP_TOTAL_ACTIVE = toInteger(fields[6]);
        MP_TOTAL_REGISTERED = toInteger(fields[7]);
        passwordHash = pendingHash_;
        hasAuthenticated = true;

        // The poll from before this log-in goes first, so the tick at the end of the method can
        // reach only one created since.
        account::dropStatusPoll();
        apnsSubscribe();
        // An empty or "0" count raises no alert and leaves the flag and count as they were.
        // Otherwise both are set before the dispatch, so listeners find them current.
        if (!fields[5].empty() && fields[5] != "0") {
            MP_STATUS_FLAG = true;
            MP_STATUS_COUNT = toInteger(fields[5]);
            MP_STATUS_DISPATCHER->dispatchEvent(pf::Event(MP_STATUS_ALERT));
        }
        Achievement::registerStatistic("login", 1, true);
        if (auto data = Startup::CURRENT_DATA) data->forceLoadFromCloud();
        account::refreshCredits();
        account::replaceWallet();
        // Raised after the session's name and hash are in place, because AccountLogin's handler
        // passes both to rememberLogin.
        raise(USER_AUTHENTICATED);
    } else if (fields[0] == BAD_VERSION_REPLY) {
        raise(BAD_VERSION);
    } else {
        raise(USER_NOT_AUTHENTICATED);
    }
    // Reached after every log-in reply, refusals included.
    account::tickStatusPoll();
}

void UserAuthentication::handleCreate(const std::string& reply) {
    // A created account is also logged in: the pending name and hash become the session's, without
    // a second request.
    if (reply == CREATED) {
        username = pendingName_;
        passwordHash = pendingHash_;
        hasAuthenticated = true;
        apnsSubscribe();
        raise(USER_CREATED);
    } else if (reply == TAKEN) {
        // Matched by its start only, since a log-in reply carries further fields after this word.
        // Nothing is stored for it, so the session stays as it was.
        raise(USER_EXISTS);
    } else if (reply.starts_with(VALID_LOGIN)) {
        raise(CREATE_ANSWERED_AS_LOGIN);
    } else {
        // No event is raised for other replies. The player sees the server's own text, or a fixed
        // sentence when the reply is empty.
        report("the data server refused to create the account: " + reply);
        ModalDialog::displayMessage(
            reply.empty() ? "The data server gave no answer. Please try again later." : reply,
            true);
    }
}

void UserAuthentication::handleUpdate(const std::string& reply) {
    // On a refusal the session keeps its old hash, which is still the one the server knows.
    if (reply != UPDATED) {
        raise(USER_UPDATE_FAILED);
        return;
    }
    passwordHash = pendingHash_;
    // Only a login that is already remembered is stored again, so a player who chose not to keep
    // one still has none. Without this step the stored hash would be the old one after a change of
    // password, and the next log-in with it would be refused.
    if (const std::string name = rememberedUsername(); !name.empty())
        rememberLogin(name, pendingHash_);
    raise(USER_UPDATED);
}

void UserAuthentication::raise(const std::string& type) {
    dispatchEvent(pf::Event(type));
}

} // namespace vz
