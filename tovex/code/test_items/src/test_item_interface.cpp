/*
 * Base behaviour shared by the exam items: status changes, result clearing, style sheet painting
 * and the texts of statuses and test objects. setStatus is the one place that writes the stored
 * status and emits the signal that forms listen to. The two text functions look a value up in a
 * fixed table, and statusText translates what testStatusToString returns.
 */
#include "test_item_interface.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QPainter>
#include <QStyleOption>

#include <map>

namespace kovo {
namespace tovex {

namespace {

// The status and test-object words, listed here for the translation tools;
// statusText translates them at run time.
[[maybe_unused]] const char* const kStatusWords[][2] = {
    QT_TRANSLATE_NOOP3("QObject", "No Test", "test_item"),
    QT_TRANSLATE_NOOP3("QObject", "Testing", "test_item"),
    QT_TRANSLATE_NOOP3("QObject", "Pass Test", "test_item"),
    QT_TRANSLATE_NOOP3("QObject", "Warning", "test_item"),
    QT_TRANSLATE_NOOP3("QObject", "NG", "test_item"),
};

} // namespace

TestItemInterface::TestItemInterface(int id, QWidget* parent) : QWidget(parent), id_(id)
{
    registerStatusType();
}

TestItemInterface::~TestItemInterface() = default;

void TestItemInterface::setStatus(TestStatus status)
{
    if (status == status_) {
        return;
    }
    // The new value is stored before the signal goes out, so a directly connected slot already
    // reads it through status().
    const TestStatus old = status_;
    status_ = status;
    emit sigStatusChanged(old, status);
}

void TestItemInterface::clearResults()
{
    // Details go first, so a slot reacting to the status change finds them empty.
    setDetails(QString());
    setStatus(NoTest);
}

QString TestItemInterface::statusText(TestStatus status)
{
    // Needed because testStatusToString maps strays to its first entry: 5 gives "Unknown" here but
    // "No Test" there.
    if (status < NoTest || status > NG) {
        return QObject::tr("Unknown");
    }
    return QCoreApplication::translate("QObject", testStatusToString(status).c_str(), "test_item");
}

void TestItemInterface::registerStatusType()
{
    qRegisterMetaType<TestItemInterface::TestStatus>("TestStatus");
    qRegisterMetaType<TestItemInterface::TestStatus>("TestItemInterface::TestStatus");
}

void TestItemInterface::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass gets its style sheet background only by drawing this primitive itself.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

std::string testStatusToString(TestItemInterface::TestStatus status)
{
    static const std::map<TestItemInterface::TestStatus, std::string> table = {
        {TestItemInterface::NoTest, "No Test"},   {TestItemInterface::Testing, "Testing"},
        {TestItemInterface::PassTest, "Pass Test"}, {TestItemInterface::Warning, "Warning"},
        {TestItemInterface::NG, "NG"},
    };
    const auto it = table.find(status);
    // The map is ordered by key, so begin() is the lowest value, NoTest.
    return it != table.end() ? it->second : table.begin()->second;
}

std::string testObjectToString(TestObject object)
{
    static const std::map<TestObject, std::string> table = {
        {RobotAndController, "Robot and Controller"},
        {Robot, "Robot"},
        {Controller, "Controller"},
    };
    const auto it = table.find(object);
    return it != table.end() ? it->second : table.begin()->second;
}

} // namespace tovex
} // namespace kovo
