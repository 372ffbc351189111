// javax.microedition.lcdui.Ticker: accepted and forgotten (no ticker is shown).
#pragma once

#include "java/lang.h"

namespace javax::microedition::lcdui {

class Ticker {
public:
    explicit Ticker(const java::lang::String&) {}
    java::lang::String getString() const { return nullptr; }
    void setString(const java::lang::String&) {}
};

} // namespace javax::microedition::lcdui
