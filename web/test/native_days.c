/* The native library's day for each line of standard input (a run of that one date), as one
 * JSON object a line, with every double to 17 significant digits; the reference that the
 * WebAssembly build is checked against.
 *
 *   input:  latitude longitude height year month day utc_offset_hours
 *   output: {"code":0,"weekday":3,"events":[[status,hours,angle],...],"term":-1,...,
 *            "twilights":[[status,hours,angle],...],"day_length":...,"day_length_change":...}
 */
#include <stdio.h>
#include <string.h>

#include "tsukihi.h"

int main(void) {
    char line[512];
    while (fgets(line, sizeof line, stdin) != NULL) {
        double latitude = 0, longitude = 0, height = 0, offset = 0;
        int year = 0, month = 0, day = 0;
        if (sscanf(line, "%lf %lf %lf %d %d %d %lf", &latitude, &longitude, &height, &year, &month,
                   &day, &offset) != 7) {
            fprintf(stderr, "native_days: cannot read: %s", line);
            return 2;
        }
        tsukihi_day result;
        memset(&result, 0, sizeof result);
        result.size = (uint32_t)sizeof result;
        /* A run of one date: the day that the package's computeDay and computeDays give. */
        const int32_t code =
            tsukihi_compute_days(latitude, longitude, height, year, month, day, 1, offset, &result);
        if (code != TSUKIHI_OK) {
            printf("{\"code\":%d}\n", (int)code);
            continue;
        }
        printf("{\"code\":0,\"weekday\":%d,\"events\":[", (int)result.weekday);
        for (int i = 0; i < TSUKIHI_EVENT_COUNT; ++i) {
            const tsukihi_event* e = &result.events[i];
            printf("%s[%d,%.17g,%.17g]", i ? "," : "", (int)e->status, e->hours, e->angle);
        }
        printf(
            "],\"term\":%d,\"phase\":%d,\"term_hours\":%.17g,\"phase_hours\":%.17g,"
            "\"moon_age\":%.17g,\"illuminated\":%.17g,\"twilights\":[",
            (int)result.term, (int)result.phase, result.term_hours, result.phase_hours,
            result.moon_age, result.illuminated);
        for (int i = 0; i < TSUKIHI_TWILIGHT_COUNT; ++i) {
            const tsukihi_event* e = &result.twilights[i];
            printf("%s[%d,%.17g,%.17g]", i ? "," : "", (int)e->status, e->hours, e->angle);
        }
        printf("],\"day_length\":%.17g,\"day_length_change\":%.17g}\n", result.day_length,
               result.day_length_change);
    }
    return 0;
}
