#include "core/CNumericScope.h"

namespace {

// The C locale as a locale object, made once and kept for the life of the process.
locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

CNumericScope::CNumericScope()
    : m_previous(static_cast<locale_t>(nullptr))
{
    const locale_t c = cLocale();
    if (c)
        m_previous = uselocale(c);
}

CNumericScope::~CNumericScope()
{
    if (m_previous)
        uselocale(m_previous);
}
