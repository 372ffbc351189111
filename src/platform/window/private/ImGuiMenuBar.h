// The host's menu bar drawn with Dear ImGui into the window's SDL renderer.
#pragma once

#include "platform/window/private/MenuBarView.h"

#include <functional>
#include <memory>

struct SDL_Window;
struct SDL_Renderer;

namespace kxemu {
struct MenuBar;
struct MenuItem;
} // namespace kxemu

namespace kxemu::platform {

// One per process (Dear ImGui keeps one current context). `chosen` receives each item picked
// with the mouse, its mnemonic in an open menu, or its accelerator.
std::unique_ptr<MenuBarView> createImGuiMenuBar(SDL_Window* window, SDL_Renderer* renderer,
                                                std::shared_ptr<MenuBar> bar,
                                                std::function<void(const MenuItem&)> chosen);

} // namespace kxemu::platform
