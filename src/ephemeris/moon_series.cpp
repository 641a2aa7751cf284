#include "ephemeris/periodic_term.h"
#include "ephemeris/series.h"
#include "math/angles.h"

namespace tsukihi {
namespace {

// A: a small addition to the argument of the largest longitude term.
constexpr periodic_term kATerm[] = {
    {0.004, 1.33, 119.5},
    {0.002, 19.34, 55.0},
    {0.0006, 0.2, 71.0},
    {0.0006, 19.3, 54.0},
};

// Longitude terms; row 1 (index 0) also adds A to its argument.
constexpr periodic_term kLongitude[] = {
    {6.2887, 4771.9886, 134.961}, {1.274, 4133.3536, 100.738}, {0.6583, 8905.3422, 235.7},
    {0.2136, 9543.9773, 269.926}, {0.1856, 359.9905, 177.525}, {0.1143, 9664.0404, 6.546},
    {0.0588, 638.635, 214.22},    {0.0572, 3773.363, 103.21},  {0.0533, 13677.331, 10.66},
    {0.0459, 8545.352, 238.18},   {0.041, 4411.998, 137.43},   {0.0348, 4452.671, 117.84},
    {0.0305, 5131.979, 312.49},   {0.0153, 758.698, 130.84},   {0.0125, 14436.029, 141.51},
    {0.011, 4892.052, 231.59},    {0.0107, 13038.696, 336.44}, {0.01, 14315.966, 44.89},
    {0.0085, 8266.71, 201.5},     {0.0079, 4493.34, 278.2},    {0.0068, 9265.33, 53.2},
    {0.0052, 319.32, 197.2},      {0.005, 4812.66, 295.4},     {0.0048, 19.34, 235.0},
    {0.004, 13317.34, 13.2},      {0.004, 18449.32, 145.6},    {0.004, 1.33, 119.5},
    {0.0039, 17810.68, 111.3},    {0.0037, 5410.62, 349.1},    {0.0027, 9183.99, 272.5},
    {0.0026, 13797.39, 107.2},    {0.0024, 988.63, 211.9},     {0.0024, 9224.66, 252.8},
    {0.0022, 8185.36, 240.6},     {0.0021, 9903.97, 87.5},     {0.0021, 719.98, 175.1},
    {0.0021, 3413.37, 105.6},     {0.002, 19.34, 55.0},        {0.0018, 4013.29, 4.1},
    {0.0016, 18569.38, 242.2},    {0.0012, 12678.71, 339.0},   {0.0011, 19208.02, 276.5},
    {0.0009, 8586.0, 218.0},      {0.0008, 14037.3, 188.0},    {0.0008, 7906.7, 204.0},
    {0.0007, 4052.0, 140.0},      {0.0007, 4853.3, 275.0},     {0.0007, 278.6, 216.0},
    {0.0006, 1118.7, 128.0},      {0.0005, 22582.7, 247.0},    {0.0005, 19088.0, 181.0},
    {0.0005, 17450.7, 114.0},     {0.0005, 5091.3, 332.0},     {0.0004, 398.7, 313.0},
    {0.0004, 120.1, 278.0},       {0.0004, 9584.7, 71.0},      {0.0004, 720.0, 20.0},
    {0.0003, 3814.0, 83.0},       {0.0003, 3494.7, 66.0},      {0.0003, 18089.3, 147.0},
    {0.0003, 5492.0, 311.0},      {0.0003, 40.7, 161.0},       {0.0003, 23221.3, 280.0},
};

// B: a small addition to the argument of the largest latitude term.
constexpr periodic_term kBTerm[] = {
    {0.0267, 19.341, 234.95}, {0.0043, 19.36, 322.1}, {0.004, 1.33, 119.5},
    {0.0026, 19.34, 55.0},    {0.0005, 19.4, 307.0},
};

// Latitude terms; row 1 (index 0) also adds B to its argument.
constexpr periodic_term kLatitude[] = {
    {5.1282, 4832.0202, 93.273}, {0.2806, 9604.0088, 228.235}, {0.2777, 60.0316, 138.311},
    {0.1732, 4073.322, 142.427}, {0.0554, 8965.374, 194.01},   {0.0463, 698.667, 172.55},
    {0.0326, 13737.362, 328.96}, {0.0172, 14375.997, 3.18},    {0.0093, 8845.31, 277.4},
    {0.0088, 4711.96, 176.7},    {0.0082, 3713.33, 144.9},     {0.0043, 5470.66, 307.6},
    {0.0042, 18509.35, 103.9},   {0.0034, 4433.31, 319.9},     {0.0025, 8605.38, 196.5},
    {0.0022, 13377.37, 331.4},   {0.0021, 1058.66, 170.1},     {0.0019, 9244.02, 230.7},
    {0.0018, 8206.68, 243.3},    {0.0018, 5192.01, 270.8},     {0.0017, 14496.06, 99.8},
    {0.0016, 420.02, 135.7},     {0.0015, 9284.69, 211.1},     {0.0015, 9964.0, 45.8},
    {0.0014, 299.96, 219.2},     {0.0013, 4472.03, 95.8},      {0.0013, 379.35, 155.4},
    {0.0012, 4812.68, 38.4},     {0.0012, 4851.36, 148.2},     {0.0011, 19147.99, 138.3},
    {0.001, 12978.66, 18.0},     {0.0008, 17870.7, 70.0},      {0.0008, 9724.1, 326.0},
    {0.0007, 13098.7, 294.0},    {0.0006, 5590.7, 224.0},      {0.0006, 13617.3, 52.0},
    {0.0005, 8485.3, 280.0},     {0.0005, 4193.4, 239.0},      {0.0004, 9483.9, 311.0},
    {0.0004, 23281.3, 239.0},    {0.0004, 10242.6, 81.0},      {0.0004, 9325.4, 13.0},
    {0.0004, 14097.4, 147.0},    {0.0003, 22642.7, 205.0},     {0.0003, 18149.4, 107.0},
    {0.0003, 3353.3, 146.0},     {0.0003, 19268.0, 234.0},
};

// Horizontal parallax; row 1 (rate 0, phase 90) is the constant 0.9507.
constexpr periodic_term kParallax[] = {
    {0.9507, 0.0, 90.0},      {0.0518, 4771.989, 224.98}, {0.0095, 4133.35, 190.7},
    {0.0078, 8905.34, 325.7}, {0.0028, 9543.98, 0.0},     {0.0009, 13677.3, 100.0},
    {0.0005, 8545.4, 329.0},  {0.0004, 3773.4, 194.0},    {0.0003, 4412.0, 227.0},
};

static_assert(sizeof kLongitude / sizeof kLongitude[0] == 63);
static_assert(sizeof kLatitude / sizeof kLatitude[0] == 47);
static_assert(sizeof kParallax / sizeof kParallax[0] == 9);

// Two arguments recur in one evaluation: 1.33 T + 119.5 (row 1 of the A table, row 27 of the
// longitude table, row 3 of the B table) and 19.34 T + 55 (row 2 of A, row 38 of the longitude,
// row 4 of B). The same argument gives the same sine, so each is taken once.
constexpr bool same_argument(const periodic_term& a, const periodic_term& b) {
    return a.rate == b.rate && a.phase == b.phase;
}
static_assert(same_argument(kATerm[0], kLongitude[26]) && same_argument(kATerm[0], kBTerm[2]));
static_assert(same_argument(kATerm[1], kLongitude[37]) && same_argument(kATerm[1], kBTerm[3]));
static_assert(kParallax[0].rate == 0.0 && kParallax[0].phase == 90.0);

struct recurring_sines {
    double slow_1_33;   // sind(1.33 T + 119.5)
    double slow_19_34;  // sind(19.34 T + 55)
};

recurring_sines recurring(double t) {
    return {sind(kATerm[0].rate * t + kATerm[0].phase), sind(kATerm[1].rate * t + kATerm[1].phase)};
}

// A, then the longitude: the mean part brought into one turn, the periodic part (up to about 9.2
// degrees) added to it unreduced. Sets a_term and longitude.
void longitude_part(double t, const recurring_sines& r, moon_position& p) {
    double a = 0.0;
    a += kATerm[0].amplitude * r.slow_1_33;
    a += kATerm[1].amplitude * r.slow_19_34;
    a = add_terms(a, kATerm, t, 2);
    p.a_term = a;

    double longitude = norm360(218.3161 + 4812.67881 * t);
    longitude += kLongitude[0].amplitude * sind(kLongitude[0].rate * t + a + kLongitude[0].phase);
    longitude = add_terms(longitude, kLongitude, t, 1, 26);
    longitude += kLongitude[26].amplitude * r.slow_1_33;
    longitude = add_terms(longitude, kLongitude, t, 27, 37);
    longitude += kLongitude[37].amplitude * r.slow_19_34;
    p.longitude = add_terms(longitude, kLongitude, t, 38);
}

// B, then the latitude. Sets b_term and latitude.
void latitude_part(double t, const recurring_sines& r, moon_position& p) {
    double b = add_terms(0.0, kBTerm, t, 0, 2);
    b += kBTerm[2].amplitude * r.slow_1_33;
    b += kBTerm[3].amplitude * r.slow_19_34;
    b = add_terms(b, kBTerm, t, 4);
    p.b_term = b;

    double latitude = kLatitude[0].amplitude * sind(kLatitude[0].rate * t + b + kLatitude[0].phase);
    p.latitude = add_terms(latitude, kLatitude, t, 1);
}

// The parallax. Row 1 is 0.9507 x sind(90), and the sine of 90 degrees is exactly 1.
double parallax_part(double t) {
    double parallax = 0.0;
    parallax += kParallax[0].amplitude;
    return add_terms(parallax, kParallax, t, 1);
}

}  // namespace

moon_position moon_series(double t) {
    const recurring_sines r = recurring(t);
    moon_position p{};
    longitude_part(t, r, p);
    latitude_part(t, r, p);
    p.parallax = parallax_part(t);
    return p;
}

moon_position moon_ecliptic_series(double t) {
    const recurring_sines r = recurring(t);
    moon_position p{};
    longitude_part(t, r, p);
    latitude_part(t, r, p);
    return p;
}

double moon_longitude_series(double t) {
    moon_position p{};
    longitude_part(t, recurring(t), p);
    return p.longitude;
}

double moon_parallax_series(double t) {
    return parallax_part(t);
}

}  // namespace tsukihi
