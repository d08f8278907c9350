// A Google Benchmark reporter that prints as usual and keeps items per second by benchmark
// name, so a benchmark program can print the ratio of two runs made in the same process.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Rates;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const auto it = run.counters.find("items_per_second");
            if (it != run.counters.end()) Rates[run.run_name.function_name] = double(it->second);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace testsupport
