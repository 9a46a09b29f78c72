// The page's merge of one program's changes to control.ini into the file as
// another tab stored it: a table of the three files and the one expected.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { ProfileFile, mergeChanges } from '../js/profile-file.js';

const CASES = [
  {
    name: 'a key set here joins the keys set there',
    base: '[A]\nx=1\n',
    mine: '[A]\nx=2\n',
    stored: '[A]\nx=1\n[B]\np=secret\n',
    merged: '[A]\nx=2\n[B]\np=secret\n',
  },
  {
    name: 'a key left alone here keeps the value set there',
    base: '[A]\nx=1\ny=1\n',
    mine: '[A]\nx=2\ny=1\n',
    stored: '[A]\nx=1\ny=5\n',
    merged: '[A]\nx=2\ny=5\n',
  },
  {
    name: "a new section is added, set off by a blank line, in the file's line endings",
    base: '',
    mine: '[A]\nx=1\n',
    stored: '; note\r\n[B]\r\np=1\r\n',
    merged: '; note\r\n[B]\r\np=1\r\n\r\n[A]\r\nx=1\r\n',
  },
  {
    name: 'a key removed here goes there too; names match without case',
    base: '[A]\nx=1\ny=2\n',
    mine: '[A]\ny=2\n',
    stored: '[a]\nX = 1\ny=3\n',
    merged: '[a]\ny=3\n',
  },
  {
    name: 'a section removed here goes there',
    base: '[A]\nx=1\n[B]\ny=1\n',
    mine: '[B]\ny=1\n',
    stored: '[A]\nx=1\nz=9\n[B]\ny=4\n',
    merged: '[B]\ny=4\n',
  },
  {
    name: 'the spelling and blanks around a changed value stay, as does a missing last newline',
    base: '[A]\nSpeed = 3',
    mine: '[A]\nSpeed = 3',
    stored: '[A]\n  Speed = 3 ;x',
    merged: '[A]\n  Speed = 3 ;x',
  },
  {
    name: "a changed value keeps the stored line's spelling",
    base: '[A]\nspeed=3\n',
    mine: '[A]\nspeed=7\n',
    stored: '[A]\n  Speed = 3\n',
    merged: '[A]\n  Speed = 7\n',
  },
  {
    name: 'nothing changed here: the stored file is untouched, garbage and all',
    base: '[A]\nx=1\n',
    mine: '[A]\nx=1\n',
    stored: '\xEF\xBB\xBF[A\ngarbage\n[A]\nx=5',
    merged: '\xEF\xBB\xBF[A\ngarbage\n[A]\nx=5',
  },
  {
    name: 'code page 1252 letters match without case',
    base: '[\xE9t\xE9]\nk=1\n',
    mine: '[\xE9t\xE9]\nk=2\n',
    stored: '[\xC9T\xC9]\nk=1\n',
    merged: '[\xC9T\xC9]\nk=2\n',
  },
];

describe('merging control.ini', () => {
  for (const c of CASES) {
    it(c.name, () => {
      const merged = mergeChanges(
        new ProfileFile(c.base),
        new ProfileFile(c.mine),
        new ProfileFile(c.stored),
      );
      assert.equal(merged.text(), c.merged);
    });
  }

  it('bytes go in and come out one character a byte', () => {
    const bytes = Uint8Array.from([0x5b, 0x41, 0x5d, 0x0d, 0x0a, 0x6b, 0x3d, 0xff, 0x80]);
    assert.deepEqual(ProfileFile.fromBytes(bytes).bytes(), bytes);
  });
});
