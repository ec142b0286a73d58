/*
 * Translates between states and their stored text, in two directions that do not mirror each
 * other: a verdict yields three of the names, while reading back knows more.
 */
#pragma once
// The names the submissions table keeps a submission's state under.

#include <string>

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
