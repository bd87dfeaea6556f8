// The kept one-line texts are drawn as QPainter::drawText draws them: the same pixels, laid
// out anew or from the kept layout, for each alignment, a rectangle too small (clipped), a
// rectangle at a fraction of a pixel, bold and right-to-left; and what it does not lay out
// itself (a line break, a mnemonic flag, spaces at an end) is drawText's all the same.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "ui/explorer/LineTextCache.h"

using vorlik::ui::LineTextCache;

class LineTextCacheTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void drawsAsDrawText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("rightToLeft");
    const QString caption =
        QStringLiteral("Clock 1234: free-memory counter 4294966737 KB, in memory 60 KB");
    const int leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
    QTest::newRow("caption") << caption << QRectF(4, 4, 460, 20) << leftMiddle << false << false;
    QTest::newRow("caption, clipped")
        << caption << QRectF(4, 4, 120, 20) << leftMiddle << false << false;
    QTest::newRow("Russian label") << QStringLiteral("Очередь готовых процессов:")
                                   << QRectF(4, 30, 300, 20) << leftMiddle << false << false;
    QTest::newRow("bold chip") << QStringLiteral("\u25B6 P12") << QRectF(10, 10, 52, 18)
                               << int(Qt::AlignCenter) << true << false;
    QTest::newRow("block number at a fraction")
        << QStringLiteral("7") << QRectF(20.25, 12.5, 13.75, 16) << int(Qt::AlignCenter) << false
        << false;
    QTest::newRow("right, bottom") << QStringLiteral("+3 more") << QRectF(30, 8, 200, 30)
                                   << int(Qt::AlignRight | Qt::AlignBottom) << false << false;
    QTest::newRow("top, right to left") << QStringLiteral("in memory") << QRectF(5, 5, 200, 40)
                                        << int(Qt::AlignLeft | Qt::AlignTop) << false << true;
    QTest::newRow("line break") << QStringLiteral("two\nlines") << QRectF(4, 4, 200, 40)
                                << leftMiddle << false << false;
    QTest::newRow("mnemonic") << QStringLiteral("&File") << QRectF(4, 4, 200, 20)
                              << int(Qt::AlignLeft | Qt::TextShowMnemonic) << false << false;
    QTest::newRow("trailing space") << QStringLiteral("empty ") << QRectF(4, 4, 200, 20)
                                    << int(Qt::AlignRight) << false << false;
  }
  void drawsAsDrawText() {
    QFETCH(QString, text);
    QFETCH(QRectF, rect);
    QFETCH(int, flags);
    QFETCH(bool, bold);
    QFETCH(bool, rightToLeft);
    LineTextCache cache;
    const auto paint = [&](bool kept) {
      QImage image(480, 60, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      QFont font = painter.font();
      font.setBold(bold);
      painter.setFont(font);
      painter.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
      painter.setPen(Qt::black);
      if (kept) {
        cache.Draw(painter, rect, flags, text);
      } else {
        painter.drawText(rect, flags, text);
      }
      return image;
    };
    const QImage expected = paint(false);
    QCOMPARE(paint(true), expected); // laid out now
    QCOMPARE(paint(true), expected); // from the kept layout
  }
};

QTEST_MAIN(LineTextCacheTest)
#include "LineTextCacheTest.moc"
