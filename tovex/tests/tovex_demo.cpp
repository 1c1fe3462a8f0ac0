// Demo driver: runs the whole program against a fake controller (a healthy
// robot with its web pendant, no wired pendant), logs in, runs an exam of
// "Robot and Controller" to its end, runs report uploads that fail (the drive
// unreachable, then no network), then the IO auto test against two control
// boxes whose IO is wired (the shipped io_pair scenario), and saves a
// screenshot of every page in both skins and both languages, with the home
// page also during the exam, the details page also at items 10, 13, 14, 15
// and 17, and the window with the toasts of "Save report":
//   tovex_demo <output folder>
// Files: <language>_<skin>_<page>.png. Runs on the platform Qt is given
// (offscreen, or a real display such as Xvfb).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <fstream>

#include "about_form.h"
#include "details_form.h"
#include "exam_app_support.h"
#include "frameless_widget.h"
#include "io_auto_test_form.h"
#include "io_wiring.h"
#include "widget_test_support.h"
#include "languages_manager.h"
#include "log_manager.h"
#include "progress_message_box.h"
#include "report_form.h"
#include "skin.h"
#include "toast_form.h"
#include "upload_test_support.h"

using namespace kovo::tovex;

namespace {

const tovex_test::DriveAccount kDrive{QStringLiteral("dingqwertyuiopasdfgh"), QStringLiteral("made-up-secret"),
                                      QStringLiteral("a1B2c3D4e5F6g7H8i9J0k1L2m3N"), QStringLiteral("123456789012")};

bool save(QWidget* widget, const QString& path)
{
    tovex_test::settleLayouts();
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

void applySkin(QApplication& app, const QString& skin)
{
    Skin::setSkin(skin);
    Skin::setStyleSheet(&app, QStringLiteral("qss:style.qss"));
    tovex_test::settleLayouts();
}

// Saves `window` with the toasts on show drawn over it where the screen
// shows them.
bool saveWithToasts(QWidget* window, const QString& path)
{
    tovex_test::settleLayouts();
    QRect area = window->frameGeometry();
    QList<QWidget*> toasts;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<ToastForm*>(w) && w->isVisible()) {
            toasts << w;
            area |= w->geometry();
        }
    }
    QPixmap shot(area.size());
    shot.fill(Qt::gray);
    QPainter painter(&shot);
    painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    for (QWidget* toast : toasts) {
        painter.drawPixmap(toast->geometry().topLeft() - area.topLeft(), toast->grab());
    }
    painter.end();
    const bool ok = !toasts.isEmpty() && shot.save(path);
    std::printf("%s %s (%d toasts)\n", ok ? "saved" : "FAILED", qPrintable(path), int(toasts.size()));
    return ok;
}

// Runs "Complete All Reports Upload" on `page` to its end and saves the
// window with the progress box over it in both skins.
bool shootUploadRun(QApplication& app, ReportForm* page, const QString& path)
{
    page->findChild<QPushButton*>(QStringLiteral("pbn_complete_all"))->click();
    ProgressMessageBox* box = page->progressBox();
    auto* exit = box->findChild<QPushButton*>(QStringLiteral("pbn_exit"));
    const bool ended = QTest::qWaitFor([exit] { return exit->isVisible(); }, 120000);
    std::printf("upload run %s\n", ended ? "ended" : "TIMED OUT");
    bool ok = ended;
    for (const QString& skin : {QStringLiteral("qdarkstyle"), QStringLiteral("blue_style")}) {
        applySkin(app, skin);
        QTest::qWait(150);
        QPixmap shot = page->window()->grab();
        QPainter(&shot).drawPixmap(0, 0, box->frame()->grab());
        const QString file = path.arg(skin);
        const bool saved = shot.save(file);
        std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(file));
        ok &= saved;
    }
    exit->click();
    QTest::qWait(100);
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tovex_demo <output folder>\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);

    tovex_test::TempWorkspace ws;
    if (!tovex_test::installDescriptions(ws.path(), QStringLiteral(TOVEX_TEST_DESCRIPTIONS "/config"))) {
        std::fprintf(stderr, "tovex_demo: cannot install the description files\n");
        return 1;
    }
    LogManager::instance()->setLogFilePath(QString());
    // The report page lists only a report folder that exists at its start.
    QDir().mkpath(ws.file(QStringLiteral("report")));
    fake_controller::Controller controller(tovex_test::healthyRobot("127.0.5.10"));
    Settings::setIpAddress(QString::fromStdString(controller.address()));
    Settings::setTestObject(QStringLiteral("Robot and Controller"));

    qputenv("NUVRA_OPENAPI_ENDPOINT", "https://127.0.5.19:9");

    std::ifstream ioScenario(TOVEX_IO_SCENARIO);
    nlohmann::json io = nlohmann::json::parse(ioScenario).at("io_wiring");
    io["master"]["address"] = "127.0.5.11";
    io["slave"]["address"] = "127.0.5.12";
    const auto rig = fake_controller::IoRig::fromJson(io);
    Settings::setIpAddressIoAutoTestMaster(QString::fromStdString(rig->master->address()));
    Settings::setIpAddressIoAutoTestSlave(QString::fromStdString(rig->slave->address()));

    LanguagesManager languages;
    bool ok = true;
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh_CN")}) {
        languages.loadLangPack(language);
        applySkin(app, QStringLiteral("qdarkstyle"));
        tovex_test::ExamApp exam;
        // The size a first start shows.
        for (const QString& skin : {QStringLiteral("qdarkstyle"), QStringLiteral("blue_style")}) {
            applySkin(app, skin);
            exam.login->show();
            ok &= save(exam.login.get(), QStringLiteral("%1/%2_%3_login.png").arg(out, language, skin));
            exam.login->hide();
        }
        if (!exam.logIn(QStringLiteral("Li Lei"))) {
            std::fprintf(stderr, "tovex_demo: login failed\n");
            return 1;
        }
        // The window while the exam runs: "Return" and the home page's
        // controls are disabled.
        auto* start = exam.window->homeForm()->findChild<QPushButton*>(QStringLiteral("pbn_start_test"));
        QElapsedTimer examTimer;
        examTimer.start();
        start->click();
        if (QTest::qWaitFor([start] { return !start->isEnabled(); }, 5000)) {
            for (const QString& skin : {QStringLiteral("qdarkstyle"), QStringLiteral("blue_style")}) {
                applySkin(app, skin);
                ok &= save(exam.window.get(), QStringLiteral("%1/%2_%3_home_testing.png").arg(out, language, skin));
            }
        }
        const bool examEnded = QTest::qWaitFor([start] { return start->isEnabled(); }, 240000);
        std::printf("%s: exam %s after %lld ms\n", qPrintable(language), examEnded ? "ended" : "TIMED OUT",
                    examTimer.elapsed());
        ok &= examEnded;
        // Reports for the report page, and the toasts that name them.
        for (const QString& skin : {QStringLiteral("qdarkstyle"), QStringLiteral("blue_style")}) {
            applySkin(app, skin);
            exam.window->homeForm()->findChild<QPushButton*>(QStringLiteral("pbn_save_report"))->click();
            ok &= saveWithToasts(exam.window.get(),
                                 QStringLiteral("%1/%2_%3_save_toasts.png").arg(out, language, skin));
            QTest::qWait(3200); // the save toasts fade
        }

        const struct
        {
            int page;
            const char* name;
        } pages[] = {{Tovex::HomePage, "home"},     {Tovex::DetailsPage, "details"}, {Tovex::LogPage, "log"},
                     {Tovex::ReportPage, "report"}, {Tovex::SettingPage, "setting"}};
        for (const QString& skin : {QStringLiteral("qdarkstyle"), QStringLiteral("blue_style")}) {
            applySkin(app, skin);
            for (const auto& page : pages) {
                exam.window->onBtngrpNavBtnClicked(page.page);
                QTest::qWait(150);
                ok &= save(exam.window.get(),
                           QStringLiteral("%1/%2_%3_%4.png").arg(out, language, skin, QString::fromLatin1(page.name)));
            }
            // The items whose texts are long or whose table is narrow.
            exam.window->onBtngrpNavBtnClicked(Tovex::DetailsPage);
            for (int id : {10, 13, 14, 15, 17}) {
                exam.window->detailsForm()->onGotoDetails(id);
                QTest::qWait(150);
                ok &= save(exam.window.get(),
                           QStringLiteral("%1/%2_%3_details_%4.png").arg(out, language, skin).arg(id));
            }
            exam.window->onBtngrpNavBtnClicked(Tovex::HomePage);
            // Made after its skin, as the program makes it: links take the
            // skin's colour when their text is set.
            AboutForm about;
            about.show();
            QTest::qWait(100);
            ok &= save(&about, QStringLiteral("%1/%2_%3_about.png").arg(out, language, skin));
        }

        // Upload runs that fail: the drive cannot be reached (the upload
        // program's address is a closed port on loopback), and no network.
        exam.window->onBtngrpNavBtnClicked(Tovex::ReportPage);
        {
            tovex_test::ProbeServer probe;
            kDrive.write(probe.url());
            ok &= shootUploadRun(app, exam.window->reportForm(),
                                 QStringLiteral("%1/%2_%3_report_upload_failed.png").arg(out, language, QStringLiteral("%1")));
        }
        {
            // The probe is gone: a fresh page checks the network anew.
            QWidget host;
            host.resize(exam.window->size());
            auto* layout = new QVBoxLayout(&host);
            auto* page = new ReportForm(&host);
            layout->addWidget(page);
            host.show();
            QTest::qWait(300);
            ok &= shootUploadRun(app, page,
                                 QStringLiteral("%1/%2_%3_report_upload_no_network.png").arg(out, language, QStringLiteral("%1")));
        }

        // The IO auto test: both boxes connected, an exam to its end.
        exam.window->setExamMode(Tovex::IoAutoTestMode);
        QWidget* ioPage = exam.window->ioAutoTestForm();
        QTest::qWait(150);
        {
            tovex_test::MessageBoxAnswerer answerer(QMessageBox::Ok);
            for (const char* button : {"pbn_connect_master", "pbn_connect_slave"}) {
                ioPage->findChild<QPushButton*>(QString::fromLatin1(button))->click();
            }
            for (const QString& skin : {QStringLiteral("qdarkstyle"), QStringLiteral("blue_style")}) {
                applySkin(app, skin);
                QTest::qWait(150);
                ok &= save(exam.window.get(),
                           QStringLiteral("%1/%2_%3_io_auto_test_connected.png").arg(out, language, skin));
            }
            ioPage->findChild<QPushButton*>(QStringLiteral("pbn_start_test"))->click();
            auto* saveReport = ioPage->findChild<QPushButton*>(QStringLiteral("pbn_save_report"));
            const bool ended = QTest::qWaitFor([saveReport] { return saveReport->isEnabled(); }, 60000);
            std::printf("%s: IO auto test %s; %s\n", qPrintable(language), ended ? "ended" : "TIMED OUT",
                        qPrintable(answerer.texts().join(QLatin1Char('|'))));
            ok &= ended;
            QTest::qWait(200);
        }
        for (const QString& skin : {QStringLiteral("qdarkstyle"), QStringLiteral("blue_style")}) {
            applySkin(app, skin);
            QTest::qWait(150);
            ok &= save(exam.window.get(), QStringLiteral("%1/%2_%3_io_auto_test.png").arg(out, language, skin));
        }
        ioPage->findChild<QPushButton*>(QStringLiteral("pbn_return"))->click();
        QTest::qWait(200);
    }
    return ok ? 0 : 1;
}
