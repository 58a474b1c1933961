/* The shared half of the lazy imports written by lazy-imports.pl: the first
 * call of a trampoline lands in qv_lazy_common, which keeps the caller's
 * argument registers, opens the function's library, looks the function up,
 * stores it in the trampoline's slot and jumps to it with the registers as
 * they came. A library that cannot be opened ends the program, as the loader
 * would have at exec.
 *
 * Once the program has begun to exit, a first call that would open a library
 * parks its thread until the process ends: the loader's clean-up may already
 * have marked the libraries' constructors as not run, and opening one then
 * ran a dependency's constructors twice (libgomp aborted). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#define QV_LAZY_HIDDEN __attribute__((visibility("hidden")))

extern const char* const qv_lazy_sonames[] QV_LAZY_HIDDEN;
extern const size_t qv_lazy_soname_count QV_LAZY_HIDDEN;
extern const char* const qv_lazy_names[] QV_LAZY_HIDDEN;
extern const unsigned short qv_lazy_library_of[] QV_LAZY_HIDDEN;
extern const size_t qv_lazy_count QV_LAZY_HIDDEN;
extern void* qv_lazy_slots[] QV_LAZY_HIDDEN;

void* qv_lazy_resolve(size_t index) QV_LAZY_HIDDEN;

enum { kQvLazyMaxLibraries = 64 };

/* Recursive: a library's constructors may call another lazy function. */
static pthread_mutex_t qvLazyLock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
static void* qvLazyHandles[kQvLazyMaxLibraries];
static int qvLazyExiting;

/* Runs before the loader's own clean-up, which was registered before any
 * constructor of the executable. Taking the lock waits out an opening in
 * progress, so none straddles the clean-up. */
static void qvLazyNoteExit(void) {
    pthread_mutex_lock(&qvLazyLock);
    qvLazyExiting = 1;
    pthread_mutex_unlock(&qvLazyLock);
}

__attribute__((constructor)) static void qvLazyWatchExit(void) { atexit(qvLazyNoteExit); }

void* qv_lazy_resolve(size_t index) {
    if (index >= qv_lazy_count || qv_lazy_library_of[index] >= qv_lazy_soname_count ||
        qv_lazy_library_of[index] >= kQvLazyMaxLibraries) {
        fputs("lazy import: bad trampoline index\n", stderr);
        abort();
    }
    pthread_mutex_lock(&qvLazyLock);
    const unsigned library = qv_lazy_library_of[index];
    if (!qvLazyHandles[library]) {
        if (qvLazyExiting) {
            pthread_mutex_unlock(&qvLazyLock);
            for (;;) pause();
        }
        void* handle = dlopen(qv_lazy_sonames[library], RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            const char* why = dlerror();
            fprintf(stderr, "cannot load %s: %s\n", qv_lazy_sonames[library], why ? why : "unknown error");
            abort();
        }
        qvLazyHandles[library] = handle;
    }
    void* function = dlsym(qvLazyHandles[library], qv_lazy_names[index]);
    if (!function) {
        fprintf(stderr, "%s has no function %s\n", qv_lazy_sonames[library], qv_lazy_names[index]);
        abort();
    }
    __atomic_store_n(&qv_lazy_slots[index], function, __ATOMIC_RELEASE);
    pthread_mutex_unlock(&qvLazyLock);
    return function;
}

/* Entered by a jump with the trampoline's index pushed above the caller's
 * return address. Saves the integer and vector argument registers (rax for
 * variadic calls, r10 for the static chain), calls the resolver on an aligned
 * stack, restores them, drops the index and tail-jumps to the function. */
__asm__(
    "  .text\n"
    "  .globl qv_lazy_common\n"
    "  .hidden qv_lazy_common\n"
    "  .type qv_lazy_common, @function\n"
    "qv_lazy_common:\n"
    "  pushq %rbp\n"
    "  movq %rsp, %rbp\n"
    "  andq $-16, %rsp\n"
    "  subq $192, %rsp\n"
    "  movq %rdi, 0(%rsp)\n"
    "  movq %rsi, 8(%rsp)\n"
    "  movq %rdx, 16(%rsp)\n"
    "  movq %rcx, 24(%rsp)\n"
    "  movq %r8, 32(%rsp)\n"
    "  movq %r9, 40(%rsp)\n"
    "  movq %rax, 48(%rsp)\n"
    "  movq %r10, 56(%rsp)\n"
    "  movdqa %xmm0, 64(%rsp)\n"
    "  movdqa %xmm1, 80(%rsp)\n"
    "  movdqa %xmm2, 96(%rsp)\n"
    "  movdqa %xmm3, 112(%rsp)\n"
    "  movdqa %xmm4, 128(%rsp)\n"
    "  movdqa %xmm5, 144(%rsp)\n"
    "  movdqa %xmm6, 160(%rsp)\n"
    "  movdqa %xmm7, 176(%rsp)\n"
    "  movq 8(%rbp), %rdi\n"
    "  call qv_lazy_resolve\n"
    "  movq %rax, %r11\n"
    "  movq 0(%rsp), %rdi\n"
    "  movq 8(%rsp), %rsi\n"
    "  movq 16(%rsp), %rdx\n"
    "  movq 24(%rsp), %rcx\n"
    "  movq 32(%rsp), %r8\n"
    "  movq 40(%rsp), %r9\n"
    "  movq 48(%rsp), %rax\n"
    "  movq 56(%rsp), %r10\n"
    "  movdqa 64(%rsp), %xmm0\n"
    "  movdqa 80(%rsp), %xmm1\n"
    "  movdqa 96(%rsp), %xmm2\n"
    "  movdqa 112(%rsp), %xmm3\n"
    "  movdqa 128(%rsp), %xmm4\n"
    "  movdqa 144(%rsp), %xmm5\n"
    "  movdqa 160(%rsp), %xmm6\n"
    "  movdqa 176(%rsp), %xmm7\n"
    "  movq %rbp, %rsp\n"
    "  popq %rbp\n"
    "  addq $8, %rsp\n"
    "  jmp *%r11\n"
    "  .size qv_lazy_common, .-qv_lazy_common\n");
