// javax.microedition.lcdui.Item: the base of form items. Nothing is shown; every query answers
// none or 0.
#pragma once

#include "java/lang.h"

#include <memory>

namespace javax::microedition::lcdui {

// Lets form code build and configure items without keeping anything: the setters and command calls
// drop their arguments, and the queries return fixed values. No state is held, so the order of
// calls doesn't matter and a value that was set cannot be read back. TextField derives from Item
// and adds its own calls in the same way.
class Command;
class ItemCommandListener;

class Item {
public:
    static constexpr jint LAYOUT_DEFAULT = 0;
    static constexpr jint LAYOUT_LEFT = 1;
    static constexpr jint LAYOUT_RIGHT = 2;
    // Equals LAYOUT_LEFT | LAYOUT_RIGHT (1 | 2), so mask with 3 and compare: a plain bit test for
    // LAYOUT_LEFT also matches a centred item.
    static constexpr jint LAYOUT_CENTER = 3;
    static constexpr jint LAYOUT_TOP = 0x10;
    static constexpr jint LAYOUT_BOTTOM = 0x20;
    static constexpr jint LAYOUT_VCENTER = 0x30;
    static constexpr jint LAYOUT_NEWLINE_BEFORE = 0x100;
    static constexpr jint LAYOUT_NEWLINE_AFTER = 0x200;
    static constexpr jint LAYOUT_SHRINK = 0x400;
    static constexpr jint LAYOUT_EXPAND = 0x800;
    static constexpr jint LAYOUT_VSHRINK = 0x1000;
    static constexpr jint LAYOUT_VEXPAND = 0x2000;
    static constexpr jint LAYOUT_2 = 0x4000;
    static constexpr jint PLAIN = 0;
    static constexpr jint HYPERLINK = 1;
    static constexpr jint BUTTON = 2;

    virtual ~Item() = default;

    // Gives a null String even after setLabel, so test isNull() before using it.
    java::lang::String getLabel() const { return nullptr; }
    jint getLayout() const { return 0; }
    jint getMinimumWidth() const { return 0; }
    jint getMinimumHeight() const { return 0; }
    jint getPreferredWidth() const { return 0; }
    jint getPreferredHeight() const { return 0; }
    void addCommand(const std::shared_ptr<Command>&) {}
    void removeCommand(const std::shared_ptr<Command>&) {}
    void setDefaultCommand(const std::shared_ptr<Command>&) {}
    void setItemCommandListener(const std::shared_ptr<ItemCommandListener>&) {}
    void setLabel(const java::lang::String&) {}
    void setLayout(jint) {}
    void setPreferredSize(jint, jint) {}
    void notifyStateChanged() {}

protected:
    Item() = default;
};

} // namespace javax::microedition::lcdui
