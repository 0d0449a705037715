#pragma once

// Times two sides of a comparison in turns, A B A B ..., so that a change in
// the machine's load falls on both alike, and reports the median of the
// per-round ratios B / A with their range. A single best-of figure swings
// with the load; the median of paired rounds does not.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

struct Comparison
{
    std::vector<double> a, b; // milliseconds per round
    std::vector<double> ratios;

    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double medianRatio() const { return median(ratios); }
    double minRatio() const { return *std::min_element(ratios.begin(), ratios.end()); }
    double maxRatio() const { return *std::max_element(ratios.begin(), ratios.end()); }

    // "<label>: A <ms> ms, B <ms> ms (medians); ratio B/A median x (range lo-hi) over n rounds"
    void print(const char *label, const char *nameA, const char *nameB) const
    {
        std::printf("%s: %s %.1f ms, %s %.1f ms (medians of %zu rounds)\n"
                    "%s: ratio %s / %s median %.2f (range %.2f-%.2f)\n",
                    label, nameA, median(a), nameB, median(b), ratios.size(), label, nameB, nameA,
                    medianRatio(), minRatio(), maxRatio());
        std::fflush(stdout);
    }
};

inline double timedMs(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

// Each side gives its own time in milliseconds (so it can leave out its
// set-up); `rounds` pairs are run, A first in each.
inline Comparison alternate(int rounds, const std::function<double()> &sideA, const std::function<double()> &sideB)
{
    Comparison c;
    for (int r = 0; r < rounds; ++r) {
        const double a = sideA();
        const double b = sideB();
        c.a.push_back(a);
        c.b.push_back(b);
        c.ratios.push_back(b / a);
    }
    return c;
}

} // namespace bench
