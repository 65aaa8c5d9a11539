/*
 * Holds the settings that steer the local services and fills them from an optional JSON file when
 * the module is created. Apply walks the JSON through nested tables that map each key to a reader,
 * and a reader that dislikes a value logs a warning and leaves the current one in place. Settings
 * are therefore merged: keys that are absent keep what they had. The loaded values are live state,
 * since the scripted failure counts go down as ads use them. Helpers for ad tracing and for
 * appending JSON lines to data files sit here as well.
 */
#include "engine/services/LocalServiceScript.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/prefs/DataDirectory.h"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr const char* kFileName = "services.json";

std::string Where(const std::string& source, const std::string& path) {
    return source + ": \"" + path + "\"";
}

// Zero is accepted. A negative number or another type leaves out unchanged, so the caller's
// default must already be in it.
void ReadSeconds(const Json& j, const std::string& source, const std::string& path, double& out) {
    if (j.is_number() && j.get<double>() >= 0) {
        out = j.get<double>();
    } else {
        // Printed through Json for its short form: 0.5 appears as 0.5, where std::to_string would
        // give 0.500000.
        Log::Warning(Where(source, path) + " wants seconds (a number, 0 or more), not " + j.dump() +
                     "; keeping " + Json(out).dump() + ".");
    }
}

void ReadCount(const Json& j, const std::string& source, const std::string& path, int& out) {
    // Accepts 0 to 999999 written as a whole number. 2.0 is refused because JSON parsing makes it
    // a floating-point value.
    if (j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() < 1000000) {
        out = j.get<int>();
    } else {
        Log::Warning(Where(source, path) + " wants a whole number, 0 or more, not " + j.dump() +
                     "; keeping " + std::to_string(out) + ".");
    }
}

void ReadBool(const Json& j, const std::string& source, const std::string& path, bool& out) {
    if (j.is_boolean()) {
        out = j.get<bool>();
    } else {
        Log::Warning(Where(source, path) + " wants true or false, not " + j.dump() + "; keeping " +
                     (out ? "true" : "false") + ".");
    }
}

// Visits every member of an object, warning about any the table does not know.
void ReadObject(const Json& j, const std::string& source, const std::string& path,
                const std::map<std::string, std::function<void(const Json&, const std::string&)>>& fields) {
    // The type is checked first because members are visited by key, which only makes sense for an
    // object.
    if (!j.is_object()) {
        Log::Warning(Where(source, path) + " wants an object, not " + j.dump() + "; keeping the defaults.");
        return;
    }
    for (const auto& [key, value] : j.items()) {
        // Builds the dotted path used in warnings: "initSeconds" inside "second" becomes
        // "second.initSeconds", while top-level keys stand alone.
        const std::string at = path.empty() ? key : path + "." + key;
        auto it = fields.find(key);
        if (it == fields.end()) {
            Log::Warning(source + ": unknown setting \"" + at + "\" ignored.");
            // An unknown key costs only itself; the remaining members are still read.
            continue;
        }
        it->second(value, at);
    }
}

// Only these four keys can come from settings. throwShows is not among them, so naming it in a
// file gives the unknown setting warning.
void ReadFormat(const Json& j, const std::string& source, const std::string& path,
                LocalServiceScript::Format& f) {
    ReadObject(
        j, source, path,
        {{"loadSeconds",
          [&](const Json& v, const std::string& p) { ReadSeconds(v, source, p, f.loadSeconds); }},
         {"fill", [&](const Json& v, const std::string& p) { ReadBool(v, source, p, f.fill); }},
         {"failLoads", [&](const Json& v, const std::string& p) { ReadCount(v, source, p, f.failLoads); }},
         {"failShows", [&](const Json& v, const std::string& p) { ReadCount(v, source, p, f.failShows); }}});
}

void ReadNetwork(const Json& j, const std::string& source, const std::string& path,
                 LocalServiceScript::Network& n, bool withAdapters) {
    // The readers capture the parameters by reference, which holds because the table is used up by
    // ReadObject before this function returns.
    std::map<std::string, std::function<void(const Json&, const std::string&)>> fields{
        {"initSeconds",
         [&](const Json& v, const std::string& p) { ReadSeconds(v, source, p, n.initSeconds); }},
        {"answerStart", [&](const Json& v, const std::string& p) { ReadBool(v, source, p, n.answerStart); }},
        {"revenue",
         [&](const Json& v, const std::string& p) {
             if (v.is_number() && v.get<double>() >= 0) {
                 n.revenue = v.get<double>();
             } else {
                 Log::Warning(Where(source, p) + " wants a revenue in dollars (a number, 0 or more), not " +
                              v.dump() + "; keeping " + Json(n.revenue).dump() + ".");
             }
         }},
    };
    for (int i = 0; i < kAdFormatCount; ++i) {
        const auto format = static_cast<AdFormat>(i);
        // The format is captured by value since it goes out of scope with each loop pass, before
        // the reader runs.
        fields[AdFormatName(format)] = [&, format](const Json& v, const std::string& p) {
            ReadFormat(v, source, p, n[format]);
        };
    }
    // Without adapters, "currency" and "adapters" stay out of the table, so the mediation section
    // reports them as unknown.
    if (withAdapters) {
        // The second network pays in micros of a currency it names.
        fields["currency"] = [&](const Json& v, const std::string& p) {
            if (v.is_string()) {
                n.currency = v.get<std::string>();
            } else {
                Log::Warning(Where(source, p) + " wants a currency code (a text), not " + v.dump() +
                             "; keeping \"" + n.currency + "\".");
            }
        };
        fields["adapters"] = [&](const Json& v, const std::string& p) {
            if (!v.is_object()) {
                Log::Warning(Where(source, p) + " wants an object of adapter names, not " + v.dump() +
                             "; keeping the defaults.");
                return;
            }
            // Collected apart from the live map, so one bad entry leaves the existing adapters
            // untouched instead of half replaced.
            std::map<std::string, std::pair<bool, std::string>> adapters;
            for (const auto& [name, ready] : v.items()) {
                if (!ready.is_boolean()) {
                    Log::Warning(Where(source, p + "." + name) + " wants true or false, not " + ready.dump() +
                                 "; keeping the defaults.");
                    return;
                }
                adapters[name] = {ready.get<bool>(), ready.get<bool>() ? "Ready" : "Timeout"};
            }
            // Replaces the whole map rather than merging. For {"A": false} the result is A alone,
            // not ready and described as "Timeout", and the adapter set in the constructor is
            // gone.
            n.adapters = std::move(adapters);
        };
    }
    ReadObject(j, source, path, fields);
}

}  // namespace

LocalServiceScript::LocalServiceScript(Engine&) {
    // Set before the file is read, so that the file can replace it.
    second.adapters["LocalAds.MobileAds"] = {true, "Ready"};
    LoadFile(DataDirectory::File(kFileName));
}

LocalServiceScript& LocalServiceScript::Current() {
    return Engine::Current().Module<LocalServiceScript>();
}

// Returns false only when the file exists but does not hold a JSON object. A missing file is
// normal and gives true, and so does a file with bad individual values, which are merely warned
// about.
bool LocalServiceScript::LoadFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a failed lookup without throwing; it then counts as no file.
    if (!std::filesystem::exists(path, ec)) return true;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    Json settings;
    try {
        // An empty file also ends in the parse error, as empty text is not valid JSON.
        settings = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        Log::Warning(path + " is not JSON (" + e.what() + "); the local services keep their defaults.");
        return false;
    }
    if (!settings.is_object()) {
        Log::Warning(path + " is not a JSON object; the local services keep their defaults.");
        return false;
    }
    Apply(settings, path);
    return true;
}

// May be called repeatedly: each call changes only the settings it names, on top of the values in
// force. The source is used just to label warnings.
void LocalServiceScript::Apply(const nlohmann::json& settings, const std::string& source) {
    ReadObject(
        settings, source, "",
        {{"analytics",
          [&](const Json& v, const std::string& p) {
              ReadObject(v, source, p,
                         {{"dependency",
                           [&](const Json& d, const std::string& dp) {
                               if (d.is_string() && !d.get<std::string>().empty()) {
                                   analytics.dependency = d.get<std::string>();
                               } else {
                                   Log::Warning(Where(source, dp) + " wants a status name, not " + d.dump() +
                                                "; keeping \"" + analytics.dependency + "\".");
                               }
                           }},
                          {"fetchSeconds",
                           [&](const Json& d, const std::string& dp) {
                               ReadSeconds(d, source, dp, analytics.fetchSeconds);
                           }},
                          {"fetchOutcome", [&](const Json& d, const std::string& dp) {
                               static const char* outcomes[] = {"success", "error", "cancelled", "failure",
                                                                "pending"};
                               // The match is exact and case-sensitive, so "Success" is refused
                               // with a warning and the earlier outcome stays.
                               for (const char* o : outcomes) {
                                   if (d.is_string() && d.get<std::string>() == o) {
                                       analytics.fetchOutcome = o;
                                       return;
                                   }
                               }
                               Log::Warning(Where(source, dp) +
                                            " wants success, error, cancelled, failure or pending, not " +
                                            d.dump() + "; keeping \"" + analytics.fetchOutcome + "\".");
                           }}});
          }},
         {"mediation",
          [&](const Json& v, const std::string& p) { ReadNetwork(v, source, p, mediation, false); }},
         {"second", [&](const Json& v, const std::string& p) { ReadNetwork(v, source, p, second, true); }},
         {"fullscreen", [&](const Json& v, const std::string& p) {
              ReadObject(v, source, p,
                         {{"rewardSeconds",
                           [&](const Json& d, const std::string& dp) {
                               ReadSeconds(d, source, dp, fullscreen.rewardSeconds);
                           }},
                          {"closeSeconds", [&](const Json& d, const std::string& dp) {
                               ReadSeconds(d, source, dp, fullscreen.closeSeconds);
                           }}});
          }}});
}

void LocalServiceScript::TraceAd(const char* net, const char* format, const std::string& unit,
                                 const char* what, nlohmann::json extra) {
    if (!Trace::On()) return;
    Json fields{{"net", net}};
    // Events about the network as a whole pass an empty format, which leaves out both format and
    // unit.
    if (format && *format) fields["format"] = format;
    if (format && *format) fields["unit"] = unit;
    fields["what"] = what;
    // Merged last, so an extra field with the same key as one above replaces it.
    for (auto& [k, v] : extra.items())
        fields[k] = v;
    Trace::Emit("ad", std::move(fields));
}

void LocalServiceScript::AppendLine(const std::string& fileName, const nlohmann::json& line) {
    if (!DataDirectory::Ensure()) return;
    // Append mode keeps earlier lines, and the file is opened and closed on each call.
    std::ofstream out(DataDirectory::File(fileName), std::ios::app);
    if (!out) {
        Log::Error("Could not write " + DataDirectory::File(fileName) + ".");
        return;
    }
    // dump() without an indent escapes line breaks inside strings, so each record takes exactly
    // one line.
    out << line.dump() << '\n';
}

// Returns an empty string for a successful load, otherwise the first reason that applies. The
// order matters because failLoads is reached only when the network, unit and initialization checks
// pass, so an offline load does not use up a scripted failure. With failLoads at 2 and fill on,
// two such loads answer "NoFill" and the third succeeds.
std::string LocalServiceScript::Format::LoadError(bool reachable, const std::string& unit, bool initialized) {
    if (!reachable) return "NoNetwork";
    if (unit.empty()) return "InvalidAdUnitId";
    if (!initialized) return "NotInitialized";
    if (failLoads > 0) {
        --failLoads;
        return "NoFill";
    }
    // Unlike the count above, this refusal is permanent until the setting changes.
    if (!fill) return "NoFill";
    return "";
}

}  // namespace engine
