/*
 * Picks the plural form of a count by the language's rule and gives the name under which the
 * tables store it.
 */
#include "i18n/plural_rules.h"

#include "i18n/app_locale.h"

QString pluralFormName(PluralForm form)
{
    switch (form) {
    case PluralForm::zero: return QStringLiteral("zero");
    case PluralForm::one: return QStringLiteral("one");
    case PluralForm::two: return QStringLiteral("two");
    case PluralForm::few: return QStringLiteral("few");
    case PluralForm::many: return QStringLiteral("many");
    case PluralForm::other: break;
    }
    return QStringLiteral("other");
}

namespace {

PluralForm russianForm(quint64 n)
{
    if (n == 0)
        return PluralForm::other; // no entry has a zero form
    const quint64 d = n % 10;
    const quint64 h = n % 100;
    // 21 and 101 take "one", but 11 and 111 do not and fall through to "many".
    if (d == 1 && h != 11)
        return PluralForm::one;
    if (d >= 2 && d <= 4 && (h < 12 || h > 14))
        return PluralForm::few;
    if (d == 0 || (d >= 5 && d <= 9) || (h >= 11 && h <= 14))
        return PluralForm::many;
    return PluralForm::other;
}

} // namespace

PluralForm pluralFormFor(AppLocale locale, qint64 count)
{
    // The negation is done unsigned because the smallest qint64 has no positive counterpart; -5
    // becomes 5.
    const quint64 n = count < 0 ? quint64(0) - quint64(count) : quint64(count);
    if (locale == AppLocale::ru)
        return russianForm(n);
    return n == 1 ? PluralForm::one : PluralForm::other;
}
