#pragma once
// Markers for the decoder's straight loops over many pixels. A kernel is compiled twice on
// x86-64 (AVX2 and the baseline) and the processor's best is chosen once at load time; a
// loop marked independent writes nothing that the loop reads, which spares the compiler
// its run-time overlap checks.
#if defined(__x86_64__) && defined(__clang__)
// clang refuses noinline beside target_clones; a cloned function is never inlined anyway.
#define RDA_VECTOR_KERNEL [[gnu::target_clones("avx2", "default")]]
#elif defined(__x86_64__) && defined(__GNUC__)
#define RDA_VECTOR_KERNEL [[gnu::noinline, gnu::target_clones("avx2", "default")]]
#else
#define RDA_VECTOR_KERNEL [[gnu::noinline]]
#endif

#if defined(__clang__)
#define RDA_INDEPENDENT_ITERATIONS _Pragma("clang loop vectorize(assume_safety)")
#elif defined(__GNUC__)
#define RDA_INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#else
#define RDA_INDEPENDENT_ITERATIONS
#endif
