#pragma once
// The world leaderboard server's address, parsed and checked once, where it is given (the
// command line or the environment), so that nothing later has to trust it: a scheme of http or
// https, a host name or address, a port of 1-65535, nothing else but an optional final "/", and
// at most kMaxLength characters.

#include <optional>
#include <string>
#include <string_view>

namespace flagrunner {

struct ServerAddress {
    static constexpr std::size_t kMaxLength = 2048;

    std::string scheme;  // "http" or "https"
    std::string host;    // a name, an IPv4 address, or an IPv6 address in brackets
    int port = 0;

    // "scheme://host:port", the form the HTTP library is given.
    std::string text() const;
};

// The address in `url`; nullopt with `error` saying what is wrong with it otherwise.
std::optional<ServerAddress> parseServerAddress(std::string_view url, std::string& error);

}  // namespace flagrunner
