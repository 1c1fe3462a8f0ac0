#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QString>
#include <QStringList>

class QFileSystemModel;

namespace Ui {
class FileDialog;
}

// tovex's own file browser, drawn as a veil over its parent with a panel in
// the middle: tool row (new folder, cut, copy, paste, rename, delete; back,
// forward, up), location, entry table, file name, filter list and the Cancel,
// Save and Open buttons. Keeps a history of visited folders and an internal
// clipboard for one path; asks before overwriting or deleting.
class FileDialog : public QDialog
{
    Q_OBJECT

public:
    // Open mode; getSaveFileName switches to save mode.
    explicit FileDialog(QWidget* parent = nullptr);
    ~FileDialog() override;

    // Shows a save dialog window-modal and waits for it in a local event
    // loop. Returns the chosen full path, or "" when the user cancels.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                   const QStringList& filters, QString selectedFilter, QString fileName);

    // Starts in `dir` (created one level deep when missing); "up" stops
    // there. A path that is no folder disables the panel's content.
    void setDirectory(const QString& dir);
    void setNameFilters(const QStringList& filters);
    // Makes `filter` current when the list holds it.
    void selectNameFilter(const QString& filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pbn_cancel_clicked();
    void on_pbn_open_clicked();
    void on_pbn_save_clicked();
    void on_pbn_ws_clicked();
    void on_pbn_tmp_clicked();
    void on_cmb_filter_currentIndexChanged(const QString& arg1);
    void on_tbv_file_clicked(const QModelIndex& index);
    void on_pbn_upfolder_clicked();
    void on_pbn_back_clicked();
    void on_pbn_forward_clicked();
    void on_pbn_newfolder_clicked();
    void on_pbn_delete_clicked();
    void on_pbn_rename_clicked();
    void on_pbn_cut_clicked();
    void on_pbn_copy_clicked();
    void on_pbn_paste_clicked();

private:
    void setSaveMode();
    void pushHistory(const QString& path);
    // Copies the folder `from` with everything in it (hidden entries and
    // symbolic links included) to `to`. False at the first entry that could
    // not be copied.
    bool copyDirectory(const QString& from, const QString& to, bool overwrite);

    void enterFolder(const QModelIndex& index);
    void enterFolder(const QString& path);
    // Shows a history entry without changing the history.
    void showHistoryFolder(const QString& path);
    void clearFileName();
    void setFileName(const QString& name);
    // The current index (name column) when the table has a selection.
    QModelIndex selectedIndex() const;
    // "" for the filters "*" and "*.*", else the filter without its "*".
    QString filterExtension() const;
    bool confirm(const QString& text);
    void warn(const QString& title, const QString& text);
    // Asks for a name in a message box with a text field; "" unless the user
    // answered Yes.
    QString askName(const QString& title, const QString& text);
    void acceptPath(const QString& path);

    Ui::FileDialog* ui_;
    int mode_ = 0;
    QFileSystemModel* model_ = nullptr;
    QString selectedPath_;
    QString rootDirectory_;
    QStringList history_;
    int historyIndex_ = -1;
    QString clipboardPath_;
    bool cut_ = false;
};
