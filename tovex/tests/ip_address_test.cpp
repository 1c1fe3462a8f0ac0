/*
 * Drives an IPAddress editor through simulated keys and direct calls, then compares field texts,
 * keyboard focus, emitted signals and the address it reports. Qt Test runs init and cleanup around
 * every data row, so each row works on a new window and no text or focus carries over. The _data
 * functions fill the tables that the functions of the same name fetch row by row. Typing and setIP
 * are tested apart because they treat empty fields and leading zeros differently.
 */
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "ip_address.h"

// A window holding the editor between two other line edits, so that focus
// moves can leave the editor in both directions.
struct EditorWindow
{
    // Parent of the three widgets below, which it deletes; the raw pointers own nothing.
    QWidget window;
    QLineEdit* before = nullptr;
    IPAddress* editor = nullptr;
    QLineEdit* after = nullptr;

    EditorWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        // Qt's default tab order follows creation order, so the editor has to be created between
        // its two neighbours.
        before = new QLineEdit(&window);
        editor = new IPAddress(&window);
        after = new QLineEdit(&window);
        // The typing rows name the expected focus widget by object name, so these names must match
        // the table.
        before->setObjectName(QStringLiteral("before"));
        after->setObjectName(QStringLiteral("after"));
        layout->addWidget(before);
        layout->addWidget(editor);
        layout->addWidget(after);
    }

    // n runs from 1 to 4, left to right. Callers use the result without a null check.
    QLineEdit* field(int n) const { return editor->findChild<QLineEdit*>(QStringLiteral("txtIP%1").arg(n)); }
    QStringList texts() const
    {
        return {field(1)->text(), field(2)->text(), field(3)->text(), field(4)->text()};
    }
};

class IpAddressTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EditorWindow> w_;

private slots:
    void init()
    {
        w_ = std::make_unique<EditorWindow>();
        w_->window.show();
        QApplication::setActiveWindow(&w_->window);
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus checks depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&w_->window));
    }
    void cleanup() { w_.reset(); }

    void typing_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("keys"); // "\b" stands for Backspace
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");

        QTest::newRow("full octet moves on") << 1 << "" << "192" << "192" << "txtIP2";
        QTest::newRow("two digits stay") << 1 << "" << "25" << "25" << "txtIP1";
        // 2 and 5 are accepted, but 6 would make 256, above 255. The key is dropped, and with two
        // digits the focus stays.
        QTest::newRow("256 refused") << 1 << "" << "256" << "25" << "txtIP1";
        QTest::newRow("leading zero") << 2 << "" << "05" << "05" << "txtIP2";
        QTest::newRow("two leading zeros refused") << 2 << "" << "005" << "00" << "txtIP2";
        QTest::newRow("three digits below 100 refused") << 2 << "" << "099" << "09" << "txtIP2";
        QTest::newRow("150 moves on") << 2 << "" << "150" << "150" << "txtIP3";
        QTest::newRow("dot moves on") << 2 << "10" << "." << "10" << "txtIP3";
        QTest::newRow("dot leaves the editor") << 4 << "7" << "." << "7" << "after";
        QTest::newRow("backspace in empty moves back") << 3 << "" << "\b" << "" << "txtIP2";
        QTest::newRow("backspace deletes") << 3 << "12" << "\b" << "1" << "txtIP3";
        QTest::newRow("backspace in first leaves") << 1 << "" << "\b" << "" << "before";
    }

    void typing()
    {
        QFETCH(int, field);
        QFETCH(QString, preset);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, focus);

        QLineEdit* f = w_->field(field);
        f->setText(preset);
        f->setFocus();
        // Puts the cursor at the end with nothing selected, so Backspace turns 12 into 1 instead
        // of clearing the field.
        f->end(false);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f));
        // Keys go to f even after focus has moved on, so a row should cause its focus move with
        // its last key.
        for (const QChar c : keys) {
            if (c == QLatin1Char('\b')) {
                QTest::keyClick(f, Qt::Key_Backspace);
            } else {
                QTest::keyClick(f, c.toLatin1());
            }
        }
        QCOMPARE(f->text(), text);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    void userEditsComposeTheAddress()
    {
        w_->editor->setIP(QStringLiteral("192.168.1.1"));
        // Created after setIP so that only signals from the key press are counted.
        QSignalSpy changed(w_->editor, &IPAddress::ipChanged);
        w_->field(4)->setFocus();
        w_->field(4)->end(false);
        QTest::keyClick(w_->field(4), Qt::Key_Backspace);
        QCOMPARE(changed.count(), 1);
        // Backspace empties the fourth field, and an empty field counts as 0 in the composed
        // address.
        QCOMPARE(changed.last().at(0).toString(), QStringLiteral("192.168.1.0"));
        QCOMPARE(w_->editor->getIP(), QStringLiteral("192.168.1.0"));

        // Leading zeros disappear from the composed text.
        w_->field(3)->setFocus();
        // With the old 1 selected, the first typed digit replaces it rather than being appended.
        w_->field(3)->selectAll();
        QTest::keyClicks(w_->field(3), QStringLiteral("05"));
        QCOMPARE(w_->editor->getIP(), QStringLiteral("192.168.5.0"));

        QSignalSpy returned(w_->editor, &IPAddress::returnPressed);
        QTest::keyClick(w_->field(2), Qt::Key_Return);
        QCOMPARE(returned.count(), 1);
    }

    void setIP_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("stored");

        // The editor holds 10.0.0.1 before each row.
        QTest::newRow("valid") << "192.168.1.1" << QStringList{"192", "168", "1", "1"} << "192.168.1.1";
        // A wrong number of parts changes neither the fields nor the stored text.
        QTest::newRow("three parts") << "192.168.1" << QStringList{"10", "0", "0", "1"} << "10.0.0.1";
        QTest::newRow("five parts") << "1.2.3.4.5" << QStringList{"10", "0", "0", "1"} << "10.0.0.1";
        // 300 is out of range, so only that field is emptied. The stored text keeps the gap, where
        // a typed edit would give 0.
        QTest::newRow("bad octet clears its field") << "192.168.300.1" << QStringList{"192", "168", "", "1"}
                                                    << "192.168..1";
        QTest::newRow("empty part") << "10..0.1" << QStringList{"10", "", "0", "1"} << "10..0.1";
        QTest::newRow("leading zeros kept") << "010.0.0.1" << QStringList{"010", "0", "0", "1"} << "010.0.0.1";
        QTest::newRow("same address") << "10.0.0.1" << QStringList{"10", "0", "0", "1"} << "10.0.0.1";
    }

    void setIP()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, fields);
        QFETCH(QString, stored);

        // A known start address lets a row tell rejected input from input that clears fields.
        w_->editor->setIP(QStringLiteral("10.0.0.1"));
        QCOMPARE(w_->editor->getIP(), QStringLiteral("10.0.0.1"));
        w_->editor->setIP(input);
        QCOMPARE(w_->texts(), fields);
        QCOMPARE(w_->editor->getIP(), stored);
    }

    void clearEmptiesEveryField()
    {
        w_->editor->setIP(QStringLiteral("10.1.2.3"));
        // Focus starts outside the editor, so the last check proves that clear() itself moves it
        // to the first field.
        w_->after->setFocus();
        QSignalSpy changed(w_->editor, &IPAddress::ipChanged);
        w_->editor->clear();
        // One signal for each of the four fields that held text.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(w_->editor->getIP(), QStringLiteral("0.0.0.0"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w_->field(1)));

        // Fields that were empty already emit nothing.
        w_->editor->clear();
        QCOMPARE(changed.count(), 4);
    }

    void ipPropertyStoresTextOnly()
    {
        w_->editor->setIP(QStringLiteral("10.0.0.1"));
        QSignalSpy changed(w_->editor, &IPAddress::ipChanged);
        // setProperty returns true only for a property declared with Q_PROPERTY; a dynamic one
        // would give false.
        QVERIFY(w_->editor->setProperty("ip", QStringLiteral("1.2.3.4")));
        QCOMPARE(w_->editor->property("ip").toString(), QStringLiteral("1.2.3.4"));
        QCOMPARE(w_->texts(), (QStringList{"10", "0", "0", "1"}));
        QCOMPARE(changed.count(), 0);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ip");
        QTest::addColumn<bool>("mask");

        QTest::newRow("host") << "10.0.0.1" << true << false;
        QTest::newRow("three parts") << "10.0.0" << false << false;
        QTest::newRow("octet too big") << "10.0.0.256" << false << false;
        QTest::newRow("mask /24") << "255.255.255.0" << true << true;
        // A valid address but no mask: the last octet has a one bit after zeros.
        QTest::newRow("mask last 1") << "255.255.255.1" << true << false;
        // 128 is binary 10000000, so the ones run unbroken for 16 + 1 = 17 bits.
        QTest::newRow("mask /17") << "255.255.128.0" << true << true;
        QTest::newRow("mask starting 0") << "0.0.0.0" << true << false;
        QTest::newRow("trailing text") << "10.0.0.1x" << false << false;
    }

    void checks()
    {
        QFETCH(QString, text);
        QFETCH(bool, ip);
        QFETCH(bool, mask);
        QCOMPARE(w_->editor->checkIP(text), ip);
        QCOMPARE(w_->editor->checkSubnetMasks(text), mask);
    }
};

QTEST_MAIN(IpAddressTest)
#include "ip_address_test.moc"
