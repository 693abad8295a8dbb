// SPDX-License-Identifier: MIT
// Prints one hash over the core's results for a few million fixed inputs: series
// rounding and stepping (E6 to E192), engineering text, text conversions and
// quantities, searches with their CSV rows, the Tune arithmetic, and searches and tuned voltages in a
// circuit (a load, a tap current, bounds, a voltage tolerance). Every backend of
// the extended real on every platform must print the same hash: tools/digest.expected.
//
// Usage: vardin_digest [--verbose | --dump PART]
//   --verbose: one hash per part as well; --dump: every result of one part, one a line,
//   to find where two builds part.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "Convert.h"
#include "Divider.h"
#include "Extended.h"
#include "MyStrings.h"
#include "Quantity.h"
#include "Resistor.h"
#include "Results.h"
#include "Series.h"
#include "Tune.h"

namespace {

using Extended::Real;

// Shared by main and Hash: main sets it only while a dumped part runs, and Hash reads it to print
// each item as it is hashed. Printing never changes the hash itself.
bool g_dump = false;

// FNV-1a, 64 bits.
class Hash {
public:
    // With dumping on, each call prints one line of hex, so the way callers split their data into
    // calls decides the lines of a dump, though not the hash.
    void Bytes(const void* data, std::size_t size) {
        if (g_dump) {
            const auto* p = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < size; ++i) std::printf("%02x", p[i]);
            std::printf("\n");
        }
        const auto* p = static_cast<const unsigned char*>(data);
        // The order is fixed: xor the byte in, then multiply. The product wraps modulo 2^64, which
        // unsigned arithmetic defines on every platform.
        for (std::size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ULL;
    }
    // Prints the text readably, then turns dumping off around Bytes so the same text does not show
    // up again as hex. The newline is hashed too, as a separator: without it "ab" then "c" would
    // hash like "a" then "bc".
    void Text(std::string_view s) {
        if (g_dump) std::printf("%.*s\n", static_cast<int>(s.size()), s.data());
        const bool dump = g_dump;
        g_dump = false;
        Bytes(s.data(), s.size());
        Bytes("\n", 1);
        g_dump = dump;
    }
    // Numbers as their little-endian bytes, whatever the host's byte order.
    void U64(std::uint64_t v) { LittleEndian(v, 8); }
    // Hashes the bit pattern, not the numeric value, so 0.0f and -0.0f give different hashes
    // although they compare equal.
    void Float(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        LittleEndian(bits, 4);
    }
    // NaN and the infinities are hashed as words, since they have no significand and exponent to
    // take apart. A finite value becomes three 64-bit words, significand, exponent and sign, and
    // so takes three lines in a dump.
    void Value(const Real& r) {
        if (Extended::IsNan(r)) return Text("nan");
        if (!Extended::IsFinite(r)) return Text(r < 0 ? "-inf" : "inf");
        std::uint64_t sig = 0;
        int exp = 0;
        Extended::Decompose(r, sig, exp);
        U64(sig);
        // Going through int64_t sign-extends the exponent: -1 is hashed as eight ff bytes whatever
        // the width of int.
        U64(static_cast<std::uint64_t>(static_cast<std::int64_t>(exp)));
        U64(r < 0 ? 1 : 0);
    }
    std::uint64_t value() const { return h_; }

private:
    void LittleEndian(std::uint64_t v, std::size_t size) {
        unsigned char bytes[8];
        // Shifting takes the lowest byte first: 0x0102 with size 4 gives 02 01 00 00. size must
        // not exceed the 8 bytes of the buffer.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
        Bytes(bytes, size);
    }

    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

// splitmix64: the same sequence everywhere.
class Random {
public:
    // Each call moves the state on by one step, so one draw more or less in a part changes every
    // later input of that part.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Both ends are included: Int(0, 7) is Next() % 8. lo must not exceed hi, as hi = lo - 1 would
    // divide by zero.
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    // A positive extended value with a random 64-bit significand, binary exponent in [lo, hi].
    Real Extended(int lo, int hi) {
        // Setting the top bit keeps the significand normalised, in [2^63, 2^64). The scale of
        // exponent - 63 below then puts the value in [2^e, 2^(e+1)) for a drawn exponent e.
        const std::uint64_t sig = Next() | (1ULL << 63);  // in this order on every compiler
        return Extended::FromBits(sig, Int(lo, hi) - 63);
    }
    // lo + (hi - lo) * u in float and double, each step stored to its type: where the
    // compiler keeps intermediate results in long double (FLT_EVAL_METHOD 2, the i386's
    // x87) the sum would round otherwise.
    float Float(float lo, float hi) {
        // Dropping 11 bits leaves 53, which a double holds exactly, so u is in [0, 1) and no
        // rounding happens here.
        const double u = static_cast<double>(Next() >> 11) * 0x1p-53;
        const volatile float span = hi - lo;
        const volatile double scaled = span * u;
        const volatile double sum = lo + scaled;
        return static_cast<float>(sum);
    }
    // A finite float from random bits.
    float AnyFloat() {
        // Draws until the bits are finite: f == f fails for NaN, and f - f is NaN for an infinity.
        // Zeros, denormals and negative values pass.
        for (;;) {
            const auto bits = static_cast<std::uint32_t>(Next());
            float f;
            std::memcpy(&f, &bits, sizeof f);
            if (f == f && f - f == 0.0f) return f;
        }
    }

private:
    std::uint64_t state_ = 0x5eedULL;
};

// A Fault is a result like any other: its message is hashed in place of the value. What f hashed
// before the throw stays in the hash, and other exceptions pass through.
template <class F>
void Guarded(Hash& h, F f) {
    try {
        f();
    } catch (const Extended::Fault& e) {
        h.Text(e.message());
    }
}

// Values of every kind: around ohms, the whole range, denormals, exact powers of ten and
// their neighbours.
Real SomeValue(Random& rnd) {
    // Out of eight draws, 0, 1 and 4 give one kind each, 2 and 3 share the middle range, and 5 to
    // 7 fall to the powers of ten.
    switch (rnd.Int(0, 7)) {
        case 0: return rnd.Extended(-16445, 16383);
        case 1: return rnd.Extended(-16445 - 63, -16383);  // denormal
        case 2:
        case 3: return rnd.Extended(-70, 110);
        case 4: return Real(rnd.AnyFloat());
        default: {
            Real v = Convert::StrToFloat("1e" + std::to_string(rnd.Int(-4950, 4931)));
            // Walks up to 40 representable values away from the power of ten: k = 3 takes three
            // steps up, k = -3 three steps down, and k = 0 keeps the power as parsed.
            for (int k = rnd.Int(-40, 40); k != 0; k += k > 0 ? -1 : 1) {
                v = k > 0 ? Extended::NextUp(v) : Extended::NextTowardZero(v);
            }
            return v;
        }
    }
}

// Each call has its own Guarded, so a fault in one rounding does not skip the calls after it.
void Series(Hash& h, Random& rnd, int count) {
    for (int i = 0; i < count; ++i) {
        const Real v = SomeValue(rnd);
        for (std::uint8_t s = 0; s < 3; ++s) {
            Guarded(h, [&] { h.Value(Resistor::RoundToSeries(s, v)); });
            Guarded(h, [&] { h.Value(Resistor::NextHigher(s, v)); });
            Guarded(h, [&] { h.Value(Resistor::NextLower(s, v)); });
        }
        for (const ESeries::Id id : {ESeries::Id::E48, ESeries::Id::E96, ESeries::Id::E192}) {
            Guarded(h, [&] { h.Float(ESeries::Round(id, v)); });
            Guarded(h, [&] { h.Float(ESeries::Next(id, v)); });
            Guarded(h, [&] { h.Float(ESeries::Previous(id, v)); });
        }
    }
}

void Stepping(Hash& h, Random& rnd, int count) {
    for (int i = 0; i < count; ++i) {
        // Odd rounds take any finite float, negatives and zeros included; even rounds stay within
        // 1e-3 to 1e9.
        const float f = i % 2 ? rnd.AnyFloat() : rnd.Float(1e-3f, 1e9f);
        for (std::uint8_t s = 0; s < 3; ++s) {
            Guarded(h, [&] { h.Float(Resistor::StepUp(s, f)); });
            Guarded(h, [&] { h.Float(Resistor::StepDown(s, f)); });
        }
    }
}

void Engineering(Hash& h, Random& rnd, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        Real v = SomeValue(rnd);
        if (i % 3 == 0) v = -v;
        out.clear();
        // Drawn in a statement of its own: two draws inside one argument list could be evaluated
        // in either order, and compilers would then disagree on the inputs.
        const int decimals = rnd.Int(-1, 19);
        // The three calls append to the same string, which is hashed once as a whole, hence the
        // clear() at the start of each round.
        MyStrings::AppendFloatToEng(out, decimals, rnd.Int(0, 12), (i & 1) != 0, v);
        MyStrings::AppendFloatToEng(out, 2, 7, true, v);
        MyStrings::AppendFloatToEng(out, 3, 8, false, v);
        h.Text(out);
    }
}

void Conversions(Hash& h, Random& rnd, int count) {
    for (int i = 0; i < count; ++i) {
        const Real v = SomeValue(rnd);
        const std::string text = Convert::FloatToStr(i % 2 ? -v : v);
        h.Text(text);
        // Parses back the text just written. The value read is hashed, not compared with v.
        Guarded(h, [&] { h.Value(Convert::StrToFloat(text)); });
        // A decimal with up to 25 digits and any exponent.
        std::string s = i % 5 == 0 ? "-" : "";
        const int digits = rnd.Int(1, 25);
        // point == digits is never reached in the loop, so such a number has no decimal point;
        // point == 0 gives a leading one, as in ".407".
        const int point = rnd.Int(0, digits);
        for (int d = 0; d < digits; ++d) {
            if (d == point) s += '.';
            s += static_cast<char>('0' + rnd.Int(0, 9));
        }
        s += 'e' + std::to_string(rnd.Int(-4990, 4960));
        // Starts at zero so that the value hashed below is defined even where parsing fails and
        // leaves it alone.
        Real parsed = 0;
        h.U64(Convert::TryStrToFloat(s, parsed) ? 1 : 0);
        h.Value(parsed);
        // A quantity: "4k7", "2.2M", "R47", "15e-3".
        static constexpr const char* kPrefixes[] = {"p", "n", "u", "m", "k", "M", "G", "R"};
        std::string q = std::to_string(rnd.Int(0, 99999));
        const char* prefix = kPrefixes[rnd.Int(0, 7)];
        // With 47 and "k" the forms are "47k5", "47.5k" and "47e-3". The last ignores the prefix,
        // which has been drawn all the same.
        switch (rnd.Int(0, 2)) {
            case 0: q += prefix + std::to_string(rnd.Int(0, 999)); break;
            case 1: q += "." + std::to_string(rnd.Int(0, 999)) + prefix; break;
            default: q += "e" + std::to_string(rnd.Int(-30, 30)); break;
        }
        Real quantity = 0;
        h.U64(Quantity::TryParse(q, quantity) ? 1 : 0);
        h.Value(quantity);
    }
}

// A search's random inputs: each resistor from a minimum to up to `ratio` times it, the error in [errLow,
// errHigh].
Divider::WorkingValues SomeSearch(Random& rnd, float ratio, float errLow, float errHigh) {
    Divider::WorkingValues w;
    w.Uh = rnd.Float(1.0f, 30.0f);
    w.Ul = rnd.Int(0, 3) == 0 ? rnd.Float(-5.0f, 0.5f) : 0.0f;
    w.Um = rnd.Float(w.Ul, w.Uh);
    w.Reihe = static_cast<std::uint8_t>(rnd.Int(0, 2));
    w.Tol = ESeries::InfoOf(ESeries::IdOfReihe(w.Reihe)).tol;
    w.RlMin = w.RuMin = rnd.Float(1.0f, 500.0f);
    w.RlMax = w.RuMax = w.RlMin * rnd.Float(10.0f, ratio);
    w.MaxErr = rnd.Float(errLow, errHigh);
    w.Ru = rnd.Float(100.0f, 1e5f);
    w.Rl = rnd.Float(100.0f, 1e5f);
    return w;
}

// The search's count, and each listed pair's line and CSV and JSON texts; or its fault.
void HashSearch(Hash& h, Divider::WorkingValues& w, Divider::Variable variable,
                const Divider::SearchOptions& options) {
    Guarded(h, [&] {
        h.U64(Divider::Search(w, variable, options, [&](const Divider::ListedPair& pair) {
            h.Text(pair.line);
            for (const std::string& text : Results::Texts(Results::MakeFigures(w, variable, pair), '.')) {
                h.Text(text);
            }
        }));
    });
}

void Searches(Hash& h, Random& rnd, int count) {
    using Divider::Variable;
    for (int i = 0; i < count; ++i) {
        Divider::WorkingValues w = SomeSearch(rnd, 1e5f, 1e-4f, 0.05f);
        const auto variable = static_cast<Variable>(rnd.Int(0, 2));
        Divider::SearchOptions options{rnd.Int(0, 3) == 0, rnd.Int(0, 3) == 0};
        if (i % 4 == 3) {  // a table series, or only listed values
            options.stepping = i % 8 == 3 ? Divider::Stepping::Members : Divider::Stepping::Listed;
            options.values = &ESeries::Members(i % 8 == 3 ? ESeries::Id::E96 : ESeries::Id::E48);
        }
        HashSearch(h, w, variable, options);
    }
}

void Tuning(Hash& h, Random& rnd, int count) {
    for (int i = 0; i < count; ++i) {
        Divider::WorkingValues w;
        w.Uh = rnd.Float(1.0f, 30.0f);
        w.Ul = rnd.Float(-1.0f, 1.0f);
        w.Um = rnd.Float(w.Ul, w.Uh);
        w.Ru = rnd.Float(1.0f, 1e7f);
        w.Rl = rnd.Float(1.0f, 1e7f);
        // Every seventh round takes any finite float, so zero and negative resistances are tried
        // as well.
        w.ParR = i % 7 == 0 ? rnd.AnyFloat() : rnd.Float(10.0f, 1e8f);
        w.ParSel = static_cast<std::uint8_t>(rnd.Int(0, 2));
        w.Reihe = static_cast<std::uint8_t>(rnd.Int(0, 2));
        w.ParLow = rnd.Float(10.0f, 1e8f);
        Guarded(h, [&] { h.Float(Tune::Parallel(w.ParR, i % 3 ? w.Rl : rnd.AnyFloat())); });
        // The low three bits of i are the switches, so eight rounds in a row cover all eight
        // combinations.
        Guarded(h, [&] { h.Float(Tune::TunedVoltage(w, i & 1, i & 2, i & 4)); });
        if (i % 50 == 0) {
            Guarded(h, [&] {
                constexpr int kLast = 50;
                Tune::FillLadder(w, kLast);
                // The last index is included: 51 entries are hashed for kLast = 50.
                for (int k = 0; k <= kLast; ++k) h.Float(w.ParTable[static_cast<std::size_t>(k)]);
            });
        }
    }
}

// A random circuit: a load (or none, or one that faults), a tap current of either sign, bounds, a
// voltage tolerance, the worst case.
Divider::Circuit SomeCircuit(Random& rnd, int i) {
    Divider::Circuit c;
    if (i % 3 != 0) c.load = rnd.Float(100.0f, 1e7f);
    if (i % 29 == 5) c.load = -1e3f;  // rl + RL meets 0 where the lower walk reaches 1 k
    if (i % 2 == 0) c.tapCurrent = (i % 4 == 0 ? -1.0f : 1.0f) * rnd.Float(1e-9f, 1e-4f);
    if (i % 31 == 7) c.tapCurrent = 1e37f;  // the top and bottom overflow
    if (i % 5 == 1) {
        c.totalMin = rnd.Float(10.0f, 1e4f);
        c.totalMax = c.totalMin * rnd.Float(2.0f, 1e3f);
    }
    if (i % 7 == 2) {
        c.currentMin = rnd.Float(1e-7f, 1e-4f);
        c.currentMax = c.currentMin * rnd.Float(2.0f, 1e3f);
    }
    if (i % 6 == 3) c.maxPower = rnd.Float(1e-4f, 0.5f);
    if (i % 4 == 1) c.voltageTol = rnd.Float(0.0f, 0.05f);
    c.worstCase = i % 8 == 1;
    return c;
}

void Circuits(Hash& h, Random& rnd, int count) {
    using Divider::Variable;
    for (int i = 0; i < count; ++i) {
        Divider::WorkingValues w = SomeSearch(rnd, 1e4f, 1e-3f, 0.2f);
        const auto variable = static_cast<Variable>(rnd.Int(0, 2));
        Divider::SearchOptions options;
        if (i % 4 == 3) Divider::UseSeries(options, i % 8 == 3 ? ESeries::Id::E96 : ESeries::Id::E48);
        options.circuit = SomeCircuit(rnd, i);
        HashSearch(h, w, variable, options);
        // The tuned voltage of the same circuit, every branch.
        w.ParR = rnd.Float(10.0f, 1e8f);
        for (const std::uint8_t sel :
             {Divider::Selection::None, Divider::Selection::Lower, Divider::Selection::Upper}) {
            w.ParSel = sel;
            for (int k = 1; k < 8; k <<= 1) {
                Guarded(h, [&] { h.Float(Tune::TunedVoltage(w, k & 1, k & 2, k & 4, options.circuit)); });
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool verbose = argc > 1 && std::strcmp(argv[1], "--verbose") == 0;
    const char* dump = argc > 2 && std::strcmp(argv[1], "--dump") == 0 ? argv[2] : nullptr;
    struct Part {
        const char* name;
        void (*run)(Hash&, Random&, int);
        int count;
    };
    const Part parts[] = {
        {"series", Series, 50000},
        {"stepping", Stepping, 100000},
        {"engineering", Engineering, 200000},
        {"conversions", Conversions, 100000},
        {"searches", Searches, 60},
        {"tune", Tuning, 100000},
        {"circuits", Circuits, 120},
    };
    Hash total;
    for (const Part& part : parts) {
        Hash h;
        Random rnd;
        if (dump != nullptr) {
            if (std::strcmp(dump, part.name) != 0) continue;
            g_dump = true;
        }
        part.run(h, rnd, part.count);
        g_dump = false;
        total.U64(h.value());
        if (verbose) std::printf("%-12s %016" PRIx64 "\n", part.name, h.value());
    }
    std::printf("%016" PRIx64 "\n", total.value());
    return 0;
}
