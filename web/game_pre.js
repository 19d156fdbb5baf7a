// Runs inside the game's script before main: the progress folder lives on IndexedDB, and main
// waits until what was kept there is loaded.
Module.preRun = Module.preRun || [];
Module.preRun.push(function mountProgressFolder() {
  var folder = '/home/web_user/.local/share/tight-spot';
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('progress');
  FS.syncfs(true, function (error) {
    if (error) {
      console.error('progress could not be loaded from IndexedDB: ' + error);
    }
    removeRunDependency('progress');
  });
});
