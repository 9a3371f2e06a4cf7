// Runtime pieces SDL's browser code calls that this emscripten leaves out unless something
// asks for them: dynCall, used by the audio callback.
mergeInto(LibraryManager.library, {
  biscuit_runtime_deps__deps: ['$dynCall'],
  biscuit_runtime_deps: function() {},
});
