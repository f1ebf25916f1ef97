#!/usr/bin/env node
// Makes the deployable folder of a web build: only the game's files, every
// one that can change named by its content hash (the page, the manifest and
// the service worker keep their names and name the others), each
// compressible one beside its .br and .gz.
//   node scripts/web/dist.js BUILD_DIR OUT_DIR [--brotli PATH]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');

const HASHED = ['regrow.wasm', 'regrow.data', 'regrow.js', 'icons/192.png', 'icons/512.png'];
const COMPRESSIBLE = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.svg', '.json']);

const hash = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 10);
function hashedName(name, bytes) {
  const ext = path.extname(name);
  return `${name.slice(0, -ext.length)}.${hash(bytes)}${ext}`;
}

// Swaps the text between two markers, which must be there once.
function fill(text, marker, value, file) {
  const a = text.indexOf(marker), b = text.indexOf(marker, a + marker.length);
  if (a < 0 || b < 0) throw new Error(`${file} has no ${marker} ... ${marker} to fill`);
  return text.slice(0, a) + value + text.slice(b + marker.length);
}

function quoted(text, names) {
  for (const [from, to] of Object.entries(names)) text = text.split(`"${from}"`).join(`"${to}"`);
  return text;
}

function make(src, out, brotli) {
  const read = (f) => fs.readFileSync(path.join(src, f));
  const files = new Map();  // name in the folder -> bytes
  const names = {};         // build name -> hashed name
  for (const f of HASHED) {
    if (f.startsWith('icons/') && !fs.existsSync(path.join(src, f))) {
      console.error(`dist.js: no ${f} (no icon tool in this build): left out`);
      continue;
    }
    const bytes = read(f);
    names[f] = hashedName(f, bytes);
    files.set(names[f], bytes);
  }
  const sizes = { js: read('regrow.js').length, wasm: read('regrow.wasm').length, data: read('regrow.data').length };
  const build = { js: names['regrow.js'], wasm: names['regrow.wasm'], data: names['regrow.data'], sizes };
  const page = fill(read('page.js').toString(), '/*build*/', JSON.stringify(build), 'page.js');
  names['page.js'] = hashedName('page.js', page);
  files.set(names['page.js'], Buffer.from(page));
  files.set('index.html', Buffer.from(quoted(read('index.html').toString(), names)));
  files.set('manifest.webmanifest', Buffer.from(quoted(read('manifest.webmanifest').toString(), names)));

  // The service worker's revision is the whole build's.
  const list = [...files.keys()].sort();
  const revision = hash(Buffer.concat(list.map((f) => Buffer.concat([Buffer.from(f + '\0'), files.get(f)]))));
  const sw = fill(read('sw.js').toString(), '/*build*/', JSON.stringify({ revision, files: list }), 'sw.js');
  files.set('sw.js', Buffer.from(sw));

  fs.rmSync(out, { recursive: true, force: true });
  for (const [name, bytes] of files) {
    const file = path.join(out, name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, bytes);
    if (!COMPRESSIBLE.has(path.extname(name))) continue;
    const gz = zlib.gzipSync(bytes, { level: 9 });
    if (gz.length < bytes.length) fs.writeFileSync(file + '.gz', gz);
    const br = spawnSync(brotli, ['--quality=11', '--force', '--output=' + file + '.br', file]);
    if (br.error || br.status !== 0) throw new Error(`${brotli} failed on ${name}: ${br.error || br.stderr}`);
    if (fs.statSync(file + '.br').size >= bytes.length) fs.rmSync(file + '.br');
  }
  return { revision, files: files.size };
}

if (require.main === module) {
  const args = process.argv.slice(2);
  const i = args.indexOf('--brotli');
  const brotli = i >= 0 ? args.splice(i, 2)[1] : 'brotli';
  if (args.length !== 2) {
    console.error('usage: dist.js BUILD_DIR OUT_DIR [--brotli PATH]');
    process.exit(2);
  }
  try {
    const r = make(path.resolve(args[0]), path.resolve(args[1]), brotli);
    console.log(`dist.js: ${r.files} files, revision ${r.revision}, in ${args[1]}`);
  } catch (e) {
    console.error(`dist.js: ${e.message}`);
    process.exit(1);
  }
}

module.exports = { make };
