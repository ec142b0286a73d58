/*
 * Gathers counts from the threads that answer and verify, and prints them with the gauges its
 * caller passes in. Request and verdict counts are atomics read one at a time, so one page may mix
 * slightly different moments. The histogram's buckets, sum and count change and are read under
 * mutex_, so they agree with each other.
 */
#include "server/metrics.h"

#include <cstdio>

namespace flagrunner::server {

namespace {

// Indexed by Verified, so the order must stay Accepted, Refused, Failed.
constexpr const char* kVerdicts[] = {"accepted", "refused", "failed"};

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

void Metrics::request(int status) {
    // Status 503 lands in slot 5; one outside 100 to 599 goes to slot 0, which text() does not
    // print.
    const int group = status >= 100 && status < 600 ? status / 100 : 0;
    ++byStatusClass_[static_cast<std::size_t>(group)];
}

void Metrics::verified(Verified outcome, double seconds) {
    ++byOutcome_[static_cast<std::size_t>(outcome)];
    std::lock_guard lock(mutex_);
    // Buckets are cumulative, as Prometheus expects: 0.3 seconds adds to 0.5, 1, 2.5, 5 and 10,
    // while 12 seconds adds to none and shows only in +Inf.
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i]) ++buckets_[i];
    ++count_;
    seconds_ += seconds;
}

std::string Metrics::text(const Gauges& gauges) const {
    std::string out =
        "# HELP flagrunner_requests_total HTTP requests answered, by status class.\n"
        "# TYPE flagrunner_requests_total counter\n";
    for (int group = 1; group <= 5; ++group)
        out += "flagrunner_requests_total{code=\"" + std::to_string(group) + "xx\"} " +
               std::to_string(byStatusClass_[static_cast<std::size_t>(group)].load()) + "\n";
    out +=
        "# HELP flagrunner_verifications_total Replays this process verified, by verdict.\n"
        "# TYPE flagrunner_verifications_total counter\n";
    for (std::size_t i = 0; i < byOutcome_.size(); ++i)
        out += std::string("flagrunner_verifications_total{verdict=\"") + kVerdicts[i] + "\"} " +
               std::to_string(byOutcome_[i].load()) + "\n";
    out +=
        "# HELP flagrunner_verify_seconds Wall-clock seconds one verification took.\n"
        "# TYPE flagrunner_verify_seconds histogram\n";
    {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < kBuckets.size(); ++i)
            out += "flagrunner_verify_seconds_bucket{le=\"" + number(kBuckets[i]) + "\"} " +
                   std::to_string(buckets_[i]) + "\n";
        // +Inf takes every verification, so it must equal the count printed below.
        out += "flagrunner_verify_seconds_bucket{le=\"+Inf\"} " + std::to_string(count_) + "\n";
        out += "flagrunner_verify_seconds_sum " + number(seconds_) + "\n";
        out += "flagrunner_verify_seconds_count " + std::to_string(count_) + "\n";
    }
    out +=
        "# HELP flagrunner_queue_depth Submissions waiting for a verifier (-1: no database).\n"
        "# TYPE flagrunner_queue_depth gauge\n"
        "flagrunner_queue_depth " +
        std::to_string(gauges.queued) +
        "\n"
        "# HELP flagrunner_connections Client connections open.\n"
        "# TYPE flagrunner_connections gauge\n"
        "flagrunner_connections " +
        std::to_string(gauges.connections) +
        "\n"
        "# HELP flagrunner_request_bytes_held Request body bytes held in memory.\n"
        "# TYPE flagrunner_request_bytes_held gauge\n"
        "flagrunner_request_bytes_held " +
        std::to_string(gauges.bytesHeld) + "\n";
    return out;
}

}  // namespace flagrunner::server
