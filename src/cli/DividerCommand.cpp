// SPDX-License-Identifier: MIT
#include "DividerCommand.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Divider.h"
#include "Exit.h"
#include "Extended.h"
#include "Formats.h"
#include "Input.h"
#include "Ranking.h"
#include "Resources.h"
#include "Results.h"
#include "SearchJobs.h"
#include "Series.h"
#include "Terminal.h"

namespace Cli {
namespace {

// --upper / --lower: "MIN:MAX" bounds or one fixed value.
struct Resistor {
    // The option's name, put in front of the messages about its value.
    std::string option;
    Text text;  // none: the bounds as they stand
    // Set by ReadBounds when the text has no colon. min and max then keep the bounds they started
    // with, and value is filled later by ReadFixed.
    bool fixed = false;
    float min = 0, max = 0, value = 0;
};

// The colon alone decides the meaning: "100:2000" sets min and max, "470" marks a fixed value. The
// fixed text isn't parsed yet, so a bad number in it shows up in ReadFixed.
void ReadBounds(Resistor& r) {
    if (!r.text) return;
    const std::string& text = *r.text;
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        r.fixed = true;
        return;
    }
    ReadRange(r.option, text, colon, "a resistor value or bound", r.min, r.max);
}

// A second pass after both resistors' bounds, which keeps the order of the checks: a bad bound on
// either resistor is reported before a bad fixed value.
void ReadFixed(Resistor& r) {
    if (r.fixed) r.value = ReadPositive(r.option, *r.text);
}

// A search's checked inputs.
struct Request {
    // Filled by ReadChoices and then ReadInputs. After that options.values may point at the values
    // member of this same object, so a copied or moved Request would keep a pointer into the old
    // one.
    Divider::WorkingValues w;
    const char* solved = "tap";  // the voltage solved, by its name in kSolveChoices
    Divider::Variable variable = Divider::Variable::Tap;
    Divider::SearchOptions options;
    std::vector<float> values;  // --values
    Order order = Order::Search;
    // The largest size_t stands for no limit; ChunkPairs tests for exactly this value to decide
    // whether it must note where each pair's bytes end.
    std::size_t limit = std::numeric_limits<std::size_t>::max();
    std::uint64_t most = std::numeric_limits<std::uint64_t>::max();  // pairs a ranking keeps at a time
    Format format = Format::Text;
    unsigned jobs = 1;   // threads on the search
    std::string inputs;  // as JSON
};

constexpr std::size_t kMostJobs = 256;  // more are taken as this many

// The choice options' values, in the order --help and the messages list them.
constexpr Choice<Divider::Variable> kSolveChoices[] = {
    {"top", Divider::Variable::Top}, {"tap", Divider::Variable::Tap}, {"bottom", Divider::Variable::Bottom}};
constexpr Choice<Order> kSortChoices[] = {
    {"search", Order::Search}, {"error", Order::Error}, {"total", Order::Total}};
constexpr Choice<Format> kFormatChoices[] = {
    {"text", Format::Text}, {"csv", Format::Csv}, {"json", Format::Json}};
static_assert(Distinct(kSolveChoices) && Distinct(kSortChoices) && Distinct(kFormatChoices));

void ReadChoices(const DividerArgs& a, Request& request) {
    const Choice<Divider::Variable>& solve = ReadChoice("--solve", a.solve.value_or("tap"), kSolveChoices);
    request.solved = solve.name;
    request.variable = solve.value;
    // --best alone ranks by error, but an explicit --sort wins: --best 5 --sort search lists the
    // first five pairs in the order the search finds them.
    request.order = a.best ? Order::Error : Order::Search;
    if (a.sort) request.order = ReadChoice("--sort", *a.sort, kSortChoices).value;
    if (a.best) request.limit = ReadCount("--best", *a.best);
    // A row hands over only the pairs that may rank among the best (by |deviation|, or by total, which
    // rises along a row).
    if (a.best && request.order != Order::Search) {
        // Each row may drop pairs beyond the limit because one that isn't among its own row's best
        // N can't be among the best N overall. In search order nothing is dropped here; ChunkPairs
        // counts up to the limit instead.
        request.options.pick =
            request.order == Order::Error ? Divider::RowPick::Nearest : Divider::RowPick::Lowest;
        request.options.keep = request.limit;
    }
    request.format = ReadChoice("--format", a.format.value_or("text"), kFormatChoices).value;
    if (a.jobs) {
        // The cap is applied before the cast: 4294967297 becomes 256 threads, whereas casting
        // first would wrap it to 1 where unsigned has 32 bits.
        request.jobs = static_cast<unsigned>(std::min(ReadCount("--jobs", *a.jobs, "threads"), kMostJobs));
    } else {
        request.jobs = std::min(UsableCpus(), static_cast<unsigned>(kMostJobs));
    }
}

std::string Number(float v) { return Results::JsonNumber(Results::Shortest(v)); }

// The bounds given: a minimum above 0, a finite maximum.
std::string RangeJson(float min, float max) {
    // A side that doesn't bound anything is left out: a minimum of 100 alone gives {"min": 100},
    // and no bound at all gives {}. The comma depends on whether a minimum was written.
    std::string json = min > 0 ? "\"min\": " + Number(min) : "";
    if (max != Divider::Circuit::kNone) json += (json.empty() ? "\"max\": " : ", \"max\": ") + Number(max);
    return "{" + json + "}";
}

// A fixed resistor is shown by its value alone, since its min and max are still the defaults and
// don't describe the request.
std::string BoundsJson(const Resistor& r) {
    if (r.fixed) return "{\"fixed\": " + Number(r.value) + "}";
    return RangeJson(r.min, r.max);
}

// The circuit's terms given, each as ", \"key\": value".
std::string CircuitJson(const DividerArgs& a, const Divider::Circuit& c) {
    // Each term brings its own leading comma, so the result can follow "tolerance" in InputsJson
    // directly and is simply empty when no term was given.
    std::string json;
    const auto add = [&json](const char* key, const std::string& value) {
        json.append(", \"").append(key).append("\": ").append(value);
    };
    // Presence is judged by the option, not by the value: --tap-current 0 is echoed although it
    // equals the default.
    if (a.load) add("load", Number(c.load));
    if (a.tapCurrent) add("tap_current", Number(c.tapCurrent));
    if (a.total) add("total", RangeJson(c.totalMin, c.totalMax));
    if (a.current) add("current", RangeJson(c.currentMin, c.currentMax));
    if (a.maxPower) add("max_power", Number(c.maxPower));
    if (a.voltageTolerance) add("voltage_tolerance", Number(c.voltageTol));
    if (a.worstCase) add("worst_case", "true");
    return json;
}

// Reads the parsed working values, so it must run after all inputs are settled. The solved voltage
// appears with its given value, which is the target.
std::string InputsJson(const DividerArgs& a, const Request& request, const Resistor& upper,
                       const Resistor& lower, const char* series) {
    const Divider::WorkingValues& w = request.w;
    return "{\"top\": " + Number(w.Uh) + ", \"tap\": " + Number(w.Um) + ", \"bottom\": " + Number(w.Ul) +
           ", \"solve\": " + Results::JsonString(request.solved) +
           ", \"series\": " + Results::JsonString(series) + ", \"error\": " + Number(w.MaxErr) +
           ", \"upper\": " + BoundsJson(upper) + ", \"lower\": " + BoundsJson(lower) +
           ", \"tolerance\": " + Number(w.Tol) + CircuitJson(a, request.options.circuit) + "}";
}

void ReadResistors(Request& request, Resistor& upper, Resistor& lower) {
    Divider::WorkingValues& w = request.w;
    // The order of these calls decides which message a user with several bad inputs sees: bounds
    // of the lower resistor, then of the upper, then the fixed values, upper first.
    ReadBounds(lower);
    ReadBounds(upper);
    // Copied back without a condition: both resistors started with the bounds in w, so one without
    // an option writes back what was there.
    w.RlMin = lower.min;
    w.RlMax = lower.max;
    w.RuMin = upper.min;
    w.RuMax = upper.max;
    ReadFixed(upper);
    ReadFixed(lower);
    // For a resistor that isn't fixed, Ru or Rl keeps its default, and the two flags below tell
    // the search which of them is set by hand.
    if (upper.fixed) w.Ru = upper.value;
    if (lower.fixed) w.Rl = lower.value;
    request.options.ruFixed = upper.fixed;
    request.options.rlFixed = lower.fixed;
}

// --total and --current: "MIN:MAX", one side may be left empty.
void ReadCircuitRange(const std::string& option, const std::string& text, const char* what, float& min,
                      float& max) {
    // Unlike --upper and --lower, a single number without a colon is refused here, since it would
    // not say which side it bounds.
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        throw UsageError{option + ": " + Shown(text) + " is not MIN:MAX (MIN: or :MAX bounds one side)"};
    }
    ReadRange(option, text, colon, what, min, max, true);
}

// The Circuit page's fields in their order; a term not given stays the bare divider's.
void ReadCircuit(const DividerArgs& a, Divider::Circuit& c) {
    if (a.load) c.load = ReadPositive("--load", *a.load, "a load");
    // Read as a plain real, not as a positive value: a negative current is a pin that sources into
    // the tap.
    if (a.tapCurrent) c.tapCurrent = ReadReal("--tap-current", *a.tapCurrent);
    if (a.total) ReadCircuitRange("--total", *a.total, "a bound of the total", c.totalMin, c.totalMax);
    if (a.current) ReadCircuitRange("--current", *a.current, "a current bound", c.currentMin, c.currentMax);
    if (a.maxPower) c.maxPower = ReadPositive("--max-power", *a.maxPower, "a power bound");
    if (a.voltageTolerance) c.voltageTol = ReadTolerance("--voltage-tolerance", *a.voltageTolerance);
    c.worstCase = a.worstCase;
}

// In the window's order: voltages, their order, bounds, fixed values, error; then the series,
// the tolerance, the circuit's terms and the value list.
void ReadInputs(const DividerArgs& a, Request& request) {
    Divider::WorkingValues& w = request.w;
    // Must come first: options that aren't given leave these values in place, and the two Resistor
    // objects below take their starting bounds from them.
    w = Divider::DefaultSearchInputs();  // what an option not given leaves
    if (a.top) w.Uh = ReadReal("--top", *a.top);
    if (a.tap) w.Um = ReadReal("--tap", *a.tap);
    if (a.bottom) w.Ul = ReadReal("--bottom", *a.bottom);
    // Waits until all three are read, because giving one voltage can put it out of order with
    // another's default. The option texts go along with the numbers.
    CheckVoltages(a.top, a.tap, a.bottom, w.Uh, w.Um, w.Ul);
    Resistor upper{"--upper", a.upper, false, w.RuMin, w.RuMax};
    Resistor lower{"--lower", a.lower, false, w.RlMin, w.RlMax};
    ReadResistors(request, upper, lower);
    if (a.error) {
        w.MaxErr = ReadReal("--error", *a.error);
        // Written as a negated comparison so that a NaN, for which >= is false, is refused
        // together with negative values.
        if (!(w.MaxErr >= 0))
            throw UsageError{"--error: " + Shown(*a.error) + ": the accepted deviation must be 0 or more"};
    }
    // Resolved with --values too. The listed values replace the series' steps, but the default
    // tolerance and the name in the JSON inputs still come from it, E24 when none is given.
    const ESeries::Id id = ReadSeries(a.series.value_or("E24"));
    const ESeries::Info& info = ESeries::InfoOf(id);
    w.Reihe = ESeries::Reihe(id);
    w.Tol = a.tolerance ? ReadTolerance("--tolerance", *a.tolerance) : info.tol;
    ReadCircuit(a, request.options.circuit);
    if (a.values) {
        request.values = ReadValues(*a.values);
        request.options.stepping = Divider::Stepping::Listed;
        // Points into the request itself, which RunDivider keeps alive and in place until the
        // search is over.
        request.options.values = &request.values;
    } else {
        Divider::UseSeries(request.options, id);
    }
    // Last, because it echoes the values in force after every default and option has been applied.
    request.inputs = InputsJson(a, request, upper, lower, info.name);
}

// A chunk's bytes, about, where every pair is listed: its buffer made this large at once, not
// grown by copies (pages not written stay unused).
constexpr std::size_t kChunkBytes = std::size_t{1} << 21;

// The chunks' byte buffers, kept for the next chunks: a chunk's bytes land in memory already
// paged in.
class Buffers {
public:
    // May be called from several threads at once. An empty string means no used buffer was
    // waiting, and the ChunkPairs constructor then reserves the space itself.
    std::string Get() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (free_.empty()) return {};
        std::string b = std::move(free_.back());
        free_.pop_back();
        return b;
    }
    void Put(std::string&& b) {
        // Done before taking the lock, as the string still belongs to the caller. Clearing drops
        // the text but keeps the allocated memory, which is the point of handing it back.
        b.clear();
        const std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(std::move(b));
    }

private:
    // Guards free_; both Get and Put hold it while they touch the vector.
    std::mutex mutex_;
    std::vector<std::string> free_;
};

// A chunk's listed pairs. Alone, they go into the format or the ranking as they come; else
// the thread walking the chunk makes them into the format's bytes, or ranks them apart, and
// Take passes them on in the search's order.
class ChunkPairs : public SearchJobs::ChunkSink {
public:
    // The references are shared by all chunks of a search. A sink that isn't alone must change
    // none of format, ranking, printed or listed inside Pair, where other threads may be at work;
    // it fills its own members and leaves the shared ones to Take.
    ChunkPairs(const Request& request, PairFormat& format, Ranking& ranking, std::size_t& printed,
               Buffers& buffers, Progress& progress, std::uint64_t& listed, bool alone)
        : request_(request),
          format_(format),
          ranking_(ranking),
          printed_(printed),
          buffers_(buffers),
          progress_(progress),
          listed_(listed),
          alone_(alone),
          own_(request.order, request.limit, request.most),
          bytes_(alone ? std::string() : buffers.Get()) {
        // Space is set aside only for a chunk that turns pairs into bytes, not for one that ranks.
        // A reused buffer that is already large enough skips the call.
        if (!alone && request.order == Order::Search && bytes_.capacity() < kChunkBytes)
            bytes_.reserve(kChunkBytes);
    }
    ChunkPairs(const ChunkPairs&) = delete;
    ChunkPairs& operator=(const ChunkPairs&) = delete;
    ~ChunkPairs() override {
        // Returns the memory for later chunks. The pool must outlive the sinks, so RunSearch
        // declares it ahead of the search.
        if (bytes_.capacity() != 0) buffers_.Put(std::move(bytes_));
    }

    // Four cases, from alone or not and ranked or listed. Pairs beyond the limit are passed over
    // without stopping the search.
    void Pair(const Divider::ListedPair& p) override {
        if (alone_) {
            if (request_.order != Order::Search) {
                ranking_.Add(p);
                // Reports once per 65536 pairs, when the low 16 bits of the count are zero: at
                // 65536, 131072 and so on. This keeps the cost per pair low.
                if ((++listed_ & 0xffff) == 0) progress_.Listed(listed_);
            } else if (printed_ < request_.limit) {
                format_.Pair(p, p.line);
                ++printed_;
            }
        } else if (request_.order != Order::Search) {
            try {
                own_.Add(p);
            } catch (const Ranking::Full&) {
                // Kept as well as rethrown: the throw ends this chunk's walk, while the stored
                // copy lets Take raise the stop when this chunk's turn comes. The pair that failed
                // isn't counted, as count_ rises after the add.
                full_ = std::current_exception();
                throw;
            }
            ++count_;
        } else if (count_ < request_.limit) {
            // A chunk can't know how many pairs the earlier ones will print, so it keeps up to the
            // full limit by itself and Take cuts the surplus.
            format_.AppendPair(bytes_, p, p.line);
            ++count_;
            if (request_.limit != std::numeric_limits<std::size_t>::max()) ends_.push_back(bytes_.size());
        }
    }

    // Where the ranking fills up, the search stops at the pair that passed its bound, as on one thread.
    void Take() {
        // A sink that was alone has already passed its pairs on in Pair.
        if (alone_) return;
        if (request_.order != Order::Search) {
            try {
                // Merged before full_ is looked at, because the shared ranking can pass its bound
                // within this chunk's pairs, earlier than the chunk's own ranking did. StopAt then
                // carries the number of pairs merged up to that point.
                ranking_.Merge(own_);
            } catch (const Ranking::Full&) {
                throw SearchJobs::StopAt{ranking_.merged(), std::current_exception()};
            }
            // The merge fitted, but this chunk had filled up on its own; the stop lies after the
            // count_ pairs it had accepted.
            if (full_) throw SearchJobs::StopAt{count_, full_};
            listed_ += count_;
            progress_.Listed(listed_);
            return;
        }
        // With a limit of 100, 90 pairs printed and 25 in this chunk, n is 10. printed_ never
        // exceeds the limit, so the subtraction can't wrap.
        const std::size_t n = std::min(count_, request_.limit - printed_);
        if (n == 0) return;
        // When all pairs fit, the whole buffer goes out and ends_ isn't read, which matters as it
        // is empty without a limit. Otherwise ends_[n - 1] is where the n-th pair's bytes stop:
        // for n = 10 the text is cut at ends_[9].
        format_.WritePairs(
            n == count_ ? std::string_view(bytes_) : std::string_view(bytes_).substr(0, ends_[n - 1]), n);
        printed_ += n;
    }

private:
    const Request& request_;
    PairFormat& format_;
    Ranking& ranking_;
    std::size_t& printed_;
    Buffers& buffers_;
    Progress& progress_;
    std::uint64_t& listed_;  // pairs ranked so far
    const bool alone_;
    // Bounded by the same order, limit and most as the shared ranking; it stays empty when the
    // sink is alone or lists in search order.
    Ranking own_;
    std::exception_ptr full_;  // own_ filled up
    std::string bytes_;
    // Pairs this chunk has accepted, whether ranked or turned into bytes; not used when alone.
    std::size_t count_ = 0;
    std::vector<std::size_t> ends_;  // of each pair's bytes, where a limit may cut them
};

// Runs the search into format, or into ranking when another order is asked for; the fault
// that ended it, if one did (out of memory, or more pairs to rank than it holds, drops the pairs
// ranked). A failed write ends it with WriteError.
std::optional<std::string> RunSearch(Request& request, PairFormat& format, Ranking& ranking,
                                     std::size_t& printed, Progress& progress) {
    SearchJobs::Settings settings;
    settings.jobs = request.jobs;
    // These two are declared outside the try and before the search since the sinks hold references
    // to them.
    Buffers buffers;
    std::uint64_t listed = 0;
    try {
        // The first callback makes a sink for a chunk, the second hands a finished one on. The
        // downcast in the second relies on the first making nothing but ChunkPairs.
        SearchJobs::Search(
            request.w, request.variable, request.options, settings,
            [&](bool alone) {
                return std::make_unique<ChunkPairs>(request, format, ranking, printed, buffers, progress,
                                                    listed, alone);
            },
            [](SearchJobs::ChunkSink& sink) { static_cast<ChunkPairs&>(sink).Take(); });
    } catch (const Extended::Fault& f) {
        // The ranking isn't cleared here, unlike for the next two faults: RunDivider still lists
        // the pairs ranked before the fault and then reports it.
        return f.message();
    } catch (const std::bad_alloc&) {
        // An incomplete ranking is dropped, so its pairs can't pass for the best ones. Pairs
        // already written in search order stay written.
        ranking.Clear();
        return std::string("out of memory");
    } catch (const Ranking::Full& e) {
        ranking.Clear();
        return std::string(e.what());
    } catch (const std::length_error& e) {
        return std::string(e.what());
    }
    progress.Listed(ranking.Kept());
    return std::nullopt;
}

// Called when the search ended without a fault and no pair was printed. It writes to stderr,
// keeping stdout to the chosen format, and uses the solved voltage's own caption above the closest
// pair.
void ReportNone(const Divider::SearchStats& stats, Divider::Variable variable) {
    if (!stats.any) {
        std::fprintf(stderr, "%s: no pair evaluated\n", kProgram);
        return;
    }
    std::string line;
    Divider::AppendResultLine(line, stats.closest);
    std::fprintf(stderr, "%s: no pair within the error; the closest:\n%s\n%s\n", kProgram,
                 Divider::HeaderCaption(variable), line.c_str());
}

}  // namespace

int RunDivider(const DividerArgs& args, Writer& out) {
    Request request;
    // Both readers run before Begin, so a UsageError leaves the output untouched. The choices come
    // first and set the order and format that the rest of the function depends on.
    ReadChoices(args, request);
    ReadInputs(args, request);
    Divider::SearchStats stats;
    request.options.stats = &stats;
    const bool ranked = request.order != Order::Search;
    // Turns the memory limit into a number of records, the bound past which a ranking throws Full.
    // In search order nothing is ranked and the bound stays at its maximum.
    if (ranked) request.most = MemoryLimit() / Ranking::kRecordBytes;
    const auto format =
        MakeFormat(request.format, out, request.w, request.variable, request.options.circuit, request.inputs);
    // Comes before the search because in search order the pairs are written while it runs.
    format->Begin();
    Ranking ranking(request.order, request.limit, request.most);
    std::size_t printed = 0;
    // Not over a JSON document's open first line on the same terminal.
    Progress progress(ranked && IsTerminal(2) && !(IsTerminal(1) && request.format == Format::Json));
    const std::optional<std::string> fault = RunSearch(request, *format, ranking, printed, progress);
    progress.Sorting();
    // In search order the ranking is empty and this loop does nothing; the pairs were already
    // written and counted by the sinks. Progress is stopped ahead of the rows, and once more after
    // the loop for a ranking without pairs.
    ranking.ForEach([&](const Divider::PairValues& pair) {
        progress.Stop();
        // The ranking hands back values without the ready line that a pair has in search order, so
        // an empty one is passed.
        format->Pair(pair, {});
        ++printed;
    });
    progress.Stop();
    Summary summary;
    summary.evaluated = stats.evaluated;
    if (fault) summary.fault = &*fault;
    // The closest pair is offered only as a substitute: not after a fault, and not when at least
    // one pair was printed.
    if (!fault && printed == 0 && stats.any) summary.closest = &stats.closest;
    // Called after a fault too, so the format can finish what Begin opened before the message goes
    // to stderr.
    format->End(summary);
    // Checked before the count, so a search that printed some pairs and then failed returns
    // kFault, not kListed.
    if (fault) {
        std::fprintf(stderr, "%s: %s\n", kProgram, fault->c_str());
        return kFault;
    }
    if (printed > 0) return kListed;
    ReportNone(stats, request.variable);
    return kNone;
}

// The defaults in these texts are written out by hand. The ones applied come from
// DefaultSearchInputs, from value_or in the readers and from the series' own tolerance, so a
// change there needs one here.
void AddDividerOptions(CLI::App* command, DividerArgs& a) {
    AddText(command, "--top", a.top, "top voltage (default 5)", "V");
    AddText(command, "--tap", a.tap, "tap voltage (default 1.275)", "V");
    AddText(command, "--bottom", a.bottom, "bottom voltage (default 0)", "V");
    AddText(command, "--solve", a.solve,
            "the voltage to produce; its given value is the target (default tap)", TypeName(kSolveChoices));
    AddText(command, "--series", a.series, SeriesNames(" or ") + " (default E24)", "S");
    AddText(command, "--error", a.error, "accepted |deviation| in volts, 0 or more (default 10m)", "V");
    AddText(command, "--upper", a.upper,
            "MIN:MAX bounds of the upper resistor, or one fixed value R, all above 0 (default 1:10e6; the "
            "maximum itself, 10M by default, is not evaluated)",
            "MIN:MAX|R");
    AddText(
        command, "--lower", a.lower,
        "MIN:MAX bounds of the lower resistor, or one fixed value R (default 1:10e6; the maximum itself is "
        "not evaluated, except when solving the bottom voltage)",
        "MIN:MAX|R");
    AddText(
        command, "--tolerance", a.tolerance,
        "resistor tolerance for the spread, \"1%\" or \"0.01\", from 0 to below 100% (default: the series')",
        "T");
    AddText(command, "--load", a.load, "a load from the tap to the bottom, in ohms, above 0 (default: none)",
            "R");
    AddText(
        command, "--tap-current", a.tapCurrent,
        "the current leaving the tap into its load, in amperes, either sign: a feedback pin's bias 20n, a "
        "pin that sources -50n (default 0)",
        "I");
    AddText(command, "--total", a.total,
            "MIN:MAX bounds of the sum of the two resistors, above 0; MIN: or :MAX bounds one side only",
            "MIN:MAX");
    AddText(command, "--current", a.current,
            "MIN:MAX bounds of |the current through the upper resistor| in amperes at nominal values, above "
            "0; MIN: or :MAX bounds one side only",
            "MIN:MAX");
    AddText(command, "--max-power", a.maxPower,
            "each resistor's dissipation at nominal values at most W watts, above 0", "W");
    AddText(command, "--voltage-tolerance", a.voltageTolerance,
            "tolerance of each given voltage the solved one depends on, \"1%\" or \"0.01\", from 0 to below "
            "100% (default 0); the spread covers it and the resistors' tolerance",
            "T");
    // A bare flag, so it doesn't go through AddText. Giving it twice is an error, and so is
    // attaching a value, as in --worst-case=false; the flag can be given or left out, nothing
    // else.
    command
        ->add_flag("--worst-case", a.worstCase,
                   "only pairs whose tolerance extremes both lie within the error (default: the nominal "
                   "voltage's deviation)")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw)
        ->disable_flag_override();
    AddText(command, "--values", a.values,
            "walk only the values in FILE, one a line ('#' comments; - reads stdin)", "FILE");
    AddText(command, "--sort", a.sort, "order of the pairs: search (default), error (|deviation|) or total",
            TypeName(kSortChoices));
    // ReadChoices carries out the implied sort, and a given --sort overrides it.
    AddText(command, "--best", a.best, "only the first N pairs, N from 1; implies --sort error", "N");
    AddText(command, "--format", a.format, "text (the window's columns, default), csv or json",
            TypeName(kFormatChoices));
    // Numbers above kMostJobs are accepted and lowered to it. The output doesn't depend on N
    // because Take passes the chunks' pairs on in the search's order.
    AddText(command, "--jobs", a.jobs,
            "threads on the search, N from 1 (default: the CPUs it may run on); the output is the same for "
            "every N",
            "N");
}

}  // namespace Cli
