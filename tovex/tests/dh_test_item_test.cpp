// Exam item 14 against the fake controller: one row per pair of parameter
// sets (theoretical, real), then the table and its buttons.

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <nlohmann/json.hpp>

#include "dh_test_item.h"
#include "item_test_support.h"

using fake_controller::RpcReply;
using kovo::tovex::DHTestItem;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;
using nlohmann::json;

namespace {

// A theoretical set of six joints.
json theory()
{
    // The non-zero values are binary fractions such as 0.125 and -0.375, so a float holds them
    // exactly and differences come out exact: -2.0625 minus -2.0 is -0.0625. Theta and beta are 0
    // throughout, which gives the rows on a theoretical 0 something to change.
    return json{{"theta", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
                {"d", {0.125, 0.0, 0.0, 0.125, 0.125, 0.0625}},
                {"a", {0.0, -2.0, -0.375, 0.0, 0.0, 0.0}},
                {"alpha", {0.0, -1.5, 0.0, 0.0, -1.5, 1.5}},
                {"beta", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}}};
}

// The theoretical set with one value changed.
json changed(json set, const char* name, int joint, double value)
{
    // Joints count from 1, so joint 2 writes index 1. The set is taken by value, so the caller's
    // stays as it was and calls can be nested to change two values.
    set[name][std::size_t(joint - 1)] = value;
    return set;
}

// The theoretical set's shape with every value, beta included, replaced by one number.
json filled(double value)
{
    json set = theory();
    for (auto& entry : set.items()) {
        for (auto& v : entry.value()) {
            v = value;
        }
    }
    return set;
}

// Rows are parameters (2 is D, 3 is A) and columns are joints counted from 0. The cell must
// already hold an item, because item() gives null for one never set.
QString cell(QWidget& item, int row, int column)
{
    return item.findChild<QTableWidget*>(QStringLiteral("tbw_dh"))->item(row, column)->text();
}

} // namespace

// outcomes() builds a new rig and item for each data row, so no row sees another's result.
// tableAndButtons() keeps one item through three runs, because it checks what stays on the form
// between them.
class DHTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        // Each row has its own number for its rig, and tableAndButtons() takes the next one, 229.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("theory"); // JSON; "error" for an error reply
        QTest::addColumn<QString>("real");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");

        const int pass = TestItemInterface::PassTest;
        const int ng = TestItemInterface::NG;
        const QString t = QString::fromStdString(theory().dump());
        const auto real = [](const char* name, int joint, double value) {
            return QString::fromStdString(changed(theory(), name, joint, value).dump());
        };

        QTest::newRow("compensated a little") << 210 << t << real("a", 2, -2.0625) << pass << "";
        QTest::newRow("theoretical 0 allows 0.1") << 211 << t << real("theta", 1, 0.1) << pass << "";
        QTest::newRow("theoretical 0, 0.1001") << 212 << t << real("theta", 1, 0.1001) << ng
                                               << "Joint 1, Errors DH parameters theta is failed!";
        // With the next row this brackets the limit for -2.0: an error of 0.1875 passes and 0.25
        // fails. The limit is thus wider than the 0.1 for a theoretical 0, and a negative
        // theoretical value must not make it negative.
        QTest::newRow("theoretical -2.0 allows 0.1875") << 213 << t << real("a", 2, -2.1875) << pass << "";
        QTest::newRow("theoretical -2.0, 0.25") << 214 << t << real("a", 2, -2.25) << ng
                                                << "Joint 2, Errors DH parameters a is failed!";
        QTest::newRow("beta is not judged") << 215 << t << real("beta", 3, 5.0) << pass << "";
        // Two values are out of limits: theta of joint 2 and alpha of joint 1. Going parameter by
        // parameter would name theta first; the expected tip names joint 1, and only the first
        // failure is reported.
        QTest::newRow("joint-major order")
            << 216 << t
            << QString::fromStdString(changed(changed(theory(), "theta", 2, 1.0), "alpha", 1, 1.0).dump()) << ng
            << "Joint 1, Errors DH parameters alpha is failed!";
        // Equal sets fail: with every error 0, no compensation has been written.
        QTest::newRow("no difference") << 217 << t << t << ng << "Errors DH parameters is all zeros!";
        // Beta has no limit but still counts as a difference, so this is not the "all zeros" case.
        QTest::newRow("only beta differs") << 218 << t << real("beta", 1, 0.5) << pass << "";
        // Negative values must not pass for zero, and theta's error of -0.5 fails by its size
        // against the limit of 0.1.
        QTest::newRow("real all -0.5 is not all zero") << 219 << t << QString::fromStdString(filled(-0.5).dump()) << ng
                                                       << "Joint 1, Errors DH parameters theta is failed!";
        // Joint 2's a is off by 2.0 here, so the zero check has to come before the limits for this
        // tip to appear.
        QTest::newRow("real all zero") << 220 << t << QString::fromStdString(filled(0.0).dump()) << ng
                                       << "Real DH parameters is all zeros!";
        QTest::newRow("theoretical all zero") << 221 << QString::fromStdString(filled(0.0).dump()) << t << ng
                                              << "Theory DH parameters is all zeros!";
        json noTheta = theory();
        // The other parameters are equal and the real theta is all 0, so the run ends as "no
        // difference", not as incomplete.
        noTheta.erase("theta");
        QTest::newRow("theoretical set without theta") << 222 << QString::fromStdString(noTheta.dump()) << t << ng
                                                       << "Errors DH parameters is all zeros!";
        QTest::newRow("empty theoretical set") << 223 << "{}" << t << ng << "The DH parameter obtained is empty.";
        QTest::newRow("empty real set") << 224 << t << "{}" << ng << "The DH parameter obtained is empty.";
        // In the tip the first hyphen is a separator and the second is the minus sign of -32000.
        QTest::newRow("read fails") << 225 << "error" << t << ng
                                    << "rob1.RobotConfig.getKinematicsParam--32000: no kinematics";
        // The changed a keeps the sets different, so the tip can only come from the missing d.
        json noD = changed(theory(), "a", 2, -2.0625);
        noD.erase("d");
        QTest::newRow("real set without d") << 226 << t << QString::fromStdString(noD.dump()) << ng
                                            << "The DH parameter obtained is incomplete.";
        json shortA = changed(theory(), "a", 2, -2.0625);
        // Removes index 5, the sixth joint.
        shortA["a"].erase(5);
        QTest::newRow("real a of five joints") << 227 << t << QString::fromStdString(shortA.dump()) << ng
                                               << "The DH parameter obtained is incomplete.";
        json seven = theory();
        for (auto& entry : seven.items()) {
            entry.value().push_back(0.5);
        }
        // The joint count follows the data: joint 7's d goes from 0.5 to 0.52 and is accepted.
        QTest::newRow("seven joints") << 228 << QString::fromStdString(seven.dump())
                                      << QString::fromStdString(changed(seven, "d", 7, 0.52).dump()) << pass << "";
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(QString, theory);
        QFETCH(QString, real);
        QFETCH(int, status);
        QFETCH(QString, tip);

        ItemRig rig(n);
        // "error" is not JSON, so it must be caught before parsing; the real column is then
        // unused.
        if (theory == QLatin1String("error")) {
            rig.controller().rpc().on("rob1.RobotConfig.getKinematicsParam",
                                      RpcReply::withError(-32000, "no kinematics"));
        } else {
            // The flag picks the set: false for theoretical, true for real.
            rig.controller().setKinematics(false, json::parse(theory.toStdString()));
            rig.controller().setKinematics(true, json::parse(real.toStdString()));
        }
        DHTestItem item(14);
        QCOMPARE(int(runItem(item, rig.relmo())), status);
        QCOMPARE(labelText(item, "lbl_tips"), tip);
        QCOMPARE(shown(item, "frm_tips"), !tip.isEmpty());
        if (tip.isEmpty()) {
            QVERIFY(item.details().startsWith(QLatin1String("Theory: {\r\n")));
        } else {
            QVERIFY(item.details().startsWith(QStringLiteral("Tips: ") + tip + QStringLiteral("\r\nTheory: {\r\n")));
        }
        // All three sections are present whatever the outcome, even when the read failed.
        QVERIFY(item.details().contains(QLatin1String(",\r\nFact: {")));
        QVERIFY(item.details().contains(QLatin1String(",\r\nErrors: {")));
    }

    void tableAndButtons()
    {
        ItemRig rig(229);
        rig.controller().setKinematics(false, theory());
        rig.controller().setKinematics(true, changed(theory(), "a", 2, -2.0625));
        DHTestItem item(14);
        QCOMPARE(labelText(item, "lbl_title"), QStringLiteral(
            "14. The DH parameter compensation value has been written and meets the specifications"));
        auto* theoryButton = item.findChild<QPushButton*>(QStringLiteral("pbn_theory"));
        auto* real = item.findChild<QPushButton*>(QStringLiteral("pbn_fact"));
        auto* errors = item.findChild<QPushButton*>(QStringLiteral("pbn_errors"));
        QVERIFY(theoryButton->isChecked());
        QCOMPARE(cell(item, 3, 1), QString()); // nothing read yet

        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::PassTest);
        QCOMPARE(cell(item, 3, 1), QStringLiteral("-2"));      // A, joint 2
        QCOMPARE(cell(item, 2, 5), QStringLiteral("0.0625"));  // D, joint 6
        QTest::mouseClick(real, Qt::LeftButton);
        QVERIFY(real->isChecked() && !theoryButton->isChecked());
        QCOMPARE(cell(item, 3, 1), QStringLiteral("-2.0625"));
        QTest::mouseClick(errors, Qt::LeftButton);
        // An error is real minus theoretical: -2.0625 - (-2.0) = -0.0625.
        QCOMPARE(cell(item, 3, 1), QStringLiteral("-0.0625"));
        QCOMPARE(cell(item, 0, 0), QStringLiteral("0"));
        // The details round to two decimals, where the table shows the value in full.
        QVERIFY(item.details().contains(QLatin1String("\"a\": {0.00, -0.06, 0.00, 0.00, 0.00, 0.00}")));

        // A run that reads nothing leaves the cells as they were.
        rig.controller().rpc().on("rob1.RobotConfig.getKinematicsParam", RpcReply::withError(-32000, "gone"));
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::NG);
        QCOMPARE(cell(item, 3, 1), QStringLiteral("-0.0625"));
        QTest::mouseClick(theoryButton, Qt::LeftButton);
        // The theoretical value would be -2; the failed run left nothing to show, so switching
        // sets does not refill the cell either.
        QCOMPARE(cell(item, 3, 1), QStringLiteral("-0.0625"));

        // A new Relmo has no login, so the item stops before reading and its three sections are
        // empty.
        QCOMPARE(runItem(item, std::make_shared<kovo::zorv_sdk::Relmo>()), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("Robot not login."));
        QCOMPARE(item.details(), QStringLiteral("Tips: Robot not login.\r\nTheory: {\r\n\r\n},\r\nFact: {\r\n\r\n},\r\n"
                                                "Errors: {\r\n\r\n}"));
    }
};

QTEST_MAIN(DHTestItemTest)
#include "dh_test_item_test.moc"
