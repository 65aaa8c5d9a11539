/*
 * Parses option texts strictly and checks them against their limits, writing the caller's output
 * only once a value is accepted. The parsers return an empty optional for text they cannot read in
 * full, and the readers turn that or a value out of range into a refusal. Refusals go through
 * Wants, which words the line, and Refuse, which keeps the first one.
 */
#include "engine/core/OptionChecks.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// from_chars takes no '+'; a leading one is still plain decimal.
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" and a lone "+" keep their plus so that from_chars rejects them.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

template <typename T>
std::optional<T> ParseAll(std::string_view text) {
    text = WithoutPlus(text);
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // Comparing stop with end refuses trailing characters, as in "5x"; a number too large for T
    // arrives as an error code.
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

// A limit equal to the largest 32-bit or 64-bit signed value counts as no upper limit, so the line
// leaves it out.
std::string WholeWants(int64_t least, int64_t most) {
    if (most == std::numeric_limits<int64_t>::max() || most == std::numeric_limits<int32_t>::max())
        return fmt::format("a whole number, {} or more", least);
    return fmt::format("a whole number from {} to {}", least, most);
}

}  // namespace

std::optional<int64_t> OptionChecks::ParseWhole(std::string_view text) {
    return ParseAll<int64_t>(text);
}

std::optional<double> OptionChecks::ParseNumber(std::string_view text) {
    return ParseAll<double>(text);
}

bool OptionChecks::Whole(std::string_view option, std::string_view text, int64_t least, int64_t most,
                         int64_t& out) {
    const std::optional<int64_t> value = ParseWhole(text);
    if (!value || *value < least || *value > most) return Wants(option, text, WholeWants(least, most));
    out = *value;
    return true;
}

bool OptionChecks::Seconds(std::string_view option, std::string_view text, double& out) {
    const std::optional<double> value = ParseNumber(text);
    // NaN compares false with everything, so the sign test alone would let it through; isfinite
    // stops it and infinity.
    if (!value || !std::isfinite(*value) || *value < 0)
        return Wants(option, text, "a number of seconds, 0 or more");
    out = *value;
    return true;
}

bool OptionChecks::Number(std::string_view option, std::string_view text, double least, double most,
                          float& out) {
    // Read directly as a float, so text beyond a float's range, such as "1e39", is refused while
    // parsing.
    const std::optional<float> value = ParseAll<float>(text);
    if (!value || !std::isfinite(*value) || *value < least || *value > most)
        return Wants(option, text, fmt::format("a number from {} to {}", least, most));
    out = *value;
    return true;
}

bool OptionChecks::TimeAndName(std::string_view option, std::string_view text, TimedName& out) {
    // The first colon splits the text, so "2.5:door:left" gives 2.5 and "door:left".
    const size_t colon = text.find(':');
    const std::optional<double> seconds =
        colon == std::string_view::npos ? std::nullopt : ParseNumber(text.substr(0, colon));
    // The order matters: seconds is set only when a colon was found, so colon + 1 is never
    // computed from npos. For "3:", colon + 1 is 2, equal to the size, and the empty name is
    // refused.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || colon + 1 >= text.size())
        return Wants(option, text, "T:NAME, T seconds of game time (0 or more) and a NAME");
    out = TimedName{*seconds, std::string(text.substr(colon + 1))};
    return true;
}

bool OptionChecks::KeyAndValue(std::string_view option, std::string_view text, KeyValue& out,
                               std::string_view form) {
    // Splitting at the first '=' lets the value hold more of them: "a=b=c" gives key "a" and value
    // "b=c".
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return Wants(option, text, fmt::format("{} with a KEY before the '='", form));
    out = KeyValue{std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
    return true;
}

bool OptionChecks::DateAndTime(std::string_view option, std::string_view text, LocalDateTime& out) {
    // The reader takes other spellings too (a space for the 'T', no seconds); a run's clock is
    // set with the one spelling its help shows.
    constexpr std::string_view kDigits = "dddd-dd-ddTdd:dd:dd";
    // The length test comes first because the loop reads text at each position of the pattern.
    bool shaped = text.size() >= kDigits.size();
    for (size_t i = 0; shaped && i < kDigits.size(); ++i)
        shaped = kDigits[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kDigits[i];
    const std::string_view rest = shaped ? text.substr(kDigits.size()) : std::string_view();
    // An offset such as "+01:30" is 6 characters with its colon at index 3. Only that outline is
    // tested here; the whole text, offset included, then goes to TryParse.
    shaped = shaped && (rest.empty() || rest == "Z" ||
                        (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':'));
    LocalDateTime time;
    if (!shaped || !WallClock::TryParse(text, time))
        return Wants(option, text,
                     "a date and time, YYYY-MM-DDTHH:MM:SS (then Z or +HH:MM for another zone)");
    out = time;
    return true;
}

// The comparison is exact, case included. The list grows as choices fail, so a refusal can name
// them all, as in "one of a, b".
bool OptionChecks::OneOf(std::string_view option, std::string_view text,
                         std::initializer_list<std::string_view> choices, std::string& out) {
    std::string list;
    for (std::string_view choice : choices) {
        if (text == choice) {
            out = std::string(choice);
            return true;
        }
        list += (list.empty() ? "" : ", ") + std::string(choice);
    }
    return Wants(option, text, "one of " + list);
}

// The result is always false, so a reader can refuse and return in one statement. Later refusals
// leave the first line in place.
bool OptionChecks::Refuse(std::string line) {
    if (firstError.empty()) firstError = std::move(line);
    return false;
}

bool OptionChecks::Wants(std::string_view option, std::string_view text, std::string_view wants) {
    return Refuse(fmt::format("{} wants {}, not '{}'", option, wants, text));
}

}  // namespace engine
