/*
 * Checks what the rest of the program can rely on in a test item, using FakeItem as the concrete
 * class: its start values, a signal sent only on a real status change, the names of statuses and
 * test objects, and painting from a style sheet. The table tests cast plain integers to the enums,
 * so values outside the tables are covered as well. The metatype test and the thread test belong
 * together, because a queued signal can carry only argument types that Qt knows.
 */
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include "exam_test_support.h"
#include "test_item_interface.h"

using kovo::tovex::TestItemInterface;
using kovo::tovex::TestObject;
using tovex_test::FakeItem;

class TestItemInterfaceTest : public QObject
{
    Q_OBJECT

private slots:
    void freshItem()
    {
        FakeItem item(7, QStringLiteral("Power on successful"));
        QCOMPARE(item.id(), 7);
        QCOMPARE(item.status(), TestItemInterface::NoTest);
        QCOMPARE(item.name(), QStringLiteral("Power on successful"));
        QCOMPARE(item.details(), QString());
    }

    void statusChangesAreSignalledOnce()
    {
        FakeItem item(1, QStringLiteral("x"));
        QSignalSpy spy(&item, &TestItemInterface::sigStatusChanged);
        // A new item already has this status, so nothing changes and nothing may be emitted.
        item.setStatus(TestItemInterface::NoTest);
        QCOMPARE(spy.count(), 0);
        item.setStatus(TestItemInterface::NG);
        item.setStatus(TestItemInterface::NG);
        QCOMPARE(spy.count(), 1);
        // The old status comes first and the new one second.
        QCOMPARE(spy[0][0].value<TestItemInterface::TestStatus>(), TestItemInterface::NoTest);
        QCOMPARE(spy[0][1].value<TestItemInterface::TestStatus>(), TestItemInterface::NG);
        QCOMPARE(item.status(), TestItemInterface::NG);

        // Setters of the texts emit nothing.
        item.setDetails(QStringLiteral("d"));
        item.setName(QStringLiteral("n"));
        item.setTitle(QStringLiteral("t"));
        QCOMPARE(spy.count(), 1);
    }

    // One number is fed to both tables. The status table covers 0 to 4 and falls back to "No
    // Test"; the object table singles out 1 and 2 and gives "Robot and Controller" for the rest.
    void untranslatedTables_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("object");
        QTest::newRow("0") << 0 << "No Test" << "Robot and Controller";
        QTest::newRow("1") << 1 << "Testing" << "Robot";
        QTest::newRow("2") << 2 << "Pass Test" << "Controller";
        QTest::newRow("3") << 3 << "Warning" << "Robot and Controller";
        QTest::newRow("4") << 4 << "NG" << "Robot and Controller";
        QTest::newRow("5") << 5 << "No Test" << "Robot and Controller";
        QTest::newRow("7") << 7 << "No Test" << "Robot and Controller";
        QTest::newRow("-1") << -1 << "No Test" << "Robot and Controller";
    }

    void untranslatedTables()
    {
        QFETCH(int, value);
        QFETCH(QString, status);
        QFETCH(QString, object);
        QCOMPARE(QString::fromStdString(kovo::tovex::testStatusToString(TestItemInterface::TestStatus(value))),
                 status);
        QCOMPARE(QString::fromStdString(kovo::tovex::testObjectToString(TestObject(value))), object);
    }

    // The markers show context, disambiguation and source text, so a lookup under the wrong
    // context fails. "Unknown" has no disambiguation. Out-of-range values give "Unknown" here,
    // whereas testStatusToString() falls back to "No Test".
    void statusTextIsTranslated_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("no test") << 0 << "<QObject/test_item:No Test>";
        QTest::newRow("pass") << 2 << "<QObject/test_item:Pass Test>";
        QTest::newRow("warning") << 3 << "<QObject/test_item:Warning>";
        QTest::newRow("ng") << 4 << "<QObject/test_item:NG>";
        QTest::newRow("7") << 7 << "<QObject:Unknown>";
        QTest::newRow("-1") << -1 << "<QObject:Unknown>";
    }

    void statusTextIsTranslated()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        {
            // Lives in an inner scope, so that the marked translations are gone before the last
            // comparison.
            tovex_test::MarkedTranslations marked;
            QCOMPARE(TestItemInterface::statusText(TestItemInterface::TestStatus(value)), text);
        }
        // Without a translation the source text shows.
        QCOMPARE(TestItemInterface::statusText(TestItemInterface::TestStatus(3)), QStringLiteral("Warning"));
    }

    void statusTypeIsRegisteredUnderBothNames()
    {
        // An item exists before the names are looked up, so a registration made during its
        // construction is in effect.
        FakeItem item(1, QStringLiteral("x"));
        const int id = qMetaTypeId<TestItemInterface::TestStatus>();
        // type() returns 0 for an unknown name, so equality with the real id proves the
        // registration. Qt looks types up by their spelling, so the short and the qualified name
        // each need their own entry.
        QCOMPARE(QMetaType::type("TestStatus"), id);
        QCOMPARE(QMetaType::type("TestItemInterface::TestStatus"), id);
    }

    // Emitted on a worker thread, received queued on the GUI thread with both
    // arguments intact.
    void queuedAcrossThreads()
    {
        FakeItem item(3, QStringLiteral("x"));
        QList<QPair<int, int>> received;
        QThread* receivedOn = nullptr;
        QObject receiver;
        // The receiver lives on this thread. When the signal is emitted on another one, Qt's
        // automatic connection queues the call to the receiver's thread.
        connect(&item, &TestItemInterface::sigStatusChanged, &receiver,
                [&](TestItemInterface::TestStatus from, TestItemInterface::TestStatus to) {
                    received.append({from, to});
                    receivedOn = QThread::currentThread();
                });

        QThread* worker = QThread::create([&item] { item.test(nullptr); });
        worker->start();
        // Blocks without handling events, so the queued calls are still pending afterwards. The
        // thread must also have finished before it is deleted.
        QVERIFY(worker->wait(5000));
        delete worker;
        // Runs the event loop until both calls have arrived or 5 seconds have passed.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 5000);
        QCOMPARE(receivedOn, QThread::currentThread());
        // Queued calls keep the order of emission, so the start of the test comes before its
        // result.
        QCOMPARE(received[0], qMakePair(int(TestItemInterface::NoTest), int(TestItemInterface::Testing)));
        QCOMPARE(received[1], qMakePair(int(TestItemInterface::Testing), int(TestItemInterface::PassTest)));
    }

    // The style sheet's background reaches the item.
    void styleSheetPaintsTheItem()
    {
        // Inside a window, as on the details page: a child widget gets no
        // background of its own unless it paints it.
        QWidget window;
        window.setStyleSheet(QStringLiteral("#item { background-color: rgb(10, 200, 30); }"));
        window.resize(80, 60);
        auto* item = new FakeItem(1, QStringLiteral("x"), &window);
        item->setObjectName(QStringLiteral("item"));
        // Covers x 10 to 49 and y 10 to 39, so (30, 25) is its middle and (5, 5) is bare window.
        item->setGeometry(10, 10, 40, 30);
        const QImage image = window.grab().toImage();
        QCOMPARE(image.pixelColor(30, 25), QColor(10, 200, 30));
        // The window must keep its own colour, or the first comparison could pass without the item
        // painting anything.
        QVERIFY(image.pixelColor(5, 5) != QColor(10, 200, 30));
    }
};

QTEST_MAIN(TestItemInterfaceTest)
#include "test_item_interface_test.moc"
