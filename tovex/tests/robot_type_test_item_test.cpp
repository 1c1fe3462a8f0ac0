// Exam item 9 against the fake controller: one row per answer pair of
// "robot_type_source" and "hardware_interface_version".

#include <QtTest>

#include "item_test_support.h"
#include "robot_type_test_item.h"

using fake_controller::RpcReply;
using kovo::tovex::RobotTypeTestItem;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

// Runs RobotTypeTestItem against a fake controller and checks the status, the tip on the form and
// the details text. outcomes_data() supplies the rows, and outcomes() puts a row's two answers
// into the controller before the item runs, since the item asks for them during its run.
// failures() uses one item for two runs that end in NG, first without a login and then with a
// refused read.
class RobotTypeTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("details");

        // The enum values are turned into int because the "status" column holds int, and Qt Test
        // wants the streamed type to match the column's.
        const int pass = TestItemInterface::PassTest;
        const QString free = QStringLiteral("The robot type is not mandatory.");
        const QString forcedNew = QStringLiteral("The new protocol cannot mandate a robot type!");
        const QString forcedOld = QStringLiteral("The old protocol robot and specifies the type of robot!");

        QTest::newRow("unsupported (empty)") << 80 << "" << "ROBOT_DRIVER" << pass << free << free;
        QTest::newRow("detected") << 81 << "ROBOT_BOARD" << "ROBOT_DRIVER" << pass << free << free;
        // The match on "CONFIG" is case-sensitive: in lower case the source counts as not forced,
        // and the item passes.
        QTest::newRow("config in lower case") << 82 << "config" << "ROBOT_DRIVER" << pass << free << free;
        QTest::newRow("forced, new protocol")
            << 83 << "CONFIG" << "ROBOT_DRIVER" << int(TestItemInterface::NG) << forcedNew << "Tips: " + forcedNew;
        QTest::newRow("forced, old protocol")
            << 84 << "CONFIG" << "LEGACY" << int(TestItemInterface::Warning) << forcedOld << "Tips: " + forcedOld;
        // With a forced type, an empty protocol is treated like an old one: a warning, not NG.
        QTest::newRow("forced, protocol unknown (empty)")
            << 85 << "CONFIG" << "" << int(TestItemInterface::Warning) << forcedOld << "Tips: " + forcedOld;
        // The protocol is matched by case too: "robot_driver" lands in the old-protocol branch,
        // where "ROBOT_DRIVER" would give NG.
        QTest::newRow("forced, protocol in lower case")
            << 86 << "CONFIG" << "robot_driver" << int(TestItemInterface::Warning) << forcedOld << "Tips: " + forcedOld;
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(QString, source);
        QFETCH(QString, protocol);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(QString, details);

        ItemRig rig(n);
        rig.controller().setCustomParameter("robot_type_source", source.toStdString());
        rig.controller().setCustomParameter("hardware_interface_version", protocol.toStdString());
        RobotTypeTestItem item(9);
        QCOMPARE(int(runItem(item, rig.relmo())), status);
        QCOMPARE(labelText(item, "lbl_tips"), tip);
        QVERIFY(shown(item, "frm_tips"));
        // A pass gives the bare sentence as details, while the other outcomes put "Tips: " before
        // it.
        QCOMPARE(item.details(), details);
    }

    void failures()
    {
        ItemRig rig(87);
        RobotTypeTestItem item(9);
        QCOMPARE(labelText(item, "lbl_title"), QStringLiteral("9. Forces the validation of the specified robot type"));
        QVERIFY(!shown(item, "frm_tips")); // the designer's "none" never shows

        // A fresh Relmo that was never connected stands for the missing login.
        QCOMPARE(runItem(item, std::make_shared<kovo::zorv_sdk::Relmo>()), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("Robot login failed."));
        QCOMPARE(item.details(), QStringLiteral("Tips: Robot login failed."));

        rig.controller().setCustomParameterReply("robot_type_source", RpcReply::withError(-32000, "no source"));
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::NG);
        // The tip is built from method name, "-", code, ": " and message, so code -32000 leads to
        // the double hyphen.
        QCOMPARE(labelText(item, "lbl_tips"),
                 QStringLiteral("rob1.RobotConfig.getHardwareCustomParameters--32000: no source"));
    }
};

QTEST_MAIN(RobotTypeTestItemTest)
#include "robot_type_test_item_test.moc"
