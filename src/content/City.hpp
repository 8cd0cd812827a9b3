#pragma once

#include "content/XMLHandler.hpp"
#include "platform/display_object.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz {

// An arena: its board of tile tags, its default health factor and its databank texts.
class City : public XMLHandler {
public:
    explicit City(platform::XmlElement element);

    // Every city of the core data, first of each id only, in file order.
    static std::vector<std::shared_ptr<City>>& activeCities();
    // Puts this class's shared state back as it starts.
    static void resetShared();
    // Builds a city and lists it unless its id is listed already.
    static std::shared_ptr<City> add(platform::XmlElement element);
    static std::string getRandomCityID();
    static std::shared_ptr<City> getCityByID(const std::string& id);
    static std::shared_ptr<City> nextCity(const std::string& id);
    static std::shared_ptr<City> prevCity(const std::string& id);
    // The arena of a city: the background clip of its character. None when the id names no
    // listed city or the city's character is unknown.
    static platform::DisplayObjectPtr getBackgroundClip(const std::string& id);

    // Shows the databank card of the city on top of the root; the card closes on a tap.
    void displayCity() const;

    FieldRef field(const std::string& name) override;

    std::string id;
    std::string name = "DefaultCity";
    std::string character;
    std::string description;
    std::string shortDesc;
    std::string tagline;
    std::string trivia;
    std::optional<std::string> mpTileset;
    std::optional<std::string> mpDescription;
    double mpDefaultHealthFactor;
    bool inDatabank = false;
};

} // namespace vz
