#pragma once

#include <QString>

enum class AppLocale;

// Cardinal plural categories; the tables use one/few/many/other.
enum class PluralForm { zero, one, two, few, many, other };

QString pluralFormName(PluralForm form);

// Our own rules, not Qt Linguist's: its Russian rule gives "many" for 0 and
// knows no fourth form, while our tables give 0 the "other" form.
// English: 1 -> one, else other. Russian: 0 -> other; n%10==1 && n%100!=11 ->
// one; n%10 in 2..4 && n%100 not in 12..14 -> few; n%10==0, 5..9 or n%100 in
// 11..14 -> many; else other. Negative counts use their magnitude.
PluralForm pluralFormFor(AppLocale locale, qint64 count);
