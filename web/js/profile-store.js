// control.ini kept in the browser's IndexedDB, one record a file name, so
// that settings and the password survive a reload and both savers share
// them. A browser that refuses storage gives a store that keeps nothing and
// says why (store.problem).
const DB_NAME = 'w16-profile';
const STORE = 'files';

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

export class ProfileStore {
  constructor(db, problem) {
    this.db = db;
    this.problem = problem;
    this.chain = Promise.resolve();  // writes land in the order they were made
  }

  static async open() {
    try {
      if (!self.indexedDB) return new ProfileStore(null, 'this browser has no IndexedDB');
      const open = indexedDB.open(DB_NAME, 1);
      open.onupgradeneeded = () => open.result.createObjectStore(STORE);
      return new ProfileStore(await request(open), null);
    } catch (e) {
      return new ProfileStore(null, `the browser refused storage (${e && e.name ? e.name : e})`);
    }
  }

  async load(name) {
    await this.chain;
    if (!this.db) return null;
    try {
      const value = await request(this.db.transaction(STORE).objectStore(STORE).get(name));
      return value instanceof Uint8Array ? value : null;
    } catch (e) {
      return null;
    }
  }

  // Once every write made so far has landed or been refused.
  settled() { return this.chain; }

  save(name, bytes) {
    if (!this.db) return this.chain;
    const copy = new Uint8Array(bytes);
    const refused = (resolve) => {
      this.problem = 'the browser refused to store the settings';
      resolve();
    };
    this.chain = this.chain.then(() => new Promise((resolve) => {
      // A closed connection or a full disk may refuse at once, not only
      // through the transaction's events; the chain goes on either way.
      try {
        const t = this.db.transaction(STORE, 'readwrite');
        t.oncomplete = () => resolve();
        t.onerror = t.onabort = () => refused(resolve);
        t.objectStore(STORE).put(copy, name);
      } catch (e) {
        refused(resolve);
      }
    }));
    return this.chain;
  }
}
