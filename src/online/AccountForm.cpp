/*
 * Builds what an account screen stands on: the constructor adds the title bar in code, and lookups
 * by name fetch the other parts from the art. A lookup that finds nothing throws, so callers get a
 * reference and need no null test. Messages go through one dialog object, placed on this screen or
 * on another container.
 */
#include "online/AccountForm.hpp"

#include "platform/text_field.hpp"
#include "ui/InfoPanel.hpp"
#include "ui/ModalDialog.hpp"

#include <stdexcept>

namespace vz {

namespace pf = vz::platform;

namespace {

template <class T> T& part(const pf::DisplayObjectContainer& screen, const std::string& name) {
    auto found = screen.child<T>(name);
    // The art and the code go together; a missing part is a fault of the build.
    if (!found) throw std::logic_error("the account screen's art has no part '" + name + "'");
    return *found;
}

} // namespace

AccountForm::AccountForm(const std::string& className, const std::string& title)
    : art::TimelineClip(className), request_(std::make_shared<UserAuthentication>()),
      dialog_(std::make_shared<ModalDialog>()) {
    // Made here rather than drawn in: the bar keeps itself at the visible area's corner.
    auto bar = std::make_shared<TitleBar>();
    // The name has to be set and the bar added before setTitle, which finds the bar by this name
    // and would throw otherwise.
    bar->setName("titleBar");
    addChild(bar);
    bar->enableBackButton();
    setTitle(title);
}

AccountForm::~AccountForm() = default;

pf::TextField& AccountForm::field(const std::string& name) const {
    return part<pf::TextField>(*this, name);
}

SquareButton& AccountForm::button(const std::string& name) const {
    return part<SquareButton>(*this, name);
}

TitleBar& AccountForm::titleBar() const {
    return part<TitleBar>(*this, "titleBar");
}

void AccountForm::setTitle(const std::string& title) {
    titleBar().setText(title, TITLE_TINT);
}

void AccountForm::showMessage(const std::string& text, pf::DisplayObjectContainer* on) {
    (on ? on : this)->addChild(dialog_->displayDialog(text, true));
}

void AccountForm::showWaiting() {
    addChild(dialog_->displayDialog(CONNECTING_MESSAGE, false));
}

pf::DisplayObjectContainer* AccountForm::removeSelf() {
    // Read first, because the link to the parent is gone once removeChild has run. A screen
    // without a parent is left alone and null is returned.
    pf::DisplayObjectContainer* from = parent();
    if (from) from->removeChild(this);
    return from;
}

void AccountForm::wireLegalNotice() {
    // Art without a legalNotice is accepted here, unlike the parts fetched through part().
    if (auto legal = getChildByName("legalNotice")) {
        legal->addEventListener(pf::MouseEvent::CLICK, this, [this](pf::Event&) {
            auto panel = std::make_shared<InfoPanel>();
            addChild(panel);
            panel->loadInfo("legal");
        });
    }
}

void AccountForm::clearFields(std::initializer_list<const char*> names) {
    for (const char* name : names)
        field(name).setText("");
}

} // namespace vz
