/*
 * Walks a comma-separated list backwards, with the address accepted so far in client and the
 * length still unread in end; inet_pton decides what counts as an address.
 */
#include "server/forwarded_for.h"

#include <arpa/inet.h>

namespace flagrunner::server {

bool isIpAddress(const std::string& text) {
    unsigned char address[16];
    return inet_pton(AF_INET, text.c_str(), address) == 1 ||
           inet_pton(AF_INET6, text.c_str(), address) == 1;
}

std::string forwardedClient(const std::string& forwardedFor, const std::string& peer,
                            const std::function<bool(const std::string&)>& trusted) {
    std::string client = peer;
    std::size_t end = forwardedFor.size();
    while (trusted(client) && end > 0) {
        const std::size_t comma = forwardedFor.rfind(',', end - 1);
        const std::size_t begin = comma == std::string::npos ? 0 : comma + 1;
        std::string hop = forwardedFor.substr(begin, end - begin);
        hop.erase(0, hop.find_first_not_of(" \t"));
        hop.erase(hop.find_last_not_of(" \t") + 1);
        // An empty or malformed hop ends the walk at the last good address: with trusted peer P,
        // "A, junk" yields P, not A.
        if (!isIpAddress(hop)) break;
        client = hop;
        if (comma == std::string::npos) break;
        end = comma;
    }
    return client;
}

}  // namespace flagrunner::server
