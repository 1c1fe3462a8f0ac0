#pragma once

#include <QList>
#include <QObject>

#include <memory>

#include "test_item_interface.h"

class QMutex;
class QThread;

namespace kovo {
namespace zorv_sdk {
class Relmo;
}

namespace tovex {

// Runs exams on its own thread, "TestManagerThread", where every item's
// `test` makes its blocking controller calls. Decides which items run (the
// test object in the settings), in which order (the order added) and which
// earlier results gate later ones; reports progress and the overall status
// through its signals, which reach the GUI thread queued. Every run that ends
// powers the robot off and closes its connection before the end status is
// announced.
//
// Created, configured and destroyed on the GUI thread; `test` is called there
// too. The manager itself lives on its worker thread.
class TestManager : public QObject
{
    Q_OBJECT

public:
    // Starts the worker thread; returns once it runs.
    TestManager();
    // Asks a run in progress to stop (its waits end early, no further item
    // starts) and joins the thread. A controller call under way still ends
    // by its own time-out; the thread is never killed.
    ~TestManager() override;

    void setRelmo(std::shared_ptr<zorv_sdk::Relmo> relmo);
    void addTestItem(TestItemInterface* item);
    // The first item with that id; nullptr when there is none.
    TestItemInterface* getTestItem(int id);
    // The ids run for the test objects "Robot" and "Controller".
    void setRobotTestItems(const QList<int>& ids);
    void setControllerTestItems(const QList<int>& ids);

    // nullptr starts a full run of the current test object; an item runs that
    // item after its prerequisites. Returns at once; refused (logged only)
    // without a Relmo or while a run is in progress.
    void test(TestItemInterface* item);

    // An end status (PassTest, Warning, NG) first releases the robot.
    void setGlobalTestStatus(TestItemInterface::TestStatus status);

signals:
    void sigGlobalTestStatusChanged(TestItemInterface::TestStatus status);
    // Progress of a run: the number of selected items before the one
    // starting, and at the end the whole count.
    void sigTestIndexChanged(int index);
    // The robot could not be powered off at the end of a run; it stays
    // connected. Emitted before the end status.
    void sigPowerOffFailed();

private:
    void runTests(TestItemInterface* item);
    void runAll(const QList<int>& selection, int total);
    void runOne(TestItemInterface* item, int total);

    QList<TestItemInterface*> items_;
    std::shared_ptr<zorv_sdk::Relmo> relmo_;
    QThread* thread_ = nullptr;
    TestItemInterface::TestStatus globalStatus_ = TestItemInterface::NoTest;
    QMutex* mutex_ = nullptr; // guards globalStatus_
    QList<int> robotIds_;
    QList<int> controllerIds_;
};

} // namespace tovex
} // namespace kovo
