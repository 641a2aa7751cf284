/*
 * The few names of <windows.h> that the Windows example of the documentation uses, over the
 * POSIX loader, so that the example runs on Linux against libtsukihi.so: LoadLibraryA opens the
 * library named by TSUKIHI_LIBRARY whatever name it is given ("tsukihi.dll"), GetProcAddress
 * finds a function by its name as the DLL exports it.
 */
#ifndef TSUKIHI_DOCS_WINDOWS_SHIM_H
#define TSUKIHI_DOCS_WINDOWS_SHIM_H

#include <dlfcn.h>
#include <stdlib.h>

typedef void* HMODULE;
typedef void (*FARPROC)(void);

static HMODULE LoadLibraryA(const char* name) {
    const char* path = getenv("TSUKIHI_LIBRARY");
    (void)name;
    return path != NULL ? dlopen(path, RTLD_NOW) : NULL;
}

static FARPROC GetProcAddress(HMODULE module, const char* name) {
    FARPROC function;
    void* symbol = dlsym(module, name);
    /* POSIX guarantees that a function's address survives the round trip through void*. */
    *(void**)&function = symbol;
    return function;
}

static int FreeLibrary(HMODULE module) { return dlclose(module) == 0; }

#endif
