// The main of every benchmark program: the usual console report, then for
// each pair of benchmarks named "<case>/Reference" and "<case>/Product" the
// ratio of their median real times (or of their single runs when a case is
// not repeated).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit TRatioReporter(OutputOptions Options) : ConsoleReporter(Options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            TTime& time = FTimes[run.run_name.function_name];
            // A median outranks a single run of the same case.
            if (median || !time.Median)
                time = TTime{SecondsOf(run), median};
        }
    }

    void PrintRatios() const {
        bool header = false;
        for (const auto& [name, reference] : FTimes) {
            const std::string suffix = "/Reference";
            if (name.size() <= suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string product = name.substr(0, name.size() - suffix.size()) + "/Product";
            const auto found = FTimes.find(product);
            if (found == FTimes.end() || found->second.Seconds <= 0)
                continue;
            if (!header) {
                std::printf("\nReference / Product (median real time)\n");
                header = true;
            }
            std::printf("  %-40s %10.3f ms / %10.3f ms = %8.1fx\n",
                        name.substr(0, name.size() - suffix.size()).c_str(),
                        reference.Seconds * 1e3, found->second.Seconds * 1e3,
                        reference.Seconds / found->second.Seconds);
        }
    }

private:
    struct TTime {
        double Seconds = 0;
        bool Median = false;
    };

    static double SecondsOf(const Run& run) {
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    std::map<std::string, TTime> FTimes;
};

} // namespace

// A reporter handed to the library does not follow --benchmark_color, so
// the choice is made here: colours only on a terminal and unless turned off.
benchmark::ConsoleReporter::OutputOptions OutputOptions(int argc, char** argv) {
    bool color = isatty(STDOUT_FILENO) != 0;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--benchmark_color=false" || arg == "--benchmark_color=no")
            color = false;
        if (arg == "--benchmark_color=true" || arg == "--benchmark_color=yes")
            color = true;
    }
    return color ? benchmark::ConsoleReporter::OO_ColorTabular
                 : benchmark::ConsoleReporter::OO_Tabular;
}

int main(int argc, char** argv) {
    const benchmark::ConsoleReporter::OutputOptions options = OutputOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
