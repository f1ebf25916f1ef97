#!/usr/bin/env node
// Serves a folder of the web build over HTTP, on 127.0.0.1 unless told
// otherwise. Only files inside the folder are served.
//   node scripts/web/serve.js DIR [--bind ADDR] [--port N]
// Port 0 (the default) takes a free one; the address is printed.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.ico': 'image/x-icon',
};

function serve(root, { bind = '127.0.0.1', port = 0 } = {}) {
  const base = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(base, '.' + rel);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') return res.end();
      fs.createReadStream(file).pipe(res);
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
