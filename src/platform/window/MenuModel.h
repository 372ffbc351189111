// The host's menu bar as plain data, independent of any toolkit: menus of items, where an
// item is a plain command, a check box, a radio item, a submenu or a separator. A toolkit
// that shows the bar draws this model and reports chosen commands to actionPerformed.
#pragma once

#include "java/lang.h"

#include <memory>
#include <vector>

namespace kxemu {

struct MenuItem {
    enum class Kind { Plain, CheckBox, Radio, Submenu, Separator };

    Kind kind = Kind::Plain;
    java::lang::String text;
    // The underlined letter and the typed character that runs the item; 0 for none.
    jchar mnemonic = 0;
    jchar accelerator = 0;
    // What actionPerformed receives; null for separators.
    java::lang::String actionCommand;
    // Check boxes and radio items.
    bool selected = false;
    // A submenu's own items.
    std::vector<std::shared_ptr<MenuItem>> items;
};

struct Menu {
    java::lang::String title;
    std::vector<std::shared_ptr<MenuItem>> items;
};

struct MenuBar {
    std::vector<Menu> menus;
};

} // namespace kxemu
