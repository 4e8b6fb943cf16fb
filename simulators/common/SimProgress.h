// How a long export of a simulated printer (a reading, a download, a file
// generation) shows its progress under its switches: the values it shows, in
// hundredths of a percent, where it waits for a release, and how it ends.
//   progress_ms  the whole progress takes that long (steps paced evenly)
//   fail_at=P    the progress stops at P percent and the call fails, writing nothing
//   partial=P    the progress stops at P percent; the first P percent of the
//                first output lands on its name and the call fails
//   block_at=P   the progress stops at P percent until the call is released
//                (it then goes on) or cancelled (it then fails, writing nothing)
// Whatever stops it, the progress never shows 100% for a call that fails.
// Pure logic: the pacing and the waiting are the host's (SimHost.h).
#pragma once

#include <vector>

#include "SimSwitches.h"

namespace simcommon {

constexpr int kProgressFull = 10000;

struct ProgressPlan {
    enum class End { Complete, Fail, Partial };
    // The values shown before the work ends, each after a pause; a complete
    // call shows kProgressFull once its outputs are written.
    std::vector<int> shown;
    // The call waits for its release once shown[blockAfter] is shown; -1: never.
    int blockAfter = -1;
    End end = End::Complete;
    int partialPercent = 0;  // End::Partial: the share of the first output written
    int pauseMs = 0;         // between two values
};

ProgressPlan PlanProgress(const ExportSwitches& switches, int steps);

}  // namespace simcommon
