#pragma once
// Like-for-like comparisons in one run: the sides do the same work, one after
// the other in each round, starting each round from the next side so that a
// change of the machine's load falls on every side alike. Each side's time
// is the processor time the process spent on it (user and system), which
// other programs on a loaded machine disturb far less than the time on the
// clock; the clock's time is kept too. Ratios are taken between medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The processor time the process has spent so far, user and system.
inline double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline double median(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

class Interleaved {
public:
    explicit Interleaved(std::vector<std::function<void()>> sides)
        : sides_(std::move(sides)), processor_(sides_.size()), clock_(sides_.size()) {}

    void round()
    {
        using Clock = std::chrono::steady_clock;
        for (std::size_t i = 0; i < sides_.size(); ++i) {
            const std::size_t side = (first_ + i) % sides_.size();
            const double processorStart = processorSeconds();
            const auto clockStart = Clock::now();
            sides_[side]();
            clock_[side].push_back(std::chrono::duration<double>(Clock::now() - clockStart).count());
            processor_[side].push_back(processorSeconds() - processorStart);
        }
        first_ = (first_ + 1) % sides_.size();
    }

    // How many times longer `slower` took than `faster`: processor time, or
    // the clock's.
    double ratio(std::size_t slower, std::size_t faster) const { return ratioOf(processor_, slower, faster); }
    double clockRatio(std::size_t slower, std::size_t faster) const { return ratioOf(clock_, slower, faster); }
    // The median processor time of one side, in seconds.
    double seconds(std::size_t side) const { return median(processor_[side]); }

    // The least and the greatest ratio of processor times within one round:
    // how far a single comparison strays from the median's.
    std::pair<double, double> spread(std::size_t slower, std::size_t faster) const
    {
        std::pair<double, double> range{0, 0};
        bool first = true;
        for (std::size_t i = 0; i < processor_[slower].size() && i < processor_[faster].size(); ++i) {
            if (processor_[faster][i] <= 0)
                continue;
            const double r = processor_[slower][i] / processor_[faster][i];
            range = first ? std::pair{r, r} : std::pair{std::min(range.first, r), std::max(range.second, r)};
            first = false;
        }
        return range;
    }

private:
    using Times = std::vector<std::vector<double>>;

    static double ratioOf(const Times& times, std::size_t slower, std::size_t faster)
    {
        const double base = median(times[faster]);
        return base > 0 ? median(times[slower]) / base : 0;
    }

    std::vector<std::function<void()>> sides_;
    Times processor_;
    Times clock_;
    std::size_t first_ = 0;
};

// One line of the summary printed after the benchmarks: a ratio beside its goal.
struct Verdict {
    std::string what;
    double ratio = 0;
    std::string goal;
    bool met = false;
    // The lowest and highest ratio of single rounds, when reported.
    double low = 0;
    double high = 0;
    // The same ratio by the clock's time, when the verdict is about time.
    double clock = 0;
};

inline std::vector<Verdict>& verdicts()
{
    static std::vector<Verdict> all;
    return all;
}

// Records a verdict once per benchmark (the last run of it wins).
inline void record(const Verdict& verdict)
{
    auto& all = verdicts();
    const auto same = std::find_if(all.begin(), all.end(), [&](const Verdict& v) { return v.what == verdict.what; });
    if (same != all.end())
        *same = verdict;
    else
        all.push_back(verdict);
}

// Puts the rounds' ratio of side 0 to side 1 into the counters named counter
// and "clock_" followed by counter, and into the summary as what, beside
// the goal of at most `most` times.
inline void recordRounds(benchmark::State& state, const Interleaved& rounds, const std::string& counter,
                         const std::string& what, double most)
{
    const double ratio = rounds.ratio(0, 1);
    state.counters[counter] = ratio;
    state.counters["clock_" + counter] = rounds.clockRatio(0, 1);
    const auto [low, high] = rounds.spread(0, 1);
    char goal[32];
    std::snprintf(goal, sizeof goal, "<= %g", most);
    record({what, ratio, goal, ratio <= most, low, high, rounds.clockRatio(0, 1)});
}

// The program's side against the raw side, one interleaved round each
// iteration of state, recorded as above.
inline void programAgainstRaw(benchmark::State& state, std::function<void()> program, std::function<void()> raw,
                              const std::string& counter, const std::string& what, double most)
{
    Interleaved rounds({std::move(program), std::move(raw)});
    for (auto _ : state)
        rounds.round();
    recordRounds(state, rounds, counter, what, most);
}

inline int runAndReport(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!verdicts().empty())
        std::printf("\nRatios (medians of interleaved runs, processor time; the clock's beside it):\n");
    for (const Verdict& v : verdicts()) {
        char spread[48] = "";
        if (v.high > 0)
            std::snprintf(spread, sizeof spread, " (rounds %.2f-%.2f)", v.low, v.high);
        char clock[32] = "";
        if (v.clock > 0)
            std::snprintf(clock, sizeof clock, "   clock %6.2f", v.clock);
        std::printf("  %-60s %6.2f%s%s   goal %-10s %s\n", v.what.c_str(), v.ratio, spread, clock, v.goal.c_str(),
                    v.met ? "met" : "NOT MET");
    }
    return 0;
}

} // namespace bench
