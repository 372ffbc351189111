/*
 * Draws a menu bar with Dear ImGui and turns SDL events into chosen menu items. Event handling
 * records input and reports whether the bar takes the event; drawFrame then hands the pointer
 * state to ImGui and rebuilds the bar from the shared menu model. That pass also notes which menu
 * is open and where things were drawn, so events are judged by the last frame. Clicks, mnemonics
 * and accelerators all queue their item in one list, whose commands run only when
 * runChosenCommands is called.
 */
#include "platform/window/private/ImGuiMenuBar.h"

#include "platform/window/MenuModel.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace kxemu::platform {

namespace {

using Items = std::vector<std::shared_ptr<MenuItem>>;

// Frames drawn after the last input, so that a menu that has just opened (ImGui sizes a new
// popup in its first frame and shows it in the next) and hover highlights reach the screen.
constexpr int kSettleFrames = 3;
// Width reserved left of each caption for the check box or radio mark.
constexpr const char* kMarkColumn = "  ";

// Captions as Dear ImGui takes them (UTF-8), made once.
struct ItemText {
    std::string caption;
    // The accelerator as the user types it ("Shift+P"); empty for none.
    std::string shortcut;
    // Byte index of the underlined mnemonic letter in `caption`; -1 for none shown.
    int mnemonicIndex = -1;
};

// Narrows to unsigned char first: a UTF-8 byte held in a signed char is negative, and std::toupper
// is undefined for negative values other than EOF.
int upper(int c) {
    return std::toupper(static_cast<unsigned char>(c));
}

// Takes the first match without regard to case: 'x' in "Exit" gives 1. Only ASCII mnemonics are
// looked up, because in UTF-8 such a byte is a whole character and underlineMnemonic measures
// exactly one byte.
int mnemonicIndexOf(const std::string& caption, jchar mnemonic) {
    if (mnemonic == 0 || mnemonic > 0x7F) {
        return -1;
    }
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (upper(caption[i]) == upper(mnemonic)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Case carries meaning: 'P' gives "Shift+P", while 'p' gives "p" and '5' gives "5".
std::string shortcutOf(jchar accelerator) {
    if (accelerator == 0 || accelerator > 0x7F) {
        return {};
    }
    const char c = static_cast<char>(accelerator);
    if (std::isupper(static_cast<unsigned char>(c))) {
        return std::string("Shift+") + c;
    }
    return std::string(1, c);
}

// ImGui numbers the buttons left, right, middle, while SDL has the middle one second. Callers must
// test for -1 before they index the three-slot button arrays.
int mouseIndex(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

bool isLetter(SDL_Keycode sym) {
    return sym >= SDLK_a && sym <= SDLK_z;
}

class ImGuiMenuBar final : public MenuBarView {
public:
    ImGuiMenuBar(SDL_Window* window, SDL_Renderer* renderer, std::shared_ptr<MenuBar> bar,
                 std::function<void(const MenuItem&)> chosen);
    ~ImGuiMenuBar() override;
    ImGuiMenuBar(const ImGuiMenuBar&) = delete;
    ImGuiMenuBar& operator=(const ImGuiMenuBar&) = delete;

    int height() const override { return m_height; }
    int minimumWidth() const override { return m_minimumWidth; }
    bool handleEvent(const SDL_Event& event) override;
    bool wantsFrame() const override;
    void drawFrame() override;
    void redraw() override;
    void runChosenCommands() override;
    std::optional<WindowRect> boundsOf(const Menu& menu) const override;
    std::optional<WindowRect> boundsOf(const MenuItem& item) const override;

private:
    std::shared_ptr<MenuBar> m_bar;
    std::function<void(const MenuItem&)> m_chosen;
    ImGuiContext* m_context = nullptr;
    int m_height = 0;
    int m_minimumWidth = 0;
    // Runs parallel to m_bar->menus: buildBar uses one index for both, so menus must not be added
    // or reordered after construction.
    std::vector<std::string> m_titles;
    // Keyed by item address and filled only in the constructor; buildItem looks items up with
    // at(), which throws for an item added later.
    std::unordered_map<const MenuItem*, ItemText> m_texts;

    // Pointer state as the events told it (SDL's own state misses events that were queued
    // rather than seen by the device layer).
    ImVec2 m_mouse{-FLT_MAX, -FLT_MAX};
    std::array<bool, 3> m_buttonDown{};
    // A press since the last frame, so that a click shorter than a frame is still seen.
    std::array<bool, 3> m_buttonPressed{};
    // Whether the press of each button began on the bar. Drags and the release then go to the same
    // side as the press, wherever the pointer is by then.
    std::array<bool, 3> m_pressOwned{};

    // The menu shown in the last frame (-1 for none) and the innermost open item list.
    int m_openMenu = -1;
    // Points into the menu model and is set anew in each buildBar, so the list must outlive the
    // time until the next frame.
    const Items* m_innermostOpen = nullptr;
    // Index of the menu to open, or -1. Key handling runs outside an ImGui frame, where no popup
    // can be opened, so the wish waits here for buildBar.
    int m_requestOpen = -1;
    bool m_closeRequested = false;
    // Keys whose press the bar took: their release is the bar's too.
    std::set<SDL_Scancode> m_takenKeys;
    // The text of a key the bar took must not also run an accelerator.
    bool m_swallowText = false;

    bool m_inputPending = false;
    int m_settleFrames = 0;
    // Shared ownership keeps a chosen item alive until its command has run.
    std::vector<std::shared_ptr<MenuItem>> m_pending;
    // Where the last frame drew each title (by Menu) and item (by MenuItem).
    std::unordered_map<const void*, WindowRect> m_bounds;

    void collectTexts(const Items& items);
    bool menuOpen() const { return m_openMenu >= 0; }
    bool ownsPointerAt(int y) const;
    bool handleMouseButton(const SDL_MouseButtonEvent& button, bool pressed);
    bool handleKeyDown(const SDL_KeyboardEvent& key);
    void handleText(const char* text);
    std::shared_ptr<MenuItem> findMnemonic(const Items& items, int letter) const;
    std::shared_ptr<MenuItem> findAccelerator(const Items& items, jchar typed) const;
    int menuWithInitial(int letter) const;
    void choose(const std::shared_ptr<MenuItem>& item);
    void applyMouse();
    void buildBar();
    void buildItems(const Items& items);
    void buildItem(const std::shared_ptr<MenuItem>& item);
    void drawMark(const MenuItem& item, const ImVec2& pos) const;
    void underlineMnemonic(const ItemText& text, const ImVec2& pos) const;
    void recordBounds(const void* key);
};

ImGuiMenuBar::ImGuiMenuBar(SDL_Window* window, SDL_Renderer* renderer, std::shared_ptr<MenuBar> bar,
                           std::function<void(const MenuItem&)> chosen)
    : m_bar(std::move(bar)), m_chosen(std::move(chosen)) {
    IMGUI_CHECKVERSION();
    m_context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the bar is written to the working directory, and the game's cursor stays.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsLight();
    const ImFont* font = io.Fonts->AddFontDefault();
    // Builds the atlas now, which gives the font its size.
    io.Fonts->Build();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);
    // With the default font of 13 pixels and a vertical padding of 3 this is 13 + 2 * 3 = 19. It
    // is worked out here so that height() and the pointer tests hold before the first frame.
    m_height = static_cast<int>(font->FontSize + ImGui::GetStyle().FramePadding.y * 2.0f);
    for (const Menu& menu : m_bar->menus) {
        m_titles.push_back(menu.title.toStdString());
        collectTexts(menu.items);
    }
}

// Both backends keep their state in the ImGui context, so they must shut down before it is
// destroyed.
ImGuiMenuBar::~ImGuiMenuBar() {
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_context);
}

void ImGuiMenuBar::collectTexts(const Items& items) {
    for (const std::shared_ptr<MenuItem>& item : items) {
        // Separators get no entry; buildItem returns before its lookup for them.
        if (item->kind == MenuItem::Kind::Separator) {
            continue;
        }
        ItemText text;
        text.caption = item->text.toStdString();
        text.shortcut = shortcutOf(item->accelerator);
        text.mnemonicIndex = mnemonicIndexOf(text.caption, item->mnemonic);
        m_texts.emplace(item.get(), std::move(text));
        collectTexts(item->items);
    }
}

// ---- Input ---------------------------------------------------------------------------------

bool ImGuiMenuBar::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        m_mouse = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        m_inputPending = true;
        return ownsPointerAt(event.motion.y) || m_pressOwned[0] || m_pressOwned[1] ||
               m_pressOwned[2];
    case SDL_MOUSEBUTTONDOWN:
        return handleMouseButton(event.button, true);
    case SDL_MOUSEBUTTONUP:
        return handleMouseButton(event.button, false);
    case SDL_MOUSEWHEEL:
        // After the pointer has left the window, m_mouse.y is -FLT_MAX and fails the range test,
        // so the wheel is then taken only while a menu is open.
        return menuOpen() || (m_mouse.y >= 0 && m_mouse.y < static_cast<float>(m_height));
    case SDL_KEYDOWN:
        return handleKeyDown(event.key);
    case SDL_KEYUP:
        // A key such as Escape produces no text. Without this reset its flag would stay set and
        // swallow the next character typed.
        m_swallowText = false;
        return m_takenKeys.erase(event.key.keysym.scancode) > 0;
    case SDL_TEXTINPUT:
        handleText(event.text.text);
        // Text counts as taken even when it matches no accelerator.
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            // ImGui reads this position as "no mouse", which clears the hover highlight.
            m_mouse = ImVec2(-FLT_MAX, -FLT_MAX);
            m_inputPending = true;
        }
        ImGui_ImplSDL2_ProcessEvent(&event);
        return false;
    default:
        return false;
    }
}

// An open menu claims the whole window, since its list hangs below the bar. Otherwise only the
// height counts: with a bar of 19 pixels, row 18 is the bar's and row 19 is not.
bool ImGuiMenuBar::ownsPointerAt(int y) const {
    return menuOpen() || (y >= 0 && y < m_height);
}

bool ImGuiMenuBar::handleMouseButton(const SDL_MouseButtonEvent& button, bool pressed) {
    m_mouse = ImVec2(static_cast<float>(button.x), static_cast<float>(button.y));
    m_inputPending = true;
    const int index = mouseIndex(button.button);
    if (index < 0) {
        return ownsPointerAt(button.y);
    }
    m_buttonDown[index] = pressed;
    if (pressed) {
        m_buttonPressed[index] = true;
        // A click outside an open menu only closes it.
        m_pressOwned[index] = ownsPointerAt(button.y);
        return m_pressOwned[index];
    }
    // Read before the reset: the owner of the press gets the release, even when the pointer has
    // moved off or onto the bar in between.
    const bool owned = m_pressOwned[index];
    m_pressOwned[index] = false;
    return owned;
}

bool ImGuiMenuBar::handleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    // A repeat belongs to whoever took the first press and triggers nothing again, so a held
    // mnemonic key runs its item once.
    if (key.repeat != 0) {
        return m_takenKeys.count(scancode) > 0;
    }
    const SDL_Keycode sym = key.keysym.sym;
    bool taken = false;
    if (menuOpen()) {
        // An open menu has the keyboard: Escape closes it, a mnemonic runs its item.
        taken = true;
        if (sym == SDLK_ESCAPE) {
            m_closeRequested = true;
        } else if (isLetter(sym) && m_innermostOpen) {
            if (std::shared_ptr<MenuItem> item =
                    findMnemonic(*m_innermostOpen, static_cast<int>(sym))) {
                choose(item);
                m_closeRequested = true;
            }
        }
    } else if ((key.keysym.mod & KMOD_ALT) != 0 && isLetter(sym)) {
        // The menu does not open here; the next buildBar does it, and until then menuOpen() stays
        // false.
        const int menu = menuWithInitial(static_cast<int>(sym));
        if (menu >= 0) {
            m_requestOpen = menu;
            taken = true;
        }
    }
    if (taken) {
        // The scancode names the physical key, so the release is matched even if the key's symbol
        // has changed in the meantime.
        m_takenKeys.insert(scancode);
        m_swallowText = true;
        m_inputPending = true;
    }
    return taken;
}

void ImGuiMenuBar::handleText(const char* text) {
    if (m_swallowText) {
        // The flag covers a single text event, the one that belongs to the key just taken.
        m_swallowText = false;
        return;
    }
    if (menuOpen()) {
        return;
    }
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        // Accelerators are ASCII, so the bytes of longer UTF-8 characters are passed over one by
        // one.
        if (byte > 0x7F) {
            continue;
        }
        for (const Menu& menu : m_bar->menus) {
            if (std::shared_ptr<MenuItem> item = findAccelerator(menu.items, byte)) {
                choose(item);
                // Leaves only the loop over the menus: each typed character chooses at most one
                // item, from the first menu that has it, and the next character is still looked
                // at.
                break;
            }
        }
    }
}

// Looks through this one list without entering submenus; the caller passes the innermost open
// list, so a letter acts on what the user opened last.
std::shared_ptr<MenuItem> ImGuiMenuBar::findMnemonic(const Items& items, int letter) const {
    for (const std::shared_ptr<MenuItem>& item : items) {
        if (item->kind != MenuItem::Kind::Separator && item->kind != MenuItem::Kind::Submenu &&
            item->mnemonic != 0 && upper(item->mnemonic) == upper(letter)) {
            return item;
        }
    }
    return nullptr;
}

// Searches depth first in menu order, and the first match wins. The comparison is exact, so a
// typed 'p' does not run an item whose accelerator is 'P'.
std::shared_ptr<MenuItem> ImGuiMenuBar::findAccelerator(const Items& items, jchar typed) const {
    for (const std::shared_ptr<MenuItem>& item : items) {
        if (item->kind == MenuItem::Kind::Submenu) {
            if (std::shared_ptr<MenuItem> inner = findAccelerator(item->items, typed)) {
                return inner;
            }
        } else if (item->kind != MenuItem::Kind::Separator && item->accelerator != 0 &&
                   item->accelerator == typed) {
            return item;
        }
    }
    return nullptr;
}

// Goes by the first byte of the title, not by a mnemonic field: Alt+F finds "File". If two titles
// share an initial, the first one is taken.
int ImGuiMenuBar::menuWithInitial(int letter) const {
    for (std::size_t m = 0; m < m_titles.size(); ++m) {
        if (!m_titles[m].empty() && upper(m_titles[m][0]) == upper(letter)) {
            return static_cast<int>(m);
        }
    }
    return -1;
}

// The mark flips at once while the command waits in the queue, so the command already sees the new
// state. Choosing an item twice before the queue runs queues it twice.
void ImGuiMenuBar::choose(const std::shared_ptr<MenuItem>& item) {
    if (item->kind == MenuItem::Kind::CheckBox || item->kind == MenuItem::Kind::Radio) {
        item->selected = !item->selected;
    }
    m_pending.push_back(item);
    m_inputPending = true;
}

// ---- Frames --------------------------------------------------------------------------------

bool ImGuiMenuBar::wantsFrame() const {
    // The open and close requests count as well, because only buildBar carries them out and clears
    // them.
    return m_inputPending || m_settleFrames > 0 || m_requestOpen >= 0 || m_closeRequested;
}

void ImGuiMenuBar::applyMouse() {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = m_mouse;
    for (std::size_t i = 0; i < m_buttonDown.size(); ++i) {
        // If a button goes down and up between two frames, m_buttonDown is false but
        // m_buttonPressed is true: ImGui sees it held in this frame and released in the next,
        // which makes a full click.
        io.MouseDown[i] = m_buttonDown[i] || m_buttonPressed[i];
        m_buttonPressed[i] = false;
    }
}

void ImGuiMenuBar::drawFrame() {
    // Input sets the counter to 3; without more input the next frames bring it to 2, 1 and 0, and
    // then wantsFrame() turns false.
    m_settleFrames = m_inputPending ? kSettleFrames : std::max(m_settleFrames - 1, 0);
    // Cleared before the bar is built, because a click found there calls choose(), which sets it
    // again and so asks for another round of frames.
    m_inputPending = false;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Must stand between these two calls: the SDL backend may write its own mouse state, which
    // this replaces, and ImGui::NewFrame reads the result.
    applyMouse();
    ImGui::NewFrame();
    buildBar();
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

// Repeats the last frame's draw data without building anything, so no click is processed and the
// bounds stay as they are. Before the first frame there is no data and nothing is drawn.
void ImGuiMenuBar::redraw() {
    if (ImDrawData* data = ImGui::GetDrawData()) {
        ImGui_ImplSDLRenderer_RenderDrawData(data);
    }
}

void ImGuiMenuBar::runChosenCommands() {
    std::vector<std::shared_ptr<MenuItem>> chosen;
    // The swap empties the queue before any command runs, so a command may choose items or call
    // this method again without disturbing the loop.
    chosen.swap(m_pending);
    for (const std::shared_ptr<MenuItem>& item : chosen) {
        m_chosen(*item);
    }
}

// Looks up by address, so the reference must be to the model's own Menu, not a copy. The result is
// empty if the last frame did not draw it.
std::optional<WindowRect> ImGuiMenuBar::boundsOf(const Menu& menu) const {
    const auto found = m_bounds.find(&menu);
    return found == m_bounds.end() ? std::nullopt : std::optional<WindowRect>(found->second);
}

std::optional<WindowRect> ImGuiMenuBar::boundsOf(const MenuItem& item) const {
    const auto found = m_bounds.find(&item);
    return found == m_bounds.end() ? std::nullopt : std::optional<WindowRect>(found->second);
}

// ImGui reports the rectangle of the last widget submitted, so this must be called directly after
// the widget and before another one.
void ImGuiMenuBar::recordBounds(const void* key) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    m_bounds[key] = WindowRect{static_cast<int>(min.x), static_cast<int>(min.y),
                               static_cast<int>(max.x - min.x), static_cast<int>(max.y - min.y)};
}

void ImGuiMenuBar::buildBar() {
    m_bounds.clear();
    m_openMenu = -1;
    m_innermostOpen = nullptr;
    if (!ImGui::BeginMainMenuBar()) {
        // The requests stay set on this path, so wantsFrame() remains true and a later frame can
        // carry them out.
        return;
    }
    for (std::size_t m = 0; m < m_bar->menus.size(); ++m) {
        const char* title = m_titles[m].c_str();
        if (m_requestOpen == static_cast<int>(m)) {
            // Uses the same title string as BeginMenu below, and so the same ImGui id, which makes
            // that call find the popup open.
            ImGui::OpenPopup(title);
        }
        const bool open = ImGui::BeginMenu(title);
        recordBounds(&m_bar->menus[m]);
        // Each title overwrites the value, so the last one decides: a right edge at 120 with a
        // spacing of 8 gives 128. It stays 0 until a frame has been drawn.
        m_minimumWidth =
            static_cast<int>(ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x);
        if (open) {
            m_openMenu = static_cast<int>(m);
            m_innermostOpen = &m_bar->menus[m].items;
            if (m_closeRequested) {
                // Works only between BeginMenu and EndMenu, where this popup is the current one.
                // The items are still built in this frame, and m_openMenu keeps its index until
                // the next.
                ImGui::CloseCurrentPopup();
            }
            buildItems(m_bar->menus[m].items);
            ImGui::EndMenu();
        }
    }
    // Reset after the loop, so each request is served by one frame at most.
    m_requestOpen = -1;
    m_closeRequested = false;
    ImGui::EndMainMenuBar();
}

void ImGuiMenuBar::buildItems(const Items& items) {
    for (const std::shared_ptr<MenuItem>& item : items) {
        buildItem(item);
    }
}

void ImGuiMenuBar::buildItem(const std::shared_ptr<MenuItem>& item) {
    if (item->kind == MenuItem::Kind::Separator) {
        ImGui::Separator();
        return;
    }
    const ItemText& text = m_texts.at(item.get());
    // Taken before the widget is submitted, since submitting it moves the cursor on; the mark and
    // underline are placed from here.
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    if (item->kind == MenuItem::Kind::Submenu) {
        const bool open = ImGui::BeginMenuEx(text.caption.c_str(), kMarkColumn);
        recordBounds(item.get());
        underlineMnemonic(text, pos);
        if (open) {
            // A submenu opened deeper down overwrites this in the recursive call, so the innermost
            // list is what remains.
            m_innermostOpen = &item->items;
            buildItems(item->items);
            ImGui::EndMenu();
        }
        return;
    }
    const char* shortcut = text.shortcut.empty() ? nullptr : text.shortcut.c_str();
    // Passes false for ImGui's own selected state because drawMark paints the mark in the column
    // on the left. It runs after choose(), so a click shows its new mark in the same frame.
    if (ImGui::MenuItemEx(text.caption.c_str(), kMarkColumn, shortcut, false)) {
        choose(item);
    }
    recordBounds(item.get());
    drawMark(*item, pos);
    underlineMnemonic(text, pos);
}

void ImGuiMenuBar::drawMark(const MenuItem& item, const ImVec2& pos) const {
    const bool checkBox = item.kind == MenuItem::Kind::CheckBox;
    if (!checkBox && item.kind != MenuItem::Kind::Radio) {
        return;
    }
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float size = ImGui::GetFontSize() * 0.7f;
    const float columnWidth = ImGui::CalcTextSize(kMarkColumn).x;
    // Centres the mark in the reserved column and on the text line, so it follows the font size.
    const ImVec2 centre(pos.x + columnWidth * 0.5f, pos.y + ImGui::GetFontSize() * 0.5f);
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    if (checkBox) {
        const ImVec2 min(centre.x - size * 0.5f, centre.y - size * 0.5f);
        draw->AddRect(min, ImVec2(min.x + size, min.y + size), colour);
        if (item.selected) {
            // Inset by one pixel on each side, hence size - 2, to keep the tick off the box
            // outline.
            ImGui::RenderCheckMark(draw, ImVec2(min.x + 1.0f, min.y + 1.0f), colour, size - 2.0f);
        }
        return;
    }
    draw->AddCircle(centre, size * 0.5f, colour, 12);
    if (item.selected) {
        draw->AddCircleFilled(centre, size * 0.25f, colour, 12);
    }
}

void ImGuiMenuBar::underlineMnemonic(const ItemText& text, const ImVec2& pos) const {
    if (text.mnemonicIndex < 0) {
        return;
    }
    const char* caption = text.caption.c_str();
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Adds the width of the text before the letter to the label's column offset. For "Exit" with
    // index 1 the line starts after "E" and is as wide as "x".
    const float x = pos.x + window->DC.MenuColumns.OffsetLabel +
                    ImGui::CalcTextSize(caption, caption + text.mnemonicIndex).x;
    const float width =
        ImGui::CalcTextSize(caption + text.mnemonicIndex, caption + text.mnemonicIndex + 1).x;
    // The last pixel row of the text line: 12 below the top for a 13-pixel font.
    const float y = pos.y + ImGui::GetFontSize() - 1.0f;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(x, y), ImVec2(x + width, y),
                                        ImGui::GetColorU32(ImGuiCol_Text));
}

} // namespace

// The window and renderer are borrowed: the ImGui backends keep using them, so both must outlive
// the returned view.
std::unique_ptr<MenuBarView> createImGuiMenuBar(SDL_Window* window, SDL_Renderer* renderer,
                                                std::shared_ptr<MenuBar> bar,
                                                std::function<void(const MenuItem&)> chosen) {
    return std::make_unique<ImGuiMenuBar>(window, renderer, std::move(bar), std::move(chosen));
}

} // namespace kxemu::platform
