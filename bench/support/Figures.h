// Repeated measurements and how the benchmarks print them: every figure is taken several
// times and shown as its minimum (the cost without interference) and its median (the
// typical cost on a shared machine).
#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tovu::bench {

// How many times each figure is taken: TOVU_BENCH_RUNS, else the benchmark's own default.
inline int runs(int fallback)
{
    const int n = qEnvironmentVariableIntValue("TOVU_BENCH_RUNS");
    return n > 0 ? n : fallback;
}

struct Figures {
    std::vector<double> samples;

    void add(double value) { samples.push_back(value); }
    double min() const { return samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end()); }
    // The middle sample; of an even count, the mean of the two middle ones.
    double median() const
    {
        if (samples.empty())
            return 0;
        std::vector<double> s = samples;
        std::sort(s.begin(), s.end());
        const std::size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
    double max() const { return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end()); }
    // The sample that `share` of the samples do not exceed (nearest rank), e.g. 0.9.
    double percentile(double share) const
    {
        if (samples.empty())
            return 0;
        std::vector<double> s = samples;
        std::sort(s.begin(), s.end());
        const double rank = std::ceil(share * static_cast<double>(s.size()));
        return s[static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(s.size()))) - 1];
    }
    double mean() const
    {
        double sum = 0;
        for (const double v : samples)
            sum += v;
        return samples.empty() ? 0 : sum / static_cast<double>(samples.size());
    }
};

// The machine's load averages over 1, 5 and 15 minutes ("1.02 0.87 0.60"), to print beside
// figures taken on a machine others share; empty where the system does not tell.
inline std::string loadAverage()
{
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f)
        return {};
    double one = 0, five = 0, fifteen = 0;
    const bool read = std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) == 3;
    std::fclose(f);
    if (!read)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

// "label   min 12.3 ms  median 12.9 ms  (5 runs)"
inline void printFigures(const char* label, const Figures& f, const char* unit)
{
    std::printf("%-44s min %10.3f %s  median %10.3f %s  (%zu runs)", label, f.min(), unit, f.median(), unit,
                f.samples.size());
}

} // namespace tovu::bench
