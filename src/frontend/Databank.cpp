#include "frontend/Databank.hpp"

#include "art/CaptionText.hpp"
#include "art/TransitionArt.hpp"

namespace vz {

namespace pf = vz::platform;

Databank::Databank() {
    setName("databank");
    auto& g = graphics();
    g.beginGradientFill(pf::GradientType::Linear, {0x2A1E10, 0x0C0806}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(1040, 1560, 90, -200, -300));
    g.drawRect(-200, -300, 1040, 1560);
    g.endFill();
    auto title = art::captionField(
        {.font = "Audiowide", .size = 40, .color = 0xFFCC99, .y = 80, .width = 640, .height = 56});
    title->setName("titleText");
    title->setText("DATABANK");
    addChild(title);
    auto back = art::captionedPanel("backButton", "BACK", "", 0x999999, 200, 70);
    back->setPosition(220, 780);
    back->addEventListener(pf::MouseEvent::CLICK, this,
                           [this](pf::Event&) { dispatchEvent(pf::Event(CANCEL_TOURNAMENT)); });
    addChild(back);
}

} // namespace vz
