// What the server lets a client hold and see, apart from any socket: its share of connections and
// memory, who a request behind a trusted proxy came from, and which files the site serves.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "server/forwarded_for.h"
#include "server/server_options.h"
#include "server/site_files.h"
#include "server/traffic_limits.h"

using namespace flagrunner::server;

namespace {

TEST(TrafficLimits, EachAddressHasItsShareAndAllTogetherTheirs) {
    // In order: 2 connections for each address, 3 for all together, 100 bytes for each address,
    // 150 for all together.
    TrafficLimits limits({2, 3, 100, 150});
    EXPECT_TRUE(limits.admit("a"));
    EXPECT_TRUE(limits.admit("a"));
    EXPECT_FALSE(limits.admit("a")) << "past the address's connections";
    EXPECT_TRUE(limits.admit("b"));
    EXPECT_FALSE(limits.admit("c")) << "past all connections";
    // At this point "a" holds two connections and "b" one, which is all 3. The true lifts only the
    // address's own share. The refusals before it must not have been counted either.
    EXPECT_FALSE(limits.admit("proxy", true)) << "a trusted proxy is still under the overall cap";
    // Gives back one of the two, so "c" fits: one each for "a", "b" and "c" makes the 3 expected
    // below.
    limits.leave("a");
    EXPECT_TRUE(limits.admit("c"));
    EXPECT_EQ(limits.connections(), 3);

    EXPECT_TRUE(limits.take("a", 100));
    // A refused take must count nothing. "a" holds 100, so 51 more for "b" would make 151 and is
    // refused whole, while the 50 after it reaches exactly 150, which is still allowed.
    EXPECT_FALSE(limits.take("a", 1)) << "past the address's bytes";
    EXPECT_FALSE(limits.take("b", 51)) << "past all bytes";
    EXPECT_TRUE(limits.take("b", 50));
    // Leaves the 50 bytes of "b", so the 100 for "c" bring the total back to 150.
    limits.give("a", 100);
    EXPECT_TRUE(limits.take("c", 100));
    EXPECT_EQ(limits.bytes(), 150u);
    limits.give("nobody", 10);  // nothing was taken: nothing changes
    EXPECT_EQ(limits.bytes(), 150u);
}

TEST(TrafficLimits, ATrustedProxyMayHoldMoreThanOneAddressesShare) {
    // The overall cap of 10 is well above the six connections admitted here, so the last refusal
    // can only come from the share of one connection for an ordinary address.
    TrafficLimits limits({1, 10, 100, 1000});
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limits.admit("10.0.0.1", true)) << i;
    EXPECT_TRUE(limits.admit("10.0.0.2"));
    EXPECT_FALSE(limits.admit("10.0.0.2"));
}

TEST(ForwardedFor, OnlyHopsAddedByTrustedProxiesAreBelieved) {
    const auto trusted = [](const std::string& a) { return a == "10.0.0.1" || a == "10.0.0.2"; };
    struct Case {
        const char* header;
        const char* peer;
        const char* client;
    };
    const Case cases[] = {
        {"", "10.0.0.1", "10.0.0.1"},                          // a proxy's own request
        {"203.0.113.7", "10.0.0.1", "203.0.113.7"},            // one proxy
        {"203.0.113.7, 10.0.0.2", "10.0.0.1", "203.0.113.7"},  // two trusted proxies
        {"1.2.3.4, 203.0.113.7", "10.0.0.1", "203.0.113.7"},   // the client's own claim ignored
        {"203.0.113.7", "198.51.100.9", "198.51.100.9"},       // not through a trusted proxy
        {"junk, 203.0.113.7", "10.0.0.1", "203.0.113.7"},
        {"203.0.113.7, junk", "10.0.0.1", "10.0.0.1"},  // a proxy that wrote junk: itself
        {"2001:db8::5", "10.0.0.1", "2001:db8::5"},
        {"10.0.0.2", "10.0.0.1", "10.0.0.2"},  // only proxies: the last of them
    };
    for (const Case& c : cases)
        EXPECT_EQ(forwardedClient(c.header, c.peer, trusted), c.client)
            << c.header << " from " << c.peer;
}

TEST(ServerCommandLine, TakesTheOperatorsOptions) {
    // The environment is always null here, so no database setting of the machine running the test
    // can reach the result.
    auto parse = [](std::vector<const char*> args) {
        args.insert(args.begin(), "flagrunner-server");
        return parseServerCommandLine(static_cast<int>(args.size()), args.data(), nullptr);
    };
    // An option that may be given more than once collects its values in the order given: both
    // proxies are kept, not just the last.
    const ServerCommandLine cl =
        parse({"--port", "1", "--data", "d", "--trusted-proxy", "10.0.0.1", "--trusted-proxy",
               "::1", "--tls-cert", "c.pem", "--tls-key", "k.pem", "--connections-per-address", "4",
               "--header-seconds", "2.5"});
    ASSERT_EQ(cl.action, ServerCommandLine::Action::Run) << cl.error;
    EXPECT_EQ(cl.options.trustedProxies, (std::vector<std::string>{"10.0.0.1", "::1"}));
    EXPECT_EQ(cl.options.tlsCert, "c.pem");
    EXPECT_EQ(cl.options.connectionsPerAddress, 4);
    EXPECT_DOUBLE_EQ(cl.options.headerSeconds, 2.5);

    EXPECT_EQ(parse({"--version"}).action, ServerCommandLine::Action::Version);
    // A leading word, not an option, selects this action. It takes the file as the next argument
    // and needs --data but no --port.
    const ServerCommandLine backup = parse({"backup", "/tmp/copy.db", "--data", "d"});
    EXPECT_EQ(backup.action, ServerCommandLine::Action::Backup) << backup.error;
    EXPECT_EQ(backup.backupFile, "/tmp/copy.db");

    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // A proxy must be given as an address, so a host name is refused. A certificate without its
    // key is an error at the start, as are a share of no connections and a time of zero seconds.
    const Case bad[] = {
        {{"--port", "1", "--data", "d", "--trusted-proxy", "proxy.example"}, "an IP address"},
        {{"--port", "1", "--data", "d", "--tls-cert", "c.pem"}, "go together"},
        {{"--port", "1", "--data", "d", "--connections-per-address", "0"}, "at least 1"},
        {{"--port", "1", "--data", "d", "--body-seconds", "0"}, "seconds"},
        {{"backup"}, "the file to write"},
        {{"backup", "copy.db"}, "needs --data"},
    };
    for (const Case& c : bad) {
        const ServerCommandLine r = parse(c.args);
        EXPECT_EQ(r.action, ServerCommandLine::Action::Error) << c.says;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

// Builds a fresh tree for each test: a site folder with files to serve, hidden ones and links, and
// beside it a file that must stay out of reach.
class SiteFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("flagrunner-site-" + std::to_string(getpid()));
        // Clears what a run cut short may have left under the same process id; create_symlink
        // would throw on a link that already exists.
        std::filesystem::remove_all(root_);
        // The folders come before the files, because an ofstream creates no folders and would fail
        // without a word.
        for (const char* folder : {"site/icons", "site/.git", "site/empty"})
            std::filesystem::create_directories(root_ / folder);
        for (const char* file : {"site/index.html", "site/game.js", "site/icons/a.png", "site/.env",
                                 "site/.git/config", "outside.txt"})
            std::ofstream(root_ / file) << "x";
        std::filesystem::create_symlink(root_ / "outside.txt", root_ / "site/out.txt");
        std::filesystem::create_symlink(root_ / "site/game.js", root_ / "site/in.js");
        // A link to a whole folder outside, so that "/etc/passwd" tests a link in the middle of a
        // path and not only at its end.
        std::filesystem::create_symlink("/etc", root_ / "site/etc");
    }
    // remove_all deletes the links themselves and does not follow them, so the real /etc is not
    // touched.
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(SiteFilesTest, ServesOnlyRegularFilesInsideItsFolder) {
    const SiteFiles site((root_ / "site").string());
    // The found paths are compared in resolved form, since the temporary folder may itself be
    // reached through a link. It is also why "/in.js" is expected to give the path of game.js.
    const std::string inside = std::filesystem::canonical(root_ / "site").string();
    struct Case {
        const char* path;
        const char* file;  // nullptr: refused
    };
    // "/icons/../game.js" would end at a file of the site and is refused all the same: ".." is not
    // accepted at all. A path must begin with exactly one slash, and a folder is served only where
    // it has an index.html, as "/" has and "/empty/" has not.
    const Case cases[] = {
        {"/", "/index.html"},
        {"/game.js", "/game.js"},
        {"/icons/a.png", "/icons/a.png"},
        {"/in.js", "/game.js"},  // a symlink that stays inside
        {"/.env", nullptr},
        {"/.git/config", nullptr},
        {"/out.txt", nullptr},  // a symlink out
        {"/etc/passwd", nullptr},
        {"/../outside.txt", nullptr},
        {"/icons/../game.js", nullptr},
        {"/icons", nullptr},  // a folder
        {"/empty/", nullptr},
        {"//game.js", nullptr},
        {"/missing.js", nullptr},
        {"game.js", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> found = site.find(c.path);
        if (c.file) {
            // ASSERT, not EXPECT, since the next line reads the value and there must be one.
            ASSERT_TRUE(found) << c.path;
            EXPECT_EQ(*found, inside + c.file) << c.path;
        } else {
            EXPECT_FALSE(found) << c.path << " gave " << found.value_or("");
        }
    }
    EXPECT_THROW(SiteFiles((root_ / "outside.txt").string()), std::runtime_error);
}

// What a response sends: its body, or what its content provider streams.
std::string sent(httplib::Response& res) {
    if (!res.content_provider_) return res.body;
    std::string out;
    httplib::DataSink sink;
    // What is written is appended to `out`, so its size is also the offset to ask for next.
    sink.write = [&](const char* data, std::size_t n) {
        out.append(data, n);
        return true;
    };
    // Has to be set: calling an empty std::function throws, and a provider may ask this before it
    // writes.
    sink.is_writable = [] { return true; };
    // A provider may write less than it was asked for, so it is called again with the rest until
    // the whole length has come or it reports failure.
    while (out.size() < res.content_length_)
        if (!res.content_provider_(out.size(), res.content_length_ - out.size(), sink)) break;
    return out;
}

TEST_F(SiteFilesTest, AServedFileIsTheWholeBodyOrItsCompressedCopy) {
    const std::string content(200'000, 'g');  // larger than any one write of the socket
    std::ofstream(root_ / "site/big.js", std::ios::binary) << content;
    // Not real compressed data: the short text only shows which of the two files was sent.
    std::ofstream(root_ / "site/big.js.br", std::ios::binary) << "packed";
    const SiteFiles site((root_ / "site").string());
    for (const char* accepts : {"", "gzip, deflate, br"}) {
        SCOPED_TRACE(accepts);
        httplib::Request req;
        req.path = "/big.js";
        // For the empty entry the header is left out altogether, as from a client that accepts no
        // compression.
        if (*accepts) req.set_header("Accept-Encoding", accepts);
        httplib::Response res;
        ASSERT_TRUE(site.serve(req, res));
        const bool packed = *accepts != '\0';
        EXPECT_EQ(sent(res), packed ? "packed" : content);
        // A header that is absent reads as an empty string, so the plain file must carry no
        // encoding.
        EXPECT_EQ(res.get_header_value("Content-Encoding"), packed ? "br" : "");
    }
}

}  // namespace
