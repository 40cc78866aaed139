// fontconfig 2.14 loses a few bytes while parsing its configuration files; that is not ours
// to fix, and LeakSanitizer would otherwise fail every run that touches fonts.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
