// Which tab writes the saved game. Two tabs writing one localStorage mix
// their states (one tab's pumps with the other's money), so one tab at a
// time owns the save: it holds the browser's Web Lock "roadside-save" for
// as long as it lives, and the browser hands it to the next tab that asked
// when it closes. A browser without Web Locks (or a page outside a secure
// context, such as a phone on the local network) gets a lease instead: an
// item that the owner renews and that others take once it runs out.
//
// window.roadsideSaveLock.state is "waiting" until the first answer, then
// "owner" or "guest"; the game asks mayWrite() before every write.
"use strict";
(function () {
  const lock = { state: "waiting", kind: "", mayWrite: () => lock.state === "owner" };
  let answered;
  lock.answered = new Promise((resolve) => { answered = resolve; });
  window.roadsideSaveLock = lock;
  const become = (state) => {
    lock.state = state;
    answered();
  };

  const name = "roadside-save";
  const forever = () => new Promise(() => {}); // held until the page goes

  function withWebLocks() {
    lock.kind = "web-locks";
    return navigator.locks.request(name, { ifAvailable: true }, (held) => {
      if (held) {
        become("owner");
        return forever();
      }
      become("guest");
      // The owner holds the Web Lock, not the lease: should this wait fail,
      // this tab stays a guest rather than take a lease no one else heeds.
      navigator.locks.request(name, () => {
        become("owner");
        return forever();
      }).catch((e) => console.warn("save lock: " + e));
      return null;
    });
  }

  // The lease: {"id", "until" (ms since the epoch)} under roadside-lease.
  // Renewed every second, good for five: a tab in the background may be
  // slowed to far fewer renewals, so the owner also checks the lease before
  // each write and steps down when another tab holds it.
  const leaseKey = "roadside-lease";
  const leaseMs = 5000;
  const me = Math.random().toString(36).slice(2) + Date.now().toString(36);
  function readLease() {
    try {
      const lease = JSON.parse(localStorage.getItem(leaseKey));
      return lease && typeof lease.id === "string" && typeof lease.until === "number" ? lease : null;
    } catch (e) {
      return null;
    }
  }
  function writeLease() {
    try {
      localStorage.setItem(leaseKey, JSON.stringify({ id: me, until: Date.now() + leaseMs }));
      return true;
    } catch (e) {
      return false; // storage full or blocked: the store says so when it writes
    }
  }
  function withLease() {
    lock.kind = "lease";
    // A claim counts once a later look still finds it: of two tabs that
    // claimed at once, both read back the one that wrote last.
    let claimed = false;
    const tick = () => {
      const lease = readLease();
      if (lease && lease.id === me) {
        if (claimed || lock.state === "owner") become("owner");
        writeLease();
      } else if (!lease || lease.until < Date.now()) {
        claimed = true;
        if (writeLease()) setTimeout(tick, 50);
        else become("owner"); // no lease can be kept here, so there is nothing to share
      } else {
        claimed = false;
        become("guest");
      }
    };
    lock.mayWrite = () => {
      if (lock.state !== "owner") return false;
      const lease = readLease();
      if (lease && lease.id !== me && lease.until >= Date.now()) {
        become("guest");
        return false;
      }
      return true;
    };
    window.addEventListener("storage", (e) => { if (e.key === leaseKey || e.key === null) tick(); });
    window.addEventListener("pagehide", () => {
      const lease = readLease();
      if (lease && lease.id === me) localStorage.removeItem(leaseKey);
    });
    tick();
    setInterval(tick, 1000);
  }

  try {
    if (navigator.locks && navigator.locks.request) withWebLocks().catch(withLease);
    else withLease();
  } catch (e) {
    withLease();
  }
})();
