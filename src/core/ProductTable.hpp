#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vz {

// One product of the store, as the data server lists it.
struct Product {
    std::int32_t productId = -1;
    std::string storeId;
    std::int32_t price = 0; // US cents
    std::int32_t credits = 0;
    std::int32_t lootTiles = 0;
    std::string priceLabel;
    std::uint32_t colour = 0;
    std::string iconLabel; // a rarity, "_" and a type
};

// The products of the store in the data server's order, read from the list that credits.php
// answers: records separated by "|", each of seven fields separated by ",".
class ProductTable {
public:
    // The table a wallet starts with, before any list has arrived.
    static std::vector<Product> initial();
    // The products of a list, or none when the list is "fail", empty, or holds a record of fewer
    // than seven fields or a number that cannot be read.
    static std::optional<std::vector<Product>> parse(const std::string& list);
    // "$19.99" from "1999"; "$0.05" from "5".
    static std::string priceLabel(const std::string& cents);
};

} // namespace vz
