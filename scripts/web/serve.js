#!/usr/bin/env node
// Serves a folder of the web build over HTTP as a good static host does, on
// 127.0.0.1 unless told otherwise:
//   - a file's .br or .gz beside it, when the browser accepts that encoding;
//   - ETag and Last-Modified, and 304 to a request that already has the file;
//   - hashed names (name.0123456789.ext) cached for a year, immutable; the
//     rest (the page, the manifest, the service worker) revalidated each time.
// Only files inside the folder are served: no path, and no link, leads out.
//   node scripts/web/serve.js DIR [--bind ADDR] [--port N]
// Port 0 takes a free one; without --port, 8080 or a free one. The address is printed.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.ico': 'image/x-icon',
};
const HASHED = /\.[0-9a-f]{10}\.[a-z]+$/;

// The encodings the request accepts, among br and gzip, best first.
function accepted(header) {
  const q = {};
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const p = params.map((s) => s.trim()).find((s) => s.startsWith('q='));
    q[name] = p ? Number(p.slice(2)) || 0 : 1;
  }
  const star = q['*'] !== undefined ? q['*'] : 0;
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => (q[name] !== undefined ? q[name] : star) > 0);
}

// Whether the request's validators match: If-None-Match wins over If-Modified-Since.
function unchanged(req, etag, mtime) {
  const inm = req.headers['if-none-match'];
  if (inm) return inm.trim() === '*' || inm.split(',').some((t) => t.trim().replace(/^W\//, '') === etag);
  const ims = Date.parse(req.headers['if-modified-since'] || '');
  return !Number.isNaN(ims) && Math.floor(mtime / 1000) * 1000 <= ims;
}

function serve(root, { bind = '127.0.0.1', port = 0 } = {}) {
  const base = fs.realpathSync(root);
  const inside = (f) => f === base || f.startsWith(base + path.sep);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const asked = path.resolve(base, '.' + rel);
    if (rel.includes('\0') || !inside(asked)) {
      res.writeHead(403).end();
      return;
    }
    const notFound = () => res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    // The real path, links resolved, must still be inside.
    fs.realpath(asked, (err, file) => {
      if (err || !inside(file)) return notFound();
      fs.stat(file, (err2, st) => {
        if (err2 || !st.isFile()) return notFound();
        const type = TYPES[path.extname(file)] || 'application/octet-stream';
        const headers = {
          'Content-Type': type,
          'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
          'X-Content-Type-Options': 'nosniff',
        };
        let sent = file, size = st.size, tag = '';
        const variants = accepted(req.headers['accept-encoding']);
        const any = ['.br', '.gz'].some((ext) => fs.existsSync(file + ext));
        if (any) headers.Vary = 'Accept-Encoding';
        for (const [name, ext] of variants) {
          let v;
          try {
            v = fs.statSync(file + ext);
          } catch (e) {
            continue;
          }
          if (!v.isFile() || !inside(fs.realpathSync(file + ext))) continue;
          sent = file + ext;
          size = v.size;
          tag = '-' + name;
          headers['Content-Encoding'] = name;
          break;
        }
        const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${tag}"`;
        headers.ETag = etag;
        headers['Last-Modified'] = st.mtime.toUTCString();
        if (unchanged(req, etag, st.mtimeMs)) {
          delete headers['Content-Type'];
          delete headers['Content-Encoding'];
          res.writeHead(304, headers).end();
          return;
        }
        headers['Content-Length'] = size;
        res.writeHead(200, headers);
        if (req.method === 'HEAD') return res.end();
        fs.createReadStream(sent).on('error', () => res.destroy()).pipe(res);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, bind, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const args = process.argv.slice(2);
  let dir = null, bind = '127.0.0.1', port = null;
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--bind') bind = args[++i];
    else if (args[i] === '--port') port = Number(args[++i]);
    else if (!dir && !args[i].startsWith('--')) dir = args[i];
    else dir = '';
  }
  if (!dir || (port !== null && (!Number.isInteger(port) || port < 0 || port > 65535)) || !bind) {
    console.error('usage: serve.js DIR [--bind ADDR] [--port N]');
    process.exit(2);
  }
  // Without --port: 8080, or any free port when that one is taken.
  serve(dir, { bind, port: port === null ? 8080 : port })
    .catch((e) => (port === null && e.code === 'EADDRINUSE' ? serve(dir, { bind, port: 0 }) : Promise.reject(e)))
    .then((s) => {
      const a = s.address();
      const show = (h) => (h.includes(':') ? `[${h}]` : h);
      console.log(`regrow is served at http://${show(a.address)}:${a.port}/ (Ctrl-C stops)`);
      if (a.address === '0.0.0.0' || a.address === '::') {
        const nets = require('os').networkInterfaces();
        for (const list of Object.values(nets))
          for (const n of list || [])
            if (!n.internal && n.family === 'IPv4') console.log(`  on this network: http://${n.address}:${a.port}/`);
      }
    }, (e) => {
      console.error(`serve.js: ${e.message}`);
      process.exit(1);
    });
}
