/*
 * Builds the two parts that full-screen menus share, both laid out from Startup::DEVICE_RECT: the
 * backdrop fills the visible area, while the list leaves the title bar's height free.
 */
#include "online/OnlineScreens.hpp"

#include "core/Startup.hpp"
#include "core/StringUtils.hpp"
#include "platform/library.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/TitleBar.hpp"

#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

pf::DisplayObjectPtr makeScreenBackdrop() {
    auto backdrop = pf::Library::create("blackMask");
    // Fails here with the name of the missing art, before the calls below would use a null
    // pointer.
    if (!backdrop) throw std::invalid_argument("no clip art is registered as 'blackMask'");
    const auto& area = Startup::DEVICE_RECT;
    backdrop->setName("backdrop");
    backdrop->setPosition(area.x, area.y);
    backdrop->setWidth(area.width);
    backdrop->setHeight(area.height);
    return backdrop;
}

std::shared_ptr<ScrollablePane> makeScreenList() {
    const auto& area = Startup::DEVICE_RECT;
    auto list = std::make_shared<ScrollablePane>();
    list->setName("gameList");
    // The bar's height is taken off here and added to y below, so the list still ends at the
    // area's bottom edge.
    list->setSize(area.width, area.height - TitleBar::ACTIVE_HEIGHT);
    list->setPosition(area.x, area.y + TitleBar::ACTIVE_HEIGHT);
    return list;
}

} // namespace vz
