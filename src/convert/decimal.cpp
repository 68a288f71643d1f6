#include <rmkit/convert/decimal.h>

namespace rmkit {

namespace {
constexpr uint32_t radix = 10;

#ifdef __OPTIMIZE_SIZE__
// Where the build optimises for size, as the DOS build does: one division a
// digit, stored from the last place back. The places come from the bit
// length, not from dividing twice (once to count): floor(n * log10 2) for n
// bits is at most one more than a value of n bits needs, and in that case the
// first digit stored is a 0 and the digits are stored again one place lower,
// all within the bytes of the text and its NUL. The tables and branches of
// the faster form below take several times the bytes.

// floor(n * log10 2) for the n bits up to the highest set bit `top` (n =
// top + 1), as (top * 19 + 25) / 64: exact for every length of 32 bits, and
// the smallest constants that are.
constexpr uint32_t log2_scale = 19;
constexpr uint32_t log2_offset = 25;
constexpr int log2_shift = 6;
constexpr uint32_t places_for_top_bit(uint32_t top) { return (top * log2_scale + log2_offset) >> log2_shift; }

// Exactly the places of the largest value of each length, 2^n - 1.
constexpr bool places_for_every_length() {
    for (uint32_t top = 0; top < 32; ++top) {
        uint32_t places = 0;
        for (uint64_t rest = ((uint64_t{2} << top) - 1) / radix; rest != 0; rest /= radix) ++places;
        if (places_for_top_bit(top) != places) return false;
    }
    return true;
}
static_assert(places_for_every_length());

void signed_decimal(int32_t value, char* out) {
    const uint32_t bits = static_cast<uint32_t>(value);
    uint32_t magnitude = value < 0 ? 0u - bits : bits;
    if (value < 0) *out++ = '-';
    // Or 1: the same highest bit for every value but 0, which has none.
    uint32_t last = places_for_top_bit(static_cast<uint32_t>(31 - __builtin_clz(magnitude | 1)));
    // A 0 before other digits: one place too many, so the digits are stored
    // again one place lower.
    for (;;) {
        uint32_t rest = magnitude;
        uint32_t place = last;
        do {
            out[place] = static_cast<char>('0' + rest % radix);
            rest /= radix;
        } while (place-- != 0);
        if (out[0] != '0' || last == 0) break;
        --last;
    }
    out[last + 1] = 0;
}
}  // namespace

void cvt_dec16(int16_t value, char* out) { signed_decimal(value, out); }
void cvt_dec32(int32_t value, char* out) { signed_decimal(value, out); }
void cvt_dec8(int8_t value, char* out) { signed_decimal(value, out); }
#else
constexpr uint32_t radix_squared = radix * radix;                  // one pair of digits
constexpr uint32_t four_digit_limit = radix_squared * radix_squared;
constexpr uint32_t eight_digit_limit = four_digit_limit * four_digit_limit;

// "00" to "99", so each division by 100 yields two digits at once.
struct DigitPairs {
    char text[2 * radix_squared];
};
constexpr DigitPairs make_digit_pairs() {
    DigitPairs pairs{};
    for (uint32_t n = 0; n < radix_squared; ++n) {
        pairs.text[2 * n] = static_cast<char>('0' + n / radix);
        pairs.text[2 * n + 1] = static_cast<char>('0' + n % radix);
    }
    return pairs;
}
constexpr DigitPairs digit_pairs = make_digit_pairs();

const char* pair_text(uint32_t pair) { return &digit_pairs.text[2 * pair]; }

// `value` / 100 for every 16-bit magnitude (up to 32,768, so also below
// 10,000) by one 32-bit multiply: 5243 / 2^19 is 1/100 to within the error
// those values allow.
constexpr uint32_t hundreds_limit = 32769;
constexpr uint32_t hundreds_multiplier = 5243;
constexpr int hundreds_shift = 19;
constexpr uint32_t hundreds(uint32_t value) { return value * hundreds_multiplier >> hundreds_shift; }
constexpr bool hundreds_exact_below_limit() {
    for (uint32_t value = 0; value < hundreds_limit; ++value) {
        if (hundreds(value) != value / radix_squared) return false;
    }
    return true;
}
static_assert(hundreds_exact_below_limit());


// `value` (below 10,000) with no leading zeros; returns the end. The four
// digits of its zero-padded form are stored most significant first, each one
// place further only when the value reaches that digit's place (1,000, 100,
// 10): a leading zero lands on the first byte and the first digit that
// belongs there overwrites it. No branch depends on the length, so values of
// mixed lengths cost no mispredicted jumps. Inlined, the compiler drops the
// places a caller's value cannot reach.
inline char* leading_digits(uint32_t value, char* out) {
    const uint32_t high = hundreds(value);
    const char* high_pair = pair_text(high);
    const char* low_pair = pair_text(value - high * radix_squared);
    // Read before any store: a store through `out` could, for all the
    // compiler knows, change the table.
    const char digits[] = {high_pair[0], high_pair[1], low_pair[0], low_pair[1]};
    char* at = out;
    *at = digits[0];
    at += value >= radix * radix_squared;
    *at = digits[1];
    at += value >= radix_squared;
    *at = digits[2];
    at += value >= radix;
    *at = digits[3];
    return at + 1;
}

// `value` (below 100) as exactly two digits; returns the end.
char* two_digits(uint32_t value, char* out) {
    __builtin_memcpy(out, pair_text(value), 2);
    return out + 2;
}

// `value` (below 10,000) as exactly four digits; returns the end.
char* four_digits(uint32_t value, char* out) {
    const uint32_t high = hundreds(value);
    return two_digits(value - high * radix_squared, two_digits(high, out));
}

// Magnitudes below 10^6 (short 32-bit ones): a value of three digits or
// more is its leading digits and two more.
inline char* magnitude_16(uint32_t magnitude, char* out) {
    if (magnitude < radix_squared) return leading_digits(magnitude, out);
    const uint32_t high = hundreds(magnitude);
    return two_digits(magnitude - high * radix_squared, leading_digits(high, out));
}

// Up to 2^31: nine or ten digits for most of the range, split by 10^8 and
// 10^4 so the groups of four are independent of each other.
inline char* magnitude_32(uint32_t magnitude, char* out) {
    if (magnitude < four_digit_limit) return magnitude_16(magnitude, out);
    if (magnitude < eight_digit_limit) {
        return four_digits(magnitude % four_digit_limit, leading_digits(magnitude / four_digit_limit, out));
    }
    const uint32_t low = magnitude % eight_digit_limit;
    out = leading_digits(magnitude / eight_digit_limit, out);
    return four_digits(low % four_digit_limit, four_digits(low / four_digit_limit, out));
}

// Magnitudes up to 128, with no branch on the length, since 8-bit values of
// every length are common: a hundreds digit that can only be 1, stored as
// the leading digits are, one place further only where the value reaches it.
inline char* magnitude_8(uint32_t magnitude, char* out) {
    const uint32_t hundreds_digit = magnitude >= radix_squared;
    const char* pair = pair_text(magnitude - hundreds_digit * radix_squared);
    const char tens = pair[0];
    const char ones = pair[1];
    char* at = out;
    *at = '1';
    at += hundreds_digit;
    *at = tens;
    at += magnitude >= radix;
    *at = ones;
    return at + 1;
}

// The hundreds of a 16-bit magnitude (up to 327) as text with no leading
// zeros, padded to 4 bytes with its length in the last, so that one load and
// one store give all its digits and where the last pair goes.
constexpr uint32_t hundreds_of_16_bits = hundreds_limit / radix_squared + 1;
struct HundredsTexts {
    char entry[hundreds_of_16_bits][4];
};
constexpr HundredsTexts make_hundreds_texts() {
    HundredsTexts texts{};
    for (uint32_t n = 1; n < hundreds_of_16_bits; ++n) {
        char* entry = texts.entry[n];
        const uint32_t length = 1 + (n >= radix) + (n >= radix_squared);
        for (uint32_t rest = n, place = length; place-- != 0; rest /= radix) entry[place] = static_cast<char>('0' + rest % radix);
        entry[3] = static_cast<char>(length);
    }
    return texts;
}
constexpr HundredsTexts hundreds_texts = make_hundreds_texts();
static_assert(hundreds(hundreds_limit - 1) < hundreds_of_16_bits);

// 16-bit magnitudes: those of three digits or more (nearly all, so the
// branch is seldom wrong) are the hundreds' text stored whole, then the last
// pair after its length. Fewer steps than place by place, and the two halves
// do not wait on each other; a branch for five digits instead makes large
// values faster and mixed lengths slower.
inline char* magnitude_16_bits(uint32_t magnitude, char* out) {
    if (magnitude < radix_squared) return leading_digits(magnitude, out);
    const uint32_t high = hundreds(magnitude);
    const char* entry = hundreds_texts.entry[high];
    const uint32_t length = static_cast<unsigned char>(entry[3]);
    __builtin_memcpy(out, entry, 4);
    return two_digits(magnitude - high * radix_squared, out + length);
}

// A minus stored first and kept only by negative values, which start their
// digits after it. The magnitude is taken from the value widened to 32 bits,
// so the most negative value keeps its full size and the compiler knows the
// range each width can reach.
template <char* (*Magnitude)(uint32_t, char*)>
void signed_decimal(int32_t value, char* out) {
    const uint32_t bits = static_cast<uint32_t>(value);
    const uint32_t negative = bits >> 31;
    out[0] = '-';
    *Magnitude(negative ? 0u - bits : bits, out + negative) = 0;
}
}  // namespace

void cvt_dec16(int16_t value, char* out) { signed_decimal<magnitude_16_bits>(value, out); }
void cvt_dec32(int32_t value, char* out) { signed_decimal<magnitude_32>(value, out); }
void cvt_dec8(int8_t value, char* out) { signed_decimal<magnitude_8>(value, out); }
#endif

}  // namespace rmkit
