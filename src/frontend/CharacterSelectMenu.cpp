#include "frontend/CharacterSelectMenu.hpp"

#include "art/CaptionText.hpp"
#include "art/TransitionArt.hpp"
#include "shell/DataManager.hpp"
#include "shell/Startup.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t PLATE_COLOUR = 0x00FFFF;
constexpr std::uint32_t BACK_COLOUR = 0x999999;
constexpr double PLATE_W = 280, PLATE_H = 84;
constexpr double FIRST_ROW = 170, ROW_STEP = 100;

struct Plate {
    std::string id;
    std::string name;
};

// Playable characters in file order; "turbot" stands in the place of "zavizoda" until the decoy
// has been played.
std::vector<Plate> plates() {
    std::vector<Plate> list;
    if (!Startup::ACTIVE_STAGE) return list;
    const auto characters = Startup::ACTIVE_STAGE->coreData().child("characters");
    for (const auto& entry : characters.children("character")) {
        std::string id = entry.attribute("id").value_or("");
        if (entry.attribute("playable").value_or("") != "true") continue;
        if (id == "zavizoda" && !Startup::TURBOT_DEKE) {
            for (const auto& other : characters.children("character")) {
                if (other.attribute("id").value_or("") == "turbot") {
                    list.push_back({"turbot", other.attribute("name").value_or("turbot")});
                }
            }
            continue;
        }
        list.push_back({id, entry.attribute("name").value_or(id)});
    }
    return list;
}

std::string upper(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string progressCaption(const std::string& id) {
    if (!Startup::CURRENT_DATA) return "NEW GAME";
    pf::Value level = Startup::CURRENT_DATA->loadData("LOCAL_CURRENT_LEVEL_" + id);
    return level.asNumber(0) > 0 ? "RESUME GAME" : "NEW GAME";
}

} // namespace

void CharacterSelectMenu::initialize(const platform::XmlElement&) {
    multiplayerMode = Startup::IS_MULTIPLAYER_GAME;
    activeDisplay = std::make_shared<pf::Sprite>();
    activeDisplay->setName("characterSelect");
    auto& g = activeDisplay->graphics();
    g.beginGradientFill(pf::GradientType::Linear, {0x10283A, 0x060B12}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(1040, 1560, 90, -200, -300));
    g.drawRect(-200, -300, 1040, 1560);
    g.endFill();
    auto title = art::captionField(
        {.font = "Audiowide", .size = 34, .color = 0xFFCC99, .y = 70, .width = 640, .height = 50});
    title->setName("titleText");
    title->setText(multiplayerMode ? (Startup::MULTIPLAYER_DATA.empty() ? "ISSUE A CHALLENGE"
                                                                        : "ACCEPT THE CHALLENGE")
                                   : "SELECT YOUR CHAMPION");
    activeDisplay->addChild(title);

    auto list = plates();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& plate = list[i];
        auto panel = art::captionedPanel(plate.id, upper(plate.name),
                                         multiplayerMode ? "CHALLENGE" : progressCaption(plate.id),
                                         PLATE_COLOUR, PLATE_W, PLATE_H);
        panel->setPosition(i % 2 == 0 ? 30 : 330, FIRST_ROW + ROW_STEP * double(i / 2));
        std::string id = plate.id;
        panel->addEventListener(pf::MouseEvent::CLICK, this,
                                [this, id](pf::Event&) { eventChoose(id); });
        activeDisplay->addChild(panel);
    }
    auto back = art::captionedPanel("backButton", "BACK", "", BACK_COLOUR, 200, 70);
    back->setPosition(220, FIRST_ROW + ROW_STEP * double((list.size() + 1) / 2) + 20);
    back->addEventListener(pf::MouseEvent::CLICK, this, [this](pf::Event&) { eventBack(); });
    activeDisplay->addChild(back);
}

void CharacterSelectMenu::eventChoose(const std::string& id) {
    activeCharacterID = id;
    dispatchEvent(pf::Event(START_TOURNAMENT));
}

void CharacterSelectMenu::eventBack() {
    dispatchEvent(pf::Event(CANCEL_TOURNAMENT));
}

} // namespace vz
