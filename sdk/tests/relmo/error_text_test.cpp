// Error-code texts: the SDK's message table as Qt templates, translated in
// the context "ErrorCode", and the mode texts robot messages are read with.

#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <map>
#include <thread>

#include "relmo_test_support.h"
#include "zorv_sdk/common/error_stack.h"

using kovo::zorv_sdk::lookupErrorCodeMsg;
using kovo::zorv_sdk::trErrorCode;
using namespace relmo_test;

namespace {

// A translator from a table: (context, source) -> text.
class TableTranslator : public QTranslator
{
public:
    // Keyed by context and source text together, so a text is translated just in the context it
    // was entered for.
    std::map<std::pair<QByteArray, QByteArray>, QString> texts;

    // Disambiguation and plural count are ignored. For a text not in the table a null QString
    // tells Qt that there is no translation here, and the source text is used.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        auto found = texts.find({QByteArray(context), QByteArray(sourceText)});
        return found == texts.end() ? QString() : found->second;
    }
    // The base class would call itself empty, since no file was loaded, and installTranslator()
    // returns false for an empty translator.
    bool isEmpty() const override { return false; }
};

}  // namespace

class ErrorTextTest : public QObject
{
    Q_OBJECT

private slots:
    void templatesUseNumberedPlaceholders_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("three args") << 1 << "Popup title: %1, msg: %2, mode: %3";
        QTest::newRow("four args") << 13 << "tid: %1 lineno: %2 index: %3 comment: %4";
        QTest::newRow("pnio") << 30 << "PNIO slot: %1 subslot %2 index %3 value %4";
        QTest::newRow("leading blank") << 40 << " ICM server status changed to %1";
        QTest::newRow("robot mode") << 30045 << "Robot mode changed: %1";
        // The "%" after "%2" is plain text and stays a single one; only the SDK's "{}" marks
        // become numbers.
        QTest::newRow("other percent stays") << 30307 << "Slow down level changed to %1(%2%)";
        QTest::newRow("quotes") << 30200 << "Robot type changed to '%1', and robot subtype changed to '%2'";
        QTest::newRow("no placeholder") << 30420 << "Tool sensor is removed.";
        QTest::newRow("last row") << 60080 << "Teach pendant enabled status changed to %1";
        // Code -1 is a row of the table, while 7 and 99999 are not. They share one text here but
        // differ once a translator is installed.
        QTest::newRow("fallback row") << -1 << "Max error code";
        QTest::newRow("not listed") << 7 << "Max error code";
        QTest::newRow("far outside") << 99999 << "Max error code";
    }

    void templatesUseNumberedPlaceholders()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        // No controller is needed: making a Relmo fills the table.
        Relmo relmo;
        QCOMPARE(relmo.getErrorCodeMsg(code), text);
    }

    // Every row of the SDK's table is there, its "{}" marks numbered in order.
    void everyRowIsPresent()
    {
        Relmo relmo;
        // The loop below checks just the rows it finds, so a row lost from the table would go
        // unnoticed without this count.
        QCOMPARE(int(kovo::error_stack::kErrorCodeCount), 317);
        for (const auto &row : kovo::error_stack::kErrorCodeTable) {
            QString expected = QString::fromUtf8(row.message);
            // Each pass replaces the first mark left, so the numbers follow the order in the text:
            // "{}({}%)" becomes "%1({}%)" and then "%1(%2%)".
            for (int n = 1; expected.contains(QLatin1String("{}")); ++n) {
                expected.replace(expected.indexOf(QLatin1String("{}")), 2, QLatin1Char('%') + QString::number(n));
            }
            QCOMPARE(lookupErrorCodeMsg(row.code), expected);
        }
    }

    // The table follows the translator installed when the latest Relmo was made.
    void translationsTakeEffectAtTheNextConstruction()
    {
        TableTranslator translator;
        translator.texts[{"ErrorCode", "Robot mode changed: %1"}] = QStringLiteral("Robotermodus: %1");
        translator.texts[{"ErrorCode", "Max error code"}] = QStringLiteral("Unbekannt");
        {
            Relmo before;
            // Installed between the two constructions on purpose. The table still holds the
            // untranslated text, while trErrorCode() asks the translator on each call and has the
            // new one at once.
            QVERIFY(QCoreApplication::installTranslator(&translator));
            QCOMPARE(before.getErrorCodeMsg(30045), QStringLiteral("Robot mode changed: %1"));
            QCOMPARE(trErrorCode("Max error code"), QStringLiteral("Unbekannt"));
            Relmo after;
            QCOMPARE(after.getErrorCodeMsg(30045), QStringLiteral("Robotermodus: %1"));
            QCOMPARE(before.getErrorCodeMsg(30045), QStringLiteral("Robotermodus: %1"));  // one table
            // The fallback row is translated like the other rows, because it belongs to the table
            // that the construction of "after" refilled.
            QCOMPARE(after.getErrorCodeMsg(-1), QStringLiteral("Unbekannt"));
            // Codes outside the table keep the SDK's own text.
            QCOMPARE(after.getErrorCodeMsg(7), QStringLiteral("Max error code"));
        }
        // Removing the translator does not touch the filled table. Making another Relmo brings the
        // original texts back, which the tests after this one depend on.
        QCoreApplication::removeTranslator(&translator);
        Relmo restored;
        QCOMPARE(restored.getErrorCodeMsg(30045), QStringLiteral("Robot mode changed: %1"));
    }

    void modeTexts()
    {
        using kovo::common_interface::toString;
        QCOMPARE(toString(OperationalModeType::Manual), std::string("OperationalModeType.Manual"));
        QCOMPARE(toString(OperationalModeType::Disabled), std::string("OperationalModeType.Disabled"));
        // Values outside the enum, here 3, 12 and 10, give the type's "Unkown" text. The spelling
        // is compared exactly, as is "Maintaince".
        QCOMPARE(toString(static_cast<OperationalModeType>(3)), std::string("OperationalModeType.Unkown"));
        QCOMPARE(toString(RobotModeType::Maintaince), std::string("RobotModeType.Maintaince"));
        QCOMPARE(toString(static_cast<RobotModeType>(12)), std::string("RobotModeType.Unkown"));
        QCOMPARE(toString(static_cast<SafetyModeType>(10)), std::string("SafetyModeType.Unkown"));
    }

    // Constructions refill the table while other threads look texts up.
    void lookupsDuringConstruction()
    {
        std::atomic<bool> stop{false};
        std::atomic<int> wrong{0};
        std::thread reader([&] {
            while (!stop) {
                // No translator is installed, so each refill writes the same text again. A lookup
                // that met a half-filled table would get another text and be counted.
                wrong += lookupErrorCodeMsg(30083) == QLatin1String("Freedrive status changed to %1") ? 0 : 1;
            }
        });
        for (int i = 0; i < 5; ++i) {
            Relmo relmo;
        }
        // The reader runs until it is told to stop and has to be joined before its std::thread is
        // destroyed. The count is checked after that, on the test thread.
        stop = true;
        reader.join();
        QCOMPARE(wrong.load(), 0);
    }
};

QTEST_GUILESS_MAIN(ErrorTextTest)
#include "error_text_test.moc"
