#pragma once

// The whole program in one test process: the fake controller of a healthy
// robot with its web pendant installed and no wired pendant (the scenario
// that scripts/run.sh starts too), the work folder pointing at it, and the
// login form and main window wired as start-up wires them.
//   exam_e2e_test   127.0.5.1 to 9
//   tovex_demo      127.0.5.10 to 19
//   details_page_readable_test  127.0.5.20 to 29
//   bench_exam      127.0.11.20 to 29 (scripts/run.sh uses 127.0.11.1 to 3,
//                   the fake controller's own tests 127.0.11.5 to 9)

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "controller.h"
#include "home_form.h"
#include "login_form.h"
#include "settings.h"
#include "test_support.h"
#include "tovex.h"

namespace tovex_test {

// The healthy robot of the shipped scenario, moved to `address`. Throws when
// the scenario cannot be read.
inline fake_controller::ControllerOptions healthyRobot(const std::string& address)
{
    std::ifstream file(TOVEX_HEALTHY_SCENARIO);
    auto options = fake_controller::ControllerOptions::fromJson(nlohmann::json::parse(file).at("controller"));
    options.address = address;
    return options;
}

// Copies the robot and control-box descriptions into the work folder, where
// the program looks for them first, also under the type names the fake
// controller reports (zr5_B0, cb_s1).
inline bool installDescriptions(const QString& workFolder, const QString& from)
{
    const QString to = workFolder + QStringLiteral("/zorv_description/config");
    if (!QDir().mkpath(to)) {
        return false;
    }
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        QFile::remove(to + QLatin1Char('/') + name);
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) {
            return false;
        }
    }
    return QFile::copy(to + QStringLiteral("/ZR5_A.conf"), to + QStringLiteral("/zr5_B0.conf")) &&
           QFile::copy(to + QStringLiteral("/CB_S1.conf"), to + QStringLiteral("/cb_s1.conf"));
}

// The login form and the main window, handed over as in main().
class ExamApp
{
public:
    ExamApp()
    {
        window = std::make_unique<kovo::tovex::Tovex>();
        login = std::make_unique<kovo::tovex::LoginForm>();
        kovo::tovex::Tovex* tovex = window.get();
        QObject::connect(login.get(), &kovo::tovex::LoginForm::sigLogin, tovex,
                         [tovex](QString name, kovo::tovex::Tovex::ExamMode mode) {
                             tovex->setUsername(name);
                             tovex->setExamMode(mode);
                             tovex->show();
                         });
        QObject::connect(tovex, &kovo::tovex::Tovex::sigChangeExamMode, login.get(), &QWidget::show);
        tovex->restoreWindowSize();
    }
    ~ExamApp()
    {
        window.reset();
        login.reset();
    }

    // Types the name, picks the mode and presses Enter.
    bool logIn(const QString& name, const char* modeButton = "rdo_factory")
    {
        login->show();
        if (!QTest::qWaitForWindowExposed(login.get())) {
            return false;
        }
        QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("le_username")), name);
        auto* mode = login->findChild<QRadioButton*>(QString::fromLatin1(modeButton));
        QTest::mouseClick(mode, Qt::LeftButton, Qt::NoModifier, QPoint(6, mode->height() / 2));
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("pbn_enter")), Qt::LeftButton);
        return QTest::qWaitForWindowExposed(window.get());
    }

    // Presses start on the home page and waits (bounded) for the exam to
    // end; the elapsed milliseconds, or -1 when it did not end in time.
    qint64 runExam(int timeoutMs)
    {
        auto* start = window->homeForm()->findChild<QPushButton*>(QStringLiteral("pbn_start_test"));
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(start, Qt::LeftButton);
        if (!QTest::qWaitFor([start] { return !start->isEnabled(); }, 5000)) {
            return -1;
        }
        if (!QTest::qWaitFor([start] { return start->isEnabled(); }, timeoutMs)) {
            return -1;
        }
        return timer.elapsed();
    }

    std::unique_ptr<kovo::tovex::Tovex> window;
    std::unique_ptr<kovo::tovex::LoginForm> login;
};

} // namespace tovex_test
