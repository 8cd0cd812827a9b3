#pragma once

#include <memory>
#include <string>

namespace vz::platform {

// The system clipboard's text. The default one is the desktop's (through SDL) while SDL's video
// is running and a clipboard of this process otherwise, so headless runs and tests never touch
// the desktop's.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() = 0;
    virtual void setText(const std::string& text) = 0;
};

// A clipboard held in memory.
class MemoryClipboard : public Clipboard {
public:
    std::string text() override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

Clipboard& clipboard();
// Replaces the clipboard (none: back to the default).
void setClipboard(std::shared_ptr<Clipboard> clipboard);

} // namespace vz::platform
