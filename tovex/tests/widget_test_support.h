#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cmath>

#include "elided_label.h"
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

// Runs the layout work that a change of skin, language, text or size posted,
// until none is left: a widget whose size hint changes asks its parent's
// layout again by a posted event, and that layout its own parent's, one
// level of the widget tree per pass of the event queue. A queued call (a
// zero timer, a widget shown later) may ask in the pass after its own, so
// the layout counts as settled after two passes in a row that ran no
// request. Returns how many requests ran, or -1 when they never ran out.
inline int settleLayouts()
{
    class Counter : public QObject
    {
    public:
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::LayoutRequest) {
                ++seen;
            }
            return false;
        }
    };
    Counter counter;
    qApp->installEventFilter(&counter);
    // Far more levels than any window of the program nests.
    constexpr int kMostPasses = 200;
    int quietPasses = 0;
    for (int pass = 0; pass < kMostPasses && quietPasses < 2; ++pass) {
        const int before = counter.seen;
        QCoreApplication::processEvents();
        quietPasses = counter.seen == before ? quietPasses + 1 : 0;
    }
    qApp->removeEventFilter(&counter);
    return quietPasses == 2 ? counter.seen : -1;
}

// Hovering `widget` shows exactly `text` as its tooltip.
inline bool hoverShows(QWidget* widget, const QString& text)
{
    // A tooltip fades out a while after it was hidden.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000)) {
        return false;
    }
    const QPoint centre = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
    QCoreApplication::sendEvent(widget, &help);
    const bool shown = QToolTip::isVisible() && QToolTip::text() == text;
    QToolTip::hideText();
    return shown;
}

// Why `label` does not show its whole text, or an empty text when it does.
// The text must fit the label's contents (in lines of its width when the
// label wraps), and the label must not be cut off by its parents up to
// `root`; an ElidedLabel may elide when hovering it shows the whole text.
inline QString cutText(QLabel* label, QWidget* root)
{
    const QString text = label->text();
    if (text.isEmpty()) {
        return QString();
    }
    const QString who = label->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\": ");
    if (auto* elided = qobject_cast<ElidedLabel*>(label); elided && elided->isElided()) {
        return hoverShows(label, text) ? QString() : who + QStringLiteral("elided, no whole text on hover");
    }

    const int m = label->margin();
    const QRect area = label->contentsRect().adjusted(m, m, -m, -m);
    QRect needed;
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (label->wordWrap()) {
            document.setTextWidth(area.width());
        }
        const QSize size(int(std::ceil(document.idealWidth())), int(std::ceil(document.size().height())));
        needed = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, area);
    } else {
        const int flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment())) |
                          (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        needed = label->fontMetrics().boundingRect(area, flags, text);
    }
    if (needed.width() > area.width() || needed.height() > area.height()) {
        return who + QStringLiteral("needs %1x%2, has %3x%4")
                         .arg(needed.width())
                         .arg(needed.height())
                         .arg(area.width())
                         .arg(area.height());
    }

    // What the parents leave visible of the label, in its own coordinates.
    QRect visible = label->rect();
    QPoint offset;
    for (QWidget* w = label; w != root && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        visible = visible.translated(w->pos()) & w->parentWidget()->rect();
    }
    visible.translate(-offset);
    if (!visible.contains(needed)) {
        return who + QStringLiteral("cut off by its parents");
    }
    return QString();
}

} // namespace tovex_test
