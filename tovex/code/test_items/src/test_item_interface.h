#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <string>

namespace kovo {
namespace zorv_sdk {
class Relmo;
}

namespace tovex {

// What an exam covers; stored in the settings as its text.
enum TestObject
{
    RobotAndController = 0,
    Robot = 1,
    Controller = 2,
};

// Base of every exam item: a fixed id, the compliance sentence (`name`), the
// short title of its navigation button, the status and the result text of
// the last run. `test` runs on the test manager's thread; the GUI thread
// reads the fields only while no run is in progress.
class TestItemInterface : public QWidget
{
    Q_OBJECT

public:
    enum TestStatus
    {
        NoTest = 0,
        Testing = 1,
        PassTest = 2,
        Warning = 3,
        NG = 4,
    };

    TestItemInterface(int id, QWidget* parent);
    ~TestItemInterface() override;

    int id() const { return id_; }
    QString name() const { return name_; }
    TestStatus status() const { return status_; }
    QString title() const { return title_; }
    QString details() const { return details_; }

    void setName(const QString& name) { name_ = name; }
    void setTitle(const QString& title) { title_ = title; }
    void setDetails(const QString& details) { details_ = details; }

    // Stores the status and emits sigStatusChanged when it differs from the
    // stored one; setting the current value again emits nothing.
    void setStatus(TestStatus status);

    // Runs the check synchronously against the controller behind `relmo` and
    // returns PassTest, Warning or NG. Items set their own status to Testing
    // when they begin and to the returned value when they end.
    virtual TestStatus test(std::shared_ptr<kovo::zorv_sdk::Relmo> relmo) = 0;

    // Drops everything earlier runs left: tips, results, details and what
    // the item's form shows of them; the status becomes NoTest. Called on
    // the GUI thread before an exam starts, never while `test` runs. Items
    // with results of their own extend it.
    virtual void clearResults();

    // Display text of a status, translated ("Unknown" outside 0 to 4).
    static QString statusText(TestStatus status);

    // Registers the status with the meta-type system under the names the
    // signals use ("TestStatus", "TestItemInterface::TestStatus"), so that
    // they can be queued across threads.
    static void registerStatusType();

signals:
    void sigStatusChanged(TestStatus old_status, TestStatus new_status);

protected:
    // Lets the style sheet paint the item's background and border.
    void paintEvent(QPaintEvent* event) override;

private:
    const int id_;
    QString name_;
    TestStatus status_ = NoTest;
    QString title_;
    QString details_;
};

// Untranslated texts: "No Test" .. "NG"; a value outside the table gives "No Test".
std::string testStatusToString(TestItemInterface::TestStatus status);
// "Robot and Controller", "Robot", "Controller"; outside the table "Robot and Controller".
std::string testObjectToString(TestObject object);

} // namespace tovex
} // namespace kovo

Q_DECLARE_METATYPE(kovo::tovex::TestItemInterface::TestStatus)
