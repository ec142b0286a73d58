#pragma once
// TrafficLimits: what the clients of one address, and all of them together, may hold of the
// server at once: open connections, and request bodies' bytes in memory. A client past its share
// is turned away at once, so that one address cannot slow another's reads.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace flagrunner::server {

struct TrafficCaps {
    int connectionsPerAddress = 16;
    int connections = 256;
    std::size_t bytesPerAddress = 8u << 20;
    std::size_t bytes = 64u << 20;
};

class TrafficLimits {
  public:
    explicit TrafficLimits(TrafficCaps caps) : caps_(caps) {}

    // A connection opens; false (and nothing counted) past either cap. `exempt` addresses (a
    // trusted proxy's) count only towards the overall cap.
    bool admit(const std::string& address, bool exempt = false);
    void leave(const std::string& address);
    // Body bytes about to be held in memory; false (and nothing counted) past either cap.
    bool take(const std::string& address, std::size_t bytes);
    void give(const std::string& address, std::size_t bytes);

    int connections() const;
    std::size_t bytes() const;

  private:
    struct Share {
        int connections = 0;
        std::size_t bytes = 0;
    };
    void forgetIfIdle(std::unordered_map<std::string, Share>::iterator it);

    TrafficCaps caps_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Share> shares_;
    int connections_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace flagrunner::server
