/*
 * Each worker thread loops: it asks the store for a submission, verifies it through verifySafely,
 * and sleeps briefly when there is none. Outcomes travel through the store, not the pool, so await
 * reads them there, and the two condition variables only shorten the polling. mutex_ guards
 * stopping_ and the waits, and is not held during store calls.
 */
#include "server/verify_pool.h"

#include <cstdio>
#include <exception>

namespace flagrunner::server {

namespace {

// Other processes queue submissions without telling this one; idle workers look this often.
constexpr auto kIdlePoll = std::chrono::milliseconds(100);
// And another process may finish a submission made here.
constexpr auto kOutcomePoll = std::chrono::milliseconds(50);
constexpr auto kStoreErrorPause = std::chrono::seconds(1);

bool settled(const Outcome& o) {
    return o.state != Outcome::State::Queued && o.state != Outcome::State::Verifying;
}

}  // namespace

VerifyPool::VerifyPool(Store& store, const Verifier& verifier, int workers, std::string name,
                       Observer observer)
    : store_(store), verifier_(verifier), name_(std::move(name)), observer_(std::move(observer)) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { work(i); });
}

// Returns only after every worker has ended, so a verification in progress runs to its end first.
VerifyPool::~VerifyPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workToDo_.notify_all();
    workDone_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void VerifyPool::wake() {
    workToDo_.notify_one();
}

// A standard exception from the verifier becomes a Failed verdict, so the store's callback still
// returns an answer for the job and the observer still hears of it.
Verdict VerifyPool::verifySafely(const Submission& job) const {
    const auto start = std::chrono::steady_clock::now();
    Verdict v;
    try {
        v = verifier_.verify(job.replay);
    } catch (const std::exception& e) {
        v.kind = Verdict::Kind::Failed;
        v.error = std::string("verification failed: ") + e.what();
    }
    if (observer_)
        observer_(v,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return v;
}

void VerifyPool::work(int index) {
    const std::string me = name_ + "/" + std::to_string(index);
    const auto verify = [this](const Submission& job) { return verifySafely(job); };
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        bool didOne = false;
        bool storeFailed = false;
        try {
            didOne = store_.verifyNext(me, verify);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "flagrunner-server: verifier %s: %s\n", me.c_str(), e.what());
            storeFailed = true;
        }
        lock.lock();
        // More may be queued, so look again without sleeping.
        if (didOne) {
            workDone_.notify_all();
            continue;
        }
        workToDo_.wait_for(lock, storeFailed ? kStoreErrorPause : kIdlePoll);
    }
}

// The store is read before the clock, so a zero timeout still looks once. nullopt also comes back
// when the store has no outcome for the id or the pool is stopping.
std::optional<Outcome> VerifyPool::await(std::int64_t id, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (std::optional<Outcome> o = store_.outcome(id); !o || settled(*o)) return o;
        std::unique_lock lock(mutex_);
        if (stopping_ || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        workDone_.wait_for(lock, kOutcomePoll);
    }
}

}  // namespace flagrunner::server
