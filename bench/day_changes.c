// How far the reentrant day of one build of the library moves from another's: every step-th date
// of 1901-2099 at 100 places (six fixed ones, from Tokyo to McMurdo, and 94 drawn evenly over the
// sphere with a fixed seed), each on the UTC offset of its longitude, the whole struct filled in.
// Prints the largest change of each event's hour (seconds) with where it happened, of the events'
// azimuths and altitudes (degrees), and how many statuses, terms or phases differ. Built and run by
// hand, for a change that moves results:
//
//   cc -O2 -Iinclude bench/day_changes.c -ldl -lm -o /tmp/day_changes
//   /tmp/day_changes OLD/libtsukihi.so NEW/libtsukihi.so 29
//
// With a fourth argument `run`, NEW's days come from runs of dates instead
// (tsukihi_compute_days): a run of four from two dates before each date drawn, whose last two
// (the first and the second of a pair, after a pair) are compared with OLD's single days.
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tsukihi.h"
typedef int32_t (*day_fn)(double, double, double, int32_t, int32_t, int32_t, double, tsukihi_day*);
typedef int32_t (*days_fn)(double, double, double, int32_t, int32_t, int32_t, int32_t, double,
                           tsukihi_day*);
static const char* names[] = {"sunrise", "sunset",   "sun transit", "dawn",
                              "dusk",    "moonrise", "moonset",     "moon transit"};
// The change of one event's hour in seconds, its angle's change folded into *angle; -1 where
// the statuses differ (counted in *status_diff), 0 where neither is an instant.
static double event_change(const tsukihi_event* x, const tsukihi_event* z, long* status_diff,
                           double* angle, int transit) {
    if (x->status != z->status) {
        ++*status_diff;
        return -1.0;
    }
    if (x->status) return 0.0;
    // A transit's altitude with the almanac's refraction swings without bound for an altitude
    // between -4.4 and about -3 degrees (its formula's tangent passes 0 and 90 degrees there):
    // the transits' altitudes are compared where both lie above the horizon.
    if (transit && (x->angle < 0.0 || z->angle < 0.0)) return fabs(x->hours - z->hours) * 3600;
    double da = fabs(x->angle - z->angle);
    if (da > 180.0) da = 360.0 - da;
    if (da > *angle) *angle = da;
    return fabs(x->hours - z->hours) * 3600;
}

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && strcmp(argv[4], "run") == 0)) {
        fprintf(stderr, "usage: %s OLD.so NEW.so STEP [run]\n", argv[0]);
        return 2;
    }
    void *a = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL), *b = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (!a || !b) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    day_fn fa = (day_fn)dlsym(a, "tsukihi_compute_day"),
           fb = (day_fn)dlsym(b, "tsukihi_compute_day");
    days_fn runs = argc == 5 ? (days_fn)dlsym(b, "tsukihi_compute_days") : NULL;
    double worst[8] = {0}, worst_below_60[8] = {0}, worst_tw[6] = {0}, age = 0, lit = 0, term = 0,
           angle = 0, phase = 0, len = 0, change = 0, change_below_60 = 0;
    long status_diff = 0, n = 0;
    char where[8][96] = {{0}};
    srand(7);
    int step = atoi(argv[3]);
    for (int p = 0; p < 100; p++) {
        double lat = asin(2.0 * rand() / RAND_MAX - 1) * 57.29577951308232,
               lon = 360.0 * rand() / RAND_MAX - 180, off = round(lon / 15);
        if (p < 6) {
            double fixed[6][2] = {{35.6581, 139.7414}, {51.5074, -0.1278}, {69.65, 18.96},
                                  {-33.9, 18.4},       {78.22, 15.65},     {-77.85, 166.67}};
            lat = fixed[p][0];
            lon = fixed[p][1];
            off = round(lon / 15);
        }
        for (long k = p % step; k < 72684; k += step) {
            int y = 1901, m = 1;
            long d = k;
            for (;;) {
                int yl = (y % 4 == 0 && (y % 100 || y % 400 == 0)) ? 366 : 365;
                if (d < yl) break;
                d -= yl;
                y++;
            }
            static const int ml[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            for (;;) {
                int L = ml[m - 1] + (m == 2 && (y % 4 == 0 && (y % 100 || y % 400 == 0)));
                if (d < L) break;
                d -= L;
                m++;
            }
            // The dates to compare: the one drawn, or in runs the last two of four.
            int y0 = y, m0 = m, d0 = (int)d + 1, dates = 1;
            tsukihi_day run[4];
            if (runs) {
                if (k < 2 || k > 72684 - 2) continue;
                for (int i = 0; i < 4; i++) run[i].size = sizeof run[i];
                // Two dates back: days before the 1st count back through the months.
                d0 -= 2;
                while (d0 < 1) {
                    if (--m0 < 1) {
                        m0 = 12;
                        --y0;
                    }
                    d0 += ml[m0 - 1] + (m0 == 2 && (y0 % 4 == 0 && (y0 % 100 || y0 % 400 == 0)));
                }
                if (runs(lat, lon, 0, y0, m0, d0, 4, off, run) != 0) continue;
                dates = 2;
            }
            for (int which = 0; which < dates; which++) {
                tsukihi_day x, z;
                x.size = z.size = sizeof x;
                if (runs) {
                    // The date of run[2 + which]: two or three after (y0, m0, d0).
                    int yy = y0, mm = m0, dd = d0 + 2 + which;
                    for (;;) {
                        int L =
                            ml[mm - 1] + (mm == 2 && (yy % 4 == 0 && (yy % 100 || yy % 400 == 0)));
                        if (dd <= L) break;
                        dd -= L;
                        if (++mm > 12) {
                            mm = 1;
                            ++yy;
                        }
                    }
                    fa(lat, lon, 0, yy, mm, dd, off, &x);
                    z = run[2 + which];
                } else {
                    fa(lat, lon, 0, y, m, (int)d + 1, off, &x);
                    fb(lat, lon, 0, y, m, (int)d + 1, off, &z);
                }
                n++;
                for (int e = 0; e < 8; e++) {
                    double dd = event_change(&x.events[e], &z.events[e], &status_diff, &angle,
                                             e == 2 || e == 7);
                    if (fabs(lat) < 60.0 && dd > worst_below_60[e]) worst_below_60[e] = dd;
                    if (dd > worst[e]) {
                        worst[e] = dd;
                        snprintf(where[e], 96, "%.2f %.2f %d-%02d-%02d", lat, lon, y, m,
                                 (int)d + 1);
                    }
                }
                for (int e = 0; e < 6; e++) {
                    double dd =
                        event_change(&x.twilights[e], &z.twilights[e], &status_diff, &angle, 0);
                    if (dd > worst_tw[e]) worst_tw[e] = dd;
                }
                age = fmax(age, fabs(x.moon_age - z.moon_age));
                lit = fmax(lit, fabs(x.illuminated - z.illuminated));
                len = fmax(len, fabs(x.day_length - z.day_length) * 3600);
                const double dc = fabs(x.day_length_change - z.day_length_change) * 3600;
                change = fmax(change, dc);
                if (fabs(lat) < 60.0) change_below_60 = fmax(change_below_60, dc);
                if (x.term != z.term || x.phase != z.phase)
                    status_diff++;
                else {
                    if (x.term >= 0) term = fmax(term, fabs(x.term_hours - z.term_hours) * 3600);
                    if (x.phase >= 0)
                        phase = fmax(phase, fabs(x.phase_hours - z.phase_hours) * 3600);
                }
            }
        }
    }
    printf("days %ld, statuses or terms/phases that differ: %ld\n", n, status_diff);
    for (int e = 0; e < 8; e++) {
        printf("%-13s %9.2e s, under 60 degrees of latitude %9.2e s  (largest: %s)\n", names[e],
               worst[e], worst_below_60[e], where[e]);
    }
    printf(
        "twilights     %9.2e %9.2e %9.2e %9.2e %9.2e %9.2e s\n"
        "day length %.2e s, its change %.2e s (under 60 degrees of latitude %.2e s),\n"
        "moon age %.2e d, illuminated %.2e, term %.2e s, phase %.2e s\n"
        "events' and twilights' angles %.2e degrees (transits above the horizon)\n",
        worst_tw[0], worst_tw[1], worst_tw[2], worst_tw[3], worst_tw[4], worst_tw[5], len, change,
        change_below_60, age, lit, term, phase, angle);
}
