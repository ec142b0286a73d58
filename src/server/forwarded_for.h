#pragma once
// Who a request came from when it came through reverse proxies the server trusts: each trusted
// proxy appends the address it was reached from to X-Forwarded-For, so the list is read from
// its end, hop by hop, while the hop is a trusted proxy. The first hop that is not one is the
// client; an address the client wrote itself further left is never believed.

#include <functional>
#include <string>

namespace flagrunner::server {

bool isIpAddress(const std::string& text);
std::string forwardedClient(const std::string& forwardedFor, const std::string& peer,
                            const std::function<bool(const std::string&)>& trusted);

}  // namespace flagrunner::server
