// The main of every benchmark program: Google Benchmark's own, except that the program fails when
// a benchmark reports an error (State::SkipWithError). The library's main exits 0 after such a
// run, so a benchmark that could not do its work, or found its result wrong, would pass unseen.
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

// Hands every report to the reporter the command line chose (console, JSON or CSV) and keeps the
// names of the runs that reported an error.
class ErrorNotingReporter final : public benchmark::BenchmarkReporter {
public:
    explicit ErrorNotingReporter(benchmark::BenchmarkReporter& shown) : m_shown(shown) {}

    bool ReportContext(const Context& context) override { return m_shown.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.error_occurred)
                m_errors.push_back(run.benchmark_name() + ": " + run.error_message);
        m_shown.ReportRuns(runs);
    }
    void Finalize() override { m_shown.Finalize(); }

    const std::vector<std::string>& errors() const { return m_errors; }

private:
    benchmark::BenchmarkReporter& m_shown;
    std::vector<std::string> m_errors;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The library's own reporter for the command line's format; it keeps it for the process.
    ErrorNotingReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.errors().empty())
        return 0;
    std::cerr << "benchmarks that reported an error:\n";
    for (const auto& error : reporter.errors())
        std::cerr << "  " << error << "\n";
    return 1;
}
