#pragma once
// Runs a program's benchmarks and prints, after Google Benchmark's own table, the ratio of each measured path to
// its floor (the same work done the plainest way on the same machine). Ratios rather than times, because the
// machine the figures come from is shared and its speed varies from run to run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Ratio {
    std::string label;
    std::string ours;   // benchmark names as Google Benchmark prints them (with their arguments)
    std::string floor;
    double goal = 0;    // the ratio to stay within; 0 = none
    // Compare the CPU time of the measuring thread rather than the wall clock: steadier on a shared machine, right
    // for work done on that thread alone (not for calls that wait on a server).
    bool cpu = false;
};

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context& context) override { return ConsoleReporter::ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // With repetitions the median speaks for the runs; without, the single run does.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const std::string name = r.run_name.str();
            if (median || (r.run_type == Run::RT_Iteration && !m_median.count(name))) {
                m_time[name] = r.GetAdjustedRealTime() * unitFactor(r.time_unit);
                m_cpu[name] = r.GetAdjustedCPUTime() * unitFactor(r.time_unit);
            }
            if (median)
                m_median[name] = true;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Seconds of one iteration, or a negative value when the benchmark did not run (filtered out).
    double seconds(const std::string& name, bool cpu = false) const
    {
        const auto& times = cpu ? m_cpu : m_time;
        auto it = times.find(name);
        return it == times.end() ? -1 : it->second;
    }

private:
    static double unitFactor(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kNanosecond: return 1e-9;
        case benchmark::kMicrosecond: return 1e-6;
        case benchmark::kMillisecond: return 1e-3;
        case benchmark::kSecond: return 1;
        }
        return 1;
    }
    std::map<std::string, double> m_time;
    std::map<std::string, double> m_cpu;
    std::map<std::string, bool> m_median;
};

inline void printRatios(const CollectingReporter& rep, const std::vector<Ratio>& ratios)
{
    std::printf("\n%-58s %12s %12s %8s %8s\n", "ratio (ours / floor)", "ours", "floor", "ratio", "goal");
    for (const Ratio& r : ratios) {
        const double a = rep.seconds(r.ours, r.cpu);
        const double b = rep.seconds(r.floor, r.cpu);
        if (a < 0 || b <= 0)
            continue;
        char goal[32] = "";
        if (r.goal > 0)
            std::snprintf(goal, sizeof goal, "%s%.2g", a / b <= r.goal ? "<=" : "MISS ", r.goal);
        std::printf("%-58s %9.3f ms %9.3f ms %7.2fx %8s %s\n", r.label.c_str(), a * 1e3, b * 1e3, a / b, goal,
                    r.cpu ? "(cpu)" : "(wall)");
    }
    std::fflush(stdout);
}

// Google Benchmark's main with the ratios printed at the end.
inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CollectingReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    benchmark::Shutdown();
    printRatios(rep, ratios);
    return 0;
}

} // namespace bench
