// ThreadSanitizer cannot see the synchronisation inside libgomp, which FluidSynth uses to load
// sound font samples in parallel; its thread pool's own allocations then look like races.
// TSan reads this hook at start-up; other builds never call it.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libgomp.so.1\n";
}
