/*
 * Turns a replay into bytes and back. encodeReplay joins the same pieces that a streaming writer
 * can emit one by one, and Writer and Reader fix the byte order for both directions. decodeReplay
 * walks the fields in the order they were written and checks each length before using it, then
 * tests the checksum and the values' ranges. The file functions at the end add only disk access, a
 * size cap and the path in error texts. A change of layout must be made on both sides and needs a
 * new version number.
 */
#include "replay/replay_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "engine/core/checksum.h"
#include "engine/core/file_read.h"
#include "engine/core/file_write.h"

namespace flagrunner::replay {

namespace {

constexpr char kMagic[8] = {'F', 'R', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr double kMinRate = 1, kMaxRate = 1000;
constexpr std::size_t kMaxSceneName = 64;
constexpr std::size_t kChecksumBytes = 4;
// 256 MiB holds some 67 million frames, over 300 hours of play at 60 frames a second.
constexpr std::size_t kMaxReplayBytes = std::size_t{256} << 20;

// The unsigned integer as wide as T, so that T's bits are shifted out in the same order on
// every machine.
template <class T>
using Bits = std::conditional_t<
    sizeof(T) == 1, std::uint8_t,
    std::conditional_t<sizeof(T) == 2, std::uint16_t,
                       std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

class Writer {
  public:
    void bytes(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
    template <class T>
    void number(T v) {
        unsigned char b[sizeof(T)];
        Bits<T> u;
        std::memcpy(&u, &v, sizeof(T));
        // Lowest byte first: the 16-bit value 0x0102 is written as 02 01, whatever order the
        // machine itself uses.
        for (std::size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(u >> (8 * i));
        bytes(b, sizeof(T));
    }
    std::string& text() { return out_; }

  private:
    std::string out_;
};

// Reads bytes [begin, end) of `in`.
class Reader {
  public:
    Reader(const std::string& in, std::size_t begin, std::size_t end)
        : in_(in), end_(end), pos_(begin) {}
    bool bytes(void* p, std::size_t n) {
        // Compares with what is left instead of adding n to pos_, which could overflow. It relies
        // on pos_ never passing end_, so a Reader must be built with begin <= end. A refused read
        // moves nothing.
        if (end_ - pos_ < n) return false;
        std::memcpy(p, in_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    template <class T>
    bool number(T& v) {
        unsigned char b[sizeof(T)];
        if (!bytes(b, sizeof(T))) return false;
        Bits<T> u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u = static_cast<Bits<T>>(u | static_cast<Bits<T>>(b[i]) << (8 * i));
        std::memcpy(&v, &u, sizeof(T));
        return true;
    }
    std::size_t left() const { return end_ - pos_; }

  private:
    // Only a reference, so the string must outlive the Reader.
    const std::string& in_;
    std::size_t end_;
    std::size_t pos_ = 0;
};

// Both limits are accepted, so 1 and 1000 pass, while 0, NaN and infinity do not.
bool rateOk(double r) {
    return std::isfinite(r) && r >= kMinRate && r <= kMaxRate;
}

}  // namespace

std::string encodeReplayHead(const ReplayData& d) {
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.number<std::uint32_t>(kReplayVersion);
    // Lengths are stored in 16 bits, but decodeReplay accepts at most 64 bytes for the build name
    // and 64 for the scene, so callers have to stay within that.
    w.number<std::uint16_t>(static_cast<std::uint16_t>(d.build.size()));
    w.bytes(d.build.data(), d.build.size());
    w.number<double>(d.logicRate);
    w.number<double>(d.physicsRate);
    w.number<double>(d.frameSeconds);
    w.number<std::uint16_t>(static_cast<std::uint16_t>(d.scene.size()));
    w.bytes(d.scene.data(), d.scene.size());
    w.number<std::uint8_t>(d.storedHighScore ? 1 : 0);
    // Written even when there is no stored score, as 0, so the fields after it keep their place;
    // the flag before it tells a real 0 from a missing one.
    w.number<std::int32_t>(d.storedHighScore.value_or(0));
    w.number<std::uint64_t>(d.clockReadings.size());
    for (std::int64_t t : d.clockReadings) w.number<std::int64_t>(t);
    return std::move(w.text());
}

std::string encodeFrameCount(std::uint64_t frames) {
    Writer w;
    w.number<std::uint64_t>(frames);
    return std::move(w.text());
}

// Must give the same bytes as Writer::number, since decodeReplay reads frames with Reader::number.
// A state of 0x0420 becomes 20 04.
void appendFrame(std::string& out, const FrameControls& f) {
    for (std::uint16_t v : {f.afterInput, f.atFrameEnd}) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    }
}

std::string encodeReplayEnding(const GameSummary& ending) {
    Writer w;
    w.number<std::int32_t>(ending.score);
    w.number<std::int32_t>(ending.high);
    w.number<std::int32_t>(ending.round);
    w.number<std::int32_t>(ending.lives);
    w.number<std::int64_t>(ending.frames);
    return std::move(w.text());
}

std::string encodeChecksum(std::uint32_t sum) {
    Writer w;
    w.number<std::uint32_t>(sum);
    return std::move(w.text());
}

std::string encodeReplay(const ReplayData& d) {
    std::string out = encodeReplayHead(d) + encodeFrameCount(d.frames.size());
    for (const FrameControls& f : d.frames) appendFrame(out, f);
    out += encodeReplayEnding(d.ending);
    // The sum is taken before its own four bytes are added, which is the range decodeReplay
    // checks.
    return out + encodeChecksum(engine::fnv1a(out));
}

std::optional<ReplayData> decodeReplay(const std::string& bytes, std::string& error) {
    auto refuse = [&](const char* why) -> std::optional<ReplayData> {
        error = why;
        return std::nullopt;
    };
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refuse("not a replay file");
    // At least 16 bytes are needed: 8 of magic, 4 of version, 4 of checksum. With fewer, the
    // reader below would start past its end and its count of bytes left would wrap around.
    if (bytes.size() < sizeof kMagic + sizeof(std::uint32_t) + kChecksumBytes)
        return refuse("replay file is truncated");
    // The checksum covers everything before it; a file cut short fails it too.
    const std::size_t body = bytes.size() - kChecksumBytes;
    // Ends where the checksum begins, so no field can be read out of the checksum's bytes.
    Reader r(bytes, sizeof kMagic, body);
    std::uint32_t version = 0;
    r.number(version);
    if (version != kReplayVersion && version != 1)
        return refuse("replay file is of an unsupported version");
    Reader tail(bytes, body, bytes.size());
    std::uint32_t stored = 0;
    tail.number(stored);
    // Worked out early but not acted on yet: when a header field is bad, it decides whether the
    // message speaks of a bad header or of a damaged file.
    const bool checksumOk = stored == engine::fnv1a({bytes.data(), body});

    ReplayData d;
    // Version 1 goes straight from the version to the rates, so the build name keeps its empty
    // default.
    if (version >= 2) {
        std::uint16_t buildLength = 0;
        if (!r.number(buildLength) || buildLength > kMaxBuildName)
            return refuse(checksumOk ? "replay file has a bad header"
                                     : "replay file is truncated or damaged");
        d.build.resize(buildLength);
        if (!r.bytes(d.build.data(), buildLength))
            return refuse("replay file is truncated or damaged");
    }
    std::uint16_t sceneLength = 0;
    std::uint8_t hasHigh = 0;
    std::int32_t high = 0;
    std::uint64_t readings = 0, frames = 0;
    const bool headerOk = r.number(d.logicRate) && r.number(d.physicsRate) &&
                          r.number(d.frameSeconds) && r.number(sceneLength) &&
                          sceneLength <= kMaxSceneName;
    if (!headerOk)
        return refuse(checksumOk ? "replay file has a bad header"
                                 : "replay file is truncated or damaged");
    d.scene.resize(sceneLength);
    if (!r.bytes(d.scene.data(), sceneLength) || !r.number(hasHigh) || !r.number(high) ||
        !r.number(readings))
        return refuse("replay file is truncated or damaged");
    // Counts are checked against the bytes left before anything is allocated for them.
    if (readings > r.left() / sizeof(std::int64_t))
        return refuse("replay file is truncated or damaged");
    // The count is known to fit by now: with 80 bytes left, 10 readings pass and 11 are refused.
    // That is why the results of the reads in the loop can be ignored.
    d.clockReadings.resize(static_cast<std::size_t>(readings));
    for (std::int64_t& t : d.clockReadings) r.number(t);
    // A frame takes four bytes. The test does not set aside the 24 bytes of the ending, so a count
    // that eats into them passes here and is caught when the ending is read.
    if (!r.number(frames) || frames > r.left() / (2 * sizeof(std::uint16_t)))
        return refuse("replay file is truncated or damaged");
    d.frames.resize(static_cast<std::size_t>(frames));
    for (FrameControls& f : d.frames) {
        r.number(f.afterInput);
        r.number(f.atFrameEnd);
    }
    const bool endingOk = r.number(d.ending.score) && r.number(d.ending.high) &&
                          r.number(d.ending.round) && r.number(d.ending.lives) &&
                          r.number(d.ending.frames);
    if (!endingOk) return refuse("replay file is truncated or damaged");
    // Comes after the structure has been read, so a file cut short is mostly reported as truncated
    // and this message is left for changed bytes in a file whose fields still fit.
    if (!checksumOk) return refuse("replay file is damaged (checksum mismatch)");
    if (r.left() != 0) return refuse("replay file has unexpected bytes at the end");
    // The frame time must be the inverse of the logic rate: 1/60 with 60 passes, 0.02 with 60
    // gives 1.2 and is refused. Writing the test as !(... < 1e-9) also refuses NaN, for which each
    // comparison is false.
    if (!rateOk(d.logicRate) || !rateOk(d.physicsRate) || hasHigh > 1 ||
        !(std::fabs(d.frameSeconds * d.logicRate - 1) < 1e-9) || d.scene.empty() ||
        d.ending.frames != static_cast<std::int64_t>(d.frames.size()))
        return refuse("replay file has a bad header");
    // With the flag at 0 the number that was read is dropped, and the score stays unset.
    if (hasHigh) d.storedHighScore = high;
    return d;
}

bool writeReplayFile(const std::string& path, const ReplayData& data, std::string& error) {
    return engine::writeWholeFile(path, encodeReplay(data), error);
}

std::optional<ReplayData> readReplayFile(const std::string& path, std::string& error) {
    std::string bytes, why;
    // The cap limits how much is held in memory, as decodeReplay needs the whole file at once.
    if (!engine::readFileCapped(path, kMaxReplayBytes, bytes, why)) {
        error = "cannot open the replay file " + why;
        return std::nullopt;
    }
    auto data = decodeReplay(bytes, why);
    if (!data) error = path + ": " + why;
    return data;
}

}  // namespace flagrunner::replay
