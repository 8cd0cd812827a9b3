/*
 * Pins down the exact replies of login.php and cloudSave.php, what the account database holds on
 * disk, and how the server's settings are read. The HTTP tests share a fixture that starts a
 * server with an empty database for each test and wraps the requests in small helpers. Within a
 * test the requests build on each other: the account or copy left by one is the starting state of
 * the next, so their order matters. The older-database test and the settings test use
 * server::Accounts and server::Options directly, without HTTP.
 */
#include "Accounts.hpp"
#include "Database.hpp"
#include "platform/crypto.hpp"
#include "running_server.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sstream>

namespace vz::test {
namespace {

std::string hashOf(const std::string& password) {
    // RunningServer hands the same salt to the server's options. The result is 40 hex digits, and
    // the scripts receive this in place of the password.
    return platform::sha1Hex(password + SERVER_SALT);
}

// The scripts' replies to requests as the client sends them, over real HTTP.
class ScriptsTest : public ::testing::Test {
protected:
    std::string get(const std::string& script, const httplib::Params& params) {
        auto reply = client.Get(("/1.0.0/" + script).c_str(), params, httplib::Headers());
        // Only a failed connection gives the marker. The status code is not looked at, so refusals
        // are compared by their body like any other reply.
        return reply ? reply->body : "<no reply>";
    }
    std::string post(const std::string& script, const httplib::Params& params) {
        auto reply = client.Post(("/1.0.0/" + script).c_str(), params);
        return reply ? reply->body : "<no reply>";
    }
    std::string login(const std::string& name, const std::string& hash) {
        return get("login.php", {{"u", name}, {"p", hash}, {"c", "NO"}, {"v", "15"}});
    }
    std::string create(const std::string& name, const std::string& hash,
                       const std::string& email = "pilot@test") {
        return get("login.php",
                   {{"u", name}, {"e", email}, {"p", hash}, {"c", "YES"}, {"v", "15"}});
    }
    // The arguments n and e take NOCHANGE to keep the stored hash or address, while o and m are
    // sent as values with each change.
    std::string change(const std::string& name, const std::string& old, const std::string& n,
                       const std::string& e, const std::string& o, const std::string& m) {
        return get("login.php", {{"u", name},
                                 {"p", old},
                                 {"c", "CHANGE"},
                                 {"v", "15"},
                                 {"n", n},
                                 {"e", e},
                                 {"o", o},
                                 {"m", m}});
    }
    // With overwrite left at "n" the server may answer with the copy it already keeps instead of
    // taking this one; "y" makes it take the data.
    std::string save(const std::string& name, const std::string& hash, const std::string& device,
                     const std::string& data, const std::string& overwrite = "n") {
        return post("cloudSave.php",
                    {{"u", name}, {"p", hash}, {"d", device}, {"s", data}, {"o", overwrite}});
    }

    // The test's name becomes part of the server's folder name, so tests do not share a database.
    // The client below reads the port, so the server has to be declared first.
    RunningServer server{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    httplib::Client client{"127.0.0.1", server.port()};
};

TEST_F(ScriptsTest, AnOldOrMissingVersionIsRefused) {
    // The version must be a whole number of at least 15: "15.0" is refused although its value
    // would be enough.
    for (const std::string version : {"", "14", "fifteen", "15.0"})
        EXPECT_EQ(get("login.php", {{"u", "a"}, {"p", hashOf("a")}, {"c", "NO"}, {"v", version}}),
                  "badVersion")
            << version;
    // A higher version passes that check and gets as far as the credentials, which fail because no
    // account was made.
    EXPECT_EQ(get("login.php", {{"u", "a"}, {"p", hashOf("a")}, {"c", "NO"}, {"v", "16"}}),
              "invalid credentials");
}

TEST_F(ScriptsTest, AccountsAreMadeOnceWhateverTheCaseAndLogInAsWritten) {
    EXPECT_EQ(create("Pilot One", hashOf("secret"), ""), "created");
    EXPECT_EQ(create("PILOT one", hashOf("other")), "taken");
    // Nobody registered this name in the fresh database, so the server itself holds it back.
    EXPECT_EQ(create("nameless wonder", hashOf("other")), "taken");
    EXPECT_EQ(create("Second", hashOf("two")), "created");
    // The reply spells the name as it was registered, not as typed here. The empty field after it
    // is the address given as "". The last two numbers are 2 with two accounts made, and 1 in the
    // test below that makes one.
    EXPECT_EQ(login("pilot ONE", hashOf("secret")), "validLogin:Pilot One::0:2:0:2:2");
    EXPECT_EQ(login("Pilot One", hashOf("wrong")), "invalid credentials");
    // A malformed hash, a wrong hash and an unknown name get the same answer, so the reply does
    // not tell which names exist.
    EXPECT_EQ(login("Pilot One", "not a hash"), "invalid credentials");
    EXPECT_EQ(login("Nobody", hashOf("secret")), "invalid credentials");
}

TEST_F(ScriptsTest, NamesAndAddressesThatWouldBreakARecordAreRefusedInPlainWords) {
    // Several of these characters separate fields in the server's replies: a colon in validLogin,
    // a backtick in the mpStatus.php counts. A name holding one would shift the fields after it.
    for (const std::string& name : std::vector<std::string>{"", "a:b", "a,b", "a;b", "a`b",
                                                            "line\nbreak", std::string(41, 'n')}) {
        const std::string reply = create(name, hashOf("x"));
        // Only the words naming the faulty field are checked, so the rest of the sentence can
        // change freely.
        EXPECT_NE(reply.find("user name"), std::string::npos) << name;
    }
    EXPECT_NE(create("Mail", hashOf("x"), "a:b@test").find("e-mail"), std::string::npos);
    EXPECT_NE(create("Hash", "ABC").find("password"), std::string::npos);
    // Everything else reaches the server as typed.
    EXPECT_EQ(create("a&b=c#d+e f", hashOf("x")), "created");
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // reply begins with the text.
    EXPECT_EQ(login("a&b=c#d+e f", hashOf("x")).rfind("validLogin:a&b=c#d+e f:", 0), 0u);
}

TEST_F(ScriptsTest, NamesThatCouldPoseAsAnotherAreRefusedAndCaseIsFoldedBeyondAscii) {
    // The list holds outer spaces, bytes that are not valid UTF-8 (a lone C3, a lone E9), and
    // characters that are invisible or change the layout, such as the zero-width space U+200B and
    // the right-to-left override U+202E.
    for (const std::string& name : std::vector<std::string>{
             " José", "José ", "Jo\xC3", "Jos\xE9", "Jo\u00A0sé", "Jo\u200Bsé", "Jo\u202Esé",
             "\u2066José", "Jo\u3164sé", "Jo\u2028sé", "\uFEFFJosé"}) {
        EXPECT_NE(create(name, hashOf("x")).find("user name"), std::string::npos) << name;
    }
    ASSERT_EQ(create("José Ünal", hashOf("secret")), "created");
    // Upper case, a decomposed accent or a full-width letter is the same account.
    for (const std::string same : {"JOSÉ ÜNAL", "Jose\u0301 U\u0308nal", "ｊosé ünal"}) {
        // Creation and log-in must fold names alike; otherwise a spelling could be refused as
        // taken and yet not open the account.
        EXPECT_EQ(create(same, hashOf("other")), "taken") << same;
        EXPECT_EQ(login(same, hashOf("secret")).rfind("validLogin:José Ünal:", 0), 0u) << same;
    }
    // Folding keeps accents: a name without them is a different account.
    EXPECT_EQ(create("Jose Unal", hashOf("other")), "created");
}

// A database kept before names were folded beyond ASCII gets its folded names when it opens.
TEST(AccountsTest, AnOlderDatabaseFindsItsNamesInAnyCase) {
    // The process id keeps test runs at the same time from sharing the file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("vz-accounts-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    {
        // The inner block closes this connection before the file is opened again, so the second
        // pair of objects starts from what is on disk.
        server::Database db(path.string());
        server::Accounts accounts(db);
        ASSERT_EQ(accounts.create("José", "", hashOf("secret")),
                  server::Accounts::Created::Created);
        server::Database::Lock lock(db);
        // SQLite refuses to drop a column that an index still uses, so the index goes first.
        lock.execute("DROP INDEX accounts_by_folded");
        lock.execute("ALTER TABLE accounts DROP COLUMN folded");
    }
    {
        server::Database db(path.string());
        server::Accounts accounts(db);
        const auto account = accounts.authenticate("JOSÉ", hashOf("secret"));
        ASSERT_TRUE(account);
        EXPECT_EQ(account->name, "José");
        // The restored folding must also guard creation, or the same name could be registered
        // twice in an upgraded database.
        EXPECT_EQ(accounts.create("josé", "", hashOf("other")), server::Accounts::Created::Taken);
    }
    std::filesystem::remove(path);
}

TEST_F(ScriptsTest, ChangingAnAccountNeedsItsHashAndKeepsWhatIsNotChanged) {
    ASSERT_EQ(create("Pilot", hashOf("old"), "old@test"), "created");
    EXPECT_EQ(change("Pilot", hashOf("wrong"), hashOf("new"), "NOCHANGE", "1", "1"),
              "invalid credentials");
    // The value 7 for m is refused, and the new hash sent with it is not stored either: the next
    // change still succeeds with the old one.
    EXPECT_EQ(change("Pilot", hashOf("old"), hashOf("new"), "NOCHANGE", "1", "7"),
              "invalid request");
    EXPECT_EQ(change("pilot", hashOf("old"), "NOCHANGE", "NOCHANGE", "1", "1"), "updated");
    EXPECT_EQ(login("Pilot", hashOf("old")), "validLogin:Pilot:old@test:1:1:0:1:1");
    EXPECT_EQ(change("Pilot", hashOf("old"), hashOf("new"), "new@test", "0", "0"), "updated");
    EXPECT_EQ(login("Pilot", hashOf("old")), "invalid credentials");
    EXPECT_EQ(login("Pilot", hashOf("new")), "validLogin:Pilot:new@test:0:0:0:1:1");
}

TEST_F(ScriptsTest, OnlyASlowHashOfTheCredentialIsStored) {
    ASSERT_EQ(create("Pilot", hashOf("secret")), "created");
    // The database and its write-ahead log.
    std::stringstream bytes;
    // SQLite can leave recent writes in the write-ahead log while the server runs, so the main
    // file alone might not show them.
    for (const auto& path : {server.database(), server.database().concat("-wal")}) {
        std::ifstream file(path, std::ios::binary);
        bytes << file.rdbuf();
    }
    EXPECT_EQ(bytes.str().find(hashOf("secret")), std::string::npos);
    // Finding the argon2id prefix also proves that the files were read; without it the missing
    // hash above would mean nothing.
    EXPECT_NE(bytes.str().find("$argon2id$"), std::string::npos);
}

TEST_F(ScriptsTest, TheAccountCopyIsKeptAndHandedToTheOtherDevice) {
    ASSERT_EQ(create("Pilot", hashOf("secret")), "created");
    const std::string hash = hashOf("secret");
    EXPECT_EQ(save("Pilot", hashOf("wrong"), "A", "{}"), "invalid credentials");
    // Broken JSON and valid JSON that is not an object are refused alike.
    EXPECT_EQ(save("Pilot", hash, "A", "not json"), "invalid data");
    EXPECT_EQ(save("Pilot", hash, "A", "[1]"), "invalid data");
    // A first forced load, with nothing kept yet, keeps what the device has.
    EXPECT_EQ(save("Pilot", hash, "FORCE_LOAD!", R"({"a":1})"), "ok");
    EXPECT_EQ(save("Pilot", hash, "FORCE_LOAD!", "{}"), R"(update:{"a":1})");
    // The kept copy came from a forced load, not from another device, so A may replace it without
    // asking to overwrite.
    EXPECT_EQ(save("Pilot", hash, "A", R"({"a":2})"), "ok");
    EXPECT_EQ(save("Pilot", hash, "A", R"({"a":3})"), "ok");
    // Another device gets the kept copy until it overwrites it.
    EXPECT_EQ(save("Pilot", hash, "B", R"({"b":1})"), R"(update:{"a":3})");
    // B sends back exactly the kept copy, which is accepted and makes B its latest writer. That is
    // why A, which wrote {"a":3} itself, is handed the copy on its next save instead of replacing
    // it.
    EXPECT_EQ(save("Pilot", hash, "B", R"({"a":3})"), "ok");
    EXPECT_EQ(save("Pilot", hash, "A", R"({"a":4})"), R"(update:{"a":3})");
    EXPECT_EQ(save("Pilot", hash, "A", R"({"a":4})", "y"), "ok");
    EXPECT_EQ(save("Pilot", hash, "FORCE_LOAD!", "{}"), R"(update:{"a":4})");
}

TEST(ServerOptionsTest, SettingsComeFromTheCommandLineThenTheEnvironmentAndNeverHoldTheSalt) {
    std::map<std::string, std::string> environment{{"VOCABRAZOR_SALT", "pepper"},
                                                   {"HOME", "/home/pilot"}};
    // Stands in for getenv, with a null pointer for a variable that is not set.
    const auto env = [&](const char* name) -> const char* {
        auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    auto options = server::Options::parse({}, env);
    EXPECT_EQ(options.host, "127.0.0.1");
    EXPECT_EQ(options.port, 8470);
    EXPECT_EQ(options.database, "/home/pilot/.local/share/vocabrazor/server.db");
    EXPECT_EQ(options.salt, "pepper");

    environment["VOCABRAZOR_SERVER_LISTEN"] = "0.0.0.0:9000";
    // Both ways of writing an option are read, with an equals sign or as two arguments. Port 0
    // wins over the 9000 set in the environment just before.
    options = server::Options::parse({"--listen=127.0.0.1:0", "--db", "/tmp/x.db"}, env);
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.database, "/tmp/x.db");
    EXPECT_EQ(server::Options::parse({"--listen", "[::1]:9000"}, env).host, "::1");
    environment["VOCABRAZOR_SERVER_WORKERS"] = "64";
    EXPECT_EQ(server::Options::parse({}, env).workers, 64);
    EXPECT_EQ(server::Options::parse({"--workers", "2000"}, env).workers, 2000);

    // The environment still holds a salt and valid settings here, so each refusal comes from the
    // arguments alone. Among them are a salt on the command line, an address without a port, a
    // port above 65535 and an option without its value.
    const std::vector<std::vector<std::string>> refused = {{"--salt", "pepper"},
                                                           {"--listen", "nowhere"},
                                                           {"--listen", "host:99999"},
                                                           {"--db"},
                                                           {"--cert", "c.pem"},
                                                           {"--bogus", "1"},
                                                           {"--workers", "0"},
                                                           {"--workers", "many"},
                                                           {"stray"}};
    for (const auto& args : refused)
        EXPECT_THROW(server::Options::parse(args, env), server::OptionsError) << args[0];
    environment.erase("VOCABRAZOR_SALT");
    // The exception is caught by hand because its message is checked too: it has to name the
    // variable the operator must set.
    try {
        server::Options::parse({}, env);
        ADD_FAILURE() << "a server without a salt started";
    } catch (const server::OptionsError& e) {
        EXPECT_NE(std::string(e.what()).find("VOCABRAZOR_SALT"), std::string::npos);
    }
}

} // namespace
} // namespace vz::test
