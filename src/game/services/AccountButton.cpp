/*
 * Runs the account screen: spawns it from a template, wires its buttons and turns typed text and
 * account answers into label text. The screen is remembered by id and looked up on each use, so
 * one that has vanished shows up as null instead of a dangling pointer. mode_ names the task in
 * progress; answers bringing typed text, a link code or the device list check it and are dropped
 * once the player has moved on. Callbacks also hold alive_ weakly, so an answer arriving after
 * this component is destroyed does not touch it.
 */
#include "game/services/AccountButton.h"

#include "platform/Engine.h"
#include "platform/FindDescendant.h"
#include "platform/Registry.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>
#include <utility>

namespace roadside {

// A button of the account screen; added in code, so scene data never names it.
class AccountChoice final : public Component {
  public:
    std::function<void()> onChoose;
    void onClick() override {
        // Calling an empty std::function would throw, so a choice without a handler does nothing.
        if (onChoose) onChoose();
    }
};

ROADSIDE_COMPONENT(AccountChoice, c) {}

ROADSIDE_COMPONENT(AccountButton, c) {
    c.field("screenTemplate", &AccountButton::screenTemplate)
        .field("rowTemplate", &AccountButton::rowTemplate)
        .field("rowSpacing", &AccountButton::rowSpacing)
        .field("rowsShown", &AccountButton::rowsShown)
        .op("EditName", &AccountButton::editName)
        .op("LinkDevice", &AccountButton::showLinkCode)
        .op("EnterCode", &AccountButton::enterCode)
        .op("ShowDevices", &AccountButton::showDevices)
        .op("CloseScreen", &AccountButton::closeScreen);
}

namespace {

// "9:58" for seconds left.
std::string minutesLeft(double seconds) {
    // Rounded up, so 597.2 s reads "9:58" and "0:00" does not appear while time remains. Negative
    // values count as zero.
    const auto s = static_cast<long>(std::ceil(std::max(0.0, seconds)));
    const long rest = s % 60;
    return std::to_string(s / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// "2027-01-02" in UTC.
std::string day(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// A name worth sending: not blank (the server checks the rest).
bool usableName(const std::string& name) {
    // An empty name fails as well, since there is no character to find.
    return name.find_first_not_of(' ') != std::string::npos;
}

} // namespace

// Wraps a member function so that it runs only while this component exists; the weak pointer tests
// that without extending its life. The return type is deduced, so this definition has to stand
// above its first use.
template <class F> auto AccountButton::guarded(F f) {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive, f](auto&&... args) {
        if (alive.lock()) (this->*f)(std::forward<decltype(args)>(args)...);
    };
}

PlayerAccount* AccountButton::account() const {
    return services().account;
}

GameObject* AccountButton::screen() const {
    // An id of 0 means that no screen is open.
    return screen_ ? scene().byId(screen_) : nullptr;
}

void AccountButton::setLabel(const char* name, const std::string& text) {
    if (GameObject* root = screen())
        if (GameObject* o = findDescendant(root, name))
            if (auto* l = o->get<TextLabel>()) l->text = text;
}

void AccountButton::onClick() {
    // A second press while the screen is open must not spawn another one over it.
    if (screen()) return;
    const Template* t = scene().templ(screenTemplate);
    GameObject* root = t ? scene().spawn(*t, {}) : nullptr;
    if (!root) return;
    screen_ = root->id();
    mode_ = Mode::Menu;
    auto choice = [&](const char* name, void (AccountButton::*pick)()) {
        if (GameObject* o = findDescendant(root, name)) o->add<AccountChoice>()->onChoose = guarded(pick);
    };
    choice("EditName", &AccountButton::editName);
    choice("LinkDevice", &AccountButton::showLinkCode);
    choice("EnterCode", &AccountButton::enterCode);
    choice("Devices", &AccountButton::showDevices);
    choice("Close", &AccountButton::closeScreen);
    setLabel("Name", account() ? account()->playerName() : "");
    // Without an account the screen still opens and can be closed, but the other four choices
    // return at once and this message stays.
    setLabel("Message", account() ? "" : kOffline);
    setLabel("Field", "");
}

void AccountButton::closeScreen() {
    TextEntry& entry = engine().textEntry();
    // The text entry belongs to the engine, so it is closed only when this screen's mode shows
    // that it asked for the text.
    if (mode_ == Mode::Naming || mode_ == Mode::EnteringCode) entry.close();
    if (GameObject* root = screen()) scene().destroy(*root);
    screen_ = 0;
    mode_ = Mode::Menu;
    code_.reset();
}

void AccountButton::update() {
    if (screen_ && !screen()) {
        // Only the id is cleared here; the next onClick puts the mode back to Menu.
        screen_ = 0; // gone with a reload
        return;
    }
    if (!screen()) return;
    const TextEntry& entry = engine().textEntry();
    // Typed text is copied into the field every frame, with an underscore standing in for the
    // cursor.
    if ((mode_ == Mode::Naming || mode_ == Mode::EnteringCode) && entry.open())
        setLabel("Field", entry.text() + "_");
    if (mode_ == Mode::LinkCode && code_) {
        const double left = code_->expiresAt - clock().preciseTime();
        if (left > 0) {
            setLabel("Message", "TYPE IT ON THE OTHER DEVICE  " + minutesLeft(left));
        } else {
            setLabel("Field", "");
            setLabel("Message", kCodeExpired);
            // Dropping the code makes the expiry branch run only once; the mode stays LinkCode.
            code_.reset();
        }
    }
    // Refreshed each frame, so a name changed by a rename or by linking appears without a callback
    // of its own.
    if (PlayerAccount* a = account(); a && mode_ != Mode::Naming) setLabel("Name", a->playerName());
}

void AccountButton::editName() {
    PlayerAccount* a = account();
    if (!a || !screen()) return;
    clearRows();
    // Set before asking, because the answer is accepted only while the mode is still Naming.
    mode_ = Mode::Naming;
    code_.reset();
    setLabel("Message", kTypeName);
    std::weak_ptr<bool> alive = alive_;
    engine().textEntry().ask({a->playerName(), 32, false}, [this, alive](std::optional<std::string> name) {
        // The alive test has to come first: reading mode_ would already touch a destroyed object.
        if (!alive.lock() || mode_ != Mode::Naming) return;
        mode_ = Mode::Menu;
        setLabel("Field", "");
        // Fetched again because the account may have changed while the player was typing.
        PlayerAccount* acc = account();
        if (!name || !acc) {
            setLabel("Message", "");
            return;
        }
        if (!usableName(*name)) {
            setLabel("Message", kNameRefused);
            return;
        }
        setLabel("Message", kSavingName);
        // The mode is Menu again by now, so renamed checks only that the screen is still there.
        acc->rename(*name, guarded(&AccountButton::renamed));
    });
}

void AccountButton::renamed(bool ok) {
    if (!screen()) return;
    setLabel("Message", ok ? kNameSaved : kNameRefused);
}

void AccountButton::showLinkCode() {
    PlayerAccount* a = account();
    if (!a || !screen()) return;
    if (mode_ == Mode::Naming || mode_ == Mode::EnteringCode) engine().textEntry().close();
    clearRows();
    mode_ = Mode::LinkCode;
    // Forgets an earlier code, so that update does not go on counting it down while the new one is
    // on its way.
    code_.reset();
    setLabel("Field", "");
    setLabel("Message", kGettingCode);
    std::weak_ptr<bool> alive = alive_;
    a->requestLinkCode([this, alive](std::optional<LinkCode> code) {
        if (!alive.lock() || mode_ != Mode::LinkCode || !screen()) return;
        if (!code) {
            setLabel("Message", kNoAnswer);
            return;
        }
        // Storing the code is what starts the countdown: update finds it on its next run and
        // replaces the waiting message with the time left.
        code_ = std::move(code);
        setLabel("Field", code_->code);
    });
}

void AccountButton::enterCode() {
    PlayerAccount* a = account();
    if (!a || !screen()) return;
    clearRows();
    mode_ = Mode::EnteringCode;
    code_.reset();
    setLabel("Message", kTypeCode);
    std::weak_ptr<bool> alive = alive_;
    engine().textEntry().ask({"", 9, true}, [this, alive](std::optional<std::string> code) {
        if (!alive.lock() || mode_ != Mode::EnteringCode) return;
        // Leaving EnteringCode first stops update from writing the typed text back into the field
        // cleared below.
        mode_ = Mode::Menu;
        setLabel("Field", "");
        PlayerAccount* acc = account();
        if (!code || !acc) {
            setLabel("Message", "");
            return;
        }
        setLabel("Message", kLinking);
        acc->link(*code, guarded(&AccountButton::linked));
    });
}

void AccountButton::linked(LinkResult result) {
    // The screen may have been closed while the request was under way, and then there is nowhere
    // to show the result.
    if (!screen()) return;
    switch (result) {
    case LinkResult::Linked:
        setLabel("Message", kLinked);
        break;
    case LinkResult::WrongCode:
        setLabel("Message", kWrongCode);
        break;
    case LinkResult::TooManyTries:
        setLabel("Message", kTooManyCodes);
        break;
    case LinkResult::Offline:
        setLabel("Message", kNoAnswer);
        break;
    }
}

void AccountButton::showDevices() {
    PlayerAccount* a = account();
    if (!a || !screen()) return;
    if (mode_ == Mode::Naming || mode_ == Mode::EnteringCode) engine().textEntry().close();
    // Rows already on show stay until the new list arrives, when showRows clears them.
    mode_ = Mode::Devices;
    code_.reset();
    setLabel("Field", "");
    setLabel("Message", kLoadingDevices);
    std::weak_ptr<bool> alive = alive_;
    a->listDevices([this, alive](std::optional<std::vector<DeviceInfo>> list) {
        if (!alive.lock() || mode_ != Mode::Devices || !screen()) return;
        if (!list) {
            setLabel("Message", kNoAnswer);
            return;
        }
        // A negative rowsShown becomes 0 first, since the unsigned cast would turn it into a huge
        // count.
        const auto shown = static_cast<std::size_t>(std::max(0, rowsShown));
        // Built before the list is cut, while its size is still the full count: five devices with
        // room for three give "3 OF 5 DEVICES SHOWN".
        setLabel("Message", list->size() > shown ? std::to_string(shown) + " OF " +
                                                       std::to_string(list->size()) + " DEVICES SHOWN"
                                                 : "");
        if (list->size() > shown) list->resize(shown);
        showRows(*list);
    });
}

void AccountButton::clearRows() {
    GameObject* root = screen();
    GameObject* list = root ? findDescendant(root, "List") : nullptr;
    if (!list) return;
    for (GameObject* row : list->children())
        scene().destroy(*row);
}

void AccountButton::showRows(const std::vector<DeviceInfo>& devices) {
    clearRows();
    GameObject* root = screen();
    GameObject* list = root ? findDescendant(root, "List") : nullptr;
    const Template* t = scene().templ(rowTemplate);
    if (!list || !t) return;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const DeviceInfo& d = devices[i];
        GameObject* row = scene().spawn(*t, {});
        if (!row) return;
        row->setParent(list, false);
        // Rows by place, so each has a path of its own ("List/Row1/SignOut").
        row->setName("Row" + std::to_string(i));
        // Rows go downwards from the list's origin: with a spacing of 70, the third row sits at y
        // = -140.
        row->localPosition = {0, -rowSpacing * static_cast<float>(i), 0};
        auto text = [&](const char* name, const std::string& value) {
            if (GameObject* o = findDescendant(row, name))
                if (auto* l = o->get<TextLabel>()) l->text = value;
        };
        text("Device", d.name);
        text("Seen", "SEEN " + day(d.lastSeen));
        GameObject* signOut = findDescendant(row, "SignOut");
        GameObject* self = findDescendant(row, "This");
        if (self) self->setActive(d.current);
        if (!signOut) continue;
        // The device in use shows its "This" label in place of the button, and the loop moves on
        // before giving it a handler.
        signOut->setActive(!d.current);
        if (d.current) continue;
        std::weak_ptr<bool> alive = alive_;
        // Copied by value because d refers into a list that is gone by the time the button is
        // pressed.
        const std::int64_t id = d.id;
        signOut->add<AccountChoice>()->onChoose = [this, alive, id] {
            if (!alive.lock()) return;
            PlayerAccount* a = account();
            if (!a) return;
            a->signOutDevice(id, [this, alive](bool ok) {
                // After a change of mode the answer is ignored, so it cannot pull the player back
                // to the device list.
                if (!alive.lock() || mode_ != Mode::Devices) return;
                if (!ok) {
                    setLabel("Message", kNoAnswer);
                    return;
                }
                // Asks for the whole list again instead of removing one row, which also renews the
                // count and lets a device that did not fit move up.
                showDevices();
            });
        };
    }
}

} // namespace roadside
