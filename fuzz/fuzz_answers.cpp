// libFuzzer target for what the game reads from the leaderboard's server and its address: the
// list of scores, the answer to a submitted game, a refusal's reason, the verdict on a queued
// game and the address itself. Any bytes must read without a crash, and what is taken must be
// what the game relies on: a list of at most 100 valid rows best first, a reason short and
// printable, a game counted as sent only with the server's answer, an address that reads back
// as itself.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "leaderboard/local_scores.h"
#include "leaderboard/server_address.h"
#include "leaderboard/world_scores.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_answers: %s\n", what);
    std::abort();
}

void checkPrintable(const std::string& text, std::size_t most) {
    if (text.size() > most) broken("server text is longer than its cap");
    for (char c : text)
        if (c < 0x20 || c >= 0x7f) broken("server text holds a control character");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace flagrunner;
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::string error;
    if (const auto list = WorldScores::parse(input, error)) {
        const auto& rows = list->entries();
        if (rows.size() > static_cast<std::size_t>(WorldScores::kTableSize))
            broken("a list longer than the table");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (LocalScores::packInitials(rows[i].initials) < 0 || rows[i].score < 0)
                broken("a row that is not initials and a score");
            if (i > 0 && rows[i].score > rows[i - 1].score) broken("a list not best first");
        }
        if (list->topTen().size() > 10) broken("a top ten of more than ten");
    } else if (error.empty()) {
        broken("a list refused without a reason");
    }

    const auto answer = parseSubmitAnswer(input);
    if (answer && (answer->score < 0 || answer->rank < 0)) broken("a negative score or rank");
    checkPrintable(refusalReason(input), 200);
    if (const auto reason = parseRefusal(input)) checkPrintable(*reason, 200);
    for (int status : {200, 201, 302, 400, 403, 404, 413, 429, 500, 503}) {
        const SubmitVerdict verdict = judgeSubmitAnswer(status, input);
        if (verdict == SubmitVerdict::Sent && (status != 201 || !answer))
            broken("a game counted as sent without the server's answer");
        if (verdict == SubmitVerdict::Refused && !parseRefusal(input))
            broken("a game counted as refused without the server's refusal");
    }

    if (const auto address = parseServerAddress(input, error)) {
        if (address->port < 1 || address->port > 65535) broken("a port out of range");
        std::string again;
        const auto reread = parseServerAddress(address->text(), again);
        if (!reread || reread->text() != address->text()) broken("an address that changes");
    }
    return 0;
}
