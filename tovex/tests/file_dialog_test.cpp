/*
 * Operates FileDialog as a user would, clicking rows and buttons inside a temporary folder, and
 * checks the returned path, the location field, the message boxes and the files on disk. Each case
 * starts with a new root folder, a visible host window and an answerer for message boxes, set up
 * in init() and taken down in reverse by cleanup(). Save cases go through the blocking
 * getSaveFileName(), so runSave() schedules their clicks to happen inside its loop. The other
 * cases show a dialog without blocking and call it directly. Folder listings arrive
 * asynchronously, so a row has to be waited for before it is clicked.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "file_dialog.h"
#include "test_support.h"
#include "widget_test_support.h"

using tovex_test::MessageBoxAnswerer;

namespace {

QFileSystemModel* modelOf(FileDialog* d)
{
    // The helpers reach into the dialog by type or object name. A renamed widget makes them return
    // null, which the callers do not test for.
    return d->findChild<QFileSystemModel*>();
}

QTableView* tableOf(FileDialog* d)
{
    return d->findChild<QTableView*>(QStringLiteral("tbv_file"));
}

QPushButton* button(FileDialog* d, const char* name)
{
    return d->findChild<QPushButton*>(QLatin1String(name));
}

QLineEdit* edit(FileDialog* d, const char* name)
{
    return d->findChild<QLineEdit*>(QLatin1String(name));
}

QString location(FileDialog* d)
{
    return edit(d, "le_path")->text();
}

// Clicks the table row of `path` once the model lists it.
bool clickEntry(FileDialog* d, const QString& path)
{
    // Looks the row up again on each round, because QFileSystemModel fills in from a background
    // thread and rows can move while it does. The centre must also lie within the viewport: a
    // click at a scrolled-off position would hit nothing, and the helper does not scroll.
    QFileSystemModel* model = modelOf(d);
    QTableView* table = tableOf(d);
    QRect rect;
    const bool listed = QTest::qWaitFor([&] {
        rect = table->visualRect(model->index(path));
        return rect.isValid() && table->viewport()->rect().contains(rect.center());
    });
    if (!listed) {
        qWarning() << "not listed:" << path;
        return false;
    }
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    // Confirms that the intended row became current, going through column 0, where the file name
    // is. If the list shifted just before the click, this returns false instead of letting the
    // case go on with another entry.
    const QModelIndex current = table->currentIndex();
    return model->filePath(current.sibling(current.row(), 0)) == path;
}

// Enters the folder `path` (a child of the current one) as a user does: click
// its row, then Open (open mode) or Save (save mode).
bool enter(FileDialog* d, const QString& path)
{
    if (!clickEntry(d, path)) {
        return false;
    }
    // The visible one of the two buttons tells the mode. The path is compared right after click(),
    // so the dialog has to change folder before that call returns.
    QPushButton* go = button(d, "pbn_open")->isVisible() ? button(d, "pbn_open") : button(d, "pbn_save");
    go->click();
    return location(d) == path;
}

bool makeFile(const QString& path, const QByteArray& content = "x")
{
    // Callers pass nested paths such as "src/.hdir/inner.txt" without making the folders first, so
    // this relies on writeAll() creating missing parents.
    return tovex_test::writeAll(path, content);
}

// Every entry below `dir` (hidden ones and links too) with the content of
// files and the target of links, so two trees can be compared.
QStringList listTree(const QString& dir)
{
    QStringList out;
    // Hidden adds dot entries, and System adds pipes and links whose target is gone. Links to
    // folders are listed but not descended into.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QString line = QDir(dir).relativeFilePath(info.filePath());
        // Links are tested first, since isFile() follows a link and would report its target.
        if (info.isSymLink()) {
            // symLinkTarget() returns an absolute path, which differs between a tree and its copy;
            // keeping the last component makes the two comparable.
            line += QStringLiteral(" -> ") + QFile::symLinkTarget(info.filePath()).section(QLatin1Char('/'), -1);
        } else if (info.isFile()) {
            line += QStringLiteral(" = ") + QString::fromUtf8(tovex_test::readAll(info.filePath()));
        } else {
            // Folders land here, and so does a pipe, which is thus never opened; reading one
            // without a writer would block.
            line += QLatin1Char('/');
        }
        out << line;
    }
    // The iterator promises no order, so sorting is what makes two listings comparable.
    out.sort();
    return out;
}

} // namespace

class FileDialogTest : public QObject
{
    Q_OBJECT

private:
    // Declared in the order init() fills them; cleanup() resets them the other way round.
    std::unique_ptr<QTemporaryDir> tmp_;
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<MessageBoxAnswerer> answerer_;
    // The temporary folder's path with links resolved, without a slash at the end.
    QString root_;

    QString at(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }

    FileDialog* openDialog(const QString& dir)
    {
        // The host window owns the dialog, so cases do not delete it. The folder is set before
        // show(), making it the first history entry, from which Back is disabled.
        auto* d = new FileDialog(host_.get());
        d->setDirectory(dir);
        d->show();
        return d;
    }

    FileDialog* visibleDialog() const
    {
        // getSaveFileName() creates its dialog internally, so the host's children are the way to
        // reach it. Hidden dialogs are passed over.
        for (FileDialog* d : host_->findChildren<FileDialog*>()) {
            if (d->isVisible()) {
                return d;
            }
        }
        return nullptr;
    }

    // Runs getSaveFileName and, from inside its loop, `drive` on the dialog.
    // A dialog that is still open afterwards is cancelled; `stayedOpen` says
    // whether that was needed.
    QString runSave(const QStringList& filters, const QString& selected, const QString& name,
                    const std::function<void(FileDialog*)>& drive, bool* stayedOpen, QString* locationAfter = nullptr)
    {
        *stayedOpen = false;
        // A zero timer fires once the dialog's own event loop is running. Capturing by reference
        // works because this function is still waiting in getSaveFileName() at that time, with its
        // locals alive.
        QTimer::singleShot(0, this, [&] {
            FileDialog* d = visibleDialog();
            if (!d) {
                return;
            }
            drive(d);
            // Without this cancel the blocking call below would not return. It also catches a
            // drive function that stopped early on a failed check.
            if (d->isVisible()) {
                *stayedOpen = true;
                // Read before cancelling, while the dialog still exists.
                if (locationAfter) {
                    *locationAfter = location(d);
                }
                button(d, "pbn_cancel")->click();
            }
        });
        return FileDialog::getSaveFileName(host_.get(), QStringLiteral("Save report"), root_, filters, selected, name);
    }

private slots:
    void init()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
        // Temporary folders can lie behind a link. Resolving it here lets paths reported by the
        // dialog be compared as plain strings.
        root_ = QFileInfo(tmp_->path()).canonicalFilePath();
        host_ = std::make_unique<QWidget>();
        host_->resize(1100, 760);
        host_->show();
        answerer_ = std::make_unique<MessageBoxAnswerer>(QMessageBox::Ok);
    }

    void cleanup()
    {
        // Reverse of init(). The host takes its dialogs and their file models with it, pending
        // deletions are then carried out, and the folder is removed last, when nothing is watching
        // it any more.
        answerer_.reset();
        host_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tmp_.reset();
    }

    void saveNameRules_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("existing"); // a trailing "/" makes a folder
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("result"); // relative to the folder; "" for none
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("staysOpen");

        const QString overwrite = QStringLiteral("Are you sure to overwrite the existing file");
        // An int, because the answer column is int. Rows that expect no box still need some value
        // there.
        const int ok = QMessageBox::Ok;
        QTest::newRow("extension added") << "*.txt" << "report" << QStringList() << ok << "report.txt" << "" << false;
        QTest::newRow("extension present") << "*.txt" << "report.txt" << QStringList() << ok << "report.txt" << ""
                                           << false;
        // Just the filter's own extension counts as present: "report.log" under "*.txt" becomes
        // "report.log.txt".
        QTest::newRow("other extension") << "*.txt" << "report.log" << QStringList() << ok << "report.log.txt" << ""
                                         << false;
        QTest::newRow("only the extension") << "*.txt" << ".txt" << QStringList() << ok << ""
                                            << "Input cannot be empty" << true;
        QTest::newRow("filter star") << "*" << "report" << QStringList() << ok << "report" << "" << false;
        QTest::newRow("filter star dot star") << "*.*" << "report" << QStringList() << ok << "report" << "" << false;
        // The typed name has no extension, yet the question appears: "report" is completed to
        // "report.txt" before that file is looked for.
        QTest::newRow("overwrite yes") << "*.txt" << "report" << QStringList{"report.txt"} << int(QMessageBox::Yes)
                                       << "report.txt" << overwrite << false;
        QTest::newRow("overwrite no") << "*.txt" << "report" << QStringList{"report.txt"} << int(QMessageBox::No)
                                      << "" << overwrite << true;
        // With both files present, the name as typed wins, so "report" is returned without an
        // extension and the question is asked once.
        QTest::newRow("exact name first") << "*.txt" << "report" << QStringList{"report", "report.txt"}
                                          << int(QMessageBox::Yes) << "report" << overwrite << false;
        // An empty name is refused without a message, unlike ".txt", which is empty only after its
        // extension is taken off and does get one.
        QTest::newRow("empty name") << "*.txt" << "" << QStringList() << ok << "" << "" << true;
    }

    void saveNameRules()
    {
        QFETCH(QString, filter);
        QFETCH(QString, name);
        QFETCH(QStringList, existing);
        QFETCH(int, answer);
        QFETCH(QString, result);
        QFETCH(QString, message);
        QFETCH(bool, staysOpen);

        for (const QString& e : existing) {
            QVERIFY(makeFile(at(e)));
        }
        answerer_->setAnswer(QMessageBox::StandardButton(answer));
        bool stayed = false;
        // The row's filter is preselected from the three on offer, and the single action is one
        // press of Save.
        const QString path = runSave({QStringLiteral("*.txt"), QStringLiteral("*"), QStringLiteral("*.*")}, filter,
                                     name, [](FileDialog* d) { button(d, "pbn_save")->click(); }, &stayed);

        QCOMPARE(path, result.isEmpty() ? QString() : at(result));
        QCOMPARE(stayed, staysOpen);
        // Compares the full list of boxes, so a second or unexpected one fails the row.
        QCOMPARE(answerer_->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void saveOntoAFolderNameEntersIt()
    {
        QVERIFY(QDir(root_).mkdir(QStringLiteral("logs")));
        bool stayed = false;
        QString after;
        // "logs" is an existing folder, so Save navigates into it instead of returning it. The
        // dialog stays open, runSave() cancels it, and that is why the path is empty.
        const QString path = runSave({QStringLiteral("*")}, QString(), QStringLiteral("logs"),
                                     [](FileDialog* d) { button(d, "pbn_save")->click(); }, &stayed, &after);
        QVERIFY(path.isEmpty());
        QVERIFY(stayed);
        QCOMPARE(after, at(QStringLiteral("logs")));
        QVERIFY(answerer_->seen().isEmpty());
    }

    void saveOntoAClickedFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }

    void saveOntoAClickedFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, chosen);
        QVERIFY(makeFile(at(QStringLiteral("old.txt"))));
        answerer_->setAnswer(QMessageBox::StandardButton(answer));
        bool stayed = false;
        QString buttonText;
        // A failed QVERIFY or QCOMPARE in this lambda leaves just the lambda. The failure is still
        // recorded, and runSave() then cancels the dialog, so the case does not hang.
        const QString path = runSave({QStringLiteral("*.txt")}, QString(), QString(),
                                     [&](FileDialog* d) {
                                         QVERIFY(clickEntry(d, at(QStringLiteral("old.txt"))));
                                         QCOMPARE(edit(d, "le_filename")->text(), QStringLiteral("old.txt"));
                                         // Copied out while the dialog exists and compared after
                                         // it has closed.
                                         buttonText = button(d, "pbn_save")->text();
                                         button(d, "pbn_save")->click();
                                     },
                                     &stayed);
        QCOMPARE(buttonText, QStringLiteral("Save"));
        QCOMPARE(path, chosen ? at(QStringLiteral("old.txt")) : QString());
        // Answering No returns to the dialog instead of ending it, so the user can choose another
        // name.
        QCOMPARE(stayed, !chosen);
        QCOMPARE(answerer_->texts(), QStringList{QStringLiteral("Are you sure to overwrite the existing file")});
    }

    void cancelReturnsNothing()
    {
        QVERIFY(makeFile(at(QStringLiteral("old.txt"))));
        QVERIFY(QDir(root_).mkdir(QStringLiteral("sub")));
        bool stayed = false;
        QString folderText;
        const QString path = runSave({}, QString(), QStringLiteral("report"),
                                     [&](FileDialog* d) {
                                         // Selecting a folder turns the Save button into "Open",
                                         // since pressing it would then enter the folder.
                                         QVERIFY(clickEntry(d, at(QStringLiteral("sub"))));
                                         folderText = button(d, "pbn_save")->text();
                                         QVERIFY(clickEntry(d, at(QStringLiteral("old.txt"))));
                                         button(d, "pbn_cancel")->click();
                                     },
                                     &stayed);
        QCOMPARE(folderText, QStringLiteral("Open"));
        // False because the lambda pressed Cancel itself. The path stays empty although a name was
        // preset and a file was selected.
        QVERIFY(!stayed);
        QVERIFY(path.isEmpty());
    }

    void startFolderIsCreated()
    {
        const QString dir = at(QStringLiteral("fresh"));
        FileDialog* d = openDialog(dir);
        // Setting a folder that does not exist creates it, so the dialog can start there.
        QVERIFY(QFileInfo(dir).isDir());
        QCOMPARE(location(d), dir);
        // Only "*" when no filters were given.
        QCOMPARE(d->findChild<QComboBox*>(QStringLiteral("cmb_filter"))->currentText(), QStringLiteral("*"));
        QCOMPARE(modelOf(d)->nameFilters(), QStringList{QStringLiteral("*")});
    }

    void filterList()
    {
        QVERIFY(makeFile(at("a.txt")));
        QVERIFY(makeFile(at("b.log")));
        QVERIFY(QDir(root_).mkdir(QStringLiteral("sub")));
        auto* d = new FileDialog(host_.get());
        d->setDirectory(root_);
        d->setNameFilters({QStringLiteral("*.txt"), QStringLiteral("*.log")});
        d->show();
        QFileSystemModel* model = modelOf(d);
        auto* combo = d->findChild<QComboBox*>(QStringLiteral("cmb_filter"));
        QTableView* table = tableOf(d);
        // The first filter applies once shown; other entries are hidden, not
        // shown disabled.
        QCOMPARE(model->nameFilters(), QStringList{QStringLiteral("*.txt")});
        // Two rows are a.txt and the folder "sub": name filters apply to files, and folders stay
        // listed so they can be entered. The count is retried because the model loads in the
        // background.
        QTRY_COMPARE(model->rowCount(table->rootIndex()), 2);

        d->selectNameFilter(QStringLiteral("*.log"));
        QCOMPARE(combo->currentText(), QStringLiteral("*.log"));
        QCOMPARE(model->nameFilters(), QStringList{QStringLiteral("*.log")});
        // A filter outside the list is ignored and the current one stays in force.
        d->selectNameFilter(QStringLiteral("*.csv")); // not in the list
        QCOMPARE(model->nameFilters(), QStringList{QStringLiteral("*.log")});

        combo->setCurrentIndex(0); // as the user picks it
        QCOMPARE(model->nameFilters(), QStringList{QStringLiteral("*.txt")});
        QTRY_VERIFY(tableOf(d)->visualRect(model->index(at("a.txt"))).isValid());
    }

    void historyDropsTheForwardEntries()
    {
        QVERIFY(QDir(root_).mkpath(QStringLiteral("A/B/C")));
        QVERIFY(QDir(root_).mkpath(QStringLiteral("A/D")));
        FileDialog* d = openDialog(root_);
        QPushButton* back = button(d, "pbn_back");
        QPushButton* forward = button(d, "pbn_forward");
        QVERIFY(!back->isEnabled());

        // Builds the history root, A, A/B, A/B/C. Back is off at its first entry and Forward at
        // its last.
        QVERIFY(enter(d, at("A")));
        QVERIFY(enter(d, at("A/B")));
        QVERIFY(enter(d, at("A/B/C")));
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());

        back->click();
        back->click();
        QCOMPARE(location(d), at("A"));
        QVERIFY(forward->isEnabled());

        // Entering a folder from the middle of the history cuts what lay ahead: root, A, B, C with
        // A current becomes root, A, D.
        QVERIFY(enter(d, at("A/D")));
        QVERIFY(!forward->isEnabled());

        back->click();
        QCOMPARE(location(d), at("A"));
        forward->click();
        QCOMPARE(location(d), at("A/D")); // not B: it was dropped
        QVERIFY(!forward->isEnabled());

        back->click();
        back->click();
        QCOMPARE(location(d), root_);
        QVERIFY(!back->isEnabled());
        QVERIFY(answerer_->seen().isEmpty());
    }

    void backToAFolderThatWasDeleted()
    {
        QVERIFY(QDir(root_).mkpath(QStringLiteral("A")));
        QVERIFY(QDir(root_).mkpath(QStringLiteral("B")));
        FileDialog* d = openDialog(root_);
        QPushButton* back = button(d, "pbn_back");
        QPushButton* forward = button(d, "pbn_forward");

        // History: root, A, root, B.
        QVERIFY(enter(d, at("A")));
        // Going up is recorded as a new step, not as a step back, which is how root comes to
        // appear twice.
        button(d, "pbn_upfolder")->click();
        QCOMPARE(location(d), root_);
        QVERIFY(enter(d, at("B")));
        back->click();
        QCOMPARE(location(d), root_);

        QVERIFY(QDir(at("A")).removeRecursively());
        // The step to A fails with a message and the location stays. Its entry is dropped, and the
        // root entries on either side of it then act as one, so Back is disabled instead of
        // leading from root to root.
        back->click();
        QCOMPARE(answerer_->texts(), QStringList{QStringLiteral("[") + at("A") + QStringLiteral("] No longer exists")});
        QCOMPARE(answerer_->seen().at(0).title, QStringLiteral("Error"));
        QCOMPARE(location(d), root_);
        QVERIFY(!back->isEnabled());
        QVERIFY(forward->isEnabled());

        // The forward part survives the failed step, and the shortened history now reads root, B.
        forward->click();
        QCOMPARE(location(d), at("B"));
        back->click();
        QCOMPARE(location(d), root_);
        QVERIFY(!back->isEnabled());
    }

    void forwardToAFolderThatWasDeleted()
    {
        QVERIFY(QDir(root_).mkpath(QStringLiteral("A/B")));
        FileDialog* d = openDialog(root_);
        QVERIFY(enter(d, at("A")));
        QVERIFY(enter(d, at("A/B")));
        button(d, "pbn_back")->click();
        button(d, "pbn_back")->click();
        QCOMPARE(location(d), root_);

        QVERIFY(QDir(at("A/B")).removeRecursively());
        button(d, "pbn_forward")->click();
        QCOMPARE(location(d), at("A"));
        // The vanished folder was the last entry, so dropping it leaves nothing ahead and Forward
        // goes off. The way back to root is untouched.
        button(d, "pbn_forward")->click();
        QCOMPARE(answerer_->texts(), QStringList{QStringLiteral("[") + at("A/B") + QStringLiteral("] No longer exists")});
        QCOMPARE(location(d), at("A"));
        QVERIFY(!button(d, "pbn_forward")->isEnabled());
        button(d, "pbn_back")->click();
        QCOMPARE(location(d), root_);
    }

    void upStopsAtTheStartFolder()
    {
        QVERIFY(QDir(root_).mkpath(QStringLiteral("A")));
        FileDialog* d = openDialog(root_);
        QPushButton* up = button(d, "pbn_upfolder");

        QVERIFY(enter(d, at("A")));
        // grab() makes the dialog paint at once, so a button state refreshed while painting is
        // current when it is read on the next line.
        d->grab();
        QVERIFY(up->isEnabled());
        up->click();
        QCOMPARE(location(d), root_);
        d->grab();
        QVERIFY(!up->isEnabled());

        // A press that still reaches it is refused.
        QVERIFY(QMetaObject::invokeMethod(d, "on_pbn_upfolder_clicked"));
        // The slot was called by name because click() on a disabled button does nothing.
        QCOMPARE(answerer_->texts(), QStringList{QStringLiteral("Unable to change to parent directory.")});
        QCOMPARE(location(d), root_);
    }

    void pasteGuards_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("into");
        QTest::addColumn<QString>("message");

        // A folder cannot go into itself or anything below it, as the copy would be part of its
        // own source. The same message is expected for "a" into "ab", a sibling whose name begins
        // with "a".
        QTest::newRow("folder into itself") << "a" << "a" << "Operation not supported.";
        QTest::newRow("folder into its subfolder") << "a" << "a/sub" << "Operation not supported.";
        QTest::newRow("folder whose name begins the same") << "a" << "ab" << "Operation not supported.";
        // An empty "into" means the paste happens in the root, where the source already is.
        QTest::newRow("file into its own folder") << "f.txt" << "" << "Duplicate targets cannot be pasted.";
        QTest::newRow("folder into its own folder") << "a" << "" << "Duplicate targets cannot be pasted.";
        QTest::newRow("hidden target exists") << "f.txt" << "ab" << "Duplicate targets cannot be pasted.";
    }

    void pasteGuards()
    {
        QFETCH(QString, source);
        QFETCH(QString, into);
        QFETCH(QString, message);

        // Both f.txt files have different contents, so the checks at the end can tell whether
        // either was replaced.
        QVERIFY(QDir(root_).mkpath(QStringLiteral("a/sub")));
        QVERIFY(QDir(root_).mkpath(QStringLiteral("ab")));
        QVERIFY(makeFile(at("f.txt"), "mine"));
        QVERIFY(makeFile(at("ab/f.txt"), "theirs"));
        FileDialog* d = openDialog(root_);

        QVERIFY(clickEntry(d, at(source)));
        // Cut is the stricter choice: a paste that went through would also remove the source, and
        // the checks at the end would notice.
        button(d, "pbn_cut")->click();
        QString path = root_;
        // enter() can click just what the current folder lists, so "a/sub" takes two steps, first
        // a and then a/sub. An empty "into" gives no parts and stays in the root.
        for (const QString& part : into.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            path += QLatin1Char('/') + part;
            QVERIFY(enter(d, path));
        }
        // The existing ab/f.txt is hidden from the list by the filter.
        if (QTest::currentDataTag() == QByteArray("hidden target exists")) {
            // Set on the model directly, leaving the dialog's own filter choice alone. The target
            // has to be looked for on disk, since the list no longer shows it.
            modelOf(d)->setNameFilters({QStringLiteral("*.log")});
        }
        button(d, "pbn_paste")->click();
        QCOMPARE(answerer_->texts(), QStringList{message});
        QCOMPARE(answerer_->seen().at(0).title, QStringLiteral("Warning"));

        // The clipboard was emptied: a second paste does nothing.
        button(d, "pbn_paste")->click();
        QCOMPARE(answerer_->seen().size(), 1);
        QCOMPARE(tovex_test::readAll(at("f.txt")), QByteArray("mine"));
        QCOMPARE(tovex_test::readAll(at("ab/f.txt")), QByteArray("theirs"));
        QVERIFY(QFileInfo(at("a/sub")).isDir());
    }

    void pasteFolderTree_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("copy") << false;
        QTest::newRow("cut") << true;
    }

    void pasteFolderTree()
    {
        QFETCH(bool, cut);

        // A tree with hidden files and folders and a relative link.
        const QString src = at("src");
        QVERIFY(makeFile(src + "/visible.txt", "v"));
        QVERIFY(makeFile(src + "/.hidden", "h"));
        QVERIFY(makeFile(src + "/.hdir/inner.txt", "i"));
        QVERIFY(makeFile(src + "/Sub/deep/.deeper", "d"));
        QVERIFY(QDir(src).mkdir(QStringLiteral("empty")));
        // The link stores the bare name "visible.txt", so it resolves relative to whichever folder
        // holds it.
        QVERIFY(QFile::link(QStringLiteral("visible.txt"), src + "/link"));
        QVERIFY(QDir(root_).mkdir(QStringLiteral("dst")));
        const QStringList before = listTree(src);
        // Four files, four folders (.hdir, Sub, Sub/deep, empty) and the link. The count guards
        // against a listing that misses hidden entries, which would make the later comparison pass
        // too easily.
        QCOMPARE(before.size(), 9);

        FileDialog* d = openDialog(root_);
        QVERIFY(clickEntry(d, src));
        button(d, cut ? "pbn_cut" : "pbn_copy")->click();
        QVERIFY(enter(d, at("dst")));
        button(d, "pbn_paste")->click();

        QVERIFY(answerer_->seen().isEmpty());
        QCOMPARE(listTree(at("dst/src")), before);
        // listTree() keeps just the last part of a target, so this checks the whole path: the
        // copied link has to point into the copy and not back to the source.
        QCOMPARE(QFile::symLinkTarget(at("dst/src/link")), at("dst/src/visible.txt"));
        // Copy leaves the source in place; cut removes it after the paste.
        QCOMPARE(QFileInfo::exists(src), !cut);
    }

    void cutKeepsTheSourceWhenTheCopyFails_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("into");
        // A pipe inside the folder cannot be copied; nothing can be created
        // in /proc, whoever runs the test.
        QTest::newRow("folder holding a pipe") << "tree" << "dst";
        QTest::newRow("file into a read-only place") << "f.txt" << "/proc";
    }

    void cutKeepsTheSourceWhenTheCopyFails()
    {
        QFETCH(QString, source);
        QFETCH(QString, into);

        QVERIFY(makeFile(at("f.txt"), "keep"));
        QVERIFY(makeFile(at("tree/a.txt"), "a"));
        // Made after the plain files, since mkfifo() needs the "tree" folder to exist.
        QCOMPARE(::mkfifo(QFile::encodeName(at("tree/pipe")).constData(), 0600), 0);
        QVERIFY(QDir(root_).mkdir(QStringLiteral("dst")));
        const QStringList before = listTree(root_);

        FileDialog* d = openDialog(root_);
        QVERIFY(clickEntry(d, at(source)));
        button(d, "pbn_cut")->click();
        // An absolute target is not a child of the root and cannot be reached by clicking rows, so
        // it is set directly.
        if (into.startsWith(QLatin1Char('/'))) {
            d->setDirectory(into);
        } else {
            QVERIFY(enter(d, at(into)));
        }
        button(d, "pbn_paste")->click();

        QVERIFY(QFileInfo::exists(at(source)));
        // Checks that each earlier entry is still there with its content, not that the trees are
        // equal: a partial copy may be left in "dst".
        for (const QString& entry : before) {
            QVERIFY2(listTree(root_).contains(entry), qPrintable(entry));
        }
    }

    void newFolder_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("created");
        QTest::newRow("yes") << int(QMessageBox::Yes) << "made" << true;
        QTest::newRow("no") << int(QMessageBox::No) << "made" << false;
        // The name is empty here although the answer is Yes, so confirming alone does not create a
        // folder.
        QTest::newRow("empty name") << int(QMessageBox::Yes) << "" << false;
    }

    void newFolder()
    {
        QFETCH(int, answer);
        QFETCH(QString, name);
        QFETCH(bool, created);
        FileDialog* d = openDialog(root_);
        // The second argument is the text entered into the box before it is answered.
        answerer_->setAnswer(QMessageBox::StandardButton(answer), name);
        button(d, "pbn_newfolder")->click();
        // One box in each row: an empty name is dropped without a further warning.
        QCOMPARE(answerer_->texts(), QStringList{QStringLiteral("Please enter the name of the new folder")});
        QCOMPARE(QFileInfo(at("made")).isDir(), created);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("warning");

        // The active filter decides about the extension: "notes" becomes "notes.txt" under "*.txt"
        // but stays "notes" under "*", losing the old ending. A folder does not receive one in
        // either case.
        QTest::newRow("extension added") << "*.txt" << "old.txt" << "notes" << "notes.txt" << "";
        QTest::newRow("extension kept") << "*.txt" << "old.txt" << "notes.txt" << "notes.txt" << "";
        QTest::newRow("only the extension") << "*.txt" << "old.txt" << ".txt" << "old.txt" << "Input cannot be empty";
        QTest::newRow("filter star") << "*" << "old.txt" << "notes" << "notes" << "";
        QTest::newRow("folder") << "*.txt" << "dir" << "renamed" << "renamed" << "";
    }

    void rename()
    {
        QFETCH(QString, filter);
        QFETCH(QString, entry);
        QFETCH(QString, input);
        QFETCH(QString, after);
        QFETCH(QString, warning);

        QVERIFY(makeFile(at("old.txt")));
        QVERIFY(QDir(root_).mkdir(QStringLiteral("dir")));
        FileDialog* d = openDialog(root_);
        // Offered first and selected second, because selecting a filter that is not in the list
        // has no effect.
        d->setNameFilters({filter});
        d->selectNameFilter(filter);
        QVERIFY(clickEntry(d, at(entry)));
        // The same answer serves the name prompt and, in the row that has one, the warning after
        // it.
        answerer_->setAnswer(QMessageBox::Yes, input);
        button(d, "pbn_rename")->click();

        QStringList expected{QStringLiteral("Please enter the new name")};
        if (!warning.isEmpty()) {
            expected << warning;
        }
        QCOMPARE(answerer_->texts(), expected);
        QVERIFY(QFileInfo::exists(at(after)));
        // In the refused row the name before and after is the same, so there is no old name to be
        // gone.
        if (after != entry) {
            QVERIFY(!QFileInfo::exists(at(entry)));
        }
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }

    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        // The folder holds just a hidden subfolder with a file in it, so deleting it has to be
        // recursive and include dot entries; removing an empty folder would not be enough.
        QVERIFY(makeFile(at("gone/.hidden/x.txt")));
        FileDialog* d = openDialog(root_);
        QVERIFY(clickEntry(d, at("gone")));
        answerer_->setAnswer(QMessageBox::StandardButton(answer));
        button(d, "pbn_delete")->click();
        QCOMPARE(answerer_->texts(), QStringList{QStringLiteral("Are you sure to delete")});
        // Answering No has to leave the folder in place.
        QCOMPARE(QFileInfo::exists(at("gone")), !deleted);
    }
};

// Supplies main() with a QApplication, needed for the real widgets and mouse events used here.
QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
