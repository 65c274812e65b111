/*
 * Keeps a list of performance targets, runs the registered benchmarks and compares their figures
 * with the limits. Targets enter through addTarget and must be there before the run ends, since
 * the reporter reads the shared list only afterwards. During the run the reporter prints as usual
 * and stores results by name; then its rows go to the console and, if NORVIA_BENCH_TARGETS names a
 * file, to that file too. The exit status reflects benchmark errors, not missed limits.
 */
#include "target_table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace norvia::bench {
namespace {

std::vector<Target>& targets()
{
    // Created on first call, so addTarget works even during static initialization of another
    // source file.
    static std::vector<Target> all;
    return all;
}

double secondsPer(const std::string& unit)
{
    if (unit == "ns")
        return 1e-9;
    if (unit == "us")
        return 1e-6;
    if (unit == "ms")
        return 1e-3;
    // Seconds, and any unit not listed above.
    return 1;
}

std::string formatFigure(double value, const std::string& unit)
{
    char text[64];
    // Three significant digits, for display only: 100.4 against a limit of 100 prints as 100 but
    // is still NOT MET.
    std::snprintf(text, sizeof text, "%.3g %s", value, unit.c_str());
    return text;
}

/// The console output as usual (tabular counters), and the figure of every run a target names.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    TargetReporter()
        : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates such as mean or median of repetitions are skipped.
            if (run.run_type != Run::RT_Iteration)
                continue;
            // Built from function name and arguments alone, so a target names "BM_PaintScreen/3"
            // without suffixes such as "/iterations:3" or "/manual_time".
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            if (run.error_occurred)
                failed_.push_back(name + ": " + run.error_message);
            // With repetitions the last run replaces earlier ones, whereas failed_ keeps every
            // error.
            runs_[name] = run;
        }
    }

    /// One row per target: program, what, target, measured, verdict.
    std::vector<std::vector<std::string>> rows(const std::string& program) const
    {
        std::vector<std::vector<std::string>> out;
        for (const Target& target : targets()) {
            const std::string limit = "<= " + formatFigure(target.limit, target.unit);
            const auto found = runs_.find(target.benchmark);
            if (found == runs_.end()) {
                out.push_back({program, target.what, limit, "-", "not run"});
                continue;
            }
            const Run& run = found->second;
            if (run.error_occurred) {
                out.push_back({program, target.what, limit, "-", "error: " + run.error_message});
                continue;
            }
            double measured = 0;
            if (target.figure == "time") {
                // The adjusted time is per iteration in the run's own unit; the multiplier turns
                // it into seconds, then secondsPer into the target's unit. 12 ms for a target in
                // us: 12 / 1000 / 1e-6 = 12000.
                measured = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) /
                           secondsPer(target.unit);
            } else {
                const auto counter = run.counters.find(target.figure);
                if (counter == run.counters.end()) {
                    out.push_back({program, target.what, limit, "-", "no counter " + target.figure});
                    continue;
                }
                // Taken unconverted: for a counter the target's unit is only a label.
                measured = counter->second.value;
            }
            out.push_back({program, target.what, limit, formatFigure(measured, target.unit),
                           measured <= target.limit ? "met" : "NOT MET"});
        }
        return out;
    }

    /// The runs that reported an error (a failed check), with their messages.
    const std::vector<std::string>& failed() const { return failed_; }

private:
    std::map<std::string, Run> runs_;
    std::vector<std::string> failed_;
};

void printTable(const std::vector<std::vector<std::string>>& rows)
{
    // The header sets the column count, so a row must not have more than five cells.
    std::vector<std::vector<std::string>> table = {{"program", "target", "limit", "measured", "result"}};
    table.insert(table.end(), rows.begin(), rows.end());
    std::vector<std::size_t> widths(table.front().size(), 0);
    for (const auto& row : table)
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    std::printf("\nTargets\n");
    for (const auto& row : table) {
        for (std::size_t i = 0; i + 1 < row.size(); ++i)
            std::printf("%-*s  ", static_cast<int>(widths[i]), row[i].c_str());
        std::printf("%s\n", row.back().c_str());
    }
}

void appendRows(const char* path, const std::vector<std::vector<std::string>>& rows)
{
    // Append mode lets several programs collect their rows in one file.
    FILE* file = std::fopen(path, "a");
    if (!file) {
        std::fprintf(stderr, "cannot append the targets to %s\n", path);
        return;
    }
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            std::fprintf(file, i + 1 < row.size() ? "%s\t" : "%s\n", row[i].c_str());
    std::fclose(file);
}

} // namespace

bool addTarget(Target target)
{
    targets().push_back(std::move(target));
    return true;
}

int runBenchmarks(int argc, char** argv)
{
    std::string program = argc > 0 ? argv[0] : "";
    // Without a slash, npos + 1 wraps to 0 and the whole name stays.
    program = program.substr(program.find_last_of('/') + 1);
    // Removes the flags it recognizes from argv, so whatever remains is reported as an error
    // before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!targets().empty()) {
        const auto rows = reporter.rows(program);
        printTable(rows);
        if (const char* path = std::getenv("NORVIA_BENCH_TARGETS"))
            appendRows(path, rows);
    }
    for (const std::string& failure : reporter.failed())
        std::fprintf(stderr, "failed: %s\n", failure.c_str());
    return reporter.failed().empty() ? 0 : 1;
}

} // namespace norvia::bench
