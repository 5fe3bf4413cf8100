/*
 * Keeps the saved game and a cloud copy of it in step through the services' CloudSaveClient.
 * update() drives the work: a new sign-in starts a comparison, whose answer uploads this game,
 * loads the cloud's or opens the dialog, and once that is settled a timer starts uploads of
 * changed games. The button's own uploads and the dialog's choice to keep the device's game report
 * through answered(), while timed uploads stay silent unless they meet a conflict. The flags for a
 * running comparison, a running upload and an open dialog keep these paths from overlapping.
 * Client callbacks hold a weak reference to alive_, so an answer that comes after the component is
 * gone is dropped.
 */
#include "game/services/CloudSaveButton.h"

#include "game/economy/moneyUp.h"
#include "game/services/SavedKeys.h"
#include "game/station/StationKeys.h"
#include "platform/Engine.h"
#include "platform/FindDescendant.h"
#include "platform/MemoryStore.h"
#include "platform/Registry.h"

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace roadside {

// A choice button of the conflict dialog; added in code, so scene data never names it.
class CloudSaveChoice final : public Component {
  public:
    std::function<void()> onChoose;
    void onClick() override {
        if (onChoose) onChoose();
    }
};

ROADSIDE_COMPONENT(CloudSaveChoice, c) {}

ROADSIDE_COMPONENT(CloudSaveButton, c) {
    c.field("statusTxt", &CloudSaveButton::statusTxt)
        .field("conflictTemplate", &CloudSaveButton::conflictTemplate);
}

// The achievement flags travel with the game they were earned in: the cloud
// carries every key of the saved game.
nlohmann::json savedGameKeys(const PreferenceStore& store) {
    // A key the store doesn't hold is written with its initial value, so the result has the same
    // set of keys for every store and two games can be compared with a plain !=.
    nlohmann::json keys = nlohmann::json::object();
    for (const savedKeys::Key& k : savedKeys::all()) {
        if (k.stored == stationKeys::Stored::Int)
            keys[k.key] = store.getInt(k.key, static_cast<std::int32_t>(k.initial));
        else
            keys[k.key] = store.getString(k.key, std::to_string(k.initial));
    }
    return keys;
}

void restoreSavedGame(PreferenceStore& store, const nlohmann::json& keys) {
    // Walks the known keys, not the incoming ones: unknown names in the cloud's copy are ignored,
    // and a key it lacks keeps the value already in the store.
    for (const savedKeys::Key& k : savedKeys::all()) {
        const auto it = keys.find(k.key);
        if (it == keys.end()) continue;
        if (k.stored == stationKeys::Stored::Int) {
            if (!it->is_number_integer()) continue;
            // Checked before the signed read below, where a huge unsigned number would wrap:
            // 18446744073709551615 would turn into -1 and pass the range test.
            if (it->is_number_unsigned() &&
                it->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
                continue;
            const auto v = it->get<std::int64_t>();
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max())
                store.setInt(k.key, static_cast<std::int32_t>(v));
        } else if (it->is_string() && stationKeys::parseMoney(it->get<std::string>())) {
            // parseMoney only decides whether the text is acceptable; the text itself is stored
            // unchanged.
            store.setString(k.key, it->get<std::string>());
        }
    }
    store.commit();
}

std::string savedGameSummary(const nlohmann::json& keys) {
    std::int64_t money = 0;
    // contains() must come first, because operator[] on a const json object may not be given a
    // missing key. Missing or unreadable money counts as 0, and a missing level as the initial
    // one.
    if (keys.contains(stationKeys::kMoney) && keys[stationKeys::kMoney].is_string()) {
        if (auto m = stationKeys::parseMoney(keys[stationKeys::kMoney].get<std::string>())) money = *m;
    }
    constexpr const char* levelKey = stationKeys::keyOf(&priceUp::myStationUp);
    std::int64_t level = stationKeys::initialOf(&priceUp::myStationUp);
    if (keys.contains(levelKey) && keys[levelKey].is_number_integer())
        level = keys[levelKey].get<std::int64_t>();
    // The money as the counter writes it (1234 reads 1.2k), without the
    // counter's leading space below a thousand.
    std::string shown = moneyUp::moneyText(money);
    if (!shown.empty() && shown[0] == ' ') shown.erase(0, 1);
    return "$" + shown + "  LEVEL " + std::to_string(level);
}

std::function<void(const CloudSaveResult&)> CloudSaveButton::handler() {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive](const CloudSaveResult& r) {
        if (alive.lock()) answered(r);
    };
}

void CloudSaveButton::showStatus(const char* text) {
    if (TextLabel* l = statusTxt.get()) l->text = text;
}

void CloudSaveButton::reloadSaying(const char* text) {
    // The status goes on the rebuilt scene's button. The game it starts
    // with is the cloud's, just taken: that button compares nothing until
    // the next sign-in, so what the new scene writes at its start is not
    // sent up as a change at once.
    Engine& e = engine();
    // The flag is shared with the hook and cleared on its first run, so later reloads don't repeat
    // the message. The hook captures the engine and the text pointer but not this button, which
    // belongs to the scene being replaced; the text must therefore outlive the reload, as the
    // class's string constants do.
    auto once = std::make_shared<bool>(true);
    e.addReloadHook([&e, once, text] {
        if (!std::exchange(*once, false)) return;
        for (Component* c : e.scene().liveComponents())
            if (auto* b = dynamic_cast<CloudSaveButton*>(c)) {
                b->showStatus(text);
                if (const CloudSaveClient* cloud = b->services().cloud) b->signInsSeen_ = cloud->signIns();
            }
    });
    e.requestReload();
}

void CloudSaveButton::onStart() {
    // The first timed check comes a full kAutoSeconds after the start, not at once.
    nextUpload_ = clock().preciseTime() + kAutoSeconds;
    std::weak_ptr<bool> alive = alive_;
    engine().addLeaveHook([this, alive] {
        if (alive.lock()) leaving();
    });
}

bool CloudSaveButton::changedSinceSync() const {
    const nlohmann::json now = savedGameKeys(store());
    const CloudSaveClient* cloud = services().cloud;
    if (cloud && cloud->syncedKeys().is_object()) return now != cloud->syncedKeys();
    // Synced before the device kept what it synced: taken as changed, so
    // nothing is overwritten without asking.
    if (cloud && cloud->syncedVersion() > 0) return true;
    // Nothing is ever written to this store, so its keys are all initial values: a device that
    // never synced counts as changed only once its game differs from a new one.
    static const MemoryStore fresh;
    return now != savedGameKeys(fresh);
}

void CloudSaveButton::update() {
    CloudSaveClient* cloud = services().cloud;
    if (!cloud) return;
    if (cloud->signIns() != signInsSeen_) {
        signInsSeen_ = cloud->signIns();
        compareWithCloud();
    }
    // A failed comparison sets nextUpload_ kRetrySeconds ahead, so the timer shared with uploads
    // also paces this retry.
    if (compareAgain_ && cloud->reachable() && clock().preciseTime() >= nextUpload_) {
        compareAgain_ = false;
        compareWithCloud();
    }
    if (clock().preciseTime() < nextUpload_) return;
    nextUpload_ = clock().preciseTime() + kAutoSeconds;
    // uploadAgain_ is cleared only when an upload really begins, so a turn refused by the guards
    // in uploadQuietly() doesn't lose the pending retry.
    if (uploadAgain_ || changedSinceSync()) uploadQuietly();
}

void CloudSaveButton::uploadQuietly() {
    CloudSaveClient* cloud = services().cloud;
    // Only once the two copies were compared: an upload before that would
    // be a conflict of its own.
    if (!cloud || dialog_ || uploading_ || comparing_ || compareAgain_ || signInsSeen_ == 0) return;
    // Set before the call, so that an answer given from within uploadSave() still leaves the flag
    // cleared.
    uploading_ = true;
    uploadAgain_ = false;
    std::weak_ptr<bool> alive = alive_;
    cloud->uploadSave(savedGameKeys(store()), [this, alive](const CloudSaveResult& r) {
        if (!alive.lock()) return;
        uploading_ = false;
        if (r.kind == CloudSaveResult::Kind::Offline) {
            uploadAgain_ = true;
            nextUpload_ = clock().preciseTime() + kRetrySeconds;
        } else if (r.kind == CloudSaveResult::Kind::Conflict) {
            answered(r);
        }
    });
}

void CloudSaveButton::leaving() {
    CloudSaveClient* cloud = services().cloud;
    // Unlike uploadQuietly(), this doesn't stop for an upload under way: changes made since that
    // one was sent still go out. No callback is passed, as nothing here waits for the answer.
    if (!cloud || dialog_ || comparing_ || compareAgain_ || signInsSeen_ == 0) return;
    if (changedSinceSync() || uploadAgain_) cloud->uploadSaveNow(savedGameKeys(store()));
}

void CloudSaveButton::compareWithCloud() {
    CloudSaveClient* cloud = services().cloud;
    if (!cloud || comparing_ || dialog_) return;
    comparing_ = true;
    std::weak_ptr<bool> alive = alive_;
    cloud->fetchSave([this, alive](const CloudSaveResult& r) {
        if (!alive.lock()) return;
        comparing_ = false;
        compared(r);
    });
}

void CloudSaveButton::compared(const CloudSaveResult& r) {
    CloudSaveClient* cloud = services().cloud;
    if (!cloud) return;
    switch (r.kind) {
    case CloudSaveResult::Kind::None:
        // Nothing in the cloud: this game goes up as the first copy.
        if (changedSinceSync()) uploadQuietly();
        return;
    case CloudSaveResult::Kind::Fetched:
        break;
    default:
        // Compared once the provider answers again.
        compareAgain_ = true;
        nextUpload_ = clock().preciseTime() + kRetrySeconds;
        return;
    }
    // Together with the versions this picks the outcome. With version 4 synced: cloud at 4 and a
    // changed game uploads; cloud at 5 and an unchanged game loads the cloud's; cloud at 5 and a
    // changed game asks.
    const bool changed = changedSinceSync();
    if (r.cloudVersion == cloud->syncedVersion()) {
        if (changed) uploadQuietly();
        return;
    }
    if (!changed) {
        restoreSavedGame(store(), r.cloudKeys);
        // The keys are read back from the store instead of passing the cloud's, since
        // restoreSavedGame() may have skipped some; what is recorded as synced is then what the
        // device really holds.
        cloud->adoptCloudSave(r.cloudVersion, savedGameKeys(store()));
        log().write("cloud save: loaded version " + std::to_string(r.cloudVersion));
        reloadSaying(kLoaded);
        return;
    }
    cloudKeys_ = r.cloudKeys;
    cloudVersion_ = r.cloudVersion;
    openDialog();
}

void CloudSaveButton::onClick() {
    CloudSaveClient* cloud = services().cloud;
    if (!cloud) {
        showStatus(kOffline);
        return;
    }
    if (dialog_) return; // a choice is on screen
    showStatus(kWorking);
    uploading_ = true;
    // Goes up even when nothing changed and without waiting for a comparison; if the cloud has
    // moved on, the Conflict answer opens the dialog.
    cloud->uploadSave(savedGameKeys(store()), handler());
}

void CloudSaveButton::answered(const CloudSaveResult& r) {
    uploading_ = false;
    switch (r.kind) {
    case CloudSaveResult::Kind::Uploaded:
        showStatus(kSaved);
        break;
    case CloudSaveResult::Kind::Offline:
        showStatus(kOffline);
        break;
    case CloudSaveResult::Kind::Failed:
    case CloudSaveResult::Kind::Fetched: // not an upload's answer
    case CloudSaveResult::Kind::None:
        showStatus(kFailed);
        break;
    case CloudSaveResult::Kind::Conflict:
        // Copied into members because the choice is made long after this answer: keepCloud()
        // restores these keys, and keepDevice() names this version as the one it replaces.
        cloudKeys_ = r.cloudKeys;
        cloudVersion_ = r.cloudVersion;
        showStatus("");
        openDialog();
        break;
    }
}

void CloudSaveButton::openDialog() {
    // The question is asked once: an upload's refusal and the comparison
    // at sign-in may both find the cloud moved on.
    if (dialog_) return;
    Scene& s = scene();
    const Template* t = s.templ(conflictTemplate);
    GameObject* root = t ? s.spawn(*t, {}) : nullptr;
    if (!root) {
        showStatus(kFailed);
        return;
    }
    // The id is kept, not the pointer, so closeDialog() can look the object up and find it already
    // gone. Zero means no dialog is open.
    dialog_ = root->id();
    auto text = [&](const char* name, const std::string& value) {
        if (GameObject* o = findDescendant(root, name))
            if (auto* l = o->get<TextLabel>()) l->text = value;
    };
    text("Device", "THIS DEVICE  " + savedGameSummary(savedGameKeys(store())));
    text("Cloud", "CLOUD  " + savedGameSummary(cloudKeys_));
    std::weak_ptr<bool> alive = alive_;
    auto choice = [&](const char* name, void (CloudSaveButton::*pick)()) {
        if (GameObject* o = findDescendant(root, name))
            o->add<CloudSaveChoice>()->onChoose = [this, alive, pick] {
                if (alive.lock()) (this->*pick)();
            };
    };
    choice("KeepDevice", &CloudSaveButton::keepDevice);
    choice("KeepCloud", &CloudSaveButton::keepCloud);
    choice("Back", &CloudSaveButton::back);
}

void CloudSaveButton::closeDialog() {
    if (dialog_)
        if (GameObject* o = scene().byId(dialog_)) scene().destroy(*o);
    dialog_ = 0;
}

void CloudSaveButton::keepDevice() {
    closeDialog();
    // The dialog is already closed here, so if the replacement is itself answered with Conflict,
    // answered() can open a new one showing the newer copy.
    if (CloudSaveClient* cloud = services().cloud) {
        showStatus(kWorking);
        uploading_ = true;
        cloud->replaceCloudSave(savedGameKeys(store()), cloudVersion_, handler());
    }
}

void CloudSaveButton::back() {
    // No version is adopted, so the difference remains and a later upload may raise the same
    // question again.
    closeDialog();
    showStatus(kUnchanged);
}

void CloudSaveButton::keepCloud() {
    closeDialog();
    CloudSaveClient* cloud = services().cloud;
    // Returns before the store is touched: without a client the restored game couldn't be recorded
    // as synced.
    if (!cloud) return;
    restoreSavedGame(store(), cloudKeys_);
    cloud->adoptCloudSave(cloudVersion_, savedGameKeys(store()));
    // The scene is built again from the restored game.
    reloadSaying(kRestored);
}

} // namespace roadside
