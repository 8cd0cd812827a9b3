/*
 * Keeps one replaceable clipboard for the process, created on first use.
 */
#include "platform/clipboard.hpp"

#include <SDL.h>

namespace vz::platform {

namespace {

class SystemClipboard : public Clipboard {
public:
    std::string text() override {
        if (!desktop()) return memory_.text();
        char* held = SDL_GetClipboardText();
        std::string text = held ? held : "";
        // SDL hands over ownership of the buffer, so it is freed once copied.
        SDL_free(held);
        return text;
    }
    void setText(const std::string& text) override {
        if (!desktop() || SDL_SetClipboardText(text.c_str()) != 0) memory_.setText(text);
    }

private:
    static bool desktop() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

    MemoryClipboard memory_;
};

std::shared_ptr<Clipboard>& installed() {
    static std::shared_ptr<Clipboard> current;
    return current;
}

} // namespace

Clipboard& clipboard() {
    auto& current = installed();
    // The pointer is empty at first use and after setClipboard(nullptr); both get a new
    // SystemClipboard here, with its own empty memory.
    if (!current) current = std::make_shared<SystemClipboard>();
    return *current;
}

void setClipboard(std::shared_ptr<Clipboard> clipboard) {
    installed() = std::move(clipboard);
}

} // namespace vz::platform
