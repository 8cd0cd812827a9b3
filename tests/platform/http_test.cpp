/*
 * Exercises HTTP loading in three stages: the encoding of a request into method, address and body,
 * then a loader's events over an in-memory transport, then the same events over curl against a
 * server on loopback. Both fixtures install their transport in the constructor and take it out in
 * the destructor, so the loaders in a test body go through it. A test attaches its listeners,
 * calls load(), lets the runtime run and then compares what LoaderLog recorded. Replies come in
 * while the runtime runs, not inside load(), so a check made straight after load() finds the log
 * empty.
 */
#include "platform/http.hpp"
#include "platform/http_curl.hpp"
#include "platform/http_fake.hpp"
#include "support/harness.hpp"
#include "support/local_server.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <stdexcept>

namespace vz::test {
namespace {

using namespace std::chrono_literals;
using pf::HTTPStatusEvent;
using pf::IOErrorEvent;
using pf::URLLoader;
using pf::URLRequest;
using pf::URLRequestMethod;
using pf::URLVariables;
using Entries = std::vector<std::string>;

// Records a loader's events with the status or the error text.
struct LoaderLog : pf::Lifetime {
    // The listeners capture this, so a log has to stay at the address where it was built. Where a
    // test adds its own listener to a logged loader, it does so after the log, so that the log has
    // its entry before that listener closes or reloads the loader.
    explicit LoaderLog(URLLoader& loader) {
        loader.addEventListener(HTTPStatusEvent::HTTP_STATUS, this, [this](pf::Event& e) {
            entries.push_back("status " + std::to_string(static_cast<HTTPStatusEvent&>(e).status));
        });
        loader.addEventListener(pf::Event::COMPLETE, this,
                                [this](pf::Event&) { entries.push_back("complete"); });
        loader.addEventListener(IOErrorEvent::IO_ERROR, this, [this](pf::Event& e) {
            entries.push_back("ioError");
            error = static_cast<IOErrorEvent&>(e).text;
        });
    }
    Entries entries;
    std::string error;
};

// A GET puts its variables in the address: after a "?" if there is none, after "&" if a query is
// already there, directly after a bare trailing "?", and before any "#" fragment. A POST leaves
// the address alone and puts them in the body. Bytes outside letters, digits and "-_.~" are
// percent-encoded one by one as UTF-8, so a space becomes %20 and "ë" becomes %C3%AB.
TEST(HttpEncoding, RequestsOnTheWire) {
    struct Case {
        URLRequest request;
        std::string method, url, body;
    } cases[] = {
        {URLRequest("http://h/a.php", URLRequestMethod::GET, {{"a", "1"}, {"b", "x y"}}), "GET",
         "http://h/a.php?a=1&b=x%20y", ""},
        {URLRequest("http://h/a.php?v=2", URLRequestMethod::GET, {{"a", "1"}}), "GET",
         "http://h/a.php?v=2&a=1", ""},
        {URLRequest("http://h/a.php?", URLRequestMethod::GET, {{"a", "1"}}), "GET",
         "http://h/a.php?a=1", ""},
        {URLRequest("http://h/p.html#top", URLRequestMethod::GET, {{"a", "1"}}), "GET",
         "http://h/p.html?a=1#top", ""},
        {URLRequest("http://h/a.php"), "GET", "http://h/a.php", ""},
        {URLRequest("http://h/a.php", URLRequestMethod::POST,
                    {{"n&m", "a=b+c/d?e#f%"}, {"u", "Zo\u00eb \U0001F916"}}),
         "POST", "http://h/a.php", "n%26m=a%3Db%2Bc%2Fd%3Fe%23f%25&u=Zo%C3%AB%20%F0%9F%A4%96"},
        {URLRequest("http://h/a.php", URLRequestMethod::POST, {{"keep", "-_.~AZaz09"}}), "POST",
         "http://h/a.php", "keep=-_.~AZaz09"},
    };
    for (const auto& c : cases) {
        auto wire = pf::toHttpRequest(c.request);
        EXPECT_EQ(wire.method, c.method) << c.url;
        EXPECT_EQ(wire.url, c.url);
        EXPECT_EQ(wire.body, c.body) << c.url;
        // A GET has no body, so its content type stays empty even when it carries variables.
        EXPECT_EQ(wire.contentType, c.method == "POST" ? "application/x-www-form-urlencoded" : "")
            << c.url;
        // The round trip: variables read back from the wire form must equal those put in. Names
        // already in the address, such as v=2, may turn up as well, so the loop looks up just the
        // request's own names.
        auto back = pf::requestVariables(wire);
        for (const auto& [name, value] : c.request.data.pairs()) {
            // A missing name gives a null pointer, so this must stop the test before the next line
            // dereferences it.
            ASSERT_NE(back.get(name), nullptr) << name;
            EXPECT_EQ(*back.get(name), value);
        }
    }
}

// Setting a name that exists replaces its value in place: b stays ahead of a although it was set
// last.
TEST(HttpEncoding, VariablesKeepFirstPlaceAndDecodeLeniently) {
    URLVariables vars{{"b", "1"}, {"a", "2"}};
    vars.set("b", "3");
    EXPECT_EQ(vars.toString(), "b=3&a=2");

    // Five oddities in one string: "+" reads as a space although encoding writes %20, a "%"
    // without two hex digits after it stays as it is, a name without "=" gets an empty value, the
    // empty piece in "&&" does no harm, and "=empty" is stored under the empty name.
    auto decoded = URLVariables::decode("x=a+b%21&broken=%zz%4&flag&&=empty");
    EXPECT_EQ(*decoded.get("x"), "a b!");
    EXPECT_EQ(*decoded.get("broken"), "%zz%4");
    EXPECT_EQ(*decoded.get("flag"), "");
    EXPECT_EQ(*decoded.get(""), "empty");
}

class FakeHttpTest : public RuntimeFixture {
protected:
    // The member initializer of fake has already run when this body starts, so the transport
    // installed is not null.
    FakeHttpTest() { pf::setTransport(fake); }
    ~FakeHttpTest() override { pf::setTransport(nullptr); }

    std::shared_ptr<pf::FakeTransport> fake = std::make_shared<pf::FakeTransport>();
};

// Covers the three outcomes of a load: a good status, a bad status, and no HTTP reply at all. The
// answer registered for ok.php also serves the request with ?q=1, so the fake matches addresses
// without their query.
TEST_F(FakeHttpTest, RepliesArriveOnTheNextTickStatusFirst) {
    fake->answer("http://h/ok.php", 200, "OK");
    fake->answer("http://h/gone.php", 404, "missing");
    URLLoader ok, gone, refused;
    LoaderLog okLog(ok), goneLog(gone), refusedLog(refused);

    ok.load(URLRequest("http://h/ok.php", URLRequestMethod::GET, {{"q", "1"}}));
    gone.load(URLRequest("http://h/gone.php"));
    refused.load(URLRequest("http://h/nowhere.php?secret=abc"));
    EXPECT_TRUE(okLog.entries.empty());
    EXPECT_TRUE(ok.loading());

    runFrames(1);
    EXPECT_EQ(okLog.entries, (Entries{"status 200", "complete"}));
    EXPECT_EQ(ok.data(), "OK");
    EXPECT_FALSE(ok.loading());
    // A 404 still reports its status first, but then ends in ioError, and its body "missing" is
    // not handed out through data().
    EXPECT_EQ(goneLog.entries, (Entries{"status 404", "ioError"}));
    EXPECT_EQ(gone.data(), "");
    EXPECT_NE(goneLog.error.find("HTTP 404"), std::string::npos) << goneLog.error;
    // No answer is registered for this address, so there is no status to report. The error text
    // must leave out the query, which can hold private values.
    EXPECT_EQ(refusedLog.entries, (Entries{"ioError"}));
    EXPECT_EQ(refusedLog.error.find("secret"), std::string::npos) << refusedLog.error;
    EXPECT_EQ(*fake->lastVariables("http://h/ok.php")->get("q"), "1");
}

// Three ways to give up a request that is already under way: closing the loader, loading something
// else with it, and destroying it. None may deliver the old reply.
TEST_F(FakeHttpTest, NothingArrivesAfterCloseReloadOrDrop) {
    fake->answer("http://h/a.php", 200, "A");
    fake->answer("http://h/b.php", 200, "B");

    URLLoader closed;
    LoaderLog closedLog(closed);
    closed.load(URLRequest("http://h/a.php"));
    closed.close();

    URLLoader reloaded;
    LoaderLog reloadedLog(reloaded);
    reloaded.load(URLRequest("http://h/a.php"));
    reloaded.load(URLRequest("http://h/b.php"));

    auto dropped = std::make_unique<URLLoader>();
    dropped->load(URLRequest("http://h/a.php"));
    dropped.reset();

    // One tick would deliver the replies; the second gives a stray one the chance to show up.
    runFrames(2);
    EXPECT_TRUE(closedLog.entries.empty());
    // A single status and complete pair, with B as the data, shows that the second load() replaced
    // the first instead of queueing behind it.
    EXPECT_EQ(reloadedLog.entries, (Entries{"status 200", "complete"}));
    EXPECT_EQ(reloaded.data(), "B");
    EXPECT_EQ(fake->openCount(), 0u);
}

// Listeners change the loader while it is in the middle of delivering a reply. After each event
// the delivery must notice that the request was closed, replaced or destroyed with its loader, and
// go no further with it.
TEST_F(FakeHttpTest, ListenersMayCloseDropOrReloadMidDelivery) {
    fake->answer("http://h/bad.php", 500, "");
    fake->answer("http://h/ok.php", 200, "again");

    URLLoader closing;
    LoaderLog closingLog(closing);
    closing.addEventListener(HTTPStatusEvent::HTTP_STATUS, nullptr,
                             [&](pf::Event&) { closing.close(); });

    // The listener destroys the very loader that is calling it, so delivery must not touch the
    // loader once the listener returns.
    auto dropping = std::make_unique<URLLoader>();
    dropping->addEventListener(HTTPStatusEvent::HTTP_STATUS, nullptr,
                               [&](pf::Event&) { dropping.reset(); });

    URLLoader retrying;
    LoaderLog retryingLog(retrying);
    // A load started from within ioError belongs to the next tick. Hence the two separate
    // runFrames(1) calls below: the first ends at ioError, the second brings the new reply.
    retrying.addEventListener(IOErrorEvent::IO_ERROR, nullptr,
                              [&](pf::Event&) { retrying.load(URLRequest("http://h/ok.php")); });

    closing.load(URLRequest("http://h/bad.php"));
    dropping->load(URLRequest("http://h/bad.php"));
    retrying.load(URLRequest("http://h/bad.php"));
    runFrames(1);
    // Status 500 would normally be followed by ioError; the close in between suppresses it.
    EXPECT_EQ(closingLog.entries, (Entries{"status 500"}));
    EXPECT_EQ(dropping, nullptr);
    EXPECT_EQ(retryingLog.entries, (Entries{"status 500", "ioError"}));
    runFrames(1);
    EXPECT_EQ(retryingLog.entries, (Entries{"status 500", "ioError", "status 200", "complete"}));
    EXPECT_EQ(retrying.data(), "again");
}

// Both replies fall in the same tick. The exception from the first loader's listener is collected
// for takeErrors() and does not escape runFrames(), so the second loader still gets both its
// events.
TEST_F(FakeHttpTest, AThrowingListenerSparesTheOtherReplies) {
    fake->answer("http://h/a.php", 200, "A");
    URLLoader first, second;
    LoaderLog secondLog(second);
    first.addEventListener(pf::Event::COMPLETE, nullptr,
                           [](pf::Event&) { throw std::runtime_error("handler failed"); });
    first.load(URLRequest("http://h/a.php"));
    second.load(URLRequest("http://h/a.php"));
    runFrames(1);
    EXPECT_EQ(takeErrors(), (Entries{"handler failed"}));
    EXPECT_EQ(secondLog.entries, (Entries{"status 200", "complete"}));
}

TEST_F(FakeHttpTest, HeldRequestsAndFireAndForget) {
    bool ready = false;
    // Returning nullopt keeps the request open, and the handler is asked again on a later tick.
    // The flag is captured by reference so that the test can release both requests at once.
    fake->answer("http://h/wait.php", [&](const pf::HttpRequest&) -> std::optional<pf::HttpReply> {
        if (!ready) return std::nullopt;
        return pf::HttpReply{.status = 200, .body = "done"};
    });
    URLLoader loader;
    LoaderLog log(loader);
    loader.load(URLRequest("http://h/wait.php"));
    pf::sendToURL(URLRequest("http://h/wait.php", URLRequestMethod::POST, {{"word", "zap"}}));
    runFrames(3);
    EXPECT_TRUE(log.entries.empty());
    // The request from sendToURL() has no loader, yet it is held open and counted like the other.
    EXPECT_EQ(fake->openCount(), 2u);
    ready = true;
    runFrames(1);
    EXPECT_EQ(log.entries, (Entries{"status 200", "complete"}));
    EXPECT_EQ(fake->openCount(), 0u);
    ASSERT_EQ(fake->requests().size(), 2u);
    EXPECT_EQ(fake->requests()[1].body, "word=zap");
}

// Writes one "name=value" line for each parameter. httplib keeps parameters in a multimap, so the
// lines come out sorted by name and not in the order sent.
std::string listParams(const httplib::Request& req) {
    std::string out;
    for (const auto& [name, value] : req.params)
        out += name + "=" + value + "\n";
    return out;
}

// The routes the curl transport is tried against.
void addTestRoutes(LocalServer& local) {
    auto& routes = local.routes();
    routes.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(listParams(req), "text/plain");
    });
    // The content type goes on the first line, so that one comparison covers both the header and
    // the decoded fields.
    routes.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + "\n" + listParams(req),
                        "text/plain");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    routes.Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.get_param_value("n")), 'a'), "text/plain");
    });
    // A 303 answer to a POST tells the client to fetch the target with GET, without sending the
    // form again. Here "to" comes from the form body, while in the GET route below it comes from
    // the query.
    routes.Post("/moved", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("to"), 303);
    });
    routes.Get("/moved", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("to"), 302);
    });
    // The handler holds a reference to the server object, which therefore has to outlive its
    // routes.
    routes.Get("/slow", [&local](const httplib::Request& req, httplib::Response& res) {
        local.pause(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
        res.set_content("late", "text/plain");
    });
}

// A TLS server whose certificate no authority signed.
std::unique_ptr<httplib::Server> selfSignedServer() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from now for 3600 seconds, so that the dates give no ground for refusing it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    // This pointer belongs to the certificate and must not be freed here.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which with the signature by its own key makes the
    // certificate self-signed.
    X509_set_issuer_name(cert.get(), name);
    // The signature covers the fields set above, so signing has to come last.
    X509_sign(cert.get(), key.get(), EVP_sha256());
    return std::make_unique<httplib::SSLServer>(cert.get(), key.get());
}

// The server is started once and shared by the whole suite, while each test gets a new transport,
// so a timeout set in one test does not carry over to the next.
class CurlHttpTest : public RuntimeFixture {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<LocalServer>();
        addTestRoutes(*server);
    }
    static void TearDownTestSuite() { server.reset(); }

    CurlHttpTest() { pf::setTransport(curl); }
    ~CurlHttpTest() override { pf::setTransport(nullptr); }

    // Runs the runtime until done() holds or the limit passes, and tells which by its result. The
    // test:: prefix is needed because this member hides the free function of the same name.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        return test::runUntil(rt, done, limit);
    }

    static inline std::unique_ptr<LocalServer> server;
    std::shared_ptr<pf::CurlTransport> curl = std::make_shared<pf::CurlTransport>();
};

// The values hold characters that would break the query if sent raw. The literal "%20" in sig must
// arrive as those three characters, and "+" must not turn into a space. In the expected text v=15
// comes last because the parameters are sorted.
TEST_F(CurlHttpTest, GetCarriesAnEncodedQuery) {
    URLLoader loader;
    LoaderLog log(loader);
    loader.load(URLRequest(server->url("/echo?v=15"), URLRequestMethod::GET,
                           {{"name", "Zo\u00eb & \u30ed\u30dc"}, {"sig", "a+b=c/d?e#f%20"}}));
    EXPECT_TRUE(log.entries.empty());
    ASSERT_TRUE(runUntil([&] { return !loader.loading(); }));
    EXPECT_EQ(log.entries, (Entries{"status 200", "complete"}));
    EXPECT_EQ(loader.data(), "name=Zo\u00eb & \u30ed\u30dc\nsig=a+b=c/d?e#f%20\nv=15\n");
}

TEST_F(CurlHttpTest, PostSendsAForm) {
    URLLoader loader;
    LoaderLog log(loader);
    loader.load(URLRequest(server->url("/form"), URLRequestMethod::POST,
                           {{"word", "\u00e9t\u00e9"}, {"move", "A&1=2"}}));
    ASSERT_TRUE(runUntil([&] { return !loader.loading(); }));
    EXPECT_EQ(log.entries, (Entries{"status 200", "complete"}));
    EXPECT_EQ(loader.data(), "application/x-www-form-urlencoded\nmove=A&1=2\nword=\u00e9t\u00e9\n");
}

// A 404 is an HTTP reply and so has a status event; a refused connection has none and goes
// straight to ioError.
TEST_F(CurlHttpTest, FailuresAreIOErrors) {
    URLLoader missing, refused;
    LoaderLog missingLog(missing), refusedLog(refused);
    missing.load(URLRequest(server->url("/missing")));
    // Port 1 on loopback: nothing listens there.
    refused.load(URLRequest("http://127.0.0.1:1/x"));
    ASSERT_TRUE(runUntil([&] { return !missing.loading() && !refused.loading(); }));
    EXPECT_EQ(missingLog.entries, (Entries{"status 404", "ioError"}));
    EXPECT_EQ(refusedLog.entries, (Entries{"ioError"}));
}

TEST_F(CurlHttpTest, ASlowServerTimesOut) {
    curl->setTimeout(300ms);
    URLLoader loader;
    LoaderLog log(loader);
    auto started = std::chrono::steady_clock::now();
    loader.load(URLRequest(server->url("/slow"), URLRequestMethod::GET, {{"ms", "3000"}}));
    ASSERT_TRUE(runUntil([&] { return !loader.loading(); }));
    // The limit lies between the 300 ms timeout and the 3000 ms reply, so passing it shows that
    // the load ended without waiting for the server.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
    EXPECT_EQ(log.entries, (Entries{"ioError"}));
    EXPECT_NE(log.error.find("timed out"), std::string::npos) << log.error;
}

TEST_F(CurlHttpTest, ACancelledReplyNeverArrives) {
    URLLoader cancelled, kept;
    LoaderLog cancelledLog(cancelled), keptLog(kept);
    URLRequest request(server->url("/slow"), URLRequestMethod::GET, {{"ms", "200"}});
    cancelled.load(request);
    kept.load(request);
    // The condition never holds, so this simply runs for 50 ms and lets both requests get under
    // way before one is closed.
    runUntil([] { return false; }, 50ms);
    cancelled.close();
    ASSERT_TRUE(runUntil([&] { return !kept.loading(); }));
    // Waits on after the kept reply, so that a late event for the cancelled loader would be
    // caught.
    runUntil([] { return false; }, 200ms);
    EXPECT_EQ(keptLog.entries, (Entries{"status 200", "complete"}));
    EXPECT_TRUE(cancelledLog.entries.empty());
}

// A reply of exactly the cap is accepted and one byte more is refused. The count must be of
// unpacked bytes, since the packed reply is far below the cap in both cases. The status is
// reported even when the body then proves too large.
TEST_F(CurlHttpTest, RepliesAreCappedAfterDecompression) {
    const struct {
        std::size_t bytes;
        Entries expected;
    } cases[] = {
        {pf::CurlTransport::MAX_REPLY_BYTES, {"status 200", "complete"}},
        {pf::CurlTransport::MAX_REPLY_BYTES + 1, {"status 200", "ioError"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        URLLoader loader;
        LoaderLog log(loader);
        // Text of one letter goes over the wire gzipped, a few kilobytes.
        loader.load(URLRequest(server->url("/bytes"), URLRequestMethod::GET,
                               {{"n", std::to_string(c.bytes)}}));
        ASSERT_TRUE(runUntil([&] { return !loader.loading(); }));
        EXPECT_EQ(log.entries, c.expected);
        if (c.expected.back() == "ioError") {
            EXPECT_NE(log.error.find("larger than 8 MiB"), std::string::npos) << log.error;
        } else {
            EXPECT_EQ(loader.data().size(), c.bytes);
        }
    }
}

// A followed redirect reports just the final status, 200. A refused one reports the redirect's own
// status, 303 or 302, and then ioError. A change of port or of host name is enough to be refused.
TEST_F(CurlHttpTest, RedirectsStayOnTheirOwnSite) {
    LocalServer other;
    int otherHits = 0;
    other.routes().Post("/form", [&](const httplib::Request&, httplib::Response& res) {
        ++otherHits;
        res.set_content("taken", "text/plain");
    });
    const std::string sameSite = server->url("/echo?hop=1");
    // The same server under another name is another site.
    std::string renamed = other.url("/form");
    renamed.replace(renamed.find("127.0.0.1"), 9, "localhost");
    const struct {
        const char* what;
        URLRequestMethod method;
        std::string to;
        Entries expected;
    } cases[] = {
        {"same site after a form", URLRequestMethod::POST, sameSite, {"status 200", "complete"}},
        {"same site", URLRequestMethod::GET, sameSite, {"status 200", "complete"}},
        {"another port", URLRequestMethod::POST, other.url("/form"), {"status 303", "ioError"}},
        {"another host name", URLRequestMethod::POST, renamed, {"status 303", "ioError"}},
        {"another port after a GET",
         URLRequestMethod::GET,
         "http://127.0.0.1:1/x",
         {"status 302", "ioError"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        URLLoader loader;
        LoaderLog log(loader);
        loader.load(
            URLRequest(server->url("/moved"), c.method, {{"to", c.to}, {"password", "secret"}}));
        ASSERT_TRUE(runUntil([&] { return !loader.loading(); }));
        EXPECT_EQ(log.entries, c.expected);
        if (c.expected.back() == "complete") {
            // Nothing but the target's own query arrives: neither "to" nor "password" is carried
            // along.
            EXPECT_EQ(loader.data(), "hop=1\n");
        }
    }
    // The form must not have reached the other server in any of the cases.
    EXPECT_EQ(otherHits, 0);
}

TEST_F(CurlHttpTest, AnUntrustedCertificateIsRefused) {
    LocalServer tls(selfSignedServer(), "https");
    // With /echo in place, a client that accepted the certificate would log status 200, so a lone
    // ioError means the connection failed before any HTTP.
    addTestRoutes(tls);
    URLLoader loader;
    LoaderLog log(loader);
    loader.load(URLRequest(tls.url("/echo")));
    ASSERT_TRUE(runUntil([&] { return !loader.loading(); }));
    EXPECT_EQ(log.entries, (Entries{"ioError"}));
    EXPECT_NE(log.error.find("certificate"), std::string::npos) << log.error;
}

} // namespace
} // namespace vz::test
