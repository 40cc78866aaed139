// fontconfig 2.14 loses a few bytes while parsing its configuration files, and Xlib never frees
// an input method whose server went away (it may not be closed after its destroy callback);
// that is not ours to fix, and LeakSanitizer would otherwise fail every run that meets them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:_XimOpenIM\n"; }
