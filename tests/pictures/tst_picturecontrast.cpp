#include "tests/support/contrast.h"
#include "ui/pictures/pictures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <cmath>

using namespace ombrelix::ui;

// The pictures bring their own grounds, the same in every theme: each of their texts, rendered,
// stands out from what is drawn behind it by 4.5:1 at least.
class TestPictureContrast : public QObject {
    Q_OBJECT
private slots:
    void everyTextReads_data();
    void everyTextReads();
};

namespace {

// The picture drawn at twice its size, so that even small text has solid strokes.
QImage Render(const QByteArray& svg)
{
    QSvgRenderer renderer(svg);
    QImage image(renderer.defaultSize() * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

const QRegularExpression TextElement(QStringLiteral("<text\\b.*?</text>"),
                                     QRegularExpression::DotMatchesEverythingOption);

} // namespace

void TestPictureContrast::everyTextReads_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& path : Pictures::AllSvgPictures())
        QTest::newRow(qPrintable(path.section('/', -1))) << path;
}

void TestPictureContrast::everyTextReads()
{
    QFETCH(QString, path);
    Pictures::InstallFontFallbacks();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    QList<QRegularExpressionMatch> texts;
    for (const QRegularExpressionMatch& m : TextElement.globalMatch(svg))
        texts << m;
    if (texts.isEmpty())
        QSKIP("no text");

    // The ground: the picture with all its texts taken out.
    QString bare = svg;
    for (auto it = texts.crbegin(); it != texts.crend(); ++it)
        bare.replace(it->capturedStart(), it->capturedLength(), QString());
    const QImage ground = Render(bare.toUtf8());

    QStringList faint;
    for (const QRegularExpressionMatch& text : texts) {
        // The picture with only this text put back: its pixels are where it differs from the
        // ground, and its strongest pixel against the ground there is what the reader sees.
        QString one = bare;
        const qsizetype at = text.capturedStart() - [&] {
            qsizetype removedBefore = 0;
            for (const QRegularExpressionMatch& other : texts)
                if (other.capturedStart() < text.capturedStart())
                    removedBefore += other.capturedLength();
            return removedBefore;
        }();
        one.insert(at, text.captured());
        const QImage drawn = Render(one.toUtf8());
        double best = 1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != ground.pixel(x, y))
                    best = std::max(best, PixelContrast(drawn.pixel(x, y), ground.pixel(x, y)));
        const QString what = QString(text.captured()).remove(QRegularExpression("<[^>]*>"));
        if (best == 1)
            continue; // drawn outside the picture, or blank
        if (best < 4.5)
            faint << QStringLiteral("%1 %2:1").arg(what).arg(best, 0, 'f', 2);
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(", ")));
}

QTEST_MAIN(TestPictureContrast)
#include "tst_picturecontrast.moc"
