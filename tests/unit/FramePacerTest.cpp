// The frame pacer on a fake clock: a loop that waits as told and draws
// frames that cost a fixed time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/run/FramePacer.h"
#include "fakes/FakePowerState.h"

namespace {

struct TPacedRun {
    TFakePowerState Power;
    int64_t Now = 0;
    std::vector<int64_t> FrameTimes;   // when each frame started
    std::vector<int64_t> Waits;

    // Draws frames of FrameCost each until Until; Before runs before
    // every turn with the time.
    void Run(TFramePacer& Pacer, int64_t Until, int64_t FrameCost,
             const std::function<void(int64_t)>& Before = nullptr)
    {
        while (Now < Until) {
            if (Before)
                Before(Now);
            const int64_t Wait = Pacer.Wait(Now);
            if (Wait > 0) {
                Waits.push_back(Wait);
                Now += Wait;
                continue;
            }
            FrameTimes.push_back(Now);
            Now += FrameCost;
            Pacer.FrameDrawn(Now);
        }
    }
    int FramesBetween(int64_t From, int64_t To) const
    {
        int N = 0;
        for (const int64_t T : FrameTimes)
            N += T >= From && T < To;
        return N;
    }
};

} // namespace

// Frames a second over a long stretch, for each way of pacing.
TEST(FramePacer, FramesASecondForEachCap)
{
    struct TCase {
        const char* Name;
        TFramePacing Pacing;
        bool Battery;
        int64_t FrameCost;
        int MinFps, MaxFps;
    };
    const TCase Cases[] = {
        {"no cap: as fast as the frames go", {0, 0, true}, false, 2000, 500, 500},
        {"a cap of the user's own", {50, 0, true}, false, 2000, 50, 50},
        {"swaps that wait for the display need nothing", {0, 60, true}, false, 16667, 59, 60},
        {"swaps that do not wait: the refresh", {0, 60, true}, false, 2000, 59, 61},
        {"a refresh of 75 Hz", {0, 75, true}, false, 1000, 74, 76},
        {"on battery: 30", {0, 60, true}, true, 2000, 30, 30},
        {"on battery below the user's cap", {100, 0, true}, true, 2000, 30, 30},
        {"the user's cap below the battery's", {20, 0, true}, true, 2000, 20, 20},
        {"battery saver off", {0, 0, false}, true, 2000, 500, 500},
        {"battery saver off, the refresh still holds", {0, 60, false}, true, 2000, 59, 61},
        {"slow frames are not held back", {60, 0, true}, false, 40000, 25, 25},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPacedRun R;
        R.Power.Battery = C.Battery;
        TFramePacer Pacer(C.Pacing, R.Power, 0);
        R.Run(Pacer, 11000000, C.FrameCost);
        // The last ten seconds, after the first measured stretch.
        const int Fps = R.FramesBetween(1000000, 11000000) / 10;
        EXPECT_GE(Fps, C.MinFps);
        EXPECT_LE(Fps, C.MaxFps);
    }
}

// While the display is off nothing is drawn and the waits are the long
// ones; the first turn after it comes back draws.
TEST(FramePacer, NoFramesWhileTheDisplayIsOff)
{
    TPacedRun R;
    TFramePacer Pacer({0, 60, true}, R.Power, 0);
    R.Run(Pacer, 6000000, 2000, [&](int64_t Now) { R.Power.Display = Now < 2000000 || Now >= 4000000; });
    EXPECT_GT(R.FramesBetween(1000000, 2000000), 55);
    EXPECT_EQ(R.FramesBetween(2000000, 4000000), 0);
    EXPECT_GT(R.FramesBetween(4000000, 5000000), 55);
    EXPECT_LE(R.FramesBetween(4000000, 5000000), 61) << "still held to the refresh after";
    // The first frame after the dark stretch comes at the first turn that
    // finds the display on.
    int64_t FirstAfter = 0;
    for (const int64_t T : R.FrameTimes)
        if (T >= 4000000) {
            FirstAfter = T;
            break;
        }
    EXPECT_LT(FirstAfter, 4000000 + DisplayOffWaitMicroseconds);
    EXPECT_TRUE(std::count(R.Waits.begin(), R.Waits.end(), DisplayOffWaitMicroseconds) >= 3);
}

// A dark stretch does not count as slow frames, and frames drawn while it
// lasted are not made up for: the refresh check starts over.
TEST(FramePacer, TheRefreshCheckStartsOverAfterTheDisplayComesBack)
{
    TPacedRun R;
    TFramePacer Pacer({0, 60, true}, R.Power, 0);
    // Off before the first stretch is complete.
    R.Run(Pacer, 3000000, 2000, [&](int64_t Now) { R.Power.Display = Now < 20000 || Now >= 2000000; });
    EXPECT_TRUE(Pacer.RefreshCapped());
    // One stretch of RefreshCheckFrames fast frames after the dark one,
    // then the refresh.
    EXPECT_LE(R.FramesBetween(2000000, 2100000), RefreshCheckFrames + 4);
    EXPECT_LE(R.FramesBetween(2100000, 3000000), 56);
}

// The battery is asked at most every BatteryCheckMicroseconds; a change
// holds from the next check on.
TEST(FramePacer, TheBatteryIsAskedEveryFewSeconds)
{
    TPacedRun R;
    TFramePacer Pacer({0, 0, true}, R.Power, 0);
    R.Run(Pacer, 20000000, 1000, [&](int64_t Now) { R.Power.Battery = Now >= 7000000; });
    EXPECT_LE(R.Power.BatteryQueries, 20000000 / BatteryCheckMicroseconds + 1);
    EXPECT_GE(R.Power.BatteryQueries, 20000000 / BatteryCheckMicroseconds);
    EXPECT_GT(R.FramesBetween(0, 1000000), 900) << "mains: uncapped";
    EXPECT_EQ(R.FramesBetween(12000000, 13000000), BatteryFps);
    // With the saver off the battery is never asked.
    TPacedRun Off;
    TFramePacer Uncapped({0, 0, false}, Off.Power, 0);
    Off.Run(Uncapped, 1000000, 1000);
    EXPECT_EQ(Off.Power.BatteryQueries, 0);
}
