// The page around the game: checks for WebGL 2, fetches the game with a loading bar, caps the
// drawing resolution, and on the first tap unlocks sound, asks for the motion sensor (iOS),
// and on a phone goes full screen in landscape. The address passes the game its command line:
//   index.html?arg=--level&arg=1            arguments, in order
//   index.html?inputs=run.json              an input file fetched from the site, played as --inputs
//   index.html?file=form.json@/assets/scenes/Form.json   a file fetched from the site and
//                                            written into the game's file system before main
//   index.html?dpr=1                         the drawing resolution, pixels a CSS pixel
// (While frames run long the game itself draws its 3D scene at a lower share of that.)
'use strict';

(function () {
  var GAME = 'tight-spot';
  // Drawing more pixels than this per CSS pixel costs a phone more than the eye gains.
  var MAX_PIXEL_RATIO = 2;
  var MIN_PIXEL_RATIO = 1;
  var INPUTS_FILE = '/page/inputs.json';
  // How long a field under a tap has to take the focus before the page's text field lets it go.
  var TAP_FOCUS_GRACE_MS = 500;

  var cover = document.getElementById('cover');
  var bar = document.querySelector('#bar > div');
  var message = document.getElementById('message');
  var canvas = document.getElementById('canvas');
  var typing = document.getElementById('typing');
  var query = new URLSearchParams(location.search);

  // What tests and benchmarks read from the page.
  var page = (window.tightSpot = {
    log: [],
    firstFrameAt: null,
    pixelRatio: null,
    frames: 0,
    unlocked: false,
    // The game has stopped (its --seconds or --until-end, or the player left it).
    ended: false,
    // Copies of the progress folder into IndexedDB finished so far.
    progressKept: 0,
    // The game has a text field in focus.
    typing: false,
  });
  function fail(text) {
    cover.classList.add('failed');
    cover.style.display = '';
    message.textContent = text;
    page.failure = text;
  }

  // Once the game has stopped the canvas stays black; the page says so instead.
  window.addEventListener('gameended', function () {
    page.ended = true;
    cover.classList.add('failed');
    cover.style.display = '';
    message.textContent = 'Tight Spot has closed. Reload the page to play again.';
  });

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (error) {
      return false;
    }
  }

  // SDL sizes its drawing buffer as the canvas's size on the page times devicePixelRatio, so
  // the cap is applied to what the game reads.
  var realPixelRatio = window.devicePixelRatio || 1;
  var askedPixelRatio = Number(query.get('dpr'));
  var pixelRatio = askedPixelRatio >= MIN_PIXEL_RATIO && askedPixelRatio <= MAX_PIXEL_RATIO
    ? askedPixelRatio
    : Math.min(realPixelRatio, MAX_PIXEL_RATIO);
  page.pixelRatio = pixelRatio;
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get: function () {
      return pixelRatio;
    },
  });

  function countFrames() {
    function frame() {
      page.frames++;
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }

  // Every audio context the game makes, so the first tap can let it play.
  var audioContexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (!Original) {
      return;
    }
    window[name] = function () {
      var context = new (Function.prototype.bind.apply(Original, [null].concat([].slice.call(arguments))))();
      audioContexts.push(context);
      return context;
    };
    window[name].prototype = Original.prototype;
  });

  var isTouchDevice = 'ontouchstart' in window || navigator.maxTouchPoints > 0;

  function onFirstGesture() {
    page.unlocked = true;
    if (isTouchDevice) {
      var root = document.documentElement;
      var goFullscreen = root.requestFullscreen || root.webkitRequestFullscreen;
      if (goFullscreen && !document.fullscreenElement) {
        Promise.resolve(goFullscreen.call(root, { navigationUI: 'hide' }))
          .then(function () {
            if (screen.orientation && screen.orientation.lock) {
              return screen.orientation.lock('landscape');
            }
          })
          .catch(function () {});
      }
    }
    if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().catch(function () {});
    }
  }

  // Chrome counts pointerup, touchend and keydown as gestures, not touchstart.
  var gestures = ['pointerup', 'touchend', 'keydown'];
  function onGesture() {
    audioContexts.forEach(function (context) {
      if (context.state !== 'running' && context.state !== 'closed') {
        context.resume();
      }
    });
    if (!page.unlocked) {
      onFirstGesture();
    }
  }
  gestures.forEach(function (name) {
    window.addEventListener(name, onGesture, true);
  });

  // The phone's back gesture or button walks the page's history: a step kept in hand turns it
  // into the game's back key.
  function watchBackButton() {
    history.pushState({ game: true }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ game: true }, '');
      if (Module._tight_spot_press_back) {
        Module._tight_spot_press_back();
      }
    });
  }

  // Phones show their keyboard only for a focused text field, so while the game has a text box
  // in focus a hidden one takes the typing and hands it on.
  function watchTyping() {
    typing.addEventListener('input', function () {
      if (typing.value && Module._tight_spot_type_text) {
        var text = typing.value;
        var bytes = Module.lengthBytesUTF8(text) + 1;
        var pointer = Module._malloc(bytes);
        Module.stringToUTF8(text, pointer, bytes);
        Module._tight_spot_type_text(pointer);
        Module._free(pointer);
      }
      typing.value = '';
    });
    // Keys typed into the field reach the game only through the field's text, never twice;
    // Escape stays the back key.
    ['keydown', 'keyup', 'keypress'].forEach(function (name) {
      typing.addEventListener(name, function (event) {
        if (event.key === 'Escape') {
          return;
        }
        if (event.key === 'Backspace' || event.key === 'Enter') {
          if (name === 'keydown' && Module._tight_spot_press_key) {
            Module._tight_spot_press_key(event.key === 'Enter' ? 1 : 2);
          }
        }
        event.stopPropagation();
      });
    });
    // A phone shows its keyboard only for a focus given in the tap's own handler, before the
    // game has seen the tap: the game is asked whether the tap lands on one of its fields.
    canvas.addEventListener('touchend', function (event) {
      var touch = event.changedTouches[0];
      if (touch && Module._tight_spot_typing_at && typingAt(touch.clientX, touch.clientY)) {
        typing.focus({ preventScroll: true });
        // A field that did not take the tap after all (something lay over it) lets it go.
        setTimeout(function () {
          if (!page.typing) {
            page.setTyping(false);
          }
        }, TAP_FOCUS_GRACE_MS);
      }
    }, true);
  }
  // The game's screen is the canvas's drawing buffer, origin bottom-left.
  function typingAt(clientX, clientY) {
    var box = canvas.getBoundingClientRect();
    var x = ((clientX - box.left) * canvas.width) / box.width;
    var y = ((box.bottom - clientY) * canvas.height) / box.height;
    return Module._tight_spot_typing_at(x, y) !== 0;
  }
  // Called by the game when typing starts and ends.
  page.setTyping = function (wanted) {
    page.typing = wanted;
    if (wanted && document.activeElement !== typing) {
      typing.focus({ preventScroll: true });
    } else if (!wanted && document.activeElement === typing) {
      typing.blur();
      canvas.focus({ preventScroll: true });
    }
  };

  function fetchWithProgress(url, onBytes) {
    return fetch(url).then(function (response) {
      if (!response.ok) {
        throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      }
      var total = Number(response.headers.get('Content-Length')) || 0;
      onBytes(0, total);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer();
      }
      var reader = response.body.getReader();
      var chunks = [];
      var received = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(received);
            var at = 0;
            chunks.forEach(function (chunk) {
              whole.set(chunk, at);
              at += chunk.length;
            });
            return whole.buffer;
          }
          chunks.push(step.value);
          received += step.value.length;
          onBytes(received, total);
          return pump();
        });
      }
      return pump();
    });
  }

  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1) + ' MB';
  }

  function gameArguments() {
    var args = query.getAll('arg');
    if (query.has('inputs')) {
      args.push('--inputs', INPUTS_FILE);
    }
    return args;
  }

  function start() {
    if (!hasWebGL2()) {
      fail('Tight Spot needs WebGL 2, which this browser does not offer. ' +
        'Try an up-to-date Chrome, Firefox or Safari, or turn on hardware acceleration.');
      return;
    }
    var files = [GAME + '.wasm', GAME + '.data'];
    var got = [0, 0];
    var totals = [0, 0];
    function showProgress() {
      var received = got[0] + got[1];
      var total = totals[0] + totals[1];
      bar.style.width = total ? Math.min(100, (100 * received) / total) + '%' : '0';
      message.textContent = 'Loading… ' + megabytes(received) + (total ? ' of ' + megabytes(total) : '');
    }
    var fetches = files.map(function (file, index) {
      return fetchWithProgress(file, function (received, total) {
        got[index] = received;
        totals[index] = total;
        showProgress();
      });
    });
    var inputs = query.has('inputs') ? fetchText(query.get('inputs')) : Promise.resolve(null);
    var extraFiles = Promise.all(query.getAll('file').map(function (entry) {
      var at = entry.lastIndexOf('@');
      if (at <= 0) {
        return Promise.reject(new Error('file=' + entry + ' needs URL@PATH'));
      }
      return fetchText(entry.slice(0, at)).then(function (text) {
        return { path: entry.slice(at + 1), text: text };
      });
    }));
    Promise.all(fetches.concat([inputs, extraFiles]))
      .then(function (loaded) {
        launch(loaded[0], loaded[1], loaded[2], loaded[3]);
      })
      .catch(function (error) {
        fail('The game could not be loaded (' + error.message + '). Check the connection and reload the page.');
      });
  }

  function fetchText(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) {
        throw new Error(url + ': ' + response.status);
      }
      return response.text();
    });
  }

  function launch(wasm, data, inputs, extraFiles) {
    message.textContent = 'Starting…';
    window.Module = {
      canvas: canvas,
      arguments: gameArguments(),
      wasmBinary: wasm,
      getPreloadedPackage: function () {
        return data;
      },
      preRun: [
        function () {
          // The page's own folder: the input file, and whatever the address asks to be written.
          FS.mkdirTree('/page');
          if (inputs !== null) {
            FS.writeFile(INPUTS_FILE, inputs);
          }
          extraFiles.forEach(function (file) {
            FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf('/')) || '/');
            FS.writeFile(file.path, file.text);
          });
        },
      ],
      print: onLine,
      printErr: onLine,
      onProgressKept: function () {
        page.progressKept++;
      },
      onAbort: function (what) {
        fail('The game stopped: ' + what);
      },
    };
    canvas.addEventListener('webglcontextlost', function (event) {
      event.preventDefault();
      location.reload();
    });
    var script = document.createElement('script');
    script.src = GAME + '.js';
    script.onerror = function () {
      fail('The game could not be loaded. Check the connection and reload the page.');
    };
    document.body.appendChild(script);
  }

  function onLine(line) {
    page.log.push(line);
    console.log(line);
    if (page.firstFrameAt === null && line.indexOf('First frame presented') >= 0) {
      page.firstFrameAt = performance.now();
      cover.style.display = 'none';
      canvas.focus({ preventScroll: true });
    }
  }

  countFrames();
  watchBackButton();
  watchTyping();
  start();
})();
