// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstring>
#include <ostream>

#include "Extended.h"

namespace Extended {
namespace {

// Implements the extended value on MPFR while its kind, exponent and limbs stay inside Real. In
// and Out wrap these fields in a short-lived mpfr_t header, to read an operand or to write a
// result. Arithmetic runs through Compute: MPFR rounds to 64 bits, and Finish rounds again only in
// the denormal range, then stores kind and exponent. Conversions from numbers and bits try
// SetNormal first and leave denormals, overflow and special values to MPFR. The thread's exponent
// range must be set before MPFR computes, which Out does on construction.
constexpr mpfr_exp_t kEmin = -16444;  // smallest denormal 2^-16445 = 0.1b * 2^-16444
constexpr mpfr_exp_t kEmax = 16384;   // largest value just below 2^16384

// The exponent range is per thread in MPFR; every operation sets it up first.
struct Range {
    Range() {
        mpfr_set_emin(kEmin);
        mpfr_set_emax(kEmax);
    }
};

inline void EnsureRange() {
    // The constructor runs on a thread's first pass only, so a range changed later by other code
    // on that thread would not be restored here.
    thread_local const Range range;
    (void)range;
}

// An mpfr_t reading an operand in place.
class In {
public:
    // The header points at r's own limbs, so r must outlive it. The const_cast is there because
    // MPFR takes a plain pointer; get() hands out a read-only one.
    explicit In(const Real& r) {
        mpfr_custom_init_set(x_, r.kind, r.exp, Real::kPrecision, const_cast<mp_limb_t*>(r.limbs));
    }
    mpfr_srcptr get() const { return x_; }

private:
    mpfr_t x_;
};

// An mpfr_t writing into a result in place.
class Out {
public:
    // keep: start from r's value instead of zero.
    explicit Out(Real& r, bool keep = false) : r_(r) {
        // MPFR writes the limbs straight into r, but kind and exponent stay in x_ until Finish or
        // Keep copies them. Leaving that call out would pair new limbs with an old exponent.
        EnsureRange();
        if (keep) {
            mpfr_custom_init_set(x_, r.kind, r.exp, Real::kPrecision, r.limbs);
        } else {
            mpfr_custom_init_set(x_, MPFR_ZERO_KIND, 0, Real::kPrecision, r.limbs);
        }
    }
    mpfr_ptr get() { return x_; }
    // Rounds a result with ternary value t into the denormal precision where it lies
    // there, exactly once, and stores kind and exponent.
    void Finish(int t) {
        // The ternary value t tells which way the first rounding went, so a tie created by it is
        // not rounded a second time in the wrong direction.
        mpfr_subnormalize(x_, t, MPFR_RNDN);
        Keep();
    }
    void Keep() {
        r_.kind = mpfr_custom_get_kind(x_);
        // Only regular numbers have an exponent in MPFR; zero, infinity and NaN get a fixed 0.
        r_.exp = mpfr_regular_p(x_) ? mpfr_custom_get_exp(x_) : 0;
    }

private:
    Real& r_;
    mpfr_t x_;
};

// The result is built in a fresh Real, so an operand may also be the target of the assignment, as
// in the compound operators.
template <class F>
Real Compute(F f) {
    Real r;
    Out out(r);
    out.Finish(f(out.get()));
    return r;
}

}  // namespace

namespace {

// v must not be 0: the builtin is undefined there and the loop would not end.
int LeadingZeros(std::uint64_t v) {
#if defined(__GNUC__)
    return __builtin_clzll(v);
#else
    int n = 0;
    for (std::uint64_t top = 1ULL << 63; (v & top) == 0; top >>= 1) ++n;
    return n;
#endif
}

// r = +-sig * 2^exp (sig != 0) when that is a normal value of the range: set directly,
// without MPFR. False (r untouched) where rounding into the denormals or an overflow
// needs MPFR.
bool SetNormal(Real& r, bool negative, std::uint64_t sig, long exp) {
    const int shift = LeadingZeros(sig);
    sig <<= shift;
    // For sig = 5 and exp = 0 the shift is 61, so e = 3 and the value reads 0.101b * 2^3 = 5.
    const long e = exp - shift + 64;  // MPFR's exponent: value = 0.1xxx * 2^e
    // The lower bound is -16381, the MPFR exponent of the smallest normal value 2^-16382; anything
    // below has fewer than 64 significand bits.
    if (e < kEmin + Real::kPrecision - 1 || e > kEmax) return false;
    r.kind = negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND;
    r.exp = static_cast<mpfr_exp_t>(e);
    for (int i = 0; i < Real::kLimbs; ++i) {
        // Limb 0 is the least significant. One 64-bit limb takes sig unshifted; with two 32-bit
        // limbs, limb 0 takes the low half and limb 1 the half shifted down by 32.
        r.limbs[i] = static_cast<mp_limb_t>(sig >> (64 - GMP_NUMB_BITS * (Real::kLimbs - i)));
    }
    return true;
}

void SetZero(Real& r, bool negative) {
    r.kind = negative ? -MPFR_ZERO_KIND : MPFR_ZERO_KIND;
    r.exp = 0;
}

// A double (or a float widened to one): always exact and normal in the range.
void SetDouble(Real& r, double value) {
    if (value == 0.0) {
        SetZero(r, std::signbit(value));
        return;
    }
    if (!std::isfinite(value)) {
        Out out(r);
        out.Finish(mpfr_set_d(out.get(), value, MPFR_RNDN));
        return;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
    if (field == 0) {  // a double denormal: fraction * 2^-1074
        SetNormal(r, value < 0, fraction, -1074);
    } else {
        // The implicit leading bit is added and the fraction read as an integer: 1.0 has field
        // 1023, giving 2^52 * 2^-52.
        SetNormal(r, value < 0, fraction | (1ULL << 52), field - 1075);
    }
}

// The sign, the top 64 significand bits rounded to nearest (halves to even) and the
// exponent of a finite nonzero long double, read from its bits for the x87 and the IEEE
// binary128 formats; false for other values and formats (zero, denormals, inf, NaN).
bool SplitLongDouble(long double value, bool& negative, std::uint64_t& sig, long& exp) {
    using Limits = std::numeric_limits<long double>;
    if constexpr (Limits::digits == 64 && Limits::max_exponent == 16384 && sizeof(long double) >= 10) {
        std::uint64_t m = 0;
        std::uint16_t se = 0;
        std::memcpy(&m, &value, 8);
        std::memcpy(&se, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
        const int field = se & 0x7fff;
        // A clear integer bit means the significand is not normalized, so such patterns go to MPFR
        // along with field 0 and the infinities and NaNs.
        if (field == 0 || field == 0x7fff || (m >> 63) == 0) return false;
        negative = (se & 0x8000) != 0;
        sig = m;
        exp = static_cast<long>(field) - 16383 - 63;
        return true;
    } else if constexpr (Limits::digits == 113 && sizeof(long double) == 16) {
        std::uint64_t w[2];
        std::memcpy(w, &value, 16);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        constexpr int kHigh = 0;
#else
        constexpr int kHigh = 1;
#endif
        const std::uint64_t hi = w[kHigh];  // sign, exponent and top fraction bits
        const std::uint64_t lo = w[1 - kHigh];
        const int field = static_cast<int>((hi >> 48) & 0x7fff);
        if (field == 0 || field == 0x7fff) return false;
        negative = (hi >> 63) != 0;
        // The 64 bits are the implicit one, the 48 fraction bits of hi and the top 15 of lo; the
        // remaining 49 bits of lo decide the rounding.
        sig = (1ULL << 63) | ((hi & 0xffffffffffffULL) << 15) | (lo >> 49);
        const std::uint64_t rest = lo & ((1ULL << 49) - 1);
        const std::uint64_t half = 1ULL << 48;
        exp = static_cast<long>(field) - 16383 - 63;
        if (rest > half || (rest == half && (sig & 1) != 0)) {
            // Rounding up an all-ones significand wraps to 0, which stands for 2^64, hence 2^63
            // with the exponent one higher. If that passes the largest value, SetNormal refuses it
            // and MPFR handles the overflow.
            if (++sig == 0) {
                sig = 1ULL << 63;
                ++exp;
            }
        }
        return true;
    } else {
        (void)value;
        (void)negative;
        (void)sig;
        (void)exp;
        return false;
    }
}

}  // namespace

Real::Real(int value) {
    if (value == 0) {
        SetZero(*this, false);
        return;
    }
    // Widening before the negation keeps the smallest int correct: -2147483648 gives the magnitude
    // 2147483648, which an int cannot hold.
    const std::uint64_t magnitude = value < 0
                                        ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                        : static_cast<std::uint64_t>(value);
    SetNormal(*this, value < 0, magnitude, 0);
}
Real::Real(float value) { SetDouble(*this, value); }
Real::Real(double value) { SetDouble(*this, value); }
Real::Real(long double value) {
    if (value == 0.0L) {
        SetZero(*this, std::signbit(value));
        return;
    }
    bool negative = false;
    std::uint64_t sig = 0;
    long exp = 0;
    // A refusal from either function leaves the Real unwritten, so MPFR converts the original
    // value afresh below.
    if (SplitLongDouble(value, negative, sig, exp) && SetNormal(*this, negative, sig, exp)) return;
    Out out(*this);
    out.Finish(mpfr_set_ld(out.get(), value, MPFR_RNDN));
}

Real::operator float() const { return ToFloat(*this); }
Real::operator double() const {
    EnsureRange();
    return mpfr_get_d(In(*this).get(), MPFR_RNDN);
}
Real::operator long double() const { return ToLongDouble(*this); }

Real operator+(const Real& a, const Real& b) {
    return Compute([&](mpfr_ptr r) { return mpfr_add(r, In(a).get(), In(b).get(), MPFR_RNDN); });
}
Real operator-(const Real& a, const Real& b) {
    return Compute([&](mpfr_ptr r) { return mpfr_sub(r, In(a).get(), In(b).get(), MPFR_RNDN); });
}
Real operator*(const Real& a, const Real& b) {
    return Compute([&](mpfr_ptr r) { return mpfr_mul(r, In(a).get(), In(b).get(), MPFR_RNDN); });
}
Real operator/(const Real& a, const Real& b) {
    return Compute([&](mpfr_ptr r) { return mpfr_div(r, In(a).get(), In(b).get(), MPFR_RNDN); });
}
Real operator-(const Real& a) {
    Real r = a;
    // The sign lives in the kind, so flipping it is exact and also works for zeros and infinities.
    if (!mpfr_nan_p(In(a).get())) r.kind = -r.kind;
    return r;
}
Real& Real::operator+=(const Real& b) { return *this = *this + b; }
Real& Real::operator-=(const Real& b) { return *this = *this - b; }
Real& Real::operator*=(const Real& b) { return *this = *this * b; }
Real& Real::operator/=(const Real& b) { return *this = *this / b; }

bool operator<(const Real& a, const Real& b) { return mpfr_less_p(In(a).get(), In(b).get()) != 0; }
bool operator>(const Real& a, const Real& b) { return mpfr_greater_p(In(a).get(), In(b).get()) != 0; }
bool operator<=(const Real& a, const Real& b) { return mpfr_lessequal_p(In(a).get(), In(b).get()) != 0; }
bool operator>=(const Real& a, const Real& b) { return mpfr_greaterequal_p(In(a).get(), In(b).get()) != 0; }
bool operator==(const Real& a, const Real& b) { return mpfr_equal_p(In(a).get(), In(b).get()) != 0; }
// Negating equality makes a NaN unequal to everything, itself included, while the ordered
// comparisons above are false for it.
bool operator!=(const Real& a, const Real& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Real& a) {
    if (IsNan(a)) return os << "nan";
    if (!IsFinite(a)) return os << (a < 0 ? "-inf" : "inf");
    if (a == 0) return os << (a.kind < 0 ? "-0" : "0");
    long e = 0;
    std::string d = DecimalDigits(a, 21, e);  // enough to tell any two values apart
    // The point goes behind the first digit, which a minus sign moves by one place: "-125..."
    // becomes "-1.25...".
    d.insert(d[0] == '-' ? 2 : 1, 1, '.');
    return os << d << "e" << e;
}

bool IsNan(const Real& a) { return a.kind == MPFR_NAN_KIND; }  // NaN has no sign kind
bool IsFinite(const Real& a) { return a.kind != MPFR_INF_KIND && a.kind != -MPFR_INF_KIND && !IsNan(a); }

Real Fabs(const Real& a) {
    Real r = a;
    if (r.kind < 0) r.kind = -r.kind;
    return r;
}
Real Floor(const Real& a) {
    return Compute([&](mpfr_ptr r) { return mpfr_floor(r, In(a).get()); });
}
Real Log10(const Real& a) {
    return Compute([&](mpfr_ptr r) { return mpfr_log10(r, In(a).get(), MPFR_RNDN); });
}
Real Exp(const Real& a) {
    return Compute([&](mpfr_ptr r) { return mpfr_exp(r, In(a).get(), MPFR_RNDN); });
}
// Scaling by a power of two is exact unless the result overflows or lands among the denormals,
// where Finish rounds it.
Real Ldexp(const Real& a, int e) {
    return Compute([&](mpfr_ptr r) { return mpfr_mul_2si(r, In(a).get(), e, MPFR_RNDN); });
}

// One step on the x87 grid: a step at 64-bit precision, then rounded onto the denormal
// grid in the step's direction where the value lies there.
Real NextUp(const Real& a) {
    Real r = a;
    Out out(r, true);
    mpfr_nextabove(out.get());
    mpfr_subnormalize(out.get(), 0, MPFR_RNDU);
    out.Keep();
    return r;
}
Real NextTowardZero(const Real& a) {
    Real r = a;
    Out out(r, true);
    // The sign is 0 for zero and for NaN, so both come back unchanged; the other two branches
    // round in their step's direction, towards zero.
    const int sign = mpfr_sgn(out.get());
    if (sign > 0) {
        mpfr_nextbelow(out.get());
        mpfr_subnormalize(out.get(), 0, MPFR_RNDD);
    } else if (sign < 0) {
        mpfr_nextabove(out.get());
        mpfr_subnormalize(out.get(), 0, MPFR_RNDU);
    }
    out.Keep();
    return r;
}

float ToFloat(const Real& a) {
    EnsureRange();
    return mpfr_get_flt(In(a).get(), MPFR_RNDN);
}
// Truncates, so -2.7 gives -2. The value must fit an int, since MPFR only limits it to the range
// of long before the cast.
int ToInt(const Real& a) {
    EnsureRange();
    return static_cast<int>(mpfr_get_si(In(a).get(), MPFR_RNDZ));
}
long double ToLongDouble(const Real& a) {
    EnsureRange();
    return mpfr_get_ld(In(a).get(), MPFR_RNDN);
}

// One step below infinity is the largest value of the current range, so this relies on Out having
// set kEmax.
Real Max() {
    Real r;
    Out out(r);
    mpfr_set_inf(out.get(), 1);
    mpfr_nextbelow(out.get());
    out.Keep();
    return r;
}
Real DenormMin() { return FromBits(1, -16445); }

Real FromBits(std::uint64_t sig, int exp) {
    Real fast;
    if (sig == 0) return fast;
    // DenormMin's 1 * 2^-16445 gets e = -16444 here, is refused as a denormal and takes the MPFR
    // path.
    if (SetNormal(fast, false, sig, exp)) return fast;
    // Two halves, because unsigned long may have only 32 bits. Joining them is exact, so the final
    // scaling is the one place where rounding can occur.
    const auto high = static_cast<unsigned long>(sig >> 32);
    const auto low = static_cast<unsigned long>(sig & 0xffffffffULL);
    Real r;
    Out out(r);
    mpfr_set_ui_2exp(out.get(), high, 32, MPFR_RNDN);  // exact: 64 bits hold both halves
    mpfr_add_ui(out.get(), out.get(), low, MPFR_RNDN);
    out.Finish(mpfr_mul_2si(out.get(), out.get(), exp, MPFR_RNDN));
    return r;
}

// The sign is dropped. 1.0 gives sig = 2^63 and exp = -63; zero, infinity and NaN all give 0 and
// 0.
void Decompose(const Real& a, std::uint64_t& sig, int& exp) {
    if (!mpfr_regular_p(In(a).get())) {
        sig = 0;
        exp = 0;
        return;
    }
    sig = Significand(a);
    exp = static_cast<int>(a.exp) - 64;
}

void StoredBits(const Real& a, std::uint64_t& significand, unsigned& signExponent) {
    const In x(a);
    const unsigned sign = mpfr_signbit(x.get()) != 0 ? kSignBit : 0;
    if (!mpfr_regular_p(x.get())) {
        significand = 0;
        signExponent = sign | (mpfr_zero_p(x.get()) != 0 ? 0 : kExponentMask);
        return;
    }
    significand = Significand(a);
    // A denormal's biased exponent comes out at 0 or below and is stored as 0, while its
    // significand stays normalized with the top bit set. The smallest normal value gets 1.
    const int biased = BinaryExponent(a) + kExponentBias;
    signExponent = sign | static_cast<unsigned>(biased > 0 ? biased : 0);
}

// MPFR's significand lies in [0.5, 1), so its exponent is one above the usual one: 8 is stored
// with 4 and gives 3.
int BinaryExponent(const Real& a) { return static_cast<int>(a.exp) - 1; }

std::uint64_t Significand(const Real& a) {
    std::uint64_t m = 0;
    for (int i = Real::kLimbs - 1; i >= 0; --i) {
        // The modulo only keeps the unused shift valid where a limb has 64 bits.
        m = GMP_NUMB_BITS >= 64 ? static_cast<std::uint64_t>(a.limbs[i])
                                : (m << (GMP_NUMB_BITS % 64)) | a.limbs[i];
    }
    return m;
}

bool ParseDecimal(const std::string& text, Real& value) {
    Real r;
    Out out(r);
    char* end = nullptr;
    const int t = mpfr_strtofr(out.get(), text.c_str(), &end, 10, MPFR_RNDN);
    out.Finish(t);
    // Trailing characters reject the text, and value is then left as it was: "1.5x" stops the
    // parse at the x.
    if (end != text.c_str() + text.size()) return false;
    value = r;
    return true;
}

std::string DecimalDigits(const Real& a, int digits, long& exponent) {
    EnsureRange();
    char buffer[64];
    mpfr_exp_t e = 0;
    // The buffer must hold the digits, a sign and the final NUL, so digits may be at most 62.
    mpfr_get_str(buffer, &e, 10, static_cast<std::size_t>(digits), In(a).get(), MPFR_RNDN);
    // 1250 comes back as 0.125 * 10^4, so the exponent of the first digit is 3.
    exponent = static_cast<long>(e) - 1;  // mpfr: 0.ddd * 10^e
    return buffer;
}

}  // namespace Extended
