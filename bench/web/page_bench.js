// The browser build against the native one on this machine, side by side in one run: the
// first frame after start, frames a second on the menu and while the autopilot drives level 1,
// and the time the game's own code takes each frame in the page. The browser is Debian's
// Chromium, headless, drawing with SwiftShader; the native build draws with Mesa's software
// renderer through SDL's offscreen driver, so both draw on the processor.
//
//   scripts/bench --web [SECONDS]      (builds both; the page's tools from tests/web)
//   node bench/web/page_bench.js NATIVE_EXECUTABLE [SECONDS]
//
// Frames are counted between 3 s and 3 s + SECONDS (default 6) after the first frame, so
// loading is left out; the 3D scene is drawn at full resolution (--render-scale 1) in both.

'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '../..');
const SITE = path.join(ROOT, 'build-web/site');
const { chromium } = require(path.join(ROOT, 'tests/web/node_modules/playwright-core'));
const CHROMIUM = process.env.TIGHT_SPOT_CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_ARGS = [
  '--no-sandbox', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--autoplay-policy=no-user-gesture-required',
];
const SETTLE_SECONDS = 3;
const LOAD_MS = 120000;

const SCREENS = [
  { name: '1280x720 desktop', width: 1280, height: 720, scale: 1, mobile: false },
  // A phone of 3 device pixels a CSS pixel, which the page caps at 2.
  { name: '844x390 phone', width: 844, height: 390, scale: 3, mobile: true },
];
const COMMON = ['--set', 'Tutorial=1', '--render-scale', '1'];
const SCENES = [
  { name: 'menu', args: [] },
  { name: 'level 1, autopilot', args: ['--level', '1', '--autopilot'] },
];

function serve(request, response) {
  const file = path.join(SITE, new URL(request.url, 'http://127.0.0.1').pathname.replace(/^\/$/, '/index.html'));
  if (!file.startsWith(SITE + path.sep) || !fs.existsSync(file)) {
    response.writeHead(404);
    response.end();
    return;
  }
  const body = fs.readFileSync(file);
  const type = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' }[path.extname(file)];
  response.writeHead(200, { 'Content-Type': type || 'application/octet-stream', 'Content-Length': body.length });
  response.end(body);
}

// Times every animation-frame callback; the callbacks of one frame share its timestamp, and
// the page's own frame counter costs next to nothing, so a frame's sum is the game's frame.
function timeFrameCallbacks() {
  const request = window.requestAnimationFrame.bind(window);
  const frames = new Map();
  window.benchFrames = frames;
  window.requestAnimationFrame = (callback) => request((stamp) => {
    const started = performance.now();
    try {
      callback(stamp);
    } finally {
      frames.set(stamp, (frames.get(stamp) || 0) + performance.now() - started);
    }
  });
}

async function browserRun(browser, origin, screen, scene, seconds) {
  const context = await browser.newContext({
    viewport: { width: screen.width, height: screen.height },
    deviceScaleFactor: screen.scale,
    isMobile: screen.mobile,
    hasTouch: screen.mobile,
  });
  try {
    const page = await context.newPage();
    await page.addInitScript(timeFrameCallbacks);
    const query = new URLSearchParams();
    [...COMMON, ...scene.args].forEach((arg) => query.append('arg', arg));
    await page.goto(`${origin}/?${query}`);
    await page.waitForFunction(() => window.tightSpot.firstFrameAt || window.tightSpot.failure, null, { timeout: LOAD_MS });
    const firstFrameMs = await page.evaluate(() => window.tightSpot.firstFrameAt);
    await page.waitForTimeout(SETTLE_SECONDS * 1000);
    const start = await page.evaluate(() => ({ at: performance.now(), frames: window.tightSpot.frames }));
    await page.waitForTimeout(seconds * 1000);
    return await page.evaluate((from) => {
      const at = performance.now();
      const times = [...window.benchFrames.entries()].filter(([stamp]) => stamp >= from.at).map(([, ms]) => ms).sort((a, b) => a - b);
      return {
        firstFrameMs: window.tightSpot.firstFrameAt,
        fps: ((window.tightSpot.frames - from.frames) * 1000) / (at - from.at),
        gameFrameMs: times.length ? times[Math.floor(times.length / 2)] : NaN,
        pixelRatio: window.tightSpot.pixelRatio,
      };
    }, start).then((result) => ({ ...result, firstFrameMs }));
  } finally {
    await context.close();
  }
}

// Frames counted over two lengths of run: their difference leaves the start out.
function nativeRun(executable, screen, scene, seconds) {
  const run = (length) => {
    const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tight-spot-bench-'));
    try {
      const pixels = `${screen.width * Math.min(screen.scale, 2)}x${screen.height * Math.min(screen.scale, 2)}`;
      const out = execFileSync(executable, ['--no-analytics', '--data-dir', dataDir, '--windowed', pixels,
        '--seconds', String(length), '--report', '-', '--log', path.join(dataDir, 'log.txt'), ...COMMON, ...scene.args], {
        encoding: 'utf8',
        env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' },
        stdio: ['ignore', 'pipe', 'ignore'],
      });
      const log = fs.readFileSync(path.join(dataDir, 'log.txt'), 'utf8');
      const first = log.match(/First frame presented (\d+) ms/);
      return { frames: JSON.parse(out).frames, firstFrameMs: first ? Number(first[1]) : NaN };
    } finally {
      fs.rmSync(dataDir, { recursive: true, force: true });
    }
  };
  const short = run(SETTLE_SECONDS);
  const long = run(SETTLE_SECONDS + seconds);
  const fps = (long.frames - short.frames) / seconds;
  return { firstFrameMs: short.firstFrameMs, fps, gameFrameMs: 1000 / fps };
}

function row(cells) {
  return cells.map((cell, index) => String(cell).padEnd(index === 0 ? 46 : 14)).join('');
}

async function main() {
  const executable = process.argv[2];
  const seconds = Number(process.argv[3] || 6);
  if (!executable || !fs.existsSync(executable) || !fs.existsSync(path.join(SITE, 'index.html'))) {
    console.error('usage: node bench/web/page_bench.js NATIVE_EXECUTABLE [SECONDS] (after scripts/web)');
    process.exit(2);
  }
  console.log(`load: ${execFileSync('uptime', { encoding: 'utf8' }).trim()}`);
  const server = http.createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
  console.log('first frame after start (ms), frames a second, and the page\'s game code per frame (median ms)');
  console.log(row(['', 'page first', 'native first', 'page/native', 'page fps', 'native fps', 'page/native', 'page game ms']));
  try {
    for (const screen of SCREENS) {
      for (const scene of SCENES) {
        const web = await browserRun(browser, origin, screen, scene, seconds);
        const native = nativeRun(executable, screen, scene, seconds);
        console.log(row([`${screen.name} (dpr ${web.pixelRatio}), ${scene.name}`,
          web.firstFrameMs.toFixed(0), native.firstFrameMs, (web.firstFrameMs / native.firstFrameMs).toFixed(2),
          web.fps.toFixed(1), native.fps.toFixed(1), (web.fps / native.fps).toFixed(2), web.gameFrameMs.toFixed(2)]));
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`load: ${execFileSync('uptime', { encoding: 'utf8' }).trim()}`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
