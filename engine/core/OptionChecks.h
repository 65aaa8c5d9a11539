#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/WallClock.h"

namespace engine {

// Reads the values of the app's command-line options and refuses those the game cannot honour,
// before anything starts. Each reader stores the value it read and returns true; on a value it
// refuses it returns false and keeps one line that names the option, the value and what the
// option wants ("--seconds wants a number of seconds, 0 or more, not 'nan'"). Only the first
// refusal is kept: the app prints error() and exits with kBadOptionStatus.
class OptionChecks {
public:
    static constexpr int kBadOptionStatus = 2;

    // "T:NAME": a moment of game time and what it names.
    struct TimedName {
        double seconds = 0;
        std::string name;
    };
    struct KeyValue {
        std::string key;
        std::string value;
    };

    // A whole number in plain decimal (an optional sign, then digits; no base prefix, no spaces)
    // from `least` to `most`.
    bool Whole(std::string_view option, std::string_view text, int64_t least, int64_t most, int64_t& out);
    template <typename T>
    bool Whole(std::string_view option, std::string_view text, T& out, int64_t least = 0,
               int64_t most = std::numeric_limits<T>::max()) {
        int64_t value = 0;
        if (!Whole(option, text, least, most, value)) return false;
        out = static_cast<T>(value);
        return true;
    }
    // A finite number of seconds, 0 or more (0 is a length that ends at once).
    bool Seconds(std::string_view option, std::string_view text, double& out);
    // A finite number from `least` to `most`.
    bool Number(std::string_view option, std::string_view text, double least, double most, float& out);
    // "T:NAME" with T finite and 0 or more, and NAME not empty.
    bool TimeAndName(std::string_view option, std::string_view text, TimedName& out);
    // "KEY=VALUE" with a KEY that is not empty (the value may be); `form` is how the option's
    // help writes it.
    bool KeyAndValue(std::string_view option, std::string_view text, KeyValue& out,
                     std::string_view form = "KEY=VALUE");
    // "YYYY-MM-DDTHH:MM:SS", optionally with "Z" or "+HH:MM" / "-HH:MM", a real date and time
    // (without an offset, read in the local zone).
    bool DateAndTime(std::string_view option, std::string_view text, LocalDateTime& out);
    // One of the given words, exactly.
    bool OneOf(std::string_view option, std::string_view text,
               std::initializer_list<std::string_view> choices, std::string& out);

    // Refuses with a line of the caller's own (an option whose check is its own).
    bool Refuse(std::string line);

    bool ok() const { return firstError.empty(); }
    // The first refusal's line, without a program-name prefix.
    const std::string& error() const { return firstError; }

    // The value of a plain-decimal whole number; nothing when the text is anything else or does
    // not fit in 64 bits.
    static std::optional<int64_t> ParseWhole(std::string_view text);
    // The value of a decimal number ("2", "-0.5", "1e3"; "nan" and "inf" read as themselves);
    // nothing when the text is anything else.
    static std::optional<double> ParseNumber(std::string_view text);

private:
    bool Wants(std::string_view option, std::string_view text, std::string_view wants);

    std::string firstError;
};

}  // namespace engine
