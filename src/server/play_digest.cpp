#include "server/play_digest.h"

#include <openssl/evp.h>

#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/clock.h"
#include "engine/core/find_cache.h"
#include "engine/core/hook.h"
#include "engine/core/world.h"
#include "flow/settings.h"
#include "player/move.h"

namespace flagrunner::server {

namespace {

constexpr int kHunters = 5;
constexpr int kCarStream = 0, kEventStream = kHunters + 1, kStreams = kHunters + 2;
constexpr double kFirstCheckpoint = 64;
constexpr double kCheckpointRatio = 1.0905077326652577;  // 2^(1/8): eight marks a doubling
constexpr std::size_t kBlock = 2048;                     // values hashed a block at a time
constexpr char kPlayScene[] = "Game";

// One value of a stream, as plain numbers (so that equal values are equal bytes).
struct Value {
    std::int32_t words[4] = {};
    bool operator==(const Value&) const = default;
};

Value position(const engine::GameObject& o) {
    const engine::Vec3 at = o.position();
    Value v;
    std::memcpy(&v.words[0], &at.x, sizeof at.x);
    std::memcpy(&v.words[1], &at.y, sizeof at.y);
    v.words[2] = 1;  // present
    return v;
}

std::string hex16(const unsigned char* bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 8; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 15]);
    }
    return out;
}

// One thing the game does, hashed as the list of its values with repeats dropped.
class Stream {
  public:
    Stream() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr); }
    ~Stream() { EVP_MD_CTX_free(ctx_); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // True if `v` is new (not the value the stream holds).
    bool offer(const Value& v) {
        if (count_ > 0 && v == last_) return false;
        add(v);
        return true;
    }
    // Counts even when it repeats (a seed drawn again).
    void add(const Value& v) {
        if (used_ + sizeof v > block_.size()) {
            EVP_DigestUpdate(ctx_, block_.data(), used_);
            used_ = 0;
        }
        std::memcpy(block_.data() + used_, &v, sizeof v);
        used_ += sizeof v;
        last_ = v;
        ++count_;
    }
    std::int64_t count() const { return count_; }
    // Adds this stream's digest so far (and its length) to `out`, leaving the stream as it is.
    void digestInto(EVP_MD_CTX* out) {
        EVP_DigestUpdate(ctx_, block_.data(), used_);
        used_ = 0;
        EVP_MD_CTX* copy = EVP_MD_CTX_new();
        EVP_MD_CTX_copy_ex(copy, ctx_);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(copy, digest, &length);
        EVP_MD_CTX_free(copy);
        EVP_DigestUpdate(out, digest, length);
        EVP_DigestUpdate(out, &count_, sizeof count_);
    }

  private:
    EVP_MD_CTX* ctx_;
    std::array<unsigned char, kBlock> block_{};
    std::size_t used_ = 0;
    std::int64_t count_ = 0;
    Value last_;
};

}  // namespace

struct PlayDigest::State {
    // The car, each hunter, and the events: seeds drawn and the score, round and lives.
    Stream streams[kStreams];
    double nextCheckpoint = kFirstCheckpoint;
    engine::FindCache hunters[kHunters];
    std::vector<PlayMark> marks;

    State() {
        for (int i = 0; i < kHunters; ++i) hunters[i].setKey("RedCar" + std::to_string(i + 1));
    }

    // `kind` tells a checkpoint from the whole game's key.
    PlayMark markNow(char kind) {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
        EVP_DigestUpdate(ctx, &kind, 1);
        for (Stream& s : streams) s.digestInto(ctx);
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(ctx, out, &length);
        EVP_MD_CTX_free(ctx);
        return {streams[kCarStream].count(), hex16(out)};
    }
};

PlayDigest::PlayDigest() : s_(std::make_unique<State>()) {}
PlayDigest::~PlayDigest() = default;

void PlayDigest::attach(engine::World& world) {
    engine::appendHook(world.clock().onRead, [this](std::int64_t t) { seedDrawn(t); });
    engine::appendHook(world.drawPhase, [this](engine::World& w) { frameEnded(w); });
}

void PlayDigest::seedDrawn(std::int64_t ticks) {
    Value v;
    v.words[0] = engine::truncateTicks(ticks);
    v.words[3] = 1;  // a seed, not a score
    s_->streams[kEventStream].add(v);
}

void PlayDigest::frameEnded(engine::World& world) {
    if (world.activeScene() != kPlayScene) return;
    if (const Settings* settings = Settings::control.get()) {
        Value v;
        v.words[0] = settings->Scores;
        v.words[1] = settings->Round;
        v.words[2] = settings->Lives;
        s_->streams[kEventStream].offer(v);
    }
    for (int i = 0; i < kHunters; ++i) {
        const engine::GameObject* o = s_->hunters[i].get(world);
        s_->streams[1 + i].offer(o ? position(*o) : Value{});
    }
    const Move* car = Move::control.get();
    if (!car || !s_->streams[kCarStream].offer(position(car->gameObject()))) return;
    if (s_->streams[kCarStream].count() >= std::llround(s_->nextCheckpoint)) {
        s_->marks.push_back(s_->markNow('c'));
        while (std::llround(s_->nextCheckpoint) <= s_->streams[kCarStream].count())
            s_->nextCheckpoint *= kCheckpointRatio;
    }
}

std::vector<PlayMark> PlayDigest::finish() {
    std::vector<PlayMark> marks = s_->marks;
    marks.push_back(s_->markNow('k'));
    return marks;
}

}  // namespace flagrunner::server
