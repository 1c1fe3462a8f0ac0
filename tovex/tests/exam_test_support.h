#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>

#include "test_item_interface.h"

namespace tovex_test {

// An exam item whose outcome the test chooses; it never touches a robot.
class FakeItem : public kovo::tovex::TestItemInterface
{
public:
    FakeItem(int id, const QString& name, QWidget* parent = nullptr) : TestItemInterface(id, parent)
    {
        setName(name);
        setTitle(QStringLiteral("Item %1").arg(id));
    }

    TestStatus test(std::shared_ptr<kovo::zorv_sdk::Relmo>) override
    {
        setStatus(Testing);
        setStatus(result);
        return result;
    }

    TestStatus result = PassTest;
};

// Marks every translated text with its context and disambiguation, so tests
// see which texts went through translation and under which context.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(n)
        QString mark = QString::fromUtf8(context);
        if (disambiguation && *disambiguation) {
            mark += QLatin1Char('/') + QString::fromUtf8(disambiguation);
        }
        return QStringLiteral("<%1:%2>").arg(mark, QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }
};

// Installs a MarkingTranslator for its lifetime.
class MarkedTranslations
{
public:
    MarkedTranslations() { QCoreApplication::installTranslator(&translator_); }
    ~MarkedTranslations() { QCoreApplication::removeTranslator(&translator_); }
    MarkedTranslations(const MarkedTranslations&) = delete;
    MarkedTranslations& operator=(const MarkedTranslations&) = delete;

private:
    MarkingTranslator translator_;
};

} // namespace tovex_test
