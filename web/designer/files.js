// The designer's files outside the page: a zip of a course (stored, not
// compressed: hole files are small), downloads, and the game page's own
// storage, into which "Play this course" puts the course.
'use strict';

const DesignerFiles = (() => {
  const crcTable = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }

  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (let i = 0; i < bytes.length; ++i) c = crcTable[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }

  function toBytes(data) {
    return typeof data === 'string' ? new TextEncoder().encode(data) : data;
  }

  // files: [{name, data}] with data a string or bytes. Every entry carries
  // the same date, so the same course makes the same zip.
  function zip(files) {
    const parts = [];
    const central = [];
    let offset = 0;
    const dosTime = 0;
    const dosDate = (2000 - 1980) << 9 | 1 << 5 | 1;
    for (const file of files) {
      const name = new TextEncoder().encode(file.name);
      const data = toBytes(file.data);
      const crc = crc32(data);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034B50, true);
      local.setUint16(4, 20, true);
      local.setUint16(6, 0x0800, true); // names in UTF-8
      local.setUint16(8, 0, true);      // stored
      local.setUint16(10, dosTime, true);
      local.setUint16(12, dosDate, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, data.length, true);
      local.setUint32(22, data.length, true);
      local.setUint16(26, name.length, true);
      local.setUint16(28, 0, true);
      parts.push(new Uint8Array(local.buffer), name, data);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014B50, true);
      entry.setUint16(4, 20, true);
      entry.setUint16(6, 20, true);
      entry.setUint16(8, 0x0800, true);
      entry.setUint16(10, 0, true);
      entry.setUint16(12, dosTime, true);
      entry.setUint16(14, dosDate, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, data.length, true);
      entry.setUint32(24, data.length, true);
      entry.setUint16(28, name.length, true);
      entry.setUint32(42, offset, true);
      central.push(new Uint8Array(entry.buffer), name);
      offset += 30 + name.length + data.length;
    }
    const centralSize = central.reduce((n, p) => n + p.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054B50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, new Uint8Array(end.buffer)], {type: 'application/zip'});
  }

  function download(name, data, type) {
    const blob = data instanceof Blob ? data : new Blob([toBytes(data)], {type: type || 'application/octet-stream'});
    const url = URL.createObjectURL(blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The game page keeps its game directory in the browser's storage: one
  // IndexedDB database named after the folder, "/game", whose FILE_DATA
  // store holds each file and folder under its path with its time and mode.
  const gameDb = '/game';
  const store = 'FILE_DATA';
  const folderMode = 0o40755;
  const fileMode = 0o100666;

  function openGameStorage() {
    return new Promise((resolve, reject) => {
      let request;
      try {
        request = indexedDB.open(gameDb, 21);
      } catch (e) {
        reject(e);
        return;
      }
      request.onupgradeneeded = () => {
        const db = request.result;
        const files = db.objectStoreNames.contains(store) ? request.transaction.objectStore(store)
                                                          : db.createObjectStore(store);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the game is open in another tab: close it and try again'));
    });
  }

  // The course list the game's set-up offers, with course added: returns
  // {text} or {error}. Names as the game reads them, one a line, at most four.
  function courseListWith(oldText, course) {
    const names = [];
    for (const line of (oldText || '').split('\n')) {
      const name = line.trim().toLowerCase();
      if (/^[a-z0-9]{1,8}$/.test(name) && !names.includes(name)) names.push(name);
    }
    if (names.length === 0) names.push('tessary');
    if (!names.includes(course)) {
      if (names.length >= 4) {
        return {error: `the game's course list is full (${names.join(', ')}): remove a course on the game's set-up screen first`};
      }
      names.push(course);
    }
    return {text: names.map((n) => n + '\n').join('')};
  }

  // Puts the course's files (name: bytes) into the game's storage under
  // /game/COURSE/ and adds the course to the game's list.
  async function putCourseInGame(course, files) {
    const db = await openGameStorage();
    try {
      const old = await new Promise((resolve, reject) => {
        const t = db.transaction([store], 'readonly');
        const r = t.objectStore(store).get(gameDb + '/courses.zq');
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
      const oldText = old && old.contents ? new TextDecoder().decode(old.contents) : '';
      const list = courseListWith(oldText, course);
      if (list.error) return {error: list.error};
      await new Promise((resolve, reject) => {
        const t = db.transaction([store], 'readwrite');
        const files_ = t.objectStore(store);
        const now = new Date();
        files_.put({timestamp: now, mode: folderMode}, `${gameDb}/${course}`);
        for (const [name, bytes] of Object.entries(files)) {
          files_.put({timestamp: now, mode: fileMode, contents: toBytes(bytes)}, `${gameDb}/${course}/${name}`);
        }
        files_.put({timestamp: now, mode: fileMode, contents: toBytes(list.text)}, `${gameDb}/courses.zq`);
        t.oncomplete = resolve;
        t.onerror = () => reject(t.error);
        t.onabort = () => reject(t.error || new Error('the browser refused to store the course'));
      });
      return {list: list.text};
    } finally {
      db.close();
    }
  }

  return {zip, download, crc32, courseListWith, putCourseInGame};
})();
