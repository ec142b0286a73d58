/*
 * Splits a server's address into scheme, host and port, or says what is wrong with it. The length
 * is checked first; then the scheme, which also sets a default port, one final slash and an
 * explicit port are taken off, and what remains has to pass as a host. text() joins the parts
 * again, with the port written out even when it is the default.
 */
#include "leaderboard/server_address.h"

#include <algorithm>
#include <charconv>

namespace flagrunner {

namespace {

constexpr std::size_t kMaxHostLength = 253;  // the longest name DNS allows

bool nameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

bool ipv6Character(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
}

// Colons pass only inside brackets: a bare "::1", which the parser splits into host "::" and port
// 1, fails here. "[::]" is the shortest bracketed host accepted.
bool validHost(std::string_view host) {
    if (host.empty() || host.size() > kMaxHostLength) return false;
    if (host.front() == '[') {
        return host.size() > 3 && host.back() == ']' &&
               std::all_of(host.begin() + 1, host.end() - 1, ipv6Character);
    }
    return std::all_of(host.begin(), host.end(), nameCharacter) && host.front() != '-' &&
           host.front() != '.';
}

}  // namespace

std::string ServerAddress::text() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

std::optional<ServerAddress> parseServerAddress(std::string_view url, std::string& error) {
    if (url.size() > ServerAddress::kMaxLength) {
        error = "it is " + std::to_string(url.size()) + " characters long, more than " +
                std::to_string(ServerAddress::kMaxLength);
        return std::nullopt;
    }
    ServerAddress out;
    std::string_view rest;
    if (url.starts_with("http://")) {
        out.scheme = "http";
        out.port = 80;
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        out.scheme = "https";
        out.port = 443;
        rest = url.substr(8);
    } else {
        error = "it does not start with http:// or https://";
        return std::nullopt;
    }
    if (rest.ends_with('/')) rest.remove_suffix(1);
    if (rest.find_first_of("/?#@") != std::string_view::npos) {
        error = "only a host and a port may follow the scheme";
        return std::nullopt;
    }
    // The port follows the last ':' outside an IPv6 address's brackets.
    const std::size_t closing = rest.rfind(']');
    const std::size_t colon = rest.rfind(':');
    std::string_view host = rest;
    // In "[::1]" the last colon comes before the bracket, so the scheme's default port stays; in
    // "[::1]:8080" it comes after.
    if (colon != std::string_view::npos && (closing == std::string_view::npos || colon > closing)) {
        host = rest.substr(0, colon);
        const std::string_view digits = rest.substr(colon + 1);
        int port = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // from_chars stops at the first character that is no digit, so `end` is compared too:
        // "80x" reads as 80 but stops at the x.
        if (digits.empty() || digits.size() > 5 || ec != std::errc() ||
            end != digits.data() + digits.size() || port < 1 || port > 65535) {
            error = "the port must be a number from 1 to 65535";
            return std::nullopt;
        }
        out.port = port;
    }
    if (!validHost(host)) {
        error = "the host is not a host name or an address";
        return std::nullopt;
    }
    out.host = std::string(host);
    return out;
}

}  // namespace flagrunner
