/*
 * Runs typed addresses through isValidOrganizationLink and checks only the yes or no. https is
 * accepted with any host, plain http only when the host is the local machine, and either one needs
 * an authority after the scheme.
 */
#include "core/utils/organization_link.h"

#include <QtTest>

// The one link rule of the link screen and the add-organization dialog.
class TstOrganizationLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void links_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("spaces") << "   " << false;
        QTest::newRow("plain http") << "http://x" << false;
        QTest::newRow("no slashes") << "no-slashes" << false;
        // Without "//" the rest is parsed as a path, so the URL has no host.
        QTest::newRow("scheme without authority") << "https:example.com" << false;
        QTest::newRow("scheme and slashes only") << "https://" << false;
        QTest::newRow("empty authority") << "https:///path" << false;
        QTest::newRow("other scheme") << "ftp://example.com" << false;
        QTest::newRow("plain words") << "my organization" << false;
        // Scheme and host are compared without regard to case.
        QTest::newRow("capital scheme") << "HTTPS://Host/" << true;
        QTest::newRow("https with path") << "https://chat.example.org/realm" << true;
        QTest::newRow("https with port") << "https://chat.example.org:8443" << true;
        // A private network address is still another machine, so http is refused.
        QTest::newRow("http on a private address") << "http://10.0.0.1" << false;
        QTest::newRow("http on a name starting like loopback") << "http://127.0.0.1.example.com" << false;
        QTest::newRow("http on loopback v4") << "http://127.0.0.1:9991" << true;
        QTest::newRow("http on loopback range") << "http://127.3.2.1" << true;
        QTest::newRow("http on localhost") << "http://localhost:9991" << true;
        QTest::newRow("http on capital localhost") << "HTTP://LocalHost" << true;
        // The brackets belong to the URL syntax; the host itself is "::1".
        QTest::newRow("http on loopback v6") << "http://[::1]:9991/" << true;
        QTest::newRow("http on localhost subdomain") << "http://localhost.example.com" << false;
        QTest::newRow("http without authority on loopback") << "http:127.0.0.1" << false;
        // Blanks around the text are ignored, as pasted links often carry them.
        QTest::newRow("surrounding spaces") << "  https://chat.example.org  " << true;
    }

    void links()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidOrganizationLink(text), valid);
    }
};

QTEST_GUILESS_MAIN(TstOrganizationLink)
#include "tst_organization_link.moc"
