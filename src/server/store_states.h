#pragma once
// The names the submissions table keeps a submission's state under.

#include <string>
#include <vector>

#include "server/store.h"

namespace flagrunner::server {

inline const char* stateName(Verdict::Kind kind) {
    switch (kind) {
        case Verdict::Kind::Accepted:
            return "accepted";
        case Verdict::Kind::Refused:
            return "refused";
        case Verdict::Kind::Failed:
            break;
    }
    return "failed";
}

// Must stay equal to the literal stateFromName compares with, or duplicates would read as Queued.
inline constexpr const char* kDuplicateState = "duplicate";
inline constexpr const char* kDuplicateError = "this replay has already been submitted";

// A verified game the board holds already, by what it does (see play_digest.h): the same play
// throughout, or the same as a listed game's for more than its first half (a copy spliced
// onto another ending). `listedScore` is the listed game's id.
inline std::string duplicatePlayError(const PlayMark& matched, const PlayMark& key,
                                      std::int64_t listedScore) {
    const std::string listed = "listed game " + std::to_string(listedScore);
    if (matched.mark == key.mark)
        return "this game has already been submitted: it plays as " + listed + " does";
    return "this replay copies " + listed + ": it plays the same for more than its first half";
}

// The marks of a new game that, found on the board, make it a copy: those past its half.
inline std::vector<PlayMark> copyMarks(const std::vector<PlayMark>& marks) {
    std::vector<PlayMark> out;
    if (marks.empty()) return out;
    const PlayMark& key = marks.back();
    for (auto m = marks.rbegin(); m != marks.rend(); ++m)
        if (m->samples * 2 > key.samples) out.push_back(*m);
    return out;  // the whole game's key first
}

inline Outcome::State stateFromName(const std::string& name) {
    if (name == "verifying") return Outcome::State::Verifying;
    if (name == "accepted") return Outcome::State::Accepted;
    if (name == "refused") return Outcome::State::Refused;
    if (name == "duplicate") return Outcome::State::Duplicate;
    if (name == "failed") return Outcome::State::Failed;
    if (name == "cancelled") return Outcome::State::Cancelled;
    // Unknown names land here too, and VerifyPool::await keeps waiting on Queued until its
    // timeout.
    return Outcome::State::Queued;
}

}  // namespace flagrunner::server
