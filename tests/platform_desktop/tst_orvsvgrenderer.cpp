/*
 * Checks an SVG renderer that hands out its pictures as pixmaps through a signal. Loading delivers
 * the first frame at once, and after that frames follow only while the animation is started. The
 * tests write small SVG files to a temporary folder and count the signals with spies, so where a
 * spy is created decides which frames it sees. Pixmaps need a GUI application, hence the full test
 * main.
 */
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/orvsvgrenderer.h"

class TstOrvSvgRenderer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the full path of the file, or an empty string if it can't be opened, which makes the
    // load that follows fail.
    QString write(const QString& name, const QByteArray& content)
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(content);
        return f.fileName();
    }

    QString still()
    {
        return write(QStringLiteral("still.svg"),
                     "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                     "<rect width='10' height='10' fill='#ff0000'/></svg>");
    }

private slots:
    void loadRendersFirstFrameAtTheSize()
    {
        OrvSvgRenderer renderer;
        // Has to exist before load(), which emits the first frame before it returns.
        QSignalSpy ready(&renderer, &OrvSvgRenderer::pixmapReady);
        QVERIFY(renderer.load(still(), QSize(20, 20)));
        QCOMPARE(ready.size(), 1);
        const QPixmap pixmap = ready.at(0).at(0).value<QPixmap>();
        QCOMPARE(pixmap.size(), QSize(20, 20));
        // The picture is 10 x 10 and covers pixels 0 to 9, so red at (10, 10) shows that it was
        // scaled up to 20 x 20 and not just placed in the corner.
        QCOMPARE(pixmap.toImage().pixelColor(10, 10), QColor(Qt::red));
    }

    void invalidFileKeepsSizeAndEmitsNothing()
    {
        OrvSvgRenderer renderer;
        QVERIFY(renderer.load(still(), QSize(20, 20)));
        // Created after the good load, so its count starts at 0 and any signal would come from a
        // failed one.
        QSignalSpy ready(&renderer, &OrvSvgRenderer::pixmapReady);
        QVERIFY(!renderer.load(write(QStringLiteral("broken.svg"), "<svg><rect"), QSize(40, 40)));
        QVERIFY(!renderer.load(m_dir.filePath(QStringLiteral("absent.svg")), QSize(40, 40)));
        QCOMPARE(ready.size(), 0);
        // Renders at 20 x 20, not 40 x 40: the failed loads must not have taken over their size.
        renderer.renderPixmap();
        QCOMPARE(ready.size(), 1);
        QCOMPARE(ready.at(0).at(0).value<QPixmap>().size(), QSize(20, 20));
    }

    void animationConnectsOnce()
    {
        OrvSvgRenderer renderer;
        QVERIFY(renderer.load(still(), QSize(8, 8)));
        QSignalSpy ready(&renderer, &OrvSvgRenderer::pixmapReady);

        renderer.startAnimation();
        // A second connection would turn the one request below into two pixmaps. The still picture
        // asks for no frames of its own, so the request is emitted by hand.
        renderer.startAnimation();
        emit renderer.repaintNeeded();
        QCOMPARE(ready.size(), 1);

        renderer.stopAnimation();
        emit renderer.repaintNeeded();
        QCOMPARE(ready.size(), 1);
    }

    void animatedFileDeliversFrames()
    {
        const QString spinner = write(QStringLiteral("spin.svg"),
            "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
            "<rect x='4' y='4' width='8' height='8' fill='#0000ff'>"
            "<animateTransform attributeName='transform' type='rotate' from='0 8 8' to='360 8 8' dur='1s'"
            " repeatCount='indefinite'/></rect></svg>");
        OrvSvgRenderer renderer;
        QVERIFY(renderer.load(spinner, QSize(16, 16)));
        QVERIFY(renderer.animated());
        QSignalSpy ready(&renderer, &OrvSvgRenderer::pixmapReady);
        renderer.startAnimation();
        // The picture turns once a second, so three frames come quickly; the long limit is for
        // slow machines.
        QTRY_VERIFY_WITH_TIMEOUT(ready.size() >= 3, 20000);
        renderer.stopAnimation();
        // No events are handled between the stop and this line, so the count can't grow in
        // between.
        const int frames = ready.size();
        // The animation goes on asking for frames; none is rendered any more.
        QSignalSpy asked(&renderer, &QSvgRenderer::repaintNeeded);
        // Waits for a request that arrives after the stop; without one, an unchanged count would
        // prove nothing.
        QVERIFY(asked.wait(20000));
        QCOMPARE(ready.size(), frames);
    }
};

QTEST_MAIN(TstOrvSvgRenderer)
#include "tst_orvsvgrenderer.moc"
