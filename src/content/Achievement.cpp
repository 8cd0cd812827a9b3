/*
 * Tracks achievements from reported statistics to the notice on screen. registerStatistic adds a
 * value to a stored total, tests the unearned achievements of that statistic and awards those
 * whose goal is met. An award is a date, held in the record and saved through
 * Startup::CURRENT_DATA, from which readAward restores it. Lookups, bonus sums and notices walk
 * one shared list. The shared achievementNotifierRunning flag lets one notice run at a time, and
 * announced_ marks the awards already handled.
 */
#include "content/Achievement.hpp"

#include "content/CardText.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "ui/CursorClass.hpp"

#include <chrono>
#include <cmath>
#include <ctime>

namespace vz {

namespace pf = vz::platform;

namespace {

const char* const FILLED_FIELDS[] = {
    "id",        "goalType",   "goalCheck",        "goalValue", "name", "description",
    "awardType", "awardValue", "awardDescription", "letter",    "tile", "steamTriggerOnAward"};

// Goes through the JSON encoder because std::to_string prints six fixed decimals and would turn 5
// into 5.000000.
std::string shortNumber(double value) {
    return pf::encodeJson(pf::Value(value));
}

std::string localDate(pf::Date date) {
    const std::time_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_mon counts from 0 and tm_year from 1900, hence the two offsets: January is stored as 0
    // and shown as 1. The day is that of the local time zone.
    return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
           std::to_string(local.tm_year + 1900);
}

} // namespace

std::string Achievement::dekeText(std::string text) {
    if (Startup::TURBOT_DEKE) return text;
    const std::string hidden = "Zavizoda";
    // Replaces the first occurrence; a second one in the same text would stay.
    if (auto at = text.find(hidden); at != std::string::npos)
        text.replace(at, hidden.size(), "Turbot");
    return text;
}

std::vector<std::shared_ptr<Achievement>>& Achievement::activeAchievements() {
    static std::vector<std::shared_ptr<Achievement>> list;
    return list;
}

// A record whose id is already listed is still returned, but it stays off the list and so receives
// no statistics and adds no bonus.
std::shared_ptr<Achievement> Achievement::add(platform::XmlElement element) {
    auto record = std::make_shared<Achievement>(std::move(element));
    if (!getAchievementByID(record->id)) activeAchievements().push_back(record);
    return record;
}

// The default id comes from the list size before this record joins it, so with five listed it is
// "defaultID_5". readAward runs last because its storage key contains the id, which the element
// may have replaced.
Achievement::Achievement(platform::XmlElement element)
    : XMLHandler(std::move(element)),
      id("defaultID_" + std::to_string(activeAchievements().size())),
      workingTile(pf::Library::create<Tile>("tileTemplate")) {
    for (const char* fieldName : FILLED_FIELDS)
        autoPopulateFromXML(fieldName);
    readAward();
}

FieldRef Achievement::field(const std::string& fieldName) {
    static const FieldTable<Achievement> table{
        {"id", &Achievement::id},
        {"goalType", &Achievement::goalType},
        {"goalCheck", &Achievement::goalCheck},
        {"goalValue", &Achievement::goalValue},
        {"name", &Achievement::name},
        {"description", &Achievement::description},
        {"awardType", &Achievement::awardType},
        {"awardValue", &Achievement::awardValue},
        {"awardDescription", &Achievement::awardDescription},
        {"letter", &Achievement::letter},
        {"tile", &Achievement::tile},
        {"steamTriggerOnAward", &Achievement::steamTriggerOnAward}};
    return table.find(*this, fieldName);
}

void Achievement::readAward() {
    const auto& store = Startup::CURRENT_DATA;
    awarded = store ? store->loadData(STORE_PREFIX + id).asDate() : std::nullopt;
    // An award restored from storage counts as announced, so loading does not bring its notice up
    // again.
    if (awarded) announced_ = true;
}

double Achievement::getSavedStatistic(const std::string& statistic) {
    const auto& store = Startup::CURRENT_DATA;
    if (!store) return 0;
    const double total = store->loadData(TRACKING_PREFIX + statistic).asNumber(0);
    // A NaN kept here would make later sums NaN too and fail the goal comparisons, so it restarts
    // from 0.
    return std::isnan(total) ? 0 : total;
}

// With 40 stored, a value of 5 saves 45; "total" goals then see 45 and "single" goals see 5. An
// absolute value is itself the total and leaves the stored one untouched.
void Achievement::registerStatistic(const std::string& statistic, double value, bool absolute) {
    double total = value;
    if (!absolute) {
        total = getSavedStatistic(statistic) + value;
        if (Startup::CURRENT_DATA)
            Startup::CURRENT_DATA->saveData(TRACKING_PREFIX + statistic, total);
    }
    // A copy: an award's notice may run code that reads the list.
    const auto list = activeAchievements();
    for (const auto& achievement : list) {
        // awarded is read inside the loop, so an achievement earned meanwhile by nested code is
        // not awarded twice.
        if (achievement->awarded || achievement->goalType != statistic) continue;
        if (achievement->goalMet(total, value)) achievement->awardAchievement();
    }
}

// An unknown goalCheck is not met by anything. The equality checks are exact: a total that goes
// from 9 to 11 passes over a totalEqual goal of 10.
bool Achievement::goalMet(double total, double fed) const {
    if (goalCheck == "totalMin") return total >= goalValue;
    if (goalCheck == "singleMin") return fed >= goalValue;
    if (goalCheck == "totalMax") return total <= goalValue;
    if (goalCheck == "singleMax") return fed <= goalValue;
    if (goalCheck == "totalEqual") return total == goalValue;
    if (goalCheck == "singleEqual") return fed == goalValue;
    return false;
}

void Achievement::awardAchievement() {
    // Must be set before the notifier runs, since that searches for awarded records not yet
    // announced.
    awarded = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    showNextAchievementNotifier();
    if (Startup::CURRENT_DATA) Startup::CURRENT_DATA->saveData(STORE_PREFIX + id, *awarded);
}

// Adds up the earned awards of one kind: values of 5 and 10 give 15, and none gives 0.
double Achievement::getAchievementAdjustment(const std::string& kind) {
    double sum = 0;
    for (const auto& achievement : activeAchievements()) {
        if (achievement->awarded && achievement->awardType == kind) sum += achievement->awardValue;
    }
    return sum;
}

std::shared_ptr<Achievement> Achievement::getAchievementByID(const std::string& id) {
    for (const auto& achievement : activeAchievements()) {
        if (achievement->id == id) return achievement;
    }
    return nullptr;
}

void Achievement::refreshAchievementStatus() {
    for (const auto& achievement : activeAchievements())
        achievement->readAward();
}

// Clears the records in memory but not the saved dates, so refreshAchievementStatus can bring
// stored awards back.
void Achievement::resetAchievements() {
    for (const auto& achievement : activeAchievements()) {
        achievement->awarded.reset();
        achievement->announced_ = false;
    }
}

// Shows at most one award per call, the first due in list order rather than in order of earning.
// While a notice is running the call does nothing, and the other awards stay due.
void Achievement::showNextAchievementNotifier() {
    if (achievementNotifierRunning) return;
    std::shared_ptr<Achievement> due;
    for (const auto& achievement : activeAchievements()) {
        if (achievement->awarded && !achievement->announced_) {
            due = achievement;
            break;
        }
    }
    if (!due) return;
    achievementNotifierRunning = true;
    due->announced_ = true;
    Tile::TILE_HELP_PAUSED = true;

    auto notice = pf::Library::create<pf::DisplayObjectContainer>("achievementNotifier");
    // Nothing can be shown, so the flag is released; left set, it would block later notices.
    if (!notice || !Startup::ACTIVE_STAGE) {
        achievementNotifierRunning = false;
        return;
    }
    auto* notifier =
        dynamic_cast<pf::DisplayObjectContainer*>(notice->getChildByName("notifier").get());
    // A missing or differently typed child makes dynamic_cast give null, and that part of the
    // notice is skipped.
    if (notifier) {
        if (auto* noticeTile =
                dynamic_cast<Tile*>(notifier->getChildByName("notifierTile").get())) {
            noticeTile->setLetter(due->letter.value_or(""), 0);
            noticeTile->setByTag(due->tile.value_or("n"), true);
        }
        for (const auto& [fieldName, text] :
             {std::pair<const char*, std::string>{"title", due->name},
              {"description", dekeText(due->description)},
              {"bonus", dekeText(due->awardDescription)}}) {
            if (auto* field =
                    dynamic_cast<pf::TextField*>(notifier->getChildByName(fieldName).get())) {
                field->setText(text);
            }
        }
    }
    Startup::ACTIVE_STAGE->addChild(notice);
    CursorClass::resurfaceCursor();
}

void Achievement::setTileIcon() {
    if (!workingTile) return;
    workingTile->setLetter(letter.value_or(""), 0);
    workingTile->setByTag(tile.value_or("n"), true);
    if (auto shader = workingTile->getChildByName("achievementShader")) {
        // The shader covers the icon as long as the achievement is unearned.
        shader->setVisible(!awarded);
    }
}

std::string Achievement::statusText() const {
    if (awarded) return "Achievement earned on " + localDate(*awarded);
    // Progress is shown for this check alone. The percentage is rounded down, so 199 of 200 reads
    // 99% and not 100%.
    if (goalCheck == "totalMin") {
        const double total = getSavedStatistic(goalType);
        // A goal of 0 is met by any total: show it complete rather than divide by zero.
        const double percent = goalValue == 0 ? 100 : std::floor(total / goalValue * 100);
        return "Progress: " + shortNumber(total) + "/" + shortNumber(goalValue) + " (" +
               shortNumber(percent) + "% complete)";
    }
    return "Not yet earned.";
}

void Achievement::displayAchievement() const {
    auto card = pf::Library::create<pf::DisplayObjectContainer>("databankAchievement");
    if (!card || !Startup::ACTIVE_STAGE) return;
    setCardText(card.get(), "title", "titleText", name);
    setCardText(card.get(), "goal", "goalText", dekeText(description));
    setCardText(card.get(), "award", "awardText", dekeText(awardDescription));
    setCardText(card.get(), "status", "statusText", statusText());
    Startup::ACTIVE_STAGE->addChild(card);
    CursorClass::resurfaceCursor();
}

// Records held elsewhere live on, and saved awards stay in storage. With the list empty, default
// ids start again at "defaultID_0".
void Achievement::resetShared() {
    activeAchievements().clear();
    achievementNotifierRunning = false;
}

} // namespace vz
