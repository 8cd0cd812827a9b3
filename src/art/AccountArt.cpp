/*
 * Registers three form screens as clip designs, each a flat list of named parts with fixed
 * positions. The register call only stores the design functions; one runs when its class is first
 * looked up or prepared, and the small builders here then turn names, coordinates and texts into
 * parts. Nothing reacts to input here: calling code finds the parts by name, so renaming one
 * breaks whoever looks it up. The backdrop comes first in each list so that the form lies over it.
 */
#include "art/AccountArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/Cover.hpp"
#include "art/PartBuilders.hpp"
#include "platform/sprite.hpp"

#include <string>
#include <vector>

namespace vz::art {

namespace pf = vz::platform;

namespace {

constexpr std::uint32_t DEEP = 0x070B16, SLATE = 0x18233A, GRID = 0xFF99FF;
constexpr std::uint32_t FIELD_FILL = 0x0D1322, FIELD_EDGE = 0x5A6A86, LABEL = 0xFFCC99;
constexpr std::uint32_t NOTE = 0xB8C4D4, LINK = 0x99CCFF;
constexpr double FIELD_X = 120, FIELD_W = 400, FIELD_H = 44, LABEL_H = 26;

void drawBackdrop(pf::Graphics& g, const Palette&) {
    g.beginGradientFill(pf::GradientType::Linear, {SLATE, DEEP}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(900, 1300, 90, -130, -170));
    g.drawRect(COVER_X, COVER_Y, COVER_W, COVER_H);
    g.endFill();
    // A faint floor grid under the form, fading towards the top.
    for (double y = 620; y < 1400; y += 36) {
        // The opacity rises with y, from 0.05 at 620 to about 0.16 on the last line at 1376.
        g.lineStyle(1, GRID, 0.05 + (y - 620) / 7000);
        g.moveTo(COVER_X, y);
        g.lineTo(COVER_X + COVER_W, y);
    }
    // These lines fan out from the top of the grid to suggest depth. Each top end lies a quarter
    // as far from the centre line x = 320 as its bottom end, so the outermost pair runs from 80 to
    // -640 and from 560 to 1280.
    for (double x = -640; x <= 1280; x += 80) {
        g.lineStyle(1, GRID, 0.07);
        g.moveTo(320 + (x - 320) * 0.25, 620);
        g.lineTo(x, 1400);
    }
}

// A text field the player types into, in a framed box; the code reads and writes its text.
PartDesign inputPart(std::string name, double y, bool password) {
    PartDesign part;
    part.name = std::move(name);
    part.x = FIELD_X;
    part.y = y;
    // The factory runs later than this function, so it captures the flag by value. It builds a new
    // field on each call, which keeps typed text from being shared between instances.
    part.make = [password] {
        // The caption box starts at 0, 0 because the part itself carries the position; an offset
        // here would be added to it.
        auto field = captionField(
            caption("Aldrich", 22, 0xFFFFFF, pf::TextFormatAlign::Left, 0, 0, FIELD_W, FIELD_H));
        field->setType(pf::TextFieldType::Input);
        field->setSelectable(true);
        field->setDisplayAsPassword(password);
        field->setBackground(true);
        field->setBackgroundColor(FIELD_FILL);
        field->setBorder(true);
        field->setBorderColor(FIELD_EDGE);
        return field;
    };
    return part;
}

// Unlike an input, a label carries its position in the caption. It is LABEL_H tall, so an input
// placed at y + LABEL_H begins exactly where its label ends.
PartDesign labelPart(std::string name, double y, std::string text) {
    return textPart(
        std::move(name),
        caption("Audiowide", 15, LABEL, pf::TextFormatAlign::Left, FIELD_X, y, FIELD_W, LABEL_H),
        std::move(text));
}

PartDesign widePart(std::string name, double x, double y, double scale = 1) {
    return nested(std::move(name), "buttonSquareWide", x, y, scale);
}

// A tappable line of small print.
PartDesign legalPart(double y) {
    PartDesign part;
    part.name = "legalNotice";
    part.y = y;
    part.make = [] {
        auto notice = std::make_shared<pf::Sprite>();
        notice->setButtonMode(true);
        auto& g = notice->graphics();
        // The fill is fully transparent but gives the sprite a solid area to hit, so taps between
        // the letters count too.
        g.beginFill(0x000000, 0);
        g.drawRect(60, 0, 520, 44);
        g.endFill();
        auto text =
            captionField(caption("Aldrich", 13, LINK, pf::TextFormatAlign::Center, 60, 0, 520, 44));
        text->setMultiline(true);
        text->setWordWrap(true);
        // The text ignores the mouse so that a tap lands on the notice sprite, which acts as the
        // button.
        text->setMouseEnabled(false);
        text->setText("By using an account you accept the terms of use.\rTap here to read the "
                      "legal notice.");
        notice->addChild(text);
        return notice;
    };
    return part;
}

// A label at 130 puts its field at 156 to 200, leaving 20 units before the next label at 220.
ClipDesign loginScreenDesign() {
    ClipDesign design;
    design.parts = {drawn("background", drawBackdrop),
                    labelPart("usernameLabel", 130, "USERNAME"),
                    inputPart("usernameEntry", 130 + LABEL_H, false),
                    labelPart("passwordLabel", 220, "PASSWORD"),
                    inputPart("passwordEntry", 220 + LABEL_H, true),
                    widePart("persistLoginToggle", 170, 330),
                    widePart("loginButton", 155, 440, 1.1),
                    widePart("newAccountButton", 170, 560),
                    widePart("forgotPassword", 170, 660),
                    legalPart(790)};
    return design;
}

ClipDesign createAccountScreenDesign() {
    ClipDesign design;
    design.parts = {drawn("background", drawBackdrop)};
    // The label part takes the entry's name plus "Label", as in "usernameEntryLabel", whereas the
    // login form calls its own "usernameLabel".
    const struct {
        const char* name;
        const char* label;
        bool password;
    } fields[] = {{"usernameEntry", "USERNAME", false},
                  {"passwordEntry", "PASSWORD", true},
                  {"passwordEntryConfirm", "CONFIRM PASSWORD", true},
                  {"emailEntry", "EMAIL (OPTIONAL)", false},
                  {"emailEntryConfirm", "CONFIRM EMAIL", false}};
    double y = 100;
    for (const auto& f : fields) {
        design.parts.push_back(labelPart(std::string(f.name) + "Label", y, f.label));
        design.parts.push_back(inputPart(f.name, y + LABEL_H, f.password));
        // A row is 26 of label, 44 of field and 18 of gap. Five rows from 100 end at 522, clear of
        // the button at 560; a sixth would run into it.
        y += 88;
    }
    design.parts.push_back(widePart("createAccountButton", 155, 560, 1.1));
    design.parts.push_back(textPart(
        "extraText", caption("Aldrich", 14, NOTE, pf::TextFormatAlign::Center, 80, 680, 480, 70),
        "Usernames may not contain : ; , ` | or ~\rThe email address is optional.", true));
    design.parts.push_back(legalPart(790));
    return design;
}

// Some parts share the same space: the change email button at 160 lies among the email fields, and
// the change password button at 300 among the new password fields. The design hides neither set,
// so the choice of what to show belongs to the code that uses the clip.
ClipDesign modifyAccountScreenDesign() {
    ClipDesign design;
    design.parts = {drawn("background", drawBackdrop),
                    labelPart("currentPasswordLabel", 60, "CURRENT PASSWORD"),
                    inputPart("oldPasswordEntry", 60 + LABEL_H, true),
                    widePart("changeEmailButton", 170, 160),
                    labelPart("newEmailLabel", 150, "NEW EMAIL"),
                    inputPart("emailEntry", 150 + LABEL_H, false),
                    inputPart("emailEntryConfirm", 150 + LABEL_H + 52, false),
                    widePart("changePasswordButton", 170, 300),
                    labelPart("newPasswordLabel", 290, "NEW PASSWORD"),
                    inputPart("newPasswordEntry", 290 + LABEL_H, true),
                    inputPart("newPasswordEntryConfirm", 290 + LABEL_H + 52, true),
                    widePart("multiplayerSettingsButton", 170, 440),
                    widePart("emailNotifyButton", 20, 440),
                    widePart("multiplayerChallengeButton", 320, 440),
                    widePart("persistLoginToggle", 170, 560),
                    widePart("saveChangesButton", 155, 670, 1.1),
                    widePart("logOutButton", 170, 800)};
    return design;
}

} // namespace

void registerAccountArt() {
    defineClip("loginScreen", loginScreenDesign);
    defineClip("createAccountScreen", createAccountScreenDesign);
    defineClip("modifyAccountScreen", modifyAccountScreenDesign);
}

} // namespace vz::art
