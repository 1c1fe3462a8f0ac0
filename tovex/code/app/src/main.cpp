/*
 * Starts the application and runs its event loop between arming and disarming the crash reporter.
 * Settings that Qt reads at startup and the working directory come first, then the application
 * object, skin, log and language manager, and last the two windows. The login form passes name and
 * mode to the main window and shows it; a request to change the mode shows the login form again.
 */
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QTextCodec>

#include <exception>
#include <iostream>
#include <memory>
#include <mutex>

#include "build_info.h"
#include "crash_report.h"
#include "languages_manager.h"
#include "log_manager.h"
#include "login_form.h"
#include "settings.h"
#include "skin.h"
#include "tovex.h"
#include "utils.h"

namespace {

// The one language manager; lives until the process ends.
void createLanguagesManager()
{
    static std::mutex mutex;
    static std::unique_ptr<kovo::tovex::LanguagesManager> manager;
    std::lock_guard<std::mutex> lock(mutex);
    if (!manager) {
        manager = std::make_unique<kovo::tovex::LanguagesManager>();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace kovo::tovex;

    std::cout << "Tovex Version: v" << kTovexVersion << "+" << kTovexRevision << std::endl;
    std::cout << buildTimeStamp(__DATE__, __TIME__) << std::endl;

    // Both scaling switches must be set before the QApplication is constructed, as Qt reads them
    // at that point.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    // The crash directory below is a relative path, so the working directory has to be settled
    // first.
    Utils::setWorkingDirectory(Utils::getWorkspacePath());

    crash_reporter::arm();
    crashReportDir() = "./log/.crash/";
    {
        QDir current(Utils::getCurrentPath());
        // cd fails when the directory does not exist, and only then is the path created.
        if (!current.cd(QString::fromStdString(crashReportDir()))) {
            current.mkpath(QString::fromStdString(crashReportDir()));
        }
    }

    int result = 0;
    {
        auto app = std::make_unique<QApplication>(argc, argv);

        Skin::setSkin(Settings::getThemes() == QLatin1String("orange") ? QStringLiteral("qdarkstyle")
                                                                          : QStringLiteral("blue_style"));
        Skin::setStyleSheet(app.get(), QStringLiteral("qss:style.qss"));

        LogManager::instance()->setLogFilePath(QString());
        createLanguagesManager();

        auto login = std::make_unique<LoginForm>();
        auto window = std::make_unique<Tovex>();
        Tovex* tovex = window.get();
        // With the main window as context object, the connection ends with it and the captured
        // pointer is not used afterwards.
        QObject::connect(login.get(), &LoginForm::sigLogin, tovex, [tovex](QString name, Tovex::ExamMode mode) {
            tovex->setUsername(name);
            tovex->setExamMode(mode);
            tovex->show();
        });
        QObject::connect(tovex, &Tovex::sigChangeExamMode, login.get(), &QWidget::show);
        tovex->restoreWindowSize();
        login->show();

        try {
            result = app->exec();
        } catch (const std::exception& e) {
            qCritical() << "Crash caught:" << e.what();
            result = 0;
        }

        // Widgets must be gone before the QApplication, so it is released last, still ahead of
        // disarm.
        window.reset();
        login.reset();
        app.reset();
    }
    crash_reporter::disarm();
    return result;
}
