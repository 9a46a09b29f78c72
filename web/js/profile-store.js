// control.ini kept in the browser's IndexedDB, one record a file name, so
// that settings and the password survive a reload and both savers share
// them, in every tab of the page. Other tabs write the same record: a
// program's changes are merged key by key into the file as it is stored
// now, read and written in one readwrite transaction, which IndexedDB runs
// alone against every other transaction on the store, in any tab: the
// lock under which the platform's own profile writer reads, edits and
// replaces the file. Each write is announced to the other tabs, whose
// running programs then read the file afresh.
//
// The connection is given up when another tab asks to delete or upgrade
// the database (so that it does not wait on this one) and is lost when the
// person clears the site's data; the next use opens it again. A browser
// that refuses storage gives a store that keeps nothing and says why
// (store.problem).
import { ProfileFile, mergeChanges } from './profile-file.js';

const DB_NAME = 'w16-profile';
const STORE = 'files';
const CHANNEL = 'w16-profile';

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

function openDatabase() {
  const open = indexedDB.open(DB_NAME, 1);
  open.onupgradeneeded = () => open.result.createObjectStore(STORE);
  return request(open);
}

export class ProfileStore {
  constructor(db, problem) {
    this.problem = problem;
    this.usable = !!db; // false: this browser gives no storage at all
    this.db = null;
    if (db) this.adopt(db);
    this.chain = Promise.resolve(); // writes land in the order they were made
    this.listeners = new Set();
    this.channel = self.BroadcastChannel ? new BroadcastChannel(CHANNEL) : null;
    if (this.channel)
      this.channel.onmessage = (e) => {
        for (const f of this.listeners) f(e.data);
      };
  }

  static async open() {
    try {
      if (!self.indexedDB) return new ProfileStore(null, 'this browser has no IndexedDB');
      return new ProfileStore(await openDatabase(), null);
    } catch (e) {
      return new ProfileStore(null, `the browser refused storage (${e && e.name ? e.name : e})`);
    }
  }

  adopt(db) {
    this.db = db;
    // Another tab deletes or upgrades the database: it must not wait on us.
    db.onversionchange = () => {
      db.close();
      if (this.db === db) this.db = null;
    };
    // The browser closed it (the site's data cleared, a storage error).
    db.onclose = () => {
      if (this.db === db) this.db = null;
    };
  }

  async connection() {
    if (!this.usable) return null;
    if (!this.db) this.adopt(await openDatabase());
    return this.db;
  }

  // Runs `use(db)` on the connection; a connection that went away since it
  // was last used (closing, closed) is opened again once.
  async withConnection(use) {
    for (let attempt = 0; ; ++attempt) {
      const db = await this.connection();
      if (!db) return null;
      try {
        return await use(db);
      } catch (e) {
        if (attempt > 0 || !(e && e.name === 'InvalidStateError')) throw e;
        if (this.db === db) this.db = null;
      }
    }
  }

  // A change to a file by another tab: f(name).
  onChange(f) {
    this.listeners.add(f);
    return () => this.listeners.delete(f);
  }

  async load(name) {
    await this.chain;
    try {
      const value = await this.withConnection((db) =>
        request(db.transaction(STORE).objectStore(STORE).get(name)),
      );
      return value instanceof Uint8Array ? value : null;
    } catch (e) {
      return null;
    }
  }

  // Once every write made so far has landed or been refused.
  settled() {
    return this.chain;
  }

  // Merges what a program changed from `base` to `mine` (bytes; base null
  // for no file) into the stored file; gives the file as stored then, or
  // null when the browser refused.
  update(name, base, mine) {
    const from = ProfileFile.fromBytes(base || new Uint8Array());
    const to = ProfileFile.fromBytes(mine);
    const result = this.chain.then(() => (this.usable ? this.merge(name, from, to) : null));
    this.chain = result.then(() => {});
    return result;
  }

  async merge(name, from, to) {
    try {
      const merged = await this.withConnection(
        (db) =>
          new Promise((resolve, reject) => {
            // Both the read and the write in this one transaction: no other tab
            // writes between them.
            const t = db.transaction(STORE, 'readwrite');
            const files = t.objectStore(STORE);
            let bytes = null;
            files.get(name).onsuccess = (e) => {
              const stored =
                e.target.result instanceof Uint8Array ? e.target.result : new Uint8Array();
              bytes = mergeChanges(from, to, ProfileFile.fromBytes(stored)).bytes();
              // A full disk may refuse at once, not only through the transaction's events.
              try {
                files.put(bytes, name);
              } catch (error) {
                reject(error);
                t.abort();
              }
            };
            t.oncomplete = () => resolve(bytes);
            t.onerror = t.onabort = () =>
              reject(t.error || new DOMException('aborted', 'AbortError'));
          }),
      );
      this.problem = null;
      if (this.channel) this.channel.postMessage(name);
      return merged;
    } catch (e) {
      this.problem = 'the browser refused to store the settings';
      return null;
    }
  }
}
