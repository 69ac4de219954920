// The benchmarks' main: Google Benchmark's console output, followed by one ratio per pair of a
// baseline and the code measured against it in the same run. A benchmark "Foo_Baseline/args" is
// the baseline of "Foo/args"; the ratio is baseline time over candidate time (above 1: faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Google Benchmark 1.8 (Debian 13) replaced a run's error flag by the reason it was skipped.
template<typename R>
auto failed(const R &run, int) -> decltype(bool(run.error_occurred))
{
    return run.error_occurred;
}
template<typename R>
bool failed(const R &run, long)
{
    return run.skipped;
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (failed(run, 0) || run.run_type != Run::RT_Iteration) {
                continue;
            }
            std::string function = run.run_name.function_name;
            const std::string suffix = "_Baseline";
            const bool baseline = function.size() > suffix.size()
                && function.compare(function.size() - suffix.size(), suffix.size(), suffix) == 0;
            if (baseline) {
                function.resize(function.size() - suffix.size());
            }
            const std::string key = function + "/" + run.run_name.args;
            // A benchmark that asks for real time (one that runs a program, whose processor time
            // this process does not see) is compared in real time.
            (baseline ? m_baselines : m_candidates)[key] = run.run_name.time_type.empty()
                ? run.GetAdjustedCPUTime()
                : run.GetAdjustedRealTime();
            if (std::find(m_order.begin(), m_order.end(), key) == m_order.end()) {
                m_order.push_back(key);
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-40s %s\n", "ratio (baseline / candidate)", "");
        for (const std::string &key : m_order) {
            const auto base = m_baselines.find(key);
            const auto candidate = m_candidates.find(key);
            if (base == m_baselines.end() || candidate == m_candidates.end()
                || candidate->second <= 0) {
                continue;
            }
            std::printf("%-40s %.2fx\n", key.c_str(), base->second / candidate->second);
        }
    }

private:
    std::map<std::string, double> m_baselines;
    std::map<std::string, double> m_candidates;
    std::vector<std::string> m_order;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
