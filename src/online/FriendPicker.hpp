#pragma once

#include "online/PickerWindow.hpp"
#include "platform/http.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vz {

// The player's friends on the social network, from the data server, as a filterable list of
// friend rows. No screen of this build opens it.
class FriendPicker : public PickerWindow {
public:
    struct Entry {
        std::string id;
        std::string name;
        bool operator==(const Entry&) const = default;
    };

    // Sends the friend-list request at once.
    FriendPicker();

    // "id,name|id,name|...": white space around each piece is dropped, and entries with no id
    // (empty or blank ones, as after a trailing "|") are skipped.
    static std::vector<Entry> parseEntries(const std::string& reply);

    const std::string& replyText() const { return replyText_; }
    const std::vector<Entry>& entries() const { return entries_; }

protected:
    void listReady() override;

private:
    void eventReply();
    void eventFailed(platform::IOErrorEvent& event);
    void fillList();

    std::shared_ptr<platform::URLLoader> loader_;
    std::string replyText_;
    std::vector<Entry> entries_;
    bool replied_ = false;
};

} // namespace vz
