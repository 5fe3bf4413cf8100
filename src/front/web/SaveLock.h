#pragma once
// Whether this tab writes the saved game (web/save-lock.js): one tab at a
// time owns it; the others play unsaved until the owner closes and the save
// passes to one of them.
namespace roadside::web {

class SaveLock {
  public:
    // True while this tab owns the save, as last heard from the browser.
    bool owner() const;
    // The same, asked before every write: the fallback lease may have
    // passed to another tab in the meantime, and this tab then steps down.
    bool mayWrite() const;
};

} // namespace roadside::web
