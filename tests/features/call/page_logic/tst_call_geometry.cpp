/*
 * Checks the arithmetic that places the floating call window inside a given area. The expected
 * numbers follow from a margin of 16 inside the insets, a first size of 55 % by 60 % of the usable
 * area, and a centred position. Where a stored rectangle is needed, layout fills it first; drag or
 * resize then changes it, and stored or shownGeometry is read back. Each table comes from the
 * _data slot that Qt Test runs ahead of its namesake.
 */
#include "features/call/call_geometry.h"

#include <QtTest>

namespace {

// Insets go left, top, right, bottom, and are zero unless given.
CallArea area(double width, double height, QMarginsF insets = {})
{
    return {QSizeF(width, height), insets};
}

// The tolerance is absolute because sums such as 26 + 208.8 need not match the computed double bit
// for bit.
bool near(const QRectF& a, const QRectF& b)
{
    const auto same = [](double x, double y) { return std::abs(x - y) < 1e-9; };
    return same(a.x(), b.x()) && same(a.y(), b.y()) && same(a.width(), b.width()) && same(a.height(), b.height());
}

} // namespace

// Both types are columns of the data tables below, which Qt Test handles by meta-type.
Q_DECLARE_METATYPE(std::optional<QRectF>)
Q_DECLARE_METATYPE(CallArea)

class TestCallGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstGeometry_data()
    {
        QTest::addColumn<CallArea>("callArea");
        QTest::addColumn<QSizeF>("usable");
        QTest::addColumn<QRectF>("first");
        // Usable is 1920 - 32 by 1080 - 32. The window takes 0.55 × 1888 = 1038.4 by 0.6 × 1048 =
        // 628.8, and its left edge is 16 + (1888 - 1038.4) / 2 = 440.8.
        QTest::newRow("1920 × 1080") << area(1920, 1080) << QSizeF(1888, 1048)
                                     << QRectF(440.8, 225.6, 1038.4, 628.8);
        // Usable width 300: the window keeps the width it has room for.
        QTest::newRow("usable width 300") << area(332, 1080) << QSizeF(300, 1048) << QRectF(16, 225.6, 300, 628.8);
        // Width 1000 - 10 - 30 - 32 = 928, height 800 - 20 - 40 - 32 = 708. The origin is inset
        // plus margin, 26 and 36, and centring adds (928 - 510.4) / 2 = 208.8 and (708 - 424.8) /
        // 2 = 141.6.
        QTest::newRow("insets") << area(1000, 800, QMarginsF(10, 20, 30, 40)) << QSizeF(928, 708)
                                << QRectF(26 + 208.8, 36 + 141.6, 510.4, 424.8);
        // 10 - 32 is negative, so each side stops at 1 and the rectangle is never empty or
        // inverted.
        QTest::newRow("no room") << area(10, 10) << QSizeF(1, 1) << QRectF(16, 16, 1, 1);
    }
    void firstGeometry()
    {
        QFETCH(CallArea, callArea);
        QFETCH(QSizeF, usable);
        QFETCH(QRectF, first);
        QCOMPARE(CallGeometry::usableSize(callArea), usable);
        QVERIFY2(near(CallGeometry::firstGeometry(callArea), first),
                 qPrintable(QDebug::toString(CallGeometry::firstGeometry(callArea))));
        // The first layout of a fresh object must store the same rectangle that the static
        // function returns.
        CallGeometry geometry;
        geometry.layout(callArea);
        QVERIFY(near(geometry.stored(), first));
    }

    // A window 500 wide keeps 360 when the usable width shrinks to 300.
    void shrinkingArea()
    {
        CallGeometry geometry;
        geometry.layout(area(1920, 1080));
        // The delta is added to the size, so 1038.4 + (500 - 1038.4) leaves a width of 500.
        geometry.resize(QPointF(500 - 1038.4, 0), area(1920, 1080));
        QCOMPARE(geometry.stored().width(), 500.0);
        // On a later layout the minimum of 360 wins over the usable 300, unlike the first geometry
        // for this same area, which is 300 wide. The left edge is pulled from 440.8 to the margin
        // at 16.
        geometry.layout(area(332, 1080));
        QCOMPARE(geometry.stored().width(), 360.0);
        QCOMPARE(geometry.stored().left(), 16.0);
    }

    // The delta is added to the first position (440.8, 225.6), then each axis is clamped on its
    // own: a drag far to the right leaves the top at 225.6. The limits keep the whole window
    // within the margins.
    void drag_data()
    {
        QTest::addColumn<QMarginsF>("insets");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QPointF>("position");
        const QMarginsF none;
        const QMarginsF insets(10, 20, 30, 40);
        QTest::newRow("inside") << none << QPointF(-100, 50) << QPointF(340.8, 275.6);
        QTest::newRow("past the right") << none << QPointF(5000, 0) << QPointF(1920 - 1038.4 - 16, 225.6);
        QTest::newRow("past the left") << none << QPointF(-5000, 0) << QPointF(16, 225.6);
        QTest::newRow("past the top") << none << QPointF(0, -5000) << QPointF(440.8, 16);
        QTest::newRow("past the bottom") << none << QPointF(0, 5000) << QPointF(440.8, 1080 - 628.8 - 16);
        // With insets the usable area is 1848 × 988, so the window is 1016.4 × 592.8 and its
        // furthest position is (857.6, 431.2).
        QTest::newRow("right, insets") << insets << QPointF(5000, 5000)
                                       << QPointF(1920 - 30 - 16 - 0.55 * 1848, 1080 - 40 - 16 - 0.6 * 988);
        QTest::newRow("left, insets") << insets << QPointF(-5000, -5000) << QPointF(26, 36);
    }
    void drag()
    {
        QFETCH(QMarginsF, insets);
        QFETCH(QPointF, delta);
        QFETCH(QPointF, position);
        const CallArea callArea = area(1920, 1080, insets);
        CallGeometry geometry;
        geometry.layout(callArea);
        geometry.drag(delta, callArea, false);
        // Only the position matters here; equal 1 × 1 sizes let near compare two points.
        QVERIFY2(near(QRectF(geometry.stored().topLeft(), QSizeF(1, 1)), QRectF(position, QSizeF(1, 1))),
                 qPrintable(QDebug::toString(geometry.stored())));
    }

    // The last argument of drag says the call is in full screen; the stored position must survive
    // for the return to floating.
    void noDragInFullScreen()
    {
        CallGeometry geometry;
        geometry.layout(area(1920, 1080));
        const QRectF before = geometry.stored();
        geometry.drag(QPointF(100, 100), area(1920, 1080), true);
        QCOMPARE(geometry.stored(), before);
    }

    // The size is held between 360 × 260 and the usable area. The top left corner stays where it
    // is unless the new size would no longer fit there, as in the first row, where it moves to
    // (16, 16).
    void resize_data()
    {
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QRectF>("result");
        QTest::newRow("above usable") << QPointF(5000, 5000) << QRectF(16, 16, 1888, 1048);
        QTest::newRow("below minimum") << QPointF(-5000, -5000) << QRectF(440.8, 225.6, 360, 260);
        QTest::newRow("inside") << QPointF(100, -100) << QRectF(440.8, 225.6, 1138.4, 528.8);
    }
    void resize()
    {
        QFETCH(QPointF, delta);
        QFETCH(QRectF, result);
        CallGeometry geometry;
        geometry.layout(area(1920, 1080));
        geometry.resize(delta, area(1920, 1080));
        QVERIFY2(near(geometry.stored(), result), qPrintable(QDebug::toString(geometry.stored())));
    }

    // A minimized call takes the dock's rectangle, or shrinks to 1 × 1 at its stored corner when
    // no dock is known. Full screen fills the usable area and ignores the dock.
    void shown_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<std::optional<QRectF>>("dock");
        QTest::addColumn<QRectF>("shown");
        const QRectF stored(440.8, 225.6, 1038.4, 628.8);
        const QRectF dock(20, 900, 300, 48);
        QTest::newRow("floating") << false << false << std::optional<QRectF>() << stored;
        QTest::newRow("minimized into the dock") << true << false << std::optional<QRectF>(dock) << dock;
        QTest::newRow("minimized without a dock") << true << false << std::optional<QRectF>()
                                                  << QRectF(440.8, 225.6, 1, 1);
        QTest::newRow("full screen") << false << true << std::optional<QRectF>(dock) << QRectF(16, 16, 1888, 1048);
    }
    void shown()
    {
        QFETCH(bool, minimized);
        QFETCH(bool, fullscreen);
        QFETCH(std::optional<QRectF>, dock);
        QFETCH(QRectF, shown);
        CallGeometry geometry;
        geometry.layout(area(1920, 1080));
        QVERIFY(near(geometry.shownGeometry(area(1920, 1080), minimized, fullscreen, dock), shown));
        // The stored geometry is what a restore returns to.
        QVERIFY(near(geometry.shownGeometry(area(1920, 1080), false, false, dock), QRectF(440.8, 225.6, 1038.4, 628.8)));
    }

    // The meeting gets the window height less 53, and never a negative height: 40 - 53 gives 0.
    void meetingHeight()
    {
        QCOMPARE(CallGeometry::meetingHeight(628.8), 628.8 - 53);
        QCOMPARE(CallGeometry::meetingHeight(40), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestCallGeometry)
#include "tst_call_geometry.moc"
