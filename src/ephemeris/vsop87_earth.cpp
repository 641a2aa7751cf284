#include "ephemeris/vsop87_earth.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "math/angles.h"
#include "math/polynomial_trig.h"
#include "math/vector_clones.h"

namespace tsukihi {
namespace {

// One term A cos(B + C tau) of a VSOP87 series: A in radians or AU, B in radians, C in radians
// per Julian millennium.
struct vsop87_term {
    double amplitude;
    double phase;
    double frequency;
};

#include "ephemeris/vsop87_earth_terms.inc"

// The FK5 frame differs from the dynamical frame of the theory by a rotation of 4.79966e-7 rad
// about the pole of the equator (the matrix of the theory's documentation for VSOP87A/E turned
// into ecliptic coordinates): the longitude lessens by 4.40360e-7 rad (0.0908"), the latitude
// grows by 1.90919e-7 rad times the cosine of the longitude from the equinox of J2000.
constexpr double kFk5Longitude = -4.40360e-7;
constexpr double kFk5Latitude = 1.90919e-7;

// The sum of a variable's series: each power of tau's terms summed in the order of the table,
// then the powers joined from the highest down; the cosines of a power's terms from the library's
// own polynomials (math/polynomial_trig.h), all in one loop.
double sum_series(const vsop87_term* terms, const unsigned short (&end)[6], double tau) {
    constexpr int kMostRows = 256;  // the most rows of one power in the tables
    double total = 0.0;
    for (int power = 5; power >= 0; --power) {
        const std::size_t first = power == 0 ? 0 : end[power - 1];
        const int count = static_cast<int>(end[power] - first);
        double argument[kMostRows], sine[kMostRows], cosine[kMostRows];
        for (int k = 0; k < count; ++k) {
            argument[k] = terms[first + k].phase + terms[first + k].frequency * tau;
        }
        sincos_radians(argument, count, sine, cosine);
        double sum = 0.0;
        for (int k = 0; k < count; ++k) sum += terms[first + k].amplitude * cosine[k];
        total = total * tau + sum;
    }
    return total;
}

// The rows of a series that a sum takes, by power of tau: those whose largest size over
// 1900-2100, |A| 0.1^power, reaches `least` (all of them for 0), listed once at compile time so
// that the sum runs over them without a test at each row.
template <std::size_t N>
struct row_selection {
    unsigned short row[N] = {};
    unsigned short end[6] = {};
};

template <std::size_t N>
constexpr row_selection<N> rows_reaching(const vsop87_term (&terms)[N],
                                         const unsigned short (&end)[6], double least) {
    row_selection<N> out;
    double smallest = least;  // |A| that reaches `least` at this power: least / 0.1^power
    for (int power = 0; power < 5; ++power) smallest *= 10.0;
    double at_power[6] = {};
    for (int power = 5; power >= 0; --power, smallest /= 10.0) at_power[power] = smallest;
    unsigned short count = 0;
    for (int power = 0; power < 6; ++power) {
        for (unsigned short i = power == 0 ? 0 : end[power - 1]; i < end[power]; ++i) {
            const double size = terms[i].amplitude < 0.0 ? -terms[i].amplitude : terms[i].amplitude;
            if (!(size < at_power[power])) out.row[count++] = i;
        }
        out.end[power] = count;
    }
    return out;
}

// The rows of a selection laid out for its spread: a column to each of the phase, the frequency
// and the amplitude, in the order of the table and padded with empty rows to a whole number of
// fours (the loops below then run four rows to an instruction), with the end of each power's
// rows and the highest power that has any (the sum starts there: above it the total is nought).
constexpr std::size_t padded_to_fours(std::size_t rows) {
    return (rows + 3) / 4 * 4;
}
constexpr std::size_t kMostRows =
    padded_to_fours(sizeof kEarthLongitude / sizeof kEarthLongitude[0]);
template <std::size_t Count>
struct spread_table {
    double phase[Count] = {};
    double frequency[Count] = {};
    double amplitude[Count] = {};
    unsigned short end[6] = {};
    int top = 0;
};

template <std::size_t Count, std::size_t N>
constexpr spread_table<Count> laid_out(const vsop87_term (&terms)[N],
                                       const row_selection<N>& rows) {
    spread_table<Count> out;
    for (std::size_t k = 0; k < rows.end[5]; ++k) {
        out.phase[k] = terms[rows.row[k]].phase;
        out.frequency[k] = terms[rows.row[k]].frequency;
        out.amplitude[k] = terms[rows.row[k]].amplitude;
    }
    for (int power = 0; power < 6; ++power) {
        out.end[power] = rows.end[power];
        if (rows.end[power] > (power == 0 ? 0 : rows.end[power - 1])) out.top = power;
    }
    return out;
}

// 1e-7 rad: the size from which the longitude's largest terms count (vsop87_earth.h).
constexpr auto kLongitudeLargestRows = rows_reaching(kEarthLongitude, kEarthLongitudeEnd, 1e-7);
constexpr auto kLongitudeAllRows = rows_reaching(kEarthLongitude, kEarthLongitudeEnd, 0.0);
constexpr auto kRadiusAllRows = rows_reaching(kEarthRadius, kEarthRadiusEnd, 0.0);
constexpr auto kLongitudeLargest =
    laid_out<padded_to_fours(kLongitudeLargestRows.end[5])>(kEarthLongitude, kLongitudeLargestRows);
constexpr auto kLongitudeAll =
    laid_out<padded_to_fours(kLongitudeAllRows.end[5])>(kEarthLongitude, kLongitudeAllRows);
constexpr auto kRadiusAll =
    laid_out<padded_to_fours(kRadiusAllRows.end[5])>(kEarthRadius, kRadiusAllRows);

// Each term's parts of the expansion below at tau: with its step sigma = C step, A cos psi,
// A sigma sin psi, and those times sigma^2. The sines and cosines of all the rows, of every
// power, come from the library's own polynomials (math/polynomial_trig.h) in one loop, and the
// parts in another, four rows to an instruction with AVX2. The arrays hold the arguments, the
// sines and the cosines on the way, so that the parts take no more room than they need (8 KB).
// The day's Sun, the largest terms of the longitude and the radius at three instants, takes
// 6,400 instructions so, where a loop of each power's rows through a list of their indices took
// 9,500, with the same results to the bit.
struct spread_parts {
    double a[kMostRows];   // A cos psi (first the argument psi)
    double b[kMostRows];   // A sigma sin psi
    double a2[kMostRows];  // sigma^2 A cos psi (first cos psi)
    double b2[kMostRows];  // sigma^2 A sigma sin psi (first sin psi)
};
TSUKIHI_VECTOR_CLONES
void parts_of(const double* phase, const double* frequency, const double* amplitude, int count,
              double tau, double step, spread_parts& out) {
    for (int k = 0; k < count; ++k) out.a[k] = phase[k] + frequency[k] * tau;
    sincos_radians(out.a, count, out.b2, out.a2);
    for (int k = 0; k < count; ++k) {
        const double sigma = frequency[k] * step;
        const double cosine_part = amplitude[k] * out.a2[k];
        const double sine_part = amplitude[k] * sigma * out.b2[k];
        out.a[k] = cosine_part;
        out.b[k] = sine_part;
        out.a2[k] = sigma * sigma * cosine_part;
        out.b2[k] = sigma * sigma * sine_part;
    }
}

// One power's part of the nodes at tau + (k + shift) step, k from -each_side to each_side, from its
// sums d over the rows: each node's total so far times its tau, plus the power's value there.
template <int Order>
void add_power(const double* d, double tau, double step, int each_side, double shift,
               double* total) {
    for (int k = -each_side; k <= each_side; ++k) {
        const double x = k + shift;
        double value;
        if constexpr (Order == 3) {
            value = d[0] - x * (d[1] + x * (d[2] / 2.0 - x * d[3] / 6.0));
        } else {
            value =
                d[0] - x * (d[1] + x * (d[2] / 2.0 -
                                        x * (d[3] / 6.0 + x * (d[4] / 24.0 - x * d[5] / 120.0))));
        }
        total[k + each_side] = total[k + each_side] * (tau + x * step) + value;
    }
}

// A series at the 2 each_side + 1 instants tau + x step, x from -each_side to each_side, from its
// expansion at tau: each term A cos(psi) with its step sigma = C step gives A (cos psi,
// -sigma sin psi, -sigma^2 cos psi, sigma^3 sin psi, sigma^4 cos psi, -sigma^5 sin psi) as its
// derivatives over a step, taken to the Order-th. For one step each side (Order 3) the fourth
// order left out is A sigma^4 / 24: for a step of half a day, 3e-5" for the fastest term of size
// (the Moon's monthly pull on the Earth, sigma 0.11) and less for every other. Two steps each
// side (Order 5) leave out A (2 sigma)^6 / 720, under 1e-6" there. One sine and cosine a term
// however many instants; each power's parts summed in the order of the table.
template <int Order, std::size_t Count>
void sum_spread(const spread_table<Count>& table, double tau, double step, int each_side,
                double* out) {
    static_assert(Order == 3 || Order == 5);
    static_assert(Count <= kMostRows && Count % 4 == 0);
    constexpr int kMostNodes = 2 * kMostEachSide + 1;
    spread_parts parts;
    parts_of(table.phase, table.frequency, table.amplitude, static_cast<int>(Count), tau, step,
             parts);
    double total[kMostNodes] = {};
    for (int power = table.top; power >= 0; --power) {
        const int first = power == 0 ? 0 : table.end[power - 1];
        const int end = table.end[power];
        double d[Order + 1] = {};
        for (int k = first; k < end; ++k) {
            d[0] += parts.a[k];
            d[1] += parts.b[k];
            d[2] += parts.a2[k];
            d[3] += parts.b2[k];
            if constexpr (Order == 5) {
                const double sigma = table.frequency[k] * step;
                const double sigma2 = sigma * sigma;
                d[4] += sigma2 * sigma2 * parts.a[k];
                d[5] += sigma2 * sigma2 * parts.b[k];
            }
        }
        add_power<Order>(d, tau, step, each_side, 0.0, total);
    }
    for (int k = 0; k < 2 * each_side + 1; ++k) out[k] = total[k];
}

// The spread of the rows at each_side steps each side: to the third order for one step, the
// fifth for two.
template <std::size_t Count>
void spread_rows(const spread_table<Count>& table, double jd_tt, double step_days, int each_side,
                 double* out) {
    const double tau = vsop87_millennia(jd_tt);
    const double step = step_days / kDaysPerJulianMillennium;
    if (each_side <= 1) {
        sum_spread<3>(table, tau, step, each_side, out);
    } else {
        sum_spread<5>(table, tau, step, each_side, out);
    }
}

// The most rows of one power of tau in a table, which sum_series holds at once.
constexpr int most_rows_of_a_power(const unsigned short (&end)[6]) {
    int most = end[0];
    for (int power = 1; power < 6; ++power) {
        most = end[power] - end[power - 1] > most ? end[power] - end[power - 1] : most;
    }
    return most;
}
static_assert(most_rows_of_a_power(kEarthLongitudeEnd) <= 256 &&
              most_rows_of_a_power(kEarthLatitudeEnd) <= 256 &&
              most_rows_of_a_power(kEarthRadiusEnd) <= 256);
static_assert(kEarthLongitudeEnd[5] == sizeof kEarthLongitude / sizeof kEarthLongitude[0]);
static_assert(kEarthLatitudeEnd[5] == sizeof kEarthLatitude / sizeof kEarthLatitude[0]);
static_assert(kEarthRadiusEnd[5] == sizeof kEarthRadius / sizeof kEarthRadius[0]);

// The FK5 longitude in radians, not reduced.
double fk5_longitude(double tau) {
    return sum_series(kEarthLongitude, kEarthLongitudeEnd, tau) + kFk5Longitude;
}

double to_turn_degrees(double radians) {
    const double degrees = std::fmod(radians * kRadToDeg, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

}  // namespace

heliocentric_position earth_heliocentric(double jd_tt) {
    return earth_series_at(jd_tt).fk5;
}

earth_series earth_series_at(double jd_tt) {
    const double tau = vsop87_millennia(jd_tt);
    const double dynamical_longitude = sum_series(kEarthLongitude, kEarthLongitudeEnd, tau);
    // The longitude from the equinox of J2000 (general precession 1.397 degrees a century).
    const double j2000_longitude = dynamical_longitude - 1.397 * kDegToRad * 10.0 * tau;
    TSUKIHI_TRIG_CALL(j2000_longitude);
    const double latitude = sum_series(kEarthLatitude, kEarthLatitudeEnd, tau) +
                            kFk5Latitude * std::cos(j2000_longitude);
    return {{to_turn_degrees(dynamical_longitude + kFk5Longitude), latitude * kRadToDeg,
             sum_series(kEarthRadius, kEarthRadiusEnd, tau)},
            dynamical_longitude};
}

double earth_heliocentric_longitude(double jd_tt) {
    return to_turn_degrees(fk5_longitude(vsop87_millennia(jd_tt)));
}

double earth_dynamical_longitude(double jd_tt) {
    return sum_series(kEarthLongitude, kEarthLongitudeEnd, vsop87_millennia(jd_tt));
}

void earth_dynamical_longitude_spread(double jd_tt, double step_days, double* out,
                                      earth_terms terms, int each_side) {
    if (terms == earth_terms::all) {
        spread_rows(kLongitudeAll, jd_tt, step_days, each_side, out);
    } else {
        spread_rows(kLongitudeLargest, jd_tt, step_days, each_side, out);
    }
}

void earth_radius_spread(double jd_tt, double step_days, double* out, int each_side) {
    spread_rows(kRadiusAll, jd_tt, step_days, each_side, out);
}

double earth_radius(double jd_tt) {
    return sum_series(kEarthRadius, kEarthRadiusEnd, vsop87_millennia(jd_tt));
}

namespace {

// The rows of the run's two tables (the longitude's largest, then the radius's), each power's
// padded with empty rows to a whole number of fours, so that every power's sums run four rows to
// an instruction.
constexpr int padded_powers(const unsigned short (&end)[6]) {
    int count = 0;
    for (int power = 0; power < 6; ++power) {
        count += static_cast<int>(padded_to_fours(end[power] - (power == 0 ? 0 : end[power - 1])));
    }
    return count;
}
static_assert(earth_spread_run::kLongitudeTerms == padded_powers(kLongitudeLargest.end));
static_assert(earth_spread_run::kTerms ==
              earth_spread_run::kLongitudeTerms + padded_powers(kRadiusAll.end));

// Four doubles operated on lane by lane: one vector register (or two) where the compiler offers
// vectors of its own, otherwise an array; the same operations, and the same results, in either.
#if defined(__GNUC__)
typedef double four __attribute__((vector_size(4 * sizeof(double))));
#else
struct four {
    double v[4];
};
inline four operator+(four a, const four& b) {
    for (int l = 0; l < 4; ++l) a.v[l] += b.v[l];
    return a;
}
inline four operator*(four a, const four& b) {
    for (int l = 0; l < 4; ++l) a.v[l] *= b.v[l];
    return a;
}
#endif
// (No function takes or returns them by value: vector registers are passed differently with and
// without AVX.)
inline void load_four(four& v, const double* p) {
    std::memcpy(&v, p, sizeof v);
}

// The six sums of one power's rows, d_j = sum of weight_j cos (j even) or weight_j sin (j odd),
// four rows to an instruction in four running sums, joined at the end.
TSUKIHI_VECTOR_CLONES
void power_sums(const double* sine, const double* cosine,
                const double (*weight)[earth_spread_run::kTerms], int first, int end, double d[6]) {
    four sum[6] = {};
    for (int k = first; k < end; k += 4) {
        four c, s, w;
        load_four(c, cosine + k);
        load_four(s, sine + k);
        for (int j = 0; j < 6; j += 2) {
            load_four(w, weight[j] + k);
            sum[j] = sum[j] + w * c;
            load_four(w, weight[j + 1] + k);
            sum[j + 1] = sum[j + 1] + w * s;
        }
    }
    for (int j = 0; j < 6; ++j) {
        double lane[4];
        std::memcpy(lane, &sum[j], sizeof lane);
        d[j] = (lane[0] + lane[1]) + (lane[2] + lane[3]);
    }
}

// Each term's sine and cosine turned on by its rotation: one complex product a term.
TSUKIHI_VECTOR_CLONES
void turn_terms(double* sine, double* cosine, const double* turn_sine, const double* turn_cosine,
                int count) {
    for (int k = 0; k < count; ++k) {
        const double s = sine[k];
        const double c = cosine[k];
        cosine[k] = c * turn_cosine[k] - s * turn_sine[k];
        sine[k] = s * turn_cosine[k] + c * turn_sine[k];
    }
}

}  // namespace

earth_spread_run::earth_spread_run(double jd_tt_first, double step_days, double advance_days)
    : first_(jd_tt_first), step_days_(step_days), advance_days_(advance_days) {
    // Each term's argument B + C tau is linear in tau: its turn over an advance, C h, is the same
    // at every advance, and the run carries its sine and cosine with no second difference. Each
    // term's weights in the expansion, A sigma^j with sigma = C step, are the same at every centre.
    const double tau = vsop87_millennia(jd_tt_first);
    const double h = advance_days / kDaysPerJulianMillennium;
    const double step = step_days / kDaysPerJulianMillennium;
    double argument[kTerms] = {}, turn[kTerms] = {};
    int n = 0;
    auto lay_out = [&](const auto& table, unsigned short* end) {
        for (int power = 0; power < 6; ++power) {
            const int first = power == 0 ? 0 : table.end[power - 1];
            for (int k = first; k < table.end[power]; ++k, ++n) {
                argument[n] = table.phase[k] + table.frequency[k] * tau;
                turn[n] = table.frequency[k] * h;
                const double sigma = table.frequency[k] * step;
                weight_[0][n] = table.amplitude[k];
                for (int j = 1; j < 6; ++j) weight_[j][n] = weight_[j - 1][n] * sigma;
            }
            for (; n % 4 != 0; ++n) {
                for (int j = 0; j < 6; ++j) weight_[j][n] = 0.0;
            }
            end[power] = static_cast<unsigned short>(n);
        }
    };
    lay_out(kLongitudeLargest, end_[0]);
    lay_out(kRadiusAll, end_[1]);
    top_[0] = kLongitudeLargest.top;
    top_[1] = kRadiusAll.top;
    sincos_radians(argument, kTerms, sine_, cosine_);
    sincos_radians(turn, kTerms, turn_sine_, turn_cosine_);
}

void earth_spread_run::spread(double longitude[5], double radius[5], double shift_days) const {
    const double tau = vsop87_millennia(centre());
    const double step = step_days_ / kDaysPerJulianMillennium;
    const double shift = shift_days / step_days_;
    double* out[2] = {longitude, radius};
    for (int table = 0; table < 2; ++table) {
        double total[2 * kMostEachSide + 1] = {};
        for (int power = top_[table]; power >= 0; --power) {
            const int first = power > 0 ? end_[table][power - 1] : table == 0 ? 0 : end_[0][5];
            double d[6];
            power_sums(sine_, cosine_, weight_, first, end_[table][power], d);
            add_power<5>(d, tau, step, kMostEachSide, shift, total);
        }
        for (int k = 0; k < 2 * kMostEachSide + 1; ++k) out[table][k] = total[k];
    }
}

void earth_spread_run::advance() {
    turn_terms(sine_, cosine_, turn_sine_, turn_cosine_, kTerms);
    ++advances_;
}

}  // namespace tsukihi
