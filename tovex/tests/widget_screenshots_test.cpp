#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "combo_box.h"
#include "file_dialog.h"
#include "flow_layout.h"
#include "frameless_widget.h"
#include "ip_address.h"
#include "message_box.h"
#include "progress_message_box.h"
#include "settings.h"
#include "skin.h"
#include "test_support.h"
#include "toast_form.h"

using kovo::tovex::FlowLayout;
using kovo::tovex::Settings;
using kovo::tovex::Skin;
using kovo::tovex::ToastForm;

// Takes one picture of each reusable widget with the default skin, saves it
// into the build tree (TOVEX_SCREENSHOT_DIR) for a person to look at, and
// checks that none came out blank.
class WidgetScreenshotsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tovex_test::TempWorkspace> ws_;

    static void saveAndCheck(const QString& name, const QImage& image)
    {
        QVERIFY(!image.isNull());
        QVERIFY(QDir().mkpath(QStringLiteral(TOVEX_SCREENSHOT_DIR)));
        QVERIFY(image.save(QStringLiteral(TOVEX_SCREENSHOT_DIR "/%1.png").arg(name)));

        QSet<QRgb> colours;
        for (int y = 0; y < image.height() && colours.size() < 2; ++y) {
            for (int x = 0; x < image.width() && colours.size() < 2; ++x) {
                colours.insert(image.pixel(x, y));
            }
        }
        QVERIFY2(colours.size() > 1, qPrintable(name + QStringLiteral(" is blank")));
    }

    static std::unique_ptr<QWidget> host(const QSize& size)
    {
        auto w = std::make_unique<QWidget>();
        w->resize(size);
        return w;
    }

private slots:
    void initTestCase()
    {
        ws_ = std::make_unique<tovex_test::TempWorkspace>();
        // The skin a fresh installation starts with.
        QCOMPARE(Settings::getThemes(), QStringLiteral("orange"));
        Skin::setSkin(QStringLiteral("qdarkstyle"));
        Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
        QVERIFY(!qApp->styleSheet().isEmpty());
    }

    void cleanupTestCase()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws_.reset();
    }

    void messageBox()
    {
        MessageBox box;
        box.setIcon(MessageBox::Question);
        box.setTitle(QStringLiteral("Confirm"));
        box.setText(QStringLiteral("Are you sure to overwrite the existing file"));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The skin's style leaves the whole line visible.
        auto* text = box.findChild<QTextBrowser*>(QStringLiteral("txb_content"));
        QVERIFY(text->viewport()->width() >= int(text->document()->idealWidth()));
        saveAndCheck(QStringLiteral("message_box"), box.grab().toImage());
        box.done(0);
    }

    void toast()
    {
        auto parent = host({500, 120});
        parent->show();
        ToastForm::showToast(ToastForm::Successed, QStringLiteral("The robot report was written"), 60000,
                             parent.get());
        ToastForm* toast = parent->findChild<ToastForm*>();
        QVERIFY(toast);
        saveAndCheck(QStringLiteral("toast"), toast->grab().toImage());
        toast->close();
    }

    void ipAddress()
    {
        auto w = host({260, 40});
        auto* layout = new QVBoxLayout(w.get());
        auto* editor = new IPAddress(w.get());
        layout->addWidget(editor);
        editor->setIP(QStringLiteral("192.168.1.10"));
        w->show();
        saveAndCheck(QStringLiteral("ip_address"), w->grab().toImage());
    }

    void flowLayout()
    {
        auto w = host({360, 160});
        auto* layout = new FlowLayout(w.get(), 5, 5, 5);
        for (int i = 1; i <= 9; ++i) {
            auto* cell = new QPushButton(QStringLiteral("DI %1").arg(i), w.get());
            cell->setFixedSize(100, 32);
            cell->setProperty("io_test_status", i % 3 == 0 ? "NG" : (i % 2 ? "pass_test" : "no_test"));
            layout->addWidget(cell);
        }
        w->show();
        saveAndCheck(QStringLiteral("flow_layout"), w->grab().toImage());
    }

    void comboBox()
    {
        auto w = host({240, 50});
        auto* layout = new QVBoxLayout(w.get());
        auto* combo = new ComboBox(w.get());
        combo->addItems({QStringLiteral("Robot and Controller"), QStringLiteral("Robot"), QStringLiteral("Controller")});
        layout->addWidget(combo);
        w->show();
        saveAndCheck(QStringLiteral("combo_box"), w->grab().toImage());
    }

    void fileDialog()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path();
        QVERIFY(QDir(dir).mkdir(QStringLiteral("robot_and_control")));
        QVERIFY(tovex_test::writeAll(dir + QStringLiteral("/re_robot_001.txt"), "TOVEX-REPORT\n"));
        QVERIFY(tovex_test::writeAll(dir + QStringLiteral("/re_controller_001.txt"), "TOVEX-REPORT\n"));

        auto parent = host({1000, 700});
        parent->show();
        auto* dialog = new FileDialog(parent.get());
        dialog->setDirectory(dir);
        dialog->setNameFilters({QStringLiteral("*.txt"), QStringLiteral("*")});
        dialog->show();
        auto* table = dialog->findChild<QTableView*>(QStringLiteral("tbv_file"));
        QTRY_COMPARE(table->model()->rowCount(table->rootIndex()), 3);
        // The parent shows through the veil, as on screen.
        QPixmap shot = parent->grab();
        QPainter(&shot).drawPixmap(0, 0, dialog->grab());
        saveAndCheck(QStringLiteral("file_dialog"), shot.toImage());
    }

    void progressMessageBox()
    {
        auto window = host({1000, 700});
        window->show();
        auto* box = new ProgressMessageBox(window.get());
        box->start(QStringLiteral("Uploading reports"));
        box->setProgressValue(45);
        for (int i = 1; i <= 12; ++i) {
            box->appendDescription(QStringLiteral("Uploaded re_robot_%1.txt").arg(i, 3, 10, QLatin1Char('0')));
        }
        QTest::qWait(50); // the animation's first frames and the scroll to the end
        QPixmap shot = window->grab();
        QPainter(&shot).drawPixmap(0, 0, box->frame()->grab());
        saveAndCheck(QStringLiteral("progress_message_box"), shot.toImage());
    }

    void framelessWidget()
    {
        auto parent = host({400, 300});
        auto* panel = new QLabel(QStringLiteral("A floating panel"), parent.get());
        panel->setAlignment(Qt::AlignCenter);
        panel->setMinimumSize(260, 140);
        FramelessWidget* frame = FramelessWidget::wrap(panel, QStringLiteral("Panel"), false);
        panel->show();
        saveAndCheck(QStringLiteral("frameless_widget"), frame->grab().toImage());
    }
};

QTEST_MAIN(WidgetScreenshotsTest)
#include "widget_screenshots_test.moc"
