// Reading a field's text as an unsigned 32-bit number.
#include <QTest>

#include "ui/FieldExchange.h"

// Each row gives a field's text, whether ParseUInt() must accept it, and the number expected if
// so.
class FieldExchangeTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void parsesUnsigned_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("value");
    QTest::newRow("zero") << "0" << true << 0u;
    QTest::newRow("leading zeros") << "0007" << true << 7u;
    QTest::newRow("blanks and tabs") << " \t42\t " << true << 42u;
    QTest::newRow("highest") << "4294967295" << true << 4294967295u;
    QTest::newRow("highest with zeros") << "000004294967295" << true << 4294967295u;
    // 4294967295 + 1 has to be refused, not wrapped to 0.
    QTest::newRow("2^32") << "4294967296" << false << 0u;
    // Ten times 2^64, which would wrap to 0 even in a 64-bit accumulator.
    QTest::newRow("far beyond 64 bits") << "184467440737095516160" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("blanks only") << "  \t" << false << 0u;
    QTest::newRow("minus") << "-1" << false << 0u;
    QTest::newRow("minus zero") << "-0" << false << 0u;
    QTest::newRow("plus") << "+1" << false << 0u;
    QTest::newRow("inner blank") << "1 2" << false << 0u;
    QTest::newRow("decimal point") << "1.0" << false << 0u;
    QTest::newRow("hex") << "0x10" << false << 0u;
    QTest::newRow("newline is no blank") << "5\n" << false << 0u;
    // Qt counts this Arabic-Indic one as a digit, so a check by QChar::isDigit() would let it
    // through.
    QTest::newRow("other digits") << QString::fromUtf8("\u0661") << false << 0u;
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\uFF15") << false << 0u;
  }
  void parsesUnsigned() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint32, value);
    const std::optional<std::uint32_t> parsed = vorlik::ui::ParseUInt(text);
    QCOMPARE(parsed.has_value(), valid);
    // A refused text leaves the optional empty, so the 0 in its row is only a filler and is not
    // compared.
    if (valid) {
      QCOMPARE(*parsed, value);
    }
  }
};

// Parsing a QString needs no application object.
QTEST_APPLESS_MAIN(FieldExchangeTest)

#include "FieldExchangeTest.moc"
