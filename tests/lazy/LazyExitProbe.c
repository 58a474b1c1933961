/* QV_LAZY_PROBE_MODE=call|at-exit lazy_exit_probe
 * (the mode is read before main, where the exit handler must be registered)
 *
 * call: the first call through a lazy import opens the library and returns
 * its answer. at-exit: a first call made once the program has begun to exit
 * opens nothing (its thread waits for the end) and the program ends with
 * main's status. Exit status 0 means the behaviour held. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

const char* probeZlibVersion(void);

static const char kZlib[] = "libz.so.1";

static int zlibIsOpen(void) {
    void* handle = dlopen(kZlib, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != NULL;
}

static void* callZlib(void* unused) {
    (void)unused;
    probeZlibVersion();
    return NULL;
}

/* Registered before the lazy imports' own exit handler, so it runs after it:
 * exit has begun for them. */
static void callDuringExit(void) {
    pthread_t thread;
    if (pthread_create(&thread, NULL, callZlib, NULL) != 0) _exit(4);
    struct timespec pause = {0, 300 * 1000 * 1000};
    nanosleep(&pause, NULL);
    if (zlibIsOpen()) {
        fputs("a call after exit began opened zlib\n", stderr);
        _exit(3);
    }
}

static int atExitMode;

__attribute__((constructor(101))) static void registerEarly(void) {
    const char* mode = getenv("QV_LAZY_PROBE_MODE");
    atExitMode = mode && strcmp(mode, "at-exit") == 0;
    if (atExitMode) atexit(callDuringExit);
}

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (zlibIsOpen()) {
        fputs("zlib was opened at exec\n", stderr);
        return 2;
    }
    if (atExitMode) return 0;
    const char* version = probeZlibVersion();
    if (!version || version[0] != '1' || !zlibIsOpen()) {
        fputs("the first call did not open zlib\n", stderr);
        return 1;
    }
    return 0;
}
