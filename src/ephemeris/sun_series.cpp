#include <cmath>

#include "ephemeris/periodic_term.h"
#include "ephemeris/series.h"
#include "math/angles.h"

namespace tsukihi {
namespace {

// Longitude terms after the equation of centre (row 1, whose amplitude falls with T).
constexpr periodic_term kLongitude[] = {
    {0.02, 719.981, 355.05},  {0.0048, 19.341, 234.95}, {0.002, 329.64, 247.1},
    {0.0018, 4452.67, 297.8}, {0.0018, 0.2, 251.3},     {0.0015, 450.37, 343.2},
    {0.0013, 225.18, 81.4},   {0.0008, 659.29, 132.5},  {0.0007, 90.38, 153.3},
    {0.0007, 30.35, 206.8},   {0.0006, 337.18, 29.8},   {0.0005, 1.5, 207.4},
    {0.0005, 22.81, 291.2},   {0.0004, 315.56, 234.9},  {0.0004, 299.3, 157.3},
    {0.0004, 720.02, 21.1},   {0.0003, 1079.97, 352.5}, {0.0003, 44.43, 329.7},
};

// Terms of log10 of the distance after row 1 (whose amplitude falls with T). The row of rate 0
// and phase 90 is the constant 0.00003.
constexpr periodic_term kDistance[] = {
    {0.000091, 719.98, 265.1}, {0.00003, 0.0, 90.0},     {0.000013, 4452.67, 27.8},
    {0.000007, 450.4, 254.0},  {0.000007, 329.6, 156.0},
};

static_assert(kDistance[1].rate == 0.0 && kDistance[1].phase == 90.0);

// Only the mean longitude is brought into one turn: the stored sum may lie up to about two
// degrees outside [0, 360), so that it rises smoothly through 360 at the March equinox.
double longitude_part(double t) {
    double longitude = norm360(280.4603 + 360.00769 * t);
    longitude += (1.9146 - 0.00005 * t) * sind(359.991 * t + 357.538);
    return add_terms(longitude, kLongitude, t);
}

// log10 of the distance. Row 3 is 0.00003 x sind(90), and the sine of 90 degrees is exactly 1.
double log_distance_part(double t) {
    double q = (0.007256 - 0.0000002 * t) * sind(359.991 * t + 267.54);
    q = add_terms(q, kDistance, t, 0, 1);
    q += kDistance[1].amplitude;
    return add_terms(q, kDistance, t, 2);
}

}  // namespace

sun_position sun_series(double t) {
    const double longitude = longitude_part(t);
    const double q = log_distance_part(t);
    return {longitude, q, std::pow(10.0, q)};
}

double sun_longitude_series(double t) {
    return longitude_part(t);
}

}  // namespace tsukihi
