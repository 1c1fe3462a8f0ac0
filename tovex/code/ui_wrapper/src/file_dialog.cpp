/*
 * Lets the user browse folders, manage the files in them and choose a path, in a frameless window
 * laid over its parent. getSaveFileName builds the dialog, waits in runWindowModal and returns
 * selectedPath_ only if it was accepted. The table's root index, the path field and the history
 * describe the same folder and move together through enterFolder or showHistoryFolder. Opening and
 * saving share the table, and mode_ picks the wording of their buttons. Copy and cut only note a
 * path, which paste then acts on. The event filter keeps the selection, the name field and the
 * window's geometry in step.
 */
#include "file_dialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <unistd.h>

#include "dialog_loop.h"
#include "message_box.h"
#include "skin.h"
#include "ui_file_dialog.h"
#include "utils.h"

using kovo::tovex::Skin;
using kovo::tovex::Utils;

namespace {

// Writes sizes and dates in the interface's language (the default locale,
// which the languages manager sets) where the plain model uses the system's.
class FileSystemModel : public QFileSystemModel
{
public:
    using QFileSystemModel::QFileSystemModel;

    // Replaces only the displayed text of two columns; other roles, such as icons and alignment,
    // still come from the plain model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid()) {
            if (index.column() == kSizeColumn) {
                // Folders get an empty cell instead of a size.
                return isDir(index) ? QString() : QLocale().formattedDataSize(size(index));
            }
            if (index.column() == kDateColumn) {
                return QLocale().toString(lastModified(index), QLocale::ShortFormat);
            }
        }
        return QFileSystemModel::data(index, role);
    }

private:
    // The column order of QFileSystemModel is name 0, size 1, type 2 and modification date 3.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

constexpr int kOpenMode = 0;
constexpr int kSaveMode = 1;
// Out of 255, so the veil is about 18 % black and the parent stays visible through it.
constexpr int kVeilAlpha = 45;

// Recreates the symbolic link `from` at `to` with the same (possibly
// relative) target, so a copied tree keeps its links as they were.
bool copySymLink(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(source.constData(), target.data(), size_t(target.size()));
    // readlink cuts a long target off without an error and adds no final zero. A result that fills
    // all 4096 bytes may therefore be incomplete and is refused; up to 4095 bytes are taken.
    if (n < 0 || n >= target.size()) {
        return false;
    }
    target.truncate(int(n));
    return ::symlink(target.constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

FileDialog::FileDialog(QWidget* parent) : QDialog(parent), ui_(new Ui::FileDialog)
{
    ui_->setupUi(this);
    // Installed after setupUi, because eventFilter reads the widgets of ui_ on each event it gets.
    // Through it the dialog follows the parent's moves and size changes.
    if (parent) {
        parent->installEventFilter(this);
    }

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);

    for (QWidget* button : {ui_->pbn_cancel, ui_->pbn_save, ui_->pbn_open}) {
        Skin::setPropertyPlus("qproperty", QStringLiteral("pbn_6"), button, true);
    }

    model_ = new FileSystemModel(this);
    model_->setRootPath(QStringLiteral("/"));
    // AllDirs exempts folders from the name filters, so with "*.json" set the user can still walk
    // through every folder that is listed.
    model_->setFilter(QDir::Files | QDir::AllDirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    // Files that do not match the filter vanish from the table instead of being shown greyed out.
    model_->setNameFilterDisables(false);
    ui_->tbv_file->setModel(model_);
    ui_->tbv_file->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui_->tbv_file->setSortingEnabled(true);
    ui_->tbv_file->sortByColumn(0, Qt::AscendingOrder);

    ui_->pbn_save->hide();
    ui_->pbn_open->show();
    // The starting layout is the one for opening, where the name only mirrors the clicked file;
    // setSaveMode makes it editable.
    ui_->le_filename->setReadOnly(true);
    ui_->le_filename->setFocusPolicy(Qt::NoFocus);

    ui_->le_filename->installEventFilter(this);
    // A table view gets its mouse presses on the viewport, so a filter on the view itself would
    // miss them.
    ui_->tbv_file->viewport()->installEventFilter(this);

    ui_->pbn_tmp->hide();
    ui_->wd_idx_btn->setEnabled(false);
    ui_->pbn_forward->setEnabled(false);
    ui_->pbn_back->setEnabled(false);
    // Stays off until eventFilter sees a left press on an entry.
    ui_->pbn_open->setEnabled(false);
}

FileDialog::~FileDialog()
{
    // The filter goes before ui_ is deleted, since an event of the parent would otherwise still
    // reach eventFilter and read through the dead pointer.
    if (QWidget* parent = parentWidget()) {
        parent->removeEventFilter(this);
    }
    delete ui_;
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QStringList& filters, QString selectedFilter, QString fileName)
{
    auto* dialog = new FileDialog(parent);
    dialog->setSaveMode();
    dialog->ui_->lbl_title->setText(caption);
    // Must come before the file name is set: setDirectory enters the folder, and entering one
    // clears the name field.
    dialog->setDirectory(dir);
    if (!filters.isEmpty()) {
        // Fills the list that selectNameFilter searches, so the two calls cannot be swapped.
        dialog->setNameFilters(filters);
    }
    if (!selectedFilter.isEmpty()) {
        dialog->selectNameFilter(selectedFilter);
    }
    if (!fileName.isEmpty()) {
        dialog->ui_->le_filename->setText(fileName);
    }

    // The dialog is already gone here, so there is nothing left to read or to delete, and the
    // caller gets the same empty path as after a cancel.
    if (!runWindowModal(dialog)) {
        return QString();
    }
    // The path is copied out while the dialog still exists; an unaccepted dialog gives an empty
    // one.
    const QString path = dialog->result() == QDialog::Accepted ? dialog->selectedPath_ : QString();
    dialog->deleteLater();
    return path;
}

void FileDialog::setSaveMode()
{
    mode_ = kSaveMode;
    ui_->pbn_save->show();
    ui_->pbn_open->hide();
    ui_->le_filename->setReadOnly(false);
    ui_->le_filename->setFocusPolicy(Qt::ClickFocus);
}

void FileDialog::setDirectory(const QString& dir)
{
    // mkdir creates just the last level. For "/a/b/c" without "/a/b" it fails, no valid index is
    // found and the content area is disabled.
    if (!QDir(dir).exists()) {
        QDir().mkdir(dir);
    }
    const QModelIndex index = model_->index(dir);
    if (index.isValid() && model_->isDir(index)) {
        enterFolder(index);
        // Set only when the folder could be entered; on_pbn_upfolder_clicked refuses to climb
        // above it.
        rootDirectory_ = dir;
    } else {
        ui_->frm_content->setEnabled(false);
    }
}

void FileDialog::setNameFilters(const QStringList& filters)
{
    // Blocked, because clearing and refilling would each run the filter slot, the first time with
    // an empty text. The model therefore learns nothing here; selectNameFilter or showEvent passes
    // the filter on.
    const QSignalBlocker block(ui_->cmb_filter);
    ui_->cmb_filter->clear();
    ui_->cmb_filter->addItems(filters);
}

void FileDialog::selectNameFilter(const QString& filter)
{
    const int index = ui_->cmb_filter->findText(filter, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An unknown filter leaves both the box and the model as they were.
    if (index < 0) {
        return;
    }
    {
        const QSignalBlocker block(ui_->cmb_filter);
        ui_->cmb_filter->setCurrentIndex(index);
    }
    // Set by hand, as the blocked signal did not reach the slot that does it otherwise.
    model_->setNameFilters({filter});
}

void FileDialog::on_cmb_filter_currentIndexChanged(const QString& arg1)
{
    model_->setNameFilters({arg1});
}

// ---- Navigation -----------------------------------------------------------

void FileDialog::enterFolder(const QModelIndex& index)
{
    // The path field takes the model's spelling of the path, and the history records that same
    // text.
    ui_->tbv_file->setRootIndex(index);
    ui_->le_path->setText(model_->filePath(index));
    pushHistory(ui_->le_path->text());
    clearFileName();
}

void FileDialog::enterFolder(const QString& path)
{
    enterFolder(model_->index(path));
}

void FileDialog::showHistoryFolder(const QString& path)
{
    // Unlike enterFolder this adds nothing to the history, so stepping back keeps the entries that
    // forward needs.
    const QModelIndex index = model_->index(path);
    ui_->tbv_file->setRootIndex(index);
    ui_->tbv_file->clearSelection();
    ui_->le_path->setText(model_->filePath(index));
    clearFileName();
}

void FileDialog::clearFileName()
{
    const QSignalBlocker block(ui_->le_filename);
    ui_->le_filename->clear();
}

void FileDialog::setFileName(const QString& name)
{
    const QSignalBlocker block(ui_->le_filename);
    ui_->le_filename->setText(name);
}

void FileDialog::pushHistory(const QString& path)
{
    // A new folder visited after going back drops the entries ahead: [A, B, C] standing at A and
    // entering D becomes [A, D] with index 1.
    if (!history_.isEmpty() && historyIndex_ < history_.size() - 1) {
        history_.erase(history_.begin() + historyIndex_ + 1, history_.end());
    }
    history_.append(path);
    historyIndex_ = history_.size() - 1;
    ui_->pbn_back->setEnabled(history_.size() > 1);
    ui_->pbn_forward->setEnabled(false);
    ui_->tbv_file->clearSelection();
}

void FileDialog::on_pbn_back_clicked()
{
    if (historyIndex_ <= 0) {
        ui_->pbn_back->setEnabled(false);
        return;
    }
    --historyIndex_;
    const QString path = history_.at(historyIndex_);
    // Looked up at the moment of use, as a folder in the history may have been deleted or renamed
    // since it was visited.
    if (QFileInfo(path).isDir()) {
        showHistoryFolder(path);
        ui_->pbn_forward->setEnabled(true);
        ui_->pbn_back->setEnabled(historyIndex_ != 0);
        return;
    }
    warn(tr("Error"), QStringLiteral("[") + path + QStringLiteral("] ") + tr("No longer exists"));
    // Everything before the folder still shown goes with the missing one.
    history_.erase(history_.begin(), history_.begin() + historyIndex_ + 1);
    // With [A, B, C] shown at C and B missing, only [C] is left: index 0 and nothing to go back
    // to. The table still shows C.
    ui_->pbn_back->setEnabled(false);
    historyIndex_ = 0;
}

void FileDialog::on_pbn_forward_clicked()
{
    if (historyIndex_ >= history_.size() - 1) {
        ui_->pbn_forward->setEnabled(false);
        return;
    }
    ++historyIndex_;
    const QString path = history_.at(historyIndex_);
    if (QFileInfo(path).isDir()) {
        showHistoryFolder(path);
        ui_->pbn_back->setEnabled(true);
        ui_->pbn_forward->setEnabled(historyIndex_ < history_.size() - 1);
        return;
    }
    warn(tr("Error"), QStringLiteral("[") + path + QStringLiteral("] ") + tr("No longer exists"));
    // With [A, B, C] shown at A and B missing, the list shrinks to [A] and the index returns to 0,
    // the folder still shown.
    history_.erase(history_.begin() + historyIndex_, history_.end());
    ui_->pbn_forward->setEnabled(false);
    --historyIndex_;
}

void FileDialog::on_pbn_upfolder_clicked()
{
    // Compared as QDir objects rather than as texts, so a trailing slash makes no difference.
    if (QDir(ui_->le_path->text()) == QDir(rootDirectory_)) {
        warn(tr("Warning"), tr("Unable to change to parent directory."));
        return;
    }
    QDir parent(ui_->le_path->text());
    parent.cdUp();
    // Going up counts as a new visit: it is added to the history and drops the entries ahead.
    enterFolder(parent.absolutePath());
}

void FileDialog::on_pbn_ws_clicked()
{
    enterFolder(Utils::getCurrentPath());
}

void FileDialog::on_pbn_tmp_clicked()
{
    enterFolder(QStringLiteral("/tmp"));
}

// ---- Choosing -------------------------------------------------------------

QModelIndex FileDialog::selectedIndex() const
{
    // Clearing the selection leaves the table's current index in place, so without this test an
    // entry the user has deselected would still be acted on.
    if (!ui_->tbv_file->selectionModel() || !ui_->tbv_file->selectionModel()->hasSelection()) {
        return QModelIndex();
    }
    const QModelIndex current = ui_->tbv_file->currentIndex();
    // Moves to column 0 of the row, so a click on the size or date stands for the same entry as
    // one on the name.
    return current.isValid() ? current.sibling(current.row(), 0) : QModelIndex();
}

QString FileDialog::filterExtension() const
{
    const QString filter = ui_->cmb_filter->currentText();
    if (filter == QLatin1String("*") || filter == QLatin1String("*.*")) {
        return QString();
    }
    // Drops the leading star: "*.json" gives ".json". The filters that take everything give an
    // empty extension, meaning that none is added.
    return filter.mid(1);
}

void FileDialog::on_tbv_file_clicked(const QModelIndex& index)
{
    const QModelIndex name = index.sibling(index.row(), 0);
    const bool folder = model_->isDir(name);
    // A folder empties the name field, and the button says that it will be opened rather than
    // chosen.
    if (folder) {
        clearFileName();
    } else {
        setFileName(model_->fileName(name));
    }
    if (mode_ == kOpenMode) {
        ui_->pbn_open->setText(folder ? tr("Open") : tr("Select"));
    } else {
        ui_->pbn_save->setText(folder ? tr("Open") : tr("Save"));
    }
}

void FileDialog::on_pbn_open_clicked()
{
    const QModelIndex index = selectedIndex();
    if (!index.isValid() || index == ui_->tbv_file->rootIndex()) {
        return;
    }
    // A folder is entered and the dialog stays; only a file ends it.
    if (model_->isDir(index)) {
        enterFolder(index);
        return;
    }
    setFileName(model_->fileName(index));
    acceptPath(model_->filePath(index));
}

void FileDialog::on_pbn_save_clicked()
{
    // A selected row wins over the typed name. The typed name gets its turn because focusing the
    // name field clears the selection in eventFilter.
    const QModelIndex index = selectedIndex();
    if (index.isValid()) {
        if (index == ui_->tbv_file->rootIndex()) {
            return;
        }
        if (model_->isDir(index)) {
            enterFolder(index);
            return;
        }
        setFileName(model_->fileName(index));
        selectedPath_ = model_->filePath(index);
        if (confirm(tr("Are you sure to overwrite the existing file"))) {
            acceptPath(selectedPath_);
        }
        return;
    }

    const QString name = ui_->le_filename->text();
    if (name.isEmpty()) {
        return;
    }
    const QString extension = filterExtension();
    const QString folder = ui_->le_path->text() + QLatin1Char('/');

    // An existing entry asks before it is overwritten. A folder of that name
    // cannot take a file: it is entered instead of being chosen.
    for (const QString& candidate : {folder + name, folder + name + extension}) {
        const QFileInfo entry(candidate);
        if (!entry.exists()) {
            continue;
        }
        if (entry.isDir()) {
            enterFolder(candidate);
        } else if (confirm(tr("Are you sure to overwrite the existing file"))) {
            acceptPath(candidate);
        }
        // Only the first existing candidate is dealt with. Refusing to overwrite it returns to the
        // dialog with the name still typed.
        return;
    }

    // With the filter "*.json", "log" is saved as "log.json" and "log.json" stays as it is, while
    // ".json" alone has no name part and is refused.
    if (extension.isEmpty()) {
        acceptPath(folder + name);
    } else if (name.endsWith(extension)) {
        if (name == extension) {
            warn(tr("Warning"), tr("Input cannot be empty"));
            return;
        }
        acceptPath(folder + name);
    } else {
        acceptPath(folder + name + extension);
    }
}

void FileDialog::on_pbn_cancel_clicked()
{
    selectedPath_.clear();
    reject();
}

void FileDialog::acceptPath(const QString& path)
{
    // Stored before done, which ends the wait in getSaveFileName.
    selectedPath_ = path;
    done(QDialog::Accepted);
}

// ---- File operations ------------------------------------------------------

void FileDialog::on_pbn_copy_clicked()
{
    const QModelIndex index = selectedIndex();
    if (!index.isValid()) {
        return;
    }
    // Nothing happens on disk yet. One path is kept, that of the current row, and it replaces
    // whatever an earlier copy or cut had noted.
    clipboardPath_ = model_->filePath(index);
    cut_ = false;
}

void FileDialog::on_pbn_cut_clicked()
{
    const QModelIndex index = selectedIndex();
    if (!index.isValid()) {
        return;
    }
    clipboardPath_ = model_->filePath(index);
    cut_ = true;
}

void FileDialog::on_pbn_paste_clicked()
{
    if (clipboardPath_.isEmpty()) {
        return;
    }
    const QString current = model_->filePath(ui_->tbv_file->rootIndex());
    if (current.startsWith(clipboardPath_)) {
        warn(tr("Warning"), tr("Operation not supported."));
        clipboardPath_.clear();
        return;
    }
    const QString target = QDir(current).filePath(model_->fileName(model_->index(clipboardPath_)));
    if (model_->index(target).isValid()) {
        warn(tr("Warning"), tr("Duplicate targets cannot be pasted."));
        clipboardPath_.clear();
        return;
    }

    const QFileInfo source(clipboardPath_);
    if (source.isDir()) {
        // The source goes only once all of it was copied.
        if (copyDirectory(clipboardPath_, target, true) && cut_) {
            QDir(clipboardPath_).removeRecursively();
        }
    } else if (QFile::copy(clipboardPath_, target) && cut_) {
        QFile::remove(clipboardPath_);
    }
    // Forgotten whether or not the copy worked, so each copy or cut serves a single paste.
    clipboardPath_.clear();
}

bool FileDialog::copyDirectory(const QString& from, const QString& to, bool overwrite)
{
    const QDir target(to);
    // A folder that is already there is used and filled further; only a failed creation stops the
    // copy.
    if (!target.exists() && !QDir().mkdir(target.absolutePath())) {
        return false;
    }
    // Every kind of entry that removing the folder would delete, so that a
    // cut never loses what the copy left out.
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString dest = target.filePath(entry.fileName());
        // Stays false for an entry that no branch below handles.
        bool ok = false;
        // Asked before isDir and isFile, which follow links: a link to a folder would otherwise be
        // copied as a full folder with all its content.
        if (entry.isSymLink()) {
            if (overwrite && QFileInfo(dest).isFile()) {
                QFile::remove(dest);
            }
            ok = copySymLink(entry.filePath(), dest);
        } else if (entry.isDir()) {
            ok = copyDirectory(entry.filePath(), dest, overwrite);
        } else if (entry.isFile()) {
            if (overwrite && QFileInfo(dest).isFile()) {
                // QFile::copy refuses an existing destination, so the old file has to go first.
                QFile::remove(dest);
            }
            ok = QFile::copy(entry.filePath(), dest);
        }
        // Anything else (pipes, sockets, devices) cannot be copied: the walk
        // fails and a cut source stays where it is.
        if (!ok) {
            // The first failure ends the whole walk through all levels; what was copied up to then
            // remains in the target.
            return false;
        }
    }
    return true;
}

void FileDialog::on_pbn_delete_clicked()
{
    if (!selectedIndex().isValid()) {
        return;
    }
    if (!confirm(tr("Are you sure to delete"))) {
        return;
    }
    // All paths are collected before the first deletion, because removing entries changes the
    // model and the indexes of the selection may no longer hold.
    QStringList paths;
    for (const QModelIndex& row : ui_->tbv_file->selectionModel()->selectedRows(0)) {
        paths << model_->filePath(row);
    }
    for (const QString& path : paths) {
        const QFileInfo entry(path);
        // isDir is also true for a link to a folder. Such a link is removed as a file, since a
        // recursive removal would empty the folder it points to.
        if (entry.isDir() && !entry.isSymLink()) {
            QDir(path).removeRecursively();
        } else {
            QFile::remove(path);
        }
    }
}

void FileDialog::on_pbn_newfolder_clicked()
{
    const QString name = askName(tr("Input"), tr("Please enter the name of the new folder"));
    // Empty both when the question was cancelled and when nothing was typed; either way no folder
    // is made.
    if (!name.isEmpty()) {
        model_->mkdir(ui_->tbv_file->rootIndex(), name);
    }
}

void FileDialog::on_pbn_rename_clicked()
{
    const QModelIndex index = selectedIndex();
    if (!index.isValid()) {
        return;
    }
    const QString oldPath = model_->filePath(index);
    const bool folder = model_->isDir(index);
    QString name = askName(tr("Input new name"), tr("Please enter the new name"));
    if (name.isEmpty()) {
        return;
    }
    const QString folderPath = ui_->le_path->text() + QLatin1Char('/');
    // Folders take the name as typed; the extension of the filter applies to files only.
    if (folder) {
        QDir().rename(oldPath, folderPath + name);
        return;
    }
    const QString extension = filterExtension();
    if (!extension.isEmpty()) {
        if (name == extension) {
            warn(tr("Warning"), tr("Input cannot be empty"));
            return;
        }
        // With the filter "*.json" the new name "b" becomes "b.json", so the renamed file still
        // matches the filter and stays in the list.
        if (!name.endsWith(extension)) {
            name += extension;
        }
    }
    QFile::rename(oldPath, folderPath + name);
    setFileName(name);
}

// ---- Message boxes --------------------------------------------------------

bool FileDialog::confirm(const QString& text)
{
    return MessageBox::question(this, tr("Confirm"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
           == QMessageBox::Yes;
}

void FileDialog::warn(const QString& title, const QString& text)
{
    MessageBox::warning(this, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QString FileDialog::askName(const QString& title, const QString& text)
{
    auto* box = new MessageBox(this);
    box->setIcon(MessageBox::Information);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    box->setTitle(title);
    box->setText(text);
    auto* edit = new QLineEdit(box);
    // Puts the input line under the text, inside the message box's own layout.
    if (QWidget* textArea = box->findChild<QWidget*>(QStringLiteral("wd_text"))) {
        textArea->layout()->addWidget(edit);
    }

    // The box was destroyed together with this dialog, so neither it nor its input line may be
    // read.
    if (!runWindowModal(box)) {
        return QString();
    }
    // Read before deleteLater, as the input line belongs to the box. Any button other than Yes
    // counts as no name.
    const QString name = box->standardButton(box->clickedButton()) == QMessageBox::Yes ? edit->text() : QString();
    box->deleteLater();
    return name;
}

// ---- Events ---------------------------------------------------------------

bool FileDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->le_filename) {
        if (event->type() == QEvent::FocusIn) {
            // Typing a name and having a row selected exclude each other; on_pbn_save_clicked
            // would otherwise take the row and ignore the typed text.
            ui_->tbv_file->clearSelection();
        }
    } else if (watched == ui_->tbv_file->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // The filter sees the press before the table does, so the entry is looked up by
                // position and not by the selection, which is still the old one.
                const bool onEntry = ui_->tbv_file->indexAt(mouse->pos()).isValid();
                ui_->pbn_open->setEnabled(onEntry);
                if (!onEntry) {
                    ui_->tbv_file->clearSelection();
                    ui_->le_filename->clear();
                }
            }
        }
    } else if (watched == parentWidget()) {
        auto* parent = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Move) {
            setGeometry(QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size()));
        } else if (event->type() == QEvent::Resize) {
            // The size is fixed, so the dialog does not grow or shrink with the parent unless it
            // is set anew here.
            setFixedSize(parent->size());
        }
    }
    // The events are only observed: the base class decides, so the table and the name field still
    // get them.
    return QDialog::eventFilter(watched, event);
}

void FileDialog::showEvent(QShowEvent* event)
{
    if (QWidget* parent = parentWidget()) {
        setFixedSize(parent->size());
        // The dialog is a window: cover the parent in global coordinates.
        setGeometry(QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size()));
    }
    // No filter was given, so one that takes every file is supplied; filterExtension then adds no
    // extension.
    if (ui_->cmb_filter->count() == 0) {
        {
            const QSignalBlocker block(ui_->cmb_filter);
            ui_->cmb_filter->addItem(QStringLiteral("*"));
            ui_->cmb_filter->setCurrentIndex(0);
        }
        model_->setNameFilters({QStringLiteral("*")});
    } else if (model_->nameFilters().isEmpty()) {
        // Filters were listed but none was selected. The model has not heard of them yet, so the
        // first one is applied to match what the box shows.
        model_->setNameFilters({ui_->cmb_filter->itemText(0)});
    }
    // A suggested name gets the focus so that it can be edited at once.
    if (!ui_->le_filename->text().isEmpty()) {
        ui_->le_filename->setFocus();
    }
    QDialog::showEvent(event);
}

void FileDialog::paintEvent(QPaintEvent* event)
{
    // Brought up to date with each repaint, which spares every way of changing folders from doing
    // it.
    ui_->pbn_upfolder->setEnabled(QDir(ui_->le_path->text()) != QDir(rootDirectory_));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor veil(0, 0, 0, kVeilAlpha);
    painter.setPen(veil);
    painter.setBrush(veil);
    painter.drawRect(rect());
    // Ended before the base class paints, since a widget takes only one active painter at a time.
    painter.end();
    QDialog::paintEvent(event);
}
