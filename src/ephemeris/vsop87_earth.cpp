#include "ephemeris/vsop87_earth.h"

#include <cmath>
#include <cstddef>

#include "math/angles.h"
#include "math/polynomial_trig.h"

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

// 1e-7 rad: the size from which the longitude's largest terms count (vsop87_earth.h).
constexpr auto kLongitudeLargest = rows_reaching(kEarthLongitude, kEarthLongitudeEnd, 1e-7);
constexpr auto kLongitudeAll = rows_reaching(kEarthLongitude, kEarthLongitudeEnd, 0.0);
constexpr auto kRadiusAll = rows_reaching(kEarthRadius, kEarthRadiusEnd, 0.0);

// A series at the 2 each_side + 1 instants tau + x step, x from -each_side to each_side, from its
// expansion at tau: each term A cos(psi) with its step sigma = C step gives A (cos psi,
// -sigma sin psi, -sigma^2 cos psi, sigma^3 sin psi, sigma^4 cos psi, -sigma^5 sin psi) as its
// derivatives over a step, taken to the Order-th. For one step each side (Order 3) the fourth
// order left out is A sigma^4 / 24: for a step of half a day, 3e-5" for the fastest term of size
// (the Moon's monthly pull on the Earth, sigma 0.11) and less for every other. Two steps each
// side (Order 5) leave out A (2 sigma)^6 / 720, under 1e-6" there. The sines and cosines of a
// power's terms come from the library's own polynomials (math/polynomial_trig.h), all in one
// loop: one sine and cosine a term however many instants.
template <int Order, std::size_t N>
void sum_spread(const vsop87_term* terms, const row_selection<N>& rows, double tau, double step,
                int each_side, double* out) {
    static_assert(Order == 3 || Order == 5);
    constexpr int kMostNodes = 2 * kMostEachSide + 1;
    double total[kMostNodes] = {};
    for (int power = 5; power >= 0; --power) {
        const std::size_t first = power == 0 ? 0 : rows.end[power - 1];
        const int count = static_cast<int>(rows.end[power] - first);
        double argument[N], sine[N], cosine[N];
        for (int k = 0; k < count; ++k) {
            const vsop87_term& term = terms[rows.row[first + k]];
            argument[k] = term.phase + term.frequency * tau;
        }
        sincos_radians(argument, count, sine, cosine);
        double d[Order + 1] = {};
        for (int k = 0; k < count; ++k) {
            const vsop87_term& term = terms[rows.row[first + k]];
            const double sigma = term.frequency * step;
            const double a = term.amplitude * cosine[k];
            const double b = term.amplitude * sigma * sine[k];
            d[0] += a;
            d[1] += b;
            d[2] += sigma * sigma * a;
            d[3] += sigma * sigma * b;
            if constexpr (Order == 5) {
                const double sigma2 = sigma * sigma;
                d[4] += sigma2 * sigma2 * a;
                d[5] += sigma2 * sigma2 * b;
            }
        }
        for (int k = -each_side; k <= each_side; ++k) {
            const double x = k;
            double value;
            if constexpr (Order == 3) {
                value = d[0] - x * (d[1] + x * (d[2] / 2.0 - x * d[3] / 6.0));
            } else {
                value = d[0] -
                        x * (d[1] + x * (d[2] / 2.0 -
                                         x * (d[3] / 6.0 + x * (d[4] / 24.0 - x * d[5] / 120.0))));
            }
            total[k + each_side] = total[k + each_side] * (tau + x * step) + value;
        }
    }
    for (int k = 0; k < 2 * each_side + 1; ++k) out[k] = total[k];
}

// The spread of the rows at each_side steps each side: to the third order for one step, the
// fifth for two.
template <std::size_t N>
void spread_rows(const vsop87_term* terms, const row_selection<N>& rows, double jd_tt,
                 double step_days, int each_side, double* out) {
    const double tau = vsop87_millennia(jd_tt);
    const double step = step_days / kDaysPerJulianMillennium;
    if (each_side <= 1) {
        sum_spread<3>(terms, rows, tau, step, each_side, out);
    } else {
        sum_spread<5>(terms, rows, tau, step, each_side, out);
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
        spread_rows(kEarthLongitude, kLongitudeAll, jd_tt, step_days, each_side, out);
    } else {
        spread_rows(kEarthLongitude, kLongitudeLargest, jd_tt, step_days, each_side, out);
    }
}

void earth_radius_spread(double jd_tt, double step_days, double* out, int each_side) {
    spread_rows(kEarthRadius, kRadiusAll, jd_tt, step_days, each_side, out);
}

double earth_radius(double jd_tt) {
    return sum_series(kEarthRadius, kEarthRadiusEnd, vsop87_millennia(jd_tt));
}

}  // namespace tsukihi
