// Build-time constants of the phone API layer, visible to midp/ and everything above it
// (host/Config.h holds the host's own).
#pragma once

namespace kxemu {

struct MidpConfig {
    // Whether the full MIDP 2.0 game toolkit, Graphics extras and player events replace the
    // forms the built-in game needs: the build option KX_COMPLETE_MIDP.
#ifdef KX_COMPLETE_MIDP
    static constexpr bool KXCompleteMidp = true;
#else
    static constexpr bool KXCompleteMidp = false;
#endif
};

} // namespace kxemu
