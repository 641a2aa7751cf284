/*
 * A host of the library as a Windows program loads it: the DLL by its path with LoadLibrary, the
 * four entry points by their plain names with GetProcAddress, called with the header's calling
 * convention. The same source builds on Linux, with dlopen and dlsym on libtsukihi.so, so that
 * one program gives both sides of the comparison of the Windows DLL with the Linux library.
 *
 *   tsukihi_host LIBRARY [CASES]
 *
 * Each line of CASES (standard input when absent) is one day at one place:
 *   latitude longitude height year month day
 * Blank lines and lines starting with '#' are skipped. For each day one line is printed:
 *   latitude longitude height year month day weekday term term_hour
 *   sun1_time sun1_angle ... sun5_time sun5_angle moon1_time moon1_angle ... moon3_angle
 *   age(-1) age(0) age(12) age(23) age(24)
 * with the term name as the hex of its Shift-JIS bytes ('-' when there is none) and every double
 * (the place as read, too) as the 16 hex digits of its 64-bit pattern: no decimal conversion of
 * the C runtime stands between the library's results and the comparison.
 */
#if defined(_WIN32)
#define __USE_MINGW_ANSI_STDIO 1 /* C99 scanf that reads decimals exactly as glibc does */
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tsukihi.h"

typedef const char*(TSUKIHI_CALL* set_data_fn)(double, double, double, int32_t, int32_t, int32_t,
                                               int32_t*, double*);
typedef void(TSUKIHI_CALL* event_fn)(int32_t, double*, double*);
typedef void(TSUKIHI_CALL* moon_age_fn)(int32_t, double*);

static set_data_fn set_data_ptr;
static event_fn sun_rs_ptr;
static event_fn moon_rs_ptr;
static moon_age_fn moon_age_ptr;

#if defined(_WIN32)
typedef HMODULE library_handle;

static library_handle open_library(const char* path) {
    HMODULE library = LoadLibraryA(path);
    if (library == NULL) {
        fprintf(stderr, "LoadLibrary(%s) failed: error %lu\n", path, (unsigned long)GetLastError());
    }
    return library;
}

/* GetProcAddress by the plain name; its generic function pointer is copied out as it is. */
static int find_symbol(library_handle library, const char* name, void* function, size_t size) {
    FARPROC symbol = GetProcAddress(library, name);
    if (symbol == NULL || size != sizeof symbol) return 0;
    memcpy(function, &symbol, size);
    return 1;
}
#else
typedef void* library_handle;

static library_handle open_library(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) fprintf(stderr, "dlopen(%s) failed: %s\n", path, dlerror());
    return library;
}

/* dlsym by the plain name; the object pointer it returns is copied into the function pointer. */
static int find_symbol(library_handle library, const char* name, void* function, size_t size) {
    void* symbol = dlsym(library, name);
    if (symbol == NULL || size != sizeof symbol) return 0;
    memcpy(function, &symbol, size);
    return 1;
}
#endif

static int load(const char* path) {
    library_handle library = open_library(path);
    const char* missing = NULL;
    if (library == NULL) return 0;
    if (!find_symbol(library, "set_data", &set_data_ptr, sizeof set_data_ptr)) {
        missing = "set_data";
    } else if (!find_symbol(library, "sun_rs", &sun_rs_ptr, sizeof sun_rs_ptr)) {
        missing = "sun_rs";
    } else if (!find_symbol(library, "moon_rs", &moon_rs_ptr, sizeof moon_rs_ptr)) {
        missing = "moon_rs";
    } else if (!find_symbol(library, "moon_age", &moon_age_ptr, sizeof moon_age_ptr)) {
        missing = "moon_age";
    }
    if (missing != NULL) {
        fprintf(stderr, "%s: no entry point named %s\n", path, missing);
        return 0;
    }
    return 1;
}

/* The 64-bit pattern of a double, as 16 hex digits and a leading space. */
static void put_bits(double value) {
    static const char digits[] = "0123456789abcdef";
    uint64_t bits;
    char text[18];
    int i;
    memcpy(&bits, &value, sizeof bits);
    text[0] = ' ';
    for (i = 16; i >= 1; --i) {
        text[i] = digits[bits & 15];
        bits >>= 4;
    }
    text[17] = '\0';
    fputs(text, stdout);
}

static void put_bytes(const char* text) {
    static const char digits[] = "0123456789ABCDEF";
    const unsigned char* p = (const unsigned char*)text;
    putchar(' ');
    if (*p == '\0') putchar('-');
    for (; *p != '\0'; ++p) {
        putchar(digits[*p >> 4]);
        putchar(digits[*p & 15]);
    }
}

static void print_day(double latitude, double longitude, double height, int year, int month,
                      int day) {
    static const int32_t hours[] = {-1, 0, 12, 23, 24};
    int32_t weekday = -1;
    double term_hour = -1.0;
    const char* term;
    int i;

    term = set_data_ptr(latitude, longitude, height, year, month, day, &weekday, &term_hour);
    put_bits(latitude);
    put_bits(longitude);
    put_bits(height);
    printf(" %d %d %d %d", year, month, day, (int)weekday);
    put_bytes(term);
    put_bits(term_hour);
    for (i = 1; i <= 5; ++i) {
        double time = 0.0, angle = 0.0;
        sun_rs_ptr(i, &time, &angle);
        put_bits(time);
        put_bits(angle);
    }
    for (i = 1; i <= 3; ++i) {
        double time = 0.0, angle = 0.0;
        moon_rs_ptr(i, &time, &angle);
        put_bits(time);
        put_bits(angle);
    }
    for (i = 0; i < 5; ++i) {
        double age = -1.0;
        moon_age_ptr(hours[i], &age);
        put_bits(age);
    }
    putchar('\n');
}

int main(int argc, char** argv) {
    FILE* cases = stdin;
    char line[512];
    int number = 0;

    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: %s LIBRARY [CASES]\n", argv[0]);
        return 2;
    }
#if defined(_WIN32)
    /* '\n' as on Linux, so that the two outputs compare byte for byte. */
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (!load(argv[1])) return 2;
    if (argc == 3 && (cases = fopen(argv[2], "r")) == NULL) {
        fprintf(stderr, "cannot open %s\n", argv[2]);
        return 2;
    }
    while (fgets(line, sizeof line, cases) != NULL) {
        double latitude, longitude, height;
        int year, month, day;
        char rest;
        ++number;
        if (line[strspn(line, " \t\r\n")] == '\0' || line[0] == '#') continue;
        if (sscanf(line, "%lf %lf %lf %d %d %d %c", &latitude, &longitude, &height, &year, &month,
                   &day, &rest) != 6) {
            fprintf(stderr, "line %d: expected latitude longitude height year month day\n", number);
            return 2;
        }
        print_day(latitude, longitude, height, year, month, day);
    }
    if (cases != stdin) fclose(cases);
    return fflush(stdout) == 0 ? 0 : 1;
}
