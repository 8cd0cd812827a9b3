/*
 * Keeps the arenas in one shared list and serves lookups by walking it in order. Building a city
 * fills its fields from an XML element, and add() lists it, so the lookups by id, neighbour or
 * chance find nothing until cities have been added. A city holds only the id of its character, and
 * the arena picture comes from that character, looked up through Startup on each request.
 * displayCity() combines the city's texts with that picture on a databank card.
 */
#include "content/City.hpp"

#include "content/CardText.hpp"
#include "content/Character.hpp"
#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "ui/CursorClass.hpp"

#include <cmath>
#include <limits>

namespace vz {

namespace {

const FieldTable<City>& cityFields() {
    // Built on the first call and shared by all cities. The constructor lists the same names, so a
    // new field read from the file has to be entered in both places.
    static const FieldTable<City> table{{"id", &City::id},
                                        {"name", &City::name},
                                        {"character", &City::character},
                                        {"description", &City::description},
                                        {"shortDesc", &City::shortDesc},
                                        {"tagline", &City::tagline},
                                        {"trivia", &City::trivia},
                                        {"mpTileset", &City::mpTileset},
                                        {"mpDescription", &City::mpDescription},
                                        {"mpDefaultHealthFactor", &City::mpDefaultHealthFactor},
                                        {"inDatabank", &City::inDatabank}};
    return table;
}

// The listed position of the city with that id, 0 when none.
size_t positionOf(const std::string& id) {
    const auto& cities = City::activeCities();
    for (size_t i = 0; i < cities.size(); ++i) {
        if (cities[i]->id == id) return i;
    }
    return 0;
}

} // namespace

// The fallback id is built from the number of cities listed so far, before the fields are read:
// with three listed it is "defaultID_3". NaN marks a health factor that has not been set.
City::City(platform::XmlElement element)
    : XMLHandler(std::move(element)), id("defaultID_" + std::to_string(activeCities().size())),
      mpDefaultHealthFactor(std::numeric_limits<double>::quiet_NaN()) {
    for (const char* f :
         {"id", "name", "character", "description", "shortDesc", "tagline", "trivia", "mpTileset",
          "mpDescription", "mpDefaultHealthFactor", "inDatabank"}) {
        autoPopulateFromXML(f);
    }
}

FieldRef City::field(const std::string& fieldName) {
    return cityFields().find(*this, fieldName);
}

std::vector<std::shared_ptr<City>>& City::activeCities() {
    static std::vector<std::shared_ptr<City>> cities;
    return cities;
}

std::shared_ptr<City> City::add(platform::XmlElement element) {
    auto city = std::make_shared<City>(std::move(element));
    // When the id is already listed, the caller still gets the new city, but lookups go on
    // returning the earlier one.
    if (!getCityByID(city->id)) activeCities().push_back(city);
    return city;
}

std::string City::getRandomCityID() {
    const auto& cities = activeCities();
    if (cities.empty()) return {};
    double r = platform::runtime().random();
    // The small reduction keeps the index inside the list even for a draw of 1: with 4 cities, 1 *
    // 3.99999 floors to 3.
    auto at = static_cast<size_t>(std::floor(r * (cities.size() - 0.00001)));
    return cities[std::min(at, cities.size() - 1)]->id;
}

std::shared_ptr<City> City::getCityByID(const std::string& cityId) {
    for (const auto& c : activeCities()) {
        if (c->id == cityId) return c;
    }
    return nullptr;
}

std::shared_ptr<City> City::nextCity(const std::string& cityId) {
    const auto& cities = activeCities();
    if (cities.empty()) return nullptr;
    // An unknown id counts as position 0, so it leads to the second city. The remainder wraps the
    // end: with 3 cities, position 2 gives 3 % 3 = 0.
    return cities[(positionOf(cityId) + 1) % cities.size()];
}

std::shared_ptr<City> City::prevCity(const std::string& cityId) {
    const auto& cities = activeCities();
    if (cities.empty()) return nullptr;
    size_t p = positionOf(cityId);
    // Position 0 is handled apart because the unsigned subtraction would wrap to a huge index.
    return cities[p == 0 ? cities.size() - 1 : p - 1];
}

platform::DisplayObjectPtr City::getBackgroundClip(const std::string& cityId) {
    auto city = getCityByID(cityId);
    auto character = city ? Startup::getCharacter(city->character) : nullptr;
    return character ? character->getCharacterBackground() : nullptr;
}

void City::displayCity() const {
    auto card = platform::Library::create<platform::DisplayObjectContainer>("databankCity");
    if (!card || !Startup::ACTIVE_STAGE) return;
    setCardText(card.get(), "title", "titleText", name);
    setCardText(card.get(), "taglineText", "tagline", tagline);
    setCardText(card.get(), "descriptionText", "description", description);
    auto* layer =
        dynamic_cast<platform::DisplayObjectContainer*>(card->getChildByName("cityLayer").get());
    auto character = Startup::getCharacter(this->character);
    // A card without the layer, or an unknown character, still shows its texts, just without the
    // arena.
    if (layer && character) {
        if (auto background = character->getCharacterBackground()) layer->addChild(background);
    }
    Startup::ACTIVE_STAGE->addChild(card);
    CursorClass::resurfaceCursor();
}

void City::resetShared() {
    activeCities().clear();
}

} // namespace vz
