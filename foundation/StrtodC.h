// strtod in the C locale: numbers in layout files and typed values read the same whatever
// locale the host process has set.
#pragma once

double StrtodC(const char* text, char** end);
