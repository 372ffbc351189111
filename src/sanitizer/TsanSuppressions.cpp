// ThreadSanitizer defaults compiled into every program of a ThreadSanitizer build (the host,
// the tests, an embedding program), so a plain run of any of them needs no TSAN_OPTIONS.
//
// FluidSynth runs its synthesis on OpenMP, and libgomp synchronises its worker threads with
// raw futexes that ThreadSanitizer cannot see; without instrumentation of libgomp every
// allocation it hands between its threads reads as a race. Only calls made from inside
// libgomp are ignored: our own code around the synthesizer is still checked.

extern "C" const char* __tsan_default_suppressions();

extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libgomp.so.1\n";
}
