#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>
#include <QTimer>

#include "message_box.h"
#include "toast_form.h"

namespace tovex_test {

// Answers every message box that opens while it lives, from a timer, so the
// code under test can wait for it in its own local event loop. Records what
// each box said.
class MessageBoxAnswerer : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
    };

    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok, const QString& input = QString())
        : answer_(answer), input_(input)
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &MessageBoxAnswerer::poll);
        timer_.start();
    }

    void setAnswer(QMessageBox::StandardButton answer, const QString& input = QString())
    {
        answer_ = answer;
        input_ = input;
    }

    const QList<Seen>& seen() const { return seen_; }
    QStringList texts() const
    {
        QStringList out;
        for (const Seen& s : seen_) {
            out << s.text;
        }
        return out;
    }

private:
    void poll()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<MessageBox*>(w);
            if (!box || !box->isVisible() || box->property("answered").toBool()) {
                continue;
            }
            box->setProperty("answered", true);
            seen_.append({box->findChild<QLabel*>(QStringLiteral("lbl_title_text"))->text(),
                          box->findChild<QTextBrowser*>(QStringLiteral("txb_content"))->toPlainText()});
            if (QLineEdit* edit = box->findChild<QLineEdit*>()) {
                edit->setText(input_);
            }
            QDialogButtonBox* buttons = box->findChild<QDialogButtonBox*>();
            QAbstractButton* button = buttons->button(QDialogButtonBox::StandardButton(int(answer_)));
            if (!button && !buttons->buttons().isEmpty()) {
                button = buttons->buttons().first();
            }
            if (button) {
                button->click();
            }
        }
    }

    QTimer timer_;
    QMessageBox::StandardButton answer_;
    QString input_;
    QList<Seen> seen_;
};

// The texts of the toasts on screen.
inline QStringList toastTexts()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* toast = qobject_cast<kovo::tovex::ToastForm*>(w); toast && toast->isVisible()) {
            out << toast->findChild<QLabel*>(QStringLiteral("lbl_text"))->text();
        }
    }
    return out;
}

// Closes every toast (they delete themselves once closed).
inline void closeToasts()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<kovo::tovex::ToastForm*>(w)) {
            w->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tovex_test
