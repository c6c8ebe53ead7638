// The game's local clock and its one random generator.
//
// The clock counts local seconds since 1970-01-01 00:00:00 as if every day had 86400 s: the
// game only ever asks for the calendar date and the time of day, so daylight-saving jumps of
// the machine are read once at start and never again. Dates are converted with the civil
// calendar algorithms (proleptic Gregorian), which are exact for every year the game can see.
#include "platform/time/clock.h"

#include <cmath>
#include <ctime>

#include "platform/base/log.h"

namespace aha {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool IsValid(const DateTime& dt) {
    return dt.year >= 1 && dt.year <= 9999 && dt.month >= 1 && dt.month <= 12 && dt.day >= 1 &&
           dt.day <= DaysInMonth(dt.year, dt.month) && dt.hour >= 0 && dt.hour < 24 && dt.minute >= 0 &&
           dt.minute < 60 && dt.second >= 0 && dt.second < 60;
}

// Days since 1970-01-01 of a civil date.
int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int64_t ToEpoch(const DateTime& dt) {
    return DaysFromCivil(dt.year, dt.month, dt.day) * kSecondsPerDay + dt.hour * 3600 + dt.minute * 60 +
           dt.second;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

void AppendPadded(std::string& out, int value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
    out += digits;
}

std::string Describe(const DateTime& dt) {
    return dt.Format("yyyy-MM-dd HH:mm:ss");
}

}  // namespace

// ---- date and time ---------------------------------------------------------------------------
std::string DateTime::Format(const std::string& pattern) const {
    struct Token {
        const char* text;
        int DateTime::*field;
        int width;
    };
    static constexpr Token kTokens[] = {
        {"yyyy", &DateTime::year, 4}, {"MM", &DateTime::month, 2},  {"dd", &DateTime::day, 2},
        {"HH", &DateTime::hour, 2},   {"mm", &DateTime::minute, 2}, {"ss", &DateTime::second, 2},
    };
    std::string out;
    out.reserve(pattern.size() + 4);
    size_t i = 0;
    while (i < pattern.size()) {
        const Token* hit = nullptr;
        for (const auto& t : kTokens)
            if (pattern.compare(i, std::char_traits<char>::length(t.text), t.text) == 0) {
                hit = &t;
                break;
            }
        if (hit) {
            AppendPadded(out, this->*(hit->field), hit->width);
            i += std::char_traits<char>::length(hit->text);
        } else {
            out += pattern[i++];  // anything else is literal: separators, letters of other tokens
        }
    }
    return out;
}

// ---- clock -----------------------------------------------------------------------------------
Clock::Clock() {
    // The one read of the wall clock: where the game's local time starts.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) {
        DateTime dt;
        dt.year = local.tm_year + 1900;
        dt.month = local.tm_mon + 1;
        dt.day = local.tm_mday;
        dt.hour = local.tm_hour;
        dt.minute = local.tm_min;
        dt.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
        epochSeconds_ = ToEpoch(dt);
    } else {
        epochSeconds_ = ToEpoch(DateTime{});
    }
}

DateTime Clock::Now() const {
    DateTime dt;
    int64_t days = FloorDiv(epochSeconds_, kSecondsPerDay);
    int64_t secs = epochSeconds_ - days * kSecondsPerDay;
    CivilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(secs / 3600);
    dt.minute = static_cast<int>(secs / 60 % 60);
    dt.second = static_cast<int>(secs % 60);
    return dt;
}

void Clock::Set(const DateTime& dt) {
    if (!IsValid(dt)) {
        LogWarning("clock: ignored an impossible date and time " + Describe(dt));
        return;
    }
    epochSeconds_ = ToEpoch(dt);
    fraction_ = 0;
}

void Clock::SetDate(int year, int month, int day) {
    DateTime dt = Now();
    dt.year = year;
    dt.month = month;
    dt.day = day;
    if (!IsValid(dt)) {
        LogWarning("clock: ignored an impossible date " + dt.Format("yyyy-MM-dd"));
        return;
    }
    epochSeconds_ = ToEpoch(dt);
}

void Clock::Advance(double seconds) {
    // Whole seconds move the clock; the rest waits in fraction_ so that 60 frames of 1/60 s
    // make exactly one second, however long the game runs.
    fraction_ += seconds;
    double whole = std::floor(fraction_ + 1e-9);
    epochSeconds_ += static_cast<int64_t>(whole);
    fraction_ -= whole;
}

bool Clock::ParseDate(const std::string& s, int& y, int& m, int& d) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    auto number = [&](size_t from, size_t count, int& out) {
        out = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    };
    int yy, mm, dd;
    if (!number(0, 4, yy) || !number(5, 2, mm) || !number(8, 2, dd)) return false;
    if (yy < 1 || mm < 1 || mm > 12 || dd < 1 || dd > DaysInMonth(yy, mm)) return false;
    y = yy;
    m = mm;
    d = dd;
    return true;
}

// ---- random ----------------------------------------------------------------------------------
// splitmix64: one 64-bit word of state, passes the usual statistical batteries, and the same
// seed gives the same sequence on every machine.
namespace {
uint64_t Next(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint32_t seed) {
    state_ = seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejecting the lowest (2^64 mod span) values leaves a whole number of copies of the range,
    // so every result is equally likely.
    const uint64_t threshold = (0 - span) % span;
    uint64_t r;
    do r = Next(state_);
    while (r < threshold);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // The top 24 bits fill a float's mantissa exactly: 0 inclusive, 1 exclusive.
    return static_cast<float>(Next(state_) >> 40) * (1.0f / 16777216.0f);
}

}  // namespace aha
