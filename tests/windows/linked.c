/*
 * A Windows host that links the import library (libtsukihi.dll.a) and calls the four entry points
 * through the header's declarations. That it links at all shows that the import library's
 * symbols match the header's calling convention (decorated stdcall names on 32-bit); the table
 * check then reads which names the program imports from tsukihi.dll: the four plain ones.
 */
#include <stdio.h>

#include "tsukihi.h"

int main(void) {
    int32_t weekday = -1;
    double term_hour = 0.0, time = 0.0, angle = 0.0, age = 0.0;
    const char* term = set_data(35.6581, 139.7414, 0.0, 2026, 3, 20, &weekday, &term_hour);
    sun_rs(1, &time, &angle);
    moon_rs(1, &time, &angle);
    moon_age(12, &age);
    printf("%d %d %.4f %.4f %.1f\n", (int)weekday, term[0] != '\0', term_hour, time, age);
    return 0;
}
