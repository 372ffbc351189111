// javax.microedition.lcdui.Form: accepted and forgotten; it shows nothing and holds no items.
// Java's delete(index) is delete_ here (delete is reserved in C++).
#pragma once

#include "midp/lcdui/Screen.h"

namespace javax::microedition::lcdui {

class Image;
class Item;
class ItemStateListener;

class Form : public Screen {
public:
    explicit Form(const java::lang::String&) {}
    Form(const java::lang::String&, const java::lang::Array<std::shared_ptr<Item>>&) {}

    jint append(const java::lang::String&) { return 0; }
    jint append(const std::shared_ptr<Item>&) { return 0; }
    jint append(const std::shared_ptr<Image>&) { return 0; }
    std::shared_ptr<Item> get(jint) const { return nullptr; }
    jint size() const { return 0; }
    jint getWidth() override { return 0; }
    jint getHeight() override { return 0; }
    void delete_(jint) {}
    void deleteAll() {}
    void insert(jint, const std::shared_ptr<Item>&) {}
    void set(jint, const std::shared_ptr<Item>&) {}
    void setItemStateListener(const std::shared_ptr<ItemStateListener>&) {}
};

} // namespace javax::microedition::lcdui
