// javax.microedition.lcdui.TextField: accepted and forgotten; it holds no text.
// Java's delete(offset, length) is delete_ here (delete is reserved in C++).
#pragma once

#include "midp/lcdui/Item.h"

namespace javax::microedition::lcdui {

// Accepts text edits and constraint changes but stores none of them, so each query gives the same
// answer before and after a setter. Text passed to the constructor, setString or insert cannot be
// read back.
class TextField : public Item {
public:
    static constexpr jint ANY = 0;
    static constexpr jint EMAILADDR = 1;
    static constexpr jint NUMERIC = 2;
    static constexpr jint PHONENUMBER = 3;
    static constexpr jint URL = 4;
    static constexpr jint DECIMAL = 5;
    static constexpr jint PASSWORD = 0x10000;
    static constexpr jint UNEDITABLE = 0x20000;
    static constexpr jint SENSITIVE = 0x40000;
    static constexpr jint NON_PREDICTIVE = 0x80000;
    static constexpr jint INITIAL_CAPS_WORD = 0x100000;
    static constexpr jint INITIAL_CAPS_SENTENCE = 0x200000;
    // Separates the input type in the low 16 bits from the flags above them: (PASSWORD | NUMERIC)
    // is 0x10002, and masking it leaves 2, NUMERIC.
    static constexpr jint CONSTRAINT_MASK = 0xFFFF;

    TextField(const java::lang::String&, const java::lang::String&, jint, jint) {}

    java::lang::String getString() const { return nullptr; }
    // Leaves the caller's array untouched; the 0 says that no characters were copied.
    jint getChars(const java::lang::Array<jchar>&) const { return 0; }
    jint getCaretPosition() const { return 0; }
    jint getConstraints() const { return 0; }
    jint getMaxSize() const { return 0; }
    jint size() const { return 0; }
    // Returns 0 whatever size is asked for, in agreement with getMaxSize.
    jint setMaxSize(jint) { return 0; }
    void delete_(jint, jint) {}
    void insert(const java::lang::String&, jint) {}
    void insert(const java::lang::Array<jchar>&, jint, jint, jint) {}
    void setChars(const java::lang::Array<jchar>&, jint, jint) {}
    void setConstraints(jint) {}
    void setInitialInputMode(const java::lang::String&) {}
    void setString(const java::lang::String&) {}
};

} // namespace javax::microedition::lcdui
