#pragma once
// Where a piece of work spends its time, for the figures the benchmarks print: a sum of elapsed
// times that several threads may add to at once, a scope that adds its own time to one, and laps
// for steps that follow one another.
#include <atomic>
#include <chrono>

using SpentClock = std::chrono::steady_clock;

class TimeSpent {
public:
    // Adds the time from `from` until now.
    void AddSince(SpentClock::time_point from) {
        us_ += std::chrono::duration_cast<std::chrono::microseconds>(SpentClock::now() - from).count();
    }
    double Ms() const { return us_.load() / 1000.0; }
    void Clear() { us_ = 0; }

private:
    std::atomic<long long> us_{0};
};

// Adds the time until the end of the scope.
class TimeSpentScope {
public:
    explicit TimeSpentScope(TimeSpent& into) : into_(into) {}
    ~TimeSpentScope() { into_.AddSince(from_); }
    TimeSpentScope(const TimeSpentScope&) = delete;
    TimeSpentScope& operator=(const TimeSpentScope&) = delete;

private:
    TimeSpent& into_;
    SpentClock::time_point from_ = SpentClock::now();
};

// Each call gives the milliseconds since the call before, or since the lap was made.
class Lap {
public:
    double operator()() {
        const SpentClock::time_point now = SpentClock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
        return ms;
    }

private:
    SpentClock::time_point last_ = SpentClock::now();
};
