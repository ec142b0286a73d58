#pragma once
// VerifyPool: worker threads that take queued submissions from the store and verify them. With
// PostgreSQL the queue is shared, so a submission made to this process may be verified by
// another one, and this one's workers take others' submissions too.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/store.h"
#include "server/verifier.h"

namespace flagrunner::server {

class VerifyPool {
  public:
    // Told of each verdict and the seconds it took (from the worker threads).
    using Observer = std::function<void(const Verdict&, double seconds)>;

    // `name` tells this process's verifiers apart from other processes' in the store.
    VerifyPool(Store& store, const Verifier& verifier, int workers, std::string name,
               Observer observer = {});
    ~VerifyPool();
    VerifyPool(const VerifyPool&) = delete;
    VerifyPool& operator=(const VerifyPool&) = delete;

    // A submission was queued: an idle worker looks at once.
    void wake();
    // The submission's outcome once it is no longer waiting or being verified; nullopt if that
    // takes longer than `timeout`.
    std::optional<Outcome> await(std::int64_t submissionId, std::chrono::milliseconds timeout);

  private:
    void work(int index);
    Verdict verifySafely(const Submission& job) const;

    Store& store_;
    const Verifier& verifier_;
    std::string name_;
    Observer observer_;
    std::mutex mutex_;
    std::condition_variable workToDo_, workDone_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace flagrunner::server
