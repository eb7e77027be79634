// The module's shared library. Its classes live in the folders beside this file; the library
// entry itself does nothing.
