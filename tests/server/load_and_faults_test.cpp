/*
 * Tests the data server under load and failure, mostly over real HTTP against a server started for
 * the test, with raw sockets where a client has to misbehave. Several tests also open the server's
 * database file on a connection of their own, to plant a fault or to see what was written. The
 * last two leave HTTP out and work on the database and account classes in a temporary folder.
 * Passwords are sent as salted hashes throughout, and the test accounts made over HTTP use their
 * own name as password.
 */
#include "Accounts.hpp"
#include "DataServer.hpp"
#include "platform/crypto.hpp"
#include "running_server.hpp"

#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vz::test {
namespace {

// The salt follows the password before hashing. The same salt must be used for creating an account
// and for each later request, or the hashes differ.
std::string hashOf(const std::string& password) {
    return platform::sha1Hex(password + SERVER_SALT);
}

std::string gzipped(const std::string& text) {
    httplib::detail::gzip_compressor compressor;
    std::string out;
    // The true marks this as the last block, so the gzip stream is finished in one call. The
    // callback returns true to let the compressor go on.
    compressor.compress(text.data(), text.size(), true, [&out](const char* data, std::size_t size) {
        out.append(data, size);
        return true;
    });
    return out;
}

// A raw socket to the server, for clients that the HTTP library would not be.
class RawConnection {
public:
    explicit RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A constructor cannot use the fatal assertions of the test library, so the result is kept
        // for the test to check through connected().
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // The limit holds for each single recv call, so data that arrives starts a new wait of ten
        // seconds.
        const timeval wait{10, 0};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawConnection() { ::close(socket_); }
    // A copy would close the same descriptor a second time.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    // MSG_NOSIGNAL turns a write to a connection the server has closed into an error instead of a
    // SIGPIPE that would end the test process.
    void send(const std::string& text) { ::send(socket_, text.data(), text.size(), MSG_NOSIGNAL); }
    // What arrives before the server closes the connection or ten seconds pass, and whether it
    // was closed.
    std::pair<std::string, bool> readToEnd() {
        std::string got;
        char buffer[4096];
        for (;;) {
            const auto size = ::recv(socket_, buffer, sizeof buffer, 0);
            // A size of 0 is an orderly close by the server; a negative one is a timeout or an
            // error and counts as not closed.
            if (size <= 0) return {got, size == 0};
            got.append(buffer, static_cast<std::size_t>(size));
        }
    }

private:
    int socket_;
    bool connected_ = false;
};

class LoadAndFaultsTest : public ::testing::Test {
protected:
    std::string get(httplib::Client& client, const std::string& script,
                    const httplib::Params& params) {
        // The status is not looked at, so the body of an error reply comes back like any other.
        // Tests that care about the status call the client directly.
        auto reply = client.Get(("/1.0.0/" + script).c_str(), params, httplib::Headers());
        return reply ? reply->body : "<no reply>";
    }
    std::string get(const std::string& script, const httplib::Params& params) {
        return get(client, script, params);
    }
    void create(const std::string& name) {
        ASSERT_EQ(get("login.php",
                      {{"u", name}, {"e", ""}, {"p", hashOf(name)}, {"c", "YES"}, {"v", "15"}}),
                  "created");
    }
    std::string poll(httplib::Client& client, const std::string& name) {
        return get(client, "mpStatus.php", {{"p", name}, {"a", hashOf(name)}, {"d", "device"}});
    }
    httplib::Result saveCompressed(const std::string& body) {
        httplib::Headers headers{{"Content-Encoding", "gzip"}};
        return client.Post("/1.0.0/cloudSave.php", headers, gzipped(body),
                           "application/x-www-form-urlencoded");
    }
    // The library's helper escapes the values, so that the quotes and braces of JSON data survive
    // as one form field.
    std::string form(const std::string& name, const std::string& data) {
        return httplib::detail::params_to_query_str(
            {{"u", name}, {"p", hashOf(name)}, {"d", "A"}, {"s", data}, {"o", "y"}});
    }

    // The server comes before the client because members are initialised in this order and the
    // client needs its port. Four workers are few enough for six connections to occupy them all.
    RunningServer server{::testing::UnitTest::GetInstance()->current_test_info()->name(),
                         [](server::Options& options) { options.workers = 4; }};
    httplib::Client client{"127.0.0.1", server.port()};
};

TEST_F(LoadAndFaultsTest, IdleAndSlowConnectionsGiveTheirWorkerBack) {
    create("Pilot");
    const std::string request = "GET /1.0.0/leaderboard.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // More connections than workers: kept open after one request, or stuck in the middle of
    // their headers.
    for (const std::string& sent : {request, std::string("GET /1.0.0/leaderboard.php HT")}) {
        std::vector<std::unique_ptr<RawConnection>> idle;
        for (int i = 0; i < 6; ++i) {
            idle.push_back(std::make_unique<RawConnection>(server.port()));
            ASSERT_TRUE(idle.back()->connected());
            idle.back()->send(sent);
        }
        httplib::Client other("127.0.0.1", server.port());
        // The poll has to be answered within this wait although six connections compete for four
        // workers, so a worker must drop an idle connection well before the ten seconds that the
        // raw sockets allow.
        other.set_read_timeout(4, 0);
        EXPECT_EQ(poll(other, "Pilot").substr(0, 2), "0`") << sent;
        for (auto& connection : idle) {
            const auto [got, closed] = connection->readToEnd();
            EXPECT_TRUE(closed) << "the server closes an idle connection: " << sent;
            // Only the complete request is owed an answer; for the broken-off headers the close
            // alone is checked.
            if (sent == request) {
                EXPECT_TRUE(got.starts_with("HTTP/1.1 200")) << got;
            }
        }
    }
}

TEST_F(LoadAndFaultsTest, AFormIsTakenUpToTheLimitRawOrInflatedAndNoFurther) {
    create("Pilot");
    // An account copy well over the HTTP library's own form limit of 8 KB.
    std::string copy = "{\"achievements\":\"";
    for (int i = 0; copy.size() < 200'000; ++i)
        copy += "achievement" + std::to_string(i) + ",";
    copy += "\"}";
    const auto load = [&] {
        return get("cloudSave.php",
                   {{"u", "Pilot"}, {"p", hashOf("Pilot")}, {"d", "FORCE_LOAD!"}, {"s", "{}"}});
    };

    auto plain = client.Post("/1.0.0/cloudSave.php", form("Pilot", copy),
                             "application/x-www-form-urlencoded");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, "ok");
    EXPECT_EQ(load(), "update:" + copy);

    // One more space makes this copy differ from the first, so that loading it proves the
    // compressed save replaced the plain one.
    const std::string other = copy + " ";
    auto compressed = saveCompressed(form("Pilot", other));
    ASSERT_TRUE(compressed);
    EXPECT_EQ(compressed->body, "ok");
    EXPECT_EQ(load(), "update:" + other);

    // 64 MB of nothing inflate from about 64 KB: refused without credentials being read.
    auto bomb = saveCompressed(std::string(64 << 20, 'a'));
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->status, 413);
    // The data alone is as long as the limit, so the other fields of the form push the request
    // over it, whatever the limit is.
    auto large = client.Post("/1.0.0/cloudSave.php",
                             form("Pilot", std::string(server::Router::MAX_REQUEST, 'a')),
                             "application/x-www-form-urlencoded");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
    EXPECT_EQ(load(), "update:" + other) << "the kept copy is untouched";
}

TEST_F(LoadAndFaultsTest, AScriptThatFailsHalfWayLeavesNothingWritten) {
    create("Ann");
    create("Bob");
    // A challenge is kept in two steps: its row, then its record with the id of the row.
    {
        // The inner block ends the test's lock before the request is sent, since the server needs
        // the same database. The trigger lets the insert of the row through and aborts the update
        // that follows.
        server::Database db(server.database().string());
        server::Database::Lock lock(db);
        lock.execute("CREATE TRIGGER fail_second_step BEFORE UPDATE ON games "
                     "BEGIN SELECT RAISE(ABORT, 'the disk is gone'); END");
    }
    const httplib::Params challenge{
        {"p", "Ann"}, {"a", hashOf("Ann")}, {"m", "vadodo"},  {"c", std::string(36, 'n')},
        {"u", "Bob"}, {"e", "1"},           {"s", "foundry"}, {"v", "15"}};
    auto failed = client.Get("/1.0.0/newGame.php", challenge, httplib::Headers());
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    server::Database db(server.database().string());
    server::Database::Lock lock(db);
    // RAISE(ABORT) undoes only the statement that failed. A count of 0 therefore shows that the
    // earlier insert was rolled back as well.
    auto rows = lock.prepare("SELECT COUNT(*) FROM games");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.integer(0), 0) << "no challenge that could never be accepted";
}

TEST_F(LoadAndFaultsTest, ChangesSentAtOnceAllCountAndPollsWriteNothing) {
    create("Pilot");
    constexpr int THREADS = 8, EACH = 20;
    std::vector<std::thread> senders;
    for (int t = 0; t < THREADS; ++t)
        senders.emplace_back([&] {
            // Each thread has a client of its own, so the requests travel on separate connections
            // and can meet in the server.
            httplib::Client own("127.0.0.1", server.port());
            for (int i = 0; i < EACH; ++i)
                get(own, "credits.php", {{"u", "Pilot"}, {"p", hashOf("Pilot")}, {"a", "1"}});
        });
    for (auto& sender : senders)
        sender.join();
    // Eight threads with twenty requests of one credit make 160. Two changes that read the same
    // old balance would lose one and leave a lower sum.
    EXPECT_EQ(get("credits.php", {{"u", "Pilot"}, {"p", hashOf("Pilot")}}),
              "OK:" + std::to_string(THREADS * EACH));

    // The first poll hands out the free loot award that is due; later ones only read.
    ASSERT_EQ(poll(client, "Pilot"), "0`0`1");
    server::Database db(server.database().string());
    // SQLite changes data_version when another connection commits to the file, and the value only
    // compares within one connection. Both readings therefore go through the same db object.
    const auto version = [&db] {
        server::Database::Lock lock(db);
        auto row = lock.prepare("PRAGMA data_version");
        return row.step() ? row.integer(0) : -1;
    };
    const auto before = version();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(poll(client, "Pilot"), "0`0`1");
    EXPECT_EQ(version(), before);
}

TEST_F(LoadAndFaultsTest, ASecondServerOnTheSamePortIsRefused) {
    server::Options options;
    options.port = server.port();
    // The second server gets a database of its own, which leaves the port as the only thing the
    // two share.
    options.database = (server.database().parent_path() / "second.db").string();
    options.salt = SERVER_SALT;
    options.workers = 1;
    EXPECT_THROW(server::DataServer{options}, std::runtime_error);
}

TEST(DatabaseFaultsTest, AReadOnlyDatabaseIsNamedWithTheCause) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("vz-readonly-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = (folder / "server.db").string();
    { server::Database made(path); }
    ::chmod(path.c_str(), 0444);
    // A user such as root can write in spite of the file mode, and then the case cannot be
    // produced. The folder goes first because GTEST_SKIP returns from the test.
    if (::access(path.c_str(), W_OK) == 0) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "this user writes read-only files";
    }
    try {
        server::Database db(path);
        // This failure is not fatal, so the folder is still removed at the end.
        ADD_FAILURE() << "a read-only database was opened to write";
    } catch (const server::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(folder);
}

TEST(AccountsFaultsTest, FailuresBackOffByNameButAVerifiedCredentialPasses) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("vz-backoff-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        server::Database db((folder / "server.db").string());
        // Two account objects share one database but are asked separately: known has created the
        // credential itself, while fresh starts without having verified anything. The block closes
        // the database before the folder is deleted.
        server::Accounts known(db);
        ASSERT_EQ(known.create("Pilot", "", hashOf("right")), server::Accounts::Created::Created);
        // A run that has not verified the credential yet, as after a restart.
        server::Accounts fresh(db);
        // This failure starts the back-off for Pilot in fresh, which is why even the right
        // password is refused on the next call.
        EXPECT_FALSE(fresh.authenticate("Pilot", hashOf("wrong")));
        EXPECT_FALSE(fresh.authenticate("Pilot", hashOf("right")))
            << "the next slow check waits out the back-off";
        EXPECT_TRUE(known.authenticate("pilot", hashOf("right")))
            << "a verified credential needs no slow check";
        EXPECT_FALSE(fresh.authenticate("Nobody", hashOf("right")));
        // Twice the first back-off leaves a margin, after which the right password is checked
        // again and accepted.
        std::this_thread::sleep_for(server::Accounts::FIRST_BACK_OFF * 2);
        EXPECT_TRUE(fresh.authenticate("Pilot", hashOf("right")));
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vz::test
