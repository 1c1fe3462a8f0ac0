/*
 * Waits in a local event loop that either finishing or destroying the dialog ends; a QPointer
 * tells afterwards which it was.
 */
#include "dialog_loop.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

bool runWindowModal(QDialog* dialog)
{
    const QPointer<QDialog> alive(dialog);
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->open();
    loop.exec(QEventLoop::DialogExec);
    return !alive.isNull();
}
