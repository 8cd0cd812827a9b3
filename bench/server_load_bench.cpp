// The data server under the load of its players, over 127.0.0.1, with 100,000 accounts, 100,000
// finished matches and a loot award per account stored:
//   Idle/N   N clients poll the status every 5 s as the game does, spread over the 5 s;
//   Busy/N   N clients on kept-alive connections poll back to back;
//   Moves/N  N clients each play a match of their own, one turn-ending move after another;
//   MovesUnderAttack/N  the same while 8 clients send wrong passwords under unknown names.
// Each reports requests per second, the 50th and 99th percentile of the reply time and the
// requests that failed. Every client first sends one unmeasured request, which verifies its
// credential once. The figures it is held to: Idle/1000 p99 under 50 ms with none failed,
// Busy/64 at least 10,000 polls/s, Moves/16 at least 1,000 moves/s.
#include "DataServer.hpp"
#include "Games.hpp"
#include "OnlineMatch.hpp"
#include "platform/crypto.hpp"
#include "resident_memory.hpp"
#include "scripts/LootTable.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sodium.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int USERS = 100'000;
constexpr int MATCHES = 100'000;
constexpr auto POLL_INTERVAL = std::chrono::seconds(5);
const std::string SALT = "bench-salt-bench-salt";

std::string nameOf(int i) {
    return "player" + std::to_string(i);
}

std::string passwordHash(const std::string& name) {
    return vz::platform::sha1Hex(name + SALT);
}

std::string header(const std::string& starting, const std::string& second, const std::string& turn,
                   const std::string& winner) {
    return starting + "," + second + "," + std::string(36, 'n') + "," + std::string(36, 'E') +
           ",seed,0,vadodo,vivi,1," + turn + "," + winner + ",,,0,-1,1,univercity,0,0,0";
}

// The accounts, their loot awards and the finished matches, written straight into the database.
void seed(const std::string& path) {
    vz::server::Database db(path);
    vz::server::Accounts accounts(db);
    vz::server::Games games(db);
    {
        vz::server::Database::Lock lock(db);
        vz::server::createLootTable(lock);
    }
    // One transaction, on one connection, for all of it.
    vz::server::Database::Session session(db, vz::server::Database::Access::Write);
    vz::server::Database::Lock lock(db);
    for (int i = 0; i < USERS; ++i) {
        const std::string name = nameOf(i);
        char credential[crypto_pwhash_STRBYTES];
        // A quick hash: verifying it is still the real check, only cheaper to make 100,000 times.
        const std::string hash = passwordHash(name);
        if (crypto_pwhash_str(credential, hash.data(), hash.size(), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN) != 0)
            throw std::runtime_error("out of memory while hashing a credential");
        lock.prepare("INSERT INTO accounts (name, email, credential, notify, mode, created, seen) "
                     "VALUES (?1, '', ?2, '0', '2', 0, 0)")
            .bind(1, name)
            .bind(2, std::string(credential))
            .step();
        vz::server::LootAward award{
            0, "Credit Chip", "credits", 0, 250, "250 credits.", 0, 0, 0, 0, "", 0, ""};
        vz::server::grantLootAward(lock, name, award);
    }
    for (int i = 0; i < MATCHES; ++i) {
        const std::string a = nameOf(i % USERS), b = nameOf((i * 7 + 1) % USERS);
        games.add(header(a, b, b, a) + ";" + std::string(36, 'E') + ":0,1,2:A:" + a);
    }
    session.commit();
}

// One server over the seeded database for every run, made at the first.
class Stage {
public:
    static Stage& get() {
        static Stage stage;
        return stage;
    }
    std::string base() const { return server_->base(); }
    vz::server::Database& db() { return *db_; }

private:
    Stage() : folder_(fs::temp_directory_path() / ("vz-load-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const std::string path = (folder_ / "server.db").string();
        seed(path);
        vz::server::Options options;
        options.port = 0;
        options.database = path;
        options.salt = SALT;
        server_ = std::make_unique<vz::server::DataServer>(options);
        thread_ = std::thread([this] { server_->run(); });
        while (!server_->running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        db_ = std::make_unique<vz::server::Database>(path);
    }
    ~Stage() {
        server_->stop();
        thread_.join();
        fs::remove_all(folder_);
    }

    fs::path folder_;
    std::unique_ptr<vz::server::DataServer> server_;
    std::unique_ptr<vz::server::Database> db_;
    std::thread thread_;
};

std::string escaped(CURL* easy, const std::string& text) {
    char* out = curl_easy_escape(easy, text.c_str(), static_cast<int>(text.size()));
    std::string kept = out;
    curl_free(out);
    return kept;
}

// One client: the address of its next request, and what it makes of the reply (false: failed).
struct Client {
    std::function<std::string(CURL*)> next;
    std::function<bool(const std::string&)> took;
    CURL* easy = nullptr;
    std::string reply;
    Clock::time_point due, sent;
    bool inFlight = false;
    // Whether its replies count in the figures.
    bool measured = true;
};

struct Figures {
    std::vector<double> ms;
    std::int64_t failed = 0;
    double seconds = 0;
};

std::size_t appendReply(char* data, std::size_t size, std::size_t count, void* client) {
    static_cast<Client*>(client)->reply.append(data, size * count);
    return size * count;
}

// Runs the clients on one curl multi handle for the time given: a client sends again at its
// interval after it sent (0: as soon as it has its reply). The first request of each is not
// measured.
Figures drive(std::vector<Client>& clients, Clock::duration interval, Clock::duration length) {
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(clients.size() + 16));
    const auto start = Clock::now();
    for (std::size_t i = 0; i < clients.size(); ++i) {
        Client& client = clients[i];
        client.easy = curl_easy_init();
        curl_easy_setopt(client.easy, CURLOPT_PRIVATE, &client);
        curl_easy_setopt(client.easy, CURLOPT_WRITEFUNCTION, appendReply);
        curl_easy_setopt(client.easy, CURLOPT_WRITEDATA, &client);
        curl_easy_setopt(client.easy, CURLOPT_TIMEOUT_MS, 10'000L);
        curl_easy_setopt(client.easy, CURLOPT_NOSIGNAL, 1L);
        client.due = start;
    }
    Figures figures;
    std::vector<bool> warm(clients.size(), false);
    std::size_t warming = clients.size();
    Clock::time_point measureFrom{}, end{};
    int running = 0;
    for (;;) {
        const auto now = Clock::now();
        if (warming == 0 && measureFrom == Clock::time_point{}) {
            measureFrom = now;
            end = now + length;
            // Spread the clients over one interval from here, as players are.
            for (std::size_t i = 0; i < clients.size(); ++i)
                clients[i].due =
                    now + interval * static_cast<long>(i) / static_cast<long>(clients.size());
        }
        const bool measuring = measureFrom != Clock::time_point{};
        if (measuring && now >= end && running == 0) break;
        for (auto& client : clients) {
            if (client.inFlight || now < client.due || (measuring && now >= end)) continue;
            if (!measuring && warm[static_cast<std::size_t>(&client - clients.data())]) continue;
            curl_easy_setopt(client.easy, CURLOPT_URL, client.next(client.easy).c_str());
            client.reply.clear();
            client.sent = now;
            client.inFlight = true;
            curl_multi_add_handle(multi, client.easy);
        }
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Client* client = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &client);
            long status = 0;
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            const bool ok =
                message->data.result == CURLE_OK && status == 200 && client->took(client->reply);
            curl_multi_remove_handle(multi, client->easy);
            client->inFlight = false;
            const auto done = Clock::now();
            const auto index = static_cast<std::size_t>(client - clients.data());
            if (!warm[index]) {
                warm[index] = true;
                --warming;
                continue;
            }
            if (client->sent >= measureFrom && client->measured) {
                figures.ms.push_back(
                    std::chrono::duration<double, std::milli>(done - client->sent).count());
                if (!ok) ++figures.failed;
            }
            client->due = interval == Clock::duration::zero() ? done : client->sent + interval;
        }
        curl_multi_poll(multi, nullptr, 0, 2, nullptr);
    }
    figures.seconds = std::chrono::duration<double>(Clock::now() - measureFrom).count();
    for (auto& client : clients)
        curl_easy_cleanup(client.easy);
    curl_multi_cleanup(multi);
    return figures;
}

void report(benchmark::State& state, Figures figures) {
    std::sort(figures.ms.begin(), figures.ms.end());
    const auto at = [&figures](double share) {
        return figures.ms.empty()
                   ? 0.0
                   : figures.ms[std::min(figures.ms.size() - 1,
                                         static_cast<std::size_t>(share * figures.ms.size()))];
    };
    state.counters["per_s"] = static_cast<double>(figures.ms.size()) / figures.seconds;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["failed"] = static_cast<double>(figures.failed);
    state.counters["requests"] = static_cast<double>(figures.ms.size());
    state.counters["rss_MiB"] = vz::bench::residentMiB();
}

std::vector<Client> pollers(int count) {
    const std::string base = Stage::get().base();
    std::vector<Client> clients(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string name = nameOf(i * (USERS / count));
        clients[static_cast<std::size_t>(i)].next = [base, name](CURL*) {
            return base + "mpStatus.php?p=" + name + "&a=" + passwordHash(name) + "&d=device";
        };
        clients[static_cast<std::size_t>(i)].took = [](const std::string& reply) {
            return reply.find('`') != std::string::npos;
        };
    }
    return clients;
}

void Idle(benchmark::State& state) {
    for (auto _ : state) {
        auto clients = pollers(static_cast<int>(state.range(0)));
        report(state, drive(clients, POLL_INTERVAL, std::chrono::seconds(30)));
    }
}
BENCHMARK(Idle)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void Busy(benchmark::State& state) {
    for (auto _ : state) {
        auto clients = pollers(static_cast<int>(state.range(0)));
        report(state, drive(clients, Clock::duration::zero(), std::chrono::seconds(10)));
    }
}
BENCHMARK(Busy)->Arg(64)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Each client plays both sides of started matches of its own, each move ending the turn, and
// goes on to its next match after as many moves as a long match has.
constexpr std::int64_t MOVES_PER_MATCH = 60;
constexpr int MATCHES_PER_CLIENT = 100;

struct Match {
    std::vector<std::string> ids;
    std::size_t current = 0;
    std::string players[2];
    std::int64_t moves = 0;
};

// `attackers` more clients send challenges under unknown names with wrong passwords, each a
// full slow check, back to back; only the moves are measured.
void movesWith(benchmark::State& state, int attackers) {
    const int count = static_cast<int>(state.range(0));
    const std::string base = Stage::get().base();
    std::vector<std::shared_ptr<Match>> matches;
    vz::server::Games games(Stage::get().db());
    for (int i = 0; i < count; ++i) {
        auto match = std::make_shared<Match>();
        match->players[0] = nameOf(2 * i);
        match->players[1] = nameOf(2 * i + 1);
        for (int m = 0; m < MATCHES_PER_CLIENT; ++m)
            match->ids.push_back(std::to_string(
                games.add(header(match->players[0], match->players[1], match->players[0], ""))));
        matches.push_back(match);
    }
    for (auto _ : state) {
        std::vector<Client> clients(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto match = matches[static_cast<std::size_t>(i)];
            clients[static_cast<std::size_t>(i)].next = [base, match](CURL* easy) {
                const std::string& id = match->ids[match->current];
                const std::string& mover = match->players[match->moves % 2];
                const std::string& opponent = match->players[(match->moves + 1) % 2];
                const std::string hash = passwordHash(mover);
                const std::string move = std::string(36, 'E') + ":0,1,2:A:" + mover;
                const std::string signature = vz::server::online::clientHash(
                    mover + "_" + hash + "_" + move + "_" + id + "_" + opponent + "_", SALT);
                return base + "record.php?p=" + mover + "&a=" + hash + "&d=" + escaped(easy, move) +
                       "&f=" + opponent + "&h=" + signature + "&i=" + id +
                       "&v=15&x=" + std::to_string(match->moves) + "&z=0";
            };
            clients[static_cast<std::size_t>(i)].took = [match](const std::string& reply) {
                if (reply != "OK") return false;
                if (++match->moves == MOVES_PER_MATCH) {
                    match->moves = 0;
                    match->current = (match->current + 1) % match->ids.size();
                }
                return true;
            };
        }
        for (int i = 0; i < attackers; ++i) {
            Client attacker;
            attacker.measured = false;
            attacker.next = [base, i, sent = 0](CURL*) mutable {
                const std::string name =
                    "intruder" + std::to_string(i) + "x" + std::to_string(sent++);
                return base + "newGame.php?p=" + name + "&a=" + passwordHash("guess") +
                       "&m=vadodo&c=" + std::string(36, 'n') + "&e=1&s=foundry&v=15";
            };
            attacker.took = [](const std::string&) { return true; };
            clients.push_back(std::move(attacker));
        }
        report(state, drive(clients, Clock::duration::zero(), std::chrono::seconds(10)));
    }
}
void Moves(benchmark::State& state) {
    movesWith(state, 0);
}
BENCHMARK(Moves)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void MovesUnderAttack(benchmark::State& state) {
    movesWith(state, 8);
}
BENCHMARK(MovesUnderAttack)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
