#include "app/shell_harness.h"
#include "core/widgets/emoji/emoji_image_provider.h"
#include "features/messenger/view/message_preview.h"
#include "i18n/locale_settings.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// A pixel of an emoji's colours, not of the grey text or the white ground.
bool colourful(QRgb pixel)
{
    const QColor colour = QColor::fromRgba(pixel);
    return colour.alpha() > 128 && colour.hsvSaturation() > 100 && colour.value() > 80;
}

// Whether anything but the white ground was drawn in the columns from..to.
bool drawnIn(const QImage& image, int from, int to)
{
    for (int x = from; x < to && x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (QColor::fromRgba(image.pixel(x, y)).lightness() < 250)
                return true;
        }
    }
    return false;
}

} // namespace

// Emoji written as pictures in a preview line: the provider's pictures, and
// the line that shows them in a window of the root view's engine.
class TstEmojiPictures : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<QQuickItem> m_item;

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void init()
    {
        LocaleSettings::instance().resetToDefaults();
        h = std::make_unique<ShellHarness>();
        AppTimings timings;
        timings.splashDelayMs = 60000;
        h->show(timings);
    }

    void cleanup()
    {
        m_item.reset();
        h.reset();
    }

    // The text lays a picture out at the side its markup names and draws it
    // at the picture's own: the two must be the same.
    void pictureOfACode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("side");
        QTest::newRow("the size asked") << QStringLiteral("1f389") << 16 << 16;
        QTest::newRow("upper case, larger") << QStringLiteral("1F389") << 24 << 24;
        // Plain fonts have this face too, in black and white.
        QTest::newRow("a face") << QStringLiteral("1f604") << 16 << 16;
        QTest::newRow("no size asked") << QStringLiteral("1f389") << 0 << EmojiImageProvider::defaultSide;
        QTest::newRow("a sequence: none") << QStringLiteral("1f1fa-1f1f8") << 16 << 0;
        QTest::newRow("not a code: none") << QStringLiteral("zz") << 16 << 0;
        QTest::newRow("a surrogate: none") << QStringLiteral("d800") << 16 << 0;
    }
    void pictureOfACode()
    {
        QFETCH(QString, code);
        QFETCH(int, requested);
        QFETCH(int, side);
        EmojiImageProvider provider;
        QSize size;
        const QImage image = provider.requestImage(code, &size, QSize(requested, requested));
        if (side == 0) {
            QVERIFY(image.isNull());
            QCOMPARE(size, QSize());
            return;
        }
        QCOMPARE(image.size(), QSize(side, side));
        QCOMPARE(size, image.size());
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y) {
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = colourful(image.pixel(x, y));
        }
        QVERIFY2(drawn, "the picture holds no emoji");
    }

    // A preview line of 200 px: its picture shows where the text has room
    // for it, and nothing of it past the line's end when the text is cut
    // (the text engine places a picture before it cuts the text).
    void previewLine_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("pictureShown");
        const QString tada = QStringLiteral("<span class=\"emoji emoji-1f389\" title=\"tada\">:tada:</span>");
        QTest::newRow("room for it") << QStringLiteral("<p>The build is green %1</p>").arg(tada) << true;
        QTest::newRow("cut before it")
            << QStringLiteral("<p>The build is green again, all checks passed and the notes are written %1</p>").arg(tada)
            << false;
    }
    void previewLine()
    {
        QFETCH(QString, html);
        QFETCH(bool, pictureShown);
        const QString text = MessagePreview::convert(html, Qt::blue, PreviewEmoji::pictures).styledText;
        QVERIFY(text.contains(QLatin1String("image://emoji/1f389")));
        QQmlComponent component(h->root.engine());
        component.setData("import QtQuick\nimport Halvory\n"
                          "Rectangle { width: 400; height: 30; color: \"white\"; z: 1000\n"
                          "    property alias text: line.text\n"
                          "    MessagePreview { id: line; x: 0; y: 6; wideLayout: true }\n"
                          "}",
                          QUrl(QStringLiteral("qrc:/tst/Line.qml")));
        m_item.reset(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(m_item, qPrintable(component.errorString()));
        m_item->setProperty("text", text);
        m_item->setParentItem(h->window()->contentItem());
        QSignalSpy frame(h->window(), &QQuickWindow::frameSwapped);
        h->window()->update();
        QVERIFY(frame.wait());
        const QImage shot = h->window()->grabWindow().copy(0, 0, 400, 30);
        const QString dir = qEnvironmentVariable("HALVORY_SCREENSHOT_DIR", QDir::temp().filePath("halvory-screens"));
        QDir().mkpath(dir);
        shot.save(dir + QStringLiteral("/emoji_preview_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')
                  + QStringLiteral(".png"));
        bool colour = false;
        for (int y = 0; y < shot.height() && !colour; ++y) {
            for (int x = 0; x < 200 && !colour; ++x)
                colour = colourful(shot.pixel(x, y));
        }
        QCOMPARE(colour, pictureShown);
        QVERIFY2(!drawnIn(shot, 202, 400), "the line drew past its end");
    }
};

QTEST_MAIN(TstEmojiPictures)
#include "tst_emoji_pictures.moc"
