#pragma once

#include "ui/MenuClass.hpp"

#include <memory>
#include <string>

namespace vz {

class SquareButton;
namespace platform {
class URLLoader;
} // namespace platform

// The confirmation of SELL ALL VISIBLE (the art lootBulkSellMenu), made from the totals of the
// UPGRADES screen on stage; SELL ITEMS sends the sale of those ids once.
class LootBulkSell : public MenuClass {
public:
    static inline const std::string SALE_FAILED =
        "An error occured trying to sell these items. Please try again later.";

    LootBulkSell();
    ~LootBulkSell() override;

private:
    void eventSell();
    void eventReply();
    void eventFailed();
    void finish(bool sold);

    std::shared_ptr<SquareButton> sellButton_, cancelButton_;
    std::shared_ptr<platform::URLLoader> request_;
    std::string ids_;
    bool sent_ = false;
};

} // namespace vz
