/*
 * Checks LayOutMonitors, which turns a monitor list and a TMonitorChoice into one window
 * rectangle, a list of view rectangles and a flag for whether the display mode may switch. It also
 * checks how a choice converts to and from its stored word and number. Layout cases are rows of
 * one table run through a single loop, so each failure carries its case name.
 */
#include <gtest/gtest.h>

#include "app/display/MonitorLayout.h"

namespace {

// Builds a monitor from its top-left corner and size; Primary defaults to false, so only rows that
// name a primary have one.
TMonitor Monitor(int Left, int Top, int Width, int Height, bool Primary = false)
{
    TMonitor M;
    M.Bounds = {Left, Top, Width, Height};
    M.Primary = Primary;
    return M;
}

} // namespace

// What a run covers and draws for each choice, on the desks users have.
TEST(MonitorLayout, EveryChoiceOnEveryDesk)
{
    // A second monitor left of the primary (negative coordinates), a
    // taller one, and a portrait one above.
    const TMonitorList Desk{Monitor(0, 0, 1920, 1080, true), Monitor(-1280, 56, 1280, 1024),
                            Monitor(0, -1920, 1080, 1920)};
    // Passed as the fallback to every call; the "nothing told" row expects exactly this rectangle
    // back as the window when the monitor list is empty.
    const TScreenRect Fallback{0, 0, 640, 480};
    // The expected window is the bounding box of the monitors that have a size, and Views are
    // rectangles relative to that window's top-left corner; an empty Views list means no separate
    // views.
    struct TCase {
        const char* Name;
        TMonitorList Monitors;
        TMonitorChoice Choice;
        TScreenRect Window;
        std::vector<TScreenRect> Views;
        bool MaySwitch;
    };
    // On Desk the union runs from (-1280,-1920) to (1920,1080), giving the window
    // {-1280,-1920,3200,3000}; the primary at (0,0) becomes the view (1280,1920), and the left
    // monitor at (-1280,56) becomes (0,1976). A zero-sized monitor is dropped, which leaves one
    // monitor. Only the rows with one monitor or none allow a mode switch.
    const TCase Cases[] = {
        {"one monitor: the whole window, the mode may switch", {Monitor(0, 0, 1024, 768, true)}, mcEachMonitor,
         {0, 0, 1024, 768}, {}, true},
        {"one monitor, primary only: the same", {Monitor(0, 0, 1024, 768, true)}, mcPrimaryOnly, {0, 0, 1024, 768}, {},
         true},
        {"nothing told: the fallback", {}, mcEachMonitor, Fallback, {}, true},
        {"a monitor of no size is none", {Monitor(0, 0, 800, 600, true), Monitor(800, 0, 0, 0)}, mcEachMonitor,
         {0, 0, 800, 600}, {}, true},
        {"each monitor, the primary first", Desk, mcEachMonitor, {-1280, -1920, 3200, 3000},
         {{1280, 1920, 1920, 1080}, {0, 1976, 1280, 1024}, {1280, 0, 1080, 1920}}, false},
        {"one scene across the desk", Desk, mcOneScene, {-1280, -1920, 3200, 3000}, {}, false},
        {"primary only", Desk, mcPrimaryOnly, {-1280, -1920, 3200, 3000}, {{1280, 1920, 1920, 1080}}, false},
        {"no monitor says it is primary: the first is", {Monitor(0, 0, 800, 600), Monitor(800, 0, 800, 600)},
         mcPrimaryOnly, {0, 0, 1600, 600}, {{0, 0, 800, 600}}, false},
        {"an unknown choice is each monitor", {Monitor(0, 0, 800, 600, true), Monitor(800, 0, 800, 600)},
         static_cast<TMonitorChoice>(7), {0, 0, 1600, 600}, {{0, 0, 800, 600}, {800, 0, 800, 600}}, false},
    };
    // SCOPED_TRACE prefixes each failure in this iteration with the case name.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TMonitorLayout L = LayOutMonitors(C.Monitors, C.Choice, Fallback);
        EXPECT_EQ(L.Window, C.Window);
        EXPECT_EQ(L.Views, C.Views);
        EXPECT_EQ(L.MaySwitchMode, C.MaySwitch);
    }
}

TEST(MonitorLayout, ChoiceWordsAndStoredValues)
{
    // Each known choice must survive a round trip through its word.
    for (const TMonitorChoice C : {mcEachMonitor, mcOneScene, mcPrimaryOnly})
        EXPECT_EQ(MonitorChoiceOfWord(MonitorChoiceWord(C)), C);
    EXPECT_EQ(MonitorChoiceWord(mcOneScene), "span");
    // Words outside the known set, such as "Each" and the empty word, give no choice at all rather
    // than a default.
    EXPECT_FALSE(MonitorChoiceOfWord("Each").has_value());
    EXPECT_FALSE(MonitorChoiceOfWord("").has_value());
    // Stored numbers fall back differently from words: 2 is primary only, while out-of-range
    // numbers such as 3 and -1 become each monitor.
    EXPECT_EQ(MonitorChoiceOf(2), mcPrimaryOnly);
    EXPECT_EQ(MonitorChoiceOf(3), mcEachMonitor);
    EXPECT_EQ(MonitorChoiceOf(-1), mcEachMonitor);
}
