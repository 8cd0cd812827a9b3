#pragma once

#include "core/ProductTable.hpp"
#include "platform/sprite.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace vz {

class SquareButton;
class TitleBar;

// The store: an opaque backdrop, the title bar "STORE" with its back button and credits counter,
// one button per product in a column, and the note on the web purchase, a tap on which opens the
// legal page inside the screen. The back button takes the screen off its parent.
class StoreScreen : public platform::Sprite {
public:
    static inline const std::string NOTE =
        "Your web browser will open a new window to complete your purchase. See the "
        "<u>Vocabrazor Legal Information</u> for full details on purchasing credits.";

    // `chosen` hears the position of the product button tapped.
    StoreScreen(const std::vector<Product>& products, std::function<void(int position)> chosen);
    ~StoreScreen() override;

    const std::vector<std::shared_ptr<SquareButton>>& productButtons() const { return buttons_; }
    const std::shared_ptr<TitleBar>& titleBar() const { return titleBar_; }

    // "1,000,000 Credits" for a product with credits, else "25 Loot Tiles".
    static std::string captionOf(const Product& product);

private:
    void eventProductClicked(platform::Event& event);
    void eventNoteClicked();
    void eventBack();
    void fitBackdrop();

    std::function<void(int)> chosen_;
    std::shared_ptr<platform::DisplayObject> backdrop_;
    std::shared_ptr<TitleBar> titleBar_;
    std::vector<std::shared_ptr<SquareButton>> buttons_;
};

} // namespace vz
