/*
 * Supplies the store's products, either from a built-in table or from the server's list. Parsing
 * cuts the list into records and each record into fields, and one bad record rejects the whole
 * list, so a caller gets a complete table or none.
 */
#include "core/ProductTable.hpp"

#include "core/StringUtils.hpp"

#include <charconv>

namespace vz {

namespace {

constexpr std::size_t FIELDS = 7;

// The whole text must be the number: "12a", an empty field or a value beyond the type's range
// gives none. Digits are read as decimal, so a colour of 13421772 means 0xCCCCCC.
template <class Number> std::optional<Number> number(const std::string& text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<Product> record(const std::string& text) {
    const auto fields = StringUtils::split(text, ',');
    // The price has to be digits only because its label is cut from the text itself: "-5" would
    // read as an integer but give the label "$0.-5". Fields beyond the seventh are ignored.
    if (fields.size() < FIELDS || !allDigits(fields[2])) return std::nullopt;
    const auto id = number<std::int32_t>(fields[0]);
    const auto price = number<std::int32_t>(fields[2]);
    const auto credits = number<std::int32_t>(fields[3]);
    const auto loot = number<std::int32_t>(fields[4]);
    const auto colour = number<std::uint32_t>(fields[6]);
    if (!id || !price || !credits || !loot || !colour) return std::nullopt;
    // The icon label is the sixth field and the colour the seventh, the reverse of their order in
    // Product.
    return Product{*id,     fields[1], *price, *credits, *loot, ProductTable::priceLabel(fields[2]),
                   *colour, fields[5]};
}

} // namespace

// The first four rows sell credits and the last four loot tiles. Each has the product id -1 and
// the store id "NA" in place of values from a server list.
std::vector<Product> ProductTable::initial() {
    return {
        {-1, "NA", 99, 1'000'000, 0, "$0.99", 0xCCCCCC, "uncommon_credits"},
        {-1, "NA", 199, 2'500'000, 0, "$1.99", 0xDDFF55, "rare_credits"},
        {-1, "NA", 499, 10'000'000, 0, "$4.99", 0x44DD33, "epic_credits"},
        {-1, "NA", 1999, 50'000'000, 0, "$19.99", 0xC71F89, "legendary_credits"},
        {-1, "NA", 99, 0, 10, "$0.99", 0xCCCCCC, "uncommon_loot"},
        {-1, "NA", 199, 0, 25, "$1.99", 0xDDFF55, "rare_loot"},
        {-1, "NA", 499, 0, 100, "$4.99", 0x44DD33, "epic_loot"},
        {-1, "NA", 1999, 0, 500, "$19.99", 0xC71F89, "legendary_loot"},
    };
}

std::optional<std::vector<Product>> ProductTable::parse(const std::string& list) {
    if (list.empty() || list == "fail") return std::nullopt;
    std::vector<Product> products;
    for (const auto& text : StringUtils::split(list, '|')) {
        auto product = record(text);
        if (!product) return std::nullopt;
        products.push_back(std::move(*product));
    }
    return products;
}

// Works on the text without reading it as a number, so the caller must have checked the digits.
// The last two characters are the cents: "499" splits into "4" and "99", while "99" is too short
// to split and gets "0" dollars.
std::string ProductTable::priceLabel(const std::string& cents) {
    const std::string dollars = cents.size() > 2 ? cents.substr(0, cents.size() - 2) : "0";
    std::string rest = cents.size() > 2 ? cents.substr(cents.size() - 2) : cents;
    while (rest.size() < 2)
        rest.insert(rest.begin(), '0');
    return "$" + dollars + "." + rest;
}

} // namespace vz
