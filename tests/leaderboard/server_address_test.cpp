// The server's address is checked once, where it is given: what passes is all the HTTP library
// is ever handed.
#include "leaderboard/server_address.h"

#include <gtest/gtest.h>

using namespace flagrunner;

namespace {

// Feeds parseServerAddress good and bad addresses and compares the text of what comes back, an
// empty text standing for a refusal. Accepted addresses all take one form of scheme, host and
// port: a missing port becomes 80 or 443 and a closing slash is dropped. A refusal must also leave
// its reason in error.
TEST(ServerAddress, TakesAHostAndAPortAndNothingElse) {
    const struct {
        const char* url;
        const char* text;  // as given to the library; empty when refused
    } cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://scores.example.org/", "http://scores.example.org:80"},
        {"https://scores.example.org", "https://scores.example.org:443"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"http://127.0.0.1:65535", "http://127.0.0.1:65535"},
        {"http://127.0.0.1:99999999999", ""},
        {"http://127.0.0.1:65536", ""},
        {"http://127.0.0.1:0", ""},
        {"http://127.0.0.1:-1", ""},
        {"http://127.0.0.1:", ""},
        {"http://127.0.0.1:80x", ""},
        {"ftp://127.0.0.1", ""},
        {"HTTP://127.0.0.1", ""},
        {"127.0.0.1:8080", ""},
        {"http://", ""},
        {"http://:8080", ""},
        {"http://user:pw@host", ""},
        {"http://host/api", ""},
        {"http://host?x", ""},
        {"http://ho st", ""},
        {"http://host\n:80", ""},
        {"http://-host", ""},
        {"http://[::1", ""},
    };
    for (const auto& c : cases) {
        // New for each case, so a reason left by an earlier refusal cannot satisfy the check
        // below.
        std::string error;
        const auto address = parseServerAddress(c.url, error);
        EXPECT_EQ(address ? address->text() : "", c.text) << c.url;
        if (!address) {
            EXPECT_FALSE(error.empty()) << c.url;
        }
    }
}

TEST(ServerAddress, ALongAddressIsRefusedBeforeItIsRead) {
    std::string error;
    EXPECT_FALSE(parseServerAddress("http://" + std::string(20000, 'a'), error));
    // The 7 characters of the scheme and its slashes plus 20000 make 20007.
    EXPECT_EQ(error, "it is 20007 characters long, more than 2048");
    // At 307 characters this one passes the limit of 2048, so it is the host's own limit that
    // refuses it.
    EXPECT_FALSE(parseServerAddress("http://" + std::string(300, 'a'), error))
        << "a host name is at most 253 characters";
}

}  // namespace
