// SPDX-License-Identifier: MIT
// The memo's CSV written where the disk fills up or a file size limit stops it: an existing file
// stays as it was, no new or temporary file stays behind, and the box names the reason. And the
// busy cursor over the search and the CSV, given back also on a fault.
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Controls.h"
#include "MemoPairs.h"
#include "SmallDisk.h"
#include "Vardin1.h"
#include "WindowFixture.h"

namespace {

// Where the save is stopped.
enum class Stop {
    None,      // room enough
    FullDisk,  // a 16 KiB tmpfs
    SizeLimit  // RLIMIT_FSIZE of 16 KiB while the save runs
};

constexpr int kSmall = 16 * 1024;  // far below the 10 V search's CSV of 28224 rows

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

int Shape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr ? int(cursor->shape()) : -1;
}

}  // namespace

class MemoPairsTest : public WindowFixture {
    Q_OBJECT

private:
    // The 10 V search: every one of the 28224 pairs listed.
    void SearchAll() {
        form->ErrorGroup->Item(0)->click();
        Click(form->gobtn);
        QVERIFY(form->Memo1Pairs->Valid());
    }

private slots:
    void saveStoppedKeepsTheFiles_data() {
        QTest::addColumn<Stop>("stop");
        QTest::addColumn<bool>("existing");  // the target exists
        QTest::addColumn<QString>("reason");
        for (const bool existing : {true, false}) {
            const char* target = existing ? "over a file" : "a new file";
            QTest::addRow("room, %s", target) << Stop::None << existing << QString();
            QTest::addRow("full disk, %s", target) << Stop::FullDisk << existing << "No space left on device";
            QTest::addRow("size limit, %s", target) << Stop::SizeLimit << existing << "File too large";
        }
    }
    void saveStoppedKeepsTheFiles() {
        QFETCH(Stop, stop);
        QFETCH(bool, existing);
        QFETCH(QString, reason);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString dir = scratch.path();
        if (stop == Stop::FullDisk && !MountSmallFileSystem(dir, kSmall))
            QSKIP("no tmpfs can be mounted here (needs root and a mount namespace)");
        const std::shared_ptr<void> unmount(nullptr, [&](void*) {
            if (stop == Stop::FullDisk) UnmountSmallFileSystem(dir);
        });

        // An older CSV, half the small size: a save that truncated it in place would lose it.
        const QString old = QDir(dir).filePath(QStringLiteral("old.csv"));
        QByteArray oldBytes;
        for (int i = 0; oldBytes.size() < kSmall / 2; ++i)
            oldBytes += "1,2,3,row " + QByteArray::number(i) + '\n';
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(oldBytes), oldBytes.size());
        }
        const QString path = existing ? old : QDir(dir).filePath(QStringLiteral("new.csv"));
        SearchAll();
        const QByteArray csv = form->Memo1Pairs->CsvBytes();
        QVERIFY(csv.size() > 100 * kSmall);

        bool saved = false;
        {
            const std::unique_ptr<FileSizeLimit> limit(stop == Stop::SizeLimit ? new FileSizeLimit(kSmall)
                                                                               : nullptr);
            saved = MessageBoxes::Guarded([&] { form->Memo1Pairs->SaveAsCsv(path); });
        }

        const QStringList entries = QDir(dir).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        if (stop == Stop::None) {
            QVERIFY(saved);
            QVERIFY(recorder.errors.isEmpty());
            QCOMPARE(Read(path), csv);
            QCOMPARE(entries, existing ? QStringList{"old.csv"} : QStringList({"new.csv", "old.csv"}));
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(recorder.errors, QStringList{"Cannot write " + path + ": " + reason + "."});
        QCOMPARE(Read(old), oldBytes);
        QCOMPARE(entries, QStringList{"old.csv"});  // no new file, no temporary one
        QVERIFY(form->Memo1Pairs->Valid());         // the CSV is still offered
    }

    // The busy cursor shows while the search fills the memo and while the CSV is copied or
    // saved, and is gone again when the work ends, by a fault too (before its box shows).
    void busyCursorWhileWorking() {
        QList<int> duringGo;
        connect(form->Memo1, &QPlainTextEdit::textChanged, this, [&] { duringGo << Shape(); });
        SearchAll();
        QCOMPARE(duringGo.last(), int(Qt::WaitCursor));
        QCOMPARE(Shape(), -1);

        QList<int> duringCopy;
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [&] { duringCopy << Shape(); });
        form->Memo1Pairs->CopyAsCsv();
        QCOMPARE(duringCopy, QList<int>{int(Qt::WaitCursor)});
        QCOMPARE(Shape(), -1);

        QTemporaryDir scratch;
        QVERIFY(MessageBoxes::Guarded([&] { form->Memo1Pairs->SaveAsCsv(scratch.filePath("pairs.csv")); }));
        QCOMPARE(Shape(), -1);

        QList<int> atBox;
        recorder.onError = [&] { atBox << Shape(); };
        QVERIFY(!MessageBoxes::Guarded(
            [&] { form->Memo1Pairs->SaveAsCsv(scratch.filePath("no/such/dir.csv")); }));
        duringGo.clear();
        form->rumin->setText(QStringLiteral("0"));  // the first pair is listed, stepping 0 faults
        Click(form->gobtn);
        QCOMPARE(recorder.errors.size(), 2);
        QCOMPARE(atBox, (QList<int>{-1, -1}));
        QCOMPARE(duringGo.last(), int(Qt::WaitCursor));
        QCOMPARE(Shape(), -1);
    }
};

QTEST_MAIN(MemoPairsTest)
#include "test_memo_pairs.moc"
