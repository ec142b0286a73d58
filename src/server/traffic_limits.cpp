/*
 * Counts connections and body bytes both per address and in total, and refuses what would pass a
 * cap. A successful admit needs a later leave, and a successful take a give of the same bytes; a
 * refusal needs neither. Each public call holds the one mutex throughout, so checking and counting
 * are a single step.
 */
#include "server/traffic_limits.h"

#include <algorithm>

namespace flagrunner::server {

bool TrafficLimits::admit(const std::string& address, bool exempt) {
    std::lock_guard lock(mutex_);
    if (connections_ >= caps_.connections) return false;
    Share& share = shares_[address];
    if (!exempt && share.connections >= caps_.connectionsPerAddress) return false;
    ++share.connections;
    ++connections_;
    return true;
}

void TrafficLimits::leave(const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto it = shares_.find(address);
    if (it == shares_.end() || it->second.connections == 0) return;
    --it->second.connections;
    --connections_;
    forgetIfIdle(it);
}

bool TrafficLimits::take(const std::string& address, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    Share& share = shares_[address];
    if (bytes_ + bytes > caps_.bytes || share.bytes + bytes > caps_.bytesPerAddress) {
        // The lookup above may have just made an empty entry; a refusal must not leave it behind.
        forgetIfIdle(shares_.find(address));
        return false;
    }
    share.bytes += bytes;
    bytes_ += bytes;
    return true;
}

void TrafficLimits::give(const std::string& address, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    const auto it = shares_.find(address);
    if (it == shares_.end()) return;
    // With 100 bytes held, a give of 150 lowers both counts by 100, so neither wraps below zero.
    const std::size_t given = std::min(bytes, it->second.bytes);
    it->second.bytes -= given;
    bytes_ -= given;
    forgetIfIdle(it);
}

int TrafficLimits::connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

std::size_t TrafficLimits::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

// The caller holds mutex_ and must not use `it` afterwards.
void TrafficLimits::forgetIfIdle(std::unordered_map<std::string, Share>::iterator it) {
    if (it != shares_.end() && it->second.connections == 0 && it->second.bytes == 0)
        shares_.erase(it);
}

}  // namespace flagrunner::server
