// Run-time library functions for the process environment: what tests use to run local-time code
// under a chosen time zone.
#pragma once

// Sets (or, with an empty value, removes) an environment variable; 0 or an errno code.
int _putenv_s(const char* name, const char* value);
// Reads the time zone from the environment ("TZ") again for local time.
void _tzset();
