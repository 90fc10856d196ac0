#include "core/config/theme/bundled_fonts.h"
#include "core/config/theme/theme_builder.h"

#include <QFontInfo>
#include <QRegularExpression>
#include <QtTest>

// This test links the core library only, so the font files (resources of the
// QML module) are absent: loading must fall back quietly. The screen test
// checks that the bundled family loads when they are present.
class TstBundledFonts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingFontsFallBackToTheSystemFont()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No bundled fonts found")));
        QVERIFY(loadBundledFonts().isEmpty());
        const QFont font(themeFontFamily());
        const QFontInfo info(font);
        QVERIFY(!info.family().isEmpty());
    }
};

QTEST_MAIN(TstBundledFonts)
#include "tst_bundled_fonts.moc"
