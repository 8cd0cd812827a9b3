/*
 * Requests the friend list on construction and turns the reply into rows. Reply and list pane can
 * be ready in either order, so eventReply and listReady each check for the other, and whichever
 * comes second calls fillList.
 */
#include "online/FriendPicker.hpp"

#include "core/StringUtils.hpp"
#include "core/UserAuthentication.hpp"
#include "online/FriendLineItem.hpp"
#include "platform/text_field.hpp"
#include "ui/ScrollablePane.hpp"

#include <iostream>

namespace vz {

namespace pf = vz::platform;

namespace {

// Keeps empty pieces, so the result has at least one and pieces[0] exists even for empty text:
// "a||b" gives "a", "", "b". The pieces are views into text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // At the last piece end is npos; the oversized length is cut by substr to what remains.
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

} // namespace

FriendPicker::FriendPicker() : loader_(std::make_shared<pf::URLLoader>()) {
    loader_->addEventListener(pf::Event::COMPLETE, this, &FriendPicker::eventReply);
    loader_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &FriendPicker::eventFailed);
    loader_->load(UserAuthentication::scriptRequest(UserAuthentication::FRIEND_INFO_SCRIPT, {}));
    filterProperty = "searchFilter";
}

std::vector<FriendPicker::Entry> FriendPicker::parseEntries(const std::string& reply) {
    std::vector<Entry> entries;
    for (std::string_view entry : split(reply, '|')) {
        if (entry.empty()) continue;
        const auto pieces = split(entry, ',');
        // An entry without a comma gets an empty name, and pieces after the second are ignored:
        // "7, Ace ,x" becomes id "7", name "Ace".
        Entry parsed{StringUtils::trim(pieces[0]),
                     pieces.size() > 1 ? StringUtils::trim(pieces[1]) : std::string()};
        if (parsed.id.empty()) continue;
        entries.push_back(std::move(parsed));
    }
    return entries;
}

void FriendPicker::eventReply() {
    replyText_ = loader_->data();
    entries_ = parseEntries(replyText_);
    replied_ = true;
    if (list()) fillList();
}

void FriendPicker::eventFailed(pf::IOErrorEvent& event) {
    // The list stays empty; the player is not told.
    std::cerr << "vocabrazor: the friend list could not be loaded: " << event.text << '\n';
}

void FriendPicker::listReady() {
    if (replied_) fillList();
}

void FriendPicker::fillList() {
    ScrollablePane& pane = *list();
    for (const auto& entry : entries_) {
        auto row = std::make_shared<FriendLineItem>();
        row->addFriendData(entry.id, entry.name, pane.contentWidth() - 2);
        pane.addToList(row);
    }
    // Whatever was typed before the rows arrived still applies; an empty field shows them all.
    pane.filterList(filterField()->text(), filterProperty);
}

} // namespace vz
