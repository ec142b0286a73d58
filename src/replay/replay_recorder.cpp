/*
 * Keeps the newest frame apart, since its end-of-frame state may still change, and moves each
 * older one as encoded bytes into a buffer that empties into a scratch file. Finishing closes the
 * last frame, rewinds the scratch file and copies it between the head and the ending. Without a
 * successful open() there is no scratch file and finish() refuses.
 */
#include "replay/replay_recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/checksum.h"
#include "engine/core/file_read.h"
#include "engine/core/file_write.h"

namespace flagrunner::replay {

namespace {
constexpr std::size_t kSpillBytes = 256 << 10;
}

ReplayRecorder::~ReplayRecorder() {
    if (spool_) std::fclose(spool_);
}

bool ReplayRecorder::open(const std::string& path, std::string& error) {
    path_ = path;
    // Fails now, not after an hour of play, when the replay cannot be written there.
    if (!engine::canWriteFile(path, error)) return false;
    // A part file left by a recording that was killed is of no use to anyone.
    if (engine::isRegularFile(path + ".part")) std::remove((path + ".part").c_str());
    spool_ = std::tmpfile();
    if (!spool_) {
        error = "cannot record " + path + ": no scratch file (" + std::strerror(errno) + ")";
        return false;
    }
    buffer_.reserve(kSpillBytes);
    return true;
}

void ReplayRecorder::spill() {
    if (buffer_.empty()) return;
    // The first short write stops further writing; finish() reports it. The buffer is emptied
    // either way, so a failed scratch file doesn't make memory grow.
    if (!spoolFailed_ && std::fwrite(buffer_.data(), 1, buffer_.size(), spool_) != buffer_.size())
        spoolFailed_ = true;
    buffer_.clear();
}

void ReplayRecorder::beginFrame(std::uint16_t afterInput) {
    if (hasCurrent_) {
        appendFrame(buffer_, current_);
        ++frames_;
        // At four bytes a frame, 256 KiB is reached after 65,536 frames.
        if (buffer_.size() >= kSpillBytes) spill();
    }
    current_ = {afterInput, 0};
    hasCurrent_ = true;
}

bool ReplayRecorder::finish(const ReplayData& head, const GameSummary& ending, std::string& error) {
    if (!spool_) {
        error = "cannot write " + path_ + " (not recording)";
        return false;
    }
    if (hasCurrent_) {
        appendFrame(buffer_, current_);
        ++frames_;
        hasCurrent_ = false;
    }
    spill();
    // The stream must be flushed or repositioned between writing and reading; this does both.
    if (spoolFailed_ || std::fflush(spool_) != 0 || std::fseek(spool_, 0, SEEK_SET) != 0) {
        error = "cannot write " + path_ + " (the scratch file for its frames failed)";
        return false;
    }
    engine::FileWriter out;
    if (!out.open(path_, error)) return false;
    std::uint32_t sum = engine::kFnv1aStart;
    auto put = [&](std::string_view bytes) {
        sum = engine::fnv1a(bytes, sum);
        out.write(bytes);
    };
    put(encodeReplayHead(head));
    put(encodeFrameCount(frames_));
    std::vector<char> piece(kSpillBytes);
    // For example, 100,000 frames are 400,000 bytes, copied as pieces of 262,144 and 137,856.
    std::uint64_t left = frames_ * 2 * sizeof(std::uint16_t);
    while (left > 0) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
        if (std::fread(piece.data(), 1, want, spool_) != want) {
            out.abandon();
            error = "cannot write " + path_ + " (the scratch file for its frames failed)";
            return false;
        }
        put({piece.data(), want});
        left -= want;
    }
    put(encodeReplayEnding(ending));
    // Bypasses put(), because the checksum covers only the bytes before it.
    out.write(encodeChecksum(sum));
    return out.commit(error);
}

}  // namespace flagrunner::replay
