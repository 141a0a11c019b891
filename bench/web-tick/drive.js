// SPDX-License-Identifier: MIT
// Times the tick of tick.cpp in node: a warm run, tick after tick, and one
// with the page's 50 ms between ticks, where the caches have cooled.
//
//   node drive.js TICK_JS [TICKS]
'use strict';
// Resolved from the working folder: require() alone would look beside this file.
const tickModule = require(require('path').resolve(process.argv[2]));
const ticks = Number(process.argv[3] || 200);

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

function microseconds(start) {
  return Number(process.hrtime.bigint() - start) / 1000;
}

tickModule.onRuntimeInitialized = () => {
  tickModule._frelna_tick_setup();
  // Enough ticks for the engine to compile the hot code at its top tier.
  for (let i = 0; i < 2000; i++) tickModule._frelna_tick();
  const warm = [];
  for (let i = 0; i < 15; i++) {
    const start = process.hrtime.bigint();
    for (let k = 0; k < 400; k++) tickModule._frelna_tick();
    warm.push(microseconds(start) / 400);
  }
  console.log('warm: median %s us a tick (15 runs of 400 ticks)', median(warm).toFixed(1));
  const apart = [];
  const timer = setInterval(() => {
    const start = process.hrtime.bigint();
    tickModule._frelna_tick();
    apart.push(microseconds(start));
    if (apart.length === ticks) {
      clearInterval(timer);
      console.log('50 ms apart: median %s us a tick (%d ticks)', median(apart).toFixed(1), ticks);
    }
  }, 50);
};
