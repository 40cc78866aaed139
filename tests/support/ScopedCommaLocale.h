// Switches LC_NUMERIC to an installed locale with a decimal comma, when there is one, and
// restores the previous locale on leaving the scope: numbers must parse the same under it.
#pragma once

#include <string>

class ScopedCommaLocale {
public:
    ScopedCommaLocale();
    ~ScopedCommaLocale();
    bool IsActive() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};
