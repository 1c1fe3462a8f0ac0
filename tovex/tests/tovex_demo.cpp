// Demo driver: runs the whole program against a fake controller (a healthy
// robot with its web pendant, no wired pendant), logs in, runs an exam of
// "Robot and Controller" to its end, then the IO auto test against two
// control boxes whose IO is wired (the shipped io_pair scenario), and saves a
// screenshot of every page in both skins and both languages:
//   tovex_demo <output folder>
// Files: <language>_<skin>_<page>.png. Runs on the platform Qt is given
// (offscreen, or a real display such as Xvfb).
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <fstream>

#include "about_form.h"
#include "exam_app_support.h"
#include "io_auto_test_form.h"
#include "io_wiring.h"
#include "widget_test_support.h"
#include "languages_manager.h"
#include "log_manager.h"
#include "skin.h"

using namespace kovo::tovex;

namespace {

bool save(QWidget* widget, const QString& path)
{
    QCoreApplication::processEvents();
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

void applySkin(QApplication& app, const QString& skin)
{
    Skin::setSkin(skin);
    Skin::setStyleSheet(&app, QStringLiteral("qss:style.qss"));
    QCoreApplication::processEvents();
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
        const qint64 elapsed = exam.runExam(240000);
        std::printf("%s: exam %s after %lld ms\n", qPrintable(language), elapsed >= 0 ? "ended" : "TIMED OUT",
                    elapsed);
        ok &= elapsed >= 0;
        // A report for the report page.
        exam.window->homeForm()->findChild<QPushButton*>(QStringLiteral("pbn_save_report"))->click();
        QTest::qWait(3200); // the save toasts fade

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
            exam.window->onBtngrpNavBtnClicked(Tovex::HomePage);
            exam.window->findChild<QAbstractButton*>(QStringLiteral("pbn_about"))->click();
            QTest::qWait(100);
            ok &= save(exam.window->aboutForm(), QStringLiteral("%1/%2_%3_about.png").arg(out, language, skin));
            exam.window->aboutForm()->close();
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
