/*
 * Accepts plain ASCII identifiers of 1 to 64 characters and wraps them in backticks.
 */
#include "platform/SqlName.h"

bool SqlName::IsValid(const QString& name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

QString SqlName::Quote(const QString& name)
{
    // Escapes nothing, so IsValid must have accepted the name first.
    return QLatin1Char('`') + name + QLatin1Char('`');
}
