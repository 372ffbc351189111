// javax.microedition.lcdui.ItemStateListener (never called: forms are not shown).
#pragma once

#include <memory>

namespace javax::microedition::lcdui {

class Item;

class ItemStateListener {
public:
    virtual ~ItemStateListener() = default;
    virtual void itemStateChanged(std::shared_ptr<Item> item) = 0;
};

} // namespace javax::microedition::lcdui
