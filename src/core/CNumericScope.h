#pragma once

// Numbers in the panel's texts (the position page, diagnostic lines) always use '.' as the decimal
// point: the main service and the operator read them as numbers. Qt sets the process locale from
// the environment at start, so a C library format with LC_NUMERIC (or LC_ALL) set to a locale
// such as de_DE would write "46,025". A scope switches the calling thread to the C locale for
// the formatting inside it and back to what the thread had when it ends; other threads are not
// affected.

#include <locale.h>

class CNumericScope
{
public:
    CNumericScope();
    ~CNumericScope();
    CNumericScope(const CNumericScope &) = delete;
    CNumericScope &operator=(const CNumericScope &) = delete;

private:
    locale_t m_previous;
};
