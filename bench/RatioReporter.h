#pragma once
// A console reporter that also collects the real time of each run (the median of repetitions) and,
// at the end, prints for each benchmark the ratio of its 100,000-object time to its 10,000-object
// time (linear = 10).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quillet::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median of them stands for the benchmark.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) {
                continue;
            }
            const std::string name = run.run_name.str();
            const auto slash = name.find('/');
            const std::string size = name.substr(slash + 1);
            if (median || !m_medians[name]) {
                m_times[name.substr(0, slash)][size] = run.GetAdjustedRealTime();
            }
            m_medians[name] = m_medians[name] || median;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nscaling, 100000-object time / 10000-object time (linear = 10, bound = 15):\n");
        for (const auto& [name, bySize] : m_times) {
            const auto small = bySize.find("10000"), large = bySize.find("100000");
            if (small != bySize.end() && large != bySize.end() && small->second > 0) {
                const double ratio = large->second / small->second;
                std::printf("  %-22s %6.1f %s\n", name.c_str(), ratio, ratio <= 15.0 ? "ok" : "TOO SLOW");
            }
        }
        printExtra();
    }

protected:
    // Further lines after the ratios; times()[benchmark][size argument] is the real time.
    virtual void printExtra() {}
    const std::map<std::string, std::map<std::string, double>>& times() const { return m_times; }

private:
    std::map<std::string, std::map<std::string, double>> m_times;
    std::map<std::string, bool> m_medians; // whether a benchmark's median has been reported
};

} // namespace quillet::bench
