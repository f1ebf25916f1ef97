// Chromium CPU profiles, as the measuring scripts read them.
'use strict';
const path = require('path');

// Each function's own time and its time with what it calls (ms), from the
// profile's tree; a function is named with the file it comes from.
function tally(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  const dt = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; i++) {
    const n = byId.get(profile.samples[i]);
    n.selfMs = (n.selfMs || 0) + (dt[i] || 0) / 1000;
  }
  const name = (n) => `${n.callFrame.functionName || '(anonymous)'} ${n.callFrame.url ? path.basename(n.callFrame.url) : ''}`.trim();
  const total = new Map();
  (function walk(n, seen) {
    const k = name(n);
    self.set(k, (self.get(k) || 0) + (n.selfMs || 0));
    let sum = n.selfMs || 0;
    const inner = new Set(seen).add(k);
    for (const c of n.children || []) sum += walk(byId.get(c), inner);
    if (!seen.has(k)) total.set(k, (total.get(k) || 0) + sum);
    return sum;
  })(byId.get(profile.nodes[0].id), new Set());
  return { self, total };
}

module.exports = { tally };
