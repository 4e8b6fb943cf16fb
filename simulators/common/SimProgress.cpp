#include "SimProgress.h"

#include <algorithm>

namespace simcommon {

ProgressPlan PlanProgress(const ExportSwitches& switches, int steps) {
    ProgressPlan plan;
    steps = std::max(steps, 1);
    plan.pauseMs = switches.progressMs / steps;
    // Where the progress stops for good: the first of fail_at and partial.
    int stop = kProgressFull;
    if (switches.failAt) {
        stop = *switches.failAt * 100;
        plan.end = ProgressPlan::End::Fail;
    }
    if (switches.partial && (!switches.failAt || *switches.partial < *switches.failAt)) {
        stop = *switches.partial * 100;
        plan.end = ProgressPlan::End::Partial;
        plan.partialPercent = *switches.partial;
    }
    // A call that fails never shows 100%.
    const int last = plan.end == ProgressPlan::End::Complete ? kProgressFull : kProgressFull - 1;
    // A block past the stop is never reached; one at the end waits just before it.
    const int block = switches.blockAt && *switches.blockAt * 100 <= stop
                          ? std::min(*switches.blockAt * 100, kProgressFull - 1)
                          : -1;
    std::vector<int> values;
    for (int step = 0; step < steps; ++step) values.push_back(step * kProgressFull / steps);
    if (block >= 0) values.push_back(block);
    if (plan.end != ProgressPlan::End::Complete) values.push_back(std::min(stop, last));
    std::sort(values.begin(), values.end());
    for (int value : values) {
        if (value > std::min(stop, last) || (!plan.shown.empty() && plan.shown.back() == value))
            continue;
        if (plan.end == ProgressPlan::End::Complete && value == kProgressFull) continue;
        plan.shown.push_back(value);
        if (plan.blockAfter < 0 && value == block)
            plan.blockAfter = static_cast<int>(plan.shown.size()) - 1;
    }
    return plan;
}

}  // namespace simcommon
