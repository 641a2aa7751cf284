// The Windows DLL's load and unload notification. The library has no state to prepare or to
// release (its one calculation record is static and needs no constructor), so every notification
// does nothing and reports success; a FALSE on DLL_PROCESS_ATTACH would make LoadLibrary fail.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
