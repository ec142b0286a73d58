// Pacing of logic frames against real display time: a fixed logic rate whatever the display's,
// jitter absorbed, catch-up capped and a stall's lag dropped.
#include "engine/app/frame_pacer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using engine::FramePacer;

namespace {

constexpr double kHz60 = 1.0 / 60;

std::vector<int> run(FramePacer& pacer, const std::vector<double>& elapsed) {
    std::vector<int> due;
    for (double e : elapsed) due.push_back(pacer.advance(e));
    return due;
}

TEST(FramePacer, LogicRateHoldsAtAnyDisplayRate) {
    struct Case {
        const char* what;
        double displaySeconds;
        int displayFrames;
        int expectedLogicFrames;
    };
    const Case cases[] = {
        {"60 Hz display", kHz60, 600, 600},
        {"120 Hz display: no double speed", 1.0 / 120, 1200, 600},
        {"144 Hz display", 1.0 / 144, 1440, 600},
        {"30 Hz display: two a frame", 1.0 / 30, 300, 600},
        {"59.94 Hz display, snapped to one a frame", 1.0 / 59.94, 600, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer(60);
        const auto due = run(pacer, std::vector<double>(c.displayFrames, c.displaySeconds));
        const int total = std::accumulate(due.begin(), due.end(), 0);
        EXPECT_NEAR(total, c.expectedLogicFrames, 1);
    }
}

TEST(FramePacer, VsyncJitterStillGivesOneFrameEachAndStallsDropTheirLag) {
    FramePacer pacer(60);
    // Frames measured a little short and long of 1/60 s would otherwise give 0, 2, 0, 2...
    EXPECT_EQ(run(pacer, {kHz60 - 0.0003, kHz60 + 0.0003, kHz60 - 0.0004, kHz60 + 0.0004}),
              (std::vector<int>{1, 1, 1, 1}));

    // A 2-second stall: catch up at most the cap, then carry on as if it had not happened.
    EXPECT_EQ(pacer.advance(2.0), engine::kMaxCatchUpFrames);
    EXPECT_EQ(pacer.advance(0), 0);
    EXPECT_EQ(pacer.advance(kHz60), 1);

    // A short hitch within the cap is made up in full.
    EXPECT_EQ(pacer.advance(3 * kHz60 + 0.004), 3);
    EXPECT_NEAR(pacer.secondsUntilNext(), kHz60 - 0.004, 1e-9);

    pacer.reset();
    EXPECT_NEAR(pacer.secondsUntilNext(), kHz60, 1e-12);
    EXPECT_EQ(pacer.advance(-1), 0) << "a clock going backwards is no time at all";
    EXPECT_NEAR(FramePacer(50).frameSeconds(), 0.02, 1e-12);

    pacer.dueNow();
    EXPECT_EQ(pacer.advance(0), 1) << "woken by an event: a frame at once, and no more";
    EXPECT_EQ(pacer.advance(0.001), 0);
}

TEST(FramePacer, ASleepingLoopKeepsItsLatenessAndSoTheRate) {
    // Each sleep ends 0.1 ms late; snapped away, those would cost one frame in 170.
    for (const bool snap : {true, false}) {
        SCOPED_TRACE(snap ? "snapping" : "not snapping");
        FramePacer pacer(60);
        pacer.snapToDisplay(snap);
        int total = 0;
        double now = 0;
        for (int i = 0; i < 3600; ++i) {
            const double woke = now + pacer.secondsUntilNext() + 0.0001;
            total += pacer.advance(woke - now);
            now = woke;
        }
        const double rate = total / now;
        if (snap)
            EXPECT_LT(rate, 59.7);
        else
            EXPECT_NEAR(rate, 60, 0.02);
    }
}

}  // namespace
