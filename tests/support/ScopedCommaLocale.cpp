/*
 * Saves the LC_NUMERIC name, tries four decimal-comma locale names until one is accepted, and
 * restores the saved name when the scope ends.
 */
#include "support/ScopedCommaLocale.h"

#include <clocale>

ScopedCommaLocale::ScopedCommaLocale()
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = previous != nullptr ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        active_ = active_ || std::setlocale(LC_NUMERIC, name) != nullptr;
}

ScopedCommaLocale::~ScopedCommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
