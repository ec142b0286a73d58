#pragma once
// Metrics: what the server counts for an operator, shown at GET /metrics in Prometheus's text
// format: requests by status, verifications by verdict and their seconds, and gauges read when
// shown (the queue, connections, bytes held).

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace flagrunner::server {

struct Gauges {
    std::int64_t queued = -1;  // -1: the database did not answer
    int connections = 0;
    std::size_t bytesHeld = 0;
};

class Metrics {
  public:
    // As the verifier found: played through, refused, or the server's own fault.
    enum class Verified { Accepted, Refused, Failed };

    void request(int status);
    void verified(Verified outcome, double seconds);
    std::string text(const Gauges& gauges) const;

  private:
    static constexpr std::array<double, 8> kBuckets{0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};
    std::array<std::atomic<std::uint64_t>, 6> byStatusClass_{};  // 0: other, 1..5: 1xx..5xx
    std::array<std::atomic<std::uint64_t>, 3> byOutcome_{};
    mutable std::mutex mutex_;  // the histogram's buckets and sum change together
    std::array<std::uint64_t, kBuckets.size()> buckets_{};
    std::uint64_t count_ = 0;
    double seconds_ = 0;
};

}  // namespace flagrunner::server
