// Software GL loads its shader compiler as a plugin with thread-local storage. The leak checker's tracking
// of such storage (through __tls_get_addr) ends up with a bogus block on this glibc, and its own scanning
// thread then crashes at exit, after every test has passed. Static thread-locals and the heap are still
// scanned without it.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// SDL's X11 video starts D-Bus (screensaver inhibition, input methods), whose library keeps a buffer to the
// end of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
