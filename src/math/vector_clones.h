// Functions whose loops gain from the AVX2 instructions (four doubles to an instruction, and
// operations that keep their operands) are built twice on x86-64 Linux with GCC, and the
// loader picks the AVX2 build where the processor has it. Fused multiply-add stays off in both
// (it is a separate target, and the library is built with -ffp-contract=off), so both builds
// make the same operations in the same order and give the same results, bit for bit.
#pragma once

// A build with TSUKIHI_NO_VECTOR_CLONES defined has the baseline build alone (as do the
// benchmark's counting build and every other platform), for comparing the two.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(TSUKIHI_COUNT_TRIG) && !defined(TSUKIHI_NO_VECTOR_CLONES)
#define TSUKIHI_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TSUKIHI_VECTOR_CLONES
#endif
