// SDL's audio code calls these runtime helpers from inline JavaScript, which the linker cannot
// see; naming them as dependencies of one function keeps them in the build.
mergeInto(LibraryManager.library, {
  lawn_keep_audio_helpers: function () {},
  lawn_keep_audio_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
});
