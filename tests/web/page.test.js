// The browser build through its real page: build-web/site served on loopback and driven in
// Debian's Chromium (software WebGL through SwiftShader). Run by scripts/test when the browser
// build is there; alone: cd tests/web && npm install && node --test.

'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '../..');
const SITE = path.join(ROOT, 'build-web/site');
const NATIVE = path.join(ROOT, 'build/tight-spot');
const CHROMIUM = process.env.TIGHT_SPOT_CHROMIUM || '/usr/bin/chromium';
const REPORT = '/page/report.json';
// A software-drawn level runs a few times slower than real time on a loaded machine.
const LOAD_MS = 90000;
const RUN_MS = 240000;
// How long a tap or a key is given to show before it is tried again.
const RETRY_MS = 3000;

// The page at 1280x720 on a phone-like touch screen.
const PHONE = { viewport: { width: 1280, height: 720 }, hasTouch: true, isMobile: true };
// Where the controls are on that screen.
const AT = {
  play: [1020, 275],
  levelOne: [380, 210],
  startEngine: [1180, 385],
  accelerator: [1175, 570],
  brake: [1025, 605],
  // The rating prompt's first star and accept button, its feedback form's message and send.
  oneStar: [400, 340],
  accept: [640, 470],
  message: [640, 396],
  send: [640, 556],
};
// A returning player: no lesson locks the controls.
const LESSON_SEEN = ['--set', 'Tutorial=1'];

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json' };

const CHROMIUM_ARGS = [
  '--no-sandbox', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--autoplay-policy=no-user-gesture-required',
];
// Where the page keeps the progress store.
const STORE_FOLDER = '/home/web_user/.local/share/tight-spot';
// SQLite's page, the most a rollback journal holds beyond the pages it saves.
const STORE_PAGE_BYTES = 4096;

let server;
let origin;
let browser;

// The page's folder at /, and the repository's tests folder at /tests/ for input files.
function serve(request, response) {
  const url = new URL(request.url, 'http://127.0.0.1');
  let file = decodeURIComponent(url.pathname);
  const base = file.startsWith('/tests/') ? ROOT : SITE;
  file = path.normalize(path.join(base, file === '/' ? 'index.html' : file));
  if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404);
    response.end();
    return;
  }
  const body = fs.readFileSync(file);
  response.writeHead(200, {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Content-Length': body.length,
    'Cache-Control': 'no-store',
  });
  response.end(body);
}

before(async () => {
  server = http.createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// `files` are written into the game's file system: {'/tests/x.json': '/assets/scenes/X.json'}.
function address(args = [], inputs = null, files = {}) {
  const query = new URLSearchParams();
  args.forEach((arg) => query.append('arg', arg));
  if (inputs) {
    query.set('inputs', inputs);
  }
  Object.entries(files).forEach(([url, where]) => query.append('file', `${url}@${where}`));
  return `${origin}/?${query}`;
}

async function open(context, args, inputs, files) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(address(args, inputs, files));
  await page.waitForFunction(() => window.tightSpot.firstFrameAt || window.tightSpot.failure, null, { timeout: LOAD_MS });
  assert.equal(await page.evaluate(() => window.tightSpot.failure || null), null);
  return page;
}

function waitForLine(page, text, timeout = RUN_MS) {
  return page.waitForFunction((wanted) => window.tightSpot.log.some((line) => line.includes(wanted)), text, { timeout });
}

function linesWith(page, text) {
  return page.evaluate((wanted) => window.tightSpot.log.filter((line) => line.includes(wanted)).length, text);
}

// Lets the game run a few frames, so that what was tapped or typed has been taken in before the
// next tap however slowly the machine draws.
async function afterFrames(page, count = 3) {
  const now = await page.evaluate(() => window.tightSpot.frames);
  await page.waitForFunction((until) => window.tightSpot.frames >= until, now + count, { timeout: LOAD_MS });
}

// Does `action` until a line with `text` more than `before` of them is logged: a control that
// shows after an opening flight comes sooner or later on a busy machine.
async function repeatUntilLine(page, text, action, before = 0) {
  const deadline = Date.now() + RUN_MS;
  while ((await linesWith(page, text)) <= before) {
    assert.ok(Date.now() < deadline, `no '${text}' in ${RUN_MS} ms`);
    await action();
    await page.waitForFunction(([wanted, count]) => window.tightSpot.log.filter((line) => line.includes(wanted)).length > count,
      [text, before], { timeout: RETRY_MS }).catch(() => {});
  }
}

async function reportOf(page) {
  await page.waitForFunction(() => window.tightSpot.ended, null, { timeout: RUN_MS });
  return JSON.parse(await page.evaluate((file) => Module.FS.readFile(file, { encoding: 'utf8' }), REPORT));
}

function nativeReport(args) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tight-spot-web-'));
  try {
    const out = execFileSync(NATIVE, ['--headless', '--no-analytics', '--data-dir', dataDir, '--report', '-', ...args], {
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    return JSON.parse(out);
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}

// A browser of its own on a profile folder, so that it can be killed as a phone kills one: no
// page is told, nothing is shut down cleanly.
async function launchKillable(profile) {
  const child = spawn(CHROMIUM, [...CHROMIUM_ARGS, '--headless', '--password-store=basic', '--use-mock-keychain',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0', '--window-size=640,360', 'about:blank'], {
    detached: true,
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  const endpoint = await new Promise((resolve, reject) => {
    let said = '';
    const timer = setTimeout(() => reject(new Error(`Chromium did not start: ${said}`)), LOAD_MS);
    child.stderr.on('data', (chunk) => {
      said += chunk;
      const found = said.match(/DevTools listening on (ws:\/\/\S+)/);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    child.on('exit', () => reject(new Error(`Chromium ended: ${said}`)));
  });
  const connected = await chromium.connectOverCDP(endpoint);
  const kill = async () => {
    const ended = new Promise((resolve) => child.on('exit', resolve));
    process.kill(-child.pid, 'SIGKILL');
    await ended;
  };
  return { context: connected.contexts()[0], kill };
}

// Holds a finger on the screen, as Playwright's tap only touches and lets go.
async function hold(page, [x, y], milliseconds) {
  const client = await page.context().newCDPSession(page);
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await page.waitForTimeout(milliseconds);
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The share of the screen the red car covers.
async function redShare(page) {
  const picture = (await page.screenshot()).toString('base64');
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height });
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let red = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      red += pixels[i] > 150 && pixels[i + 1] < 80 && pixels[i + 2] < 80 ? 1 : 0;
    }
    return red / (pixels.length / 4);
  }, picture);
}

// Two fingers spread apart across the top of the screen.
async function pinchOut(page) {
  const client = await page.context().newCDPSession(page);
  const fingers = (spread) => [{ x: 640 - spread, y: 150, id: 1 }, { x: 640 + spread, y: 150, id: 2 }];
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(80) });
  for (let spread = 90; spread <= 280; spread += 10) {
    await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(spread) });
    await page.waitForTimeout(50);
  }
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

test('a player wins level 1 by touch: Play, level 1, the start button, a pinch, the pedals', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await open(context, [...LESSON_SEEN, '--until-end', '--report', REPORT]);
    await page.touchscreen.tap(...AT.play);
    await page.waitForTimeout(1000);
    await page.touchscreen.tap(...AT.levelOne);
    await waitForLine(page, 'Level Start Val 0', LOAD_MS);
    // The driving controls show once the opening flight over the course is over.
    await repeatUntilLine(page, 'Engine has been turned on', () => page.touchscreen.tap(...AT.startEngine));
    // A pinch outwards zooms the camera in on the car.
    const before = await redShare(page);
    await pinchOut(page);
    await page.waitForTimeout(1000);
    const after = await redShare(page);
    assert.ok(after > 2 * before, `the car covered ${before} of the screen, then ${after}`);
    await hold(page, AT.accelerator, 1600);
    await hold(page, AT.brake, 6000);
    const report = await reportOf(page);
    assert.equal(report.level, 1);
    assert.equal(report.outcome, 'won', JSON.stringify(report));
  } finally {
    await context.close();
  }
});

test('a proven input file wins level 1 in the page as natively, and a killed browser still has level 2 open', async () => {
  const inputs = 'tests/app/screens/complete_level1.json';
  const args = [...LESSON_SEEN, '--level', '1', '--until-end'];
  const native = nativeReport([...args, '--inputs', path.join(ROOT, inputs)]);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tight-spot-profile-'));
  let own = await launchKillable(profile);
  try {
    const page = await open(own.context, [...args, '--report', REPORT], `/${inputs}`);
    const report = await reportOf(page);
    for (const field of ['scene', 'level', 'outcome', 'stars', 'crashes', 'frames']) {
      assert.equal(report[field], native[field], `${field}: ${JSON.stringify(report)} against ${JSON.stringify(native)}`);
    }
    assert.equal(report.car.name, native.car.name);
    report.car.position.forEach((value, axis) => assert.ok(Math.abs(value - native.car.position[axis]) < 1e-3, JSON.stringify(report.car)));

    // Every write is copied into IndexedDB as it is made. The store keeps a rollback journal,
    // which holds at most the pages of one write, never a log that grows with each visit.
    await page.waitForFunction(() => window.tightSpot.progressKept > 0 && !Module.progressSync.running, null, { timeout: LOAD_MS });
    const sizes = await page.evaluate((folder) => Object.fromEntries(Module.FS.readdir(folder)
      .filter((name) => name.startsWith('progress.db'))
      .map((name) => [name, Module.FS.stat(`${folder}/${name}`).size])), STORE_FOLDER);
    assert.ok(sizes['progress.db'] > 0, JSON.stringify(sizes));
    assert.equal(sizes['progress.db-wal'], undefined, JSON.stringify(sizes));
    assert.ok((sizes['progress.db-journal'] || 0) <= sizes['progress.db'] + STORE_PAGE_BYTES, JSON.stringify(sizes));
    await own.kill();

    own = await launchKillable(profile);
    const again = await open(own.context, ['--level', '2', '--seconds', '1']);
    await waitForLine(again, 'Level Start Val 1', LOAD_MS);
    assert.ok(!(await again.evaluate(() => window.tightSpot.log.join('\n'))).includes('is locked'));
  } finally {
    await own.kill().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('the first tap goes full screen in landscape; the feedback form takes the phone keyboard on a tap, and sending opens the mail link in a new tab', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.opened = [];
      window.open = (...args) => {
        window.opened.push(args);
        return null;
      };
      screen.orientation.lock = (orientation) => {
        window.lockedTo = orientation;
        return Promise.resolve();
      };
    });
    const prompt = { '/tests/web/scenes/RatingPrompt.json': '/assets/scenes/RatingPrompt.json' };
    page.on('pageerror', (error) => console.error('page error:', error.message));
    await page.goto(address(['--scene', 'RatingPrompt'], null, prompt));
    await page.waitForFunction(() => window.tightSpot.firstFrameAt || window.tightSpot.failure, null, { timeout: LOAD_MS });
    // One star, then the accept button: a low rating brings the feedback form. The first tap
    // also takes a phone's page full screen, held in landscape.
    await page.touchscreen.tap(...AT.oneStar);
    await page.waitForFunction(() => window.lockedTo, null, { timeout: LOAD_MS });
    assert.equal(await page.evaluate(() => window.lockedTo), 'landscape');
    assert.ok(await page.evaluate(() => document.fullscreenElement !== null));
    await afterFrames(page);
    await page.touchscreen.tap(...AT.accept);
    await afterFrames(page);
    await page.touchscreen.tap(...AT.message);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', 'focused in the tap itself');
    await page.waitForFunction(() => window.tightSpot.typing, null, { timeout: LOAD_MS });
    await page.keyboard.type('Too tight by far');
    await afterFrames(page);
    await page.touchscreen.tap(...AT.send);
    await waitForLine(page, 'Too tight by far', LOAD_MS);
    const opened = await page.evaluate(() => window.opened);
    assert.equal(opened.length, 1, JSON.stringify(opened));
    assert.match(opened[0][0], /^mailto:.*Too%20tight%20by%20far/);
    assert.equal(opened[0][1], '_blank');
    // The form closed with its fields: the keyboard goes away.
    await page.waitForFunction(() => document.activeElement.id !== 'typing', null, { timeout: LOAD_MS });
  } finally {
    await context.close();
  }
});

test("the phone's back gesture pauses and resumes the level, a hidden tab pauses it, and a lost GL context reloads the page", async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  try {
    const page = await open(context, [...LESSON_SEEN, '--level', '1']);
    await waitForLine(page, 'Level Start Val 0', LOAD_MS);
    const pause = 'Time Scale To 0';
    // The back key is ignored through the opening flight, then pauses.
    await repeatUntilLine(page, pause, () => page.evaluate(() => history.back()));
    assert.equal(await linesWith(page, pause), 1);
    // A second back resumes: the driving controls are back, so hiding the tab pauses again.
    await page.evaluate(() => history.back());
    await page.waitForTimeout(RETRY_MS);
    assert.equal(await linesWith(page, pause), 1);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction((wanted) => window.tightSpot.log.filter((line) => line.includes(wanted)).length > 1, pause, { timeout: LOAD_MS });

    // A browser that takes the GL context away gets the page reloaded, the game started afresh.
    const reloaded = page.waitForEvent('load', { timeout: LOAD_MS });
    await page.evaluate(() => document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext());
    await reloaded;
    await page.waitForFunction(() => window.tightSpot.firstFrameAt, null, { timeout: LOAD_MS });
  } finally {
    await context.close();
  }
});

test('a device-motion tilt steers the car under the tilt method', async () => {
  const inputs = 'tests/web/inputs/accelerate_level1.json';
  const args = [...LESSON_SEEN, '--set', 'Controller=3', '--level', '1', '--seconds', '6.5'];
  const level = nativeReport([...args, '--inputs', path.join(ROOT, inputs)]);
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  try {
    const page = await context.newPage();
    // A phone held level in landscape, tipped to the right: the sensor reads gravity along its
    // own -x (0.4 g) and out of its back.
    await page.addInitScript(() => {
      setInterval(() => {
        window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
          accelerationIncludingGravity: { x: -0.4 * 9.80665, y: 0, z: -0.9 * 9.80665 },
          interval: 16,
        }));
      }, 50);
    });
    await page.goto(address([...args, '--report', REPORT], `/${inputs}`));
    const report = await reportOf(page);
    assert.ok((await page.evaluate(() => window.tightSpot.log.join('\n'))).includes("Tilt is read from the device's motion sensor"));
    const offStraight = Math.min(level.car.yaw, 360 - level.car.yaw);
    assert.ok(offStraight < 1, `without tilt the car goes straight: ${JSON.stringify(level.car)}`);
    assert.ok(report.car.yaw > 10 && report.car.yaw < 90, `tipped right, the car turns right: ${JSON.stringify(report.car)}`);
  } finally {
    await context.close();
  }
});

test('a browser without WebGL 2 gets a message, not a blank page', async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.goto(address());
    await page.waitForFunction(() => window.tightSpot.failure, null, { timeout: LOAD_MS });
    assert.match(await page.locator('#message').innerText(), /needs WebGL 2/);
    assert.ok(await page.locator('#message').isVisible());
  } finally {
    await context.close();
  }
});

test('a screen of 3 device pixels a CSS pixel is drawn at 2', async () => {
  const context = await browser.newContext({ viewport: { width: 422, height: 195 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  try {
    const page = await open(context, ['--seconds', '2']);
    const drawn = await page.evaluate(() => ({ ratio: window.tightSpot.pixelRatio, width: document.getElementById('canvas').width, css: innerWidth }));
    assert.equal(drawn.ratio, 2);
    assert.equal(drawn.width, 2 * drawn.css, JSON.stringify(drawn));
  } finally {
    await context.close();
  }
});
