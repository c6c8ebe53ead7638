// The local date and time the game sees, and the one seeded random generator.
#pragma once
#include <cstdint>
#include <string>

namespace aha {

struct DateTime {
    int year = 2026, month = 1, day = 1, hour = 12, minute = 0, second = 0;
    std::string Format(const std::string& pattern) const;  // "MM/dd", "yyyyMMdd", "yyyy-MM-dd HH:mm:ss"
    bool operator==(const DateTime&) const = default;
};

class Clock {
  public:
    Clock();  // starts at the machine's local date and time
    DateTime Now() const;
    void Set(const DateTime& dt);                // tests and --date
    void SetDate(int year, int month, int day);  // time of day kept
    void Advance(double seconds);                // the engine moves the clock on with each frame
    static bool ParseDate(const std::string& yyyy_mm_dd, int& y, int& m, int& d);

  private:
    int64_t epochSeconds_ = 0;  // local time, seconds since 1970-01-01 00:00:00
    double fraction_ = 0;
};

class Random {
  public:
    explicit Random(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    int Range(int minInclusive, int maxExclusive);  // uniform; min when the range is empty
    float Value();                                  // 0..1

  private:
    uint64_t state_ = 0;
};

}  // namespace aha
