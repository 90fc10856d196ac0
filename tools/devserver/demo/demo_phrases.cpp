/*
 * Supplies the chat lines of the demo colleagues as two fixed lists, one for each language.
 * `DemoTrickle::phrase` chooses the list by the person's language and draws a random entry from
 * it.
 */
#include "devserver/demo/demo_phrases.h"

namespace devserver {

const QStringList& englishPhrases()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. The list must not become empty, since the random pick indexes it without a check.
    static const QStringList phrases{
        QStringLiteral("Quick sync at three?"),
        QStringLiteral("Pushed the fix, please take a look."),
        QStringLiteral("Coffee, anyone?"),
        QStringLiteral("The build is green again :tada:"),
        QStringLiteral("Can someone review my change when you have a minute?"),
        QStringLiteral("Updated the roadmap, comments welcome."),
        QStringLiteral("Lunch in ten minutes?"),
        QStringLiteral("Nice work on the release! :rocket:"),
        QStringLiteral("I'll be offline for an hour, back soon."),
        QStringLiteral("Thanks, that helped a lot :+1:"),
    };
    return phrases;
}

const QStringList& russianPhrases()
{
    // Codes such as `:tada:` are stored as plain text and go into the message unchanged.
    static const QStringList phrases{
        QStringLiteral("Кто-нибудь видел новые макеты?"),
        QStringLiteral("Созвон через пять минут."),
        QStringLiteral("Отправила правки, посмотрите, пожалуйста."),
        QStringLiteral("Сборка снова зелёная :tada:"),
        QStringLiteral("Спасибо за помощь!"),
        QStringLiteral("Обновил документацию по релизу."),
        QStringLiteral("Я на обеде, вернусь через час."),
        QStringLiteral("Отличная работа, коллеги :fire:"),
        QStringLiteral("Давайте обсудим это завтра утром."),
        QStringLiteral("Готово, можно проверять :+1:"),
    };
    return phrases;
}

} // namespace devserver
